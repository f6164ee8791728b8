#pragma once

#include "windows/Kindfenster.h"

#include <vector>

class Eingabefeld;
class Eingabefolge;
class QLabel;

// The recipe window of a transesterification stage: the inputs typed one after the other, and
// the methanol and catalyst to weigh in. Both stages are this one window; they differ in their
// fields and their formula.
//
// Unlike the titration windows, a confirmed field stays editable, and confirming the last field
// re-opens the first and computes with the focus left where it is, so the user can correct any
// field and confirm the last one again. Every input that is no number above 0 gets the same
// message and starts the window over.
class Umesterungsfenster : public Kindfenster {
    Q_OBJECT

public:
    enum class Stufe { erste, zweite };

    Umesterungsfenster(Stufe stufe, Umgebung& umgebung);

private:
    // Back to the state of opening: placed from the store, every field emptied, the first one
    // active and the others grey and locked, no results.
    void laden();
    // Enter or Tab in the last field.
    void letztesBestaetigt();
    void berechnen();
    // True when every field holds a number above 0. At the first that does not, the user is
    // told and the window starts over.
    bool eingabenPruefen();
    void ergebnisseLeeren();

    Stufe m_stufe;
    std::vector<Eingabefeld*> m_felder;
    Eingabefolge* m_folge = nullptr;
    QLabel* m_meth = nullptr;
    QLabel* m_kat = nullptr;
    QLabel* m_methabsolout = nullptr;
    QLabel* m_kohabsolout = nullptr;
};
