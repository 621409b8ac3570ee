#!/usr/bin/env bash
# Lists every include that runs upward between the layers of the program, and every forward
# declaration of a class of a higher layer (a call upward without an include), then exits with 1
# when there is one (with --relata, it only lists them and exits with 0). It also refuses a Qt
# header in the library. A file's layer is its folder's; from the bottom:
#   0 base      base/: value types and system helpers that know no graphic object: Matriz, Cor,
#               Progresso, the limited input and the outputs, the thread pool
#   1 objetos   objects/: the graphic objects (the triangulated ones too), their facet arrays,
#               and the world file format: what a world file holds (ConteudoMundo), read and written
#   2 tracador  tracer/: the ray-tracing pass's shadow test, its hierarchy, and what the pass reads
#   3 nucleo    core/: the display file Lumivar (view, projection, drawing, the pass) and what it
#               draws on
#   4 leitores  scene/ and mesh/: the scene reader and the mesh import's parent side; they return
#               what a file holds and know nothing of the display file (never core/Ulumivar.h)
#   5 comandos  commands/: the file commands, which hand a world's content to the display file
#   6 frentes   tools/ and ui/: the same library driven from the command line or from forms
# Each layer is also its own static library linking only the ones below (CMakeLists.txt).
set -euo pipefail
cd "$(dirname "$0")/.."

relata=false
if [[ "${1:-}" == "--relata" ]]; then
    relata=true
fi

camada_de() {
    case "$1" in
        base/*) echo 0 ;;
        objects/*) echo 1 ;;
        tracer/*) echo 2 ;;
        core/*) echo 3 ;;
        scene/* | mesh/*) echo 4 ;;
        commands/*) echo 5 ;;
        tools/* | ui/*) echo 6 ;;
        *) echo 7 ;;
    esac
}

nomes=(base objetos tracador nucleo leitores comandos frentes "outside the program")

# Whether the file may reach the display file Lumivar (the layers above it, but not the readers).
alcanca_o_mundo() {
    (($2 != 4))
}
mapfile -t arquivos < <(git ls-files base objects tracer core scene mesh commands tools ui | grep -E '\.(h|cpp)$')

# The header that defines each class or struct of the library, for the forward declarations.
declare -A cabecalho
while IFS=: read -r arquivo _ linha; do
    if [[ "$linha" =~ ^(class|struct)[[:space:]]+([A-Za-z_][A-Za-z0-9_]*) ]]; then
        cabecalho[${BASH_REMATCH[2]}]=$arquivo
    fi
done < <(git grep -nE '^(class|struct) [A-Za-z_][A-Za-z0-9_]*( final)?( :[^;]*)? \{' -- \
    'base/*.h' 'objects/*.h' 'tracer/*.h' 'core/*.h' 'scene/*.h' 'mesh/*.h' 'commands/*.h' \
    'tools/*.h' 'ui/*.h')

achados=0
acusa() {
    echo "$1"
    achados=$((achados + 1))
}

for arquivo in "${arquivos[@]}"; do
    camada=$(camada_de "$arquivo")
    while IFS=: read -r numero linha; do
        if [[ "$linha" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
            incluido=${BASH_REMATCH[1]}
            outra=$(camada_de "$incluido")
            if ((outra > camada)); then
                acusa "$arquivo:$numero: ${nomes[camada]} includes $incluido (${nomes[outra]})"
            elif [[ "$incluido" == core/Ulumivar.h ]] && ! alcanca_o_mundo "$arquivo" "$camada"; then
                acusa "$arquivo:$numero: a reader includes the display file ($incluido)"
            fi
        elif [[ "$linha" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<(Q[A-Za-z]*)\> ]]; then
            if ((camada < 6)); then
                acusa "$arquivo:$numero: the library includes the Qt header ${BASH_REMATCH[1]}"
            fi
        elif [[ "$linha" =~ ^(class|struct)[[:space:]]+([A-Za-z_][A-Za-z0-9_]*)\; ]]; then
            definido=${cabecalho[${BASH_REMATCH[2]}]:-}
            if [[ -n "$definido" ]]; then
                outra=$(camada_de "$definido")
                if ((outra > camada)); then
                    acusa "$arquivo:$numero: ${nomes[camada]} declares ${BASH_REMATCH[2]} of $definido (${nomes[outra]})"
                elif [[ "$definido" == core/Ulumivar.h ]] && ! alcanca_o_mundo "$arquivo" "$camada"; then
                    acusa "$arquivo:$numero: a reader declares the display file (${BASH_REMATCH[2]})"
                fi
            fi
        fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include|^(class|struct) [A-Za-z_0-9]+;' \
        "$arquivo" || true)
done

if ((achados > 0)); then
    echo "$achados references run upward between the layers (see scripts/camadas.sh)"
    if ! $relata; then
        exit 1
    fi
fi
