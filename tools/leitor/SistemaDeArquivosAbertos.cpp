/*
 * Serves assimp only the files that abre opened beforehand: Exists and Open look names up in a
 * table of descriptors and do not open anything on disk. The table owns the descriptors and closes
 * them in the destructor, so a stream must not be read after that. Each stream keeps its own
 * position, so two on the same file do not disturb each other.
 */
#include "tools/leitor/SistemaDeArquivosAbertos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

// Works on the text alone, without following links: "a/./b/../toro.mtl" becomes "a/toro.mtl".
// Storing and looking up must both use it, or the names would not match.
std::string normal(const std::string& arquivo) {
    return std::filesystem::path(arquivo).lexically_normal().string();
}

// Borrows the descriptor and does not close it.
class FluxoAberto : public Assimp::IOStream {
  public:
    FluxoAberto(int fd, std::size_t tamanho) : fd(fd), tamanho(tamanho) {}

    std::size_t Read(void* destino, std::size_t tamanhoDoItem, std::size_t itens) override {
        if (tamanhoDoItem == 0 || itens == 0 || posicao >= tamanho) {
            return 0;
        }
        // Cuts the request at the size known when the stream was opened. With 10 bytes left and
        // items of 4, the result is 2, the whole items read.
        const std::size_t pedido = std::min(tamanhoDoItem * itens, tamanho - posicao);
        std::size_t lidos = 0;
        while (lidos < pedido) {
            const ssize_t n = ::pread(fd, static_cast<char*>(destino) + lidos, pedido - lidos,
                                      static_cast<off_t>(posicao + lidos));
            if (n <= 0) {
                break;
            }
            lidos += static_cast<std::size_t>(n);
        }
        posicao += lidos;
        return lidos / tamanhoDoItem;
    }
    std::size_t Write(const void*, std::size_t, std::size_t) override { return 0; }
    aiReturn Seek(std::size_t deslocamento, aiOrigin origem) override {
        const std::size_t base = origem == aiOrigin_SET   ? 0
                                 : origem == aiOrigin_CUR ? posicao
                                                          : tamanho;
        // base does not exceed tamanho, so this subtraction cannot wrap, while base + deslocamento
        // could.
        if (deslocamento > tamanho - base) {
            return aiReturn_FAILURE;
        }
        posicao = base + deslocamento;
        return aiReturn_SUCCESS;
    }
    std::size_t Tell() const override { return posicao; }
    std::size_t FileSize() const override { return tamanho; }
    void Flush() override {}

  private:
    int fd;
    std::size_t tamanho;
    std::size_t posicao = 0;
};

}  // namespace

SistemaDeArquivosAbertos::~SistemaDeArquivosAbertos() {
    for (const auto& [nome, fd] : abertos) {
        ::close(fd);
    }
}

bool SistemaDeArquivosAbertos::abre(const std::string& arquivo) {
    const std::string nome = normal(arquivo);
    // A name already in the table counts as success and keeps its first descriptor.
    if (abertos.count(nome) != 0) {
        return true;
    }
    // O_NONBLOCK keeps the open from waiting for a writer when the name is a FIFO, which the test
    // for a regular file then turns away.
    const int fd = ::open(nome.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    struct stat estado {};
    if (::fstat(fd, &estado) != 0 || !S_ISREG(estado.st_mode)) {
        ::close(fd);
        return false;
    }
    abertos.emplace(nome, fd);
    return true;
}

int SistemaDeArquivosAbertos::descritor(const char* arquivo) const {
    if (arquivo == nullptr) {
        return -1;
    }
    const auto achado = abertos.find(normal(arquivo));
    return achado == abertos.end() ? -1 : achado->second;
}

bool SistemaDeArquivosAbertos::Exists(const char* arquivo) const {
    return descritor(arquivo) >= 0;
}

Assimp::IOStream* SistemaDeArquivosAbertos::Open(const char* arquivo, const char* modo) {
    const int fd = descritor(arquivo);
    if (fd < 0 || modo == nullptr || modo[0] != 'r') {
        return nullptr;
    }
    struct stat estado {};
    if (::fstat(fd, &estado) != 0) {
        return nullptr;
    }
    // assimp takes the stream and hands it back to Close.
    return std::make_unique<FluxoAberto>(fd, static_cast<std::size_t>(estado.st_size)).release();
}

// Destroys the stream only; the descriptor stays in the table, so the same file can be opened
// again.
void SistemaDeArquivosAbertos::Close(Assimp::IOStream* fluxo) {
    const std::unique_ptr<Assimp::IOStream> devolvido(fluxo);
}
