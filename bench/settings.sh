#!/usr/bin/env bash
# The whole start-up and close of the program (reading and writing vedom.ini) with a settings file
# of 1 MB and of 50 MB whose own lines (a note with neither "=" nor "]") stand in the program's
# section before its keys. Goal: the 50 MB file opens and closes the window in under 2 s, and the
# time grows with the size, not its square (ratio 50 MB / 1 MB near 50 or below).
set -euo pipefail
: "${BUILD:?}" "${WORK:?}"
export QT_QPA_PLATFORM=offscreen
prog=$BUILD/bench/startup_program
[ -x "$prog" ] || { echo "missing $prog" >&2; exit 1; }
reps=${REPS:-3}

make_ini() { # SIZE_MB FILE
  local line='; a note kept by hand, with no equals sign and no bracket'
  { printf '[FirmData]\r\n'
    awk -v line="$line" -v n=$(($1 * 1048576 / 59)) 'BEGIN { for (i = 0; i < n; i++) printf "%s\r\n", line }'
    printf 'Name=Firm\r\nNOtd=12\r\nNFil=3\r\nNCon=5\r\n[Settings]\r\nSingCommand=\r\nflop=/media/floppy/\r\n'
  } >"$2"
}

best() { # FOLDER
  local best_ns= start end ns
  for _ in $(seq "$reps"); do
    start=$(date +%s%N)
    (cd "$1" && "$prog" >/dev/null 2>&1)
    end=$(date +%s%N)
    ns=$((end - start))
    if [ -z "$best_ns" ] || [ "$ns" -lt "$best_ns" ]; then best_ns=$ns; fi
  done
  awk -v ns="$best_ns" 'BEGIN { printf "%.3f", ns / 1e9 }'
}

for mb in 1 50; do
  cp -r "$(dirname "$0")/../examples/workdir" "$WORK/ini$mb"
  make_ini "$mb" "$WORK/ini$mb/vedom.ini"
done
one=$(best "$WORK/ini1")
fifty=$(best "$WORK/ini50")
echo "start-up and close with vedom.ini of 1 MB: ${one}s, of 50 MB: ${fifty}s"
echo "ratio settings_50mb_startup_seconds $fifty"
awk -v a="$fifty" -v b="$one" 'BEGIN { printf "ratio settings_50mb_vs_1mb %.1f\n", a / b }'
