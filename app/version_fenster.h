#pragma once

#include "windows/Kindfenster.h"

// Shows the version line; "OK" goes back.
class version_fenster : public Kindfenster {
    Q_OBJECT

public:
    explicit version_fenster(Umgebung& umgebung);
};
