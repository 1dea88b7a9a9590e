/*
 * Examines the raw bytes of one Detour tile and returns a description of the first fault found, or
 * an empty string. It works from the outside in: header identity, then the place and size of each
 * array, then coordinates and bounds, then the indices inside polygons, tree nodes and off-mesh
 * connections. The order matters, because later steps read array elements without a bounds check
 * of their own and rely on the counts having been held against the data size.
 */
#include "platform/navigation/baked_mesh_check.h"

#include <recastnavigation/DetourNavMesh.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace platform {
namespace {

// Coordinates of a course, units: within this bound squared distances stay finite floats and
// Detour's tile grid (one tile of at least a unit a side) stays within an int.
constexpr float k_max_coordinate = 1e6f;

// Rounds up to a multiple of 4: 13 becomes 16, and 16 stays 16.
std::uint64_t align4(std::uint64_t n) { return (n + 3) & ~std::uint64_t{3}; }

// Copies the element out because the span promises no alignment for T. T must be trivially
// copyable, and the caller must already know that the index lies inside the array.
template <class T>
T element(std::span<const unsigned char> data, std::uint64_t at, std::uint64_t index) {
    T out;
    std::memcpy(&out, data.data() + at + index * sizeof(T), sizeof(T));
    return out;
}

}  // namespace

