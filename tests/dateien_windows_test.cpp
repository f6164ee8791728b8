// What the file layer does on Windows beyond the profile-file tests: wide paths, the folder
// lock, files held open by other programs, attributes. Windows only.

#include "settings/Dateisystem.h"
#include "settings/dateizugriff.h"
#include "settings/einstellungen.h"
#include "settings/profildatei.h"
#include "tests/support/Testordner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <windows.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string beispiel = "[Fenster]\r\ntop=2040\r\nleft=1920\r\n";

int dateien_in(const fs::path& ordner) {
    int anzahl = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(ordner))
        ++anzahl;
    return anzahl;
}

TEST(DateienWindows, PfadeAusJederSchriftBleibenBreit) {
    Testordner basis;
    // Letters outside every ANSI code page: narrowed anywhere, the name would turn into "?".
    const fs::path ordner = basis.pfad() / fs::path(L"\u00D6lm\u00FChle \u0394 \u8A66\u9A13");
    ASSERT_TRUE(fs::create_directory(ordner));
    const fs::path datei = ordner / L"system.ini";
    ASSERT_TRUE(profil_text_schreiben(datei, "Fenster", "top", "-120"));
    ASSERT_TRUE(profil_text_schreiben(datei, "Fenster", "left", "75"));
    EXPECT_EQ(profil_text_lesen(datei, "Fenster", "top", "", 25), "-120");
    EXPECT_EQ(profil_zahl_lesen(datei, "Fenster", "left", 10), 75);
    EXPECT_TRUE(Datei_check(datei));
    EXPECT_EQ(dateien_in(ordner), 1);
    EXPECT_EQ(dateien_in(basis.pfad()), 1);
}

// The lock lies on a file in the folder that the system deletes with the last handle on it.
TEST(DateienWindows, OrdnersperreHinterlaesstNichts) {
    Testordner ordner;
    Dateisystem& dateien = plattform_dateisystem();
    Dateisystem::Griff erste = 0;
    ASSERT_EQ(dateien.sperren(ordner.pfad(), erste), Dateisystem::Sperrversuch::erhalten);
    Dateisystem::Griff zweite = 0;
    EXPECT_EQ(dateien.sperren(ordner.pfad(), zweite), Dateisystem::Sperrversuch::belegt);
    dateien.entsperren(erste);
    EXPECT_EQ(dateien_in(ordner.pfad()), 0);
    Dateisystem::Griff dritte = 0;
    ASSERT_EQ(dateien.sperren(ordner.pfad(), dritte), Dateisystem::Sperrversuch::erhalten);
    dateien.entsperren(dritte);
    EXPECT_EQ(dateien_in(ordner.pfad()), 0);
}

// While another copy of the program holds the lock, a write waits a short while: it goes
// through when the lock comes free in time, and fails without a change when not.
TEST(DateienWindows, WartetBegrenztAufDieOrdnersperre) {
    Testordner ordner;
    const fs::path datei = ordner / "ffa.ini";
    datei_schreiben(datei, beispiel);
    Dateisystem& dateien = plattform_dateisystem();
    Dateisystem::Griff fremd = 0;
    ASSERT_EQ(dateien.sperren(ordner.pfad(), fremd), Dateisystem::Sperrversuch::erhalten);
    EXPECT_FALSE(profil_text_schreiben(datei, "Fenster", "top", "0"));
    EXPECT_EQ(datei_bytes(datei), beispiel);

    std::thread freigeben([&dateien, fremd] {
        std::this_thread::sleep_for(300ms);
        dateien.entsperren(fremd);
    });
    EXPECT_TRUE(profil_text_schreiben(datei, "Fenster", "top", "0"));
    freigeben.join();
    EXPECT_EQ(profil_text_lesen(datei, "Fenster", "top", "", 25), "0");
    EXPECT_EQ(dateien_in(ordner.pfad()), 1);
}

