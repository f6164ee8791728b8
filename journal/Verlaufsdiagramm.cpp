/*
 * Draws results over time as a scatter chart with coloured value bands, and lets the user zoom and
 * pan it by keys, wheel and drag. The records sit in a Messreihe. zeitraumSetzen fixes the whole
 * range (m_gesamt) from the chosen days and the values. ansichtSetzen keeps the current view
 * (m_ansicht) inside that range, refreshes the accessible description and repaints. aufteilen lays
 * out the area, ticks and legend for a size, and zeichnen paints through that layout on screen or
 * into a PNG or PDF. Points are reduced per pixel column by Messreihe::verdichten and cached until
 * the width or the view changes.
 */
#include "journal/Verlaufsdiagramm.h"

#include "calc/verfahren.h"
#include "numbers/zahlen.h"

#include <QAction>
#include <QDateTime>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Fixed colours, so the chart reads the same under a light and a dark desktop scheme.
const QColor schwarz(0, 0, 0);
const QColor hintergrund(236, 236, 236);
const QColor gitter(215, 215, 215);
const QColor punktblau(0, 70, 160);
const QColor hinweisgrau(90, 90, 90);
const QColor fokusblau(0, 90, 200);

constexpr double punkt_radius = 3.5;
constexpr double dichter_radius = 2;
// A pixel column of at most this many records shows each of them; a fuller one its lowest and
// its highest.
constexpr std::size_t einzeln = 6;
// The tooltip names a point this near to the pointer.
constexpr double fang_radius = 8;
// The closest view: five minutes, a thousandth of the values.
constexpr double kleinste_zeit = 5 * 60'000.0;
constexpr double kleinster_wertanteil = 0.001;
// A size for a chart saved while its widget is smaller than a useful picture.
const QSize speichergroesse(800, 450);

// The string is read as UTF-8 with its explicit length.
QString text(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Rounded to two places before formatting; used for the spoken description.
QString zahl(double x) {
    return text(zahl_anzeigen(zahl_runden(x, 2)));
}

// Calls tun with the index of each record drawn of a column, oldest first: every record of a
// column of few; of a fuller one its lowest and its highest, and the first or the last record of
// the view [erster, ende) where the column holds it, so the newest result is always seen.
template <typename F>
void gezeichnete_punkte(const Messreihe::Spalte& s, std::size_t erster, std::size_t ende, F&& tun) {
    // With einzeln or fewer records, all of them are drawn in index order.
    if (s.anzahl <= einzeln) {
        for (std::size_t i = s.erster; i < s.erster + s.anzahl; ++i)
            tun(i);
        return;
    }
    // The defaults repeat tief and hoch, so the sort and the skip below need no special cases. For
    // example, with the column starting at 35 as the view does, tief 40 and hoch 37, the sorted
    // 35, 37, 37, 40 draws 35, 37 and 40.
    std::size_t punkte[4] = {s.tief, s.hoch, s.tief, s.hoch};
    if (s.erster == erster)
        punkte[2] = s.erster;
    if (s.erster + s.anzahl == ende)
        punkte[3] = ende - 1;
    // Sorting gives the oldest-first order, and equal neighbours are skipped so that no record is
    // drawn twice.
    std::sort(std::begin(punkte), std::end(punkte));
    for (std::size_t k = 0; k < 4; ++k) {
        if (k == 0 || punkte[k] != punkte[k - 1])
            tun(punkte[k]);
    }
}

// The view kept within the whole: as wide as the whole at most, as narrow as kleinst at least,
// moved back inside where it left it.
void einpassen(double& anfang, double& ende, double ganz_anfang, double ganz_ende, double kleinst) {
    const double ganz = ganz_ende - ganz_anfang;
    // kleinst is capped at the whole width, so a whole narrower than kleinst is shown entire. For
    // example, with a whole of 0..100, kleinst 5 and a view of 98..110, the width stays 12 around
    // the middle 104. That gives 98..110, which passes 100 and moves to 88..100.
    double breite = std::clamp(ende - anfang, std::min(kleinst, ganz), ganz);
    const double mitte = (anfang + ende) / 2;
    anfang = mitte - breite / 2;
    if (anfang < ganz_anfang)
        anfang = ganz_anfang;
    if (anfang + breite > ganz_ende)
        anfang = ganz_ende - breite;
    ende = anfang + breite;
}

} // namespace

// Maps each calc band to a chart band with a translucent colour. vorbehandlung breaks out to the
// red below, which also serves any other value.
std::vector<Verlaufsdiagramm::Band> ffa_baender() {
    // The limits and labels are calc's; the chart adds its colours.
    auto farbe = [](Verfahren verfahren) {
        switch (verfahren) {
        case Verfahren::einstufig:
            return QColor(80, 180, 80, 70);
        case Verfahren::zweistufig:
            return QColor(240, 190, 0, 80);
        case Verfahren::vorbehandlung:
            break;
        }
        return QColor(220, 50, 40, 60);
    };
    std::vector<Verlaufsdiagramm::Band> baender;
    for (const Verfahrensband& band : verfahrensbaender)
        baender.push_back(
            {band.von, band.bis, QString::fromUtf8(band.bezeichnung), farbe(band.verfahren)});
    return baender;
}

