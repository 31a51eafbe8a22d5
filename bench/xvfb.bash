# Shared by the bench scripts: a real X server (Xvfb) of our own for the window benchmarks, when
# the machine has one; otherwise they run on Qt's offscreen platform and say so.
start_x() {
  if ! command -v Xvfb >/dev/null; then
    export QT_QPA_PLATFORM=offscreen
    echo "no Xvfb: offscreen (scripts/setup installs it)"
    return
  fi
  local n
  for n in $(seq 90 130); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
  done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  trap 'kill "$XVFB_PID" 2>/dev/null || true' EXIT
  export DISPLAY=":$n" QT_QPA_PLATFORM=xcb
  for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X$n" ] && break
    sleep 0.05
  done
}
