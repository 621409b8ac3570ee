/*
 * Holds a material and a list of facets, and passes geometric work on to each facet in turn.
 * Facets enter through setTriangulos or adicionaTriangulo, which set the back pointer to this
 * object. Vertices and facet vectors are moved by separate calls, which transforma combines. grava
 * and leObjetoTriangularizado are two sides of one record and must keep the same field order.
 */
#include "raytracing/Objetotriangularizado.h"

#include <cstddef>

#include "objects/FormatoMundo.h"
#include "objects/LeitorMundo.h"
#include "raytracing/Paralelo.h"

namespace {

// How often reading a world file reports its progress: every so many facets of an object.
constexpr std::uint32_t triangulosPorMarco = 4096;

// Below this many facets, moving them all takes less than starting the other cores' work.
constexpr std::size_t triangulosParaDividir = 16384;

}  // namespace

ObjetoTriangularizado::ObjetoTriangularizado(std::string nome, TColor ambiente, TColor difusa,
                                             TColor especular, float brilho, Triangulos triangulos)
    : ObjetoGrafico(std::move(nome)),
      reflexaoAmbiente(ambiente),
      reflexaoDifusa(difusa),
      reflexaoEspecular(especular),
      brilho(brilho) {
    // Goes through setTriangulos instead of the initialiser list, so that each facet also gets its
    // pointer to this object.
    setTriangulos(std::move(triangulos));
}

ObjetoTriangularizado::~ObjetoTriangularizado() = default;

std::unique_ptr<Ponto> ObjetoTriangularizado::centro() const {
    // Without this case the division below would be 0 / 0.
    if (triangulos.empty()) {
        return std::make_unique<Ponto>("centro", 0.0f, 0.0f, 0.0f, 1.0f);
    }
    float sx = 0.0f;
    float sy = 0.0f;
    float sz = 0.0f;
    for (const auto& t : triangulos) {
        for (const Ponto* p : {t->getPonto1(), t->getPonto2(), t->getPonto3()}) {
            sx += p->getX();
            sy += p->getY();
            sz += p->getZ();
        }
    }
    // Three corners per facet: one facet at (0,0,0), (3,0,0) and (0,3,0) has sums 3, 3, 0 and
    // centre (1,1,0).
    const auto n = static_cast<float>(3 * triangulos.size());
    return std::make_unique<Ponto>("centro", sx / n, sy / n, sz / n, 1.0f);
}

void ObjetoTriangularizado::transforma(const TriplaOpcional& translacao,
                                       const TriplaOpcional& escala, const TriplaOpcional& rotacao,
                                       bool normalizado) {
    const auto m = matrizDeTransformacao(translacao, escala, rotacao);
    // With no matrix to apply, the vertices and the vectors both stay as they are.
    if (!m) {
        return;
    }
    aplicaMatriz(*m, normalizado);
    // The vectors take only the angles, as a direction must not move with a translation;
    // normalizado is not passed on to them.
    if (rotacao) {
        rotacionaVetores((*rotacao)[0], (*rotacao)[1], (*rotacao)[2]);
    }
}

void ObjetoTriangularizado::aplicaMatriz(const Matriz& m, bool normalizado) {
    // Every facet owns its points, so a big object's facets are spread over the cores.
    const std::size_t n = triangulos.size();
    const int threads = n >= triangulosParaDividir ? 0 : 1;
    // Each index is one facet and the ranges do not overlap, so no lock is needed. That holds only
    // while no two facets share a point.
    paralelo::paraCada(threads, n, 4096, [&](std::size_t de, std::size_t ate) {
        for (std::size_t i = de; i < ate; ++i) {
            triangulos[i]->aplicaMatriz(m, normalizado);
        }
    });
}

void ObjetoTriangularizado::grava(std::ostream& saida) const {
    ObjetoGrafico::grava(saida);
    for (const Cor* c : {&reflexaoAmbiente, &reflexaoDifusa, &reflexaoEspecular}) {
        formatoMundo::escreveInteiro(saida, static_cast<std::uint32_t>(c->paraTColor()));
    }
    formatoMundo::escreveReal(saida, brilho);
    // The count goes before the facets because the reader needs it to know how many records
    // follow.
    formatoMundo::escreveInteiro(saida, static_cast<std::int64_t>(triangulos.size()));
    for (const auto& t : triangulos) {
        t->grava(saida);
    }
}

void ObjetoTriangularizado::setTriangulos(Triangulos novos) {
    triangulos = std::move(novos);
    for (const auto& t : triangulos) {
        // The back pointer is this object's address, so it has to be set again whenever facets
        // change owner.
        t->setObjeto(this);
    }
}

Triangulo* ObjetoTriangularizado::adicionaTriangulo(std::unique_ptr<Triangulo> t) {
    // Must come before the move, which leaves t empty.
    t->setObjeto(this);
    triangulos.push_back(std::move(t));
    // The pointer is to the facet itself, not to its slot, so later growth of the list does not
    // invalidate it; replacing the list with setTriangulos does.
    return triangulos.back().get();
}

void ObjetoTriangularizado::transformaVetores(const Matriz& m, bool normalizado) {
    for (const auto& t : triangulos) {
        t->transformaVetor(m, normalizado);
    }
}

void ObjetoTriangularizado::rotacionaVetores(float gx, float gy, float gz) {
    // One matrix is built for all the facets, and the order of the product matters, since
    // rotations about different axes do not commute.
    const Matriz m = Matriz::rotacaoX(gx) * Matriz::rotacaoY(gy) * Matriz::rotacaoZ(gz);
    transformaVetores(m, false);
}

void ObjetoTriangularizado::projetaViewport(const Lumivar& lumivar) {
    for (const auto& t : triangulos) {
        t->projetaViewport(lumivar);
    }
}

// Reads the fields in the order grava writes them. The header fields are read without a check
// after each one; a single test of falhou covers them all before the count is used.
std::unique_ptr<ObjetoTriangularizado> ObjetoTriangularizado::leObjetoTriangularizado(
    LeitorMundo& entrada, int versao) {
    auto nome = leNome(entrada);
    // The writer gives paraTColor() as an unsigned number; it goes back bit for bit.
    const auto ambiente = static_cast<TColor>(entrada.leSemSinal("a reflexão ambiente"));
    const auto difusa = static_cast<TColor>(entrada.leSemSinal("a reflexão difusa"));
    const auto especular = static_cast<TColor>(entrada.leSemSinal("a reflexão especular"));
    const float brilho = entrada.leReal("o brilho de um objeto triangularizado");
    const std::uint32_t n = entrada.leContagem(
        "o número de triângulos de um objeto triangularizado", Triangulo::tokensNoArquivo(versao));
    // Must stay ahead of the reserve, so that a count from a failed read never sizes the list.
    if (entrada.falhou()) {
        return nullptr;
    }
    Triangulos triangulos;
    triangulos.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        // Also true for the first facet: an object of 10000 facets calls marco at 0, 4096 and
        // 8192.
        if (i % triangulosPorMarco == 0) {
            entrada.marco();
        }
        auto t = Triangulo::leTriangulo(entrada, versao);
        if (!t) {
            // One unreadable facet gives up the whole object; the facets read so far are released
            // with the local list.
            return nullptr;
        }
        triangulos.push_back(std::move(t));
    }
    // The facets have no owner until this point; the constructor sets their back pointers. A count
    // of zero gives a valid object without facets.
    return std::make_unique<ObjetoTriangularizado>(std::move(nome), ambiente, difusa, especular,
                                                   brilho, std::move(triangulos));
}
