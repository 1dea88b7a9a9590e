// Baked navigation meshes: any tile data either fails the check before Detour (naming what is
// wrong) or is taken by Detour, whose queries over it (those the game makes) then stay inside
// the data. The seeds are
// the tiles of the shipped baked meshes (assets/scenes/*.navmesh without their 32-byte header).

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "fuzz_support.h"
#include "platform/navigation/baked_mesh_check.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string fault = detour_tile_fault(std::span<const unsigned char>(data, size));
    if (!fault.empty()) return 0;
    // Detour keeps and frees the bytes it is given.
    auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(size), DT_ALLOC_PERM));
    std::memcpy(copy, data, size);
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh || dtStatusFailed(mesh->init(copy, static_cast<int>(size), DT_TILE_FREE_DATA))) {
        // A mesh that failed to take the data leaves it to the caller.
        dtFreeNavMesh(mesh);
        dtFree(copy);
        return 0;
    }
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    if (query && dtStatusSucceed(query->init(mesh, 2048))) {
        const dtMeshHeader* h = static_cast<const dtNavMesh*>(mesh)->getTile(0)->header;
        dtQueryFilter filter;
        const float extents[3] = {1000, 1000, 1000};
        float from[3] = {h->bmin[0], h->bmin[1], h->bmin[2]};
        float to[3] = {h->bmax[0], h->bmax[1], h->bmax[2]};
        dtPolyRef start = 0, end = 0;
        float start_at[3], end_at[3];
        query->findNearestPoly(from, extents, &filter, &start, start_at);
        query->findNearestPoly(to, extents, &filter, &end, end_at);
        if (start && end) {
            dtPolyRef path[256];
            int count = 0;
            query->findPath(start, end, start_at, end_at, &filter, path, &count, 256);
            float corners[3 * 64];
            unsigned char flags[64];
            dtPolyRef refs[64];
            int corner_count = 0;
            if (count > 0)
                query->findStraightPath(start_at, end_at, path, count, corners, flags, refs,
                                        &corner_count, 64);
            // The calls the game's navigation makes, no others.
            float moved[3], closest[3];
            int visited_count = 0;
            query->moveAlongSurface(start, start_at, end_at, &filter, moved, path, &visited_count, 32);
            query->closestPointOnPoly(end, from, closest, nullptr);
            float height = 0;
            query->getPolyHeight(start, start_at, &height);
        }
    }
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    return 0;
}
