#!/usr/bin/env bash
# Configures and builds one flavour of the project into build/<flavour>.
#   tools/build.sh release | debug | sanitize
set -euo pipefail
flavour=${1:-release}
root=$(cd "$(dirname "$0")/.." && pwd)
case "$flavour" in
  # Line tables (-g1) are all that backtraces and sanitizer reports need, and build a fifth
  # faster than full debug information; the debug flavour keeps it all for a debugger.
  release)  args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
                  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG") ;;
  debug)    args=(-DCMAKE_BUILD_TYPE=Debug) ;;
  sanitize) args=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1
                  -DVORGO_SANITIZE=ON -DVORGO_BENCH=OFF) ;;
  *) echo "unknown build flavour: $flavour (release, debug or sanitize)" >&2; exit 2 ;;
esac
jobs=${VORGO_JOBS:-$(nproc)}  # VORGO_JOBS caps it on a shared machine
# Several checkouts on one machine share compiled objects through ccache when it is there.
if command -v ccache >/dev/null 2>&1; then
  args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
fi
cmake -S "$root" -B "$root/build/$flavour" -G Ninja "${args[@]}" >/dev/null
cmake --build "$root/build/$flavour" -j "$jobs"
