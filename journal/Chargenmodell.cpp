/*
 * Holds every batch line read in m_zeilen, newest first by date and then id, and in m_sichtbar the
 * ascending indexes of those the search lets through; the view's rows are positions in m_sichtbar.
 * Pages are appended at the end by anhaengen, a single line is put back in its place by setzen
 * (removed, then found by binary search) or taken out by entfernen, and suchen rebuilds m_sichtbar
 * while moving the view's persistent indexes. Each entry keeps the measured width of every cell's
 * text, and m_breite holds each column's maximum; a change of a maximum emits headerDataChanged so
 * the header measures the columns again.
 */
#include "journal/Chargenmodell.h"

#include "calc/titration.h"
#include "calc/verfahren.h"
#include "journal/chargenblatt.h"

#include <QStringList>

#include <algorithm>
#include <tuple>

namespace {

// What a batch's line warns of, as the sign in its column (readable without colour) and as the
// sentences of its tooltip and of what a screen reader reads.
struct Warnung {
    // Empty when there is nothing to warn of; otherwise "⚠ " and then the letters, always in the
    // order V, T, N, G.
    QString zeichen;
    QStringList saetze;
};

// Each check appends one letter and its sentences; a line whose FFA titration is to be repeated
// and which breaks a limit gets "⚠ TG".
Warnung warnung_von(const Chargenzeile& z, const Grenzwerte& grenzen) {
    Warnung w;
    // Checked only when a mean FFA is known.
    if (z.ffa_mittel && verfahren_fuer(*z.ffa_mittel) == Verfahren::vorbehandlung) {
        w.zeichen += QStringLiteral("V");
        w.saetze << QStringLiteral("FFA über 5 %: Mengen erst nach Vorbehandlung");
    }
    // One T even when both titrations are to be repeated; the sentence then names both titles
    // joined by " und ".
    if (z.ffa_wiederholen || z.kat_wiederholen) {
        w.zeichen += QStringLiteral("T");
        QStringList arten;
        if (z.ffa_wiederholen)
            arten << QString::fromUtf8(ffa_titration.titel);
        if (z.kat_wiederholen)
            arten << QString::fromUtf8(kat_titration.titel);
        w.saetze << QStringLiteral("%1 wiederholen (Abweichung über 5 % vom Mittelwert)")
                        .arg(arten.join(QStringLiteral(" und ")));
    }
    if (z.nachbehandlung) {
        w.zeichen += QStringLiteral("N");
        w.saetze << QStringLiteral("%1: Umsetzungsprobe nicht bestanden")
                        .arg(QString::fromUtf8(nachbehandlung_text));
    }
    // One G however many limits are broken, but one tooltip sentence for each broken limit.
    const std::vector<Grenzverletzung> verletzt = grenzen_verletzt(z.pruefwerte, grenzen);
    if (!verletzt.empty()) {
        w.zeichen += QStringLiteral("G");
        for (const Grenzverletzung& v : verletzt)
            w.saetze << QString::fromStdString(v.text);
    }
    // The sign is added only after at least one letter, so a line without warnings shows an empty
    // cell.
    if (!w.zeichen.isEmpty())
        w.zeichen = QStringLiteral("⚠ ") + w.zeichen;
    return w;
}

// The text a cell shows; eintrag measures exactly this text, so the widths in m_breite match what
// the view draws. Any other column gives an empty text.
QString zellentext(const Chargenzeile& z, int spalte, const Grenzwerte& grenzen) {
    switch (spalte) {
    case Chargenmodell::nummer:
        return QString::fromStdString(z.nummer);
    case Chargenmodell::datum:
        return datum_deutsch(z.datum);
    case Chargenmodell::quelle:
        return QString::fromStdString(z.oelquelle);
    case Chargenmodell::ffa:
        // No mean FFA gives an empty cell, not a zero.
        return z.ffa_mittel ? zahl_text(*z.ffa_mittel) : QString();
    case Chargenmodell::hinweis:
        return warnung_von(z, grenzen).zeichen;
    case Chargenmodell::zustand:
        return QString::fromUtf8(zustand_text(z.zustand));
    default:
        return QString();
    }
}

// The list's order: the later date first, on the same date the later batch.
bool vor(const std::string& datum_a, long long id_a, const std::string& datum_b, long long id_b) {
    // std::tie compares lexicographically: the dates as strings first, then the ids, and > puts
    // the greater first; on equal dates id 7 comes before id 5.
    return std::tie(datum_a, id_a) > std::tie(datum_b, id_b);
}

} // namespace

