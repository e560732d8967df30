#!/usr/bin/env bash
# Fuzzes the readers of everything the game takes from outside: scene and template files,
# animation controllers, input scripts, options.json and the stored settings' file.
# Targets: scene template anim input options store (all unless named).
#
#   tools/fuzz.sh --ci [TARGET..]        a short run of each, as the test command does
#   tools/fuzz.sh [SECONDS] [TARGET..]   a long run of each with libFuzzer (10 s unless told)
#
# Short runs use the sanitizer build (build/sanitize) and our own driver (fuzz/driver.cpp):
# each target replays its seeds, then tries mutations of them for 8 s of processor time
# with a fixed seed, so that a run cannot fail by luck alone. No build of their own.
#
# Long runs build the targets with clang and libFuzzer (installed here when missing),
# AddressSanitizer and UBSan in build/fuzz, with only the libraries they need; what the
# fuzzer learns is kept in build/fuzz/corpus/<target>, so later runs go on from there.
#
# Seeds come from content/ and fuzz/seeds/. A crash, a hang or a blow-up of memory stops
# the run with its input in build/fuzz/crashes/<target>/: turn it into a small case of the
# test suite (tests/app/damaged_input_test.cpp and its neighbours).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
ci=0
seconds=10
if [ "${1:-}" = "--ci" ]; then
  ci=1; seconds=8; shift
elif [[ "${1:-}" =~ ^[0-9]+$ ]]; then
  seconds=$1; shift
fi
all=(scene template anim input options store)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")
for t in "${targets[@]}"; do
  [[ " ${all[*]} " == *" $t "* ]] || { echo "unknown fuzz target: $t (${all[*]})" >&2; exit 2; }
done

seed_files() { # a target's seeds, one a line: from content/ and fuzz/seeds/
  local content=
  case "$1" in scene) content=scenes ;; template) content=templates ;; anim) content=anim ;; esac
  for from in ${content:+"$root/content/$content"} "$root/fuzz/seeds/$1"; do
    [ ! -d "$from" ] || find "$from" -type f \( -name '*.json' -o -name '*.txt' \) | LC_ALL=C sort
  done
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
crashes_of() { mkdir -p "$root/build/fuzz/crashes/$1"; echo "$root/build/fuzz/crashes/$1"; }
status=0

if [ $ci -eq 1 ]; then
  build="$root/build/sanitize"
  [ -f "$build/build.ninja" ] || bash "$root/tools/build.sh" sanitize
  cmake --build "$build" --target vorgo_fuzz >/dev/null
  for t in "${targets[@]}"; do
    crashes=$(crashes_of "$t")
    log="$build/fuzz/$t.log"
    mapfile -t seeds < <(seed_files "$t")
    if ! "$build/fuzz/vorgo_fuzz" "$t" --seconds "$seconds" --seed 1 --timeout 60 --rss-limit 2560 \
         --artifacts "$crashes" "${seeds[@]}" >"$log" 2>&1; then
      tail -n 60 "$log"
      echo "fuzz $t: FAILED; the input is in $crashes/ (a leak report names no input)" >&2
      status=1
    else
      tail -n 1 "$log"
    fi
  done
  exit $status
fi

# Long runs: clang's libFuzzer.
bash "$root/tools/install-deps.sh" clang libclang-rt-dev llvm
build="$root/build/fuzz"
args=(-DVORGO_FUZZ=ON -DVORGO_SANITIZE=ON -DVORGO_TESTS=OFF -DVORGO_BENCH=OFF
      -DCMAKE_BUILD_TYPE= "-DCMAKE_CXX_FLAGS=-O1 -gline-tables-only" "-DCMAKE_C_FLAGS=-O1 -gline-tables-only")
if command -v ccache >/dev/null 2>&1; then
  args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
fi
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja "${args[@]}" >/dev/null
cmake --build "$build" -j "${VORGO_JOBS:-$(nproc)}" --target $(printf 'fuzz_%s ' "${targets[@]}")

for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  mkdir -p "$corpus"
  # A seed keeps the folders below its own in its name: templates/ui/button.json is seed-ui_button.json.
  while IFS= read -r f; do
    cp -n "$f" "$corpus/seed-$(realpath --relative-to="$root" "$f" | sed 's|^content/[^/]*/||; s|^fuzz/seeds/[^/]*/||' | tr '/ ' '__')" || true
  done < <(seed_files "$t")
  crashes=$(crashes_of "$t")
  echo "== fuzz $t: ${seconds} s"
  if ! "$build/fuzz/fuzz_$t" "$corpus" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2560 \
       -max_len=262144 -artifact_prefix="$crashes/" -print_final_stats=1 2>"$build/fuzz_$t.log"; then
    tail -n 60 "$build/fuzz_$t.log"
    echo "fuzz $t: FAILED; the input is in $crashes/" >&2
    status=1
  else
    grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+ +DONE)" "$build/fuzz_$t.log" || true
  fi
done
exit $status
