#include "mesh/ImportaMalha.h"

#include <signal.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <system_error>

#include "base/Cancelamento.h"
#include "base/EmFatias.h"
#include "base/EntradaLimitada.h"
#include "mesh/AjusteNaJanela.h"
#include "mesh/CaixaDoLeitor.h"
#include "mesh/CompanheirosDoArquivo.h"
#include "mesh/ExecutavelDoLeitor.h"
#include "mesh/LeituraDaMensagem.h"
#include "mesh/MalhaLida.h"
#include "mesh/ProcessoDoLeitor.h"
#include "objects/FacetasMantidas.h"
#include "objects/MontagemDeFacetas.h"
#include "objects/NormalDaFaceta.h"
#include "objects/RelidosRecentes.h"

namespace {

namespace fs = std::filesystem;
using Vetor = AjusteNaJanela::Vetor;

// The coefficients as packed colours, each channel the nearest byte (halves up): 0.3 is 77/255,
// 0.7 is 179/255, 0.2 is 51/255.
constexpr TColor especularPadrao = 0x4D4D4D;
constexpr TColor difusaPadrao = 0xB3B3B3;
constexpr TColor ambientePadrao = 0x333333;
constexpr float brilhoPadrao = 10.0f;
constexpr double ambientePorDifusa = 0.3;

std::string entreAspas(const std::string& arquivo) {
    return "\"" + fs::path(arquivo).filename().string() + "\"";
}

ErroMalha erro(std::string mensagem) {
    return ErroMalha{std::move(mensagem)};
}

std::string extensaoMinuscula(const std::string& arquivo) {
    std::string e = fs::path(arquivo).extension().string();
    std::transform(e.begin(), e.end(), e.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return e;
}

// The accepted extensions, as the refusal of another one lists them.
std::string listaDasAceitas() {
    std::string lista;
    const auto& aceitas = importacaoDeMalha::extensoesAceitas;
    for (std::size_t i = 0; i < std::size(aceitas); ++i) {
        lista += (i == 0                        ? ""
                  : i + 1 == std::size(aceitas) ? " e "
                                                : ", ") +
                 std::string(aceitas[i]);
    }
    return lista;
}

// The file itself, before any reader sees it.
std::optional<ErroMalha> confereArquivo(const std::string& arquivo) {
    std::error_code falha;
    const auto estado = fs::status(arquivo, falha);
    if (falha || !fs::exists(estado)) {
        return erro("O arquivo " + entreAspas(arquivo) + " não foi encontrado.");
    }
    if (fs::is_directory(estado)) {
        return erro(entreAspas(arquivo) + " é uma pasta, não um arquivo de malha.");
    }
    if (!fs::is_regular_file(estado)) {
        return erro(entreAspas(arquivo) + " não é um arquivo comum.");
    }
    if (!importacaoDeMalha::extensaoAceita(extensaoMinuscula(arquivo))) {
        return erro("O formato de " + entreAspas(arquivo) +
                    " não é aceito. Malhas 3D aceitas: " + listaDasAceitas() + ".");
    }
    const auto tamanho = fs::file_size(arquivo, falha);
    if (falha) {
        return erro("O arquivo " + entreAspas(arquivo) + " não pôde ser lido.");
    }
    if (tamanho == 0) {
        return erro("O arquivo " + entreAspas(arquivo) + " está vazio.");
    }
    if (const auto limite = importacaoDeMalha::getTamanhoMaximo(); tamanho > limite) {
        return erro("O arquivo " + entreAspas(arquivo) + " tem " + std::to_string(tamanho) +
                    " bytes; o limite é " + textoDoLimite(limite) + ".");
    }
    return std::nullopt;
}

// --- The reading, in a process of its own ------------------------------------------------

namespace md = mensagemDoLeitor;

std::string porSinal(int sinal) {
    switch (sinal) {
        case SIGXCPU:
            return "tempo de processador esgotado";
        case SIGSEGV:
        case SIGBUS:
            return "acesso inválido à memória (sinal " + std::to_string(sinal) + ")";
        case SIGABRT:
            return "o leitor abortou (sinal " + std::to_string(sinal) + ")";
        case SIGFPE:
            return "erro aritmético (sinal " + std::to_string(sinal) + ")";
        case SIGILL:
            return "instrução ilegal (sinal " + std::to_string(sinal) + ")";
        case SIGSYS:
            return "chamada de sistema não permitida (sinal " + std::to_string(sinal) + ")";
        default:
            return "morto pelo sinal " + std::to_string(sinal);
    }
}

std::string duracao(std::chrono::milliseconds d) {
    return d < std::chrono::seconds(1) || d.count() % 1000 != 0
               ? std::to_string(d.count()) + " ms"
               : std::to_string(d.count() / 1000) + " s";
}

std::string emMiB(std::uint64_t bytes) {
    return std::to_string(bytes >> 20) + " MiB";
}

// Why the helper stopped without a whole message, if it did.
std::optional<std::string> porQueParou(const ProcessoDoLeitor::Desfecho& d,
                                       const ProcessoDoLeitor::Limites& limites) {
    using Tipo = ProcessoDoLeitor::Desfecho::Tipo;
    switch (d.tipo) {
        case Tipo::relogio:
            return "tempo esgotado (" + duracao(limites.relogio) + ")";
        case Tipo::morto:
            if (d.valor == SIGXCPU) {
                return porSinal(d.valor) + " (" + std::to_string(limites.processador.count()) +
                       " s)";
            }
            return d.valor == SIGPIPE ? std::nullopt : std::optional(porSinal(d.valor));
        case Tipo::terminou:
            if (d.valor == md::codigoMemoria) {
                return "memória esgotada (limite de " + emMiB(limites.memoria) + ")";
            }
            return d.valor == 0 ? std::nullopt
                                : std::optional("terminou com o código " + std::to_string(d.valor));
        case Tipo::encerrado:
        case Tipo::naoIniciado:
            break;
    }
    return std::nullopt;
}

ErroMalha recusaDoLeitor(const std::string& arquivo, const std::string& extensao,
                         const RecusaDoLeitor& r) {
    switch (r.motivo) {
        case md::Recusa::leitura:
            return erro("Não foi possível ler a malha de " + entreAspas(arquivo) +
                        ".\nMotivo: " + r.texto);
        case md::Recusa::conteudo:
            return erro("O conteúdo de " + entreAspas(arquivo) + " não é de um arquivo " +
                        extensao + ".");
        case md::Recusa::outroLeitor:
            return erro("O arquivo " + entreAspas(arquivo) + " não é uma malha " + extensao + ".");
        case md::Recusa::semNos:
            return erro("O arquivo " + entreAspas(arquivo) +
                        " não tem nenhuma face para importar.");
        case md::Recusa::arvoreFunda:
            return erro("A árvore de nós da malha tem mais de " +
                        std::to_string(md::profundidadeMaxima) + " níveis.");
        case md::Recusa::noSemMalha:
            return erro("Um nó da malha aponta para uma malha que não existe.");
        case md::Recusa::arquivo:
            break;
    }
    return erro("O arquivo " + entreAspas(arquivo) +
                " não pôde ser lido pelo leitor de malhas: " + r.texto + ".");
}

ProcessoDoLeitor::Limites limitesDoProcesso(const LimitesDoLeitor& l, std::uintmax_t tamanho,
                                            const std::string& extensao) {
    return {ProcessoDoLeitor::memoriaEfetiva(
                l.memoria.value_or(LimitesDoLeitor::memoriaPadrao(tamanho, extensao))),
            l.processador.value_or(LimitesDoLeitor::processadorPadrao(tamanho)),
            l.relogio.value_or(LimitesDoLeitor::relogioPadrao(tamanho))};
}

// What the helper sees of the file system besides the system's libraries, when bubblewrap runs
// it: the file's folder, the folder of what it links to when it is a symbolic link, and each
// file it names (an .obj's libraries, a glTF's buffers) outside that folder.
std::optional<std::vector<std::string>> visiveisNaCaixa(const std::string& arquivo,
                                                        const LimitesDoLeitor& lim) {
    if (!lim.caixa || !CaixaDoLeitor::usavel()) {
        return std::nullopt;
    }
    std::error_code falha;
    const auto absoluto = std::filesystem::absolute(arquivo, falha);
    if (falha) {
        return std::nullopt;
    }
    const auto pasta = absoluto.parent_path();
    std::vector<std::string> visiveis{pasta.string()};
    const auto real = std::filesystem::canonical(absoluto, falha);
    if (!falha && real.parent_path() != pasta) {
        visiveis.push_back(real.parent_path().string());
    }
    for (const std::string& nome :
         companheirosDoArquivo(absoluto.string(), extensaoMinuscula(arquivo))) {
        const auto companheiro = std::filesystem::path(nome).lexically_normal();
        if (companheiro.lexically_relative(pasta).string().starts_with("..")) {
            visiveis.push_back(companheiro.string());
        }
    }
    return visiveis;
}

// The file read by the helper process. le gives the mesh as soon as its message has come up to
// its end marker, or why there is none; the helper may still be ending then (freeing its memory
// takes a while), and conclui, once the mesh has been used, waits for it and tells whether the
// mesh must be dropped after all: a message with bytes after its end, or a helper that stopped
// at a limit, crashed or ended badly. A cancelled progresso kills the helper and throws
// Cancelamento.
class LeituraNoLeitor {
  public:
    LeituraNoLeitor(const std::string& arquivo, std::uintmax_t tamanho, const LimitesDoLeitor& lim,
                    std::size_t facetasMaximas, Progresso* progresso)
        : arquivo(arquivo),
          executavel(lim.executavel.empty() ? executavelDoLeitor() : lim.executavel),
          limites(limitesDoProcesso(lim, tamanho, extensaoMinuscula(arquivo))),
          naoLida("Não foi possível ler a malha de " + entreAspas(arquivo) + ".\n"),
          lim(lim),
          facetasMaximas(facetasMaximas),
          progresso(progresso) {}

    std::variant<MalhaLida, ErroMalha> le() {
        try {
            processo = std::make_unique<ProcessoDoLeitor>(executavel, arquivo, limites, progresso,
                                                          visiveisNaCaixa(arquivo, lim));
        } catch (const std::system_error& e) {
            if (e.code() == std::errc::not_enough_memory) {
                return erro("Não foi possível ler a malha de " + entreAspas(arquivo) +
                            ": falta memória para iniciar o leitor de malhas.");
            }
            return erro(naoLida + "O leitor de malhas não pôde ser iniciado: " + e.what() + ".");
        }
        const LimitesDaMensagem limitesDaMensagem{importacaoDeMalha::malhasMaximas,
                                                  3 * facetasMaximas, 2 * facetasMaximas};
        std::variant<MalhaLida, RecusaDoLeitor, MensagemInvalida> mensagem;
        try {
            leitura = std::make_unique<LeituraDaMensagem>(*processo, limitesDaMensagem);
            mensagem = leitura->ateAMarcaDeFim();
        } catch (const std::bad_alloc&) {
            return erro("Não foi possível ler a malha de " + entreAspas(arquivo) +
                        ": falta memória para recebê-la do leitor de malhas.");
        }
        if (auto* lida = std::get_if<MalhaLida>(&mensagem)) {
            return std::move(*lida);
        }
        const auto* falha = std::get_if<MensagemInvalida>(&mensagem);
        if (auto parou = desfecho(falha != nullptr)) {
            return *parou;
        }
        if (falha != nullptr) {
            return invalida(*falha);
        }
        return recusaDoLeitor(arquivo, extensaoMinuscula(arquivo),
                              std::get<RecusaDoLeitor>(mensagem));
    }

    std::optional<ErroMalha> conclui() {
        const auto resto = leitura->nadaDepois();
        if (auto parou = desfecho(resto.has_value())) {
            return parou;
        }
        return resto ? std::optional(invalida(*resto)) : std::nullopt;
    }

  private:
    ErroMalha invalida(const MensagemInvalida& falha) const {
        return erro(naoLida + "O leitor de malhas enviou uma mensagem inválida: " + falha.porque +
                    ".");
    }

    // Waits for the helper to end (killed when the message was invalid); why the reading
    // failed if the helper did not start or stopped in a way of its own.
    std::optional<ErroMalha> desfecho(bool invalida) {
        const auto d = processo->termina(invalida);
        if (d.tipo == ProcessoDoLeitor::Desfecho::Tipo::naoIniciado) {
            return erro(naoLida + "O leitor de malhas (" + executavel +
                        ") não pôde ser iniciado: " + std::strerror(d.valor) + ".");
        }
        // A helper that was told nothing more by a parent that stopped listening may end in its
        // own way; only a limit or a crash of its own is told then.
        const bool saiuSozinho =
            d.tipo == ProcessoDoLeitor::Desfecho::Tipo::terminou && d.valor != md::codigoMemoria;
        if (const auto motivo = porQueParou(d, limites); motivo && !(invalida && saiuSozinho)) {
            return erro(naoLida + "O leitor de malhas parou: " + *motivo + ".");
        }
        return std::nullopt;
    }

    const std::string& arquivo;
    const std::string executavel;
    const ProcessoDoLeitor::Limites limites;
    const std::string naoLida;
    const LimitesDoLeitor& lim;
    std::size_t facetasMaximas;
    Progresso* progresso;
    std::unique_ptr<ProcessoDoLeitor> processo;
    std::unique_ptr<LeituraDaMensagem> leitura;
};

// --- From the meshes read to facets ------------------------------------------------------

// One mesh as a node places it and the facets of it that are kept, as vertex index triples.
struct Instancia {
    MalhaLida::Parte* parte = nullptr;
    std::vector<std::array<unsigned, 3>> facetas;
};

// The facets of every mesh that are kept (a facet with an area in the file's coordinates), and
// the box of their vertices gathered into the fit; a mesh's facets are taken from the mesh's
// own array, which is left empty.
class ColetaDeFacetas {
  public:
    ColetaDeFacetas(MalhaLida& lida, std::size_t maximas, AjusteNaJanela* ajuste,
                    Progresso* progresso)
        : lida(lida), maximas(maximas), ajuste(ajuste), progresso(progresso) {}

    std::optional<ErroMalha> coleta() {
        for (MalhaLida::Parte& parte : lida.partes) {
            if (auto falha = instancia(parte)) {
                return falha;
            }
        }
        return std::nullopt;
    }

    std::vector<Instancia> instancias;
    std::size_t facetas = 0;
    std::size_t degeneradas = 0;

  private:
    std::optional<ErroMalha> instancia(MalhaLida::Parte& parte) {
        const auto& vertices = parte.vertices;
        std::vector<std::atomic<bool>> usados(vertices.size());
        std::atomic<bool> foraDosVertices{false};
        const FacetasMantidas mantidas(
            parte.facetas.size(), progresso, 0.0, 0.8, [&](std::size_t f) {
                const std::array<unsigned, 3> indices = parte.facetas[f];
                if (std::any_of(indices.begin(), indices.end(),
                                [&](unsigned i) { return i >= vertices.size(); })) {
                    foraDosVertices.store(true, std::memory_order_relaxed);
                    return false;
                }
                if (!normalDaFaceta::temArea(vertices[indices[0]], vertices[indices[1]],
                                             vertices[indices[2]])) {
                    return false;
                }
                for (unsigned i : indices) {
                    usados[i].store(true, std::memory_order_relaxed);
                }
                return true;
            });
        if (foraDosVertices.load()) {
            return erro("Uma face da malha aponta para um vértice que não existe.");
        }
        degeneradas += mantidas.descartadas();
        if (mantidas.mantidas() > maximas - facetas) {
            return erro("A malha tem mais de " + std::to_string(maximas) + " faces.");
        }
        facetas += mantidas.mantidas();
        if (ajuste != nullptr) {
            incluiNaCaixa(vertices, usados);
        }
        instancias.push_back({&parte, mantidas.compacta(std::move(parte.facetas))});
        parte.facetas = {};
        return std::nullopt;
    }

    // The box takes each vertex of a kept facet once, however many facets share it: a box for
    // each slice of the vertices, then all of them joined (the box is the same in any order).
    void incluiNaCaixa(const std::vector<Vetor>& vertices,
                       const std::vector<std::atomic<bool>>& usados) {
        std::vector<AjusteNaJanela> caixas(fatiasPara(vertices.size()), *ajuste);
        emFatias(vertices.size(), progresso, 0.8, 1.0, [&](std::size_t de, std::size_t ate) {
            AjusteNaJanela& caixa = caixas[fatiaDe(de)];
            for (std::size_t i = de; i < ate; ++i) {
                if (usados[i].load(std::memory_order_relaxed)) {
                    caixa.inclui(vertices[i]);
                }
            }
        });
        for (const AjusteNaJanela& caixa : caixas) {
            ajuste->inclui(caixa);
        }
    }

    MalhaLida& lida;
    std::size_t maximas;
    AjusteNaJanela* ajuste;
    Progresso* progresso;
};

// --- Material ------------------------------------------------------------------------------

TColor canal(double valor, int deslocamento) {
    const double limitado = std::isfinite(valor) ? std::clamp(valor, 0.0, 1.0) : 0.0;
    return static_cast<TColor>(std::lround(limitado * 255.0)) << deslocamento;
}

TColor empacota(const std::array<double, 3>& cor) {
    return canal(cor[0], 0) | canal(cor[1], 8) | canal(cor[2], 16);
}

// --- Building the objects ----------------------------------------------------------------

// Where the placement puts a point: escala * (p - origem) + destino; and the matrix that gives
// it its normalised coordinates, if any.
struct Colocacao {
    double escala = 1.0;
    Vetor origem{};
    Vetor destino{};
    const Matriz* normalizacao = nullptr;
};

std::array<float, 3> noMundo(const Vetor& p, const Colocacao& c, RelidosRecentes& relido) {
    std::array<float, 3> r{};
    for (std::size_t i = 0; i < 3; ++i) {
        r[i] = relido(static_cast<float>(c.escala * (p[i] - c.origem[i]) + c.destino[i]));
    }
    return r;
}

// Every vertex where the placement puts it, in slices on the process's threads.
std::vector<std::array<float, 3>> colocados(std::span<const Vetor> vertices, const Colocacao& c,
                                            Progresso* progresso) {
    std::vector<std::array<float, 3>> feitos(vertices.size());
    emFatias(vertices.size(), progresso, 0.0, 0.0, [&](std::size_t de, std::size_t ate) {
        RelidosRecentes relido;
        for (std::size_t i = de; i < ate; ++i) {
            feitos[i] = noMundo(vertices[i], c, relido);
        }
    });
    return feitos;
}

std::string nomeDoObjeto(const std::string& arquivo, const Instancia& instancia, std::size_t indice,
                         std::size_t total) {
    std::string nome = fs::path(arquivo).stem().string();
    if (total > 1) {
        const std::string& daMalha = instancia.parte->nome;
        nome += " - " + (daMalha.empty() ? "malha " + std::to_string(indice + 1) : daMalha);
    }
    return nome;
}

struct Construcao {
    std::unique_ptr<ObjetoTriangularizado> objeto;
    std::size_t degeneradas = 0;
};

Construcao constroi(Instancia& instancia, const std::string& nome, const Colocacao& colocacao,
                    Progresso* progresso) {
    TColor ka = ambientePadrao;
    TColor kd = difusaPadrao;
    if (const auto& difusa = instancia.parte->corDifusa) {
        kd = empacota(*difusa);
        ka = empacota({ambientePorDifusa * (*difusa)[0], ambientePorDifusa * (*difusa)[1],
                       ambientePorDifusa * (*difusa)[2]});
    }
    MalhaParaMontar malha{colocados(instancia.parte->vertices, colocacao, progresso),
                          std::move(instancia.facetas), std::move(instancia.parte->normais)};
    // The file's coordinates are no longer needed once placed.
    instancia.parte->vertices = {};
    // The placing scales uniformly (by a positive factor) and moves: directions stay as they are.
    auto montadas = montaFacetas(std::move(malha), colocacao.normalizacao, progresso);
    Construcao feita;
    feita.degeneradas = montadas.degeneradas;
    feita.objeto = std::make_unique<ObjetoTriangularizado>(nome, ka, kd, especularPadrao,
                                                           brilhoPadrao, std::move(montadas.malha));
    return feita;
}

}  // namespace

namespace {

// The objects of the meshes read, or why there are none; a cancelled progresso throws
// Cancelamento.
std::variant<MalhaImportada, ErroMalha> objetosDaMalha(const std::string& arquivo,
                                                       const OpcoesMalha& opcoes, MalhaLida& malha,
                                                       std::size_t maximas, Progresso* progresso) {
    std::optional<AjusteNaJanela> ajuste = opcoes.ajuste;
    if (progresso != nullptr) {
        progresso->etapa("Conferindo faces...");
    }
    ColetaDeFacetas coleta(malha, maximas, ajuste ? &*ajuste : nullptr, progresso);
    if (auto falha = coleta.coleta()) {
        return *falha;
    }
    if (coleta.facetas == 0) {
        std::string motivo =
            "O arquivo " + entreAspas(arquivo) + " não tem nenhuma face para importar";
        if (coleta.degeneradas > 0) {
            motivo += " (" + std::to_string(coleta.degeneradas) + " degeneradas descartadas)";
        }
        return erro(motivo + ".");
    }

    Colocacao colocacao =
        ajuste ? Colocacao{ajuste->getEscala(), ajuste->getOrigem(), ajuste->getDestino()}
               : Colocacao{};
    MalhaImportada importada;
    if (opcoes.normalizacao) {
        importada.normalizadaCom = opcoes.normalizacao;
        colocacao.normalizacao = &*importada.normalizadaCom;
    }
    importada.degeneradas = coleta.degeneradas;
    std::size_t comFacetas = 0;
    for (const Instancia& i : coleta.instancias) {
        comFacetas += i.facetas.empty() ? 0 : 1;
    }
    if (progresso != nullptr) {
        progresso->etapa("Montando objetos...");
    }
    std::size_t indice = 0;
    for (Instancia& instancia : coleta.instancias) {
        if (instancia.facetas.empty()) {
            continue;
        }
        auto feita = constroi(instancia, nomeDoObjeto(arquivo, instancia, indice, comFacetas),
                              colocacao, progresso);
        ++indice;
        importada.degeneradas += feita.degeneradas;
        if (feita.objeto->getTriangulos().empty()) {
            continue;
        }
        importada.facetas += feita.objeto->getTriangulos().size();
        importada.objetos.push_back(std::move(feita.objeto));
    }
    if (importada.objetos.empty()) {
        return erro("O arquivo " + entreAspas(arquivo) + " não tem nenhuma face para importar (" +
                    std::to_string(importada.degeneradas) + " degeneradas descartadas).");
    }
    return importada;
}

// The import; a cancelled progresso throws Cancelamento. The objects are built while the
// reading process ends, and dropped when it turns out to have failed.
std::variant<MalhaImportada, ErroMalha> importa(const std::string& arquivo,
                                                const OpcoesMalha& opcoes, Progresso* progresso) {
    if (progresso != nullptr) {
        progresso->etapa("Lendo malha...");
    }
    if (auto falha = confereArquivo(arquivo)) {
        return *falha;
    }
    std::error_code semTamanho;
    const std::size_t maximas =
        importacaoDeMalha::facetasMaximasPara(importacaoDeMalha::getTamanhoMaximo());
    LeituraNoLeitor leitura(arquivo, fs::file_size(arquivo, semTamanho), opcoes.leitor, maximas,
                            progresso);
    auto lida = leitura.le();
    if (auto* falha = std::get_if<ErroMalha>(&lida)) {
        return std::move(*falha);
    }
    auto feita = objetosDaMalha(arquivo, opcoes, std::get<MalhaLida>(lida), maximas, progresso);
    if (auto falha = leitura.conclui()) {
        return *falha;
    }
    return feita;
}

}  // namespace
namespace importacaoDeMalha {

namespace {

std::atomic<std::uintmax_t> tamanhoMaximoDoProcesso{tamanhoMaximoDoArquivo};

}  // namespace

void setTamanhoMaximo(std::uintmax_t bytes) {
    tamanhoMaximoDoProcesso.store(bytes);
}

std::uintmax_t getTamanhoMaximo() {
    return tamanhoMaximoDoProcesso.load();
}

std::size_t facetasMaximasPara(std::uintmax_t tamanhoMaximo) {
    constexpr std::uintmax_t mebibytesPorGibibyte = 1024;
    const std::uintmax_t porMebibyte = facetasMaximas * (tamanhoMaximo >> 20);
    return std::max<std::size_t>(facetasMaximas, porMebibyte / mebibytesPorGibibyte);
}

}  // namespace importacaoDeMalha

std::variant<MalhaImportada, ErroMalha> importaMalha(const std::string& arquivo,
                                                     const OpcoesMalha& opcoes) {
    return importa(arquivo, opcoes, nullptr);
}

std::variant<MalhaImportada, ErroMalha, Cancelamento> importaMalha(const std::string& arquivo,
                                                                   const OpcoesMalha& opcoes,
                                                                   Progresso& progresso) {
    try {
        auto feita = importa(arquivo, opcoes, &progresso);
        if (auto* falha = std::get_if<ErroMalha>(&feita)) {
            return std::move(*falha);
        }
        return std::move(std::get<MalhaImportada>(feita));
    } catch (const Cancelamento& cancelamento) {
        return cancelamento;
    }
}
