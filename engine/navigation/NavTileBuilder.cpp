/*
 * Turns the convex outlines that overlap one grid tile into the byte block that Detour loads as
 * that tile. Build() runs its steps in a fixed order: walkable outlines become triangles, the
 * triangles become cells, obstacle cells are taken out, the rest is eroded and split into regions,
 * and the regions are traced into contours and then polygons for Detour. One rcConfig made at the
 * start sets the grid and border for these steps. The outline vectors are members that Build()
 * overwrites, so a builder serves one thread at a time.
 */
#include "engine/navigation/NavTileBuilder.h"

#include <cmath>
#include <memory>

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

namespace engine {

namespace {

// The mesh is flat: a thin slab of height cells around 0 is all there is.
constexpr float kCellHeight = 0.1f;
// Both bounds are also the height range CutObstacles() marks, so a cut reaches the ground at
// height 0.
constexpr float kSlabBottom = -1.0f;
constexpr float kSlabTop = 1.0f;
constexpr int kWalkableHeightCells = 2;
constexpr int kWalkableClimbCells = 1;
// Six is the most Detour accepts; dtCreateNavMeshData refuses a larger value.
constexpr int kVertsPerPoly = 6;
constexpr unsigned short kWalkFlag = 1;

// Recast objects must go back through their matching rcFree function; the deleters see to it on
// the early error returns too.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};

using CompactHeightfield = std::unique_ptr<rcCompactHeightfield, CompactDeleter>;
using PolyMesh = std::unique_ptr<rcPolyMesh, PolyMeshDeleter>;

// Recast's settings for the tile at (tileX, tileY): its square with the
// border cells around it, in the thin slab around height 0.
rcConfig TileConfig(int tileX, int tileY, const NavBuildSettings& settings) {
    rcConfig config{};
    config.cs = settings.cellSize;
    config.ch = kCellHeight;
    config.walkableSlopeAngle = 45;
    config.walkableHeight = kWalkableHeightCells;
    config.walkableClimb = kWalkableClimbCells;
    // Rounded up so that the clearance is not below agentRadius: 0.25 / 0.15 = 1.67 gives 2 cells,
    // or 0.3 world units. BorderCells() repeats this rounding, so change both together.
    config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / settings.cellSize));
    // Zero turns off the splitting of long outline edges.
    config.maxEdgeLen = 0;
    config.maxSimplificationError = settings.maxEdgeError;
    config.minRegionArea = settings.minRegionArea;
    config.mergeRegionArea = 20;
    config.maxVertsPerPoly = kVertsPerPoly;
    config.tileSize = settings.tileSize;
    config.borderSize = settings.BorderCells();
    config.width = config.tileSize + 2 * config.borderSize;
    config.height = config.width;
    const float tileWorld = settings.TileWorldSize();
    const float border = static_cast<float>(config.borderSize) * config.cs;
    // Tile (1, 0) with the default settings: its square runs from x = 7.2 to 14.4, and the border
    // of 5 cells (0.75) widens that to 6.45 to 15.15, which is 8.7 or 58 cells of 0.15, the same
    // as config.width. World y goes into the third component.
    config.bmin[0] = static_cast<float>(tileX) * tileWorld - border;
    config.bmin[1] = kSlabBottom;
    config.bmin[2] = static_cast<float>(tileY) * tileWorld - border;
    config.bmax[0] = static_cast<float>(tileX + 1) * tileWorld + border;
    config.bmax[1] = kSlabTop;
    config.bmax[2] = static_cast<float>(tileY + 1) * tileWorld + border;
    return config;
}

// Detour's tile data made from Recast's polygons.
Result<NavTileBuilder::TileData> DetourTileData(rcPolyMesh& mesh, const rcConfig& config, int tileX, int tileY) {
    // Detour's standard filter passes a polygon only if it shares a flag bit with the filter, and
    // Recast leaves the flags at 0, so unflagged polygons would be ignored by queries. A common
    // area gives them all the same cost.
    for (int i = 0; i < mesh.npolys; ++i) {
        mesh.flags[i] = kWalkFlag;
        mesh.areas[i] = 0;
    }
    dtNavMeshCreateParams params{};
    params.verts = mesh.verts;
    params.vertCount = mesh.nverts;
    params.polys = mesh.polys;
    params.polyAreas = mesh.areas;
    params.polyFlags = mesh.flags;
    params.polyCount = mesh.npolys;
    params.nvp = mesh.nvp;
    // Detour takes world units here, so the cell counts are scaled back; the radius becomes the
    // rounded one, 0.3 rather than 0.25 with the defaults.
    params.walkableHeight = static_cast<float>(config.walkableHeight) * config.ch;
    params.walkableRadius = static_cast<float>(config.walkableRadius) * config.cs;
    params.walkableClimb = static_cast<float>(config.walkableClimb) * config.ch;
    params.tileX = tileX;
    params.tileY = tileY;
    params.tileLayer = 0;
    // Recast has already taken the border off the mesh's bounds. config.bmin still includes it and
    // would shift the tile, to 6.45 instead of 7.2 in the example above.
    rcVcopy(params.bmin, mesh.bmin);
    rcVcopy(params.bmax, mesh.bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;
    NavTileBuilder::TileData result;
    // On success the block belongs to whoever receives the TileData, which has no destructor to
    // free it.
    if (!dtCreateNavMeshData(&params, &result.data, &result.size)) return MakeError("Detour refused the tile's polygons");
    result.polyCount = mesh.npolys;
    return result;
}

// The walkable outlines (triangles over `vertices`) rasterised into the
// tile's cells.
Result<CompactHeightfield> RasteriseGround(rcContext& context, const rcConfig& config, const std::vector<float>& vertices,
                                           const std::vector<int>& triangles, const std::vector<unsigned char>& areas) {
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> heightfield(rcAllocHeightfield());
    if (!heightfield ||
        !rcCreateHeightfield(&context, *heightfield, config.width, config.height, config.bmin, config.bmax, config.cs,
                             config.ch)) {
        return MakeError("out of memory for the heightfield");
    }
    // There is one area per triangle, so areas.size() is the triangle count. The areas are given
    // and not derived from slopes, so the winding of the outlines does not matter.
    if (!rcRasterizeTriangles(&context, vertices.data(), static_cast<int>(vertices.size() / 3), triangles.data(),
                              areas.data(), static_cast<int>(areas.size()), *heightfield, config.walkableClimb)) {
        return MakeError("could not rasterise the walkable outlines");
    }
    CompactHeightfield compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *heightfield,
                                               *compact)) {
        return MakeError("out of memory for the compact heightfield");
    }
    return compact;
}

}  // namespace

