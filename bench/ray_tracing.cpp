// One ray-tracing pass at 439 x 439 over a tessellated sphere in front of a ground plane that
// fills the viewport (every pixel covered), two lights, every term and shadows on, for scenes
// of about 1,000, 10,000 and 100,000 facets (the counter "faces" gives the exact number).
//
// - Passo/<facets>/<threads>: the real pass, as redesenha runs it, with 1 and 2 threads.
// - PassoGrande/<facets>/<threads>: the same pass drawn 1756 x 1756 (four times the side), the
//   time of a picture for print.
// - PassoLiteral/<facets>: the plain pass kept with the tests (one thread, every shadow ray
//   against every facet), the reference of the speed-up.
// - SombraLumivar/<facets>/<rule>: the shadow stage alone on one thread, on the shadow rays of
//   the pass (one per covered pixel and light): the hierarchy's construction and every query,
//   without (0) and with (1) the rule against acne; the difference is what the rule costs.
// - ConsultasLumivar/<facets>/<rule>: the same queries alone, the test built once outside the
//   timing, so that the rule's cost is not lost in the noise of the construction.
// - SombraEmbree/<facets>: the same rays against the same triangles with Embree 3's occlusion
//   query rtcOccluded1 (scene construction included, one thread); built only when Embree is
//   installed (Debian libembree-dev). Embree's answers are not ours (another intersection
//   test): the comparison is of speed only, and the counter "acordo" gives the share of equal
//   answers.
//
// The big scenes of tools/CenaGrande (a sphere over a ground plane, 2 lights; written at the
// start into a temporary folder and loaded as the window loads a scene description), at
// 100,000 and 1,000,000 facets. Every figure of them comes out of one run:
//     ray_tracing --benchmark_filter=^Grande
// - Grande/<facets>/<threads>/<side>: one ray-traced picture at 439 or 1756 (threads 0: the
//   default, every core; redesenha in ray-tracing mode, after one
//   untimed picture that sizes the tracer's memory), with the
//   wall time of each stage of the pass in milliseconds: projecao_ms (the vertices, the eye and
//   the lights onto the viewport, each facet laid out for the depth pass and the shadow test),
//   profundidade_ms (the depth pass), hierarquia_ms (the shadow test's margins, boxes and
//   hierarchy), sombras_ms (the shadow rays), sombreamento_ms (the shading).
// - GrandeRedesenho/<facets>/<threads>/<caso>: a move by 1 % (caso 0) or a turn of 15 degrees
//   (caso 1) with its ray-traced redraw, the hierarchy kept and refitted (construcoes: how many
//   times it was built anew over the iterations), with the wall time of each stage of the pass
//   as in Grande and vista_ms, the rest: the view's normalisation of every vertex and vector and
//   the copy of the picture to the viewport.
// - PovRay/<facets>/<threads>/<side>: our redraw after a move of 1 % (lumivar_ms) against
//   POV-Ray 3.7's trace of the same scene (pov_traco_ms, Debian povray; its parse and bounding
//   apart, pov_analise_ms), on the same number of threads, and their ratio (razao).
// - Escala/<facets>/<side>: the redraw after a move of 1 % on one thread and on every core,
//   alternately in one run: each one's time, their ratio and the ratio of each stage.
// - ConstrucaoDoTeste/<facets>/<side>: the shadow test built anew (margins, hierarchy, its
//   traversed form) on one thread and on every core alternately: each one's time and the ratio.
// - GrandeVetorial/<facets>: one vector picture (redesenha in vector mode) of the same world.
// - GrandeVetorialGiro/<facets>/<threads>: the vector redraw after a turn of 15 degrees, the
//   normalisation of the view with the drawing (desenho_ms: the drawing alone).
// - GrandeSombra/<facets>/<threads>: the shadow stage on the rays of the pass (one per covered
//   pixel and light, with the pass's rule against acne), ours and Embree 3's rtcOccluded1
//   (with Embree installed) on the same rays and triangles with the same number of threads,
//   run one after the other in every iteration (after one untimed run of each; ours keeps its
//   test from one iteration to the next and is handed the faces outside the timing, as the
//   pass keeps it from one picture to the next): each one's construction and queries
//   (lumivar_*_ms, embree_*_ms), the ratio of ours to Embree's, the whole stage and the queries
//   alone (razao, razao_consultas), the share of equal answers (acordo), and the facets that
//   our test runs against every ray (sempre: no bound holds for them).
// The times are real time; the CPU column is the whole process's CPU time, and carga_1min the
// machine's load average over the last minute at the end of the benchmark.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <numbers>

#include "base/Paralelo.h"
#include "core/Ulumivar.h"
#include "objects/Objetotriangularizado.h"
#include "support/CenaDeTracado.h"
#include "support/RayTracingLiteral.h"
#include "tracer/CalculoVetorial.h"
#include "tracer/LadoDaLuz.h"
#include "tracer/TesteDeSombra.h"

#ifdef LUMIVAR_COM_EMBREE
#include <embree3/rtcore.h>
#endif
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "commands/ComandosDeArquivo.h"
#include "scene/CenaXML.h"
#include "tools/CenaGrande.h"
#include "tools/CenaPov.h"

