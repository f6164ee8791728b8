/*
 * Looks for the module file in each folder of the list in order and takes the table of window
 * makers from its exported entry point. The file name depends on the platform.
 */
#include "app/zusatzfenster.h"

#include "windows/Pfadtext.h"

#include <QFile>
#include <QLibrary>

QString zusatzmodul_name() {
#ifdef _WIN32
    return QStringLiteral("karvolen_zusatz.dll");
#else
    return QStringLiteral("libkarvolen_zusatz.so");
#endif
}

std::vector<std::filesystem::path> zusatzmodul_orte(const std::filesystem::path& programmordner) {
    return {programmordner, programmordner.parent_path() / "lib" / "karvolen"};
}

const Zusatzfenster* zusatzmodul_laden(const std::vector<std::filesystem::path>& orte,
                                       QString& fehler) {
    // Preset so that if no folder holds the file, the caller gets this message.
    fehler = QStringLiteral("Die Datei '%1' fehlt.").arg(zusatzmodul_name());
    for (const auto& ort : orte) {
        const QString pfad = pfadtext(ort) + QLatin1Char('/') + zusatzmodul_name();
        if (!QFile::exists(pfad))
            continue;
        // A loaded library stays loaded when the object goes: the windows' code lives in it.
        QLibrary modul(pfad);
        using Einstieg = const Zusatzfenster* (*)();
        if (const auto einstieg =
                reinterpret_cast<Einstieg>(modul.resolve("karvolen_zusatzfenster")))
            return einstieg();
        // Resolving failed here, so the search goes on to the next folder; only the last such
        // error reaches the caller.
        fehler = modul.errorString();
    }
    return nullptr;
}
