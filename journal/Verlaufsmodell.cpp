/*
 * Holds a log's records in a table model and, for each column, an order of row numbers sorted by
 * that column. A filter model on top narrows the rows to a range of days and puts them in a chosen
 * column's order, then maps each of its rows back to a record of the model. Setting new records
 * resets the model, and the filter listens for that reset and rebuilds its rows; it also rebuilds
 * them on each change of range or sort. Orders can be made ahead from a Satzliste alone and handed
 * to setzen, and any order that does not fit the records is rebuilt on first use.
 */
#include "journal/Verlaufsmodell.h"

#include <QColor>

#include <algorithm>
#include <iterator>
#include <limits>
#include <numeric>

namespace {

// A day as the key of its first or its last second, to compare with the records' keys.
long long tagesbeginn(const QDate& d) {
    // This works because keys compare as plain integers in the JJJJMMTTHHMMSS layout, so a day's
    // records lie between its first and last second.
    return Zeitpunkt{d.year(), d.month(), d.day(), 0, 0, 0}.schluessel();
}
long long tagesende(const QDate& d) {
    return Zeitpunkt{d.year(), d.month(), d.day(), 23, 59, 59}.schluessel();
}

QString text(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The time of day first, the day after it: JJJJMMTTHHMMSS as HHMMSSJJJJMMTT.
long long uhrzeit_zuerst(long long schluessel) {
    // The remainder by 1'000'000 is HHMMSS, and multiplying it by 10^8 leaves room for the eight
    // digits of the day. For example, time 083000 becomes 83000 followed by the day, so all
    // records at 08:30 sort together whatever their day.
    return schluessel % 1'000'000 * 100'000'000 + schluessel / 1'000'000;
}

} // namespace

QDate datum_von(const Zeitpunkt& z) {
    return QDate(z.jahr, z.monat, z.tag);
}

Verlaufsmodell::Verlaufsmodell(QStringList spaltenhilfe, long long spaetester, QObject* eltern)
    : QAbstractTableModel(eltern)
    , m_spaetester(spaetester)
    , m_spaltenhilfe(std::move(spaltenhilfe)) {}

namespace {

// Returns the row numbers 0 … n−1 sorted ascending by the column. Stable sorting keeps records
// with equal keys in the order of the file.
std::vector<std::uint32_t> ordnung_von(const Satzliste& s, int spalte) {
    std::vector<std::uint32_t> o(s.size());
    std::iota(o.begin(), o.end(), 0u);
    switch (spalte) {
    case Verlaufsmodell::datum:
        std::stable_sort(o.begin(), o.end(), [&s](std::uint32_t a, std::uint32_t b) {
            return s.schluessel(a) < s.schluessel(b);
        });
        break;
    case Verlaufsmodell::uhrzeit:
        std::stable_sort(o.begin(), o.end(), [&s](std::uint32_t a, std::uint32_t b) {
            return uhrzeit_zuerst(s.schluessel(a)) < uhrzeit_zuerst(s.schluessel(b));
        });
        break;
    default: {
        // This assumes the Feld values are numbered from einwaage in the same order as the value
        // columns.
        const auto feld = static_cast<Satzliste::Feld>(spalte - Verlaufsmodell::einwaage);
        std::stable_sort(o.begin(), o.end(), [&s, feld](std::uint32_t a, std::uint32_t b) {
            const double p = s.wert(a, feld);
            const double q = s.wert(b, feld);
            if (p != q)
                return p < q;
            // For equal values, time breaks the tie, and the stable sort leaves what is still
            // equal in file order.
            return s.schluessel(a) < s.schluessel(b);
        });
    }
    }
    return o;
}

} // namespace

// Static and built on the records alone, so the orders can be prepared before setzen is called.
Verlaufsmodell::Ordnungen Verlaufsmodell::ordnungen(const Satzliste& saetze) {
    Ordnungen o;
    for (int spalte = 0; spalte < spaltenzahl; ++spalte)
        o[static_cast<std::size_t>(spalte)] = ordnung_von(saetze, spalte);
    return o;
}

void Verlaufsmodell::setzen(Satzliste saetze, Ordnungen ordnungen) {
    beginResetModel();
    m_saetze = std::move(saetze);
    m_ordnungen = std::move(ordnungen);
    // Each record is judged once against m_spaetester, and m_zweifelhaft counts those found
    // doubtful. The model reset then makes any connected Verlaufsfilter rebuild its rows.
    m_zweifel.assign(m_saetze.size(), 0);
    m_zweifelhaft = 0;
    for (std::size_t i = 0; i < m_saetze.size(); ++i) {
        m_zweifel[i] = static_cast<std::uint8_t>(::zweifel(m_saetze, i, m_spaetester));
        m_zweifelhaft += m_zweifel[i] != 0;
    }
    endResetModel();
}

const std::vector<std::uint32_t>& Verlaufsmodell::ordnung(int spalte) const {
    // An order whose length differs from the records, for example an empty one handed to setzen,
    // is rebuilt here and kept for later calls.
    std::vector<std::uint32_t>& o = m_ordnungen[static_cast<std::size_t>(spalte)];
    if (o.size() != m_saetze.size())
        o = ordnung_von(m_saetze, spalte);
    return o;
}

int Verlaufsmodell::rowCount(const QModelIndex& eltern) const {
    // The table is flat: a valid parent has no rows.
    return eltern.isValid() ? 0 : static_cast<int>(m_saetze.size());
}

int Verlaufsmodell::columnCount(const QModelIndex& eltern) const {
    return eltern.isValid() ? 0 : spaltenzahl;
}

QVariant Verlaufsmodell::data(const QModelIndex& index, int rolle) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto i = static_cast<std::size_t>(index.row());
    if (rolle == Qt::DisplayRole) {
        switch (index.column()) {
        case datum:
            return text(datum_text(m_saetze.zeitpunkt(i)));
        case uhrzeit:
            return text(uhrzeit_text(m_saetze.zeitpunkt(i)));
        case einwaage:
            return text(m_saetze.text(i, Satzliste::einwaage));
        case normalitaet:
            return text(m_saetze.text(i, Satzliste::normalitaet));
        case titriermenge:
            return text(m_saetze.text(i, Satzliste::titriermenge));
        case ergebnis:
            return text(m_saetze.text(i, Satzliste::ergebnis));
        default:
            return {};
        }
    }
    // A doubtful record in the colour of a warning, and why, for the eye and the screen reader.
    const Zweifel z = zweifel(i);
    // Only doubtful records get colour and reasons; for all others these roles stay empty.
    if (z != Zweifel::keiner) {
        if (rolle == Qt::ForegroundRole)
            return QColor(0xA0, 0x10, 0x10);
        if (rolle == Qt::ToolTipRole || rolle == Qt::AccessibleDescriptionRole)
            return QStringLiteral("Zweifelhaft: ") + text(zweifel_text(z));
    }
    if (rolle == Qt::TextAlignmentRole) {
        // Columns from einwaage on hold numbers and are right-aligned; date and time are centred.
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
    // spaltenhilfe may be shorter than the columns; a column without an entry gets no tooltip.
    if (rolle == Qt::ToolTipRole && abschnitt < m_spaltenhilfe.size())
        return m_spaltenhilfe[abschnitt];
    return {};
}

Verlaufsfilter::Verlaufsfilter(Verlaufsmodell* modell, QObject* eltern)
    : QAbstractTableModel(eltern)
    , m_modell(modell) {
    // Without this connection, m_zeilen would keep row numbers of the records that setzen
    // replaced.
    connect(modell, &QAbstractItemModel::modelReset, this, &Verlaufsfilter::neu);
    neu();
}

void Verlaufsfilter::setZeitraum(const QDate& von, const QDate& bis) {
    // An unchanged range returns early, so views are not reset for nothing.
    if (von == m_von && bis == m_bis)
        return;
    m_von = von;
    m_bis = bis;
    neu();
}

void Verlaufsfilter::sort(int spalte, Qt::SortOrder folge) {
    // A column of −1 means no sort: neu then lists the records in file order.
    if (spalte < -1 || spalte >= Verlaufsmodell::spaltenzahl)
        return;
    m_spalte = spalte;
    m_folge = folge;
    neu();
}

void Verlaufsfilter::neu() {
    const Satzliste& s = m_modell->saetze();
    // An invalid date leaves that end of the range open, from 0 or up to the largest key.
    const long long erster = m_von.isValid() ? tagesbeginn(m_von) : 0;
    const long long letzter =
        m_bis.isValid() ? tagesende(m_bis) : std::numeric_limits<long long>::max();
    const auto drin = [&](std::uint32_t i) {
        const long long k = s.schluessel(i);
        return k >= erster && k <= letzter;
    };
    std::vector<std::uint32_t> zeilen;
    zeilen.reserve(s.size());
    if (m_spalte < 0) {
        for (std::uint32_t i = 0; i < s.size(); ++i) {
            if (drin(i))
                zeilen.push_back(i);
        }
    } else {
        const std::vector<std::uint32_t>& o = m_modell->ordnung(m_spalte);
        // In the order of time the days chosen are one stretch of it, found by halving.
        std::size_t von = 0;
        std::size_t bis = o.size();
        // Only the date order is sorted by key, so only there can the range be found as one
        // stretch. For other columns the stretch is the whole order, and drin tests each record.
        if (m_spalte == Verlaufsmodell::datum) {
            von = static_cast<std::size_t>(
                std::partition_point(o.begin(), o.end(),
                                     [&](std::uint32_t i) { return s.schluessel(i) < erster; }) -
                o.begin());
            bis = static_cast<std::size_t>(
                std::partition_point(o.begin(), o.end(),
                                     [&](std::uint32_t i) { return s.schluessel(i) <= letzter; }) -
                o.begin());
            // A "to" day before the "from" day puts bis below von; taking the larger value makes
            // the stretch empty rather than negative.
            bis = std::max(von, bis);
        }
        if (m_folge == Qt::AscendingOrder)
            std::copy_if(o.begin() + static_cast<std::ptrdiff_t>(von),
                         o.begin() + static_cast<std::ptrdiff_t>(bis), std::back_inserter(zeilen),
                         drin);
        else {
            // Turned round, but records equal in the column and in time keep the order of the
            // file, as they do ascending.
            const auto gleich = [&](std::uint32_t a, std::uint32_t b) {
                if (s.schluessel(a) != s.schluessel(b))
                    return false;
                if (m_spalte < Verlaufsmodell::einwaage)
                    return true;
                const auto feld = static_cast<Satzliste::Feld>(m_spalte - Verlaufsmodell::einwaage);
                return s.wert(a, feld) == s.wert(b, feld);
            };
            // Walks the stretch from its end, one run of tied records at a time, copying each run
            // forward. For example, the order a, b1, b2, c with b1 and b2 tied gives c, b1, b2, a.
            std::size_t ende = bis;
            while (ende > von) {
                std::size_t anfang = ende - 1;
                while (anfang > von && gleich(o[anfang - 1], o[ende - 1]))
                    --anfang;
                std::copy_if(o.begin() + static_cast<std::ptrdiff_t>(anfang),
                             o.begin() + static_cast<std::ptrdiff_t>(ende),
                             std::back_inserter(zeilen), drin);
                ende = anfang;
            }
        }
    }
    // The list is finished before the reset, so views never see it half built.
    beginResetModel();
    m_zeilen = std::move(zeilen);
    endResetModel();
}

int Verlaufsfilter::rowCount(const QModelIndex& eltern) const {
    return eltern.isValid() ? 0 : static_cast<int>(m_zeilen.size());
}

int Verlaufsfilter::columnCount(const QModelIndex& eltern) const {
    return eltern.isValid() ? 0 : Verlaufsmodell::spaltenzahl;
}

QVariant Verlaufsfilter::data(const QModelIndex& index, int rolle) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // Every role is passed on for the model's row, so the warning colour and reasons also appear
    // in the filtered table.
    return m_modell->data(
        m_modell->index(static_cast<int>(m_zeilen[static_cast<std::size_t>(index.row())]),
                        index.column()),
        rolle);
}

QVariant Verlaufsfilter::headerData(int abschnitt, Qt::Orientation richtung, int rolle) const {
    return m_modell->headerData(abschnitt, richtung, rolle);
}
