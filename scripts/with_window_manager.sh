#!/usr/bin/env bash
# Runs a command on the X display named by DISPLAY with openbox as its window manager (windows get
# focus and stacking as on a desktop), then stops the window manager and exits with the command's status.
set -uo pipefail
ready="$(mktemp -u)"
openbox --sm-disable --startup "touch $ready" >/dev/null 2>&1 &
wm=$!
for _ in $(seq 100); do
  [ -e "$ready" ] && break
  kill -0 "$wm" 2>/dev/null || { echo "openbox did not start" >&2; exit 1; }
  sleep 0.1
done
rm -f "$ready"
"$@"
status=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit $status
