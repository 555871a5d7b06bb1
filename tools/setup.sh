#!/usr/bin/env bash
# Installs everything the build, the tests and the fixture generators need, idempotently.
# Debian packages through apt-get (only when one is missing), ExifTool at the pinned version
# through npm (only when the pinned version is not yet in place).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(
  cmake ninja-build g++ pkg-config qt6-base-dev qt6-image-formats-plugins libqt6svg6
  libicu-dev libexiv2-dev libheif-dev libtag1-dev libavformat-dev libavcodec-dev libavutil-dev
  libswscale-dev libmagic-dev uuid-dev nlohmann-json3-dev libgtest-dev libgmock-dev
  libbenchmark-dev fonts-dejavu-core adwaita-icon-theme iso-codes liblcms2-dev libabsl-dev libxml2-dev
  imagemagick ffmpeg sox libsox-fmt-mp3 libheif-examples exiv2 attr xvfb x11-apps
  perl python3-kiwisolver qt6-gtk-platformtheme
  clang libclang-rt-14-dev
)
# node and npm come with the machine; Debian's are the fallback.
command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)

sudo_cmd=()
if [ "$(id -u)" != 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# ExifTool, pinned by the lock file in tools/exiftool/.
et_dir="$here/tools/exiftool"
want=$(node -p "require('$et_dir/package.json').dependencies['exiftool-vendored.pl']")
have=""
if [ -f "$et_dir/node_modules/exiftool-vendored.pl/package.json" ]; then
  have=$(node -p "require('$et_dir/node_modules/exiftool-vendored.pl/package.json').version")
fi
if [ "$have" != "$want" ]; then
  echo "setup: installing ExifTool $want" >&2
  (cd "$et_dir" && npm ci --no-audit --no-fund --ignore-scripts >&2)
fi

# The Natural Earth shapes of the map, pinned by the lock file in tools/world-atlas/.
wa_dir="$here/tools/world-atlas"
want=$(node -p "require('$wa_dir/package.json').dependencies['world-atlas']")
have=""
if [ -f "$wa_dir/node_modules/world-atlas/package.json" ]; then
  have=$(node -p "require('$wa_dir/node_modules/world-atlas/package.json').version")
fi
if [ "$have" != "$want" ]; then
  echo "setup: installing world-atlas $want" >&2
  (cd "$wa_dir" && npm ci --no-audit --no-fund --ignore-scripts >&2)
fi