// The metrics are taken from the font once; every width cached later is in this font.
Chargenmodell::Chargenmodell(const QFont& schrift, QObject* eltern)
    : QAbstractTableModel(eltern)
    , m_schrift(schrift) {}

int Chargenmodell::rowCount(const QModelIndex& eltern) const {
    // A flat table: a valid parent has no children, and only the shown lines count as rows.
    return eltern.isValid() ? 0 : static_cast<int>(m_sichtbar.size());
}

int Chargenmodell::columnCount(const QModelIndex& eltern) const {
    return eltern.isValid() ? 0 : spaltenzahl;
}

QVariant Chargenmodell::data(const QModelIndex& index, int rolle) const {
    // Rows past the shown lines and columns past spaltenzahl give an empty value.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= spaltenzahl)
        return {};
    // A view row is mapped through m_sichtbar to the held entry.
    const Chargenzeile& z = m_zeilen[m_sichtbar[static_cast<std::size_t>(index.row())]].zeile;
    const int spalte = index.column();
    switch (rolle) {
    case Qt::DisplayRole:
        return zellentext(z, spalte, m_grenzen);
    case Qt::ToolTipRole:
        // The full oil source as tooltip, for a column the view may clip.
        if (spalte == quelle)
            return QString::fromStdString(z.oelquelle);
        if (spalte == hinweis)
            return warnung_von(z, m_grenzen).saetze.join(QLatin1Char('\n'));
        return {};
    case Qt::AccessibleTextRole:
        if (spalte == hinweis) {
            const Warnung w = warnung_von(z, m_grenzen);
            // A screen reader always gets a text for the hint column, even when its cell is empty.
            return w.saetze.isEmpty() ? QStringLiteral("keine Hinweise")
                                      : w.saetze.join(QStringLiteral(". "));
        }
        return {};
    case Qt::TextAlignmentRole:
        if (spalte == ffa)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return {};
    case Qt::UserRole:
        // The batch id, under a role of its own.
        return z.id;
    default:
        return {};
    }
}

// Only the horizontal header has titles; rows have none.
QVariant Chargenmodell::headerData(int abschnitt, Qt::Orientation richtung, int rolle) const {
    if (richtung != Qt::Horizontal)
        return {};
    if (rolle == Qt::DisplayRole) {
        // The order must follow the Spalte enum, since abschnitt indexes this array.
        static const char* const titel[] = {"Nummer", "Datum",   "Ölquelle",
                                            "FFA %",  "Hinweis", "Stand"};
        if (abschnitt >= 0 && abschnitt < spaltenzahl)
            return QString::fromUtf8(titel[abschnitt]);
    }
    // The letters of the hint column explained on its header.
    if (rolle == Qt::ToolTipRole && abschnitt == hinweis)
        return QStringLiteral("V: FFA über 5 %, Mengen erst nach Vorbehandlung; "
                              "T: Titration wiederholen; N: Nachbehandlung nötig; "
                              "G: Grenzwert überschritten");
    return {};
}

