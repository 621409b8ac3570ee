#include "tools/ExecucaoRender.h"

#include <iomanip>
#include <sstream>
#include <variant>

#include "raytracing/CenaXML.h"
#include "raytracing/Objetotriangularizado.h"
#include "tools/FiguraPNG.h"
#include "tools/MensagensDeArquivo.h"

namespace {

constexpr const char* programa = "lumivar-render: ";

double milissegundos(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

ExecucaoRender::ExecucaoRender(const render::Opcoes& opcoes, std::ostream& erros)
    : opcoes(opcoes), erros(erros) {
    instala(std::make_unique<Lumivar>(viewport));
}

int ExecucaoRender::executa() {
    for (const auto& passo : opcoes.passos) {
        passoAtual = &passo.opcao;
        marca = Relogio::now();
        if (const auto falha = aplica(passo)) {
            erros << programa;
            if (!falha->titulo.empty()) {
                erros << falha->titulo << ": ";
            }
            erros << falha->texto << '\n';
            if (falha->status == erroDeUso) {
                erros << render::linhaDeUso() << '\n';
            }
            for (const auto& naoDesfeito : saidas.desfaz()) {
                erros << programa << "could not put back " << naoDesfeito << '\n';
            }
            return falha->status;
        }
    }
    saidas.confirma();
    if (opcoes.estatisticas) {
        erros << programa << figuras << " pictures in " << std::fixed << std::setprecision(1)
              << milissegundos(totalDasFiguras) << " ms\n";
    }
    return sucesso;
}

ExecucaoRender::Resultado ExecucaoRender::aplica(const render::Passo& passo) {
    return std::visit([this](const auto& acao) { return aplica(acao); }, passo.acao);
}

void ExecucaoRender::instala(std::unique_ptr<Lumivar> novo) {
    novo->setThreads(opcoes.threads.value_or(0));
    const Lumivar& mundo = *novo;
    novo->setAvisoNovaImagem([this, &mundo] { anunciaFigura(mundo); });
    lumivar = std::move(novo);
}

void ExecucaoRender::anunciaFigura(const Lumivar& mundo) {
    const auto agora = Relogio::now();
    const auto duracao = agora - marca;
    marca = agora;
    totalDasFiguras += duracao;
    ++figuras;
    if (opcoes.estatisticas) {
        erros << programa << "picture " << figuras << " (" << (passoAtual ? *passoAtual : "")
              << "): " << descricao(mundo) << ", " << std::fixed << std::setprecision(1)
              << milissegundos(duracao) << " ms\n";
    }
}

std::string ExecucaoRender::descricao(const Lumivar& mundo) const {
    std::ostringstream d;
    if (!mundo.getModoRayTracing()) {
        d << "vector, " << mundo.getObjetos().size() << " objects";
        return d.str();
    }
    std::size_t objetos = 0;
    std::size_t facetas = 0;
    for (const auto& o : mundo.getObjetos()) {
        if (const auto* t = dynamic_cast<const ObjetoTriangularizado*>(o.get())) {
            ++objetos;
            facetas += t->getTriangulos().size();
        }
    }
    std::size_t cobertos = 0;
    for (const auto& coluna : mundo.getProfundidade()) {
        for (const float z : coluna) {
            cobertos += z != -1.0f ? 1 : 0;
        }
    }
    d << "ray tracing, " << facetas << " facets in " << objetos << " triangulated objects, "
      << mundo.getPontosDeLuz().size() << " lights, " << cobertos << " pixels covered";
    return d.str();
}

ExecucaoRender::Falha ExecucaoRender::falhaDeArquivo(const ErroMundo& erro) {
    return {arquivoRecusado, std::string(mensagensDeArquivo::titulo),
            mensagensDeArquivo::texto(erro)};
}

ExecucaoRender::Resultado ExecucaoRender::reservaSaida(const std::string& arquivo,
                                                       std::string_view naoFoiSalvo) {
    if (const auto porque = saidas.reserva(arquivo)) {
        std::string mensagem(naoFoiSalvo);
        mensagem.append(" em \"").append(arquivo).append("\": ").append(*porque);
        return falhaDeArquivo({mensagem.append(". Nada foi alterado no disco."), std::nullopt});
    }
    return std::nullopt;
}

// --- Files ------------------------------------------------------------------------------------

ExecucaoRender::Resultado ExecucaoRender::aplica(const render::AdicionaMundo& a) {
    const auto r = lumivar->carregaMundo(a.arquivo);
    if (!r) {
        return falhaDeArquivo(r.erro());
    }
    return std::nullopt;
}

ExecucaoRender::Resultado ExecucaoRender::aplica(const render::AbreMundo& a) {
    // A fresh world with the file's objects, then parallel projection without clipping.
    instala(std::make_unique<Lumivar>(viewport));
    const auto r = lumivar->carregaMundo(a.arquivo);
    if (!r) {
        return falhaDeArquivo(r.erro());
    }
    if (const auto& cor = r.valor().corLuzAmbiente) {
        lumivar->setCorLuzAmbiente(*cor);
    }
    lumivar->setClipping(false);
    lumivar->setParalela(true);
    return std::nullopt;
}

ExecucaoRender::Resultado ExecucaoRender::aplica(const render::AbreCena& a) {
    auto lida = leCenaXML(a.arquivo, viewport);
    if (auto* erro = std::get_if<ErroCena>(&lida)) {
        return Falha{arquivoRecusado, erro->titulo, erro->mensagem};
    }
    instala(std::move(std::get<std::unique_ptr<Lumivar>>(lida)));
    marca = Relogio::now();  // reading the scene is not drawing
    lumivar->setModoRayTracing(false);
    lumivar->setClipping(false);
    lumivar->setParalela(true);
    return std::nullopt;
}

ExecucaoRender::Resultado ExecucaoRender::aplica(const render::Figura& a) {
    if (auto falha = reservaSaida(a.arquivo, "A imagem não foi salva")) {
        return falha;
    }
    const auto r = figuraPNG::grava(viewport, a.arquivo);
    if (!r) {
        return falhaDeArquivo(r.erro());
    }
    return std::nullopt;
}

ExecucaoRender::Resultado ExecucaoRender::aplica(const render::SalvaMundo& a) {
    if (auto falha = reservaSaida(a.arquivo, "O mundo não foi salvo")) {
        return falha;
    }
    const auto r = lumivar->salvaMundo(a.arquivo);
    if (!r) {
        return falhaDeArquivo(r.erro());
    }
    return std::nullopt;
}

// --- Switches ---------------------------------------------------------------------------------

ExecucaoRender::Resultado ExecucaoRender::aplica(const render::Projecao& a) {
    lumivar->setParalela(a.paralela);
    return std::nullopt;
}

ExecucaoRender::Resultado ExecucaoRender::aplica(const render::Recorte& a) {
    lumivar->setClipping(a.ativo);
    lumivar->redesenha();
    return std::nullopt;
}

ExecucaoRender::Resultado ExecucaoRender::aplica(const render::ModoRayTracing& a) {
    lumivar->setModoRayTracing(a.ativo);
    lumivar->redesenha();
    return std::nullopt;
}

ExecucaoRender::Resultado ExecucaoRender::aplica(const render::ComponenteDeLuz& a) {
    using Q = render::ComponenteDeLuz::Qual;
    switch (a.qual) {
        case Q::ambiente:
            lumivar->setLuzAmbiente(a.ligado);
            break;
        case Q::difusa:
            lumivar->setLuzDifusa(a.ligado);
            break;
        case Q::especular:
            lumivar->setLuzEspecular(a.ligado);
            break;
        case Q::sombra:
            lumivar->setSombra(a.ligado);
            break;
    }
    lumivar->redesenha();
    return std::nullopt;
}

ExecucaoRender::Resultado ExecucaoRender::aplica(const render::CorDaLuzAmbiente& a) {
    lumivar->setCorLuzAmbiente(Cor(a.vermelho, a.verde, a.azul));
    lumivar->redesenha();
    return std::nullopt;
}

// --- View and animation -----------------------------------------------------------------------

ExecucaoRender::Resultado ExecucaoRender::aplica(const render::Vista& a) {
    using M = render::Vista::Movimento;
    switch (a.movimento) {
        case M::direita:
            lumivar->move(a.passo, 0);
            break;
        case M::esquerda:
            lumivar->move(a.passo, 1);
            break;
        case M::cima:
            lumivar->move(a.passo, 2);
            break;
        case M::baixo:
            lumivar->move(a.passo, 3);
            break;
        case M::frente:
            lumivar->move(a.passo, 4);
            break;
        case M::traz:
            lumivar->move(a.passo, 5);
            break;
        case M::zoomIn:
            lumivar->zoomIn(a.passo);
            break;
        case M::zoomOut:
            lumivar->zoomOut(a.passo);
            break;
        case M::rotacaoX:
            lumivar->rotacionaX(a.graus);
            break;
        case M::rotacaoY:
            lumivar->rotacionaY(a.graus);
            break;
        case M::rotacaoZ:
            lumivar->rotacionaZ(a.graus);
            break;
    }
    return std::nullopt;
}

ExecucaoRender::Resultado ExecucaoRender::aplica(const render::Animacao& a) {
    const auto quantos = lumivar->getObjetos().size();
    if (static_cast<std::size_t>(a.indice) >= quantos) {
        // The window offers "Animar" only on a line of the object list.
        return Falha{
            erroDeUso, "",
            *passoAtual + ": the world has " + std::to_string(quantos) +
                (quantos == 0 ? " objects"
                              : " objects (indices 0 to " + std::to_string(quantos - 1) + ")")};
    }
    lumivar->alternaAnimacao(a.indice);
    return std::nullopt;
}

ExecucaoRender::Resultado ExecucaoRender::aplica(const render::Tiques& a) {
    for (int i = 0; i < a.quantos; ++i) {
        lumivar->anima();
    }
    return std::nullopt;
}
