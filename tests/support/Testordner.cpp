/*
 * Gives each test a fresh, uniquely named folder under the system temp directory and deletes it
 * afterwards. The destructor first restores owner permissions, so files and folders made read-only
 * by `schreibschutz` can still be removed. The file helpers read and write whole files in binary
 * mode.
 */
#include "tests/support/Testordner.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#ifdef _WIN32
#include <random>
#endif

namespace fs = std::filesystem;

Testordner::Testordner() {
#ifdef _WIN32
    // No mkdtemp here: a new name until create_directory makes a folder that was not there.
    std::mt19937 zufall(std::random_device{}());
    // create_directory returns false for an existing path, so a folder left by another run is
    // never reused. After 100 collisions the constructor throws.
    for (int versuch = 0; versuch < 100 && m_pfad.empty(); ++versuch) {
        const fs::path pfad =
            fs::temp_directory_path() / ("karvolen-test-" + std::to_string(zufall()));
        if (fs::create_directory(pfad))
            m_pfad = pfad;
    }
    if (m_pfad.empty())
        throw std::runtime_error("no temporary folder");
#else
    std::string vorlage = (fs::temp_directory_path() / "karvolen-test-XXXXXX").string();
    if (!::mkdtemp(vorlage.data()))
        throw std::runtime_error("no temporary folder");
    m_pfad = vorlage;
#endif
}

Testordner::~Testordner() {
    std::error_code fehler;
    // The error_code overloads keep the destructor from throwing. The top folder is opened up
    // first, so the iterator can enter it.
    fs::permissions(m_pfad, fs::perms::owner_all, fs::perm_options::add, fehler);
    for (const auto& eintrag : fs::recursive_directory_iterator(m_pfad, fehler))
        fs::permissions(eintrag.path(), fs::perms::owner_all, fs::perm_options::add, fehler);
    fs::remove_all(m_pfad, fehler);
}

std::string datei_bytes(const fs::path& datei) {
    std::ifstream ein(datei, std::ios::binary);
    // A missing or unreadable file gives a failed stream, and so an empty string.
    return std::string(std::istreambuf_iterator<char>(ein), {});
}

void datei_schreiben(const fs::path& datei, const std::string& bytes) {
    std::ofstream aus(datei, std::ios::binary | std::ios::trunc);
    aus << bytes;
}

void schreibschutz(const fs::path& pfad) {
    // Only write bits are removed, so the path stays readable.
    fs::permissions(pfad, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}
