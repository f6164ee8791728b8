# Whoever ships the program: the publication the calculations rest on and the two persons the
# info window names, each with a contact address. The info window (app/Herausgeber.h.in), the
# Debian package's maintainer and the software centre's entry all take them from here. Fill
# these in before shipping; until then they are neutral texts with addresses of the reserved
# example.org domain.
set(KARVOLEN_VEROEFFENTLICHUNG "Grundlagen der Biodiesel-Herstellung")
set(KARVOLEN_AUTOR_NAME "Autorin der Berechnungen")
set(KARVOLEN_AUTOR_ADRESSE "berechnungen@example.org")
set(KARVOLEN_PROGRAMMIERER_NAME "Programmierung Karvolen")
set(KARVOLEN_PROGRAMMIERER_ADRESSE "programmierung@example.org")