// Erosion also eats inwards from the edge of the raster, so the border must be wider than the
// radius or tiles would shrink at their seams. With the defaults it is 2 + 3 = 5 cells.
int NavBuildSettings::BorderCells() const { return static_cast<int>(std::ceil(agentRadius / cellSize)) + 3; }

Result<NavTileBuilder::TileData> NavTileBuilder::Build(int tileX, int tileY, std::span<const NavSource* const> sources,
                                                       const NavBuildSettings& settings) {
    rcContext context(false);
    const rcConfig config = TileConfig(tileX, tileY, settings);
    GatherGround(sources);
    // Nothing walkable is a success with null data, not an error.
    if (triangles.empty()) return TileData{};

    Result<CompactHeightfield> ground = RasteriseGround(context, config, vertices, triangles, areas);
    if (!ground) return ground.TakeError();
    CompactHeightfield compact = std::move(*ground);
    CutObstacles(context, sources, *compact);
    // Border cells are kept out of the regions, so they influence the erosion but yield no
    // polygons outside the tile's square.
    if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact) ||
        !rcBuildRegionsMonotone(&context, *compact, config.borderSize, config.minRegionArea, config.mergeRegionArea)) {
        return MakeError("could not partition the walkable area");
    }

    std::unique_ptr<rcContourSet, ContoursDeleter> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours)) {
        return MakeError("could not trace the walkable area's outlines");
    }
    // Erosion and the minimum region size can use up all the ground; that too is a valid empty
    // tile.
    if (contours->nconts == 0) return TileData{};

    PolyMesh mesh(rcAllocPolyMesh());
    if (!mesh || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *mesh)) {
        return MakeError("could not build the polygons");
    }
    if (mesh->npolys == 0) return TileData{};
    return DetourTileData(*mesh, config, tileX, tileY);
}

void NavTileBuilder::GatherGround(std::span<const NavSource* const> sources) {
    // Walkable outlines as triangle fans at height 0.
    vertices.clear();
    triangles.clear();
    areas.clear();
    for (const NavSource* source : sources) {
        if (!source->walkable || source->points.size() < 3) continue;
        // Taken before this outline's points are added: it offsets the triangle indices past those
        // of earlier sources.
        const int first = static_cast<int>(vertices.size() / 3);
        for (Vector2 p : source->points) {
            vertices.push_back(p.x);
            vertices.push_back(0);
            vertices.push_back(p.y);
        }
        // A fan from the first point covers the outline because it is convex; n points give n - 2
        // triangles. Four points with first = 4 give (4, 5, 6) and (4, 6, 7).
        for (int i = 1; i + 1 < static_cast<int>(source->points.size()); ++i) {
            triangles.push_back(first);
            triangles.push_back(first + i);
            triangles.push_back(first + i + 1);
            areas.push_back(RC_WALKABLE_AREA);
        }
    }
}

void NavTileBuilder::CutObstacles(rcContext& context, std::span<const NavSource* const> sources,
                                  rcCompactHeightfield& compact) {
    // Runs on the finished ground, so an obstacle cuts every walkable source beneath it, whatever
    // their order in the list.
    for (const NavSource* source : sources) {
        if (source->walkable || source->points.size() < 3) continue;
        outline.clear();
        for (Vector2 p : source->points) {
            outline.push_back(p.x);
            outline.push_back(0);
            outline.push_back(p.y);
        }
        rcMarkConvexPolyArea(&context, outline.data(), static_cast<int>(source->points.size()), kSlabBottom, kSlabTop,
                             RC_NULL_AREA, compact);
    }
}

}  // namespace engine
