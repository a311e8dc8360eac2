#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a host meets there:
#  - only public headers are installed, and together they compile with the package's flags;
#  - the README's host example (examples/host_example.cpp) builds against the package
#    through the CMake package and through the pkg-config line, without extra flags, and
#    runs with a clean environment (no LD_LIBRARY_PATH), writing its PNG picture.
# Arguments: <build dir> <source dir> <extra compile and link flags>
set -euo pipefail
build=$1
src=$2
flags=${3:-}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix/usr" > /dev/null
inc="$prefix/usr/include/darvo"

private=$(cd "$inc" && find . -name '*_p.h' | sort)
if [ -n "$private" ]; then
  echo "private headers installed:"; echo "$private"; exit 1
fi
# Every installed header compiles with the package's flags alone: it names only installed
# headers and the package's dependencies.
pc_cflags=$(PKG_CONFIG_PATH="$prefix/usr/lib/pkgconfig" pkg-config --cflags darvo)
(cd "$inc" && find . -name '*.h' | sort) | while IFS= read -r header; do
  echo "#include \"${header#./}\""
done > "$prefix/all_headers.cpp"
# shellcheck disable=SC2086
c++ -fsyntax-only $pc_cflags "$prefix/all_headers.cpp"

example="$src/examples/host_example.cpp"
is_png() { [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ]; }

cmake -S "$src/tests/install/consumer" -B "$prefix/cmake-host" -G Ninja \
  -DDARVO_EXAMPLE="$example" -DCMAKE_PREFIX_PATH="$prefix/usr" \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" > /dev/null
cmake --build "$prefix/cmake-host" > /dev/null
env -i "$prefix/cmake-host/host_example" "$prefix/cmake.png" | grep -q "wrote $prefix/cmake.png"
is_png "$prefix/cmake.png"

pc_flags=$(PKG_CONFIG_PATH="$prefix/usr/lib/pkgconfig" pkg-config --cflags --libs darvo)
# shellcheck disable=SC2086
c++ $flags "$example" $pc_flags -o "$prefix/pc-host"
(cd "$prefix" && env -i ./pc-host) | grep -q "wrote $prefix/host_example.png"
is_png "$prefix/host_example.png"
echo "installed package works through find_package and pkg-config"
