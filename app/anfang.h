#pragma once

#include "windows/Umgebung.h"

#include <memory>

class start;

// The start-up: without a settings file the program ends after one message; otherwise the
// settings are loaded (their messages shown one after another) and the main window appears.
class anfang {
public:
    explicit anfang(Umgebung& umgebung)
        : m_umgebung(umgebung) {}

    // The shown main window, or nothing when the program must end at once.
    std::unique_ptr<start> starten();

private:
    Umgebung& m_umgebung;
};
