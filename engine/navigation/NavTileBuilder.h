#pragma once
// Recast's pipeline for one tile of a navigation mesh in the x–y plane.
// Recast works with y up: world (x, y) is Recast's (x, 0, y), the mesh lies
// at height 0. Walkable sources are rasterised as ground; the cells of
// not-walkable sources are removed before the ground is eroded by the agent
// radius, so obstacles keep the agent at that distance too.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Result.h"
#include "engine/base/Vector2.h"

class rcContext;
struct rcCompactHeightfield;

namespace engine {

// A convex outline in world x–y taken from a build source's collider.
struct NavSource {
    bool walkable = true;
    std::vector<Vector2> points;
    Vector2 min;
    Vector2 max;
    // Of the outline and the flag: tiles whose sources' hashes are unchanged are kept.
    std::uint64_t hash = 0;
};

struct NavBuildSettings {
    float cellSize = 0.15f;
    float agentRadius = 0.25f;
    int tileSize = 48;  // cells along each side of a tile
    float maxEdgeError = 1.3f;  // cells
    int minRegionArea = 4;  // cells; smaller islands are dropped
    bool operator==(const NavBuildSettings&) const = default;
    float TileWorldSize() const { return cellSize * static_cast<float>(tileSize); }
    // Cells around a tile that are rasterised with it, so that erosion and
    // regions match across tile edges.
    int BorderCells() const;
};

class NavTileBuilder {
public:
    struct TileData {
        unsigned char* data = nullptr;  // for dtNavMesh::addTile; free with dtFree
        int size = 0;
        int polyCount = 0;
    };
    // The tile (tileX, tileY) of the grid anchored at the world origin, from
    // the sources that overlap it. Empty data when nothing is walkable there;
    // on failure an error saying which Recast step failed.
    Result<TileData> Build(int tileX, int tileY, std::span<const NavSource* const> sources,
                           const NavBuildSettings& settings);

private:
    // The walkable sources as triangle fans into vertices, triangles and areas.
    void GatherGround(std::span<const NavSource* const> sources);
    // The cells of the sources that are not walkable taken out of the ground.
    void CutObstacles(rcContext& context, std::span<const NavSource* const> sources, rcCompactHeightfield& compact);

    std::vector<float> vertices;
    std::vector<int> triangles;
    std::vector<unsigned char> areas;
    std::vector<float> outline;
};

}  // namespace engine
