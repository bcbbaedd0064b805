#!/usr/bin/env bash
# Sets up, builds and runs every test: one CTest run, which runs the tests of shown windows a second
# time on an X server (Xvfb, with openbox as the window manager; the tests labelled "x11").
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
cd build
exec xvfb-run -a -s "-screen 0 1600x1000x24" ../scripts/with_window_manager.sh \
  ctest --output-on-failure --parallel "$(nproc)" --timeout 300
