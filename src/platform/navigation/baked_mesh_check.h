#pragma once
// The check a baked navigation mesh's tile data must pass before Detour sees it. Detour takes
// every count of the tile header on trust and lays its arrays out from them, so a file whose
// counts were inflated (its digest still true) made it read past the data and crash at scene
// load. Here the counts times Detour's element sizes must fit the data, and every index held in
// the arrays (polygon vertices and neighbours, detail meshes and triangles, the bounding-volume
// tree, off-mesh connections) must point inside the array it names.

#include <span>
#include <string>

namespace platform {

// Empty when the data is a tile Detour can take safely; else what is wrong ("the header counts
// 4096 polygons, 112 bytes each, but the data holds 2048 bytes after the header").
std::string detour_tile_fault(std::span<const unsigned char> data);

}  // namespace platform
