#!/usr/bin/env bash
# fensterplatz.sh at scale 2 on 1600 x 1000.
#   fensterplatz_skaliert.sh PROGRAM [WINDOW_MANAGER|ohne]
FENSTERPLATZ_SCHIRM=1600x1000 FENSTERPLATZ_SKALIERUNG=2 exec bash "$(dirname "$0")/fensterplatz.sh" "$@"
