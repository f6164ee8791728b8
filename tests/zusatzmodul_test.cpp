#include "app/zusatzfenster.h"

#include "tests/support/Testordner.h"

#include <gtest/gtest.h>

namespace {

// What a failed load says. (The module itself takes the program's own code from the program, so
// only the real program loads it: tests/ende_zu_ende/zusatzmodul.sh.)
TEST(Zusatzmodul, OhneModulSagtDerLaderWarum) {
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
}

TEST(Zusatzmodul, LiegtNebenDemProgrammOderInstalliertUnterLib) {
    EXPECT_EQ(
        zusatzmodul_orte("/opt/karvolen/bin"),
        (std::vector<std::filesystem::path>{"/opt/karvolen/bin", "/opt/karvolen/lib/karvolen"}));
}

} // namespace
