// Saving and loading a world file of about 50 MB (points, wireframes, surfaces, triangulated
// objects), against a plain pass over the same bytes that only splits them into tokens and
// converts each with std::from_chars. Every figure is reported as bytes per second of file.
// Each benchmark runs on the file of version 201 (every object black under a white ambient
// light) and on that of version 202 (the same objects, each with a colour of its own, under a
// grey ambient light): the argument of a run is its version.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <random>
#include <streambuf>
#include <string>

#include "core/Ulumivar.h"
#include "objects/ArquivoMundo.h"
#include "objects/Curva.h"
#include "objects/Objetotriangularizado.h"
#include "objects/Ponto.h"
#include "objects/Superficies.h"
#include "objects/Wireframe.h"

namespace {

constexpr std::size_t tamanhoAlvo = 50u << 20;

class Gerador {
  public:
    float coordenada() { return std::uniform_real_distribution<float>(-1000.0f, 1000.0f)(g); }

    std::unique_ptr<Ponto> ponto(const std::string& nome) {
        auto p = std::make_unique<Ponto>(nome, coordenada(), coordenada(), coordenada());
        p->setLuz(g() % 50 == 0);
        return p;
    }

    std::unique_ptr<WireFrame> grade(int lado) {
        auto f = std::make_unique<WireFrame>("grade " + std::to_string(g() % 1000));
        std::vector<Ponto*> v;
        for (int i = 0; i < lado * lado; ++i) {
            v.push_back(f->adicionaPonto(ponto("P" + std::to_string(i))));
        }
        for (int i = 0; i < lado; ++i) {
            for (int j = 0; j < lado; ++j) {
                if (j + 1 < lado) {
                    aresta(*f, v[i * lado + j], v[i * lado + j + 1]);
                }
                if (i + 1 < lado) {
                    aresta(*f, v[i * lado + j], v[(i + 1) * lado + j]);
                }
            }
        }
        return f;
    }

    std::unique_ptr<Superficie> superficie(int lado) {
        Superficie::Malha malha(lado);
        for (auto& lista : malha) {
            for (int b = 0; b < lado; ++b) {
                lista.push_back(ponto(""));
            }
        }
        return std::make_unique<Superficie>("superfície", std::move(malha), Curva::bezier);
    }

    std::unique_ptr<ObjetoTriangularizado> triangularizado(int facetas) {
        ObjetoTriangularizado::Triangulos t;
        for (int i = 0; i < facetas; ++i) {
            t.push_back(std::make_unique<Triangulo>("f", ponto("a"), ponto("b"), ponto("c"),
                                                    ponto("normal")));
        }
        return std::make_unique<ObjetoTriangularizado>("objeto", 0x202020, 0x2060C0, 0xFFFFFF,
                                                       20.0f, std::move(t));
    }

  private:
    static void aresta(WireFrame& f, Ponto* a, Ponto* b) {
        auto r = std::make_unique<Reta>("");
        r->setPontoInicial(a);
        r->setPontoFinal(b);
        f.adicionaAresta(std::move(r));
    }

