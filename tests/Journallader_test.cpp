#include "app/Journallader.h"

#include "pfade/pfadtext.h"
#include "tests/support/Ordnernamen.h"
#include "tests/support/Testordner.h"
#include "tests/support/Zeilenname.h"
#include "windows/Journal.h"

#include <gtest/gtest.h>

namespace {

// The plugin as the build lays it beside the program.
const std::filesystem::path programmordner = KARVOLEN_PROGRAMMORDNER;

TEST(Journallader, LaedtDasPluginNebenDemProgramm) {
    Testordner leer;
    QString fehler;
    // The first folder that holds the plugin counts; an empty one before it is passed over.
    Journal* journal = journal_laden({leer.pfad(), programmordner}, fehler);
    ASSERT_NE(journal, nullptr) << fehler.toStdString();
    // Loaded once, the same plugin every time.
    EXPECT_EQ(journal_laden({programmordner}, fehler), journal);
}

TEST(Journallader, OhnePluginSagtDerLaderWarum) {
    Testordner leer;
    Testordner kaputt;
    datei_schreiben(kaputt.pfad() / journalplugin_name().toStdString(), "kein Plugin");

    QString fehler;
    EXPECT_EQ(journal_laden({leer.pfad()}, fehler), nullptr);
    EXPECT_EQ(fehler, QStringLiteral("Die Datei 'libkarvolen_journal.so' fehlt."));

    // A file of the name that is no library: the loader's own reason, not "fehlt".
    EXPECT_EQ(journal_laden({leer.pfad(), kaputt.pfad()}, fehler), nullptr);
    EXPECT_FALSE(fehler.isEmpty());
    EXPECT_FALSE(fehler.contains(QStringLiteral("fehlt"))) << fehler.toStdString();
}

TEST(Journallader, LiegtNebenDemProgrammOderInstalliertUnterLib) {
    EXPECT_EQ(
        journalplugin_orte("/opt/karvolen/bin"),
        (std::vector<std::filesystem::path>{"/opt/karvolen/bin", "/opt/karvolen/lib/karvolen"}));
}

// The plugin in a folder whose name is no valid UTF-8, or holds blanks and letters of other
// scripts: beside the program, and where an installed program keeps it (lib/karvolen beside
// the folder bin).
class LaderImOrdner : public testing::TestWithParam<Ordnername> {};

TEST_P(LaderImOrdner, FindetUndLaedtDasPlugin) {
    Testordner basis;
    const std::filesystem::path praefix = basis.pfad() / GetParam().ordner;
    const std::filesystem::path bin = praefix / "bin";
    const std::filesystem::path lib = praefix / "lib" / "karvolen";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(lib);
    const std::filesystem::path plugin = pfad_aus(journalplugin_name());
    std::filesystem::copy_file(programmordner / plugin, lib / plugin);

    QString fehler;
    Journal* journal = journal_laden(journalplugin_orte(bin), fehler);
    ASSERT_NE(journal, nullptr) << fehler.toStdString();

    // Beside the program in the same folder: the copy there is the one found first.
    std::filesystem::rename(lib / plugin, bin / plugin);
    EXPECT_EQ(journal_laden({bin}, fehler), journal) << fehler.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Ordner, LaderImOrdner, testing::ValuesIn(besondere_ordnernamen()),
                         Zeilenname());

} // namespace