Verlaufsdiagramm::Verlaufsdiagramm(const QString& einheit, std::vector<Band> baender,
                                   QWidget* eltern)
    : QWidget(eltern)
    , m_einheit(einheit)
    , m_baender(std::move(baender)) {
    // Strong focus, so Tab and a click both bring the keys below to the chart.
    setFocusPolicy(Qt::StrongFocus);
    // zeichnen fills the whole widget itself, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Diagramm der Ergebnisse über die Zeit"));

    auto* speichern = new QAction(QStringLiteral("Diagramm speichern …"), this);
    speichern->setObjectName(QStringLiteral("diagramm_speichern"));
    connect(speichern, &QAction::triggered, this, &Verlaufsdiagramm::speichernGewuenscht);
    auto* alles = new QAction(QStringLiteral("Ganzen Zeitraum zeigen (Pos1)"), this);
    alles->setObjectName(QStringLiteral("ganzer_zeitraum"));
    connect(alles, &QAction::triggered, this, [this] { ansichtSetzen(m_gesamt); });
    addAction(speichern);
    addAction(alles);
    // The widget's two actions make up its right-click menu.
    setContextMenuPolicy(Qt::ActionsContextMenu);

    // A day until the window chooses its range (the chart reads no clock).
    zeitraumSetzen(QDate(1970, 1, 1), QDate(1970, 1, 1));
}

// Each data setter rebuilds the series and reruns zeitraumSetzen with the current days. This
// recomputes the whole range and resets the view to it.
void Verlaufsdiagramm::datenSetzen(std::span<const Titration> saetze) {
    m_reihe.setzen(saetze);
    zeitraumSetzen(m_von, m_bis);
}

void Verlaufsdiagramm::datenSetzen(Messreihe reihe) {
    m_reihe = std::move(reihe);
    zeitraumSetzen(m_von, m_bis);
}

void Verlaufsdiagramm::datenSetzen(const Satzliste& saetze, const std::vector<bool>& ausgelassen) {
    m_reihe.setzen(saetze, ausgelassen);
    zeitraumSetzen(m_von, m_bis);
}

void Verlaufsdiagramm::zeitraumSetzen(const QDate& von, const QDate& bis) {
    m_von = von;
    m_bis = bis;
    // Days given backwards still give an axis, with the ends swapped. m_verkehrt lets hinweis and
    // beschreiben say why nothing shows.
    m_verkehrt = bis < von;
    m_tage = m_reihe.tage(von, bis);
    const QDate erster = m_verkehrt ? bis : von;
    const QDate letzter = m_verkehrt ? von : bis;
    // The time range runs from midnight of the first day to midnight after the last, so a single
    // day fills the whole width.
    m_gesamt.links = ms_lokal(erster, QTime(0, 0));
    m_gesamt.rechts = ms_lokal(letzter.addDays(1), QTime(0, 0));

    // The values from 0 (or the lowest result) over the highest and over the bands' limits,
    // the open top band with room to see it.
    double unten = 0;
    double oben = 0;
    // With records in the days, the values run from the lower of 0 and the lowest result up to the
    // highest.
    if (m_tage.first < m_tage.second) {
        const auto [tief, hoch] = m_reihe.extreme(m_tage.first, m_tage.second);
        unten = std::min(0.0, m_reihe[tief].wert);
        oben = m_reihe[hoch].wert;
    } else if (m_baender.empty()) {
        oben = 1;
    }
    for (const Band& b : m_baender)
        oben = std::max(oben, std::isfinite(b.bis) ? b.bis : b.von * 1.4);
    // Also covers a range that collapsed to a point. A single result of 0 gives 0..0, which
    // becomes 0..1.
    if (!(oben > unten))
        oben = unten + 1;
    m_gesamt.unten = unten;
    // Five percent of headroom on top: 0..10 becomes 0..10.5.
    m_gesamt.oben = oben + (oben - unten) * 0.05;
    // -1 matches no real width, so the next spalten call rebuilds the cache.
    m_spalten_breite = -1;
    ansichtSetzen(m_gesamt);
}

void Verlaufsdiagramm::ansichtSetzen(Bereich neu) {
    // Time and value are fitted separately. The narrowest value span is a thousandth of the whole,
    // for example 0.0105 for 0..10.5.
    einpassen(neu.links, neu.rechts, m_gesamt.links, m_gesamt.rechts, kleinste_zeit);
    einpassen(neu.unten, neu.oben, m_gesamt.unten, m_gesamt.oben,
              (m_gesamt.oben - m_gesamt.unten) * kleinster_wertanteil);
    m_ansicht = neu;
    // The open hand shows that the view can be dragged, and the arrow that it already shows the
    // whole range.
    setCursor(m_ansicht == m_gesamt ? Qt::ArrowCursor : Qt::OpenHandCursor);
    beschreiben();
    update();
}

