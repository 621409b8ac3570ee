#!/usr/bin/env bash
# Sets up a fresh machine, builds Lumivar (release) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset release
cmake --build --preset release --target lumivar
exec ./build/release/ui/lumivar "$@"
