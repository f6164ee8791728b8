#pragma once

#include "windows/Kindfenster.h"

// Names the publication the calculations rest on, their author and the programmer; a click on
// a name opens a new mail to that person. Below, where the settings file and the logs are; a
// click on either opens its folder.
class info_fenster : public Kindfenster {
    Q_OBJECT

public:
    explicit info_fenster(Umgebung& umgebung);

    // "mailto:" with the address, the subject Karvolen and an empty body, not encoded.
    static QString mailadresse(const QString& adresse);

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    QWidget* m_autor;
    QWidget* m_programmierer;
    QWidget* m_einstellungen;
    QWidget* m_protokolle;
};
