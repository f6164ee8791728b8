// Where an installed program keeps its files on Windows, run there: the folders come from the
// wide environment (a user's name may hold letters of no ANSI code page), and the first start
// copies the shipped default byte for byte into the roaming folder. Windows only; the rule's
// table runs everywhere in ablage_test.

#include "settings/ablage.h"
#include "tests/support/Testordner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the test and restores it afterwards.
class Variable {
public:
    Variable(const wchar_t* name, const fs::path& wert)
        : m_name(name) {
        if (const wchar_t* alt = ::_wgetenv(name))
            m_alt = alt;
        ::_wputenv_s(name, wert.c_str());
    }
    ~Variable() { ::_wputenv_s(m_name, m_alt ? m_alt->c_str() : L""); }
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;

private:
    const wchar_t* m_name;
    std::optional<std::wstring> m_alt;
};

TEST(AblageWindows, ErsterStartLegtDieEinstellungenImBreitBenanntenBenutzerordnerAn) {
    Testordner ordner;
    // "Ölmühle Дизель 試験": narrowed anywhere on the way, the name would turn into "?".
    const fs::path benutzer = ordner.pfad() / fs::path(L"\u00D6lm\u00FChle \u0414\u0438\u0437"
                                                       L"\u0435\u043B\u044C \u8A66\u9A13");
    const fs::path programm = ordner / "Karvolen";
    fs::create_directories(programm / "vorgabe");
    fs::create_directories(benutzer);
    const std::string vorgabe = "[Setup]\r\nglycerindichte=1260\r\nName=M\xFCller\r\n[Fenster]";
    datei_schreiben(programm / "vorgabe" / "system.ini", vorgabe);
    const Variable appdata(L"APPDATA", benutzer / "AppData" / "Roaming");
    const Variable localappdata(L"LOCALAPPDATA", benutzer / "AppData" / "Local");

    const Ordnervariablen werte = ordnervariablen_lesen();
    EXPECT_EQ(werte.appdata, benutzer / "AppData" / "Roaming");
    EXPECT_EQ(werte.localappdata, benutzer / "AppData" / "Local");

    const Ablageergebnis e = ablage_einrichten(programm, werte);

    ASSERT_EQ(e.fehler, Ablagefehler::keiner) << ablagefehler_text(e);
    EXPECT_TRUE(e.ablage.installiert);
    EXPECT_EQ(e.ablage.einstellungen, benutzer / "AppData" / "Roaming" / "Karvolen");
    EXPECT_EQ(e.ablage.daten, benutzer / "AppData" / "Local" / "Karvolen");
    EXPECT_EQ(e.ablage.hilfe, programm);
    EXPECT_EQ(datei_bytes(benutzer / "AppData" / "Roaming" / "Karvolen" / "system.ini"), vorgabe);
    EXPECT_TRUE(fs::is_directory(benutzer / "AppData" / "Local" / "Karvolen"));
    // Beside the program only what the setup program put there.
    int beim_programm = 0;
    for ([[maybe_unused]] const auto& eintrag : fs::recursive_directory_iterator(programm))
        ++beim_programm;
    EXPECT_EQ(beim_programm, 2);
}

TEST(AblageWindows, MeldungNenntDenBreitenNamenInUtf8) {
    Ablageergebnis e;
    e.fehler = Ablagefehler::nicht_anlegbar;
    e.pfad = fs::path(L"C:\\Users\\\u0414\u0438\u0437\u0435\u043B\u044C");
    EXPECT_EQ(ablagefehler_text(e), "Die eigenen Einstellungen können nicht angelegt werden: "
                                    "'C:\\Users\\Дизель' !");
}

} // namespace