namespace {

using cenaDeTracado::pontoNoMundo;
using cenaDeTracado::trianguloNoMundo;

std::unique_ptr<ObjetoTriangularizado> material(const char* nome, TColor ka, TColor kd, TColor ks,
                                                float brilho) {
    return std::make_unique<ObjetoTriangularizado>(nome, ka, kd, ks, brilho);
}

// A ground of g x g squares (two facets each) at depth 400, from -100 to 1100 in x and y: more
// than the window (0 to 1000) shows.
std::unique_ptr<ObjetoTriangularizado> chao(int g) {
    auto o = material("chao", 0x303030, 0x80A0C0, 0x404040, 4.0f);
    const float lado = 1200.0f / static_cast<float>(g);
    for (int i = 0; i < g; ++i) {
        for (int j = 0; j < g; ++j) {
            const float x = -100.0f + lado * static_cast<float>(i);
            const float y = -100.0f + lado * static_cast<float>(j);
            o->adicionaTriangulo(
                trianguloNoMundo({x, y, 400}, {x + lado, y, 400}, {x, y + lado, 400}, {0, 0, -1}));
            o->adicionaTriangulo(trianguloNoMundo({x + lado, y, 400}, {x + lado, y + lado, 400},
                                                  {x, y + lado, 400}, {0, 0, -1}));
        }
    }
    return o;
}

// A sphere of t stacks and 2t slices (fans at the poles), centre (500, 500, 0), radius 330;
// every facet's vector points outwards.
std::unique_ptr<ObjetoTriangularizado> esfera(int t) {
    auto o = material("esfera", 0x202020, 0x3050E0, 0xFFFFFF, 16.0f);
    cenaDeTracado::poeEsfera(*o, t, {500.0f, 500.0f, 0.0f}, 330.0f);
    return o;
}

struct Cena {
    Bitmap viewport;
    std::unique_ptr<Lumivar> lumivar = std::make_unique<Lumivar>(viewport);
    std::size_t faces = 0;

