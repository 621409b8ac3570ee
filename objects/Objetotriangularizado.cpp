/*
 * Keeps a triangulated object's facets in the parallel arrays of one MalhaDeFacetas, and fills,
 * moves, writes and reads them. Facets come in as Triangulo objects, copied by acrescentaFaceta,
 * as ready arrays, or from a world file through leFaceta; the first and last routes append to the
 * arrays in step, so that one index means the same facet or vertex in each. Vertices are moved by
 * aplicaMatriz and vectors by transformaVetores, separately, and transforma joins the two when
 * there is a rotation. The reader takes the fields in the order in which grava writes them, so the
 * two must change together.
 */
#include "objects/Objetotriangularizado.h"

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <vector>

#include "base/Paralelo.h"
#include "objects/FormatoMundo.h"
#include "objects/LeitorMundo.h"

namespace {

// How often reading a world file reports its progress: every so many facets of an object.
constexpr std::uint32_t triangulosPorMarco = 4096;

// Below this many vertices, moving them all takes less than starting the other cores' work.
constexpr std::size_t verticesParaDividir = 16384;

// Identities that making a Triangulo and its four points takes from the run of this program.
constexpr std::uint32_t identidadesPorTriangulo = 8;

MalhaDeFacetas::Coordenadas coordenadas(const Ponto& p) {
    return {p.getX(), p.getY(), p.getZ(), p.getW()};
}

MalhaDeFacetas::Coordenadas normalizadas(const Ponto& p) {
    return {p.getXNormalizado(), p.getYNormalizado(), p.getZNormalizado(), p.getWNormalizado()};
}

}  // namespace

ObjetoTriangularizado::ObjetoTriangularizado(std::string nome, TColor ambiente, TColor difusa,
                                             TColor especular, float brilho, Triangulos triangulos)
    : ObjetoGrafico(std::move(nome)),
      reflexaoAmbiente(ambiente),
      reflexaoDifusa(difusa),
      reflexaoEspecular(especular),
      brilho(brilho) {
    setTriangulos(std::move(triangulos));
}

// The arrays are taken as they are, unchecked: there must be one normalised entry per vertex and
// one vector per facet, since the loops below index normalizados by the size of noMundo, and
// vetores by the facet count.
ObjetoTriangularizado::ObjetoTriangularizado(std::string nome, TColor ambiente, TColor difusa,
                                             TColor especular, float brilho, MalhaDeFacetas malha)
    : ObjetoGrafico(std::move(nome)),
      reflexaoAmbiente(ambiente),
      reflexaoDifusa(difusa),
      reflexaoEspecular(especular),
      brilho(brilho),
      malha(std::move(malha)) {}

ObjetoTriangularizado::~ObjetoTriangularizado() = default;

std::unique_ptr<Ponto> ObjetoTriangularizado::centro() const {
    // Without this case the division below would be 0 / 0 and give NaN coordinates.
    if (malha.tamanho() == 0) {
        return std::make_unique<Ponto>("centro", 0.0f, 0.0f, 0.0f, 1.0f);
    }
    float sx = 0.0f;
    float sy = 0.0f;
    float sz = 0.0f;
    // The sums run in facet order on one thread because float addition rounds differently in
    // another order. For one facet at (0,0,0), (3,0,0) and (0,3,0) the sums are 3, 3 and 0, n is
    // 3, and the centre is (1, 1, 0).
    for (std::size_t f = 0; f < malha.tamanho(); ++f) {
        for (const std::uint32_t v : malha.faceta(f)) {
            const auto& p = malha.noMundo[v];
            sx += p[0];
            sy += p[1];
            sz += p[2];
        }
    }
    const auto n = static_cast<float>(3 * malha.tamanho());
    return std::make_unique<Ponto>("centro", sx / n, sy / n, sz / n, 1.0f);
}

