/*
 * Picks the implementation every file call uses: a test's replacement, stored atomically, or else
 * the platform's.
 */
#include "settings/Dateisystem.h"

#include <atomic>

namespace {

std::atomic<Dateisystem*> ersatz{nullptr};

} // namespace

Dateisystem& dateisystem() {
    Dateisystem* fs = ersatz.load();
    return fs ? *fs : plattform_dateisystem();
}

void dateisystem_einsetzen(Dateisystem* neu) {
    ersatz.store(neu);
}
