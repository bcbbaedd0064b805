#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer in fuzz/build and, with "run SECONDS", runs each of them
# for that long on its corpus (inputs that find faults are written to fuzz/build/crash-*).
# Needs the Debian packages clang and libclang-rt-14-dev.
set -euo pipefail
cd "$(dirname "$0")"
cmake -S . -B build -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "${JOBS:-4}"
if [[ "${1:-}" == "run" ]]; then
  seconds="${2:-600}"
  for target in document_reader side_file_readers; do
    mkdir -p "build/corpus/$target"
    cp -n corpus/"${target%%_*}"*/* "build/corpus/$target/" 2>/dev/null || true
    ZELENTAR_HOME="$(mktemp -d)" QT_QPA_PLATFORM=offscreen \
      build/fuzz_$target -max_total_time="$seconds" -max_len=65536 -artifact_prefix=build/ \
      "build/corpus/$target" >"build/$target.log" 2>&1 &
  done
  wait
  tail -n 3 build/*.log
fi
