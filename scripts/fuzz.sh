#!/usr/bin/env bash
# Runs one fuzz target (mundo: world files; cena: scene descriptions; malha: whole mesh imports
# through the reading process, the first byte choosing the format; mensagem: the bytes that the
# reading process sends to the import) for SEGUNDOS seconds over its seed corpus, after building
# the "fuzz" preset (a crash inside the reading process is a refusal, not a finding). A crash, a failed check, a leak, an input that takes more than 30 s or a run
# above 2 GB of memory (or one allocation above 1 GB) stops it with a non-zero status and leaves
# the input in build/fuzz/achados/. New inputs that reach new code collect in
# build/fuzz/corpus/ALVO (kept between runs); the seeds in fuzz/corpus are only read.
#   ./scripts/fuzz.sh ALVO [SEGUNDOS]        (default 60)
#   ./scripts/fuzz.sh ALVO sementes          replays each seed once, finding nothing new
#   ./scripts/fuzz.sh malha SEGUNDOS FORMATO (any extension the import accepts, without the dot)
#                                            reads every input as that one format, from its own
#                                            seeds (fuzz/corpus/malha/FORMATO-*, if any) and
#                                            dictionary (fuzz/malha/FORMATO.dict, if any; glb
#                                            takes gltf's), into build/fuzz/corpus/malha-FORMATO
# With FUZZ_SEMENTE=N the run is libFuzzer's -seed=N from the seeds alone (a working corpus of
# its own, emptied first), without address randomisation and for at most FUZZ_EXECUCOES inputs
# (default 30000), to repeat a run.
set -euo pipefail
cd "$(dirname "$0")/.."

alvo="${1:?uso: $0 mundo|cena|malha|mensagem [segundos] [formato]}"
segundos="${2:-60}"
formato="${3:-}"
case "$alvo" in
    mundo | cena | malha | mensagem) ;;
    *) echo "alvo desconhecido: $alvo (mundo, cena, malha ou mensagem)" >&2; exit 2 ;;
esac
case "$alvo:$formato" in
    *:) ;;
    malha:*) ;;
    *) echo "um formato só vale para malha" >&2; exit 2 ;;
esac

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "fuzz_$alvo"

if [ "$segundos" = sementes ]; then
    echo "fuzz_$alvo: each seed once"
    exec "./build/fuzz/fuzz/fuzz_$alvo" -timeout=30 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
        "fuzz/corpus/$alvo"/*
fi

achados="build/fuzz/achados"
mkdir -p "$achados"
if [ "$alvo" = malha ]; then
    # The mesh words: one format's, or all of them when the first byte chooses.
    dicionario="build/fuzz/malha${formato:+-$formato}.dict"
    if [ -n "$formato" ]; then
        cat "fuzz/malha/${formato/glb/gltf}.dict" >"$dicionario" 2>/dev/null || : >"$dicionario"
    else
        cat fuzz/malha/*.dict >"$dicionario"
    fi
else
    dicionario="fuzz/$alvo.dict"
fi
sementes="fuzz/corpus/$alvo"
if [ -n "$formato" ]; then
    export FUZZ_MALHA_FORMATO="$formato"
    sementes="build/fuzz/sementes/malha-$formato"
    rm -rf "$sementes"
    mkdir -p "$sementes"
    cp "fuzz/corpus/malha/$formato"-* "$sementes"/ 2>/dev/null || true
fi
trabalho="build/fuzz/corpus/$alvo${formato:+-$formato}"
semente=()
fixo=()
if [ -n "${FUZZ_SEMENTE:-}" ]; then
    trabalho="$trabalho-semente-$FUZZ_SEMENTE"
    rm -rf "$trabalho"
    semente=(-seed="$FUZZ_SEMENTE" -runs="${FUZZ_EXECUCOES:-30000}" -reload=0)
    if setarch -R true 2>/dev/null; then
        fixo=(setarch -R)
    else
        echo "aviso: sem setarch -R, os endereços variam e a sequência pode variar" >&2
    fi
fi
mkdir -p "$trabalho"
echo "fuzz_$alvo${formato:+ ($formato)}: $segundos s${FUZZ_SEMENTE:+, semente $FUZZ_SEMENTE, até ${FUZZ_EXECUCOES:-30000} entradas}"
exec "${fixo[@]}" "./build/fuzz/fuzz/fuzz_$alvo" "${semente[@]}" \
    -max_total_time="$segundos" -max_len=4096 -timeout=30 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
    -dict="$dicionario" -artifact_prefix="$achados/$alvo${formato:+-$formato}-" -print_final_stats=1 \
    "$trabalho" "$sementes"
