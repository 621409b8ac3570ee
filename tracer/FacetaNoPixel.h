#pragma once
// FacetaNoPixel: which facet the depth buffer holds at a pixel: the index of its triangulated
// object in the display file and the facet's index in that object.
#include <cstdint>

struct FacetaNoPixel {
    std::uint32_t objeto = 0;
    std::uint32_t faceta = 0;

    bool operator==(const FacetaNoPixel&) const = default;
};
