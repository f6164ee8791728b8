#include "app/Einzelstart.h"

#include "tests/support/Testordner.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// One folder, one running program: a second start for it is refused and reaches the first;
// another folder, or the same one after the first has ended, starts.
TEST(Einzelstart, EinOrdnerEinLaufendesProgramm) {
    Testordner ordner;
    Testordner anderer;
    auto erster = std::make_unique<Einzelstart>(ordner.pfad());
    ASSERT_TRUE(erster->alsErsterStarten());
    QSignalSpy gerufen(erster.get(), &Einzelstart::nachVorneGewuenscht);

    Einzelstart zweiter(ordner.pfad());
    EXPECT_FALSE(zweiter.alsErsterStarten());
    // The same folder spelled another way is the same folder.
    Einzelstart umweg(ordner.pfad() / "." / ".." / ordner.pfad().filename());
    EXPECT_FALSE(umweg.alsErsterStarten());

    EXPECT_TRUE(zweiter.laufendesNachVorne());
    EXPECT_TRUE(gerufen.wait(2000));
    EXPECT_EQ(gerufen.count(), 1);

    Einzelstart daneben(anderer.pfad());
    EXPECT_TRUE(daneben.alsErsterStarten());

    erster.reset();
    Einzelstart spaeter(ordner.pfad());
    EXPECT_TRUE(spaeter.alsErsterStarten());
    // Nobody listens for a folder without a running program.
    Einzelstart niemand(Testordner().pfad());
    EXPECT_FALSE(niemand.laufendesNachVorne());
}

} // namespace
