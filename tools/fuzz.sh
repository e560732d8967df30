#!/usr/bin/env bash
# Fuzzes the readers of everything the game takes from outside: scene and template files,
# animation controllers, input scripts, options.json and the stored settings' file.
#
#   tools/fuzz.sh --ci               a short run of every target (10 s each), as CI does
#   tools/fuzz.sh SECONDS [TARGET..]  a longer run (targets: scene template anim input options store)
#
# The targets are built by clang with libFuzzer, AddressSanitizer and UBSan in build/fuzz,
# with only the libraries they need. Seeds come from content/ and fuzz/seeds/; what the
# fuzzer learns is kept in build/fuzz/corpus/<target>, so later runs go on from there.
# A crash stops the run with its input in build/fuzz/crashes/<target>/: turn it into a
# small case of the test suite (tests/app/damaged_input_test.cpp and its neighbours).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=10
seed=() # CI repeats the same mutations, so that a run cannot fail by luck alone
if [ "${1:-}" = "--ci" ]; then shift; seed=(-seed=1); elif [ -n "${1:-}" ]; then seconds=$1; shift; fi
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(scene template anim input options store)

build="$root/build/fuzz"
args=(-DVORGO_FUZZ=ON -DVORGO_SANITIZE=ON -DVORGO_TESTS=OFF -DVORGO_BENCH=OFF
      -DCMAKE_BUILD_TYPE= "-DCMAKE_CXX_FLAGS=-O1 -gline-tables-only" "-DCMAKE_C_FLAGS=-O1 -gline-tables-only")
if command -v ccache >/dev/null 2>&1; then
  args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
fi
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja "${args[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)" --target $(printf 'fuzz_%s ' "${targets[@]}")

seeds() { # target, then folders to take seeds from
  local corpus="$build/corpus/$1" from f; shift
  mkdir -p "$corpus"
  for from in "$@"; do
    [ -d "$from" ] || continue
    while IFS= read -r f; do
      cp -n "$f" "$corpus/seed-$(realpath --relative-to="$from" "$f" | tr '/ ' '__')" || true
    done < <(find "$from" -type f \( -name '*.json' -o -name '*.txt' \))
  done
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
for t in "${targets[@]}"; do
  case "$t" in
    scene) seeds scene "$root/content/scenes" ;;
    template) seeds template "$root/content/templates" ;;
    anim) seeds anim "$root/content/anim" ;;
    input) seeds input "$root/fuzz/seeds/input" ;;
    options) seeds options "$root/fuzz/seeds/options" ;;
    store) seeds store "$root/fuzz/seeds/store" ;;
    *) echo "unknown fuzz target: $t" >&2; exit 2 ;;
  esac
  crashes="$build/crashes/$t"
  mkdir -p "$crashes"
  echo "== fuzz $t: ${seconds} s"
  if ! "$build/fuzz/fuzz_$t" "$build/corpus/$t" -max_total_time="$seconds" "${seed[@]}" -timeout=60 -rss_limit_mb=2560 \
       -max_len=262144 -artifact_prefix="$crashes/" -print_final_stats=1 2>"$build/fuzz_$t.log"; then
    tail -n 60 "$build/fuzz_$t.log"
    echo "fuzz $t: FAILED; the input is in $crashes/" >&2
    status=1
  else
    grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+ +DONE)" "$build/fuzz_$t.log" || true
  fi
done
exit $status
