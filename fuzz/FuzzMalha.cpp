// Fuzz target of whole mesh imports, through the reading process: the first byte chooses the
// file's extension (one of importacaoDeMalha::extensoesAceitas, modulo their count) and the rest
// is the file. With FUZZ_MALHA_FORMATO set to an accepted extension (without the dot) every
// input is read with that one, its first byte skipped all the same, so that a run spends its time
// on one reader. The bytes are written to a file of that extension in a folder of the run's own.
// The reader itself is not instrumented: a crash, a runaway allocation or an endless loop inside
// it is a refusal of the import, not a finding. What is checked is what an import promises:
// - a refused file says why, and the world it was imported into is as it was;
// - an import fitted into the first window gives objects whose facets all have a unit vector
//   and finite vertices inside what the window shows, in front of it; the counts add up;
// - the world draws in both projections, saves, and the saved bytes read back with the same
//   facet count.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "commands/ComandosDeArquivo.h"
#include "core/Bitmap.h"
#include "core/Ulumivar.h"
#include "fuzz/Exige.h"
#include "fuzz/UmaThread.h"
#include "mesh/ImportaMalha.h"
#include "objects/ArquivoMundo.h"

namespace {

const auto& extensoes = importacaoDeMalha::extensoesAceitas;

// The extension pinned by FUZZ_MALHA_FORMATO, if any.
std::optional<std::size_t> formatoFixo;

std::optional<std::size_t> formatoDoAmbiente() {
    const char* nome = std::getenv("FUZZ_MALHA_FORMATO");
    if (nome == nullptr || *nome == '\0') {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < std::size(extensoes); ++i) {
        if (std::string(".") + nome == extensoes[i]) {
            return i;
        }
    }
    std::fprintf(stderr, "FUZZ_MALHA_FORMATO=%s não é uma extensão aceita pela importação\n", nome);
    std::exit(2);
}

// The run's folder, made at the first input and removed at the end.
class PastaDaExecucao {
  public:
    PastaDaExecucao() {
        char modelo[] = "/tmp/fuzz-malha-XXXXXX";
        exige(::mkdtemp(modelo) != nullptr, "pasta temporária criada");
        pasta = modelo;
    }
    ~PastaDaExecucao() {
        std::error_code ignorado;
        std::filesystem::remove_all(pasta, ignorado);
    }
    PastaDaExecucao(const PastaDaExecucao&) = delete;
    PastaDaExecucao& operator=(const PastaDaExecucao&) = delete;

    // Writes the bytes as the folder's only file, with the extension; its path.
    std::string escreve(const std::uint8_t* dados, std::size_t tamanho, const char* extensao) {
        if (!anterior.empty()) {
            std::filesystem::remove(anterior);
        }
        anterior = (pasta / ("malha" + std::string(extensao))).string();
        const int fd = ::open(anterior.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        exige(fd >= 0, "arquivo da entrada criado");
        std::size_t escritos = 0;
        while (escritos < tamanho) {
            const ssize_t n = ::write(fd, dados + escritos, tamanho - escritos);
            exige(n > 0, "entrada escrita");
            escritos += static_cast<std::size_t>(n);
        }
        ::close(fd);
        return anterior;
    }

  private:
    std::filesystem::path pasta;
    std::string anterior;
};

std::size_t facetasDe(const std::vector<std::unique_ptr<ObjetoGrafico>>& objetos) {
    std::size_t n = 0;
    for (const auto& o : objetos) {
        if (const auto* t = dynamic_cast<const ObjetoTriangularizado*>(o.get())) {
            n += t->getTriangulos().size();
        }
    }
    return n;
}

void confereFaceta(const VistaDoTriangulo& t) {
    const PontoSimples n = t.getNormal();
    const double comprimento = std::sqrt(double{n.getX()} * n.getX() + double{n.getY()} * n.getY() +
                                         double{n.getZ()} * n.getZ());
    exige(std::fabs(comprimento - 1.0) < 1e-5, "o vetor da faceta é unitário");
    for (const VistaDoPonto p : {t.getPonto1(), t.getPonto2(), t.getPonto3()}) {
        exige(std::isfinite(p->getX()) && std::isfinite(p->getY()) && std::isfinite(p->getZ()),
              "os vértices são finitos");
        // The first window shows 0..1000 in x and y; the fit leaves 10% on each side.
        exige(
            p->getX() >= 99.0f && p->getX() <= 901.0f && p->getY() >= 99.0f && p->getY() <= 901.0f,
            "a malha ajustada cabe na janela");
        exige(p->getZ() >= -998.5f, "a malha ajustada fica à frente da janela");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    usaUmaThread();
    formatoFixo = formatoDoAmbiente();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    if (tamanho == 0) {
        return 0;
    }
    static PastaDaExecucao pasta;
    const std::string caminho = pasta.escreve(
        dados + 1, tamanho - 1, extensoes[formatoFixo.value_or(dados[0] % std::size(extensoes))]);

    // A world is only built anew after an import that went into it: most inputs are refused,
    // and a refusal leaves the world as it was, ready for the next one.
    static Bitmap viewport(GeometriaViewport::ladoPadrao, GeometriaViewport::ladoPadrao);
    static std::unique_ptr<Lumivar> vazio;
    if (!vazio) {
        vazio = std::make_unique<Lumivar>(viewport);
    }
    // The reader may spin on an input: a second of its time, so that such inputs cost little.
    OpcoesMalha opcoes =
        OpcoesMalha::paraOMundo(vazio->getWindow(), vazio->getMatrizDeNormalizacao(), true);
    opcoes.leitor.processador = std::chrono::seconds(1);
    opcoes.leitor.relogio = std::chrono::seconds(3);
    auto lida = importaMalha(caminho, opcoes);
    if (const auto* erro = std::get_if<ErroMalha>(&lida)) {
        exige(!erro->mensagem.empty(), "uma malha recusada diz por quê");
        exige(vazio->getObjetos().empty(), "uma malha recusada deixa o mundo como estava");
        return 0;
    }
    const std::unique_ptr<Lumivar> usado = std::move(vazio);
    Lumivar& mundo = *usado;
    const auto resumo = acrescentaMalha(mundo, std::move(std::get<MalhaImportada>(lida)));
    exige(resumo.objetos > 0 && resumo.objetos == mundo.getObjetos().size(),
          "um objeto por malha, todos no mundo");
    exige(resumo.facetas > 0 && resumo.facetas == facetasDe(mundo.getObjetos()),
          "as facetas contadas são as do mundo");
    for (const auto& o : mundo.getObjetos()) {
        for (const auto& t : dynamic_cast<const ObjetoTriangularizado&>(*o).getTriangulos()) {
            confereFaceta(t);
        }
    }

    mundo.setClipping(true);
    mundo.setParalela(false);
    mundo.setParalela(true);

    const auto gravado = arquivoMundo::grava(mundo.getObjetos());
    exige(gravado.ok(), "uma malha importada pode ser gravada");
    const auto relido = arquivoMundo::le(gravado.valor());
    exige(relido.ok() && facetasDe(relido.valor()) == resumo.facetas,
          "o mundo gravado é lido de volta com as mesmas facetas");
    return 0;
}
