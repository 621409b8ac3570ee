#include "objects/AlocadorGrande.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// A vector grows from the heap into whole huge pages and back (each array given back to where it
// came from), keeping every element; a big array starts on a huge page unless the heap is used
// for everything (AddressSanitizer).
TEST(AlocadorGrande, CresceDoHeapParaPaginasGrandesEVoltaSemPerderNada) {
    constexpr std::size_t grande = paginasGrandes::bytesDaPagina / sizeof(std::uint64_t) * 3 + 7;
    VetorGrande<std::uint64_t> v;
    for (std::uint64_t i = 0; i < grande; ++i) {
        v.push_back(i * 2654435761u);
    }
    const auto endereco = reinterpret_cast<std::uintptr_t>(v.data());
    EXPECT_EQ(endereco % paginasGrandes::bytesDaPagina == 0, !paginasGrandes::soNoHeap);
    VetorGrande<std::uint64_t> copia = v;
    v.resize(100);
    v.shrink_to_fit();
    ASSERT_EQ(copia.size(), grande);
    for (std::uint64_t i = 0; i < grande; ++i) {
        ASSERT_EQ(copia[i], i * 2654435761u) << i;
    }
    for (std::uint64_t i = 0; i < v.size(); ++i) {
        ASSERT_EQ(v[i], i * 2654435761u) << i;
    }
    VetorGrande<std::uint64_t> movido = std::move(copia);
    EXPECT_EQ(movido.back(), (grande - 1) * 2654435761u);
}

}  // namespace
