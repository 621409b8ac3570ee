/*
 * Reads the command line of lumivar-render into an Opcoes; nothing is opened, drawn or written
 * here. leOpcoes walks the arguments with Leitor, looks up the row of each option in tabela(),
 * lets leValor check the value against the kind and bounds of the row, then calls the row's
 * constroi. That function either appends a step to opcoes.passos, where order matters, or sets a
 * field that holds for the whole run. The first error ends the reading and is returned as an
 * ErroDeUso. Rules that tie several options together are checked after the last argument. The help
 * text is joined from the same rows.
 */
#include "tools/OpcoesRender.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

#include "base/InteiroExato.h"
#include "core/PassoDaVista.h"
#include "core/Suavizacao.h"

namespace render {

namespace {

constexpr std::string_view uso = "usage: lumivar-render [OPTION]...";

// The help lines of the table's rows go between this text and fimDaAjuda; montaAjuda joins the
// three.
constexpr std::string_view inicioDaAjuda = R"(usage: lumivar-render [OPTION]...
Drives the Lumivar workbench without a screen: each option is one command of the main window,
applied in the order given, as a user would click.

)";

constexpr std::string_view fimDaAjuda = R"(
--open and --scene start a new world whose switches are all at their defaults (vector mode,
parallel projection, no clipping, every light component and shadows on, white ambient light,
flat shading), as in the window: give the switches after them. --size, --threads, --stats,
--antialias and the options of --frames hold for the whole run.
Output files are written as the run reaches them; when a file is refused later on, every output
of the run is taken back, so a failed run leaves the files as they were. A regular file (or the
file a symbolic link names) is replaced whole or not at all; a device, FIFO or socket is written
in place and cannot be taken back; a folder, a dangling or looping link and a file you may not
write are refused.

Exit status: 0 on success; 1 when a file is refused (the window's message on standard error);
2 on a usage error; 3 when the ray tracer's threads could not be started (the outputs of the run
are taken back).
)";

// The value of an option: the text after '=' in "--opcao=valor", else the next argument.
class Leitor {
  public:
    // Keeps a view of the arguments, not a copy, so the strings must outlive the reader.
    explicit Leitor(std::span<const std::string> argumentos) : argumentos(argumentos) {}

    bool fim() const { return i >= argumentos.size(); }

    // The next option's name; its value, when written with '=', is kept for valor().
    std::string_view proximaOpcao() {
        // The caller must have seen fim() false, since the index is not checked here. The name
        // returned is a view into the argument itself.
        std::string_view a = argumentos[i++];
        // Drops a joined value that the previous option left unread, so that it cannot pass to
        // this one.
        valorJunto.reset();
        // Only names with two dashes are split: "--output=a.png" works, while "-o=a.png" stays
        // whole, matches no row and is refused as an unknown option.
        if (a.starts_with("--")) {
            // The first '=' splits, so a value may hold others: "--save=a=b" gives the name
            // "--save" and the value "a=b".
            if (const auto igual = a.find('='); igual != std::string_view::npos) {
                valorJunto = std::string(a.substr(igual + 1));
                a = a.substr(0, igual);
            }
        }
        return a;
    }

    // A joined value comes first, and asking for it consumes it. Otherwise the next argument is
    // taken whatever it looks like, so "--open --save" reads "--save" as the file name; this also
    // lets negative numbers and "-" be values.
    std::optional<std::string> valor() {
        if (valorJunto) {
            // The exchange leaves the member empty; a plain move would leave the optional engaged,
            // and sobrouValor() would still answer true.
            return std::exchange(valorJunto, std::nullopt);
        }
        if (fim()) {
            return std::nullopt;
        }
        return argumentos[i++];
    }

    // The value was written with '=' but the option takes none.
    bool sobrouValor() const { return valorJunto.has_value(); }

  private:
    std::span<const std::string> argumentos;
    std::size_t i = 0;
    // Empty when no '=' was written, which differs from an empty string: "--open=" holds a value
    // of no characters.
    std::optional<std::string> valorJunto;
};

