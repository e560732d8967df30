#!/usr/bin/env bash
# The arena workload side by side with the peer engine (Godot 3 with Bullet): loose boxes
# and chasing agents, 60 steps a second, headless, one process each. The two programs run
# alternately, ROUNDS rounds (3 unless told), and one line per workload gives both medians
# and the ratio ours/peer. Wall time on a shared machine is noisy: compare ratios, and
# look at `uptime` first.
#
#   tools/arena-vs-peer.sh            (FRAMES=600 ROUNDS=3 PEER=../shared/peers/godot-arena)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
frames=${FRAMES:-600}
rounds=${ROUNDS:-3}
peer=${PEER:-$root/../../shared/peers/godot-arena}
[ -d "$peer" ] || peer=/work/shared/peers/godot-arena
ours=${OURS:-$root/build/release/bench/arena/bench_arena}

if ! command -v godot3-server >/dev/null 2>&1; then
  echo "installing godot3-server (the peer engine)" >&2
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends godot3-server >/dev/null
fi
if [ ! -x "$ours" ]; then
  bash "$root/tools/build.sh" release >/dev/null
fi
[ -f "$peer/project.godot" ] || { echo "no peer project at $peer" >&2; exit 2; }

# ms_per_frame=X out of a program's line.
figure() { sed -n 's/.*ms_per_frame=\([0-9.]*\).*/\1/p' | tail -1; }
median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "load: $(cut -d' ' -f1-3 /proc/loadavg)  frames=$frames rounds=$rounds"
printf '%-22s %12s %12s %8s\n' workload "ours ms" "peer ms" ratio
for w in "200 0" "0 100" "0 200" "200 100" "200 200"; do
  set -- $w
  mine=() theirs=()
  for ((r = 0; r < rounds; ++r)); do
    mine+=("$("$ours" --bodies "$1" --agents "$2" --frames "$frames" 2>/dev/null | figure || true)")
    theirs+=("$(cd "$peer" && BODIES=$1 AGENTS=$2 FRAMES=$frames godot3-server --path . --fixed-fps 60 2>/dev/null | figure || true)")
  done
  a=$(echo "${mine[*]}" | median)
  b=$(echo "${theirs[*]}" | median)
  if [ -z "$a" ] || [ -z "$b" ]; then
    echo "$1 boxes + $2 agents: a program gave no figure (ours: '${mine[*]}', peer: '${theirs[*]}')" >&2
    exit 1
  fi
  name="$1 boxes + $2 agents"
  [ "$2" = 0 ] && name="$1 boxes"
  [ "$1" = 0 ] && name="$2 agents"
  printf '%-22s %12.3f %12.3f %8.2f\n' "$name" "$a" "$b" "$(awk -v a="$a" -v b="$b" 'BEGIN { print a / b }')"
done