void Verlaufsdiagramm::zeitZoomen(double faktor, double um) {
    Bereich neu = m_ansicht;
    // Zooming about a point keeps that point where it is on screen, because its distance to each
    // edge is scaled by faktor. 0.5 halves the span and 2 doubles it before einpassen clamps it.
    neu.links = um - (um - m_ansicht.links) * faktor;
    neu.rechts = um + (m_ansicht.rechts - um) * faktor;
    ansichtSetzen(neu);
}

void Verlaufsdiagramm::werteZoomen(double faktor, double um) {
    Bereich neu = m_ansicht;
    neu.unten = um - (um - m_ansicht.unten) * faktor;
    neu.oben = um + (m_ansicht.oben - um) * faktor;
    ansichtSetzen(neu);
}

void Verlaufsdiagramm::verschieben(double zeit, double wert) {
    ansichtSetzen({m_ansicht.links + zeit, m_ansicht.rechts + zeit, m_ansicht.unten + wert,
                   m_ansicht.oben + wert});
}

std::pair<std::size_t, std::size_t> Verlaufsdiagramm::sichtbar() const {
    // The view's time edges, turned into indices by m_reihe.ab, are cut to the chosen days. max(a,
    // b) keeps the range from turning negative where they do not overlap.
    const std::size_t a = std::max(m_tage.first, m_reihe.ab(m_ansicht.links));
    const std::size_t b = std::min(m_tage.second, m_reihe.ab(m_ansicht.rechts));
    return {a, std::max(a, b)};
}

void Verlaufsdiagramm::beschreiben() {
    const auto [a, b] = sichtbar();
    // The description a screen reader gets names the visible records' count, their first and last
    // date, and their extremes; it is rebuilt with every view.
    if (a == b) {
        setAccessibleDescription(m_verkehrt ? QStringLiteral("Keine Ergebnisse: „von“ liegt "
                                                             "nach „bis“")
                                            : QStringLiteral("Keine Ergebnisse im gewählten "
                                                             "Zeitraum"));
        return;
    }
    const auto [tief, hoch] = m_reihe.extreme(a, b);
    const QString erster = text(datum_text(Messreihe::zeitpunkt(m_reihe[a].schluessel)));
    const QString letzter = text(datum_text(Messreihe::zeitpunkt(m_reihe[b - 1].schluessel)));
    if (b - a == 1) {
        setAccessibleDescription(QStringLiteral("1 Ergebnis am %1: %2 %3")
                                     .arg(erster, zahl(m_reihe[a].wert), m_einheit));
        return;
    }
    setAccessibleDescription(
        QStringLiteral("%1 Ergebnisse vom %2 bis %3, kleinstes %4 %6, größtes %5 %6")
            .arg(QString::number(b - a), erster, letzter, zahl(m_reihe[tief].wert),
                 zahl(m_reihe[hoch].wert), m_einheit));
}

// --- Where the parts lie ----------------------------------------------------------------------

Verlaufsdiagramm::Aufteilung Verlaufsdiagramm::aufteilen(const QSizeF& groesse,
                                                         const QFontMetricsF& schrift) const {
    Aufteilung a;
    const double zeile = schrift.height();
    // Half a line above the area leaves room for the top value label, which is centred on its
    // tick.
    const double oben = std::ceil(zeile / 2) + 6;
    // The legend: the bands' colours and names side by side, in as many rows as they need.
    const double kaestchen = std::round(zeile * 0.8);
    std::vector<std::vector<std::size_t>> reihen;
    std::vector<double> reihenbreiten;
    for (std::size_t i = 0; i < m_baender.size(); ++i) {
        const double breite = kaestchen + 5 + schrift.horizontalAdvance(m_baender[i].text);
        a.legende.emplace_back(0, 0, breite, zeile);
        // A row wraps when the next entry with its 18-pixel gap would pass the width less 12. A
        // new row starts at -18, so its first entry adds no gap.
        if (reihen.empty() || reihenbreiten.back() + 18 + breite > groesse.width() - 12) {
            reihen.emplace_back();
            reihenbreiten.push_back(-18);
        }
        reihen.back().push_back(i);
        reihenbreiten.back() += 18 + breite;
    }
    const double legende =
        reihen.empty() ? 0 : 6 + static_cast<double>(reihen.size()) * (zeile + 4);
    // Under the area: a tick, two lines of text (the time, and the day where it changes), the
    // legend.
    const double unten = 2 * zeile + 10 + legende;
    const double hoehe = groesse.height() - oben - unten;
    // Value ticks are spaced at least 2.2 lines apart over the area's height.
    a.werte = ::wertmarken(m_ansicht.unten, m_ansicht.oben, hoehe, 2.2 * zeile);
    double beschriftung = schrift.horizontalAdvance(QStringLiteral("0"));
    for (const Achsenmarke& m : a.werte)
        beschriftung = std::max(beschriftung, schrift.horizontalAdvance(m.text));
    // The title of the value axis, turned upright, then the labels and the ticks.
    const double links = std::ceil(6 + zeile + 8 + beschriftung + 6);
    const double rechts =
        std::ceil(std::max(12.0, schrift.horizontalAdvance(QStringLiteral("00.00.0000")) / 2 + 4));
    const double breite = groesse.width() - links - rechts;
    a.flaeche = QRectF(links, oben, std::max(0.0, breite), std::max(0.0, hoehe));
    a.zeit = ::zeitmarken(m_ansicht.links, m_ansicht.rechts, a.flaeche.width(), schrift);
    // Legend rows start below the two label lines and a 6-pixel gap. Each row is centred but kept
    // at least 6 pixels from the left edge.
    double y = a.flaeche.bottom() + 2 * zeile + 10 + 6;
    for (std::size_t r = 0; r < reihen.size(); ++r) {
        double x = std::max(6.0, (groesse.width() - reihenbreiten[r]) / 2);
        for (const std::size_t i : reihen[r]) {
            a.legende[i].moveTo(x, y);
            x += a.legende[i].width() + 18;
        }
        y += zeile + 4;
    }
    return a;
}