void ObjetoTriangularizado::transforma(const TriplaOpcional& translacao,
                                       const TriplaOpcional& escala, const TriplaOpcional& rotacao,
                                       bool normalizado) {
    const auto m = matrizDeTransformacao(translacao, escala, rotacao);
    if (!m) {
        return;
    }
    aplicaMatriz(*m, normalizado);
    if (rotacao) {
        // The vectors are directions, so they are turned by the bare rotation, without the move to
        // the object's centre and back that the vertices' matrix includes.
        rotacionaVetores((*rotacao)[0], (*rotacao)[1], (*rotacao)[2]);
    }
}

void ObjetoTriangularizado::aplicaMatriz(const Matriz& m, bool normalizado) {
    // Each vertex depends on its own world coordinates alone: a big object's are spread over
    // the cores.
    const std::size_t n = malha.noMundo.size();
    // 16383 vertices give 1 and stay undivided; 16384 give 0, which spreads the work.
    const int threads = n >= verticesParaDividir ? 0 : 1;
    // This branch reads the world coordinates and leaves them alone, so repeating it with the same
    // matrix gives the same result. The world branch below overwrites its own input, so its calls
    // accumulate.
    if (normalizado) {
        paralelo::paraCada(threads, n, 4096, [&](std::size_t de, std::size_t ate) {
            for (std::size_t i = de; i < ate; ++i) {
                const auto& p = malha.noMundo[i];
                malha.normalizados[i] = m.transformaLinha(p[0], p[1], p[2]);
            }
        });
        return;
    }
    // The w that come out other than 1, gathered stretch by stretch and put in vertex order.
    std::mutex guarda;
    std::vector<MalhaDeFacetas::Peso> pesos;
    paralelo::paraCada(threads, n, 4096, [&](std::size_t de, std::size_t ate) {
        // Each stretch gathers its own weights, so the lock is taken at most once per stretch, and
        // not at all when every w comes out as 1.
        std::vector<MalhaDeFacetas::Peso> meus;
        for (std::size_t i = de; i < ate; ++i) {
            auto& p = malha.noMundo[i];
            // The whole row is computed before p is overwritten, since each result needs the old
            // x, y and z.
            const auto r = m.transformaLinha(p[0], p[1], p[2]);
            p = {r[0], r[1], r[2]};
            if (r[3] != 1.0f) {
                meus.emplace_back(static_cast<std::uint32_t>(i), r[3]);
            }
        }
        if (!meus.empty()) {
            const std::lock_guard trava(guarda);
            pesos.insert(pesos.end(), meus.begin(), meus.end());
        }
    });
    // Stretches finish in any order, so vertex 4096 may be appended before vertex 5; pesoNoMundo
    // finds a weight by binary search and needs the vertices rising.
    std::sort(pesos.begin(), pesos.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // The old weights are replaced, not merged: the new w comes from x, y and z alone, and a
    // vertex absent from the list counts as 1.
    malha.pesosNoMundo = std::move(pesos);
}

void ObjetoTriangularizado::grava(std::ostream& saida) const {
    ObjetoGrafico::grava(saida);
    for (const Cor* c : {&reflexaoAmbiente, &reflexaoDifusa, &reflexaoEspecular}) {
        formatoMundo::escreveInteiro(saida, static_cast<std::uint32_t>(c->paraTColor()));
    }
    formatoMundo::escreveReal(saida, brilho);
    formatoMundo::escreveInteiro(saida, static_cast<std::int64_t>(malha.tamanho()));
    // Facets are written one by one, and the reader gives each three vertices of its own, so
    // sharing is lost in the file: a cube of 8 vertices and 12 facets comes back with 36 vertices.
    for (const VistaDoTriangulo t : getTriangulos()) {
        t.grava(saida);
    }
}

void ObjetoTriangularizado::setMalha(MalhaDeFacetas nova) {
    malha = std::move(nova);
}

// This changes capacity, not the facets held. pesosNoMundo gets no room because few vertices are
// expected to have an entry there.
void ObjetoTriangularizado::reservaTriangulos(std::size_t n) {
    malha.noMundo.reserve(3 * n);
    malha.normalizados.reserve(3 * n);
    if (malha.compartilhada) {
        malha.triplas.reserve(n);
    }
    malha.vetores.reserve(n);
    malha.identidades.reserva(n);
}

void ObjetoTriangularizado::setTriangulos(Triangulos novos) {
    // The reset also clears compartilhada and the vertices' normals, so the new facets are
    // unshared and triplas stays empty. It comes before the reservation, which would otherwise be
    // made for the old arrays.
    malha = {};
    reservaTriangulos(novos.size());
    for (const auto& t : novos) {
        acrescentaFaceta(*t);
    }
}

// Shrinking may reallocate, so references into the arrays taken earlier must not be used
// afterwards.
void ObjetoTriangularizado::ajustaAoTamanho() {
    malha.noMundo.shrink_to_fit();
    malha.pesosNoMundo.shrink_to_fit();
    malha.normalizados.shrink_to_fit();
    malha.triplas.shrink_to_fit();
    malha.vetores.shrink_to_fit();
    malha.identidades.ajustaAoTamanho();
}

// t must not be null. It is destroyed once the call is over, so the view returned refers to the
// copy in the last position, not to t.
VistaDoTriangulo ObjetoTriangularizado::adicionaTriangulo(std::unique_ptr<Triangulo> t) {
    acrescentaFaceta(*t);
    return {*this, malha.tamanho() - 1};
}

void ObjetoTriangularizado::acrescentaFaceta(const Triangulo& t) {
    // Taken before the vertices are appended, so it is the index of the first new one: with 8
    // vertices held, the facet gets 8, 9 and 10.
    const auto primeiro = static_cast<std::uint32_t>(malha.noMundo.size());
    const std::array<const Ponto*, 4> pontos{t.getPonto1(), t.getPonto2(), t.getPonto3(),
                                             t.getVetor()};
    std::uint8_t luzes = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        malha.acrescentaNoMundo(coordenadas(*pontos[k]));
        malha.normalizados.push_back(normalizadas(*pontos[k]));
    }
    for (std::size_t k = 0; k < 4; ++k) {
        // Bit k marks pontos[k] as a light: bits 0 to 2 are the three vertices and bit 3 the
        // vector. With the second vertex and the vector marked, luzes is 2 + 8 = 10. leFaceta
        // packs the same bits.
        luzes = static_cast<std::uint8_t>(luzes | (pontos[k]->ehLuz() ? 1U << k : 0U));
    }
    // In a shared mesh faceta(f) reads triplas, so even a facet with vertices of its own needs its
    // triple there.
    if (malha.compartilhada) {
        malha.triplas.push_back({primeiro, primeiro + 1, primeiro + 2});
    }
    // The direction kept is the facet's normal; the vector point, pontos[3], gives its identity,
    // name and light mark.
    const PontoSimples& normal = t.getNormal();
    malha.vetores.push_back({normal.getX(), normal.getY(), normal.getZ()});
    malha.identidades.acrescenta({pontos[0]->getIdentificador(), pontos[1]->getIdentificador(),
                                  pontos[2]->getIdentificador(), pontos[3]->getIdentificador()},
                                 {t.getNome(), pontos[0]->getNome(), pontos[1]->getNome(),
                                  pontos[2]->getNome(), pontos[3]->getNome()},
                                 luzes);
}

