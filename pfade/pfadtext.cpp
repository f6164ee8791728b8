/*
 * Converts paths to QString and back, wide on Windows and through Qt's file name encoding
 * elsewhere; Qtpfad uses the text when it leads back to the same path, and otherwise names the
 * file through a folder held open until destruction.
 */
#include "pfade/pfadtext.h"

#include "settings/Dateisystem.h"

#include <QFile>

QString pfadtext(const std::filesystem::path& pfad) {
#ifdef _WIN32
    return QString::fromStdWString(pfad.native());
#else
    const std::string& bytes = pfad.native();
    return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
#endif
}

std::filesystem::path pfad_aus(const QString& text) {
#ifdef _WIN32
    return std::filesystem::path(text.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(text).toStdString());
#endif
}

Qtpfad::Qtpfad(const std::filesystem::path& datei)
    : m_text(pfadtext(datei)) {
    // Text that converts back unchanged names the file itself, so no folder is held.
    if (pfad_aus(m_text) == datei)
        return;
    Dateisystem& fs = dateisystem();
    Dateisystem::Griff griff = 0;
    if (fs.ordner_oeffnen(datei.parent_path(), griff) != Dateisystem::Oeffnung::offen)
        return;
    m_ordner = griff;
    m_offen = true;
    m_text = pfadtext(fs.name_im_griff(griff, datei.filename()));
}

Qtpfad::~Qtpfad() {
    if (m_offen)
        dateisystem().schliessen(m_ordner);
}
