#!/usr/bin/env bash
# Installs what the build needs (Debian 12, as root) and builds into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake pkg-config libsdl2-dev libsndfile1-dev libsamplerate0-dev
          libgtest-dev libgmock-dev libbenchmark-dev libx11-dev libxtst-dev libxext-dev
          console-setup-linux xvfb xauth xdotool x11-apps imagemagick sox
          xdg-utils desktop-file-utils shared-mime-info file)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Usage: setup.sh [BUILD_DIR [cmake -D options...] [--target TARGET...]]
build_dir=${1:-build}
shift || true
configure=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
targets=()
while (($#)); do
  if [[ $1 == --target ]]; then
    shift
    targets+=("$@")
    break
  fi
  configure+=("$1")
  shift
done
cmake -S . -B "$build_dir" "${configure[@]}" >/dev/null
if ((${#targets[@]})); then
  cmake --build "$build_dir" -j"$(nproc)" --target "${targets[@]}"
else
  cmake --build "$build_dir" -j"$(nproc)"
fi