// Builds an entry and measures each column's text; number and oil source are kept as QString for
// passt. The hint width depends on the current m_grenzen.
Chargenmodell::Eintrag Chargenmodell::eintrag(Chargenzeile zeile) {
    Eintrag e;
    e.nummer = QString::fromStdString(zeile.nummer);
    e.quelle = QString::fromStdString(zeile.oelquelle);
    for (int spalte = 0; spalte < spaltenzahl; ++spalte) {
        const QString text = spalte == nummer   ? e.nummer
                             : spalte == quelle ? e.quelle
                                                : zellentext(zeile, spalte, m_grenzen);
        // Most texts come again (a date, an oil source, a state): measured once each.
        QHash<QString, int>& gemessen = m_gemessen[static_cast<std::size_t>(spalte)];
        // Each column has its own cache by text, so a date or state that comes again is measured
        // only once.
        auto it = gemessen.constFind(text);
        if (it == gemessen.constEnd())
            it = gemessen.insert(text, m_schrift.horizontalAdvance(text));
        e.breiten[static_cast<std::size_t>(spalte)] = *it;
    }
    // Moved in only after the loop, because zellentext reads zeile.
    e.zeile = std::move(zeile);
    return e;
}

// An empty search lets every line through; otherwise a case-insensitive substring of the number or
// the oil source.
bool Chargenmodell::passt(const Eintrag& e) const {
    return m_suche.isEmpty() || e.nummer.contains(m_suche, Qt::CaseInsensitive) ||
           e.quelle.contains(m_suche, Qt::CaseInsensitive);
}

// partition_point needs m_zeilen to be all lines that come before the key followed by all others,
// which the newest-first order keeps; a held line with the same date and id is not before it, so
// its own place is returned.
std::size_t Chargenmodell::platz(const std::string& datum, long long id) const {
    const auto it = std::partition_point(m_zeilen.begin(), m_zeilen.end(), [&](const Eintrag& e) {
        return vor(e.zeile.datum, e.zeile.id, datum, id);
    });
    return static_cast<std::size_t>(it - m_zeilen.begin());
}

// Binary search in the ascending m_sichtbar: with {0, 3, 5}, entry 5 gives row 2, and entry 4, not
// shown, gives 2 as well, the row it would take.
std::size_t Chargenmodell::gezeigt(std::size_t eintrag) const {
    return static_cast<std::size_t>(
        std::lower_bound(m_sichtbar.begin(), m_sichtbar.end(), eintrag) - m_sichtbar.begin());
}

// A linear scan, as m_zeilen is ordered by date and not by id.
std::optional<std::size_t> Chargenmodell::gesucht(long long id) const {
    for (std::size_t i = 0; i < m_zeilen.size(); ++i)
        if (m_zeilen[i].zeile.id == id)
            return i;
    return std::nullopt;
}

// Only the hint column depends on the limits; its widths are measured directly, without the cache,
// and the old maxima kept to compare.
void Chargenmodell::grenzenSetzen(const Grenzwerte& grenzen) {
    m_grenzen = grenzen;
    const std::array<int, spaltenzahl> breite = m_breite;
    for (Eintrag& e : m_zeilen) {
        const QString text = zellentext(e.zeile, hinweis, m_grenzen);
        e.breiten[hinweis] = m_schrift.horizontalAdvance(text);
    }
    // Recounted from every entry, since a hint can grow narrower and a running maximum never
    // shrinks.
    breitenNeu();
    // Skipped with no shown rows, where index(-1, hinweis) would be invalid.
    if (!m_sichtbar.empty())
        emit dataChanged(index(0, hinweis), index(rowCount() - 1, hinweis));
    breitenMelden(breite);
}

// A full pass over all held entries, needed wherever a width may have shrunk (a removal, new
// limits).
void Chargenmodell::breitenNeu() {
    m_breite.fill(0);
    for (const Eintrag& e : m_zeilen)
        for (std::size_t s = 0; s < m_breite.size(); ++s)
            m_breite[s] = std::max(m_breite[s], e.breiten[s]);
}

// The search text and the width caches stay; only the lines, the maxima and the end of the list
// are reset.
void Chargenmodell::leeren() {
    beginResetModel();
    m_zeilen.clear();
    m_sichtbar.clear();
    m_breite.fill(0);
    m_vollstaendig = false;
    endResetModel();
}