Verlaufsdiagramm::Aufteilung Verlaufsdiagramm::aufteilen() const {
    // The widget's own size and font, for the tooltip, the drag and the accessors below.
    return aufteilen(QSizeF(size()), QFontMetricsF(font(), this));
}

QPointF Verlaufsdiagramm::position(const Aufteilung& a, double zeit, double wert) const {
    const QRectF& f = a.flaeche;
    // A linear map from the view onto the area, with values growing upward. For example, a value
    // halfway between unten and oben lands at the area's vertical middle.
    return {f.left() + (zeit - m_ansicht.links) / (m_ansicht.rechts - m_ansicht.links) * f.width(),
            f.bottom() -
                (wert - m_ansicht.unten) / (m_ansicht.oben - m_ansicht.unten) * f.height()};
}

QPointF Verlaufsdiagramm::position(double zeit, double wert) const {
    return position(aufteilen(), zeit, wert);
}

QRectF Verlaufsdiagramm::zeichenflaeche() const {
    return aufteilen().flaeche;
}

std::vector<Achsenmarke> Verlaufsdiagramm::zeitmarken() const {
    return aufteilen().zeit;
}

std::vector<Achsenmarke> Verlaufsdiagramm::wertmarken() const {
    return aufteilen().werte;
}

const std::vector<Messreihe::Spalte>& Verlaufsdiagramm::spalten(const Aufteilung& a) const {
    // The cache is keyed by the whole-pixel width and the view. It is refilled from this const
    // method, so both it and its key are changed here.
    const int breite = static_cast<int>(std::floor(a.flaeche.width()));
    if (breite != m_spalten_breite || m_ansicht != m_spalten_ansicht) {
        const auto [erster, ende] = sichtbar();
        // One column per pixel of width across the view's time span.
        m_spalten = m_reihe.verdichten(erster, ende, m_ansicht.links, m_ansicht.rechts, breite);
        m_spalten_breite = breite;
        m_spalten_ansicht = m_ansicht;
    }
    return m_spalten;
}

// --- What it shows ----------------------------------------------------------------------------

std::vector<Messreihe::Punkt> Verlaufsdiagramm::imBild() const {
    // Every record in view, before the reduction per column.
    const auto [a, b] = sichtbar();
    std::vector<Messreihe::Punkt> punkte;
    for (std::size_t i = a; i < b; ++i)
        punkte.push_back(m_reihe[i]);
    return punkte;
}

std::vector<Messreihe::Punkt> Verlaufsdiagramm::gezeichnet() const {
    // Only the records the chart draws, after the reduction per column.
    std::vector<Messreihe::Punkt> punkte;
    const auto [erster, ende] = sichtbar();
    for (const Messreihe::Spalte& s : spalten(aufteilen()))
        gezeichnete_punkte(s, erster, ende, [&](std::size_t i) { punkte.push_back(m_reihe[i]); });
    return punkte;
}

QString Verlaufsdiagramm::hinweis() const {
    // The checks run in this order, so days given backwards are named before empty days, and empty
    // days before an empty view.
    if (m_verkehrt)
        return QStringLiteral("Keine Einträge: „von“ liegt nach „bis“");
    if (m_tage.first == m_tage.second)
        return QStringLiteral("Keine Einträge im gewählten Zeitraum");
    const auto [a, b] = sichtbar();
    if (a == b)
        return QStringLiteral("Keine Einträge in diesem Ausschnitt (Pos1 zeigt den ganzen "
                              "Zeitraum)");
    return QString();
}

