#include "app/Journallader.h"

#include "app/QtUmgebung.h"
#include "pfade/pfadtext.h"
#include "settings/Dateisystem.h"
#include "windows/Journal.h"
#include "windows/Umgebung.h"

#include <QDir>
#include <QPluginLoader>

namespace {

// The plugin's name without the platform's prefix and suffix.
constexpr const char* stamm = "karvolen_journal";

} // namespace

QString journalplugin_name() {
#ifdef _WIN32
    return QStringLiteral("%1.dll").arg(QLatin1StringView(stamm));
#else
    return QStringLiteral("lib%1.so").arg(QLatin1StringView(stamm));
#endif
}

std::vector<std::filesystem::path> journalplugin_orte(const std::filesystem::path& programmordner) {
    return {programmordner, programmordner.parent_path() / "lib" / "karvolen"};
}

Journal* journal_laden(const std::vector<std::filesystem::path>& orte, QString& fehler) {
    for (QObject* gebunden : QPluginLoader::staticInstances())
        if (auto* journal = qobject_cast<Journal*>(gebunden))
            return journal;

    fehler = QStringLiteral("Die Datei '%1' fehlt.").arg(journalplugin_name());
    for (const auto& ort : orte) {
        const std::filesystem::path datei = ort / pfad_aus(journalplugin_name());
        if (dateisystem().art(datei) != Dateisystem::Art::datei)
            continue;
        // A loaded plugin stays loaded when the loader goes: the windows' code lives in it.
        // Qt gets the name without prefix and suffix and finds the file by trying them; a whole
        // file name it would replace by the path its links lead to, which for a folder whose
        // name is no text (named through the process's own descriptor, see Qtpfad) is a text
        // that names no file.
        const Qtpfad name(ort / stamm);
        QPluginLoader lader(QDir::fromNativeSeparators(name.text()));
        if (auto* journal = qobject_cast<Journal*>(lader.instance()))
            return journal;
        fehler = lader.errorString();
    }
    return nullptr;
}

Journal* journal(Dialoge& dialoge, QWidget* eltern) {
    static Journal* geladen = nullptr;
    if (geladen)
        return geladen;
    QString fehler;
    geladen = journal_laden(journalplugin_orte(programmordner()), fehler);
    if (!geladen)
        dialoge.meldung(
            eltern,
            QStringLiteral("Verlauf und Chargen können nicht geöffnet werden: %1").arg(fehler),
            QStringLiteral("Fehler !"), Symbol::warnung);
    return geladen;
}
