// The windows of the module bound into the program itself.
#include "app/zusatzfenster.h"

const Zusatzfenster* zusatzfenster(Dialoge&, QWidget*) {
    return &zusatzfenster_tafel();
}
