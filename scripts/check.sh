#!/usr/bin/env bash
# Sets up a fresh machine and runs the checks beyond the test suite: every tracked C++ file
# formatted as .clang-format says (a file that differs fails the run, naming what differs); the
# includes that run upward between the layers (scripts/camadas.sh); every target built as
# ./scripts/run.sh builds the program (the "release" preset, where the optimiser adds warnings of
# its own) with every test run there; every test built with AddressSanitizer and
# UndefinedBehaviorSanitizer (the "asan" preset; the first report fails the run); then each fuzz
# target for FUZZ_SEGUNDOS seconds (default 60) over its corpus (the mesh target from a fixed seed).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

FORMATADOR=$(command -v clang-format-14 || command -v clang-format)
git ls-files -z '*.cpp' '*.h' | xargs -0 "$FORMATADOR" --dry-run -Werror
# Includes and forward declarations that run upward between the layers, listed. Only listed for
# now: the points and facets still reach the display file (Ponto::calculaViewport,
# Triangulo::projetaViewport); once they no longer do, drop --relata so that any such reference
# fails the run.
./scripts/camadas.sh --relata

for preset in release asan; do
    cmake --preset "$preset"
    cmake --build --preset "$preset"
    QT_QPA_PLATFORM=offscreen ctest --preset "$preset" -j2
done

for alvo in mundo cena; do
    ./scripts/fuzz.sh "$alvo" "${FUZZ_SEGUNDOS:-60}"
done
# The mesh target hands its inputs to assimp, whose readers are only safe behind the checks
# made before them. This run starts from the committed seeds alone with a fixed libFuzzer seed
# and no address randomisation, for at most 30,000 inputs, so that it draws the same inputs in
# the same order wherever it runs and fails for a change of ours, not for a draw: its whole
# 30,000 inputs ran clean when the mesh code or the seeds last changed. Longer random runs are
# made by hand with ./scripts/fuzz.sh malha. FUZZ_MALHA=sementes replays the seeds only.
FUZZ_SEMENTE="${FUZZ_MALHA_SEMENTE:-1}" ./scripts/fuzz.sh malha "${FUZZ_MALHA:-${FUZZ_SEGUNDOS:-60}}"
