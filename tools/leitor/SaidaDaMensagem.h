#pragma once
// SaidaDaMensagem: the helper's message (MensagemDoLeitor) written to a descriptor through a
// buffer of its own, value by value. A write that fails ends the process (the parent is gone or
// stopped listening); envia() writes what is left.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class SaidaDaMensagem {
  public:
    explicit SaidaDaMensagem(int fd);

    void bytes(const void* dados, std::size_t tamanho);
    template <typename T>
    void valor(T v) {
        bytes(&v, sizeof v);
    }
    // A u32 length and the text's bytes, cut at limite.
    void texto(std::string_view t, std::size_t limite);
    void envia();

  private:
    int fd;
    std::vector<char> buffer;
};
