/*
 * Hands out one shared Speicher, built on the first call.
 */
#include "settings/Speicher.h"

Speicher& Speicher::instanz() {
    // C++ initialises this once, even with concurrent first calls.
    static Speicher speicher;
    return speicher;
}