QString Verlaufsdiagramm::tooltipText(const QPoint& stelle) const {
    const Aufteilung a = aufteilen();
    // A pointer up to fang_radius outside the area still reaches points drawn on its edge.
    if (!a.flaeche.adjusted(-fang_radius, -fang_radius, fang_radius, fang_radius).contains(stelle))
        return QString();
    const auto& alle = spalten(a);
    const auto [erster, ende] = sichtbar();
    // The columns near the pointer, and of their points the nearest.
    const int spalte = static_cast<int>(std::floor(stelle.x() - a.flaeche.left()));
    auto it =
        std::lower_bound(alle.begin(), alle.end(), spalte - static_cast<int>(fang_radius) - 1,
                         [](const Messreihe::Spalte& s, int links) { return s.spalte < links; });
    const Messreihe::Spalte* bester_spalte = nullptr;
    std::size_t bester = 0;
    // Squared distances, starting from the catch radius squared (64), so nothing more than 8
    // pixels away is chosen. On a tie the later point wins.
    double abstand = fang_radius * fang_radius;
    for (; it != alle.end() && it->spalte <= spalte + fang_radius + 1; ++it) {
        gezeichnete_punkte(*it, erster, ende, [&](std::size_t i) {
            const QPointF p = position(a, m_reihe[i].zeit, m_reihe[i].wert);
            const double d = std::pow(p.x() - stelle.x(), 2) + std::pow(p.y() - stelle.y(), 2);
            if (d <= abstand) {
                abstand = d;
                bester = i;
                bester_spalte = &*it;
            }
        });
    }
    if (!bester_spalte)
        return QString();
    const Messreihe::Punkt& p = m_reihe[bester];
    const Zeitpunkt z = Messreihe::zeitpunkt(p.schluessel);
    QString zeilen = QStringLiteral("%1, %2 Uhr\nErgebnis: %3 %4")
                         .arg(text(datum_text(z)), text(uhrzeit_text(z)),
                              text(zahl_anzeigen(p.wert)), m_einheit);
    // For a reduced column, the tooltip adds how many records share it and their range.
    if (bester_spalte->anzahl > einzeln) {
        zeilen += QStringLiteral("\n%1 Einträge an dieser Stelle, von %2 bis %3 %4")
                      .arg(QString::number(bester_spalte->anzahl),
                           text(zahl_anzeigen(m_reihe[bester_spalte->tief].wert)),
                           text(zahl_anzeigen(m_reihe[bester_spalte->hoch].wert)), m_einheit);
    }
    return zeilen;
}

// --- Drawing ----------------------------------------------------------------------------------

