#include "tools/OpcoesRender.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace render {

namespace {

constexpr std::string_view uso = "usage: lumivar-render [OPTION]...";

constexpr std::string_view ajuda = R"(usage: lumivar-render [OPTION]...
Drives the Lumivar workbench without a screen: each option is one command of the main window,
applied in the order given, as a user would click.

  --world FILE         append the objects of a world file (like "Adicionar objetos do arquivo...")
  --open FILE          like "Abrir...": a new world, then the file's objects
  --scene FILE         load a ray-tracing scene description (like "Abrir descrição do ray tracing...")
  --perspective | --parallel
  --clipping | --no-clipping
  --raytrace | --vector
  --no-ambient --no-diffuse --no-specular --no-shadow   (and --ambient --diffuse --specular --shadow)
  --ambient-color R,G,B      ambient light colour as three reals (0..1)
  --view ACTION:AMOUNT       right|left|up|down|forward|back|zoom-in|zoom-out with an integer step
                             (percent, 1 to 30); rotate-x|rotate-y|rotate-z with an angle in degrees
  --animate INDEX            toggle the animation flag of the object at INDEX (from 0)
  --tick N                   run N animation steps
  -o, --output FILE.png      write the 439 x 439 picture that the viewport shows at that point
  --save FILE                write the world file (like "Salvar Como...")
                             (for -o and --save, FILE "-" is standard output)
  --threads N                worker threads of the ray tracer (default: all cores); the picture
                             never depends on it
  --stats                    print what was drawn and how long each redraw took, on standard error
                             (each picture's time runs from the end of the one before it in the
                             same step, or from the step's start)
  --input-limit SIZE         refuse a world file or scene bigger than SIZE bytes (suffix K, M
                             or G for KiB, MiB, GiB; default 2G); holds for the whole run
  -h, --help

--open and --scene start a new world whose switches are all at their defaults (vector mode,
parallel projection, no clipping, every light component and shadows on, white ambient light),
as in the window: give the switches after them. --threads and --stats hold for the whole run.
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
    explicit Leitor(std::span<const std::string> argumentos) : argumentos(argumentos) {}

    bool fim() const { return i >= argumentos.size(); }

    // The next option's name; its value, when written with '=', is kept for valor().
    std::string_view proximaOpcao() {
        std::string_view a = argumentos[i++];
        valorJunto.reset();
        if (a.starts_with("--")) {
            if (const auto igual = a.find('='); igual != std::string_view::npos) {
                valorJunto = std::string(a.substr(igual + 1));
                a = a.substr(0, igual);
            }
        }
        return a;
    }

    std::optional<std::string> valor() {
        if (valorJunto) {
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
    std::optional<std::string> valorJunto;
};

std::optional<long long> inteiro(std::string_view s) {
    long long v = 0;
    const auto [fim, erro] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || erro != std::errc{} || fim != s.data() + s.size()) {
        return std::nullopt;
    }
    return v;
}

std::optional<float> real(std::string_view s) {
    float v = 0.0f;
    const auto [fim, erro] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || erro != std::errc{} || fim != s.data() + s.size() || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

struct Interruptor {
    std::string_view nome;
    Acao acao;
};

const std::array<Interruptor, 14>& interruptores() {
    using Q = ComponenteDeLuz::Qual;
    static const std::array<Interruptor, 14> tabela{{
        {"--perspective", Projecao{false}},
        {"--parallel", Projecao{true}},
        {"--clipping", Recorte{true}},
        {"--no-clipping", Recorte{false}},
        {"--raytrace", ModoRayTracing{true}},
        {"--vector", ModoRayTracing{false}},
        {"--ambient", ComponenteDeLuz{Q::ambiente, true}},
        {"--no-ambient", ComponenteDeLuz{Q::ambiente, false}},
        {"--diffuse", ComponenteDeLuz{Q::difusa, true}},
        {"--no-diffuse", ComponenteDeLuz{Q::difusa, false}},
        {"--specular", ComponenteDeLuz{Q::especular, true}},
        {"--no-specular", ComponenteDeLuz{Q::especular, false}},
        {"--shadow", ComponenteDeLuz{Q::sombra, true}},
        {"--no-shadow", ComponenteDeLuz{Q::sombra, false}},
    }};
    return tabela;
}

struct NomeDoMovimento {
    std::string_view nome;
    Vista::Movimento movimento;
};

constexpr std::array<NomeDoMovimento, 11> movimentos{{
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
}};

std::variant<Vista, ErroDeUso> vista(const std::string& texto) {
    const auto doisPontos = texto.find(':');
    const std::string_view nome = std::string_view(texto).substr(0, doisPontos);
    const NomeDoMovimento* achado = nullptr;
    for (const auto& m : movimentos) {
        if (m.nome == nome) {
            achado = &m;
        }
    }
    if (achado == nullptr || doisPontos == std::string::npos) {
        return ErroDeUso{"--view " + texto +
                         ": expected ACTION:AMOUNT with ACTION one of right, "
                         "left, up, down, forward, back, zoom-in, zoom-out, rotate-x, rotate-y, "
                         "rotate-z"};
    }
    const std::string_view quanto = std::string_view(texto).substr(doisPontos + 1);
    Vista v{achado->movimento};
    const bool giro = v.movimento == Vista::Movimento::rotacaoX ||
                      v.movimento == Vista::Movimento::rotacaoY ||
                      v.movimento == Vista::Movimento::rotacaoZ;
    if (giro) {
        const auto graus = real(quanto);
        if (!graus) {
            return ErroDeUso{"--view " + texto + ": the angle must be a number of degrees"};
        }
        v.graus = *graus;
        return v;
    }
    const auto passo = inteiro(quanto);
    if (!passo) {
        return ErroDeUso{"--view " + texto + ": the step must be an integer (percent)"};
    }
    if (*passo < 1 || *passo > 30) {
        // The window's step box takes no other values.
        return ErroDeUso{"--view " + texto + ": O passo deve estar entre 1% e 30%"};
    }
    v.passo = static_cast<int>(*passo);
    return v;
}

std::variant<CorDaLuzAmbiente, ErroDeUso> cor(const std::string& texto) {
    std::array<float, 3> canais{};
    std::string_view resto = texto;
    for (std::size_t c = 0; c < canais.size(); ++c) {
        const auto virgula = resto.find(',');
        const bool ultimo = c + 1 == canais.size();
        if (ultimo != (virgula == std::string_view::npos)) {
            return ErroDeUso{"--ambient-color " + texto + ": expected three reals R,G,B"};
        }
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
    const auto v = inteiro(texto);
    if (!v || *v < minimo || *v > maximo) {
        return ErroDeUso{std::string(opcao) + " " + texto + ": expected an integer from " +
                         std::to_string(minimo) + " to " + std::to_string(maximo)};
    }
    return static_cast<int>(*v);
}

}  // namespace

std::optional<std::uint64_t> leTamanho(std::string_view texto) {
    std::uint64_t unidade = 1;
    if (!texto.empty()) {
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
            default:
                break;
        }
        if (unidade != 1) {
            texto.remove_suffix(1);
        }
    }
    const auto n = inteiro(texto);
    constexpr std::uint64_t maximo = std::uint64_t{1} << 40;
    if (!n || *n < 1 || static_cast<std::uint64_t>(*n) > maximo / unidade) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(*n) * unidade;
}

std::string_view linhaDeUso() {
    return uso;
}

std::string_view textoDeAjuda() {
    return ajuda;
}

std::variant<Opcoes, ErroDeUso> leOpcoes(std::span<const std::string> argumentos) {
    Opcoes opcoes;
    Leitor leitor(argumentos);
    while (!leitor.fim()) {
        const std::string opcao(leitor.proximaOpcao());
        const auto semValor = [&]() -> std::optional<ErroDeUso> {
            if (leitor.sobrouValor()) {
                return ErroDeUso{opcao + " takes no value"};
            }
            return std::nullopt;
        };
        if (opcao == "-h" || opcao == "--help") {
            if (auto e = semValor()) {
                return *e;
            }
            opcoes.ajuda = true;
            continue;
        }
        if (opcao == "--stats") {
            if (auto e = semValor()) {
                return *e;
            }
            opcoes.estatisticas = true;
            continue;
        }
        bool eraInterruptor = false;
        for (const auto& i : interruptores()) {
            if (i.nome == opcao) {
                if (auto e = semValor()) {
                    return *e;
                }
                opcoes.passos.push_back({opcao, i.acao});
                eraInterruptor = true;
            }
        }
        if (eraInterruptor) {
            continue;
        }
        const bool comValor = opcao == "--world" || opcao == "--open" || opcao == "--scene" ||
                              opcao == "--ambient-color" || opcao == "--view" ||
                              opcao == "--animate" || opcao == "--tick" || opcao == "-o" ||
                              opcao == "--output" || opcao == "--save" || opcao == "--threads" ||
                              opcao == "--input-limit";
        if (!comValor) {
            return ErroDeUso{opcao.starts_with("-") ? "unknown option " + opcao
                                                    : "unexpected argument " + opcao};
        }
        const auto v = leitor.valor();
        if (!v) {
            return ErroDeUso{opcao + " needs a value"};
        }
        const std::string& valor = *v;
        const std::string escrito = opcao + " " + valor;
        if ((opcao == "--world" || opcao == "--open" || opcao == "--scene" || opcao == "-o" ||
             opcao == "--output" || opcao == "--save") &&
            valor.empty()) {
            return ErroDeUso{opcao + " needs a file name"};
        }
        if (opcao == "--world") {
            opcoes.passos.push_back({escrito, AdicionaMundo{valor}});
        } else if (opcao == "--open") {
            opcoes.passos.push_back({escrito, AbreMundo{valor}});
        } else if (opcao == "--scene") {
            opcoes.passos.push_back({escrito, AbreCena{valor}});
        } else if (opcao == "-o" || opcao == "--output") {
            opcoes.passos.push_back({escrito, Figura{valor}});
        } else if (opcao == "--save") {
            opcoes.passos.push_back({escrito, SalvaMundo{valor}});
        } else if (opcao == "--input-limit") {
            const auto tamanho = leTamanho(valor);
            if (!tamanho) {
                return ErroDeUso{escrito +
                                 ": expected a size in bytes from 1 to 1T, with an optional "
                                 "suffix K, M or G"};
            }
            opcoes.limiteDeEntrada = *tamanho;
        } else if (opcao == "--ambient-color") {
            auto c = cor(valor);
            if (auto* e = std::get_if<ErroDeUso>(&c)) {
                return *e;
            }
            opcoes.passos.push_back({escrito, std::get<CorDaLuzAmbiente>(c)});
        } else if (opcao == "--view") {
            auto vi = vista(valor);
            if (auto* e = std::get_if<ErroDeUso>(&vi)) {
                return *e;
            }
            opcoes.passos.push_back({escrito, std::get<Vista>(vi)});
        } else {
            const long long maximo = opcao == "--threads" ? maximoDeThreads : 1'000'000'000;
            const long long minimo = opcao == "--threads" ? 1 : 0;
            auto n = inteiroEntre(opcao, valor, minimo, maximo);
            if (auto* e = std::get_if<ErroDeUso>(&n)) {
                return *e;
            }
            const int numero = std::get<int>(n);
            if (opcao == "--threads") {
                opcoes.threads = numero;
            } else if (opcao == "--animate") {
                opcoes.passos.push_back({escrito, Animacao{numero}});
            } else {
                opcoes.passos.push_back({escrito, Tiques{numero}});
            }
        }
    }
    return opcoes;
}

}  // namespace render
