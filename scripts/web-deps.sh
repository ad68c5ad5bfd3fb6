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
# Checkouts side by side share the cache: one builds, the others wait for it.
mkdir -p "$root"
exec 9>"$root/$key.lock"
flock 9
if [ -f "$dir/done" ]; then
  echo "$prefix"
  exit 0
fi

echo "Building the web libraries into $dir (once)" >&2
started=$(date +%s)
rm -rf "$dir"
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

# No PNG, shaped or brotli fonts. Gzipped fonts go through the zlib above: FreeType's own copy
# would clash with it.
configure freetype "$dir/src/freetype" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
build freetype --target install

# Compiles the given C files of a source tree in parallel into one static library.
archive() {
  local src=$1 lib=$2 out="$dir/build/${2%.a}"
  shift 2
  local cflags=("$@")
  mkdir -p "$out" &&
  (cd "$src" && find . -name '*.c' -print) | grep -xf "$out.files" |
    xargs -P "$jobs" -I{} sh -c 'mkdir -p "$(dirname "$2/$1")" && shift 2 && exec emcc "$@"' _ {} "$out" \
      $flags -w "${cflags[@]}" -c "$src/{}" -o "$out/{}.o" &&
  emar rcs "$prefix/lib/$lib" $(find "$out" -name '*.o')
}

# SDL from its own configuration for emscripten (include/SDL_config_emscripten.h), as its
# CMake file would compile it but without that file's hundreds of checks, each of which costs
# emscripten seconds: the subsystems' common files and the browser's back ends. Files of
# features the configuration leaves out compile to nothing.
sdl2() {
  local src="$dir/src/libsdl2"
  printf '%s\n' '\./[^/]*\.c' \
    '\./\(atomic\|audio\|cpuinfo\|dynapi\|events\|file\|joystick\|haptic\|hidapi\|libm\|locale\|misc\|power\|render\|sensor\|stdlib\|thread\|timer\|video\)/[^/]*\.c' \
    '\./render/[^/]*/[^/]*\.c' '\./video/yuv2rgb/[^/]*\.c' \
    '\./\(audio\|joystick\|video\|filesystem\|power\|locale\|misc\)/emscripten/[^/]*\.c' \
    '\./audio/\(disk\|dummy\)/[^/]*\.c' '\./\(haptic\|sensor\)/dummy/[^/]*\.c' \
    '\./loadso/dlopen/[^/]*\.c' '\./thread/generic/[^/]*\.c' '\./timer/unix/[^/]*\.c' \
    > "$dir/build/libSDL2.files" &&
  archive "$src/src" libSDL2.a -I"$src/include" -I"$src/src/video/khronos" &&
  mkdir -p "$prefix/include/SDL2" && cp "$src"/include/*.h "$prefix/include/SDL2/"
}
step sdl2 sdl2

# SDL_mixer with WAV, and OGG Vorbis through its own decoder; no other codec.
sdl2_mixer() {
  local src="$dir/src/libsdl2-mixer"
  printf '%s\n' '\./[^/]*\.c' '\./codecs/\(load_aiff\|load_voc\|mp3utils\|music_wav\|music_ogg\|music_ogg_stb\)\.c' \
    > "$dir/build/libSDL2_mixer.files" &&
  archive "$src/src" libSDL2_mixer.a -I"$src/src" -I"$src/src/codecs" -I"$src/include" \
    -I"$prefix/include/SDL2" -DBUILD_SDL -DMUSIC_WAV -DMUSIC_OGG -DOGG_USE_STB &&
  cp "$src/include/SDL_mixer.h" "$prefix/include/SDL2/"
}
step sdl2_mixer sdl2_mixer

# Only the libraries and their headers stay.
rm -rf "$dir/build" "$dir/src"
touch "$dir/done"
echo "Web libraries built in $(($(date +%s) - started)) s" >&2
echo "$prefix"
