#pragma once

#include "Umgebung.h"

// The real dialogs, shell and clock behind the windows.

class QtDialoge : public Dialoge {
public:
    void meldung(QWidget* eltern, const QString& text, const QString& titel,
                 Symbol symbol) override;
    bool frage(QWidget* eltern, const QString& text, const QString& titel) override;
    std::optional<QString> eingabe(QWidget* eltern, const QString& aufforderung,
                                   const QString& titel) override;
};

class QtShell : public Shell {
public:
    void oeffnen(const QString& ziel) override;
};

class Systemuhr : public Uhr {
public:
    QString datum() const override;
    QString zeit() const override;
};
