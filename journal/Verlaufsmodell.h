#pragma once

#include "calc/verlauf.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

// The records of one titration log as a table, in the order of the file. The records are kept
// compact (calc/verlauf.h, Satzliste) and each cell is made when the view asks for it, so a log
// of a million records costs some 60 bytes a record, not a text per cell.
class Verlaufsmodell : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Spalte { datum, uhrzeit, einwaage, normalitaet, titriermenge, ergebnis, spaltenzahl };

    // spaltenhilfe: a tooltip for each column header (what was measured, in which unit);
    // spaetester: the key of the last second that is no future (calc/verlauf.h, zweifel).
    Verlaufsmodell(QStringList spaltenhilfe, long long spaetester, QObject* eltern = nullptr);

    // Each column's order of all records, ascending: dates and times as points in time (the
    // time of day first, then the day), the values as numbers (equal values by their time),
    // records equal in both in the order of the file.
    using Ordnungen = std::array<std::vector<std::uint32_t>, spaltenzahl>;
    // Works them out; plain work on the list, so another thread can do it for a long log.
    static Ordnungen ordnungen(const Satzliste& saetze);

    // All records anew (the model is reset), with their orders when they are known already.
    void setzen(Satzliste saetze, Ordnungen ordnungen = {});
    // The order of a column, worked out when first asked for.
    const std::vector<std::uint32_t>& ordnung(int spalte) const;

    int rowCount(const QModelIndex& eltern = {}) const override;
    int columnCount(const QModelIndex& eltern = {}) const override;
    QVariant data(const QModelIndex& index, int rolle = Qt::DisplayRole) const override;
    QVariant headerData(int abschnitt, Qt::Orientation richtung,
                        int rolle = Qt::DisplayRole) const override;

    const Satzliste& saetze() const { return m_saetze; }
    long long spaetester() const { return m_spaetester; }
    Zweifel zweifel(std::size_t i) const { return static_cast<Zweifel>(m_zweifel[i]); }
    // How many records are doubtful.
    std::size_t zweifelhaft() const { return m_zweifelhaft; }

private:
    Satzliste m_saetze;
    long long m_spaetester;
    std::vector<std::uint8_t> m_zweifel;
    std::size_t m_zweifelhaft = 0;
    mutable Ordnungen m_ordnungen;
    QStringList m_spaltenhilfe;
};

// The rows of a Verlaufsmodell within a range of days, sorted by any column in the model's
// orders: a new range or a new sort is one pass over the records.
class Verlaufsfilter : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit Verlaufsfilter(Verlaufsmodell* modell, QObject* eltern = nullptr);

    // Both days included; an invalid date leaves its side open.
    void setZeitraum(const QDate& von, const QDate& bis);
    QDate von() const { return m_von; }
    QDate bis() const { return m_bis; }

    void sort(int spalte, Qt::SortOrder folge = Qt::AscendingOrder) override;

    int rowCount(const QModelIndex& eltern = {}) const override;
    int columnCount(const QModelIndex& eltern = {}) const override;
    QVariant data(const QModelIndex& index, int rolle = Qt::DisplayRole) const override;
    QVariant headerData(int abschnitt, Qt::Orientation richtung,
                        int rolle = Qt::DisplayRole) const override;

    // The records shown (indices into the model's list), in the order shown.
    const std::vector<std::uint32_t>& gezeigt() const { return m_zeilen; }

    const Verlaufsmodell& modell() const { return *m_modell; }

private:
    void neu();

    Verlaufsmodell* m_modell;
    QDate m_von;
    QDate m_bis;
    int m_spalte = -1;
    Qt::SortOrder m_folge = Qt::AscendingOrder;
    std::vector<std::uint32_t> m_zeilen;
};

QDate datum_von(const Zeitpunkt& z);
