#!/usr/bin/env bash
# Silent gaps in what the sound card would play: FRAMES windowed frames (600) of SCENE
# ("Shed and Area") through SDL's disk audio driver, which plays at a real card's pace
# into a file; counts the silent runs over 5 ms after the first second of sound.
# Under Xvfb when there is no display; a fresh data folder each run (DATA to keep one).
#
#   tools/sound-gaps.sh            (VORGO=build/release/vorgo SCENE="Shed and Area" FRAMES=600)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
vorgo=${VORGO:-$root/build/release/vorgo}
scene=${SCENE:-Shed and Area}
frames=${FRAMES:-600}
[ -x "$vorgo" ] || { echo "no program at $vorgo (bash tools/build.sh release)" >&2; exit 2; }
run=()
[ -n "${DISPLAY:-}" ] || run=(xvfb-run -a -s "-screen 0 1920x1080x24")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data=${DATA:-$work/data}
mkdir -p "$data"

SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw" "${run[@]}" "$vorgo" --data-dir "$data" \
  --scene "$scene" --frames "$frames" --no-ads >/dev/null 2>&1
python3 - "$work/sound.raw" <<'EOF'
import array, sys
rate = 44100  # the mixer's rate; the disk driver writes float stereo
raw = open(sys.argv[1], 'rb').read()
a = array.array('f')
a.frombytes(raw[: len(raw) // 8 * 8])
left = a[0::2]
first, end = 0, len(left)
while first < end and left[first] == 0: first += 1
while end > first and left[end - 1] == 0: end -= 1
gaps, run = [], 0
for v in left[first + rate:end]:
    if abs(v) < 1e-4:
        run += 1
        continue
    if run > 0.005 * rate: gaps.append(run * 1000 / rate)
    run = 0
print("%.1f s of sound; silent gaps over 5 ms after the first second: %d%s" % (
    (end - first) / rate, len(gaps), (" (ms: " + " ".join("%.0f" % g for g in gaps[:30]) + ")") if gaps else ""))
EOF