// Indexes for m_sichtbar are counted as the places the entries will take after the insert: with
// 100 held, the third new line gets 102.
void Chargenmodell::anhaengen(std::vector<Chargenzeile> zeilen, bool letzte) {
    const std::array<int, spaltenzahl> breite = m_breite;
    std::vector<Eintrag> neu;
    neu.reserve(zeilen.size());
    std::vector<std::size_t> sichtbar;
    for (Chargenzeile& z : zeilen) {
        neu.push_back(eintrag(std::move(z)));
        for (std::size_t s = 0; s < m_breite.size(); ++s)
            m_breite[s] = std::max(m_breite[s], neu.back().breiten[s]);
        if (passt(neu.back()))
            sichtbar.push_back(m_zeilen.size() + neu.size() - 1);
    }
    // Set before the signals, so a slot reading vollstaendig() already sees the new state.
    m_vollstaendig = letzte;
    // No new line is shown: the entries are added without row signals.
    if (sichtbar.empty()) {
        m_zeilen.insert(m_zeilen.end(), std::make_move_iterator(neu.begin()),
                        std::make_move_iterator(neu.end()));
    } else {
        // New entries follow all held, so their indexes exceed every one in m_sichtbar, which
        // stays ascending, and their rows go at the end.
        const int erste = rowCount();
        beginInsertRows({}, erste, erste + static_cast<int>(sichtbar.size()) - 1);
        m_zeilen.insert(m_zeilen.end(), std::make_move_iterator(neu.begin()),
                        std::make_move_iterator(neu.end()));
        m_sichtbar.insert(m_sichtbar.end(), sichtbar.begin(), sichtbar.end());
        endInsertRows();
    }
    // One header signal per page, and only if some column's widest text changed.
    breitenMelden(breite);
}

// A column whose widest text changed is measured again by the view's header.
void Chargenmodell::breitenMelden(const std::array<int, spaltenzahl>& vorher) {
    // Compares all columns at once and reports the whole range; the header then measures each
    // column again.
    if (vorher != m_breite)
        emit headerDataChanged(Qt::Horizontal, 0, spaltenzahl - 1);
}

void Chargenmodell::setzen(Chargenzeile zeile) {
    // The widths before the removal and the insert, so the pair reports at most once.
    const std::array<int, spaltenzahl> breite = m_breite;
    setzenOhneMeldung(std::move(zeile));
    breitenMelden(breite);
}

// The old line of this id goes first without a header signal; setzen reports once for both steps.
void Chargenmodell::setzenOhneMeldung(Chargenzeile zeile) {
    entfernen(zeile.id, false);
    const std::size_t ort = platz(zeile.datum, zeile.id);
    // A place after all held lines while pages remain is left to the reading; inserted here, this
    // line would be the last held and letzteStelle would report its place.
    if (ort == m_zeilen.size() && !m_vollstaendig)
        return;
    Eintrag e = eintrag(std::move(zeile));
    for (std::size_t s = 0; s < m_breite.size(); ++s)
        m_breite[s] = std::max(m_breite[s], e.breiten[s]);
    const bool zeigen = passt(e);
    // Counted before the insert: the number of shown entries with an index below ort.
    const std::size_t reihe = gezeigt(ort);
    // beginInsertRows must come before m_zeilen or m_sichtbar change.
    if (zeigen)
        beginInsertRows({}, static_cast<int>(reihe), static_cast<int>(reihe));
    m_zeilen.insert(m_zeilen.begin() + static_cast<std::ptrdiff_t>(ort), std::move(e));
    // Every shown index from ort on moves up one: with m_sichtbar {0, 3, 5} and ort 3, reihe is 1
    // and it becomes {0, 4, 6}.
    for (std::size_t i = reihe; i < m_sichtbar.size(); ++i)
        ++m_sichtbar[i];
    if (zeigen) {
        // ort itself is inserted after the shift, so m_sichtbar stays ascending.
        m_sichtbar.insert(m_sichtbar.begin() + static_cast<std::ptrdiff_t>(reihe), ort);
        endInsertRows();
    }
}

