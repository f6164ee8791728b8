#pragma once

#include "Kindfenster.h"

// Shows the version line; "OK" goes back.
class version_fenster : public Kindfenster {
    Q_OBJECT

public:
    explicit version_fenster(Umgebung& umgebung);

    static constexpr const char* versionsnummer = "1.1";
};
