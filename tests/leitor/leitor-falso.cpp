// leitor-falso: a stand-in for the mesh-reading helper that misbehaves as the first word of the
// file it is given asks, so that the tests see what the import makes of each fault:
//   quebra   dies of a segmentation fault
//   aloca    allocates without end (the address-space limit ends it)
//   laco     spins without end (the processor-time limit ends it)
//   dorme    sleeps without end (the wall-clock limit, or a cancel, ends it)
//   curta    sends the start of a mesh and ends as if it were all
//   mente    sends a whole mesh whose facet names a vertex it does not have
//   enorme   announces more vertices than any import takes, then sends few
//   lixo     sends bytes that are no message
//   sobra    sends a whole refusal and more bytes after it
//   triangulo sends a whole mesh of one triangle, as the real helper would
//   espia F  opens the file F (the next word) before any filter: refuses with the reason
//            "visto" when it could, else sends the triangle
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "mesh/MensagemDoLeitor.h"
#include "tools/leitor/InicioDoLeitor.h"

namespace {

namespace md = mensagemDoLeitor;

std::string bytes;

template <typename T>
void poe(T v) {
    bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
}

void inicio(md::Tipo tipo) {
    bytes.append(md::assinaturaSemNormais, sizeof md::assinaturaSemNormais);
    poe(static_cast<std::uint8_t>(tipo));
}

// A mesh "t" with `vertices` vertices announced and those of `enviados` sent, one facet.
void malha(std::uint32_t vertices, std::size_t enviados, std::array<std::uint32_t, 3> faceta) {
    inicio(md::Tipo::malha);
    poe(std::uint8_t{1});
    poe(std::uint32_t{1});
    bytes += 't';
    poe(std::uint8_t{0});
    for (int i = 0; i < 3; ++i) {
        poe(0.0);
    }
    poe(vertices);
    poe(std::uint32_t{1});
    const double pontos[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    for (std::size_t i = 0; i < enviados; ++i) {
        bytes.append(reinterpret_cast<const char*>(pontos[i % 3]), sizeof pontos[0]);
    }
    for (std::uint32_t v : faceta) {
        poe(v);
    }
    poe(std::uint8_t{0});
    poe(std::uint64_t{0});
    bytes.append(md::fim, sizeof md::fim);
}

void envia() {
    std::size_t feitos = 0;
    while (feitos < bytes.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + feitos, bytes.size() - feitos);
        if (n <= 0) {
            ::_exit(1);
        }
        feitos += static_cast<std::size_t>(n);
    }
}

}  // namespace

int main(int argc, char** argv) {
    preparaLeitor();
    if (argc != 2) {
        return md::codigoUso;
    }
    std::string pedido;
    std::string alvo;
    std::ifstream(argv[1]) >> pedido >> alvo;
    if (pedido == "quebra") {
        std::raise(SIGSEGV);
    } else if (pedido == "aloca") {
        std::vector<std::vector<char>> tomados;
        for (;;) {
            tomados.emplace_back(std::size_t{16} << 20, 'x');
        }
    } else if (pedido == "laco") {
        volatile std::uint64_t voltas = 0;
        for (;;) {
            voltas = voltas + 1;
        }
    } else if (pedido == "dorme") {
        for (;;) {
            ::pause();
        }
    } else if (pedido == "curta") {
        malha(3, 3, {0, 1, 2});
        bytes.resize(bytes.size() / 2);
    } else if (pedido == "mente") {
        malha(3, 3, {0, 1, 7});
    } else if (pedido == "enorme") {
        malha(4'000'000'000u, 3, {0, 1, 2});
    } else if (pedido == "lixo") {
        bytes = "solid nada\n";
    } else if (pedido == "sobra") {
        inicio(md::Tipo::recusa);
        poe(static_cast<std::uint8_t>(md::Recusa::leitura));
        poe(std::uint32_t{0});
        bytes += "mais";
    } else if (pedido == "triangulo") {
        malha(3, 3, {0, 1, 2});
    } else if (pedido == "espia") {
        if (::open(alvo.c_str(), O_RDONLY) >= 0) {
            inicio(md::Tipo::recusa);
            poe(static_cast<std::uint8_t>(md::Recusa::leitura));
            poe(std::uint32_t{5});
            bytes += "visto";
        } else {
            malha(3, 3, {0, 1, 2});
        }
    }
    envia();
    return 0;
}
