#pragma once
// paginasGrandes: memory asked of the system in whole huge pages (2 MiB), aligned to them and
// with transparent huge pages allowed, for the few big stretches that a big world or a big
// import fills at once: the system then puts memory under it a huge page at a time (one page
// fault per 2 MiB instead of one per 4 KiB; on a virtual machine a fault costs microseconds).
// The pages are only advice: without them the memory is the same, in small pages.
#include <cstddef>

namespace paginasGrandes {

inline constexpr std::size_t bytesDaPagina = std::size_t{2} << 20;

// Under AddressSanitizer the callers take their memory from the heap instead, so that the
// sanitizer still sees every object's and every array's lifetime.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool soNoHeap = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool soNoHeap = true;
#else
inline constexpr bool soNoHeap = false;
#endif
#else
inline constexpr bool soNoHeap = false;
#endif

// bytes rounded up to whole huge pages.
std::size_t arredondado(std::size_t bytes);
// A stretch of arredondado(bytes) bytes starting on a huge page, zero-filled; throws
// std::bad_alloc when the system has none to give.
void* mapeia(std::size_t bytes);
// Gives back a stretch that mapeia returned for the same bytes.
void devolve(void* inicio, std::size_t bytes) noexcept;

}  // namespace paginasGrandes
