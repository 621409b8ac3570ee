#!/usr/bin/env bash
# Runs one fuzz target (mundo: world files; cena: scene descriptions; malha: mesh files, the
# first byte choosing the format) for SEGUNDOS seconds over
# its seed corpus, after building the "fuzz" preset. A crash, a failed check, a leak, an input
# that takes more than 10 s or a run above 2 GB of memory (or one allocation above 1 GB) stops it
# with a non-zero status and leaves the input in build/fuzz/achados/. New inputs that reach new
# code collect in build/fuzz/corpus/ALVO (kept between runs); the seeds in fuzz/corpus are only
# read.
#   ./scripts/fuzz.sh ALVO [SEGUNDOS]        (default 60)
#   ./scripts/fuzz.sh ALVO sementes          replays each seed once, finding nothing new
set -euo pipefail
cd "$(dirname "$0")/.."

alvo="${1:?uso: $0 mundo|cena|malha [segundos]}"
segundos="${2:-60}"
case "$alvo" in
    mundo | cena | malha) ;;
    *) echo "alvo desconhecido: $alvo (mundo, cena ou malha)" >&2; exit 2 ;;
esac

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "fuzz_$alvo"

if [ "$segundos" = sementes ]; then
    echo "fuzz_$alvo: each seed once"
    exec "./build/fuzz/fuzz/fuzz_$alvo" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
        "fuzz/corpus/$alvo"/*
fi

trabalho="build/fuzz/corpus/$alvo"
achados="build/fuzz/achados"
mkdir -p "$trabalho" "$achados"
echo "fuzz_$alvo: $segundos s"
exec "./build/fuzz/fuzz/fuzz_$alvo" \
    -max_total_time="$segundos" -max_len=4096 -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
    -dict="fuzz/$alvo.dict" -artifact_prefix="$achados/$alvo-" -print_final_stats=1 \
    "$trabalho" "fuzz/corpus/$alvo"
