#!/usr/bin/env bash
# Sets up the machine, builds the project and runs every test: once in a plain
# build, once under address and undefined-behaviour sanitizers; after the sanitizer
# build, a short run of each fuzz target (tools/fuzz.sh --ci, our own driver in that build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/install-deps.sh"
jobs=${VORGO_JOBS:-$(nproc)}  # VORGO_JOBS caps it on a shared machine
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for flavour in release sanitize; do
  echo "== $flavour build"
  bash "$root/tools/build.sh" "$flavour"
  if [ "$flavour" = sanitize ]; then
    echo "== fuzz: a short run of each target"
    bash "$root/tools/fuzz.sh" --ci
  fi
  echo "== $flavour tests"
  # Window tests need an X server; give them a virtual one when there is none, larger
  # than the game's window so that full screen can be seen.
  if [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1920x1080x24" ctest --test-dir "$root/build/$flavour" --output-on-failure -j "$jobs"
  else
    ctest --test-dir "$root/build/$flavour" --output-on-failure -j "$jobs"
  fi
done