void ObjetoTriangularizado::transformaVetor(std::size_t f, const Matriz& m, bool normalizado) {
    if (normalizado) {
        return;
    }
    auto& v = malha.vetores[f];
    // The row is multiplied as [x, y, z, 1], so a translation in m would be added to the vector
    // too; rotacionaVetores passes a pure rotation.
    const auto r = m.transformaLinha(v[0], v[1], v[2]);
    v = {r[0], r[1], r[2]};
}

void ObjetoTriangularizado::transformaVetores(const Matriz& m, bool normalizado) {
    if (normalizado) {
        return;
    }
    transformaVetores(std::span(&m, 1));
}

// Each matrix is applied to the floats left by the one before, which gives the same rounding as
// separate walks; multiplying the matrices together first could change the last bits.
void ObjetoTriangularizado::transformaVetores(std::span<const Matriz> matrizes) {
    // Each vector on its own: a big object's are spread over the cores, as its vertices are.
    const std::size_t n = malha.tamanho();
    paralelo::paraCada(n >= verticesParaDividir ? 0 : 1, n, 4096,
                       [&](std::size_t de, std::size_t ate) {
                           for (std::size_t f = de; f < ate; ++f) {
                               for (const Matriz& m : matrizes) {
                                   transformaVetor(f, m, false);
                               }
                           }
                       });
    auto& normais = malha.normaisDosVertices;
    // Counted on its own, because a shared mesh has different numbers of vertices and facets; an
    // empty array gives no work.
    paralelo::paraCada(normais.size() >= verticesParaDividir ? 0 : 1, normais.size(), 4096,
                       [&](std::size_t de, std::size_t ate) {
                           for (std::size_t i = de; i < ate; ++i) {
                               for (const Matriz& m : matrizes) {
                                   const auto r = m.transformaLinha(normais[i][0], normais[i][1],
                                                                    normais[i][2]);
                                   normais[i] = {r[0], r[1], r[2]};
                               }
                           }
                       });
}

