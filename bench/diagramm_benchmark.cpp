// The history's chart on long logs, without its window: the first picture (the records taken
// over and drawn), and what a user does with it, each with its drawing: a repaint, a change of
// the range of days, a zoom step, a new size. With a million records each of these four has to
// stay well under a frame (16 ms).
//   QT_QPA_PLATFORM=offscreen build/bench/diagramm_benchmark
#include "journal/Verlaufsdiagramm.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QImage>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <map>
#include <random>

namespace {

// Records from 04.01.2016 on, over about ten years: 100,000 every 20 to 80 minutes, a million
// ten times as dense; their results between 0 and 8.5 % in slow swings, with scatter.
const std::vector<Titration>& saetze(std::size_t anzahl) {
    static std::map<std::size_t, std::vector<Titration>> schon;
    auto& v = schon[anzahl];
    if (!v.empty())
        return v;
    v.resize(anzahl);
    std::mt19937 zufall(5);
    QDateTime zeit(QDate(2016, 1, 4), QTime(7, 0));
    const int teiler = anzahl > 100'000 ? 10 : 1;
    for (std::size_t i = 0; i < anzahl; ++i) {
        zeit = zeit.addSecs((1200 + zufall() % 3600) / teiler);
        const QDate d = zeit.date();
        const QTime t = zeit.time();
        v[i].zeitpunkt = {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
        v[i].ergebnis_wert = 0.05 + (zufall() % 600) / 100.0 + ((i / 3000) % 4) * 0.6;
    }
    return v;
}

QDate erster_tag(const std::vector<Titration>& v) {
    const Zeitpunkt& z = v.front().zeitpunkt;
    return {z.jahr, z.monat, z.tag};
}

QDate letzter_tag(const std::vector<Titration>& v) {
    const Zeitpunkt& z = v.back().zeitpunkt;
    return {z.jahr, z.monat, z.tag};
}

const QSize groesse(820, 290); // the chart in the history window as it opens

// A chart of all records, drawn once.
struct Diagramm {
    explicit Diagramm(std::size_t anzahl)
        : daten(saetze(anzahl))
        , d(QStringLiteral("% FFA"), ffa_baender())
        , bild(groesse, QImage::Format_ARGB32_Premultiplied) {
        d.resize(groesse);
        d.datenSetzen(daten);
        d.zeitraumSetzen(erster_tag(daten), letzter_tag(daten));
        d.render(&bild);
    }
    const std::vector<Titration>& daten;
    Verlaufsdiagramm d;
    QImage bild;
};

void DiagrammErstesBild(benchmark::State& state) {
    const auto& daten = saetze(static_cast<std::size_t>(state.range(0)));
    QImage bild(groesse, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        Verlaufsdiagramm d(QStringLiteral("% FFA"), ffa_baender());
        d.resize(groesse);
        d.datenSetzen(daten);
        d.zeitraumSetzen(erster_tag(daten), letzter_tag(daten));
        d.render(&bild);
        benchmark::DoNotOptimize(bild.constBits());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(DiagrammErstesBild)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void DiagrammNeuZeichnen(benchmark::State& state) {
    Diagramm x(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        x.d.render(&x.bild);
        benchmark::DoNotOptimize(x.bild.constBits());
    }
}
BENCHMARK(DiagrammNeuZeichnen)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// From the whole log to its last year and back.
void DiagrammZeitraumWechseln(benchmark::State& state) {
    Diagramm x(static_cast<std::size_t>(state.range(0)));
    const QDate anfang = erster_tag(x.daten);
    const QDate ende = letzter_tag(x.daten);
    bool ganz = false;
    for (auto _ : state) {
        x.d.zeitraumSetzen(ganz ? anfang : ende.addYears(-1), ende);
        x.d.render(&x.bild);
        benchmark::DoNotOptimize(x.bild.constBits());
        ganz = !ganz;
    }
}
BENCHMARK(DiagrammZeitraumWechseln)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// "+" and "-" in turn.
void DiagrammZoomen(benchmark::State& state) {
    Diagramm x(static_cast<std::size_t>(state.range(0)));
    bool hinein = true;
    for (auto _ : state) {
        QKeyEvent taste(QEvent::KeyPress, hinein ? Qt::Key_Plus : Qt::Key_Minus, Qt::NoModifier);
        QCoreApplication::sendEvent(&x.d, &taste);
        x.d.render(&x.bild);
        benchmark::DoNotOptimize(x.bild.constBits());
        hinein = !hinein;
    }
}
BENCHMARK(DiagrammZoomen)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// A few pixels wider and narrower in turn, as while the window's edge is dragged.
void DiagrammGroesseAendern(benchmark::State& state) {
    Diagramm x(static_cast<std::size_t>(state.range(0)));
    const QSize breiter = groesse + QSize(7, 3);
    QImage gross(breiter, QImage::Format_ARGB32_Premultiplied);
    bool weit = true;
    for (auto _ : state) {
        x.d.resize(weit ? breiter : groesse);
        x.d.render(weit ? &gross : &x.bild);
        benchmark::DoNotOptimize(x.bild.constBits());
        weit = !weit;
    }
}
BENCHMARK(DiagrammGroesseAendern)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

} // namespace
