#pragma once
// FonteDeBytes: where a reader takes the bytes of a file from, piece by piece and in order, so
// that a file is never held whole in memory and any source (a file on disk, a size-limited
// stream) can feed the same reader.
#include <cstddef>
#include <span>

class FonteDeBytes {
  public:
    virtual ~FonteDeBytes() = default;

    // Copies the next bytes into destino (at most its size) and returns how many it copied;
    // 0 means the end. A source that cannot go on throws (ErroAnaliseXML, with line and
    // position 0, for a file that cannot be read).
    virtual std::size_t le(std::span<char> destino) = 0;
};
