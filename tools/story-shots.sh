#!/usr/bin/env bash
# Plays the story route from New Game to the ending in a window (a virtual screen when there
# is no display) and saves a picture at each of the route's marked moments: the open garage
# with the car, the dungeon's dialogue and its answers, the mine in the flashlight's beam, the
# car's escape, the road out and the ending panel, among others. The moments come from the
# route scripts (`python3 content/routes/to_the_ending.py --marks`).
#   tools/story-shots.sh [FOLDER]      (default build/story-shots; takes some minutes)
# Uses the release build (tools/build.sh release) and a data folder of its own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/story-shots}
game=$root/build/release/vorgo
[[ -x $game ]] || { echo "story-shots: no $game; run tools/build.sh release first" >&2; exit 2; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

args=()
last=0
while read -r name frame; do
    args+=(--shot "$frame:$out/$name.png")
    (( frame > last )) && last=$frame
done < <(python3 "$root/content/routes/to_the_ending.py" --marks)

run=("$game" --no-ads --data-dir "$data" --seed 1 --dt 0.0166667 --window 1280x720
     --input "$root/content/routes/to-the-ending.json" --frames "$last" "${args[@]}")
if [[ -n ${DISPLAY:-} ]]; then
    SDL_AUDIODRIVER=dummy "${run[@]}" 2> "$out/run.log"
else
    SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1920x1080x24" "${run[@]}" 2> "$out/run.log"
fi
grep '^scene:' "$out/run.log" || true
ls "$out"/*.png
