#pragma once

#include "windows/Kindfenster.h"

// Names the publication the calculations rest on, their author and the programmer; a name is a
// link (by mouse, keyboard or screen reader) that opens a new mail to that person. Below, where
// the settings file and the logs are, each a link that opens its folder.
class info_fenster : public Kindfenster {
    Q_OBJECT

public:
    explicit info_fenster(Umgebung& umgebung);

    // "mailto:" with the address, the subject Karvolen and an empty body, not encoded.
    static QString mailadresse(const QString& adresse);
};
