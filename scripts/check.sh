#!/usr/bin/env bash
# Sets up a fresh machine and runs the checks beyond the test suite: every tracked C++ file
# formatted as .clang-format says (a file that differs fails the run, naming what differs); the
# includes that run upward between the layers (scripts/camadas.sh); every target built as
# ./scripts/run.sh builds the program (the "release" preset, where the optimiser adds warnings of
# its own) with every test run there; every test built with AddressSanitizer and
# UndefinedBehaviorSanitizer (the "asan" preset; the first report fails the run); then each fuzz
# target for FUZZ_SEGUNDOS seconds (default 60) over its corpus, a random run each time.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

FORMATADOR=$(command -v clang-format-14 || command -v clang-format)
git ls-files -z '*.cpp' '*.h' | xargs -0 "$FORMATADOR" --dry-run -Werror
# An include or a forward declaration that runs upward between the layers fails the run.
./scripts/camadas.sh

for preset in release asan; do
    cmake --preset "$preset"
    cmake --build --preset "$preset"
    QT_QPA_PLATFORM=offscreen ctest --preset "$preset" -j2
done

for alvo in mundo cena mensagem malha; do
    ./scripts/fuzz.sh "$alvo" "${FUZZ_SEGUNDOS:-60}"
done
