#!/usr/bin/env bash
# Takes the README's main-window screenshot again: the program under Xvfb (1600 x 1000, openbox),
# maximised, the engine of Debian's assimp-testmodels imported, orbited with a middle-button drag
# and ray-traced; written to docs/janela-principal.png. Needs the packages that
# `LUMIVAR_CAPTURAS=1 ./scripts/setup.sh` installs and a built program (build/debug or the path
# in LUMIVAR).
set -euo pipefail
cd "$(dirname "$0")/.."
PROGRAMA=${LUMIVAR:-build/debug/ui/lumivar}
MODELO=/usr/share/assimp/models/glTF2/2CylinderEngine-glTF-Binary/2CylinderEngine.glb
TELA=:${TELA_CAPTURA:-97}
pasta=$(mktemp -d)
pids=()
termina() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$pasta"
}
trap termina EXIT

Xvfb "$TELA" -screen 0 1600x1000x24 -nolisten tcp >"$pasta/xvfb.log" 2>&1 &
pids+=($!)
sleep 1
export DISPLAY=$TELA
HOME=$pasta openbox >"$pasta/openbox.log" 2>&1 &
pids+=($!)
sleep 1
# A home of its own: the recent files of this run stay out of the user's settings.
HOME=$pasta "$PROGRAMA" >"$pasta/lumivar.log" 2>&1 &
pids+=($!)
sleep 3
wmctrl -r Lumivar -b add,maximized_vert,maximized_horz
sleep 2
xdotool windowactivate --sync "$(xdotool search --name Lumivar | head -1)" || true
xdotool key --clearmodifiers ctrl+i
sleep 2
xdotool type --delay 20 "$MODELO"
xdotool key Return
sleep 6
# Orbit: a middle-button drag from the viewport's middle, right and up.
xdotool mousemove 652 502 sleep 0.3 mousedown 2
for _ in 1 2 3 4 5 6; do
    xdotool mousemove_relative -- 10 -8
    sleep 0.3
done
xdotool mouseup 2
sleep 1
# "Modo Ray-Tracing".
xdotool mousemove 54 347 click 1
sleep 15
import -window root docs/janela-principal.png
echo "docs/janela-principal.png"
