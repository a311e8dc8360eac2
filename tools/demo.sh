#!/usr/bin/env bash
# Builds the engine (release) and runs the demo host, which builds a drawing, paints it
# on a headless window and writes the pictures into ./out. Installs the Debian packages
# it needs when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
ensure_packages
cmake --preset release
cmake --build --preset release -j "$(nproc)" --target darvo_demo
./build/release/examples/darvo_demo out
echo "Pictures: $(pwd)/out/demo.png and $(pwd)/out/demo-window.png"