    explicit Cena(int alvo, int lado = 439) : viewport(lado, lado) {
        // About a tenth of the facets on the ground, the rest on the sphere.
        const int g = std::max(2, static_cast<int>(std::lround(std::sqrt(alvo / 20.0))));
        const int resto = alvo - 2 * g * g;
        const int t = std::max(3, static_cast<int>(std::lround((1 + std::sqrt(1.0 + resto)) / 2)));
        auto c = chao(g);
        auto e = esfera(t);
        faces = c->getTriangulos().size() + e->getTriangulos().size();
        lumivar->adicionaObjetoTriangularizado(std::move(e));
        lumivar->adicionaObjetoTriangularizado(std::move(c));
        for (const Tripla& l : {Tripla{150, 850, -700}, Tripla{950, 250, -500}}) {
            auto luz = pontoNoMundo(l[0], l[1], l[2]);
            luz->setLuz(true);
            luz->setCor(Cor(0.9f, 0.9f, 0.8f));
            lumivar->adicionaPontoDeLuz(std::move(luz));
        }
        lumivar->normaliza(0.0f, 0.0f, 0.0f);
    }
};

Cena& cena(int alvo, int lado = 439) {
    static std::map<std::pair<int, int>, std::unique_ptr<Cena>> cenas;
    auto& c = cenas[{alvo, lado}];
    if (!c) {
        c = std::make_unique<Cena>(alvo, lado);
    }
    return *c;
}

void passo(benchmark::State& state, int lado) {
    Cena& c = cena(static_cast<int>(state.range(0)), lado);
    c.lumivar->setThreads(static_cast<int>(state.range(1)));
    for (auto _ : state) {
        c.lumivar->rayTracing();
        benchmark::DoNotOptimize(c.lumivar->getImagem().todos().data());
    }
    state.counters["faces"] = static_cast<double>(c.faces);
    int cobertos = 0;
    for (const auto& coluna : c.lumivar->getProfundidade()) {
        for (const float z : coluna) {
            cobertos += z != -1.0f;
        }
    }
    state.counters["cobertos"] = cobertos;
}

void Passo(benchmark::State& state) {
    passo(state, 439);
}
BENCHMARK(Passo)
    ->ArgsProduct({{1000, 10000, 100000}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void PassoGrande(benchmark::State& state) {
    passo(state, 1756);
}
BENCHMARK(PassoGrande)
    ->ArgsProduct({{100000}, {1, 2}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void PassoLiteral(benchmark::State& state) {
    Cena& c = cena(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(rayTracingLiteral(*c.lumivar));
    }
    state.counters["faces"] = static_cast<double>(c.faces);
}
BENCHMARK(PassoLiteral)->Arg(1000)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PassoLiteral)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The shadow rays of one pass of the scene: start, direction (towards the light) and facet.
struct Raios {
    std::vector<TesteDeSombra::Face> faces;
    std::array<float, 3> limite{439, 439, 0};
    std::vector<PontoSimples> inicios;
    std::vector<PontoSimples> direcoes;
    std::vector<std::uint32_t> proprias;  // numbers of the facets, as the faces are numbered
    std::vector<const Ponto*> luzes;
    std::array<double, 4> olho{};
    std::vector<std::uint32_t> primeira;  // each object's first facet, by its display index

    std::uint32_t numero(const FacetaNoPixel& q) const { return primeira[q.objeto] + q.faceta; }
};

// The faces of the world's facets in tracing space, numbered in order as the pass numbers them.
void poeFaces(const Lumivar& l, Raios& r) {
    for (const auto& objeto : l.getObjetos()) {
        r.primeira.push_back(static_cast<std::uint32_t>(r.faces.size()));
        const auto* o = dynamic_cast<const ObjetoTriangularizado*>(objeto.get());
        if (o == nullptr) {
            continue;
        }
        const MalhaDeFacetas& malha = o->getMalha();
        for (std::size_t t = 0; t < malha.tamanho(); ++t) {
            TesteDeSombra::Face f{
                {}, static_cast<std::uint32_t>(r.faces.size()), LadoDaLuz::naCena(*o, t)};
            for (std::size_t k = 0; k < 3; ++k) {
                const PontoSimples p = l.pontoNoTracado(malha.normalizados[malha.faceta(t)[k]]);
                f.vertices[3 * k] = p.getX();
                f.vertices[3 * k + 1] = p.getY();
                f.vertices[3 * k + 2] = p.getZ();
            }
            r.faces.push_back(f);
        }
    }
}

Raios raios(Cena& c) {
    c.lumivar->rayTracing();
    Raios r;
    r.olho = c.lumivar->olhoNaCena();
    poeFaces(*c.lumivar, r);
    for (std::size_t x = 0; x < 440; ++x) {
        for (std::size_t y = 0; y < 440; ++y) {
            const float z = c.lumivar->getProfundidade()[x][y];
            if (z == -1.0f) {
                continue;
            }
            r.limite[2] = std::max(r.limite[2], std::fabs(z));
            const PontoSimples p(static_cast<float>(x), static_cast<float>(y), z);
            for (const Ponto* luz : c.lumivar->getPontosDeLuz()) {
                r.inicios.push_back(p);
                r.direcoes.push_back(c.lumivar->pontoNoTracado(*luz) - p);
                r.proprias.push_back(r.numero(c.lumivar->getObjetoNoPixel()[x][y]));
                r.luzes.push_back(luz);
            }
        }
    }
    return r;
}

// The rays of the scene of cena(facetas), made once.
const Raios& raiosDaCena(int facetas) {
    static std::map<int, Raios> feitos;
    auto [onde, novo] = feitos.try_emplace(facetas);
    if (novo) {
        onde->second = raios(cena(facetas));
    }
    return onde->second;
}

// The rule against acne of each light, moved to a pixel's facet when the facet changes, as the
// pass does, with the face of the next pixel's facet brought into the cache one pixel ahead;
// one per thread.
class Lados {
  public:
    Lados(const TesteDeSombra&, const Raios& r) : r(r), luzesPorPixel(raiosPorPixel(r)) {}
    // The rule for ray raio (rays asked for in any order).
    LadoDaLuz& de(std::size_t raio) {
        const std::size_t l = raio % luzesPorPixel;
        if (l == 0 || lados.empty() || r.proprias[raio] != lados[0].getSombreada()) {
            pixel(raio - l);
        }
        return lados[l];
    }
    // As the pass goes: pixel(primeiro) with a pixel's first ray, then daLuz for its rays.
    void pixel(std::size_t primeiro) {
        const std::uint32_t propria = r.proprias[primeiro];
        const auto& vertices = r.faces[propria].naCena;
        if (lados.empty()) {
            for (std::size_t l = 0; l < luzesPorPixel && primeiro + l < r.luzes.size(); ++l) {
                lados.emplace_back(propria, vertices, *r.luzes[primeiro + l], r.olho);
            }
        }
        for (LadoDaLuz& regra : lados) {
            regra.setSombreada(propria, vertices);
        }
        const std::size_t adiante = primeiro + luzesPorPixel;
        if (adiante < r.proprias.size() && r.proprias[adiante] != propria) {
            __builtin_prefetch(&r.faces[r.proprias[adiante]]);
        }
    }
    LadoDaLuz& daLuz(std::size_t l) { return lados[l]; }
    std::size_t getLuzesPorPixel() const { return luzesPorPixel; }

  private:
    // The rays of a pixel come one after the other, one per light.
    static std::size_t raiosPorPixel(const Raios& r) {
        return r.luzes.empty() ? 1
                               : static_cast<std::size_t>(
                                     std::find(r.luzes.begin() + 1, r.luzes.end(), r.luzes[0]) -
                                     r.luzes.begin());
    }

    const Raios& r;
    std::size_t luzesPorPixel;
    std::vector<LadoDaLuz> lados;  // by the light's place among a pixel's rays
};

// Every ray of r against teste, with the pass's rule against acne (regra: LadoDaLuz) or
// without it (the plain test).
std::vector<char> consultas(const TesteDeSombra& teste, const Raios& r, bool regra) {
    std::vector<char> sombra(r.inicios.size());
    if (!regra) {
        for (std::size_t i = 0; i < r.inicios.size(); ++i) {
            sombra[i] = teste.sombreado(r.direcoes[i], r.inicios[i], r.proprias[i]);
        }
        return sombra;
    }
    // Pixel by pixel, as the pass goes.
    Lados lados(teste, r);
    const std::size_t porPixel = lados.getLuzesPorPixel();
    const std::size_t n = r.inicios.size();
    for (std::size_t primeiro = 0; primeiro < n; primeiro += porPixel) {
        lados.pixel(primeiro);
        const std::size_t fim = std::min(primeiro + porPixel, n);
        for (std::size_t i = primeiro; i < fim; ++i) {
            sombra[i] = teste.sombreado(r.direcoes[i], r.inicios[i], r.proprias[i],
                                        &lados.daLuz(i - primeiro));
        }
    }
    return sombra;
}

// The pass's rule against acne (regra: LadoDaLuz), or the plain test, with the test's
// construction.
std::vector<char> sombrasLumivar(const Raios& r, bool regra = true) {
    const TesteDeSombra teste(r.faces, r.limite);
    return consultas(teste, r, regra);
}

void SombraLumivar(benchmark::State& state) {
    const Raios r = raios(cena(static_cast<int>(state.range(0))));
    std::size_t sombreados = 0;
    for (auto _ : state) {
        const auto s = sombrasLumivar(r, state.range(1) != 0);
        sombreados = static_cast<std::size_t>(std::count(s.begin(), s.end(), 1));
    }
    state.counters["raios"] = static_cast<double>(r.inicios.size());
    state.counters["sombreados"] = static_cast<double>(sombreados);
    const TesteDeSombra teste(r.faces, r.limite);
    state.counters["sempre"] = static_cast<double>(teste.getFacesSempreTestadas());
}
BENCHMARK(SombraLumivar)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The queries alone (the test built once, outside the timing), without (0) and with (1) the rule.
void ConsultasLumivar(benchmark::State& state) {
    const Raios& r = raiosDaCena(static_cast<int>(state.range(0)));
    const TesteDeSombra teste(r.faces, r.limite);
    for (auto _ : state) {
        benchmark::DoNotOptimize(consultas(teste, r, state.range(1) != 0));
    }
}
BENCHMARK(ConsultasLumivar)->ArgsProduct({{10000, 100000}, {0, 1}})->Unit(benchmark::kMillisecond);

#ifdef LUMIVAR_COM_EMBREE
// Embree's scene of the rays' triangles, committed.
RTCScene cenaEmbree(RTCDevice device, const Raios& r) {
    RTCScene cena = rtcNewScene(device);
    RTCGeometry g = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
    auto* v = static_cast<float*>(rtcSetNewGeometryBuffer(
        g, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), 3 * r.faces.size()));
    auto* indices = static_cast<unsigned*>(rtcSetNewGeometryBuffer(
        g, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(unsigned), r.faces.size()));
    for (std::size_t i = 0; i < r.faces.size(); ++i) {
        std::copy(r.faces[i].vertices.begin(), r.faces[i].vertices.end(), v + 9 * i);
        for (unsigned k = 0; k < 3; ++k) {
            indices[3 * i + k] = static_cast<unsigned>(3 * i + k);
        }
    }
    rtcCommitGeometry(g);
    rtcAttachGeometry(cena, g);
    rtcReleaseGeometry(g);
    rtcCommitScene(cena);
    return cena;
}

std::vector<char> sombrasEmbree(RTCDevice device, const Raios& r) {
    RTCScene cena = cenaEmbree(device, r);
    RTCIntersectContext contexto;
    rtcInitIntersectContext(&contexto);
    std::vector<char> sombra(r.inicios.size());
    for (std::size_t i = 0; i < r.inicios.size(); ++i) {
        RTCRay raio{};
        raio.org_x = r.inicios[i].getX();
        raio.org_y = r.inicios[i].getY();
        raio.org_z = r.inicios[i].getZ();
        raio.dir_x = r.direcoes[i].getX();
        raio.dir_y = r.direcoes[i].getY();
        raio.dir_z = r.direcoes[i].getZ();
        raio.tnear = 1e-4f;  // leaves the facet the ray starts on
        raio.tfar = std::numeric_limits<float>::infinity();
        raio.mask = 0xFFFFFFFF;
        rtcOccluded1(cena, &contexto, &raio);
        sombra[i] = raio.tfar < 0.0f;
    }
    rtcReleaseScene(cena);
    return sombra;
}

void SombraEmbree(benchmark::State& state) {
    const Raios r = raios(cena(static_cast<int>(state.range(0))));
    RTCDevice device = rtcNewDevice("threads=1");
    std::vector<char> s;
    for (auto _ : state) {
        s = sombrasEmbree(device, r);
    }
    rtcReleaseDevice(device);
    const auto nossas = sombrasLumivar(r);
    std::size_t iguais = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        iguais += s[i] == nossas[i];
    }
    state.counters["raios"] = static_cast<double>(r.inicios.size());
    state.counters["sombreados"] = static_cast<double>(std::count(s.begin(), s.end(), 1));
    state.counters["acordo"] = static_cast<double>(iguais) / static_cast<double>(s.size());
}
BENCHMARK(SombraEmbree)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
#endif

// --- The big scenes ------------------------------------------------------------------------

using Relogio = std::chrono::steady_clock;

double cargaDaMaquina() {
    double carga[1] = {0};
    return getloadavg(carga, 1) == 1 ? carga[0] : -1;
}

// The CPU time of the whole process so far (every thread's).
double milissegundosDeCpu() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return 1000.0 * static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e6;
}

double milissegundos(Relogio::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// A scene of tools/CenaGrande with that many facets and 2 lights, loaded as the window loads a
// scene description (a new world with the switches of a new world); none when it cannot be
// written or read.
struct CenaGerada {
    Bitmap viewport;
    std::unique_ptr<Lumivar> lumivar;
    std::size_t faces = 0;

    explicit CenaGerada(int facetas, int lado = 439) : viewport(lado, lado) {
        std::string modelo = std::filesystem::temp_directory_path() / "lumivar-traco-XXXXXX";
        if (mkdtemp(modelo.data()) == nullptr) {
            return;
        }
        const std::filesystem::path pasta = modelo;
        const auto arquivo = (pasta / "cena.xml").string();
        if (escreveCenaGrande(arquivo, static_cast<std::uint64_t>(facetas), 2)) {
            auto lida = leCenaXML(arquivo, viewport);
            if (auto* mundo = std::get_if<std::unique_ptr<Lumivar>>(&lida)) {
                lumivar = std::move(*mundo);
                lumivar->interruptoresDeMundoNovo();
            }
        }
        std::error_code ignorado;
        std::filesystem::remove_all(pasta, ignorado);
        if (lumivar) {
            for (const auto& o : lumivar->getObjetos()) {
                if (const auto* t = dynamic_cast<const ObjetoTriangularizado*>(o.get())) {
                    faces += t->getTriangulos().size();
                }
            }
        }
    }
};

CenaGerada& cenaGerada(int facetas, int lado = 439) {
    static std::map<std::pair<int, int>, std::unique_ptr<CenaGerada>> cenas;
    auto& c = cenas[{facetas, lado}];
    if (!c) {
        c = std::make_unique<CenaGerada>(facetas, lado);
    }
    return *c;
}

void Grande(benchmark::State& state) {
    CenaGerada& c = cenaGerada(static_cast<int>(state.range(0)), static_cast<int>(state.range(2)));
    if (!c.lumivar) {
        state.SkipWithError("a cena não pôde ser escrita ou lida");
        return;
    }
    Lumivar& l = *c.lumivar;
    l.setModoRayTracing(true);
    l.setThreads(static_cast<int>(state.range(1)));
    l.redesenha();  // the first pass sizes the tracer's memory, which later passes reuse
    TemposDoTracado soma;
    for (auto _ : state) {
        l.redesenha();
        const TemposDoTracado& t = l.getTemposDoTracado();
        soma.projecao += t.projecao;
        soma.profundidade += t.profundidade;
        soma.hierarquia += t.hierarquia;
        soma.sombras += t.sombras;
        soma.sombreamento += t.sombreamento;
    }
    const auto media = [&](TemposDoTracado::Duracao d) {
        return 1000.0 * d.count() / static_cast<double>(state.iterations());
    };
    state.counters["projecao_ms"] = media(soma.projecao);
    state.counters["profundidade_ms"] = media(soma.profundidade);
    state.counters["hierarquia_ms"] = media(soma.hierarquia);
    state.counters["sombras_ms"] = media(soma.sombras);
    state.counters["sombreamento_ms"] = media(soma.sombreamento);
    state.counters["faces"] = static_cast<double>(c.faces);
    state.counters["carga_1min"] = cargaDaMaquina();
    l.setModoRayTracing(false);
}
BENCHMARK(Grande)
    ->ArgsProduct({{100000, 1000000}, {1, 2, 0}, {439, 1756}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// One thread against every core on the same world, side by side: every iteration redraws
// after a move of 1 % on one thread and then on all (the order swapped from one iteration to
// the next, so that a change of the machine's load falls on both alike), after one untimed
// redraw of each. Counters: each one's wall time (um_ms, todos_ms) and their ratio (razao), the
// ratio of each stage of the pass and its time on all (todos_<stage>_ms), and the threads of
// "all" (fios). On a loaded machine the threads get fewer cores than there are: nucleos is the
// CPU time of the redraw on all over its wall time (the cores it had on average; nucleos_<stage>
// the same per stage, where a stage that waits for a thread shows fewer), and trabalho its CPU
// time over the one-thread redraw's (the work that running in parallel adds).
void Escala(benchmark::State& state) {
    CenaGerada& c = cenaGerada(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!c.lumivar) {
        state.SkipWithError("a cena não pôde ser escrita ou lida");
        return;
    }
    Lumivar& l = *c.lumivar;
    l.setModoRayTracing(true);
    using Etapa = TemposDoTracado::Duracao TemposDoTracado::Etapas::*;
    const std::array<std::pair<const char*, Etapa>, 5> nomes{{
        {"projecao", &TemposDoTracado::Etapas::projecao},
        {"profundidade", &TemposDoTracado::Etapas::profundidade},
        {"hierarquia", &TemposDoTracado::Etapas::hierarquia},
        {"sombras", &TemposDoTracado::Etapas::sombras},
        {"sombreamento", &TemposDoTracado::Etapas::sombreamento},
    }};
    // Per side (one thread, all): each stage's wall and processor time, summed.
    std::array<TemposDoTracado::Etapas, 2> parede{};
    std::array<TemposDoTracado::Etapas, 2> processador{};
    std::array<double, 2> total{};
    std::array<double, 2> cpu{};
    int sentido = 1;
    const auto redesenho = [&](std::size_t lado, bool medido) {
        l.setThreads(lado == 0 ? 1 : 0);
        const double cpuAntes = milissegundosDeCpu();
        const auto inicio = Relogio::now();
        l.move(1, sentido > 0 ? Direcao::direita : Direcao::esquerda);
        const auto fim = Relogio::now();
        const double cpuDepois = milissegundosDeCpu();
        sentido = -sentido;
        if (!medido) {
            return;
        }
        const TemposDoTracado& t = l.getTemposDoTracado();
        const TemposDoTracado::Etapas deParede{t.projecao, t.profundidade, t.hierarquia, t.sombras,
                                               t.sombreamento};
        for (const auto& [nome, etapa] : nomes) {
            parede[lado].*etapa += deParede.*etapa;
            processador[lado].*etapa += t.processador.*etapa;
        }
        total[lado] += milissegundos(fim - inicio);
        cpu[lado] += cpuDepois - cpuAntes;
    };
    redesenho(0, false);
    redesenho(1, false);
    std::size_t primeiro = 0;
    for (auto _ : state) {
        redesenho(primeiro, true);
        redesenho(1 - primeiro, true);
        primeiro = 1 - primeiro;
    }
    if (sentido < 0) {
        redesenho(0, false);  // back to the view of the start
    }
    const auto n = static_cast<double>(state.iterations());
    const auto razao = [](double a, double b) { return b > 0.0 ? a / b : -1.0; };
    state.counters["um_ms"] = total[0] / n;
    state.counters["todos_ms"] = total[1] / n;
    state.counters["razao"] = razao(total[0], total[1]);
    state.counters["nucleos"] = razao(cpu[1], total[1]);
    state.counters["trabalho"] = razao(cpu[1], cpu[0]);
    for (const auto& [nome, etapa] : nomes) {
        const std::string e = nome;
        state.counters[e] = razao((parede[0].*etapa).count(), (parede[1].*etapa).count());
        state.counters["todos_" + e + "_ms"] = 1000.0 * (parede[1].*etapa).count() / n;
        state.counters["nucleos_" + e] =
            razao((processador[1].*etapa).count(), (parede[1].*etapa).count());
    }
    state.counters["fios"] = paralelo::fios(0);
    state.counters["faces"] = static_cast<double>(c.faces);
    state.counters["carga_1min"] = cargaDaMaquina();
    l.setModoRayTracing(false);
}
BENCHMARK(Escala)
    ->ArgsProduct({{100000, 1000000}, {439, 1756}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A redraw after a change of the view: a move by 1 % of the window (caso 0) or a turn of 15
// degrees about y (caso 1), one way and back in turn, each timed with its ray-traced redraw.
void GrandeRedesenho(benchmark::State& state) {
    CenaGerada& c = cenaGerada(static_cast<int>(state.range(0)));
    if (!c.lumivar) {
        state.SkipWithError("a cena não pôde ser escrita ou lida");
        return;
    }
    Lumivar& l = *c.lumivar;
    l.setModoRayTracing(true);
    l.setThreads(static_cast<int>(state.range(1)));
    l.redesenha();
    const std::size_t construcoesAntes = l.getTesteDeSombra()->getConstrucoes();
    TemposDoTracado soma;
    int sentido = 1;
    const auto muda = [&] {
        if (state.range(2) == 0) {
            l.move(1, sentido > 0 ? Direcao::direita : Direcao::esquerda);
        } else {
            l.rotacionaY(15.0f * static_cast<float>(sentido));
        }
        sentido = -sentido;
    };
    TemposDoTracado::Duracao total{};
    for (auto _ : state) {
        const auto inicio = Relogio::now();
        muda();
        total += Relogio::now() - inicio;
        const TemposDoTracado& t = l.getTemposDoTracado();
        soma.projecao += t.projecao;
        soma.profundidade += t.profundidade;
        soma.hierarquia += t.hierarquia;
        soma.sombras += t.sombras;
        soma.sombreamento += t.sombreamento;
    }
    if (sentido < 0) {
        muda();  // back to the view of the start, for the benchmarks that follow
    }
    const auto media = [&](TemposDoTracado::Duracao d) {
        return 1000.0 * d.count() / static_cast<double>(state.iterations());
    };
    state.counters["projecao_ms"] = media(soma.projecao);
    state.counters["profundidade_ms"] = media(soma.profundidade);
    state.counters["hierarquia_ms"] = media(soma.hierarquia);
    state.counters["sombras_ms"] = media(soma.sombras);
    state.counters["sombreamento_ms"] = media(soma.sombreamento);
    state.counters["vista_ms"] = media(total - soma.projecao - soma.profundidade - soma.hierarquia -
                                       soma.sombras - soma.sombreamento);
    state.counters["construcoes"] =
        static_cast<double>(l.getTesteDeSombra()->getConstrucoes() - construcoesAntes);
    int cobertos = 0;
    for (const auto& coluna : l.getProfundidade()) {
        cobertos += static_cast<int>(
            std::count_if(coluna.begin(), coluna.end(), [](float z) { return z != -1.0f; }));
    }
    state.counters["cobertos"] = cobertos;
    state.counters["carga_1min"] = cargaDaMaquina();
    l.setModoRayTracing(false);
}
BENCHMARK(GrandeRedesenho)
    ->ArgsProduct({{100000, 1000000}, {1, 2, 0}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// POV-Ray's trace time of the same scene (tools/CenaPov: an indexed mesh2 per object, the same
// lights, the orthographic view of the window), as POV-Ray reports it, its parse and bounding
// apart; from one `povray` run per iteration, after our redraw after a move of 1 %.
double segundosDoPov(const std::string& saida, const std::string& etapa) {
    const auto onde = saida.find(etapa);
    const auto abre = onde == std::string::npos ? onde : saida.find('(', onde);
    return abre == std::string::npos ? -1.0 : std::atof(saida.c_str() + abre + 1);
}

void PovRay(benchmark::State& state) {
    const int lado = static_cast<int>(state.range(2));
    CenaGerada& c = cenaGerada(static_cast<int>(state.range(0)), lado);
    if (!c.lumivar || std::system("command -v povray >/dev/null 2>&1") != 0) {
        state.SkipWithError("sem a cena ou sem povray (Debian povray)");
        return;
    }
    const std::string pov = std::filesystem::temp_directory_path() / "lumivar-pov.pov";
    if (!escreveCenaPov(*c.lumivar, pov)) {
        state.SkipWithError("a cena do POV-Ray não pôde ser escrita");
        return;
    }
    Lumivar& l = *c.lumivar;
    l.setModoRayTracing(true);
    l.setThreads(static_cast<int>(state.range(1)));
    l.redesenha();
    const int fios = paralelo::fios(static_cast<int>(state.range(1)));
    const std::string comando = "povray +I" + pov + " -O- +W" + std::to_string(lado) + " +H" +
                                std::to_string(lado) + " -D -A +WT" + std::to_string(fios) +
                                " 2>&1 >/dev/null";
    double nosso = 0.0;
    double traco = 0.0;
    double analise = 0.0;
    int sentido = 1;
    for (auto _ : state) {
        const auto inicio = Relogio::now();
        l.move(1, sentido > 0 ? Direcao::direita : Direcao::esquerda);
        nosso += milissegundos(Relogio::now() - inicio);
        sentido = -sentido;
        std::string saida;
        if (FILE* p = popen(comando.c_str(), "r")) {
            char bloco[4096];
            for (std::size_t n; (n = std::fread(bloco, 1, sizeof bloco, p)) > 0;) {
                saida.append(bloco, n);
            }
            pclose(p);
        }
        traco += 1000.0 * segundosDoPov(saida, "Trace Time:");
        analise +=
            1000.0 * (segundosDoPov(saida, "Parse Time:") + segundosDoPov(saida, "Bounding Time:"));
    }
    if (sentido < 0) {
        l.move(1, Direcao::esquerda);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["lumivar_ms"] = nosso / n;
    state.counters["pov_traco_ms"] = traco / n;
    state.counters["pov_analise_ms"] = analise / n;
    state.counters["razao"] = traco > 0.0 ? nosso / traco : -1.0;
    state.counters["fios"] = fios;
    state.counters["carga_1min"] = cargaDaMaquina();
    l.setModoRayTracing(false);
    std::error_code ignorado;
    std::filesystem::remove(pov, ignorado);
}
BENCHMARK(PovRay)
    ->ArgsProduct({{100000, 1000000}, {1, 0}, {439, 1756}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

void GrandeVetorial(benchmark::State& state) {
    CenaGerada& c = cenaGerada(static_cast<int>(state.range(0)));
    if (!c.lumivar) {
        state.SkipWithError("a cena não pôde ser escrita ou lida");
        return;
    }
    c.lumivar->setModoRayTracing(false);
    for (auto _ : state) {
        c.lumivar->redesenha();
    }
    state.counters["faces"] = static_cast<double>(c.faces);
    state.counters["carga_1min"] = cargaDaMaquina();
}
BENCHMARK(GrandeVetorial)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The vector redraw after a turn of 15 degrees about y (one way and back in turn), on that many
// threads (0: every core): the view's normalisation of every vertex and vector with the drawing
// of every facet's edges, as the window's turn button runs them; desenho_ms is the drawing alone
// (one more redraw of the same view, after each timed turn).
void GrandeVetorialGiro(benchmark::State& state) {
    CenaGerada& c = cenaGerada(static_cast<int>(state.range(0)));
    if (!c.lumivar) {
        state.SkipWithError("a cena não pôde ser escrita ou lida");
        return;
    }
    Lumivar& l = *c.lumivar;
    l.setModoRayTracing(false);
    l.setThreads(static_cast<int>(state.range(1)));
    l.redesenha();
    float sentido = 1.0f;
    double desenho = 0.0;
    for (auto _ : state) {
        l.rotacionaY(15.0f * sentido);
        sentido = -sentido;
        state.PauseTiming();
        const auto inicio = Relogio::now();
        l.redesenha();
        desenho += milissegundos(Relogio::now() - inicio);
        state.ResumeTiming();
    }
    if (sentido < 0.0f) {
        l.rotacionaY(-15.0f);
    }
    state.counters["desenho_ms"] = desenho / static_cast<double>(state.iterations());
    state.counters["faces"] = static_cast<double>(c.faces);
    state.counters["carga_1min"] = cargaDaMaquina();
}
BENCHMARK(GrandeVetorialGiro)
    ->ArgsProduct({{1000000}, {1, 2, 0}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The shadow rays of a ray-traced pass of the world, as the pass casts them.
Raios raiosDoPasso(Lumivar& l) {
    l.setModoRayTracing(true);
    l.redesenha();
    l.setModoRayTracing(false);
    Raios r;
    poeFaces(l, r);
    r.limite = l.limiteDosPontos();
    r.olho = l.olhoNaCena();
    // Pixel by pixel, a pixel's rays one after the other, one per light, as the pass asks
    // them (the rule against acne is kept from one pixel to the next).
    const auto lado = static_cast<std::size_t>(l.getGeometria().tamanhoBitmap);
    for (std::size_t x = 0; x < lado; ++x) {
        for (std::size_t y = 0; y < lado; ++y) {
            const float z = l.getProfundidade()[x][y];
            if (z == -1.0f) {
                continue;
            }
            const PontoSimples p(static_cast<float>(x), static_cast<float>(y), z);
            for (const Ponto* luz : l.getPontosDeLuz()) {
                r.inicios.push_back(p);
                r.direcoes.push_back(l.pontoNoTracado(*luz) - p);
                r.proprias.push_back(r.numero(l.getObjetoNoPixel()[x][y]));
                r.luzes.push_back(luz);
            }
        }
    }
    return r;
}

struct TempoDaSombra {
    Relogio::duration construcao{};
    Relogio::duration consultas{};
};

// Our shadow stage on the rays, on `threads` threads: the test's construction, then every ray.
// The shadow stage as the pass runs it: the test kept from the pass before (its memory sized),
// the faces handed over as the projection gathers them, then made ready on that many threads.
TempoDaSombra sombrasLumivar(TesteDeSombra& teste, const Raios& r, int threads,
                             std::vector<char>& sombra) {
    TempoDaSombra tempo;
    teste.getFaces() = r.faces;
    const auto inicio = Relogio::now();
    teste.prepara(r.limite, 0.0f, threads);
    const auto construido = Relogio::now();
    paralelo::paraCada(threads, r.inicios.size(), 64, [&](std::size_t de, std::size_t ate) {
        Lados lados(teste, r);
        for (std::size_t k = de; k < ate; ++k) {
            sombra[k] = teste.sombreado(r.direcoes[k], r.inicios[k], r.proprias[k], &lados.de(k));
        }
    });
    tempo.construcao = construido - inicio;
    tempo.consultas = Relogio::now() - construido;
    return tempo;
}

#ifdef LUMIVAR_COM_EMBREE
// The same with Embree: the scene's construction, then rtcOccluded1 for every ray from its
// start (tnear 0; Embree's own test has no rule against acne, so its answers differ on a few
// rays and the comparison is of speed).
TempoDaSombra sombrasEmbree(RTCDevice device, const Raios& r, int threads,
                            std::vector<char>& sombra) {
    TempoDaSombra tempo;
    const auto inicio = Relogio::now();
    RTCScene cena = cenaEmbree(device, r);
    const auto construido = Relogio::now();
    paralelo::paraCada(threads, r.inicios.size(), 64, [&](std::size_t de, std::size_t ate) {
        RTCIntersectContext contexto;
        rtcInitIntersectContext(&contexto);
        for (std::size_t k = de; k < ate; ++k) {
            RTCRay raio{};
            raio.org_x = r.inicios[k].getX();
            raio.org_y = r.inicios[k].getY();
            raio.org_z = r.inicios[k].getZ();
            raio.dir_x = r.direcoes[k].getX();
            raio.dir_y = r.direcoes[k].getY();
            raio.dir_z = r.direcoes[k].getZ();
            raio.tnear = 0.0f;
            raio.tfar = std::numeric_limits<float>::infinity();
            raio.mask = 0xFFFFFFFF;
            rtcOccluded1(cena, &contexto, &raio);
            sombra[k] = raio.tfar < 0.0f;
        }
    });
    tempo.consultas = Relogio::now() - construido;
    tempo.construcao = construido - inicio;
    rtcReleaseScene(cena);
    return tempo;
}
#endif

void GrandeSombra(benchmark::State& state) {
    CenaGerada& c = cenaGerada(static_cast<int>(state.range(0)));
    if (!c.lumivar) {
        state.SkipWithError("a cena não pôde ser escrita ou lida");
        return;
    }
    const int threads = static_cast<int>(state.range(1));
    const Raios r = raiosDoPasso(*c.lumivar);
    std::vector<char> nossas(r.inicios.size());
    TempoDaSombra lumivar;
#ifdef LUMIVAR_COM_EMBREE
    const std::string configuracao = "threads=" + std::to_string(threads);
    RTCDevice device = rtcNewDevice(configuracao.c_str());
    std::vector<char> delas(r.inicios.size());
    TempoDaSombra embree;
#endif
    // One untimed stage each first, as Grande draws one untimed picture: the test sizes its
    // memory, Embree's device starts its threads.
    TesteDeSombra teste;
    sombrasLumivar(teste, r, threads, nossas);
#ifdef LUMIVAR_COM_EMBREE
    sombrasEmbree(device, r, threads, delas);
#endif
    for (auto _ : state) {
        const TempoDaSombra t = sombrasLumivar(teste, r, threads, nossas);
        lumivar.construcao += t.construcao;
        lumivar.consultas += t.consultas;
#ifdef LUMIVAR_COM_EMBREE
        const TempoDaSombra e = sombrasEmbree(device, r, threads, delas);
        embree.construcao += e.construcao;
        embree.consultas += e.consultas;
#endif
    }
    const auto media = [&](Relogio::duration d) {
        return milissegundos(d) / static_cast<double>(state.iterations());
    };
    state.counters["lumivar_construcao_ms"] = media(lumivar.construcao);
    state.counters["lumivar_consultas_ms"] = media(lumivar.consultas);
#ifdef LUMIVAR_COM_EMBREE
    rtcReleaseDevice(device);
    state.counters["embree_construcao_ms"] = media(embree.construcao);
    state.counters["embree_consultas_ms"] = media(embree.consultas);
    state.counters["razao"] = milissegundos(lumivar.construcao + lumivar.consultas) /
                              milissegundos(embree.construcao + embree.consultas);
    state.counters["razao_consultas"] =
        milissegundos(lumivar.consultas) / milissegundos(embree.consultas);
    std::size_t iguais = 0;
    for (std::size_t i = 0; i < nossas.size(); ++i) {
        iguais += nossas[i] == delas[i];
    }
    state.counters["acordo"] = static_cast<double>(iguais) / static_cast<double>(nossas.size());
#endif
    state.counters["raios"] = static_cast<double>(r.inicios.size());
    state.counters["sombreados"] = static_cast<double>(std::count(nossas.begin(), nossas.end(), 1));
    state.counters["faces"] = static_cast<double>(c.faces);
    state.counters["sempre"] = static_cast<double>(teste.getFacesSempreTestadas());
    state.counters["carga_1min"] = cargaDaMaquina();
}
BENCHMARK(GrandeSombra)
    ->ArgsProduct({{100000, 1000000}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The shadow test built anew (the first picture of a world: every facet's margin and box, the
// hierarchy's build and its traversed form) over the facets of one picture of the scene at that
// side, on one thread and on every core alternately in one run: each one's time and their ratio.
void ConstrucaoDoTeste(benchmark::State& state) {
    CenaGerada& c = cenaGerada(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!c.lumivar) {
        state.SkipWithError("a cena não pôde ser escrita ou lida");
        return;
    }
    Lumivar& l = *c.lumivar;
    l.setModoRayTracing(true);
    l.redesenha();
    l.setModoRayTracing(false);
    Raios r;
    poeFaces(l, r);
    const std::array<float, 3> limite = l.limiteDosPontos();
    std::array<double, 2> total{};
    const auto constroi = [&](int lado) {
        TesteDeSombra teste;
        teste.getFaces() = r.faces;
        const auto inicio = Relogio::now();
        teste.prepara(limite, 0.0f, lado == 0 ? 1 : 0);
        total[static_cast<std::size_t>(lado)] += milissegundos(Relogio::now() - inicio);
        benchmark::DoNotOptimize(teste.getNos());
    };
    int primeiro = 0;
    for (auto _ : state) {
        constroi(primeiro);
        constroi(1 - primeiro);
        primeiro = 1 - primeiro;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["um_ms"] = total[0] / n;
    state.counters["todos_ms"] = total[1] / n;
    state.counters["razao"] = total[1] > 0.0 ? total[0] / total[1] : -1.0;
    state.counters["fios"] = paralelo::fios(0);
    state.counters["faces"] = static_cast<double>(r.faces.size());
    state.counters["carga_1min"] = cargaDaMaquina();
}
BENCHMARK(ConstrucaoDoTeste)
    ->ArgsProduct({{1000000}, {439, 1756}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
