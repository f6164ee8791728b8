// The module's one entry point: the makers of its windows. Everything else it uses (the child
// window base, the forms, the file layer) is the program's own, which the program exports to it.
#include "app/zusatzfenster.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT const Zusatzfenster* karvolen_zusatzfenster() {
    return &zusatzfenster_tafel();
}
