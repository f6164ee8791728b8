#pragma once

// KARVOLEN_KERN marks a class of the program's own library (karvolen_kern) whose member
// functions' addresses are taken outside it: connect() finds a signal by its address. On
// Windows a module that calls a function of a DLL calls a stub of its own, whose address is not
// the function's; a class declared imported there takes its addresses from the DLL's table, the
// same ones the DLL itself uses. The library exports every symbol (MinGW's linker does so for a
// DLL that marks none), so nothing is marked for export inside it.
#if defined(_WIN32) && defined(KARVOLEN_KERN_EINGEFUEHRT)
#define KARVOLEN_KERN __declspec(dllimport)
#else
#define KARVOLEN_KERN
#endif
