#pragma once

#include "settings/ablage.h"
#include "windows/Umgebung.h"

#include <filesystem>
#include <memory>

class start;

// The start-up: without a settings file the program ends after one message; otherwise the
// settings are loaded (their messages shown one after another) and the main window appears.
class anfang {
public:
    explicit anfang(Umgebung& umgebung)
        : m_umgebung(umgebung) {}

    // First settles where the files live, from the executable's folder and the environment
    // (settings/ablage.h), and puts that into the environment; when no usable place is found,
    // the program ends after one critical message. Then starts as below.
    std::unique_ptr<start> starten(const std::filesystem::path& programmordner,
                                   const Ordnervariablen& werte);

    // The shown main window, or nothing when the program must end at once. The files are where
    // the environment says.
    std::unique_ptr<start> starten();

private:
    std::nullptr_t abbrechen(const Ablageergebnis& ergebnis);

    Umgebung& m_umgebung;
};
