#!/usr/bin/env bash
# Installs the Debian packages that Lumivar needs to build, test and run, when any is missing.
set -euo pipefail

PACOTES=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev libgl-dev libxml2-dev libassimp-dev libseccomp-dev bubblewrap
    libgtest-dev libgmock-dev libbenchmark-dev libembree-dev povray
    clang-14 libclang-rt-14-dev libomp-14-dev
    xvfb xauth
    parallel
    qt6-translations-l10n
)

# scripts/capturas.sh (the README's screenshot) needs a window manager, X tools, a real model.
if [ "${LUMIVAR_CAPTURAS:-0}" = 1 ]; then
    PACOTES+=(openbox wmctrl xdotool imagemagick assimp-testmodels)
fi

# The format check of scripts/check.sh needs clang-format 14, under either of its names.
if ! command -v clang-format-14 >/dev/null 2>&1 && ! command -v clang-format >/dev/null 2>&1; then
    PACOTES+=(clang-format-14)
fi

faltando=()
for p in "${PACOTES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        faltando+=("$p")
    fi
done

if [ ${#faltando[@]} -gt 0 ]; then
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    echo "Installing: ${faltando[*]}"
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${faltando[@]}"
fi
