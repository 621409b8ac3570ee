#pragma once
// ArquivoEmMemoria: a file that lives only in memory (a memfd), reachable by a path
// (/proc/self/fd/N), so that readers which take a file name read a fuzzer's bytes without
// touching the disk. Each escreve replaces the whole content; every open of the path starts
// reading at the first byte.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

class ArquivoEmMemoria {
  public:
    explicit ArquivoEmMemoria(const char* nome) : fd(::memfd_create(nome, MFD_CLOEXEC)) {
        if (fd < 0) {
            std::perror("memfd_create");
            std::abort();
        }
        caminho_ = "/proc/self/fd/" + std::to_string(fd);
    }
    ~ArquivoEmMemoria() { ::close(fd); }
    ArquivoEmMemoria(const ArquivoEmMemoria&) = delete;
    ArquivoEmMemoria& operator=(const ArquivoEmMemoria&) = delete;

    void escreve(std::span<const unsigned char> bytes) {
        if (::ftruncate(fd, 0) != 0) {
            std::perror("ftruncate");
            std::abort();
        }
        std::size_t escritos = 0;
        while (escritos < bytes.size()) {
            const ssize_t n = ::pwrite(fd, bytes.data() + escritos, bytes.size() - escritos,
                                       static_cast<off_t>(escritos));
            if (n <= 0) {
                std::perror("pwrite");
                std::abort();
            }
            escritos += static_cast<std::size_t>(n);
        }
    }

    const std::string& caminho() const { return caminho_; }

  private:
    int fd;
    std::string caminho_;
};
