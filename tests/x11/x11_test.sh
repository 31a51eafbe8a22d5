#!/usr/bin/env bash
# Runs the X display tests on a display of their own: Xvfb picks a free display number and reports
# it, the tests run on the xcb platform there, and the server goes when the test ends (taking
# xclip's selection owners with it).
set -euo pipefail
test_bin=$1
for tool in Xvfb xclip; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/setup installs it" >&2; exit 1; }
done
exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
display=
read -r -t 30 -u 3 display || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$display QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
"$test_bin"
