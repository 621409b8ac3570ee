#!/bin/sh
# The frames A to B of an animation rendered by GNU parallel (Debian "parallel") on JOBS job slots
# of this machine, in slices of FATIA frames: each job runs lumivar-render once, so the world is
# loaded once per slice, and writes the frames of its slice. After an interruption run the same
# command again: --resume leaves the slices that the job log LOG records as finished, and
# --skip-existing the frames already written of a slice that was cut short (a frame is written
# whole or not at all). Every frame is the very picture of one run over the whole range.
#
# usage: quadros-gnu-parallel.sh A B FATIA JOBS LOG lumivar-render OPTION... -o name_####.png
#   e.g. quadros-gnu-parallel.sh 1 36 6 2 giro.log ./build/release/tools/lumivar-render \
#            --scene examples/duas-luzes.xml --import examples/toro.obj --raytrace \
#            --turntable 360 -o giro_####.png
set -eu
a=$1 b=$2 fatia=$3 jobs=$4 log=$5
shift 5
# One line per slice, "C-D"; -q keeps every argument whole (names with spaces).
seq "$a" "$fatia" "$b" | while read -r c; do echo "$c-$((c + fatia - 1))"; done |
    parallel -q --jobs "$jobs" --joblog "$log" --resume \
        "$@" --frames "$a-$b" --slice {} --skip-existing