    std::mt19937 g{12345};
};

// One group of every kind, repeated until the file of version 201 reaches the target size.
arquivoMundo::Objetos& objetosDoMundo() {
    static arquivoMundo::Objetos objetos = [] {
        arquivoMundo::Objetos o;
        Gerador gerador;
        std::size_t bytes = 0;
        while (bytes < tamanhoAlvo) {
            const std::size_t inicio = o.size();
            for (int i = 0; i < 200; ++i) {
                o.push_back(gerador.ponto("ponto " + std::to_string(i)));
            }
            o.push_back(gerador.grade(15));
            o.push_back(gerador.superficie(10));
            o.push_back(gerador.triangularizado(60));
            bytes += arquivoMundo::grava(std::span(o).subspan(inicio)).valor().size() - 6;
        }
        return o;
    }();
    return objetos;
}

const Cor& luzAmbiente(int versao) {
    static const Cor branca;
    static const Cor cinza(TColor{0x808080});
    return versao == arquivoMundo::versaoComCores ? cinza : branca;
}

// The world as the file of that version keeps it: every object black for 201, every object
// with a colour of its own for 202. The colours are set on each call.
const arquivoMundo::Objetos& mundo(int versao) {
    auto& objetos = objetosDoMundo();
    std::uint32_t cor = 0x00C0FFEE;
    for (auto& o : objetos) {
        cor = cor * 1664525u + 1013904223u;
        o->setCor(versao == arquivoMundo::versaoComCores ? static_cast<TColor>(cor & 0xFFFFFF)
                                                         : TColor{0});
    }
    return objetos;
}

const std::string& bytesDoMundo(int versao) {
    static const std::string v201 = arquivoMundo::grava(mundo(201), luzAmbiente(201)).valor();
    static const std::string v202 = arquivoMundo::grava(mundo(202), luzAmbiente(202)).valor();
    return versao == arquivoMundo::versaoComCores ? v202 : v201;
}

std::string arquivoTemporario() {
    return (std::filesystem::temp_directory_path() /
            ("lumivar-bench-" + std::to_string(::getpid()) + ".lmv"))
        .string();
}

int versao(const benchmark::State& estado) {
    return static_cast<int>(estado.range(0));
}

void porBytes(benchmark::State& estado) {
    const std::string& bytes = bytesDoMundo(versao(estado));
    estado.SetBytesProcessed(static_cast<std::int64_t>(estado.iterations()) *
                             static_cast<std::int64_t>(bytes.size()));
    estado.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
}

// The plain pass: split at white space and convert every token with from_chars.
void BM_PassoSimplesFromChars(benchmark::State& estado) {
    const std::string& bytes = bytesDoMundo(versao(estado));
    for (auto _ : estado) {
        double soma = 0.0;
        std::size_t tokens = 0;
        const char* p = bytes.data();
        const char* fim = p + bytes.size();
        while (p < fim) {
            while (p < fim && *p == ' ') {
                ++p;
            }
            const char* inicio = p;
            while (p < fim && *p != ' ') {
                ++p;
            }
            if (p > inicio) {
                double v = 0.0;
                std::from_chars(inicio, p, v);
                soma += v;
                ++tokens;
            }
        }
        benchmark::DoNotOptimize(soma);
        benchmark::DoNotOptimize(tokens);
    }
    porBytes(estado);
}
BENCHMARK(BM_PassoSimplesFromChars)
    ->Arg(201)
    ->Arg(202)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// Counts what it is given and throws it away, through a buffer like the file's.
class Descarte : public std::streambuf {
  public:
    Descarte() { setp(buffer.data(), buffer.data() + buffer.size()); }
    std::size_t total() const { return contados + static_cast<std::size_t>(pptr() - pbase()); }