void Chargenmodell::entfernen(long long id) {
    entfernen(id, true);
}

// An unknown id changes nothing and sends no signal.
void Chargenmodell::entfernen(long long id, bool melden) {
    const std::array<int, spaltenzahl> breite = m_breite;
    const std::optional<std::size_t> ort = gesucht(id);
    if (!ort)
        return;
    const std::size_t reihe = gezeigt(*ort);
    // The entry is shown only if the binary search found its own index there.
    const bool gezeigt = reihe < m_sichtbar.size() && m_sichtbar[reihe] == *ort;
    if (gezeigt)
        beginRemoveRows({}, static_cast<int>(reihe), static_cast<int>(reihe));
    m_zeilen.erase(m_zeilen.begin() + static_cast<std::ptrdiff_t>(*ort));
    if (gezeigt)
        m_sichtbar.erase(m_sichtbar.begin() + static_cast<std::ptrdiff_t>(reihe));
    // Later shown indexes move down one; starting at reihe is right in both cases, as the erased
    // slot, if any, now holds the next shown entry.
    for (std::size_t i = reihe; i < m_sichtbar.size(); ++i)
        --m_sichtbar[i];
    if (gezeigt)
        endRemoveRows();
    // melden is false only from setzenOhneMeldung, whose caller sends the header signal.
    breitenNeu();
    if (melden)
        breitenMelden(breite);
}

// The lines shown change in one step of the view's layout: the rows are not made anew, and
// the chosen line keeps its choice through the view's persistent indexes.
void Chargenmodell::suchen(const QString& text) {
    // The same text again costs nothing and leaves the layout as it is.
    if (text == m_suche)
        return;
    m_suche = text;
    std::vector<std::size_t> sichtbar;
    sichtbar.reserve(m_zeilen.size());
    for (std::size_t i = 0; i < m_zeilen.size(); ++i)
        if (passt(m_zeilen[i]))
            sichtbar.push_back(i);
    // A text that shows the same lines sends no layout signals.
    if (sichtbar == m_sichtbar)
        return;
    // The vertical sort hint tells the view that only the rows changed, not the columns.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList vorher = persistentIndexList();
    QModelIndexList nachher;
    nachher.reserve(vorher.size());
    // Each persistent index goes from row to held entry to its row in the new list: with old {0,
    // 3, 5} and new {3, 5}, row 1 becomes row 0, and a line now hidden gets an invalid index.
    for (const QModelIndex& alt : vorher) {
        const std::size_t ort = m_sichtbar[static_cast<std::size_t>(alt.row())];
        const auto it = std::lower_bound(sichtbar.begin(), sichtbar.end(), ort);
        nachher << (it != sichtbar.end() && *it == ort
                        ? createIndex(static_cast<int>(it - sichtbar.begin()), alt.column())
                        : QModelIndex());
    }
    m_sichtbar = std::move(sichtbar);
    // Must come between the two layout signals so the view moves its selection with the rows.
    changePersistentIndexList(vorher, nachher);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// The last held entry is the oldest read so far, since pages are only appended at the end.
std::optional<Listenstelle> Chargenmodell::letzteStelle() const {
    if (m_zeilen.empty())
        return std::nullopt;
    return Listenstelle{m_zeilen.back().zeile.datum, m_zeilen.back().zeile.id};
}

long long Chargenmodell::id(int zeile) const {
    // 0 for a row that is not shown, the value the list takes for no batch.
    if (zeile < 0 || zeile >= rowCount())
        return 0;
    return m_zeilen[m_sichtbar[static_cast<std::size_t>(zeile)]].zeile.id;
}

int Chargenmodell::zeileVon(long long id) const {
    const std::optional<std::size_t> ort = gesucht(id);
    if (!ort)
        return -1;
    const std::size_t reihe = gezeigt(*ort);
    // A held line the search hides gives -1, like one not held.
    return reihe < m_sichtbar.size() && m_sichtbar[reihe] == *ort ? static_cast<int>(reihe) : -1;
}