void Verlaufsdiagramm::zeichnen(QPainter& maler, const QSizeF& groesse, bool vektor) const {
    maler.setFont(font());
    // Metrics for the painter's own device, so a PDF is laid out with its own measures of the
    // font.
    const QFontMetricsF schrift(font(), maler.device());
    const Aufteilung a = aufteilen(groesse, schrift);
    const QRectF& f = a.flaeche;
    maler.fillRect(QRectF(QPointF(0, 0), groesse), hintergrund);
    // An area too small to draw in gets only the background.
    if (f.width() < 2 || f.height() < 2)
        return;
    maler.fillRect(f, Qt::white);

    maler.save();
    // Bands, grid and the empty note are clipped to the area.
    maler.setClipRect(f);
    // The bands, each from its lower to its upper limit, cut to the view.
    for (const Band& b : m_baender) {
        // A band's infinite upper limit is cut at the view's top.
        const double bis = std::min(b.bis, m_ansicht.oben);
        const double von = std::max(b.von, m_ansicht.unten);
        if (!(bis > von))
            continue;
        const double y_oben = position(a, m_ansicht.links, bis).y();
        const double y_unten = position(a, m_ansicht.links, von).y();
        maler.fillRect(QRectF(f.left(), y_oben, f.width(), y_unten - y_oben), b.farbe);
    }
    // The grid.
    maler.setPen(QPen(gitter, 0));
    for (const Achsenmarke& m : a.werte) {
        // Rounded plus half a pixel, so a one-pixel cosmetic line lies on a single pixel row and
        // stays sharp.
        const double y = std::round(position(a, m_ansicht.links, m.wert).y()) + 0.5;
        maler.drawLine(QPointF(f.left(), y), QPointF(f.right(), y));
    }
    for (const Achsenmarke& m : a.zeit) {
        const double x = std::round(position(a, m.wert, m_ansicht.unten).x()) + 0.5;
        maler.drawLine(QPointF(x, f.top()), QPointF(x, f.bottom()));
    }

    // The records as points, per pixel column its lowest and its highest. No line joins them:
    // titrations side by side are of different oils and make no trend. A point on the edge of
    // the area is drawn whole.
    maler.setClipRect(f.adjusted(-punkt_radius, -punkt_radius, punkt_radius, punkt_radius));
    maler.setRenderHint(QPainter::Antialiasing);
    const auto& alle = spalten(a);
    const auto [erster, ende] = sichtbar();
    maler.setPen(Qt::NoPen);
    maler.setBrush(punktblau);
    // The points of a full column smaller, so a dense stretch reads as its range.
    const auto radius = [](const Messreihe::Spalte& s) {
        return s.anzahl <= einzeln ? punkt_radius : dichter_radius;
    };
    // A PDF gets true ellipses. The screen and the PNG copy a pixmap drawn once for each radius.
    if (vektor) {
        for (const Messreihe::Spalte& s : alle) {
            gezeichnete_punkte(s, erster, ende, [&](std::size_t i) {
                maler.drawEllipse(position(a, m_reihe[i].zeit, m_reihe[i].wert), radius(s),
                                  radius(s));
            });
        }
    } else {
        // A point drawn once and copied: a thousand round points cost a thousand copies.
        const qreal dpr = maler.device()->devicePixelRatioF();
        // The larger diameter plus a pixel on each side for antialiasing: ceil(9) = 9.
        const int seite = static_cast<int>(std::ceil(2 * punkt_radius + 2));
        const auto gemalt = [&](double r) {
            // Drawn at the device's pixel ratio, so the point is sharp on a high-resolution screen
            // and in the doubled PNG.
            QPixmap punkt(QSize(seite, seite) * dpr);
            punkt.setDevicePixelRatio(dpr);
            punkt.fill(Qt::transparent);
            QPainter p(&punkt);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(punktblau);
            p.drawEllipse(QPointF(seite / 2.0, seite / 2.0), r, r);
            return punkt;
        };
        const QPixmap einzelner = gemalt(punkt_radius);
        const QPixmap dichter = gemalt(dichter_radius);
        for (const Messreihe::Spalte& s : alle) {
            const QPixmap& punkt = s.anzahl <= einzeln ? einzelner : dichter;
            gezeichnete_punkte(s, erster, ende, [&](std::size_t i) {
                const QPointF p = position(a, m_reihe[i].zeit, m_reihe[i].wert);
                // Placed by its top-left corner so that the pixmap's centre lies on the point.
                maler.drawPixmap(QPointF(p.x() - seite / 2.0, p.y() - seite / 2.0), punkt);
            });
        }
    }
    maler.setBrush(Qt::NoBrush);
    maler.setRenderHint(QPainter::Antialiasing, false);

    // The note for an empty chart is drawn centred in the area, inside the clip.
    const QString leer = hinweis();
    if (!leer.isEmpty()) {
        maler.setPen(hinweisgrau);
        maler.drawText(f.adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap, leer);
    }
    // Drops the clip and antialiasing, so the frame, ticks and legend are drawn whole and crisp.
    maler.restore();

    // The axes: the frame of the area, the ticks and their labels.
    maler.setPen(QPen(schwarz, 0));
    // Inset half a pixel, so the frame's lines fall on the area's edge pixels.
    maler.drawRect(f.adjusted(0.5, 0.5, -0.5, -0.5));
    const double zeile = schrift.height();
    for (const Achsenmarke& m : a.zeit) {
        const double x = std::round(position(a, m.wert, m_ansicht.unten).x()) + 0.5;
        maler.drawLine(QPointF(x, f.bottom()), QPointF(x, f.bottom() + 4));
        // Two lines under each tick: the label, then zusatz where it is not empty.
        for (int z = 0; z < 2; ++z) {
            const QString& t = z == 0 ? m.text : m.zusatz;
            if (t.isEmpty())
                continue;
            const double breite = schrift.horizontalAdvance(t);
            // Kept within the chart at its edges.
            const double links = std::clamp(x - breite / 2, 0.0, groesse.width() - breite);
            maler.drawText(QRectF(links, f.bottom() + 5 + z * zeile, breite + 1, zeile),
                           Qt::AlignLeft | Qt::AlignTop, t);
        }
    }
    for (const Achsenmarke& m : a.werte) {
        const double y = std::round(position(a, m_ansicht.links, m.wert).y()) + 0.5;
        maler.drawLine(QPointF(f.left() - 4, y), QPointF(f.left(), y));
        // Right-aligned 6 pixels left of the area and centred on its tick.
        maler.drawText(QRectF(0, y - zeile / 2, f.left() - 6, zeile),
                       Qt::AlignRight | Qt::AlignVCenter, m.text);
    }
    // The legend: each band's colour on white, as in the area, and its name.
    const double kaestchen = std::round(zeile * 0.8);
    for (std::size_t i = 0; i < m_baender.size(); ++i) {
        const QRectF& platz = a.legende[i];
        const QRectF farbe(platz.left(), platz.top() + (zeile - kaestchen) / 2, kaestchen,
                           kaestchen);
        // White first, so the translucent band colour looks as it does over the white area.
        maler.fillRect(farbe, Qt::white);
        maler.fillRect(farbe, m_baender[i].farbe);
        maler.setPen(QPen(QColor(120, 120, 120), 0));
        maler.drawRect(farbe);
        maler.setPen(schwarz);
        maler.drawText(platz.adjusted(kaestchen + 5, 0, 1, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       m_baender[i].text);
    }
    // The unit, upright along the value axis.
    maler.save();
    // Turned by -90°, the text runs from bottom to top, centred on the area's middle.
    maler.translate(6, f.center().y());
    maler.rotate(-90);
    QFont fett = font();
    fett.setBold(true);
    maler.setFont(fett);
    maler.drawText(QRectF(-f.height() / 2, 0, f.height(), zeile), Qt::AlignCenter, m_einheit);
    maler.restore();
}

void Verlaufsdiagramm::paintEvent(QPaintEvent*) {
    QPainter maler(this);
    zeichnen(maler, QSizeF(size()), false);
    // The focus frame is drawn only here and not in zeichnen, so a saved chart has none.
    if (hasFocus()) {
        maler.setPen(QPen(fokusblau, 2));
        maler.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

bool Verlaufsdiagramm::speichern(const QString& datei) const {
    QSize groesse = size();
    // A widget smaller than 320×200 saves at 800×450.
    if (groesse.width() < 320 || groesse.height() < 200)
        groesse = speichergroesse;
    // QSaveFile replaces datei only on commit, and every early return leaves an existing file as
    // it was.
    QSaveFile ziel(datei);
    if (!ziel.open(QIODevice::WriteOnly))
        return false;
    // The kind is chosen by the file's ending: anything but .pdf is written as PNG.
    if (datei.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
        QPdfWriter pdf(&ziel);
        pdf.setTitle(QStringLiteral("Ergebnisse in ") + m_einheit);
        pdf.setCreator(QStringLiteral("Karvolen"));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(QPageLayout::Landscape);
        pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        // Pixels as on the screen, the chart scaled to fill the page's width or height.
        pdf.setResolution(96);
        QPainter maler;
        if (!maler.begin(&pdf))
            return false;
        const QRectF seite(QPointF(0, 0), QSizeF(pdf.width(), pdf.height()));
        // A landscape A4 page less its 15 mm margins is about 1009 × 680 units at 96 dpi. For an
        // 800×450 chart the scale is min(1.26, 1.51) = 1.26, so the chart fills the width.
        const double massstab =
            std::min(seite.width() / groesse.width(), seite.height() / groesse.height());
        maler.scale(massstab, massstab);
        zeichnen(maler, QSizeF(groesse), true);
        if (!maler.end())
            return false;
    } else {
        // Twice the pixels, sharp on a printed page or a fine screen.
        QImage bild(groesse * 2, QImage::Format_ARGB32_Premultiplied);
        // Laid out at the logical size with a ratio of 2, so the layout matches the screen while
        // the image has twice the pixels each way.
        bild.setDevicePixelRatio(2);
        QPainter maler(&bild);
        zeichnen(maler, QSizeF(groesse), false);
        // The painter is ended before the image is saved, so that saving sees every stroke.
        maler.end();
        if (!bild.save(&ziel, "PNG"))
            return false;
    }
    return ziel.commit();
}

QSize Verlaufsdiagramm::sizeHint() const {
    return {600, 220};
}

QSize Verlaufsdiagramm::minimumSizeHint() const {
    return {240, 160};
}

// --- Mouse and keys ---------------------------------------------------------------------------

bool Verlaufsdiagramm::event(QEvent* ereignis) {
    if (ereignis->type() == QEvent::ToolTip) {
        auto* hilfe = static_cast<QHelpEvent*>(ereignis);
        const QString t = tooltipText(hilfe->pos());
        if (t.isEmpty()) {
            QToolTip::hideText();
            // With no point near, the tooltip is hidden. Returning true still keeps QWidget from
            // showing a tooltip of its own.
            ereignis->ignore();
        } else {
            QToolTip::showText(hilfe->globalPos(), t, this,
                               QRect(hilfe->pos() - QPoint(4, 4), QSize(8, 8)));
        }
        return true;
    }
    if (ereignis->type() == QEvent::FocusIn || ereignis->type() == QEvent::FocusOut)
        update(); // the focus frame
    return QWidget::event(ereignis);
}

void Verlaufsdiagramm::keyPressEvent(QKeyEvent* ereignis) {
    // With Ctrl, + and - zoom the values instead of the time. Each arrow key moves the view a
    // quarter of its span.
    const bool werte = ereignis->modifiers() & Qt::ControlModifier;
    const double zeitmitte = (m_ansicht.links + m_ansicht.rechts) / 2;
    const double wertmitte = (m_ansicht.unten + m_ansicht.oben) / 2;
    const double zeitschritt = (m_ansicht.rechts - m_ansicht.links) / 4;
    const double wertschritt = (m_ansicht.oben - m_ansicht.unten) / 4;
    switch (ereignis->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: // + without Shift on many keyboards
        werte ? werteZoomen(0.5, wertmitte) : zeitZoomen(0.5, zeitmitte);
        break;
    case Qt::Key_Minus:
        werte ? werteZoomen(2, wertmitte) : zeitZoomen(2, zeitmitte);
        break;
    case Qt::Key_Left:
        verschieben(-zeitschritt, 0);
        break;
    case Qt::Key_Right:
        verschieben(zeitschritt, 0);
        break;
    case Qt::Key_Up:
        verschieben(0, wertschritt);
        break;
    case Qt::Key_Down:
        verschieben(0, -wertschritt);
        break;
    case Qt::Key_Home:
        ansichtSetzen(m_gesamt);
        break;
    default:
        // Escape and the rest go to the window.
        QWidget::keyPressEvent(ereignis);
        return;
    }
    ereignis->accept();
}

void Verlaufsdiagramm::wheelEvent(QWheelEvent* ereignis) {
    // A wheel notch is 120 eighths of a degree. A scroll with no vertical part goes on to the
    // parent.
    const double stufen = ereignis->angleDelta().y() / 120.0;
    if (stufen == 0) {
        ereignis->ignore();
        return;
    }
    // Each notch scales by 0.8: two notches inward give 0.64 of the span, and one outward gives
    // 1.25.
    const double faktor = std::pow(0.8, stufen);
    const Aufteilung a = aufteilen();
    const QPointF stelle = ereignis->position();
    const QRectF& f = a.flaeche;
    // Around the pointer's time (or value); outside the area around the middle.
    const double x = std::clamp((stelle.x() - f.left()) / f.width(), 0.0, 1.0);
    const double y = std::clamp((f.bottom() - stelle.y()) / f.height(), 0.0, 1.0);
    if (ereignis->modifiers() & Qt::ControlModifier)
        werteZoomen(faktor, m_ansicht.unten + y * (m_ansicht.oben - m_ansicht.unten));
    else
        zeitZoomen(faktor, m_ansicht.links + x * (m_ansicht.rechts - m_ansicht.links));
    ereignis->accept();
}

void Verlaufsdiagramm::mousePressEvent(QMouseEvent* ereignis) {
    if (ereignis->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(ereignis);
        return;
    }
    m_zieht = true;
    // The drag keeps its starting point and view, so each move is measured from them and rounding
    // does not add up.
    m_zug_anfang = ereignis->position();
    m_zug_ansicht = m_ansicht;
    setCursor(Qt::ClosedHandCursor);
    ereignis->accept();
}

void Verlaufsdiagramm::mouseMoveEvent(QMouseEvent* ereignis) {
    if (!m_zieht) {
        QWidget::mouseMoveEvent(ereignis);
        return;
    }
    const QRectF f = zeichenflaeche();
    // An area too small to measure would divide by almost nothing, so the move is ignored.
    if (f.width() < 1 || f.height() < 1)
        return;
    const QPointF weg = ereignis->position() - m_zug_anfang;
    // For example, dragging 100 pixels right on a 500-pixel area over one day moves the view a
    // fifth of a day earlier. Dragging down moves it to higher values, so the points follow the
    // pointer.
    const double zeit = -weg.x() / f.width() * (m_zug_ansicht.rechts - m_zug_ansicht.links);
    const double wert = weg.y() / f.height() * (m_zug_ansicht.oben - m_zug_ansicht.unten);
    ansichtSetzen({m_zug_ansicht.links + zeit, m_zug_ansicht.rechts + zeit,
                   m_zug_ansicht.unten + wert, m_zug_ansicht.oben + wert});
    // Set again because ansichtSetzen sets the open hand or the arrow.
    setCursor(Qt::ClosedHandCursor);
    ereignis->accept();
}

void Verlaufsdiagramm::mouseReleaseEvent(QMouseEvent* ereignis) {
    if (ereignis->button() != Qt::LeftButton || !m_zieht) {
        QWidget::mouseReleaseEvent(ereignis);
        return;
    }
    m_zieht = false;
    // After the drag the cursor is the open hand, or the arrow when the view is the whole range.
    setCursor(m_ansicht == m_gesamt ? Qt::ArrowCursor : Qt::OpenHandCursor);
    ereignis->accept();
}

void Verlaufsdiagramm::mouseDoubleClickEvent(QMouseEvent* ereignis) {
    if (ereignis->button() == Qt::LeftButton) {
        // A double click shows the whole range again, as Home does.
        ansichtSetzen(m_gesamt);
        ereignis->accept();
        return;
    }
    QWidget::mouseDoubleClickEvent(ereignis);
}
