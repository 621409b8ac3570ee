#pragma once
// The command line of lumivar-render, read into the steps it asks for. Each step is one command
// of the main window, to be applied in the order given; --size, --threads and --stats hold for the
// whole run wherever they stand. Reading checks every option and number before anything runs, so a
// usage error never touches a file.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/GeometriaViewport.h"
#include "core/SequenciaDeQuadros.h"

namespace render {

struct AdicionaMundo {  // "A&dicionar objetos do arquivo..."
    std::string arquivo;
};
struct AbreMundo {  // "&Abrir..."
    std::string arquivo;
};
struct AbreCena {  // "Abrir descrição do ray tracing..."
    std::string arquivo;
};
struct ImportaMalha {  // "Importar malha..."
    std::string arquivo;
    bool ajusta;  // fitted into the window (--import) or the file's coordinates (--import-as-is)
};
struct Projecao {  // "Paralela" / "Perspectiva"
    bool paralela;
};
struct Recorte {  // "Ativar Clipping"
    bool ativo;
};
struct ModoRayTracing {  // "Modo Ray-Tracing"
    bool ativo;
};
struct ComponenteDeLuz {  // "Ambiente", "Difusa", "Especular", "Sombra", "Sombreamento suave"
    enum class Qual { ambiente, difusa, especular, sombra, suave };
    Qual qual;
    bool ligado;
};
struct CorDaLuzAmbiente {  // "Cor da luz ambiente"
    float vermelho, verde, azul;
};
struct Vista {  // the navigation buttons
    enum class Movimento {
        direita,
        esquerda,
        cima,
        baixo,
        frente,
        traz,
        zoomIn,
        zoomOut,
        rotacaoX,
        rotacaoY,
        rotacaoZ,
        enquadrar,    // "Enquadrar": everything in view
        vistaInicial  // "Vista inicial": the window as at start-up
    };
    Movimento movimento;
    int passo = 0;       // percent, for moves and zooms
    float graus = 0.0f;  // for rotations
};
struct Animacao {  // "Animar" on the object list's line
    int indice;
};
struct Tiques {  // the animation timer
    int quantos;
};
struct Figura {  // the viewport's picture, as PNG
    std::string arquivo;
};
struct SalvaMundo {  // "Salvar &Como..."
    std::string arquivo;
};

using Acao = std::variant<AdicionaMundo, AbreMundo, AbreCena, ImportaMalha, Projecao, Recorte,
                          ModoRayTracing, ComponenteDeLuz, CorDaLuzAmbiente, Vista, Animacao,
                          Tiques, Figura, SalvaMundo>;

struct Passo {
    std::string opcao;  // as written, e.g. "--view rotate-y:30", for messages
    Acao acao;
};

// The frames of an animation, from inicio to fim (both included), every passo-th one written.
using Quadros = SequenciaDeQuadros::Faixa;

struct Opcoes {
    std::vector<Passo> passos;
    // --frames: the last step is then an -o whose name holds a run of '#', the frame sequence
    // (QuadrosDaAnimacao); the steps before it set up frame `inicio`.
    std::optional<Quadros> quadros;
    std::optional<Quadros> fatia;              // --slice: only the frames of this range are written
    std::optional<float> giro;                 // --turntable: degrees of the orbit over the range
    bool pulaExistentes = false;               // --skip-existing
    int suavizacao = 1;                        // --antialias: K x K samples per pixel
    std::optional<int> threads;                // none: every core
    int lado = GeometriaViewport::ladoPadrao;  // side of the viewport and the pictures
    std::optional<std::uint64_t> limiteDeEntrada;  // bytes; none: the library's default
    bool estatisticas = false;
    // A mesh imported into a world without light points brings a white light point
    // (--no-default-light: the world stays as it is).
    bool luzPadrao = true;
    bool ajuda = false;
};

struct ErroDeUso {
    std::string mensagem;
};

// The arguments after the program name.
std::variant<Opcoes, ErroDeUso> leOpcoes(std::span<const std::string> argumentos);

// One line: "usage: lumivar-render [OPTION]...".
std::string_view linhaDeUso();
// The whole --help text.
std::string_view textoDeAjuda();

// The value of --input-limit: a number of bytes, or of KiB, MiB, GiB or TiB with the suffix K,
// M, G or T; from 1 byte to 1 TiB.
std::optional<std::uint64_t> leTamanho(std::string_view texto);

// The largest value that --threads takes.
inline constexpr int maximoDeThreads = 256;

}  // namespace render