void ObjetoTriangularizado::rotacionaVetores(float gx, float gy, float gz) {
    // Points are rows multiplied from the left, so the leftmost factor acts first: X, then Y, then
    // Z.
    const Matriz m = Matriz::rotacaoX(gx) * Matriz::rotacaoY(gy) * Matriz::rotacaoZ(gz);
    transformaVetores(m, false);
}

namespace {

// One facet record into the arrays: name, three vertices of its own, the vector. False when
// entrada fails.
bool leFaceta(LeitorMundo& entrada, int versao, MalhaDeFacetas& malha) {
    IdentidadesDasFacetas::Nomes nomes;
    nomes[0] = ObjetoGrafico::leNome(entrada);
    std::array<Ponto::Registro, 4> pontos;
    for (std::size_t k = 0; k < 4; ++k) {
        pontos[k] = Ponto::leRegistro(entrada, versao);
    }
    // Checked before anything is appended, so a record cut short leaves the arrays in step.
    if (entrada.falhou()) {
        return false;
    }
    std::uint8_t luzes = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        const Ponto::Registro& p = pontos[k];
        if (k < 3) {
            malha.noMundo.push_back({p.x, p.y, p.z});
            // The normalised coordinates start equal to the world ones, with w 1, until
            // aplicaMatriz writes them.
            malha.normalizados.push_back({p.x, p.y, p.z, 1.0f});
        }
        luzes = static_cast<std::uint8_t>(luzes | (p.luz ? 1U << k : 0U));
        // nomes[0] is the facet's own name, so point k goes to k + 1, the order that
        // acrescentaFaceta uses as well.
        nomes[k + 1] = std::move(pontos[k].nome);
    }
    malha.vetores.push_back({pontos[3].x, pontos[3].y, pontos[3].z});
    malha.identidades.acrescenta({pontos[0].identificador, pontos[1].identificador,
                                  pontos[2].identificador, pontos[3].identificador},
                                 nomes, luzes);
    return true;
}

}  // namespace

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
    // Tested before the count is used, so a failed read reserves nothing.
    if (entrada.falhou()) {
        return nullptr;
    }
    MalhaDeFacetas malha;
    // Widened before multiplying: in 32 bits, 3 * n would wrap for n above 1431655765.
    malha.noMundo.reserve(3 * std::size_t{n});
    malha.normalizados.reserve(3 * std::size_t{n});
    malha.vetores.reserve(n);
    malha.identidades.reserva(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        // True at facet 0 as well: 10000 facets report at 0, 4096 and 8192.
        if (i % triangulosPorMarco == 0) {
            entrada.marco();
        }
        // One bad facet gives up the whole object; the facets read so far are released with malha.
        if (!leFaceta(entrada, versao, malha)) {
            return nullptr;
        }
    }
    // The identities that making each facet and its points takes, so that the objects made
    // after a world was read take the same ones as ever.
    novosIdentificadores(identidadesPorTriangulo * n);
    return std::make_unique<ObjetoTriangularizado>(std::move(nome), ambiente, difusa, especular,
                                                   brilho, std::move(malha));
}
