#include "app/zusatzfenster.h"

#include "tests/support/Testordner.h"

#include <gtest/gtest.h>

namespace {

// Where the module is looked for, and what a failed load says.
TEST(Zusatzmodul, WirdImErstenOrtGesuchtDerEsHat) {
    Testordner leer;
    Testordner kaputt;
    datei_schreiben(kaputt.pfad() / zusatzmodul_name().toStdString(), "kein Modul");

    QString fehler;
    EXPECT_EQ(zusatzmodul_laden({leer.pfad()}, fehler), nullptr);
    EXPECT_EQ(fehler, QStringLiteral("Die Datei 'libkarvolen_zusatz.so' fehlt."));

    // A file of the name that is no library: the loader's own reason, not "fehlt".
    EXPECT_EQ(zusatzmodul_laden({leer.pfad(), kaputt.pfad()}, fehler), nullptr);
    EXPECT_FALSE(fehler.isEmpty());
    EXPECT_FALSE(fehler.contains(QStringLiteral("fehlt"))) << fehler.toStdString();

    // The built module, behind a folder without it: its makers, every one of them.
    const Zusatzfenster* zusatz =
        zusatzmodul_laden({leer.pfad(), std::filesystem::path(KARVOLEN_ZUSATZ_ORDNER)}, fehler);
    ASSERT_NE(zusatz, nullptr) << fehler.toStdString();
    EXPECT_NE(zusatz->verlauf, nullptr);
    EXPECT_NE(zusatz->chargen, nullptr);
    EXPECT_NE(zusatz->druckdialog, nullptr);
}

TEST(Zusatzmodul, LiegtNebenDemProgrammOderInstalliertUnterLib) {
    EXPECT_EQ(
        zusatzmodul_orte("/opt/karvolen/bin"),
        (std::vector<std::filesystem::path>{"/opt/karvolen/bin", "/opt/karvolen/lib/karvolen"}));
}

} // namespace
