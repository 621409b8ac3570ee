#!/usr/bin/env bash
# Sets up a fresh machine and runs the hardening checks: every test built with AddressSanitizer
# and UndefinedBehaviorSanitizer (the "asan" preset; the first report fails the run), then each
# fuzz target for FUZZ_SEGUNDOS seconds (default 60) over its corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

cmake --preset asan
cmake --build --preset asan
QT_QPA_PLATFORM=offscreen ctest --preset asan -j2

for alvo in mundo cena; do
    ./scripts/fuzz.sh "$alvo" "${FUZZ_SEGUNDOS:-60}"
done
