#!/usr/bin/env bash
# Builds the libraries of the web version once: the sources of SDL2, SDL2_image, SDL2_ttf,
# SDL2_mixer and FreeType come from Debian's source packages (the same versions as the desktop
# build's), and are cross-built with Emscripten as static libraries into a cache folder outside
# the work tree. Later runs with the same versions, compiler and recipe find the folder and
# return at once. Prints the install prefix on its last line.
#
#   SLUICE_WEB_DEPS   the cache folder (default: ~/.cache/sluice-web-deps)
#   SLUICE_JOBS       compile jobs (default: one per core)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

# Source package = version. The binary packages of the desktop build come from the same sources.
sources=(
  libsdl2=2.26.5+dfsg-1
  libsdl2-image=2.6.3+dfsg-1
  libsdl2-ttf=2.20.1+dfsg-2
  libsdl2-mixer=2.6.2+dfsg-2
  freetype=2.12.1+dfsg-5+deb12u4
)

jobs="${SLUICE_JOBS:-$(nproc)}"
home="${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}"
cache="${SLUICE_WEB_DEPS:-${XDG_CACHE_HOME:-$home/.cache}/sluice-web-deps}"
compiler="$(emcc --version | sed -n 1p)"  # sed reads it all: emcc fails on a closed pipe
key="$(printf '%s\n' "${sources[@]}" "$compiler" "$(cat "$0")" | sha256sum | cut -c1-16)"
prefix="$cache/$key"
mkdir -p "$cache"

# One build at a time per cache; a second caller waits and then finds the finished folder.
exec 9> "$cache/.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work="$cache/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$prefix"
log="$work/build.log"
echo "Building the web libraries into $prefix (log: $log)" >&2

# Debian's optimised links run a JavaScript pass that needs Debian's Node modules (acorn).
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

fetch_sources() {
  # A private apt configuration with deb-src entries for the machine's own Debian sources: the
  # system's apt files stay untouched, and nothing needs restoring afterwards.
  local apt="$work/apt"
  mkdir -p "$apt/parts" "$apt/lists/partial" "$apt/cache/archives/partial"
  . /etc/os-release
  local files=()
  for f in /etc/apt/sources.list.d/*.sources; do [ -f "$f" ] && files+=("$f"); done
  if [ ${#files[@]} -gt 0 ]; then
    awk -v code="$VERSION_CODENAME" '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && ours && uris != "") {
          print "Types: deb-src"; print uris; print suites; print comps
          if (signed != "") print signed
          print ""
        }
        types = ""; ours = 0; uris = ""; suites = ""; comps = ""; signed = ""
      }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); next }
      /^Types:/ { types = $0; sub(/^Types:[ \t]*/, "", types) }
      /^URIs:/ { uris = $0 }
      /^Suites:/ {
        suites = $0
        n = split($0, w, /[ \t]+/)
        for (i = 2; i <= n; i++) if (w[i] == code || index(w[i], code "-") == 1) ours = 1
      }
      /^Components:/ { comps = $0 }
      /^Signed-By:/ { signed = $0 }
      END { flush() }' "${files[@]}" > "$apt/parts/debian-src.sources"
  fi
  local lists=()
  [ -f /etc/apt/sources.list ] && lists+=(/etc/apt/sources.list)
  for f in /etc/apt/sources.list.d/*.list; do [ -f "$f" ] && lists+=("$f"); done
  if [ ${#lists[@]} -gt 0 ]; then
    awk -v code="$VERSION_CODENAME" '
      $1 == "deb" {
        for (i = 2; i <= NF; i++) if ($i !~ /^\[/ && $i !~ /\]$/) break
        suite = $(i + 1)
        if (suite == code || index(suite, code "-") == 1) { $1 = "deb-src"; print }
      }' "${lists[@]}" > "$apt/parts/debian-src.list"
  fi
  local options=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt/parts"
                 -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache"
                 -o "APT::Sandbox::User=root" -qq)
  apt-get "${options[@]}" update
  (cd "$work/src" && apt-get "${options[@]}" source --download-only "${sources[@]}")
  local dsc
  for dsc in "$work/src"/*.dsc; do
    (cd "$work/src" && dpkg-source --no-check -x "$(basename "$dsc")" >/dev/null)
  done
}

source_dir() {  # the unpacked folder of a source package
  local name="${1%%=*}" version="${1#*=}"
  version="${version%-*}"
  echo "$work/src/$name-$version"
}

cmake_build() {  # NAME SOURCE [cmake options]
  local name="$1" src="$2"; shift 2
  echo "  $name" >&2
  emcmake cmake -S "$src" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >> "$log" 2>&1
  cmake --build "$work/build-$name" --parallel "$jobs" >> "$log" 2>&1
  cmake --install "$work/build-$name" >> "$log" 2>&1
}

{
  fetch_sources
  cmake_build freetype "$(source_dir "${sources[4]}")" \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON
  cmake_build sdl2 "$(source_dir "${sources[0]}")" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  # PNG through the bundled stb_image (and saving through the bundled miniz): no libpng.
  cmake_build sdl2-image "$(source_dir "${sources[1]}")" \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF \
    -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF \
    -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF \
    -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF \
    -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
  cmake_build sdl2-ttf "$(source_dir "${sources[2]}")" \
    -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
  # MP3 and OGG through the decoders bundled with the mixer.
  cmake_build sdl2-mixer "$(source_dir "${sources[3]}")" \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
} || { echo "The web libraries did not build; the end of $log:" >&2; tail -n 40 "$log" >&2; exit 1; }

touch "$prefix/.complete"
rm -rf "$work"
# Older builds (other versions or recipes) are of no further use.
find "$cache" -mindepth 1 -maxdepth 1 -type d ! -name "$key" -exec rm -rf {} +
echo "$prefix"
