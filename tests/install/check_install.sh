#!/usr/bin/env bash
# Installs the build into a temporary prefix, then builds and runs a small host against
# it twice: through the CMake package and through pkg-config.
# Arguments: <build dir> <source dir> <extra compile and link flags>
set -euo pipefail
build=$1
src=$2
flags=${3:-}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix/usr" > /dev/null
cmake -S "$src/tests/install/consumer" -B "$prefix/cmake-host" -G Ninja \
  -DCMAKE_PREFIX_PATH="$prefix/usr" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" > /dev/null
cmake --build "$prefix/cmake-host" > /dev/null
LD_LIBRARY_PATH="$prefix/usr/lib" "$prefix/cmake-host/host" | grep -q "entities: 1"
pc_flags=$(PKG_CONFIG_PATH="$prefix/usr/lib/pkgconfig" pkg-config --cflags --libs darvo)
# shellcheck disable=SC2086
c++ -std=c++20 $flags "$src/tests/install/consumer/host.cpp" $pc_flags -o "$prefix/pc-host"
LD_LIBRARY_PATH="$prefix/usr/lib" "$prefix/pc-host" | grep -q "entities: 1"
echo "installed package works through find_package and pkg-config"