TEST(DateienWindows, VonEinemAnderenProgrammOffenGehalteneDateiBleibtWieSieWar) {
    Testordner ordner;
    const fs::path datei = ordner / "system.ini";
    datei_schreiben(datei, beispiel);
    // Opened as many programs do, without FILE_SHARE_DELETE: the file cannot be replaced.
    const HANDLE offen = ::CreateFileW(datei.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(offen, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(profil_text_schreiben(datei, "Fenster", "top", "0"));
    ::CloseHandle(offen);
    EXPECT_EQ(datei_bytes(datei), beispiel);
    EXPECT_EQ(dateien_in(ordner.pfad()), 1);
}

// Reading opens only plain files, shared for every use.
TEST(DateienWindows, OeffnetNurDateien) {
    Testordner ordner;
    const fs::path datei = ordner / "system.ini";
    datei_schreiben(datei, beispiel);
    Dateisystem& dateien = plattform_dateisystem();
    Dateisystem::Griff griff = 0;
    ASSERT_EQ(dateien.oeffnen(datei, false, griff), Dateisystem::Oeffnung::offen);
    char puffer[64] = {};
    EXPECT_EQ(dateien.lesen(griff, 10, puffer, 5), std::optional<std::size_t>(5));
    EXPECT_EQ(std::string(puffer, 5), beispiel.substr(10, 5));
    EXPECT_EQ(dateien.lesen(griff, beispiel.size(), puffer, 5), std::optional<std::size_t>(0));
    // Another program may delete it while it is open here.
    EXPECT_TRUE(::DeleteFileW(datei.c_str()));
    EXPECT_TRUE(dateien.schliessen(griff));
    EXPECT_EQ(dateien.oeffnen(datei, false, griff), Dateisystem::Oeffnung::fehlt);
    EXPECT_EQ(dateien.oeffnen(ordner.pfad(), false, griff), Dateisystem::Oeffnung::keine_datei);
}

// A virus scanner or another copy of the program reading the file for a moment: the writer
// waits for it instead of failing.
TEST(DateienWindows, KurzOffeneDateiWirdDanachErsetzt) {
    Testordner ordner;
    const fs::path datei = ordner / "system.ini";
    datei_schreiben(datei, beispiel);
    const HANDLE offen =
        ::CreateFileW(datei.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(offen, INVALID_HANDLE_VALUE);
    std::thread leser([offen] {
        std::this_thread::sleep_for(300ms);
        ::CloseHandle(offen);
    });
    const bool geschrieben = profil_text_schreiben(datei, "Fenster", "top", "0");
    leser.join();
    EXPECT_TRUE(geschrieben);
    EXPECT_EQ(profil_text_lesen(datei, "Fenster", "top", "", 25), "0");
    EXPECT_EQ(dateien_in(ordner.pfad()), 1);
}

TEST(DateienWindows, VersteckteOderSystemdateiZaehltNichtAlsDatei) {
    Testordner ordner;
    struct Fall {
        const wchar_t* name;
        DWORD attribute;
        bool zaehlt;
    };
    const Fall faelle[] = {
        {L"normal.htm", FILE_ATTRIBUTE_NORMAL, true},
        {L"archiv.htm", FILE_ATTRIBUTE_ARCHIVE, true},
        {L"nurlesen.htm", FILE_ATTRIBUTE_READONLY, true},
        {L"versteckt.htm", FILE_ATTRIBUTE_HIDDEN, false},
        {L"system.htm", FILE_ATTRIBUTE_SYSTEM, false},
    };
    for (const Fall& f : faelle) {
        const fs::path datei = ordner.pfad() / f.name;
        datei_schreiben(datei, "x");
        ASSERT_TRUE(::SetFileAttributesW(datei.c_str(), f.attribute));
        EXPECT_EQ(Datei_check(datei), f.zaehlt) << datei.string();
    }
    EXPECT_FALSE(Datei_check(ordner.pfad()));
    EXPECT_FALSE(Datei_check(ordner / "fehlt.htm"));
}

TEST(DateienWindows, NurLesenAttributSchuetztDieDateiVorSchreibenUndLoeschen) {
    Testordner ordner;
    const fs::path datei = ordner / "ffa.ini";
    datei_schreiben(datei, beispiel);
    ASSERT_TRUE(::SetFileAttributesW(datei.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(profil_text_schreiben(datei, "Fenster", "top", "0"));
    EXPECT_FALSE(datei_loeschen(datei));
    EXPECT_EQ(datei_bytes(datei), beispiel);
    ASSERT_TRUE(::SetFileAttributesW(datei.c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(datei_loeschen(datei));
    EXPECT_FALSE(fs::exists(datei));
}

// A replaced file keeps how it is shown and indexed.
TEST(DateienWindows, ErsetzteDateiBehaeltIhreAttribute) {
    Testordner ordner;
    const fs::path datei = ordner / "system.ini";
    datei_schreiben(datei, beispiel);
    constexpr DWORD gesetzt =
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    ASSERT_TRUE(::SetFileAttributesW(datei.c_str(), gesetzt));
    // What the file system keeps of them (Wine keeps no "not indexed").
    const DWORD vorher = ::GetFileAttributesW(datei.c_str()) & gesetzt;
    ASSERT_NE(vorher & FILE_ATTRIBUTE_HIDDEN, 0u);
    ASSERT_TRUE(profil_text_schreiben(datei, "Fenster", "top", "0"));
    EXPECT_EQ(profil_text_lesen(datei, "Fenster", "top", "", 25), "0");
    EXPECT_EQ(::GetFileAttributesW(datei.c_str()) & gesetzt, vorher);
}

// Explorer sets the read-only attribute on a folder it has customised (an icon, a desktop.ini);
// files in it are written and deleted as anywhere else.
TEST(DateienWindows, OrdnerMitNurLesenAttributWirdBeschrieben) {
    Testordner ordner;
    const fs::path datei = ordner / "system.ini";
    datei_schreiben(datei, beispiel);
    datei_schreiben(ordner / "kat.ini", beispiel);
    ASSERT_TRUE(::SetFileAttributesW(ordner.pfad().c_str(), FILE_ATTRIBUTE_READONLY));
    // Wine run by a user other than root maps the attribute to the folder's Unix permissions
    // and then refuses every new file in it, which Windows does not.
    const fs::path probe = ordner / "probe";
    const HANDLE h = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        GTEST_SKIP() << "this system refuses new files in a read-only folder";
    ::CloseHandle(h);
    ::DeleteFileW(probe.c_str());

    EXPECT_TRUE(profil_text_schreiben(datei, "Fenster", "top", "0"));
    EXPECT_EQ(profil_text_lesen(datei, "Fenster", "top", "", 25), "0");
    EXPECT_TRUE(profil_text_schreiben(ordner / "ffa.ini", "A", "b", "c"));
    EXPECT_TRUE(datei_loeschen(ordner / "kat.ini"));
    EXPECT_FALSE(fs::exists(ordner / "kat.ini"));
}

} // namespace
