// Fuzz target of the mesh import: the first byte chooses the file's extension (.obj, .stl,
// .ply, .gltf, .glb, .off, in that order, modulo 6) and the rest is the file. With
// FUZZ_MALHA_FORMATO set to one of those extensions (without the dot) every input is read with
// that one, its first byte skipped all the same, so that a run spends its time on one reader. The
// bytes live in memory and are reached through a link named with that extension. Besides crashes,
// leaks and hangs, it checks what an import promises:
// - a refused file says why, and the world it was imported into is as it was;
// - an import fitted into the first window gives objects whose facets all have a unit vector
//   and finite vertices inside what the window shows, in front of it; the counts add up;
// - the world draws in both projections, saves, and the saved bytes read back with the same
//   facet count.
#include <unistd.h>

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

#include "core/ArquivoMundo.h"
#include "core/Bitmap.h"
#include "core/Ulumivar.h"
#include "fuzz/ArquivoEmMemoria.h"
#include "fuzz/Exige.h"
#include "fuzz/UmaThread.h"
#include "raytracing/ComandosDeArquivo.h"
#include "raytracing/ImportaMalha.h"

namespace {

const char* const extensoes[] = {".obj", ".stl", ".ply", ".gltf", ".glb", ".off"};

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
    std::fprintf(stderr, "FUZZ_MALHA_FORMATO=%s não é obj, stl, ply, gltf, glb nem off\n", nome);
    std::exit(2);
}

// The folder named by FUZZ_MALHA_PASTA (made if missing), so that the link's path is the same
// in every run and a run from a fixed seed tries the same inputs wherever it runs; otherwise
// a folder of its own for each input.
const char* pastaFixa() {
    static const char* const pasta = std::getenv("FUZZ_MALHA_PASTA");
    return pasta != nullptr && *pasta != '\0' ? pasta : nullptr;
}

// A link named with the chosen extension to the in-memory file, in its folder; gone with the
// input (a run that stops on a finding leaves its last one).
class Ligacao {
  public:
    Ligacao(const std::string& alvo, const char* extensao) {
        if (pastaFixa() != nullptr) {
            pasta = pastaFixa();
            std::filesystem::create_directories(pasta);
        } else {
            char modelo[] = "/tmp/fuzz-malha-XXXXXX";
            exige(::mkdtemp(modelo) != nullptr, "pasta temporária criada");
            pasta = modelo;
        }
        caminho_ = (pasta / ("malha" + std::string(extensao))).string();
        std::filesystem::remove(caminho_);
        std::filesystem::create_symlink(alvo, caminho_);
    }
    ~Ligacao() {
        if (pastaFixa() != nullptr) {
            std::filesystem::remove(caminho_);
        } else {
            std::filesystem::remove_all(pasta);
        }
    }
    Ligacao(const Ligacao&) = delete;
    Ligacao& operator=(const Ligacao&) = delete;

    const std::string& caminho() const { return caminho_; }

  private:
    std::filesystem::path pasta;
    std::string caminho_;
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

void confereFaceta(const Triangulo& t) {
    const PontoSimples& n = t.getNormal();
    const double comprimento = std::sqrt(double{n.getX()} * n.getX() + double{n.getY()} * n.getY() +
                                         double{n.getZ()} * n.getZ());
    exige(std::fabs(comprimento - 1.0) < 1e-5, "o vetor da faceta é unitário");
    for (const Ponto* p : {t.getPonto1(), t.getPonto2(), t.getPonto3()}) {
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
    static ArquivoEmMemoria arquivo("malha");
    arquivo.escreve({dados + 1, tamanho - 1});
    const Ligacao ligacao(arquivo.caminho(),
                          extensoes[formatoFixo.value_or(dados[0] % std::size(extensoes))]);
    const std::string& caminho = ligacao.caminho();

    // A world is only built anew after an import that went into it: most inputs are refused,
    // and a refusal leaves the world as it was, ready for the next one.
    static Bitmap viewport(GeometriaViewport::ladoPadrao, GeometriaViewport::ladoPadrao);
    static std::unique_ptr<Lumivar> vazio;
    if (!vazio) {
        vazio = std::make_unique<Lumivar>(viewport);
    }
    auto feito = importaMalhaNoMundo(*vazio, caminho, true);
    if (const auto* erro = std::get_if<ErroMalha>(&feito)) {
        exige(!erro->mensagem.empty(), "uma malha recusada diz por quê");
        exige(vazio->getObjetos().empty(), "uma malha recusada deixa o mundo como estava");
        return 0;
    }
    const std::unique_ptr<Lumivar> usado = std::move(vazio);
    Lumivar& mundo = *usado;
    const auto& resumo = std::get<ResumoImportacao>(feito);
    exige(resumo.objetos > 0 && resumo.objetos == mundo.getObjetos().size(),
          "um objeto por malha, todos no mundo");
    exige(resumo.facetas > 0 && resumo.facetas == facetasDe(mundo.getObjetos()),
          "as facetas contadas são as do mundo");
    for (const auto& o : mundo.getObjetos()) {
        for (const auto& t : dynamic_cast<const ObjetoTriangularizado&>(*o).getTriangulos()) {
            confereFaceta(*t);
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
