#!/usr/bin/env bash
# install_test.sh SOURCE WORK: the engine as a programmer of another game gets it. Builds the
# engine alone from SOURCE, installs it into WORK/prefix, then builds two examples there from
# their own folders, one with find_package(Quorvex) and one with pkg-config and nothing else,
# and runs each under shoot.sh; and makes its Debian package. Run under a display
# (own_display.sh gives one).
set -euo pipefail
source=$1 work=$2
here=$(dirname "$0")
rm -rf "$work"
mkdir -p "$work"
cmake -S "$source" -B "$work/engine" -DQUORVEX_ENGINE_ONLY=ON -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/engine" -j2 --target quorvex >/dev/null
cmake --install "$work/engine" --prefix "$work/prefix" >/dev/null
# Only the engine: no game, no data.
if [ -e "$work/prefix/bin" ] || [ -e "$work/prefix/share" ]; then
  echo "the engine's install holds more than the engine:"; ls "$work/prefix"; exit 1
fi
# Its Debian package holds the same under /usr.
cmake --build "$work/engine" --target quorvex_deb >/dev/null
deb=$(ls "$work"/engine/libquorvex-dev_*.deb)
listed=$(dpkg-deb -c "$deb")
for file in ./usr/lib/libquorvex.a ./usr/include/quorvex/Quorvex.h ./usr/lib/pkgconfig/quorvex.pc \
            ./usr/lib/cmake/Quorvex/QuorvexConfig.cmake; do
  grep -q " $file\$" <<<"$listed" || { echo "$deb lacks $file"; exit 1; }
done
echo "$(basename "$deb"): $(dpkg-deb -f "$deb" Package Version | tr '\n' ' ')"

cmake -S "$source/examples/basic_window" -B "$work/basic_window" \
  -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/basic_window" >/dev/null
"$here/shoot.sh" "$work/basic_window/basic_window" "$work/basic_window.png" 20

export PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig"
echo "pkg-config: $(pkg-config --modversion quorvex)"
# shellcheck disable=SC2046
c++ -O2 -o "$work/collision" "$source/examples/collision/main.cpp" $(pkg-config --cflags --libs quorvex)
"$here/shoot.sh" "$work/collision" "$work/collision.png" 6
