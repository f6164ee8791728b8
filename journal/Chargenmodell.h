#pragma once

#include "journal/Chargenbuch.h"

#include <QAbstractTableModel>
#include <QFontMetrics>
#include <QHash>

#include <array>
#include <optional>
#include <vector>

// The lines of the batch list for its view: newest first (date, then the order of creation), as
// far as a search by number or oil source lets them through. It holds every line read, with
// the two texts the search looks at and the width of each cell's text; what a cell shows, its
// tooltip and what a screen reader reads are made when the view asks for them, so a line costs
// the same whether the journal holds ten batches or ten thousand.
class Chargenmodell : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Spalte { nummer, datum, quelle, ffa, hinweis, zustand, spaltenzahl };

    // Text widths are measured in this font (the view's).
    Chargenmodell(const QFont& schrift, QObject* eltern);

    int rowCount(const QModelIndex& eltern = {}) const override;
    int columnCount(const QModelIndex& eltern = {}) const override;
    QVariant data(const QModelIndex& index, int rolle) const override;
    QVariant headerData(int abschnitt, Qt::Orientation richtung, int rolle) const override;

    // The limits a line's results are checked against: a batch beyond one is flagged "G", as
    // one that needs an after-treatment is flagged "N".
    void grenzenSetzen(const Grenzwerte& grenzen);

    // No line any more; more are to come.
    void leeren();
    // The lines of the next page of the list, which follow all held; letzte: the list has no
    // more.
    void anhaengen(std::vector<Chargenzeile> zeilen, bool letzte);
    // The line of a batch, in its place in the list's order, instead of the one with its id.
    // A place after all lines held while more are to come is left to the reading: the line
    // comes with its page.
    void setzen(Chargenzeile zeile);
    // The batch's line taken out.
    void entfernen(long long id);
    // Shows the lines whose number or oil source holds this text (case ignored); all when it
    // is empty. The view's chosen line stays chosen while it is shown.
    void suchen(const QString& text);

    // Every line held, shown or not.
    int anzahl() const { return static_cast<int>(m_zeilen.size()); }
    // Whether the list has been read to its end.
    bool vollstaendig() const { return m_vollstaendig; }
    // Where the last line held stands, for the next page; none before the first.
    std::optional<Listenstelle> letzteStelle() const;
    // The batch of a shown line.
    long long id(int zeile) const;
    // The shown line of a batch; -1 when it is not held or the search hides it.
    int zeileVon(long long id) const;
    // The width of the widest text of a column among all lines held.
    int textbreite(int spalte) const { return m_breite.at(static_cast<std::size_t>(spalte)); }

private:
    struct Eintrag {
        Chargenzeile zeile;
        QString nummer;
        QString quelle;
        std::array<int, spaltenzahl> breiten{};
    };

    Eintrag eintrag(Chargenzeile zeile);
    bool passt(const Eintrag& e) const;
    // Where a line with this date and id stands among those held (the first one after it).
    std::size_t platz(const std::string& datum, long long id) const;
    // The shown line of a held line; the place it would take when it is not shown.
    std::size_t gezeigt(std::size_t eintrag) const;
    std::optional<std::size_t> gesucht(long long id) const;
    void breitenNeu();
    void breitenMelden(const std::array<int, spaltenzahl>& vorher);
    void setzenOhneMeldung(Chargenzeile zeile);
    void entfernen(long long id, bool melden);

    QFontMetrics m_schrift;
    std::array<QHash<QString, int>, spaltenzahl> m_gemessen;
    std::vector<Eintrag> m_zeilen;
    Grenzwerte m_grenzen;
    // The lines shown: indexes into m_zeilen, ascending.
    std::vector<std::size_t> m_sichtbar;
    QString m_suche;
    std::array<int, spaltenzahl> m_breite{};
    bool m_vollstaendig = false;
};
