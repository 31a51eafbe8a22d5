# Shared by the bench scripts: a real X server (Xvfb) of our own for the window benchmarks, when
# the machine has one; otherwise they run on Qt's offscreen platform and say so. The server picks
# a free display itself (-displayfd), so benches run side by side never share one.
start_x() {
  if ! command -v Xvfb >/dev/null; then
    export QT_QPA_PLATFORM=offscreen
    echo "no Xvfb: offscreen (scripts/setup installs it)"
    return
  fi
  local file n=
  file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$file" >/dev/null 2>&1 &
  XVFB_PID=$!
  trap 'kill "$XVFB_PID" 2>/dev/null || true' EXIT
  for _ in $(seq 200); do
    n=$(cat "$file")
    [ -n "$n" ] && break
    sleep 0.05
  done
  rm -f "$file"
  [ -n "$n" ] || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$n" QT_QPA_PLATFORM=xcb
}
