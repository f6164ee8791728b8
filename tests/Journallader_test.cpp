#include "app/Journallader.h"

#include "tests/support/Testordner.h"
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

} // namespace
