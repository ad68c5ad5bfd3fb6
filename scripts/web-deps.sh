#!/usr/bin/env bash
# The libraries the web build links (SDL2, SDL2_mixer, zlib, libpng, FreeType), built with
# emscripten from Debian's source packages into a cache outside the repository:
#   ${XDG_CACHE_HOME:-$HOME/.cache}/farvane-web/<key>/prefix
# The key covers the pinned versions, the compiler and this script, so a change to any of them
# builds afresh and an unchanged one reuses the cache. Prints the prefix, and only that, on
# standard output; quiet when the cache is ready.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

"$here/setup.sh" "$here/packages.txt" "$here/packages-web.txt" >&2

# Debian's source versions, pinned so that the cache key stays put.
sources=(
  libsdl2=2.26.5+dfsg-1
  libsdl2-mixer=2.6.2+dfsg-2
  zlib=1:1.2.13.dfsg-1
  libpng1.6=1.6.39-2+deb12u5
  freetype=2.12.1+dfsg-5+deb12u4
)

key=$( { printf '%s\n' "${sources[@]}"; emcc --version 2>/dev/null | sed -n 1p; cat "$0"; } |
       sha256sum | cut -c1-16)
root="${XDG_CACHE_HOME:-$HOME/.cache}/farvane-web"
dir="$root/$key"
prefix="$dir/prefix"
if [ -f "$dir/done" ]; then
  echo "$prefix"
  exit 0
fi

echo "Building the web libraries into $dir (once)" >&2
started=$(date +%s)
# One set of libraries is kept: those of an older key are stale.
find "$root" -mindepth 1 -maxdepth 1 -type d -regextype egrep -regex '.*/[0-9a-f]{16}' \
  -exec rm -rf {} +
mkdir -p "$dir/src" "$dir/build" "$dir/logs" "$prefix"
log="$dir/logs"

# Runs a step with its output in a log of its own; on failure shows the end of that log.
step() {
  local name=$1
  shift
  if ! "$@" >>"$log/$name.log" 2>&1; then
    echo "web libraries: $name failed; the end of $log/$name.log:" >&2
    tail -n 30 "$log/$name.log" >&2
    exit 1
  fi
}

# apt-get source needs deb-src entries beside the deb ones.
enable_sources() {
  local changed=0 f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    if grep -q '^Types: *deb$' "$f"; then
      $sudo sed -i 's/^Types: *deb$/Types: deb deb-src/' "$f"
      changed=1
    fi
  done
  if [ -f /etc/apt/sources.list ] && grep -q '^deb ' /etc/apt/sources.list &&
     ! grep -q '^deb-src ' /etc/apt/sources.list; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list |
      $sudo tee /etc/apt/sources.list.d/farvane-deb-src.list >/dev/null
    changed=1
  fi
  [ "$changed" -eq 0 ] || $sudo apt-get update -qq
}
if ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:'; then
  enable_sources >&2
fi

# Debian's sources with Debian's patches (security fixes among them) applied.
(cd "$dir/src" && step fetch apt-get source --download-only -o APT::Sandbox::User=root \
  "${sources[@]}")
unpack() {
  local dsc
  dsc=$(ls "$dir/src/$1"_*.dsc)
  step unpack dpkg-source --no-check -x "$dsc" "$dir/src/$1"
}
for s in "${sources[@]}"; do unpack "${s%%=*}"; done

export NODE_PATH=/usr/share/nodejs EMCC_SKIP_SANITY_CHECK=1
jobs=$(nproc)
flags="-O2 -DNDEBUG"
# emcmake with the cache's prefix searched first, a release build and our flags. The
# configure checks compile without linking: a linked check costs emscripten seconds, and SDL
# alone makes hundreds. A libc function the checks then take for present but that is not
# would show as an undefined symbol when the game links.
configure() {
  local name=$1 src=$2
  shift 2
  step "$name" emcmake cmake -S "$src" -B "$dir/build/$name" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="$flags" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY "$@"
}
build() {
  step "$1" cmake --build "$dir/build/$1" -j"$jobs" "${@:2}"
}

# zlib's CMake file names a Windows resource that Debian's source leaves out, and a browser has
# no use for its shared library: the files libpng needs (no gz* file functions) are compiled
# here directly.
zlib() {
  local src="$dir/src/zlib" out="$dir/build/zlib"
  mkdir -p "$out" "$prefix/include" "$prefix/lib" &&
  printf '%s\n' adler32 compress crc32 deflate infback inffast inflate inftrees trees uncompr \
    zutil | xargs -P "$jobs" -I{} emcc $flags -c "$src/{}.c" -o "$out/{}.o" &&
  emar rcs "$prefix/lib/libz.a" "$out"/*.o &&
  cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
}
step zlib zlib

configure libpng "$dir/src/libpng1.6" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
  -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
build libpng --target install

# Outline fonts only: no compressed, PNG or shaped fonts.
configure freetype "$dir/src/freetype" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build freetype --target install

# The game uses the window, events, GL context, keys, mouse, controllers, timer and audio.
configure sdl2 "$dir/src/libsdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL2_DISABLE_SDL2MAIN=ON -DSDL2_DISABLE_UNINSTALL=ON -DSDL_RENDER=OFF -DSDL_HAPTIC=OFF \
  -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_HIDAPI=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF \
  -DSDL_FILESYSTEM=OFF -DSDL_THREADS=OFF
build sdl2 --target install

# WAV, and OGG Vorbis through the mixer's own decoder; no other codec.
configure sdl2_mixer "$dir/src/libsdl2-mixer" -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_CMD=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
build sdl2_mixer --target install

rm -rf "$dir/build"
touch "$dir/done"
echo "Web libraries built in $(($(date +%s) - started)) s" >&2
echo "$prefix"