std::string detour_tile_fault(std::span<const unsigned char> data) {
    if (data.size() < sizeof(dtMeshHeader)) return "the tile data is shorter than its header";
    dtMeshHeader h;
    std::memcpy(&h, data.data(), sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC) return "the tile data does not begin with Detour's mark";
    if (h.version != DT_NAVMESH_VERSION) return "the tile data is of another Detour version";

    // A baked mesh is one tile, the first of its grid (as the bake makes it).
    if (h.x != 0 || h.y != 0 || h.layer != 0) return "the tile is not the first of its grid";
    // The arrays in Detour's order, each aligned to 4 bytes.
    struct Part {
        const char* name;
        int count;
        std::uint64_t size;
        std::uint64_t at = 0;
    };
    // Detour stores no offsets, so this order alone decides where each array begins. The named
    // references taken below pick entries by position and must follow any change here.
    Part parts[] = {{"vertices", h.vertCount, sizeof(float) * 3},
                    {"polygons", h.polyCount, sizeof(dtPoly)},
                    {"links", h.maxLinkCount, sizeof(dtLink)},
                    {"detail meshes", h.detailMeshCount, sizeof(dtPolyDetail)},
                    {"detail vertices", h.detailVertCount, sizeof(float) * 3},
                    {"detail triangles", h.detailTriCount, 4},
                    {"bounding-volume nodes", h.bvNodeCount, sizeof(dtBVNode)},
                    {"off-mesh connections", h.offMeshConCount, sizeof(dtOffMeshConnection)}};
    std::uint64_t at = align4(sizeof(dtMeshHeader));
    for (Part& p : parts) {
        // Tested before the cast below, which would turn a negative count into a huge unsigned
        // one.
        if (p.count < 0) return std::string("the header counts fewer than no ") + p.name;
        p.at = at;
        // The product needs 64 bits: 2,000,000,000 vertices of 12 bytes make 24,000,000,000.
        // Stopping at the first array that overruns the data also keeps the sum small. Bytes left
        // over after the last array are accepted.
        at += align4(static_cast<std::uint64_t>(p.count) * p.size);
        if (at > data.size())
            return "the header counts " + std::to_string(p.count) + " " + p.name + " of " +
                   std::to_string(p.size) + " bytes, more than the " +
                   std::to_string(data.size()) + " bytes of tile data hold";
    }
    const Part &verts = parts[0], &polys = parts[1], &details = parts[3], &detail_verts = parts[4],
               &detail_tris = parts[5], &nodes = parts[6], &cons = parts[7];
    // Detour's nearest-point search keeps the nearest edge by comparing distances: a NaN there
    // leaves it none, and it reads through a null pointer.
    for (const Part* p : {&verts, &detail_verts})
        for (std::uint64_t i = 0; i < 3 * std::uint64_t(p->count); ++i)
            if (!(std::fabs(element<float>(data, p->at, i)) <= k_max_coordinate))
                return std::string("the tile's ") + p->name + " hold a coordinate that is not a "
                       "number, or beyond " + std::to_string(int(k_max_coordinate)) + " units";
    // NaN makes the ordering test false, so finiteness has to be tested separately.
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(h.bmin[k]) || !std::isfinite(h.bmax[k]) || h.bmin[k] > h.bmax[k])
            return "the tile's bounds are not a box";
    // Only x and z count here, the sides of the tile on the ground; a flat mesh may have no
    // height.
    if (h.bmax[0] - h.bmin[0] < 1 || h.bmax[2] - h.bmin[2] < 1) return "the tile is narrower than a unit";
    // Detour quantises a query box to 16 bits by this factor over the tile's bounds.
    if (h.bvNodeCount > 0)
        for (int k = 0; k < 3; ++k)
            if (!(h.bvQuantFactor >= 0 && h.bvQuantFactor * (h.bmax[k] - h.bmin[k]) + 1 <= 65535))
                return "the tile's bounding-volume scale does not fit its bounds";
    if (h.polyCount == 0) return "the tile has no polygons";
    // Ground polygons fill the indices below offMeshBase and off-mesh ones the rest, one per
    // connection: 10 polygons with a base of 8 need exactly 2 connections.
    if (h.offMeshBase < 0 || h.offMeshBase > h.polyCount ||
        h.polyCount - h.offMeshBase != h.offMeshConCount)
        return "the off-mesh connections do not follow the ground polygons";
    // Detail mesh i belongs to ground polygon i, so this lets the loop below read the detail array
    // by polygon index.
    if (h.detailMeshCount < h.offMeshBase)
        return "the tile has fewer detail meshes than ground polygons";

    for (int i = 0; i < h.polyCount; ++i) {
        const auto p = element<dtPoly>(data, polys.at, static_cast<std::uint64_t>(i));
        const std::string which = "polygon " + std::to_string(i);
        const bool off_mesh = p.getType() == DT_POLYTYPE_OFFMESH_CONNECTION;
        if (off_mesh != (i >= h.offMeshBase)) return which + " is of the wrong kind";
        // An off-mesh polygon is a segment with two ends. The upper limit also keeps j inside the
        // fixed-size verts and neis arrays.
        if (p.vertCount < (off_mesh ? 2 : 3) || p.vertCount > DT_VERTS_PER_POLYGON)
            return which + " has " + std::to_string(p.vertCount) + " corners";
        for (int j = 0; j < p.vertCount; ++j) {
            if (p.verts[j] >= h.vertCount) return which + " names a vertex outside the tile";
            // A neighbour is stored as its polygon index plus one, with 0 for none, so n equal to
            // polyCount is the last valid value. Values carrying DT_EXT_LINK mark tile borders and
            // hold no polygon index.
            const unsigned n = p.neis[j];
            if (!(n & DT_EXT_LINK) && n > static_cast<unsigned>(h.polyCount))
                return which + " names a neighbour outside the tile";
        }
        if (off_mesh) continue;
        const auto d = element<dtPolyDetail>(data, details.at, static_cast<std::uint64_t>(i));
        // Added in 64 bits, since a base near the top of the 32-bit range would otherwise wrap
        // round to a small sum and pass.
        if (std::uint64_t(d.vertBase) + d.vertCount > std::uint64_t(h.detailVertCount) ||
            std::uint64_t(d.triBase) + d.triCount > std::uint64_t(h.detailTriCount))
            return which + "'s detail mesh lies outside the detail arrays";
        // ...and so does a polygon whose detail triangles have no outer edge.
        bool outer_edge = false;
        // A detail mesh without triangles skips this loop and is refused by the outer-edge test
        // after it.
        for (unsigned t = 0; t < d.triCount; ++t) {
            const std::uint64_t tri = detail_tris.at + (std::uint64_t(d.triBase) + t) * 4;
            for (int k = 0; k < 3; ++k) {
                // Indices count the polygon's own corners first and its extra detail vertices
                // after them: 5 corners and 2 extra vertices allow 0 to 6.
                if (data[tri + std::uint64_t(k)] >= std::uint64_t(p.vertCount) + d.vertCount)
                    return which + "'s detail triangles name a vertex outside it";
                // The fourth byte of a triangle packs the flags of its three edges.
                if (dtGetDetailTriEdgeFlags(data[tri + 3], k) & DT_DETAIL_EDGE_BOUNDARY) outer_edge = true;
            }
        }
        if (!outer_edge) return which + "'s detail mesh has no outer edge";
    }
    for (int i = 0; i < h.bvNodeCount; ++i) {
        const auto n = element<dtBVNode>(data, nodes.at, static_cast<std::uint64_t>(i));
        // A value of 0 or more is a leaf's polygon index. A negative one is the distance to jump
        // when the subtree is skipped: node 2 holding -5 leads to node 7, which in a tree of 7
        // nodes is the end and so allowed. INT32_MIN is refused because its negation does not fit
        // an int.
        if (n.i >= 0 ? n.i >= h.polyCount
                     : n.i == INT32_MIN || std::int64_t(i) - n.i > h.bvNodeCount)
            return "bounding-volume node " + std::to_string(i) + " points outside the tree";
    }
    for (int i = 0; i < h.offMeshConCount; ++i) {
        const auto c = element<dtOffMeshConnection>(data, cons.at, static_cast<std::uint64_t>(i));
        if (c.poly < h.offMeshBase || c.poly >= h.polyCount)
            return "off-mesh connection " + std::to_string(i) + " names a polygon outside the tile";
    }
    return {};
}

}  // namespace platform
