#!/usr/bin/env bash
# Starts a test program. In the OpenGL run (VELLUMO_TEST_RENDERER=opengl) it gets an X display of its own (Xvfb, on
# which Mesa draws OpenGL), so that no other test's window covers its windows or takes their keyboard focus; the
# server ends with the program.
set -euo pipefail
if [ "${VELLUMO_TEST_RENDERER:-}" != opengl ]; then
  exec "$@"
fi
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
status=0
DISPLAY=":$display" "$@" || status=$?
kill "$server" 2>/dev/null || true
wait "$server" 2>/dev/null || true
exit $status
