// The batch journal on arbitrary bytes as its file chargen.db: the bytes are written into a
// folder of the fuzzer's own and the journal opened on them, as the batch window does. Nothing
// may crash; a file the journal refuses keeps every byte, and so does one whose every page it
// has not found sound (it checks them before its first write); a journal it opens lists, loads
// and counts its batches, and a batch it says it saved is in the list afterwards.
#include "journal/Chargenbuch.h"

#include <QCoreApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path ordner;

void pruefen(bool bedingung, const char* was) {
    if (!bedingung) {
        std::cerr << "violated: " << was << "\n";
        std::abort();
    }
}

std::string datei_bytes(const fs::path& datei) {
    std::ifstream ein(datei, std::ios::binary);
    return {std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>()};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Qt SQL finds its SQLite driver through the application's plugin paths.
    static QCoreApplication anwendung(*argc, *argv);
    std::string vorlage = (fs::temp_directory_path() / "karvolen-chargenbuch-fuzz-XXXXXX").string();
    if (!::mkdtemp(vorlage.data()))
        std::abort();
    ordner = vorlage;
    std::atexit([] {
        std::error_code f;
        fs::remove_all(ordner, f);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    for (const char* rest :
         {"chargen.db", "chargen.db-wal", "chargen.db-shm", "chargen.db-journal"})
        fs::remove(ordner / rest);
    const std::string bytes(reinterpret_cast<const char*>(daten), groesse);
    const fs::path datei = ordner / Chargenbuch::dateiname;
    {
        std::ofstream aus(datei, std::ios::binary);
        aus.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    bool geprueft = false;
    {
        Chargenbuch buch(ordner, std::chrono::milliseconds(0));
        if (!buch.offen()) {
            pruefen(!buch.zustandsmeldung().isEmpty(), "a refused journal says why");
            pruefen(datei_bytes(datei) == bytes, "a refused file keeps every byte");
            return 0;
        }
        const auto liste = buch.liste();
        if (liste)
            for (std::size_t i = 0; i < liste->size() && i < 8; ++i)
                (void)buch.laden((*liste)[i].id);
        (void)buch.oelquellen();
        const auto nummer = buch.naechsteNummer(2026);
        Charge c;
        c.nummer = nummer.value_or("2026-001");
        c.datum = "2026-03-14";
        c.oelquelle = " Hof Meier ";
        c.ffa = {{10, 0.1, 10}};
        if (buch.speichern(c)) {
            pruefen(c.id > 0, "a saved batch has its id");
            const auto danach = buch.liste();
            pruefen(danach.has_value(), "a journal that saved lists");
            bool gefunden = false;
            for (const Chargenzeile& z : *danach)
                gefunden = gefunden ||
                           (z.id == c.id && z.nummer == c.nummer && z.oelquelle == "Hof Meier");
            pruefen(gefunden, "a saved batch is in the list");
            const auto geladen = buch.laden(c.id);
            pruefen(geladen && geladen->ffa.size() == 1, "a saved batch loads with its titration");
        } else {
            pruefen(!buch.fehler().isEmpty(), "a failed save says why");
        }
        geprueft = buch.geprueft();
    }
    if (!geprueft)
        pruefen(datei_bytes(datei) == bytes, "a journal not found sound keeps every byte");
    return 0;
}
