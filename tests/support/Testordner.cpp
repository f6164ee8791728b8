#include "tests/support/Testordner.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

Testordner::Testordner() {
    std::string vorlage = (fs::temp_directory_path() / "karvolen-test-XXXXXX").string();
    if (!::mkdtemp(vorlage.data()))
        throw std::runtime_error("no temporary folder");
    m_pfad = vorlage;
}

Testordner::~Testordner() {
    std::error_code fehler;
    fs::permissions(m_pfad, fs::perms::owner_all, fs::perm_options::add, fehler);
    for (const auto& eintrag : fs::recursive_directory_iterator(m_pfad, fehler))
        fs::permissions(eintrag.path(), fs::perms::owner_all, fs::perm_options::add, fehler);
    fs::remove_all(m_pfad, fehler);
}

std::string datei_bytes(const fs::path& datei) {
    std::ifstream ein(datei, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(ein), {});
}

void datei_schreiben(const fs::path& datei, const std::string& bytes) {
    std::ofstream aus(datei, std::ios::binary | std::ios::trunc);
    aus << bytes;
}

void schreibschutz(const fs::path& pfad) {
    fs::permissions(pfad, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}