  protected:
    int_type overflow(int_type c) override {
        esvazia();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

    std::streamsize xsputn(const char* s, std::streamsize n) override {
        if (n > epptr() - pptr()) {
            esvazia();
        }
        if (n > epptr() - pptr()) {
            contados += static_cast<std::size_t>(n);
            return n;
        }
        std::memcpy(pptr(), s, static_cast<std::size_t>(n));
        pbump(static_cast<int>(n));
        return n;
    }

  private:
    void esvazia() {
        contados += static_cast<std::size_t>(pptr() - pbase());
        setp(buffer.data(), buffer.data() + buffer.size());
    }

    std::size_t contados = 0;
    std::array<char, 1 << 16> buffer;
};

// Only the writing of the tokens, without the disk.
void BM_GravaSemDisco(benchmark::State& estado) {
    const int v = versao(estado);
    const std::string& bytes = bytesDoMundo(v);
    const auto& objetos = mundo(v);
    for (auto _ : estado) {
        Descarte descarte;
        std::ostream saida(&descarte);
        arquivoMundo::grava(objetos, saida, luzAmbiente(v));
        if (descarte.total() != bytes.size()) {
            estado.SkipWithError("the bytes written differ from the file's");
        }
    }
    porBytes(estado);
}
BENCHMARK(BM_GravaSemDisco)->Arg(201)->Arg(202)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The whole save of the program: a temporary file written through its buffer, flushed to the
// disk and renamed over the target.
void BM_SalvaMundo(benchmark::State& estado) {
    Bitmap viewport(439, 439);
    Lumivar lumivar(viewport);
    const std::string arquivo = arquivoTemporario();
    {
        const auto entrada = arquivo + ".entrada";
        (void)arquivoMundo::substituiArquivo(entrada, bytesDoMundo(versao(estado)));
        const auto r = lumivar.carregaMundo(entrada);
        if (r && r.valor().corLuzAmbiente) {
            lumivar.setCorLuzAmbiente(*r.valor().corLuzAmbiente);
        }
        std::filesystem::remove(entrada);
    }
    for (auto _ : estado) {
        auto r = lumivar.salvaMundo(arquivo);
        if (!r) {
            estado.SkipWithError(r.erro().mensagem.c_str());
        } else if (r.valor() != bytesDoMundo(versao(estado)).size()) {
            estado.SkipWithError("the bytes written differ from the file's");
        }
    }
    std::filesystem::remove(arquivo);
    porBytes(estado);
}
BENCHMARK(BM_SalvaMundo)
    ->Arg(201)
    ->Arg(202)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

void BM_LeDaMemoria(benchmark::State& estado) {
    const std::string& bytes = bytesDoMundo(versao(estado));
    for (auto _ : estado) {
        auto conteudo = arquivoMundo::leConteudo(bytes);
        if (!conteudo) {
            estado.SkipWithError(conteudo.erro().mensagem.c_str());
        }
        estado.PauseTiming();
        conteudo = ConteudoMundo{};
        estado.ResumeTiming();
    }
    porBytes(estado);
}
BENCHMARK(BM_LeDaMemoria)->Arg(201)->Arg(202)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Reading the file and building its objects, without appending, normalising or drawing.
void BM_LeArquivo(benchmark::State& estado) {
    const std::string arquivo = arquivoTemporario();
    (void)arquivoMundo::substituiArquivo(arquivo, bytesDoMundo(versao(estado)));
    for (auto _ : estado) {
        auto bytes = arquivoMundo::leArquivo(arquivo);
        auto conteudo = arquivoMundo::leConteudo(bytes.valor());
        if (!conteudo) {
            estado.SkipWithError(conteudo.erro().mensagem.c_str());
        }
        estado.PauseTiming();
        conteudo = ConteudoMundo{};
        estado.ResumeTiming();
    }
    std::filesystem::remove(arquivo);
    porBytes(estado);
}
BENCHMARK(BM_LeArquivo)
    ->Arg(201)
    ->Arg(202)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

// The whole load of the program: read the file, build the objects, append them, normalise and
// redraw once.
void BM_CarregaMundo(benchmark::State& estado) {
    const std::string arquivo = arquivoTemporario();
    (void)arquivoMundo::substituiArquivo(arquivo, bytesDoMundo(versao(estado)));
    Bitmap viewport(439, 439);
    for (auto _ : estado) {
        estado.PauseTiming();
        auto lumivar = std::make_unique<Lumivar>(viewport);
        estado.ResumeTiming();
        auto r = lumivar->carregaMundo(arquivo);
        if (!r) {
            estado.SkipWithError(r.erro().mensagem.c_str());
        }
        estado.PauseTiming();
        lumivar.reset();
        estado.ResumeTiming();
    }
    std::filesystem::remove(arquivo);
    porBytes(estado);
}
BENCHMARK(BM_CarregaMundo)
    ->Arg(201)
    ->Arg(202)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace
