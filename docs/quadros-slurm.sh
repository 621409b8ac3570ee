#!/bin/bash
# The frames 1 to 360 of a turntable rendered by a Slurm job array: 12 tasks of 30 frames, each
# task one run of lumivar-render that loads the world once and writes its slice of frames. A
# task that is requeued or run again leaves the frames already written (--skip-existing); each
# frame is the very picture of one run over the whole range. Submit with
#   sbatch docs/quadros-slurm.sh
#SBATCH --job-name=lumivar-giro
#SBATCH --array=0-11
#SBATCH --cpus-per-task=4
#SBATCH --time=01:00:00
#SBATCH --output=giro-%A_%a.log
set -eu
A=1
B=360
FATIA=30
inicio=$((A + SLURM_ARRAY_TASK_ID * FATIA))
fim=$((inicio + FATIA - 1))
mkdir -p frames
srun ./build/release/tools/lumivar-render --threads "$SLURM_CPUS_PER_TASK" \
    --scene examples/duas-luzes.xml --import examples/toro.obj --raytrace \
    --frames "$A-$B" --turntable 360 --slice "$inicio-$fim" --skip-existing --stats \
    -o frames/giro_####.png
