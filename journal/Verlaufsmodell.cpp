#include "journal/Verlaufsmodell.h"

#include <algorithm>
#include <tuple>

namespace {

// A day as the first or the last second of it, to compare with the records' points in time.
Zeitpunkt tagesbeginn(const QDate& d) {
    return {d.year(), d.month(), d.day(), 0, 0, 0};
}
Zeitpunkt tagesende(const QDate& d) {
    return {d.year(), d.month(), d.day(), 23, 59, 59};
}

QString text(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

QDate datum_von(const Zeitpunkt& z) {
    return QDate(z.jahr, z.monat, z.tag);
}

Verlaufsmodell::Verlaufsmodell(std::vector<Titration> saetze, QStringList spaltenhilfe,
                               QObject* eltern)
    : QAbstractTableModel(eltern)
    , m_saetze(std::move(saetze))
    , m_spaltenhilfe(std::move(spaltenhilfe)) {}

int Verlaufsmodell::rowCount(const QModelIndex& eltern) const {
    return eltern.isValid() ? 0 : static_cast<int>(m_saetze.size());
}

int Verlaufsmodell::columnCount(const QModelIndex& eltern) const {
    return eltern.isValid() ? 0 : spaltenzahl;
}

QVariant Verlaufsmodell::data(const QModelIndex& index, int rolle) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Titration& t = satz(index.row());
    if (rolle == Qt::DisplayRole) {
        switch (index.column()) {
        case datum:
            return text(datum_text(t.zeitpunkt));
        case uhrzeit:
            return text(uhrzeit_text(t.zeitpunkt));
        case einwaage:
            return text(t.einwaage);
        case normalitaet:
            return text(t.norm);
        case titriermenge:
            return text(t.menge);
        case ergebnis:
            return text(t.ergebnis);
        default:
            return {};
        }
    }
    if (rolle == Qt::TextAlignmentRole) {
        const bool zahl = index.column() >= einwaage;
        return QVariant::fromValue(
            Qt::Alignment((zahl ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignVCenter));
    }
    return {};
}

QVariant Verlaufsmodell::headerData(int abschnitt, Qt::Orientation richtung, int rolle) const {
    if (richtung != Qt::Horizontal || abschnitt < 0 || abschnitt >= spaltenzahl)
        return QAbstractTableModel::headerData(abschnitt, richtung, rolle);
    static const char* const titel[spaltenzahl] = {"Datum",      "Uhrzeit",      "Einwaage",
                                                   "Normalität", "Titriermenge", "Ergebnis"};
    if (rolle == Qt::DisplayRole)
        return QString::fromUtf8(titel[abschnitt]);
    if (rolle == Qt::ToolTipRole && abschnitt < m_spaltenhilfe.size())
        return m_spaltenhilfe[abschnitt];
    return {};
}

Verlaufsfilter::Verlaufsfilter(Verlaufsmodell* modell, QObject* eltern)
    : QSortFilterProxyModel(eltern)
    , m_modell(modell) {
    setSourceModel(modell);
}

void Verlaufsfilter::setZeitraum(const QDate& von, const QDate& bis) {
    if (von == m_von && bis == m_bis)
        return;
    m_von = von;
    m_bis = bis;
    invalidateFilter();
}

bool Verlaufsfilter::imZeitraum(const Titration& t) const {
    if (m_von.isValid() && t.zeitpunkt < tagesbeginn(m_von))
        return false;
    if (m_bis.isValid() && tagesende(m_bis) < t.zeitpunkt)
        return false;
    return true;
}

bool Verlaufsfilter::filterAcceptsRow(int zeile, const QModelIndex& eltern) const {
    return !eltern.isValid() && imZeitraum(m_modell->satz(zeile));
}

bool Verlaufsfilter::lessThan(const QModelIndex& links, const QModelIndex& rechts) const {
    const Titration& a = m_modell->satz(links.row());
    const Titration& b = m_modell->satz(rechts.row());
    const Zeitpunkt& x = a.zeitpunkt;
    const Zeitpunkt& y = b.zeitpunkt;
    auto wert = [](const Titration& t, int spalte) {
        switch (spalte) {
        case Verlaufsmodell::einwaage:
            return t.einwaage_wert;
        case Verlaufsmodell::normalitaet:
            return t.norm_wert;
        case Verlaufsmodell::titriermenge:
            return t.menge_wert;
        default:
            return t.ergebnis_wert;
        }
    };
    switch (links.column()) {
    case Verlaufsmodell::datum:
        return x < y;
    case Verlaufsmodell::uhrzeit:
        // The time of day first, the day after it.
        return std::tie(x.stunde, x.minute, x.sekunde, x.jahr, x.monat, x.tag) <
               std::tie(y.stunde, y.minute, y.sekunde, y.jahr, y.monat, y.tag);
    default: {
        const double p = wert(a, links.column());
        const double q = wert(b, links.column());
        if (p != q)
            return p < q;
        return x < y;
    }
    }
}

std::vector<Titration> Verlaufsfilter::gezeigt() const {
    std::vector<Titration> saetze;
    saetze.reserve(static_cast<std::size_t>(rowCount()));
    for (int i = 0; i < rowCount(); ++i)
        saetze.push_back(m_modell->satz(mapToSource(index(i, 0)).row()));
    return saetze;
}

std::vector<const Titration*> Verlaufsfilter::zeitlich() const {
    std::vector<const Titration*> saetze;
    for (const Titration& t : m_modell->saetze()) {
        if (imZeitraum(t))
            saetze.push_back(&t);
    }
    // The file is in the order of writing; a clock set back or a hand edit may break it.
    std::stable_sort(saetze.begin(), saetze.end(), [](const Titration* a, const Titration* b) {
        return a->zeitpunkt < b->zeitpunkt;
    });
    return saetze;
}
