#!/usr/bin/env bash
# The program as built and as installed carries no library search path of its own: an empty entry
# there means the current directory, which is the user's working directory (lists from removable
# media), and a library put there would be loaded in place of Qt's.
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
for bin in "$build/vedom" "$scratch/prefix/bin/vedom"; do
  paths=$(readelf -d "$bin" | grep -E '\((RPATH|RUNPATH)\)' || true)
  [ -z "$paths" ] || { echo "FAIL: $bin searches for libraries in: $paths"; exit 1; }
done
# Started from a folder holding a library of the name it needs, the program still takes the
# system's (the loader's own trace says which file it opened).
mkdir "$scratch/wd"
cp /bin/true "$scratch/wd/libQt6Core.so.6"
(cd "$scratch/wd" && LD_DEBUG=libs LD_DEBUG_OUTPUT="$scratch/trace" QT_QPA_PLATFORM=offscreen \
  timeout 2 "$build/vedom" >/dev/null 2>&1 || true)
cat "$scratch"/trace.* >"$scratch/all"
grep -q 'libQt6Core.so.6' "$scratch/all" || { echo "FAIL: no loader trace"; exit 1; }
if grep -E 'trying file=(\./|[^/])' "$scratch/all" | grep -q .; then
  echo "FAIL: the loader looked in the working directory:"
  grep -E 'trying file=(\./|[^/])' "$scratch/all" | head -3
  exit 1
fi
echo "ok"
