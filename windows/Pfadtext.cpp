/*
 * Converts between std::filesystem::path and QString: natively as wide text on Windows, and
 * elsewhere through QFile's file-name encoding.
 */
#include "windows/Pfadtext.h"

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