// Reads the whole of s as a finite float, or gives none. from_chars ignores the locale, so the
// decimal mark is a point, and it accepts neither leading spaces nor a leading '+'.
std::optional<float> real(std::string_view s) {
    float v = 0.0f;
    const auto [fim, erro] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The end pointer must reach the end of s, so "1.5x" is refused; "inf" and "nan" do parse and
    // are stopped by isfinite.
    if (s.empty() || erro != std::errc{} || fim != s.data() + s.size() || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

struct NomeDoMovimento {
    std::string_view nome;
    Vista::Movimento movimento;
};

// The action names of --view. The error message in vista() and the help row of --view spell the
// same names by hand, so a change here must be made there too.
constexpr std::array<NomeDoMovimento, 13> movimentos{{
    {"right", Vista::Movimento::direita},
    {"left", Vista::Movimento::esquerda},
    {"up", Vista::Movimento::cima},
    {"down", Vista::Movimento::baixo},
    {"forward", Vista::Movimento::frente},
    {"back", Vista::Movimento::traz},
    {"zoom-in", Vista::Movimento::zoomIn},
    {"zoom-out", Vista::Movimento::zoomOut},
    {"rotate-x", Vista::Movimento::rotacaoX},
    {"rotate-y", Vista::Movimento::rotacaoY},
    {"rotate-z", Vista::Movimento::rotacaoZ},
    {"fit", Vista::Movimento::enquadrar},
    {"home", Vista::Movimento::vistaInicial},
}};

// Splits ACTION:AMOUNT at the first colon and reads the amount by the kind of action. For
// "right:10" the name is "right" and the amount "10", kept as passo; for "rotate-x:45" the amount
// is kept as graus.
std::variant<Vista, ErroDeUso> vista(const std::string& texto) {
    const auto doisPontos = texto.find(':');
    // Without a colon doisPontos is npos, and substr then takes the whole text, which is how "fit"
    // is found.
    const std::string_view nome = std::string_view(texto).substr(0, doisPontos);
    const NomeDoMovimento* achado = nullptr;
    for (const auto& m : movimentos) {
        if (m.nome == nome) {
            achado = &m;
        }
    }
    // These two actions take no amount. The null test comes first because achado stays null for an
    // unknown name.
    const bool semQuantia =
        achado != nullptr && (achado->movimento == Vista::Movimento::enquadrar ||
                              achado->movimento == Vista::Movimento::vistaInicial);
    if (semQuantia && doisPontos == std::string::npos) {
        return Vista{achado->movimento};
    }
    // Catches an unknown name, an amount given to an action without one ("fit:5") and a missing
    // amount ("right"). Past this point achado is not null and the text has a colon.
    if (achado == nullptr || semQuantia || doisPontos == std::string::npos) {
        return ErroDeUso{"--view " + texto +
                         ": expected ACTION:AMOUNT with ACTION one of right, "
                         "left, up, down, forward, back, zoom-in, zoom-out, rotate-x, rotate-y, "
                         "rotate-z, or fit or home alone"};
    }
    const std::string_view quanto = std::string_view(texto).substr(doisPontos + 1);
    Vista v{achado->movimento};
    const bool giro = v.movimento == Vista::Movimento::rotacaoX ||
                      v.movimento == Vista::Movimento::rotacaoY ||
                      v.movimento == Vista::Movimento::rotacaoZ;
    // Angles are finite reals with no range check, so negative and fractional degrees pass; the
    // other actions go on to the integer step below.
    if (giro) {
        const auto graus = real(quanto);
        if (!graus) {
            return ErroDeUso{"--view " + texto + ": the angle must be a number of degrees"};
        }
        v.graus = *graus;
        return v;
    }
    const auto passo = inteiroExato(quanto);
    if (!passo) {
        return ErroDeUso{"--view " + texto + ": the step must be an integer (percent)"};
    }
    // The range is tested on the value as read, before the cast to int below, so that a huge
    // number cannot wrap into the accepted range.
    if (!passoDaVista::aceito(*passo)) {
        // The window's step box takes no other values.
        return ErroDeUso{"--view " + texto + ": " + std::string(passoDaVista::foraDaFaixa)};
    }
    v.passo = static_cast<int>(*passo);
    return v;
}

// Cuts one channel off the front of resto in each turn. For "1,0.5,0" the turns read "1", then
// "0.5", then "0", and leave resto as "0.5,0", then "0", then empty.
std::variant<CorDaLuzAmbiente, ErroDeUso> cor(const std::string& texto) {
    std::array<float, 3> canais{};
    std::string_view resto = texto;
    for (std::size_t c = 0; c < canais.size(); ++c) {
        const auto virgula = resto.find(',');
        const bool ultimo = c + 1 == canais.size();
        // The first two channels must be followed by a comma and the last must not. So "1,0" fails
        // at the second channel and "1,0,0,0" at the third.
        if (ultimo != (virgula == std::string_view::npos)) {
            return ErroDeUso{"--ambient-color " + texto + ": expected three reals R,G,B"};
        }
        // On the last channel virgula is npos and substr takes what is left. An empty channel, as
        // in "1,,0", is refused by real().
        const auto canal = real(resto.substr(0, virgula));
        if (!canal || *canal < 0.0f || *canal > 1.0f) {
            return ErroDeUso{"--ambient-color " + texto +
                             ": each channel must be a real from 0 to 1"};
        }
        canais[c] = *canal;
        resto = ultimo ? std::string_view{} : resto.substr(virgula + 1);
    }
    return CorDaLuzAmbiente{canais[0], canais[1], canais[2]};
}

// A whole number from minimo to maximo, or the error that names the option.
std::variant<int, ErroDeUso> inteiroEntre(std::string_view opcao, const std::string& texto,
                                          long long minimo, long long maximo) {
    const auto v = inteiroExato(texto);
    if (!v || *v < minimo || *v > maximo) {
        return ErroDeUso{std::string(opcao) + " " + texto + ": expected an integer from " +
                         std::to_string(minimo) + " to " + std::to_string(maximo)};
    }
    // The bounds must themselves fit in an int for this cast to keep the value; both are
    // inclusive.
    return static_cast<int>(*v);
}

// What an option's value must be before its row builds anything.
enum class Valor {
    nenhum,   // a switch: "--opcao=x" is refused
    arquivo,  // a file name, not empty
    texto,    // read further by the row itself
    inteiro,  // a whole number within the row's bounds
};

// An option as read: the words written (for messages) and its value.
struct Lido {
    std::string opcao;
    std::string escrito;  // the option and its value, as a step shows it
    // The value without the option's name; stays empty for a switch.
    std::string texto;
    // Set by leValor for rows of kind Valor::inteiro and 0 for the others, so a row that uses it
    // must be of that kind.
    int numero = 0;
};

using Construtor = std::optional<ErroDeUso> (*)(const Lido& lido, Opcoes& opcoes);

// One row of the command line: the option's name, the kind of its value (with the bounds of a
// whole number), what it builds, and its lines of --help (empty when the line of an earlier row
// already shows it).
struct Opcao {
    std::string_view nome;
    Valor valor;
    // Called after leValor has accepted the value, so it need not repeat the checks on kind and
    // bounds; it gives an error only for rules of its own.
    Construtor constroi;
    std::string_view ajuda;
    // Both bounds are read only for Valor::inteiro. A row of that kind that left them out would
    // accept nothing but 0.
    long long minimo = 0;
    long long maximo = 0;
};

// A step of the run whose action does not depend on the value.
template <auto acao>
std::optional<ErroDeUso> fixo(const Lido& lido, Opcoes& opcoes) {
    // The step is a template argument, so each instance is a plain function that fits in
    // Construtor, with nothing captured. A step type used this way must be usable as a constant
    // template argument.
    opcoes.passos.push_back({lido.escrito, acao});
    return std::nullopt;
}

// A step on the file that the value names.
template <class A>
std::optional<ErroDeUso> comArquivo(const Lido& lido, Opcoes& opcoes) {
    // The name is stored and the file is not looked at, so a missing file comes to light when the
    // run reaches this step, not as a usage error.
    opcoes.passos.push_back({lido.escrito, A{lido.texto}});
    return std::nullopt;
}

// A mesh import of the file the value names, fitted into the window or as the file places it.
template <bool ajusta>
std::optional<ErroDeUso> importa(const Lido& lido, Opcoes& opcoes) {
    opcoes.passos.push_back({lido.escrito, ImportaMalha{lido.texto, ajusta}});
    return std::nullopt;
}

// A step of the number that the value gives.
template <class A>
std::optional<ErroDeUso> comNumero(const Lido& lido, Opcoes& opcoes) {
    opcoes.passos.push_back({lido.escrito, A{lido.numero}});
    return std::nullopt;
}

// A step whose value is read by its own reader (a colour, a move of the view).
template <class A, std::variant<A, ErroDeUso> (*leitura)(const std::string&)>
std::optional<ErroDeUso> lidoPor(const Lido& lido, Opcoes& opcoes) {
    auto v = leitura(lido.texto);
    // The reader's message already names its option and shows the text, so it is passed on
    // unchanged.
    if (auto* e = std::get_if<ErroDeUso>(&v)) {
        return *e;
    }
    opcoes.passos.push_back({lido.escrito, std::get<A>(v)});
    return std::nullopt;
}

// Like the other settings of the whole run, this overwrites a field and adds no step: its place
// among the steps is not recorded, and with "--size 100 --size 200" the last one holds.
std::optional<ErroDeUso> lado(const Lido& lido, Opcoes& opcoes) {
    opcoes.lado = lido.numero;
    return std::nullopt;
}

std::optional<ErroDeUso> suavizacao(const Lido& lido, Opcoes& opcoes) {
    // The row limits this number alone; its product with the side waits for the end of leOpcoes,
    // since --size may come later.
    opcoes.suavizacao = lido.numero;
    return std::nullopt;
}

std::optional<ErroDeUso> threads(const Lido& lido, Opcoes& opcoes) {
    opcoes.threads = lido.numero;
    return std::nullopt;
}

std::optional<ErroDeUso> limiteDeEntrada(const Lido& lido, Opcoes& opcoes) {
    const auto tamanho = leTamanho(lido.texto);
    if (!tamanho) {
        return ErroDeUso{lido.escrito +
                         ": expected a size in bytes from 1 to 1T, with an optional suffix K, M, "
                         "G or T"};
    }
    opcoes.limiteDeEntrada = *tamanho;
    return std::nullopt;
}

std::optional<ErroDeUso> quadros(const Lido& lido, Opcoes& opcoes) {
    // A failed read leaves the field empty, and the error returned below makes leOpcoes discard
    // the whole Opcoes, so the empty value is never taken for a missing --frames.
    opcoes.quadros = SequenciaDeQuadros::leFaixa(lido.texto);
    if (!opcoes.quadros) {
        return ErroDeUso{lido.escrito + ": expected A-B or A-B:S, frame numbers from 0 to " +
                         std::to_string(SequenciaDeQuadros::maximoDeQuadro) +
                         " with A <= B and a step S >= 1"};
    }
    return std::nullopt;
}

std::optional<ErroDeUso> fatia(const Lido& lido, Opcoes& opcoes) {
    opcoes.fatia = SequenciaDeQuadros::leFaixa(lido.texto);
    // The reader is the one --frames uses and also accepts a step, so a range such as "0-9:2"
    // parses and has to be refused here.
    if (!opcoes.fatia || opcoes.fatia->passo != 1) {
        return ErroDeUso{lido.escrito + ": expected A-B, frame numbers from 0 to " +
                         std::to_string(SequenciaDeQuadros::maximoDeQuadro) + " with A <= B"};
    }
    return std::nullopt;
}

std::optional<ErroDeUso> giro(const Lido& lido, Opcoes& opcoes) {
    // The row's kind is Valor::texto because the angle is a real; a negative one is accepted.
    const auto graus = real(lido.texto);
    if (!graus) {
        return ErroDeUso{lido.escrito + ": the angle must be a number of degrees"};
    }
    opcoes.giro = *graus;
    return std::nullopt;
}

std::optional<ErroDeUso> pulaExistentes(const Lido&, Opcoes& opcoes) {
    opcoes.pulaExistentes = true;
    return std::nullopt;
}

std::optional<ErroDeUso> estatisticas(const Lido&, Opcoes& opcoes) {
    opcoes.estatisticas = true;
    return std::nullopt;
}

std::optional<ErroDeUso> semLuzPadrao(const Lido&, Opcoes& opcoes) {
    opcoes.luzPadrao = false;
    return std::nullopt;
}

std::optional<ErroDeUso> ajuda(const Lido&, Opcoes& opcoes) {
    // Only a flag is set and the reading goes on, so a later mistake still wins: "--help --bogus"
    // gives the usage error.
    opcoes.ajuda = true;
    return std::nullopt;
}

using Q = ComponenteDeLuz::Qual;
// Upper bound of both the --tick count and the --animate index, and small enough for a 32-bit int.
// Whether an object has that index cannot be known while options are read.
constexpr long long maximoDeTiques = 1'000'000'000;

// What goes into the world: files, scenes, meshes.
std::vector<Opcao> opcoesDeEntrada() {
    return {
        {"--world", Valor::arquivo, comArquivo<AdicionaMundo>,
         "  --world FILE         append the objects of a world file (like \"Adicionar objetos do "
         "arquivo...\")\n"},
        {"--open", Valor::arquivo, comArquivo<AbreMundo>,
         "  --open FILE          like \"Abrir...\": a new world, then the file's objects (and, "
         "from a\n"
         "                       version 202 file, its ambient light colour)\n"},
        {"--scene", Valor::arquivo, comArquivo<AbreCena>,
         "  --scene FILE         load a ray-tracing scene description (like \"Abrir descrição do "
         "ray tracing...\")\n"},
        {"--import", Valor::arquivo, importa<true>,
         "  --import FILE        import a mesh (.obj, .stl, .ply, .gltf, .glb, .off, .fbx, "
         ".dae, .3ds and every\n"
         "                       other format of the README's list) as triangulated objects\n"
         "                       fitted into the window (like \"Importar malha...\")\n"},
        {"--import-as-is", Valor::arquivo, importa<false>,
         "  --import-as-is FILE  the same, keeping the file's own coordinates; into a world "
         "without light\n"
         "                       points, either also adds a white one above and to the left of "
         "the eye\n"},
        {"--no-default-light", Valor::nenhum, semLuzPadrao,
         "  --no-default-light   imports add no light point; holds for the whole run\n"},
    };
}

// How the world is seen and lit, and animated.
std::vector<Opcao> opcoesDaVista() {
    // Each switch has a row for either state, and both build the same step type with the opposite
    // flag; when both are given, both become steps, applied in the order written.
    return {
        {"--perspective", Valor::nenhum, fixo<Projecao{false}>, "  --perspective | --parallel\n"},
        {"--parallel", Valor::nenhum, fixo<Projecao{true}>, ""},
        {"--clipping", Valor::nenhum, fixo<Recorte{true}>, "  --clipping | --no-clipping\n"},
        {"--no-clipping", Valor::nenhum, fixo<Recorte{false}>, ""},
        {"--raytrace", Valor::nenhum, fixo<ModoRayTracing{true}>, "  --raytrace | --vector\n"},
        {"--vector", Valor::nenhum, fixo<ModoRayTracing{false}>, ""},
        {"--no-ambient", Valor::nenhum, fixo<ComponenteDeLuz{Q::ambiente, false}>,
         "  --no-ambient --no-diffuse --no-specular --no-shadow   (and --ambient --diffuse "
         "--specular --shadow)\n"},
        {"--no-diffuse", Valor::nenhum, fixo<ComponenteDeLuz{Q::difusa, false}>, ""},
        {"--no-specular", Valor::nenhum, fixo<ComponenteDeLuz{Q::especular, false}>, ""},
        {"--no-shadow", Valor::nenhum, fixo<ComponenteDeLuz{Q::sombra, false}>, ""},
        {"--ambient", Valor::nenhum, fixo<ComponenteDeLuz{Q::ambiente, true}>, ""},
        {"--diffuse", Valor::nenhum, fixo<ComponenteDeLuz{Q::difusa, true}>, ""},
        {"--specular", Valor::nenhum, fixo<ComponenteDeLuz{Q::especular, true}>, ""},
        {"--shadow", Valor::nenhum, fixo<ComponenteDeLuz{Q::sombra, true}>, ""},
        {"--smooth", Valor::nenhum, fixo<ComponenteDeLuz{Q::suave, true}>,
         "  --smooth | --flat          smooth shading of triangulated objects (\"Sombreamento "
         "suave\"): each\n"
         "                             facet's normal interpolated from vertex normals made "
         "from the\n"
         "                             facets (crease angle 60 degrees); off by default\n"},
        {"--flat", Valor::nenhum, fixo<ComponenteDeLuz{Q::suave, false}>, ""},
        {"--ambient-color", Valor::texto, lidoPor<CorDaLuzAmbiente, cor>,
         "  --ambient-color R,G,B      ambient light colour as three reals (0..1)\n"},
        {"--view", Valor::texto, lidoPor<Vista, vista>,
         "  --view ACTION:AMOUNT       right|left|up|down|forward|back|zoom-in|zoom-out with an "
         "integer step\n"
         "                             (percent, 1 to 30); rotate-x|rotate-y|rotate-z with an "
         "angle in degrees\n"
         "  --view fit | --view home   like \"Enquadrar\" (everything in view) and \"Vista "
         "inicial\"\n"},
        {"--animate", Valor::inteiro, comNumero<Animacao>,
         "  --animate INDEX            toggle the animation flag of the object at INDEX (from 0)\n",
         0, maximoDeTiques},
        {"--tick", Valor::inteiro, comNumero<Tiques>,
         "  --tick N                   run N animation steps\n", 0, maximoDeTiques},
    };
}

// The pictures and world files written.
std::vector<Opcao> opcoesDeSaida() {
    return {
        {"-o", Valor::arquivo, comArquivo<Figura>,
         "  -o, --output FILE.png      write the picture that the viewport shows at that point "
         "(439 x 439,\n"
         "                             or the side that --size gives)\n"},
        {"--output", Valor::arquivo, comArquivo<Figura>, ""},
        {"--save", Valor::arquivo, comArquivo<SalvaMundo>,
         "  --save FILE                write the world file (like \"Salvar Como...\"): version 201 "
         "when\n"
         "                             every object is black and the ambient light is white, else "
         "version\n"
         "                             202, which also keeps every object's colour and the ambient "
         "colour\n"
         "                             (for -o and --save, FILE \"-\" is standard output)\n"},
        {"--size", Valor::inteiro, lado,
         "  --size N                   side of the viewport and of every picture, 64 to 8192 "
         "(default\n"
         "                             439): the same view, its margin and mapped square scaled "
         "by N / 439;\n"
         "                             holds for the whole run\n",
         GeometriaViewport::ladoMinimo, GeometriaViewport::ladoMaximo},
        {"--antialias", Valor::inteiro, suavizacao,
         "  --antialias K              every picture drawn with K x K samples per pixel (1 to 4, "
         "default 1):\n"
         "                             drawn at K times the side and each block of K x K "
         "pixels averaged;\n"
         "                             K times the side must be at most 8192; holds for the "
         "whole run\n",
         1, suavizacao::maximo},
    };
}

// The run itself: threads, frames, what it reports, its limits.
std::vector<Opcao> opcoesDaExecucao() {
    return {
        {"--threads", Valor::inteiro, threads,
         "  --threads N                worker threads of the ray tracer (default: all cores); "
         "the picture\n"
         "                             never depends on it\n",
         1, maximoDeThreads},
        {"--frames", Valor::texto, quadros,
         "  --frames A-B[:S]           an animation: the steps before the last -o set up frame A, "
         "and that\n"
         "                             -o, whose name holds a run of '#' (name_####.png), writes "
         "frames A\n"
         "                             to B (every S-th one), the '#'s replaced by the frame "
         "number with\n"
         "                             zeros in front; each frame is one animation step (--tick "
         "1) after\n"
         "                             the one before it\n"},
        {"--turntable", Valor::texto, giro,
         "  --turntable DEGREES        with --frames: the window also orbits the objects' centre "
         "(about\n"
         "                             its own vertical) by DEGREES over the range, frame A "
         "unturned\n"},
        {"--slice", Valor::texto, fatia,
         "  --slice C-D                with --frames: write only the frames from C to D, each "
         "the very\n"
         "                             picture of the whole run (one task of a render farm)\n"},
        {"--skip-existing", Valor::nenhum, pulaExistentes,
         "  --skip-existing            with --frames: leave the frames already written (an "
         "interrupted\n"
         "                             run resumes); every frame is written whole or not at all "
         "and stays\n"
         "                             when a later one fails\n"},
        {"--stats", Valor::nenhum, estatisticas,
         "  --stats                    print what was drawn and how long each redraw took, on "
         "standard error\n"
         "                             (each picture's time runs from the end of the one before "
         "it in the\n"
         "                             same step, or from the step's start); with --frames, one "
         "line of\n"
         "                             JSON per frame: {\"frame\":N,\"file\":\"...\","
         "\"ms\":T}, and\n"
         "                             \"skipped\":true for a frame left by --skip-existing; at "
         "the end,\n"
         "                             the peak resident memory of the run (its mesh-reading "
         "processes apart)\n"},
        {"--input-limit", Valor::texto, limiteDeEntrada,
         "  --input-limit SIZE         refuse a world file or scene bigger than SIZE bytes (suffix "
         "K, M,\n"
         "                             G or T for KiB, MiB, GiB, TiB; default 2G, at most 1T), and "
         "a mesh\n"
         "                             file bigger than SIZE (default 1G) or with more than 20 "
         "million\n"
         "                             facets per GiB of SIZE (at least 20 million); holds for the "
         "whole run\n"},
        {"-h", Valor::nenhum, ajuda, "  -h, --help\n"},
        {"--help", Valor::nenhum, ajuda, ""},
    };
}

// The rows are built at the first call and never change afterwards, so pointers to them, as
// procura() returns, and the views of their texts stay valid.
const std::vector<Opcao>& tabela() {
    static const std::vector<Opcao> opcoes = [] {
        std::vector<Opcao> todas = opcoesDeEntrada();
        // The groups are joined in the order in which --help prints them: input, view, output,
        // run. Moving a group or a row moves its help lines too.
        for (auto&& grupo : {opcoesDaVista(), opcoesDeSaida(), opcoesDaExecucao()}) {
            todas.insert(todas.end(), grupo.begin(), grupo.end());
        }
        return todas;
    }();
    return opcoes;
}

// Names must match exactly, dashes included: "--out" is not taken for "--output". Null means that
// no row has the name.
const Opcao* procura(std::string_view nome) {
    for (const auto& o : tabela()) {
        if (o.nome == nome) {
            return &o;
        }
    }
    return nullptr;
}

// The value that the row asks for, checked; for a switch, nothing may come with it.
std::optional<ErroDeUso> leValor(const Opcao& opcao, Leitor& leitor, Lido& lido) {
    if (opcao.valor == Valor::nenhum) {
        // Refuses "--raytrace=1". Written as "--raytrace 1", the "1" is left for the next turn of
        // leOpcoes, which reports it as an unexpected argument.
        if (leitor.sobrouValor()) {
            return ErroDeUso{lido.opcao + " takes no value"};
        }
        lido.escrito = lido.opcao;
        return std::nullopt;
    }
    auto v = leitor.valor();
    // Happens when the option was the last argument and had no '='. An empty value is not this
    // case; it is judged by the kind of the row.
    if (!v) {
        return ErroDeUso{lido.opcao + " needs a value"};
    }
    lido.texto = std::move(*v);
    // Both spellings end up the same here: "--size=600" and "--size 600" are shown as "--size
    // 600".
    lido.escrito = lido.opcao + " " + lido.texto;
    if (opcao.valor == Valor::arquivo && lido.texto.empty()) {
        return ErroDeUso{lido.opcao + " needs a file name"};
    }
    if (opcao.valor == Valor::inteiro) {
        auto n = inteiroEntre(lido.opcao, lido.texto, opcao.minimo, opcao.maximo);
        if (auto* e = std::get_if<ErroDeUso>(&n)) {
            return *e;
        }
        lido.numero = std::get<int>(n);
    }
    return std::nullopt;
}

// --turntable, --slice and --skip-existing need --frames, which needs its frame output last.
std::optional<ErroDeUso> confereQuadros(const Opcoes& opcoes) {
    // Without --frames the three options that depend on it have nothing to act on and are refused
    // rather than ignored.
    if (!opcoes.quadros) {
        if (opcoes.giro || opcoes.fatia || opcoes.pulaExistentes) {
            return ErroDeUso{"--turntable, --slice and --skip-existing need --frames"};
        }
        return std::nullopt;
    }
    // back() may not be called on an empty vector, hence the test. Last means the last step, not
    // the last argument: --stats may follow the -o because it adds no step, while a --save after
    // it makes this null.
    const Figura* ultima =
        opcoes.passos.empty() ? nullptr : std::get_if<Figura>(&opcoes.passos.back().acao);
    // A single '#' is enough to pass this test.
    if (ultima == nullptr || ultima->arquivo.find('#') == std::string::npos) {
        return ErroDeUso{
            "--frames needs the last step to be -o NAME with a run of '#' in NAME "
            "(name_####.png), where the frame numbers go"};
    }
    return std::nullopt;
}

std::string montaAjuda() {
    std::string texto(inicioDaAjuda);
    for (const auto& o : tabela()) {
        texto += o.ajuda;
    }
    return texto += fimDaAjuda;
}

}  // namespace

// Reads a byte count with an optional binary suffix. "2G" gives the unit 2^30 and the digits "2",
// so 2147483648; the result lies between 1 and 2^40.
std::optional<std::uint64_t> leTamanho(std::string_view texto) {
    std::uint64_t unidade = 1;
    if (!texto.empty()) {
        // The suffixes match in upper case. Any other last character stays in the text, for
        // inteiroExato to judge with the rest.
        switch (texto.back()) {
            case 'K':
                unidade = std::uint64_t{1} << 10;
                break;
            case 'M':
                unidade = std::uint64_t{1} << 20;
                break;
            case 'G':
                unidade = std::uint64_t{1} << 30;
                break;
            case 'T':
                unidade = std::uint64_t{1} << 40;
                break;
            default:
                break;
        }
        // A unit of 1 means that no suffix was found, so the last character is a part of the
        // number and must stay.
        if (unidade != 1) {
            texto.remove_suffix(1);
        }
    }
    const auto n = inteiroExato(texto);
    constexpr std::uint64_t maximo = std::uint64_t{1} << 40;
    // Dividing the maximum by the unit avoids a product that could overflow. With G the quotient
    // is 1024, so "1024G" passes and "1025G" does not. The test for less than 1 comes first
    // because a negative number would turn huge in the unsigned cast.
    if (!n || *n < 1 || static_cast<std::uint64_t>(*n) > maximo / unidade) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(*n) * unidade;
}

std::string_view linhaDeUso() {
    return uso;
}

std::string_view textoDeAjuda() {
    // Built once and kept for the life of the program, because the view returned points into it.
    static const std::string texto = montaAjuda();
    return texto;
}

std::variant<Opcoes, ErroDeUso> leOpcoes(std::span<const std::string> argumentos) {
    Opcoes opcoes;
    Leitor leitor(argumentos);
    while (!leitor.fim()) {
        // A fresh Lido for each option, so that no text or number of the one before is carried
        // over.
        Lido lido;
        lido.opcao = leitor.proximaOpcao();
        const Opcao* opcao = procura(lido.opcao);
        if (opcao == nullptr) {
            // The leading dash chooses the wording: "--bogus" is an unknown option, "mundo.txt" an
            // unexpected argument, as when a file name is given without its option.
            return ErroDeUso{lido.opcao.starts_with("-") ? "unknown option " + lido.opcao
                                                         : "unexpected argument " + lido.opcao};
        }
        if (auto erro = leValor(*opcao, leitor, lido)) {
            return *erro;
        }
        // leValor must have run before this, since the constructors read texto, numero and escrito
        // from lido.
        if (auto erro = opcao->constroi(lido, opcoes)) {
            return *erro;
        }
    }
    // Waits for the end of the loop because --frames may come after the options that need it, as
    // in "--turntable 360 --frames 0-9", and because the last step is not known before.
    if (auto erro = confereQuadros(opcoes)) {
        return *erro;
    }
    // Multiplied as long long, so the product cannot overflow an int. K = 4 with a side of 2048
    // gives 8192 and passes; K = 3 with 4096 gives 12288 and is refused.
    if (static_cast<long long>(opcoes.suavizacao) * opcoes.lado > GeometriaViewport::ladoMaximo) {
        return ErroDeUso{"--antialias " + std::to_string(opcoes.suavizacao) + " with --size " +
                         std::to_string(opcoes.lado) + ": K times the side must be at most " +
                         std::to_string(GeometriaViewport::ladoMaximo)};
    }
    return opcoes;
}

}  // namespace render
