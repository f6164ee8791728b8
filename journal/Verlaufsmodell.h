#pragma once

#include "calc/verlauf.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QSortFilterProxyModel>
#include <QStringList>

#include <vector>

// The records of one titration log as a table, in the order of the file.
class Verlaufsmodell : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Spalte { datum, uhrzeit, einwaage, normalitaet, titriermenge, ergebnis, spaltenzahl };

    // spaltenhilfe: a tooltip for each column header (what was measured, in which unit).
    Verlaufsmodell(std::vector<Titration> saetze, QStringList spaltenhilfe,
                   QObject* eltern = nullptr);

    int rowCount(const QModelIndex& eltern = {}) const override;
    int columnCount(const QModelIndex& eltern = {}) const override;
    QVariant data(const QModelIndex& index, int rolle = Qt::DisplayRole) const override;
    QVariant headerData(int abschnitt, Qt::Orientation richtung,
                        int rolle = Qt::DisplayRole) const override;

    const Titration& satz(int zeile) const { return m_saetze[static_cast<std::size_t>(zeile)]; }
    const std::vector<Titration>& saetze() const { return m_saetze; }

private:
    std::vector<Titration> m_saetze;
    QStringList m_spaltenhilfe;
};

// The rows of a Verlaufsmodell within a range of days, sorted by any column: dates and times as
// points in time, the values as numbers (equal values by their time).
class Verlaufsfilter : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit Verlaufsfilter(Verlaufsmodell* modell, QObject* eltern = nullptr);

    // Both days included; an invalid date leaves its side open.
    void setZeitraum(const QDate& von, const QDate& bis);
    QDate von() const { return m_von; }
    QDate bis() const { return m_bis; }

    // The records shown, in the order shown.
    std::vector<Titration> gezeigt() const;
    // The records shown, oldest first.
    std::vector<const Titration*> zeitlich() const;

    const Verlaufsmodell& modell() const { return *m_modell; }

protected:
    bool filterAcceptsRow(int zeile, const QModelIndex& eltern) const override;
    bool lessThan(const QModelIndex& links, const QModelIndex& rechts) const override;

private:
    bool imZeitraum(const Titration& t) const;

    Verlaufsmodell* m_modell;
    QDate m_von;
    QDate m_bis;
};

QDate datum_von(const Zeitpunkt& z);
