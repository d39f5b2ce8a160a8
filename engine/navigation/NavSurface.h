#pragma once
// A navigation mesh in the x–y plane, built at run time with Recast from the
// build sources among its object's active descendants (itself included):
// enabled colliders whose object has an active NavArea. Detour answers the
// queries and the NavAgents walk on it.
//
// The mesh is cut into square tiles on a grid anchored at the world origin.
// Build() gathers the sources again and rebuilds only the tiles whose
// sources changed, so a body that comes to rest costs the tiles it touches,
// not the level; while nothing that makes the sources changed (no source
// moved, no component started or stopped, no shape or NavArea changed), it
// gathers nothing and costs next to nothing. The tiles to build are spread over worker threads, each a
// Recast build of its own; Build() returns when all are in the mesh. A build
// that changes tiles invalidates Detour's polygon references; agents notice
// it through Generation() and re-plan. A surface never built builds on first use.
#include <cstdint>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/TransformWatch.h"
#include "engine/object/TransformWatchList.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/base/Vector2.h"
#include "engine/navigation/NavTileBuilder.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

class NavArea;

class NavSurface : public Component {
    TQ_REFLECT(NavSurface)
public:
    NavSurface();
    ~NavSurface() override;

    // Clearance kept from the walkable area's edges and from obstacles,
    // rounded up to whole cells.
    float agentRadius = 0.25f;
    // Size of Recast's cells in world units: edges of the mesh fall on this
    // grid. Halving it makes builds about four times slower.
    float cellSize = 0.15f;
    // Cells along a tile's side; a change of the sources rebuilds the tiles it touches.
    int tileSize = 48;
    // How far a point may lie from the mesh and still be projected onto it.
    float projectionRange = 20;
    // Threads that build tiles at once during a build; 0: one per core. The
    // result is the same for any number.
    int buildThreads = 0;

    // Rebuilds from the current state of the scene (see above).
    void Build();
    // Drops every tile and builds them all again.
    void BuildAll();
    bool IsBuilt() const { return built; }
    // Changes whenever a build replaced, added or removed tiles.
    unsigned Generation() const { return generation; }
    int TileCount() const;
    // Tiles that the last build made again.
    int TilesBuiltLastTime() const { return tilesBuiltLastTime; }

    // The nearest point of the mesh within `range` (projectionRange when
    // negative); false when there is none.
    bool SamplePosition(Vector2 point, Vector2& onMesh, float range = -1);
    // The corners of the shortest path from `from` to `to`, both projected
    // onto the mesh first; empty when there is no mesh. A destination that
    // cannot be reached gives the path to the reachable point nearest to it.
    std::vector<Vector2> FindPath(Vector2 from, Vector2 to);

    // For the debug overlay: every polygon of the mesh in world x–y.
    std::vector<std::vector<Vector2>> Polygons() const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class NavAgent;
    friend class Navigation;

    struct Tile {
        std::uint64_t inputHash = 0;
        bool present = false;  // has polygons in the mesh
    };
    struct TileInput {
        std::uint64_t hash = 0;
        std::vector<const NavSource*> sources;
    };
    struct TileJob {
        int x;
        int y;
        std::uint64_t hash;
        const std::vector<const NavSource*>* sources;
        NavTileBuilder::TileData data;
        std::string error;
    };

    using TileInputs = std::map<std::pair<int, int>, TileInput>;
    struct TileRange;

    NavBuildSettings Settings() const;
    void CollectSources();
    // The steps of Build(): the tiles the walkable sources reach, or why the
    // build is refused for its size; each tile's sources; the tiles no
    // source reaches any more taken out (true if there were any); the built
    // tiles put into the mesh.
    std::string PlaceTiles(const NavBuildSettings& settings, TileInputs& inputs) const;
    void AssignSources(const NavBuildSettings& settings, TileInputs& inputs) const;
    bool RemoveTilesNotIn(const TileInputs& inputs);
    void AddBuiltTiles(std::vector<TileJob>& jobs);
    // Logs why, empties the mesh and remembers `input` (the sources and
    // settings) so that the same build is not tried again.
    void Refuse(const std::string& why, std::uint64_t input);
    // Nothing the last gather read has changed since.
    bool SourcesUnchanged() const;
    bool EnsureMesh(const NavBuildSettings& settings);
    void EnsureBuilt();
    void RunJobs(std::vector<TileJob>& jobs, const NavBuildSettings& settings);
    dtNavMeshQuery* Query();
    const dtQueryFilter& Filter() const;
    std::uint32_t NearestPolygon(Vector2 point, float range, Vector2& nearest);

    struct MeshDeleter {
        void operator()(dtNavMesh* mesh) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* query) const;
    };
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    std::unique_ptr<dtQueryFilter> filter;
    NavBuildSettings meshSettings;
    std::map<std::pair<int, int>, Tile> tiles;
    std::vector<NavSource> sources;
    // What the last gather read: the engine's content version, the areas
    // with their settings, and a watch on every source's transform.
    std::uint64_t gatheredContent = 0;
    bool gathered = false;
    std::vector<std::pair<const NavArea*, bool>> gatheredAreas;
    TransformWatchList sourceMoves;
    std::vector<std::unique_ptr<TransformWatch>> sourceWatches;
    NavTileBuilder builder;
    std::vector<NavTileBuilder> helperBuilders;
    // The sources and settings of the last build refused for its size.
    std::optional<std::uint64_t> refusedInput;
    unsigned generation = 0;
    int tilesBuiltLastTime = 0;
    bool built = false;
};

}  // namespace engine
