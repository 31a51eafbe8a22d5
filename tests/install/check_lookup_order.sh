#!/usr/bin/env bash
# The program names Qt's core, the C++ runtime and Qt's GUI libraries first: the loader looks
# every symbol up in that order at start-up, and the libraries most symbols are in are cheapest
# to reach first. A linker that drops the order (say, by leaving out a library not yet needed
# where it is named) would slow every start without another sign.
set -euo pipefail
bin=$1/vedom
# A sanitizer's runtime goes ahead of everything by design.
first=$(readelf -d "$bin" | awk '/\(NEEDED\)/ { gsub(/[][]/, "", $NF); print $NF }' |
  grep -Ev '^lib(a|ub|t|l)san\.so' | head -4 | tr '\n' ' ')
want="libQt6Core.so.6 libstdc++.so.6 libQt6Gui.so.6 libQt6Widgets.so.6 "
[ "$first" = "$want" ] || { echo "FAIL: the program names first: $first"; exit 1; }
echo "ok"
