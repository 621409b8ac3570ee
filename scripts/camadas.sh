#!/usr/bin/env bash
# Lists every include that runs upward between the layers of the program, and every forward
# declaration of a class of a higher layer (a call upward without an include), then exits with 1
# when there is one (with --relata, it only lists them and exits with 0). It also refuses a Qt
# header in the library. The layers, from the bottom:
#   0 base      value types and system helpers that know no graphic object: Matriz, Cor,
#               Progresso, the limited input and the outputs, the thread pool
#   1 objetos   the graphic objects (the triangulated ones of raytracing/ too), their storage, and
#               the world file format: what a world file holds (ConteudoMundo), read and written
#   2 tracador  the ray-tracing pass's shadow test, its hierarchy, and what the pass reads
#   3 nucleo    the display file Lumivar (view, projection, drawing, the pass) and what it draws on
#   4 arquivos  the scene reader, the mesh import's parent side and the file commands: they hand
#               a world's content to the display file
#   5 frentes   tools/ and ui/: the same library driven from the command line or from forms
# The scene reader and the mesh import return what a file holds and know nothing of the display
# file: in the layer arquivos, only the file commands (ComandosDeArquivo) reach Lumivar.
# A file's layer is that of its folder (core/ nucleo, objects/ objetos, raytracing/ arquivos,
# tools/ and ui/ frentes) unless the table below names it. A new file of the tracer or of the
# objects in raytracing/ must be named there, or the files that include it show up here.
set -euo pipefail
cd "$(dirname "$0")/.."

relata=false
if [[ "${1:-}" == "--relata" ]]; then
    relata=true
fi

camada_de() {
    case "$1" in
        core/Matriz.* | core/Tripla.h | core/Truncamento.h | core/InteiroExato.h | core/NumeroLeniente.* | \
            core/Progresso.* | core/Cancelamento.h | core/Descritor.h | core/ErroDoSistema.* | \
            core/EntradaLimitada.* | core/SaidaDeArquivo.* | core/SaidasReversiveis.* | \
            core/DesfazNoSinal.* | core/Direcao.h | core/Grade.h | objects/Cor.* | \
            objects/ErroMundo.h | objects/Resultado.h | raytracing/Paralelo.* | \
            raytracing/EmDuasPartes.h | raytracing/Pontosimples.h | raytracing/FonteDeBytes.h)
            echo 0 ;;
        core/TipoDeObjeto.* | core/ArquivoMundo.* | core/ConteudoMundo.h | \
            raytracing/Triangulo.* | raytracing/Objetotriangularizado.* | \
            raytracing/MontagemDeFacetas.* | raytracing/NormalDaFaceta.h | \
            raytracing/MalhaDeFacetas.h | raytracing/IdentidadesDasFacetas.* | \
            raytracing/VistaDoPonto.* | raytracing/VistaDoTriangulo.*)
            echo 1 ;;
        raytracing/TesteDeSombra.* | raytracing/HierarquiaDeCaixas.* | raytracing/Caixa.h | \
            raytracing/FaceDeSombra.h | raytracing/LadoDaLuz.* | raytracing/LimitesDeErro.* | \
            raytracing/CalculoVetorial.h | raytracing/NormaisDosVertices.* | \
            core/FacetaNaTela.h | core/FacetaNoPixel.h | core/EtapasDoTracado.h | \
            core/TemposDoTracado.h)
            echo 2 ;;
        objects/*) echo 1 ;;
        core/*) echo 3 ;;
        raytracing/*) echo 4 ;;
        tools/* | ui/*) echo 5 ;;
        *) echo 6 ;;
    esac
}

nomes=(base objetos tracador nucleo arquivos frentes "outside the program")

# Whether the file may reach the display file Lumivar (the layers above it, but not the readers).
alcanca_o_mundo() {
    local camada=$2
    case "$1" in
        raytracing/ComandosDeArquivo.*) return 0 ;;
    esac
    ((camada == 3 || camada == 5))
}
mapfile -t arquivos < <(git ls-files core objects raytracing tools ui | grep -E '\.(h|cpp)$')

# The header that defines each class or struct of the library, for the forward declarations.
declare -A cabecalho
while IFS=: read -r arquivo _ linha; do
    if [[ "$linha" =~ ^(class|struct)[[:space:]]+([A-Za-z_][A-Za-z0-9_]*) ]]; then
        cabecalho[${BASH_REMATCH[2]}]=$arquivo
    fi
done < <(git grep -nE '^(class|struct) [A-Za-z_][A-Za-z0-9_]*( final)?( :[^;]*)? \{' -- \
    'core/*.h' 'objects/*.h' 'raytracing/*.h' 'tools/*.h' 'ui/*.h')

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
            if ((camada < 5)); then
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
