#!/usr/bin/env bash
# Frame time of every scene of the build list in a window, as the F3 overlay shows it:
# FRAMES frames (600) at 1280x720 with a fixed --dt, under Xvfb when there is no display.
# Each scene runs ROUNDS times (3); a line per scene gives the median of the runs' F3
# medians. SCALE (e.g. 0.75) runs at that render scale; SCENES="Park;House1Floor" picks.
# On a shared machine look at `uptime` first: software GL uses every core it finds.
#
#   tools/level-frames.sh            (VORGO=build/release/vorgo FRAMES=600 ROUNDS=3)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
vorgo=${VORGO:-$root/build/release/vorgo}
frames=${FRAMES:-600}
rounds=${ROUNDS:-3}
scenes=${SCENES:-$(python3 -c "import json,sys; print(';'.join(json.load(open(sys.argv[1]))['scenes']))" "$root/content/build.json")}
[ -x "$vorgo" ] || { echo "no program at $vorgo (bash tools/build.sh release)" >&2; exit 2; }
run=()
[ -n "${DISPLAY:-}" ] || run=(xvfb-run -a -s "-screen 0 1920x1080x24")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo '[{"frame": 0, "key": "F3", "down": true}, {"frame": 1, "key": "F3", "down": false}]' >"$work/f3.json"
median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "load: $(cut -d' ' -f1-3 /proc/loadavg)  frames=$frames rounds=$rounds scale=${SCALE:-1}"
IFS=';' read -ra list <<<"$scenes"
for scene in "${list[@]}"; do
  ms=()
  for ((r = 0; r < rounds; ++r)); do
    data="$work/data-$r"
    rm -rf "$data" && mkdir -p "$data"
    [ -z "${SCALE:-}" ] || echo "{\"renderScale\": $SCALE}" >"$data/options.json"
    line=$("${run[@]}" "$vorgo" --data-dir "$data" --scene "$scene" --window 1280x720 --dt 0.0166667 \
      --frames "$frames" --no-ads --input "$work/f3.json" 2>&1 | grep 'F3:' || true)
    ms+=("$(sed -n 's/.*median \([0-9.]*\) ms.*/\1/p' <<<"$line")")
  done
  m=$(echo "${ms[*]}" | median)
  printf '%-16s %8s ms  %6.0f fps   (runs: %s)\n' "$scene" "$m" "$(awk -v m="${m:-0}" 'BEGIN { print (m > 0 ? 1000 / m : 0) }')" "${ms[*]}"
done
