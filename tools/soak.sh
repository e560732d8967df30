#!/usr/bin/env bash
# Plays every story scene headless for a stretch of game time (an hour unless told) with a
# player who keeps walking, turning and jumping, and reports each run's memory (sampled
# five times a second) after the first tenth of the run, before its last tenth (clear of
# the start and of the exit) and at its highest. Run the sanitizer build for faults and
# leaks, the release build for memory that should stay flat:
#
#   tools/soak.sh [release|sanitize] [GAME_MINUTES] [SCENE...]
#
# Each run uses a data folder of its own under build/soak/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
flavour=${1:-sanitize}
minutes=${2:-60}
shift $(( $# > 2 ? 2 : $# )) || true
exe="$root/build/$flavour/vorgo"
[ -x "$exe" ] || bash "$root/tools/build.sh" "$flavour"
scenes=("$@")
[ ${#scenes[@]} -gt 0 ] || scenes=("Park" "Shed and Area" "House1Floor" "House2Floor" "Dungeon" "Mine" "Escape" "BonusLevel" "BonusLevel 2")

frames=$(( minutes * 60 * 60 ))
out="$root/build/soak/$flavour"
mkdir -p "$out"
# Walk ahead, then sideways, now and then a jump and the action key: every two seconds.
python3 - "$frames" > "$out/walk-$$.json" <<'PY'
import json, sys
frames = int(sys.argv[1])
events = []
for f in range(0, frames, 120):
    k = (f // 120) % 4
    events.append({"frame": f, "axis": "Vertical", "value": [1, 0, -1, 0][k]})
    events.append({"frame": f, "axis": "Horizontal", "value": [0, 1, 0, -1][k]})
    if k == 1:
        events += [{"frame": f + 30, "key": "Space", "down": True}, {"frame": f + 32, "key": "Space", "down": False},
                   {"frame": f + 60, "key": "E", "down": True}, {"frame": f + 62, "key": "E", "down": False}]
json.dump(events, sys.stdout)
PY

rss() { awk '/^VmRSS/ {print $2}' "/proc/$1/status" 2>/dev/null || true; }
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
printf '%-14s %6s %11s %11s %11s %11s %8s\n' scene status "rss@10%" "rss@90%" growth "rss peak" seconds
status=0
for scene in "${scenes[@]}"; do
  data="$out/data-${scene// /_}"
  rm -rf "$data"
  log="$out/${scene// /_}.log"
  start=$(date +%s)
  "$exe" --headless --data-dir "$data" --scene "$scene" --frames "$frames" --input "$out/walk-$$.json" >"$log.out" 2>"$log" &
  pid=$!
  samples=()
  while kill -0 "$pid" 2>/dev/null; do
    r=$(rss "$pid"); [ -n "$r" ] && samples+=("$r")
    sleep 0.2
  done
  rc=0; wait "$pid" || rc=$?
  secs=$(( $(date +%s) - start ))
  n=${#samples[@]}
  first=${samples[$(( n / 10 ))]:-0}
  last=${samples[$(( n * 9 / 10 ))]:-0}
  peak=$(printf '%s\n' "${samples[@]:-0}" | sort -n | tail -n 1)
  printf '%-14s %6s %8s kB %8s kB %+8d kB %8s kB %8s\n' "$scene" "$rc" "$first" "$last" $(( last - first )) "$peak" "$secs"
  [ "$rc" -eq 0 ] || { status=1; tail -n 30 "$log"; }
done
exit $status
