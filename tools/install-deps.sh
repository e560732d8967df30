#!/usr/bin/env bash
# Installs every Debian package the project needs, and any more named on the command
# line (tools/fuzz.sh asks for clang that way). Safe to run again: it only asks apt for
# what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  nlohmann-json3-dev libstb-dev
  libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri
  libbullet-dev librecast-dev
  libfontconfig-dev fonts-dejavu-core fonts-noto-cjk
  xvfb xauth xdg-utils
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
