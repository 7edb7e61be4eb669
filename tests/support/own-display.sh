#!/usr/bin/env bash
# Starts a test program. In the OpenGL run (VELLUMO_TEST_RENDERER=opengl) it gets an X display of its own (Xvfb, on
# which Mesa draws OpenGL), so that no other test's window covers its windows or takes their keyboard focus; the
# server ends with the program. "opengl+openbox" runs the window manager openbox on that display too, "opengl+gtk"
# gives the program the desktop's own (GTK's) file dialogs. Every other run gets Qt's own dialogs, whatever desktop
# the tests are started from.
set -euo pipefail
unset XDG_CURRENT_DESKTOP QT_QPA_PLATFORMTHEME
manager=
case "${VELLUMO_TEST_RENDERER:-}" in
  opengl) ;;
  opengl+openbox) manager=openbox ;;
  opengl+gtk) export QT_QPA_PLATFORMTHEME=gtk3 ;;
  *) exec "$@" ;;
esac
export VELLUMO_TEST_RENDERER=opengl
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkfifo "$scratch/display"
# -displayfd: the server picks a free display and writes its number once it takes clients; -terminate: it ends when
# its last client does, should this script be killed first.
Xvfb -displayfd 3 -terminate -nolisten tcp -screen 0 1280x1024x24 3>"$scratch/display" 2>"$scratch/xvfb.log" &
server=$!
if ! read -r -t 60 display <"$scratch/display" || [ -z "$display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$scratch/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$display"
if [ -n "$manager" ]; then
  # Its start-up command runs once it manages the screen.
  openbox --sm-disable --startup "touch $scratch/managing" 2>"$scratch/openbox.log" &
  for _ in $(seq 600); do
    [ -e "$scratch/managing" ] && break
    sleep 0.1
  done
  if [ ! -e "$scratch/managing" ]; then
    echo "openbox did not start:" >&2
    cat "$scratch/openbox.log" >&2
    kill "$server" 2>/dev/null || true
    exit 1
  fi
fi
status=0
"$@" || status=$?
kill "$server" 2>/dev/null || true
wait "$server" 2>/dev/null || true
exit $status
