#include "journal/Schirmplatz.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct Einrueckfall {
    const char* name;
    QPoint ecke;
    QSize aussen;
    QRect frei;
    QPoint erwartet;
};

// A laptop's screen with a panel of 32 pixels at the top, and a second screen to its right.
const QRect laptop(0, 32, 1366, 736);
const QRect zweiter(1366, 0, 1920, 1080);

TEST(Schirmplatz, RueckeNurSoWeitWieNoetig) {
    const Einrueckfall faelle[] = {
        // Room to the right; below, only 40 pixels down from the panel.
        {"passt_bis_auf_die_hoehe", {100, 100}, {876, 728}, laptop, {100, 40}},
        {"ueber_rechts_und_unten", {600, 300}, {876, 500}, laptop, {490, 268}},
        {"links_und_unter_dem_panel", {-50, 0}, {400, 300}, laptop, {0, 32}},
        {"passt_ganz", {10, 40}, {400, 300}, laptop, {10, 40}},
        // Larger than the free area: its left top corner in view.
        {"groesser_als_der_bereich", {200, 200}, {1500, 900}, laptop, {0, 32}},
        {"zweiter_schirm", {1000, 10}, {800, 600}, zweiter, {1366, 10}},
        {"rechter_rand_des_zweiten", {3000, 700}, {800, 600}, zweiter, {2486, 480}},
    };
    for (const Einrueckfall& f : faelle)
        EXPECT_EQ(Schirmplatz::eingerueckt(f.ecke, f.aussen, f.frei), f.erwartet) << f.name;
}

// Before it is shown, on the tests' screen of 800 x 800: the size it would like, no larger than
// the screen with room for a frame of 16 x 48, and its place moved in only as far as that needs.
TEST(Schirmplatz, VorDemZeigenGroesseUndPlatz) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 800, 800));
    struct Fall {
        const char* name;
        QPoint platz;
        QSize gewuenscht;
        QPoint ecke;
        QSize groesse;
    };
    const Fall faelle[] = {
        {"passt", {100, 50}, {600, 500}, {100, 50}, {600, 500}},
        {"rueckt_ein", {300, 400}, {600, 500}, {184, 252}},
        {"zu_gross", {300, 400}, {1000, 1000}, {0, 0}, {784, 752}},
    };
    for (const Fall& f : faelle) {
        QWidget fenster;
        fenster.move(f.platz);
        Schirmplatz platz(fenster);
        platz.vorDemZeigen(f.gewuenscht);
        EXPECT_EQ(fenster.pos(), f.ecke) << f.name;
        EXPECT_EQ(fenster.size(), f.groesse.isValid() ? f.groesse : f.gewuenscht) << f.name;
        // Shown without a frame (the offscreen platform) it lies on the screen and stays.
        fenster.show();
        platz.gezeigt();
        EXPECT_EQ(fenster.pos(), f.ecke) << f.name;
    }
}

} // namespace
