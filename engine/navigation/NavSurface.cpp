/*
 * Turns the colliders below an object into a tiled Detour navigation mesh and answers
 * nearest-point and path queries on it. A build gathers the colliders' outlines as hashed sources,
 * decides which tiles hold ground, hands each tile the sources that touch it, and rebuilds only
 * tiles whose combined hash differs from the last build. Tiles may be built on several threads,
 * but the mesh itself changes on the calling thread alone. The generation counter goes up when the
 * mesh is replaced or its tiles change, since polygon references from before may no longer hold.
 * Queries trigger the first build themselves.
 */
#include "engine/navigation/NavSurface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <thread>

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/object/EngineContext.h"
#include "engine/base/Log.h"
#include "engine/base/Threads.h"
#include "engine/object/SceneObject.h"
#include "engine/navigation/NavArea.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Collider2D.h"

namespace engine {

static_assert(sizeof(dtPolyRef) == sizeof(std::uint32_t), "NavAgent keeps Detour's references as 32-bit values");

namespace {

// 32-bit references leave 22 bits for tile and polygon indices.
constexpr int kTileBits = 12;
// With 12 tile bits this leaves 10 of the 32 for Detour's salt, the fewest its init accepts, so
// raising one count means lowering the other.
constexpr int kPolyBits = 10;
// Size of Detour's search pool. When a search uses it up, the path found is a partial one, which
// FindPath handles like an unreachable target.
constexpr int kQueryNodes = 2048;
constexpr unsigned kMaxBuildThreads = 16;
constexpr int kMaxPathPolygons = 256;
constexpr int kMaxCorners = 64;
// Heights: the mesh lies at 0; searches reach a little above and below.
constexpr float kSearchHeight = 2;
constexpr float kNearSearch = 1;
// 4096, which is both the mesh's capacity and the budget PlaceTiles checks.
constexpr int kMaxTiles = 1 << kTileBits;
// Tile indices stay far inside int range, whatever the sources' bounds.
constexpr double kMaxTileIndex = 1 << 20;
constexpr float kMaxAgentRadius = 10;
constexpr float kMaxCellSize = 10;
// Recast erodes by the radius in cells; more would make every tile's border huge.
constexpr float kMaxRadiusCells = 250;
// Cells one tile rasterises with its border, and all tiles of one build
// together: the bundled levels use a few thousand per tile and well under a
// million in all.
constexpr double kMaxTileCells = 512.0 * 512.0;
constexpr double kMaxBuildCells = 32.0 * 1024 * 1024;

// Folds the bytes in one by one, so their order counts. Passing an earlier result as `hash` chains
// several values into one.
std::uint64_t Mix(std::uint64_t hash, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

}  // namespace

// Detour allocates these objects with its own allocator, so they must go back through its free
// functions rather than delete.
void NavSurface::MeshDeleter::operator()(dtNavMesh* navMesh) const { dtFreeNavMesh(navMesh); }
void NavSurface::QueryDeleter::operator()(dtNavMeshQuery* navQuery) const { dtFreeNavMeshQuery(navQuery); }

NavSurface::NavSurface() : filter(std::make_unique<dtQueryFilter>()) {}

NavSurface::~NavSurface() = default;

void NavSurface::OnEnabled() { GetEngine().Service<Navigation>().AddSurface(*this); }

// There may be no Navigation service at this point, and then there is nothing to leave.
void NavSurface::OnDisabled() {
    if (Navigation* navigation = GetEngine().FindService<Navigation>()) navigation->RemoveSurface(*this);
}

// Gives a limited copy and leaves the fields as they were set, so out-of-range fields log their
// error on each call.
NavBuildSettings NavSurface::Settings() const {
    NavBuildSettings settings;
    // std::clamp of NaN is NaN; a NaN goes to the lower bound here.
    auto limit = [](float value, float low, float high) { return value >= low ? std::min(value, high) : low; };
    settings.cellSize = limit(cellSize, 0.01f, kMaxCellSize);
    // Uses the cell size already limited above: with cellSize 0.02 the radius may be at most 250 *
    // 0.02 = 5, not 10.
    settings.agentRadius = limit(agentRadius, 0.0f, std::min(kMaxAgentRadius, kMaxRadiusCells * settings.cellSize));
    settings.tileSize = std::clamp(tileSize, 8, 256);
    // A NaN field differs from every value, so it is reported here too.
    if (settings.cellSize != cellSize || settings.agentRadius != agentRadius || settings.tileSize != tileSize)
        Log::Error("NavSurface '" + Object().Path() +
                   "': cellSize must be 0.01 to 10, agentRadius 0 to 10 (and at most 250 cells) and tileSize 8 to 256; "
                   "built with " +
                   std::to_string(settings.cellSize) + ", " + std::to_string(settings.agentRadius) + ", " +
                   std::to_string(settings.tileSize));
    return settings;
}

// Tells cheaply whether the last gathering still holds. The content version must be compared
// before the loop, because the loop follows raw area pointers that are only good while that
// version stands.
bool NavSurface::SourcesUnchanged() const {
    if (!gathered || gatheredContent != GetEngine().ContentVersion() || !sourceMoves.Empty()) return false;
    // An area that went would have changed the content version.
    for (const auto& [area, walkable] : gatheredAreas)
        if (area->walkable != walkable) return false;
    return true;
}

// Makes one source of each usable polygon of a running collider whose own object has a running
// NavArea, and records what SourcesUnchanged() compares later. Pointers into `sources` from an
// earlier build are void after this.
void NavSurface::CollectSources() {
    sources.clear();
    gatheredAreas.clear();
    std::size_t watched = 0;
    std::vector<std::vector<Vector2>> polygons;
    for (Collider2D* collider : Object().FindComponentsInDescendants<Collider2D>()) {
        if (!collider->IsRunning()) continue;
        NavArea* area = collider->Object().FindComponent<NavArea>();
        if (!area || !area->IsRunning()) continue;
        gatheredAreas.emplace_back(area, area->walkable);
        // Watches are reused by position, and the pool grows only when more colliders take part
        // than before. The watch starts before the polygons are looked at, so a collider that
        // yields no source now is still noticed when it moves.
        if (watched == sourceWatches.size()) sourceWatches.push_back(std::make_unique<TransformWatch>(*this));
        sourceWatches[watched++]->Start(collider->GetTransform(), sourceMoves);
        polygons.clear();
        collider->WorldPolygons(polygons);
        for (std::vector<Vector2>& polygon : polygons) {
            if (polygon.size() < 3) continue;
            // One bad polygon is dropped alone. Let through, an infinite bound would make
            // PlaceTiles refuse the whole build, and a NaN could slip past its comparisons.
            if (!std::all_of(polygon.begin(), polygon.end(),
                             [](Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }))
                continue;
            NavSource& source = sources.emplace_back();
            source.walkable = area->walkable;
            source.points = std::move(polygon);
            source.min = source.max = source.points.front();
            // Covers the walkable flag and the points in order, so turning ground into an obstacle
            // changes the hash even though the outline stays the same.
            std::uint64_t hash = 14695981039346656037ull;
            hash = Mix(hash, &source.walkable, sizeof source.walkable);
            for (Vector2 p : source.points) {
                source.min = {std::min(source.min.x, p.x), std::min(source.min.y, p.y)};
                source.max = {std::max(source.max.x, p.x), std::max(source.max.y, p.y)};
                hash = Mix(hash, &p.x, sizeof p.x);
                hash = Mix(hash, &p.y, sizeof p.y);
            }
            source.hash = hash;
        }
    }
    // Watches left over from a larger gathering are stopped but kept for reuse.
    for (std::size_t i = watched; i < sourceWatches.size(); ++i) sourceWatches[i]->Stop();
    // Moves noted so far are already in the polygons just read, so the record starts afresh from
    // here.
    sourceMoves.Clear();
    gatheredContent = GetEngine().ContentVersion();
    gathered = true;
}

// Keeps the mesh while the settings are the same, since tiles of different sizes or cells cannot
// share one. Otherwise it starts an empty mesh and forgets all tiles, which makes Build() treat
// each one as new. On failure both mesh and query are null.
bool NavSurface::EnsureMesh(const NavBuildSettings& settings) {
    if (mesh && settings == meshSettings) return true;
    mesh.reset(dtAllocNavMesh());
    query.reset(dtAllocNavMeshQuery());
    tiles.clear();
    ++generation;
    // The origin stays at zero, so tile (x, y) starts at x and y times the tile's world size, the
    // same rule TileRange uses.
    dtNavMeshParams params{};
    params.tileWidth = settings.TileWorldSize();
    params.tileHeight = settings.TileWorldSize();
    params.maxTiles = 1 << kTileBits;
    params.maxPolys = 1 << kPolyBits;
    if (!mesh || !query || dtStatusFailed(mesh->init(&params)) ||
        dtStatusFailed(query->init(mesh.get(), kQueryNodes))) {
        Log::Error("NavSurface '" + Object().Path() + "': Detour could not make a navigation mesh");
        mesh.reset();
        query.reset();
        return false;
    }
    meshSettings = settings;
    return true;
}

// The tiles a source overlaps, grown by `margin`, in tile indices; worked
// out in doubles so that a source far from the origin is caught before a
// tile index overflows.
struct NavSurface::TileRange {
    // Both ends are included. With tiles 16 wide, a source from x = -2 to 20 and no margin gives
    // floor(-0.125) = -1 to floor(1.25) = 1, three tiles. Truncating instead of floor would lose
    // tile -1.
    double x0, y0, x1, y1;
    TileRange(const NavSource& source, double margin, double tileWorld)
        : x0(std::floor((source.min.x - margin) / tileWorld)),
          y0(std::floor((source.min.y - margin) / tileWorld)),
          x1(std::floor((source.max.x + margin) / tileWorld)),
          y1(std::floor((source.max.y + margin) / tileWorld)) {}
    double Count() const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
    // The largest index in either direction. PlaceTiles holds it under kMaxTileIndex, which is
    // what makes the later casts to int valid.
    double Reach() const { return std::max({std::fabs(x0), std::fabs(y0), std::fabs(x1), std::fabs(y1)}); }
};

// Brings the mesh up to date with the least work. The order matters: tiles are placed before
// sources are assigned, hashes are complete only after that, and old tiles leave before new ones
// come so that the mesh has room for them.
void NavSurface::Build() {
    const NavBuildSettings settings = Settings();
    // The same sources into the same mesh build nothing.
    if (mesh && settings == meshSettings && SourcesUnchanged()) {
        if (!refusedInput) tilesBuiltLastTime = 0;
        built = true;
        return;
    }
    // Returns without setting `built`, so after a failed first build the next query tries again.
    if (!EnsureMesh(settings)) return;
    CollectSources();

    // A build refused for its size is not tried again until the sources or
    // the settings change (the scene would otherwise retry it every frame).
    std::uint64_t everything = Mix(14695981039346656037ull, &settings, sizeof settings);
    // Order counts here, unlike in the tile hashes, so the same sources in another order are
    // merely checked once more.
    for (const NavSource& source : sources) everything = Mix(everything, &source.hash, sizeof source.hash);
    if (refusedInput && *refusedInput == everything) {
        built = true;
        return;
    }

    TileInputs inputs;
    if (const std::string refusal = PlaceTiles(settings, inputs); !refusal.empty()) {
        Refuse(refusal, everything);
        return;
    }
    AssignSources(settings, inputs);
    refusedInput.reset();

    // Also true when only an empty tile went, which still counts as a change.
    bool changed = RemoveTilesNotIn(inputs);
    std::vector<TileJob> jobs;
    for (auto& [key, input] : inputs) {
        auto existing = tiles.find(key);
        // A tile that failed or came out empty is recorded with its hash as well, so it is not
        // retried until its sources change. The job points into `inputs`, which must stay
        // untouched until RunJobs is done.
        if (existing == tiles.end() || existing->second.inputHash != input.hash)
            jobs.push_back({key.first, key.second, input.hash, &input.sources, {}, {}});
    }
    RunJobs(jobs, settings);
    AddBuiltTiles(jobs);
    tilesBuiltLastTime = static_cast<int>(jobs.size());
    if (changed || !jobs.empty()) ++generation;
    built = true;
}

// Fills `inputs` with an empty entry for each tile that holds ground and returns an empty string,
// or returns why the build is refused.
std::string NavSurface::PlaceTiles(const NavBuildSettings& settings, TileInputs& inputs) const {
    // Tiles exist where walkable sources are; obstacles only cut into them.
    // Tile ranges are checked against the tile budget before a single tile
    // is made.
    const double tileWorld = settings.TileWorldSize();
    const double border = static_cast<double>(settings.BorderCells()) * settings.cellSize;
    double walkableTiles = 0;
    for (const NavSource& source : sources) {
        // Checked with the border, because AssignSources casts the range with the border to int.
        if (TileRange(source, border, tileWorld).Reach() > kMaxTileIndex)
            return "a build source lies too far from the origin";
        // A tile under two sources counts twice, so the sum is never less than the number of tiles
        // made below.
        if (source.walkable) walkableTiles += TileRange(source, 0, tileWorld).Count();
    }
    if (walkableTiles > kMaxTiles)
        return "the walkable area needs " + std::to_string(static_cast<long long>(walkableTiles)) + " tiles, more than " +
               std::to_string(kMaxTiles) + "; make cellSize or tileSize larger";

    for (const NavSource& source : sources) {
        if (!source.walkable) continue;
        // Only the tiles the outline itself reaches hold ground; the border
        // cells belong to the neighbours' builds.
        const TileRange range(source, 0, tileWorld);
        for (auto y = static_cast<int>(range.y0); y <= static_cast<int>(range.y1); ++y)
            for (auto x = static_cast<int>(range.x0); x <= static_cast<int>(range.x1); ++x) inputs.try_emplace({x, y});
    }
    // The work of a build is the cells rasterised: each tile's square with
    // its border, for every tile. Both are bounded so that the worst build
    // the settings allow stays within a few seconds.
    const double tileCells = std::pow(settings.tileSize + 2.0 * settings.BorderCells(), 2);
    // The limit is 512 cells a side. With tileSize 256, a border of 128 gives 256 + 2 * 128 = 512
    // and just fits, while 129 gives 514 and is refused.
    if (tileCells > kMaxTileCells)
        return "a tile with its border for agentRadius is " + std::to_string(static_cast<long long>(tileCells)) +
               " cells, more than " + std::to_string(static_cast<long long>(kMaxTileCells)) +
               "; make tileSize smaller or cellSize larger";
    // For example, tiles of 256 cells with a border of 20 have 296 * 296 = 87616 cells each, so
    // 382 of them fit in the budget and 383 do not.
    if (tileCells * static_cast<double>(inputs.size()) > kMaxBuildCells)
        return "the walkable area needs " + std::to_string(inputs.size()) + " tiles of " +
               std::to_string(static_cast<long long>(tileCells)) + " cells, more than " +
               std::to_string(static_cast<long long>(kMaxBuildCells)) + " cells in all; make cellSize larger";
    return {};
}

// A source just outside a tile still matters to it, since the agent radius reaches over the edge.
// Such a source therefore goes to each neighbour whose border it touches, and changing it rebuilds
// them all.
void NavSurface::AssignSources(const NavBuildSettings& settings, TileInputs& inputs) const {
    // Each tile's sources: those that overlap it with its border.
    const double tileWorld = settings.TileWorldSize();
    const double border = static_cast<double>(settings.BorderCells()) * settings.cellSize;
    for (const NavSource& source : sources) {
        const TileRange range(source, border, tileWorld);
        auto add = [&](TileInput& input) {
            // A sum: the same sources in another order are the same input.
            input.hash += source.hash;
            // Points into `sources`, so that vector must not change until the jobs have run.
            input.sources.push_back(&source);
        };
        // An obstacle covering 1000 by 1000 tiles over a mesh of 50 costs 50 comparisons this way
        // instead of a million lookups.
        if (range.Count() > static_cast<double>(inputs.size())) {
            // A wide obstacle: visit the tiles that exist, not every tile it covers.
            for (auto& [key, input] : inputs)
                if (key.first >= range.x0 && key.first <= range.x1 && key.second >= range.y0 && key.second <= range.y1)
                    add(input);
            continue;
        }
        for (auto y = static_cast<int>(range.y0); y <= static_cast<int>(range.y1); ++y)
            for (auto x = static_cast<int>(range.x0); x <= static_cast<int>(range.x1); ++x) {
                auto it = inputs.find({x, y});
                if (it != inputs.end()) add(it->second);
            }
    }
}

// Leaves an empty but valid mesh, so queries find nothing rather than ground that no longer
// matches the sources. Remembering the input and setting `built` keep the same build from being
// tried again.
void NavSurface::Refuse(const std::string& why, std::uint64_t input) {
    Log::Error("NavSurface '" + Object().Path() + "': " + why + "; the navigation mesh is not built");
    for (auto& [key, tile] : tiles)
        if (tile.present) mesh->removeTile(mesh->getTileRefAt(key.first, key.second, 0), nullptr, nullptr);
    tiles.clear();
    ++generation;
    refusedInput = input;
    tilesBuiltLastTime = 0;
    built = true;
}

// Takes out tiles that no walkable source reaches any more. Only tiles marked present are in
// Detour's mesh; the others are just records.
bool NavSurface::RemoveTilesNotIn(const TileInputs& inputs) {
    bool removed = false;
    for (auto it = tiles.begin(); it != tiles.end();) {
        if (inputs.count(it->first)) {
            ++it;
            continue;
        }
        if (it->second.present) mesh->removeTile(mesh->getTileRefAt(it->first.first, it->first.second, 0), nullptr, nullptr);
        it = tiles.erase(it);
        removed = true;
    }
    return removed;
}

void NavSurface::AddBuiltTiles(std::vector<TileJob>& jobs) {
    // Into the mesh in tile order, whichever thread built what.
    for (TileJob& job : jobs) {
        auto existing = tiles.find({job.x, job.y});
        // Detour refuses to add a tile where one already lies, so the old one goes first.
        if (existing != tiles.end() && existing->second.present)
            mesh->removeTile(mesh->getTileRefAt(job.x, job.y, 0), nullptr, nullptr);
        bool present = false;
        // A higher polygon index would run into the tile bits of a reference. The data has not
        // been handed over yet, so it is freed here.
        if (job.data.data && job.data.polyCount > (1 << kPolyBits)) {
            job.error = std::to_string(job.data.polyCount) + " polygons, more than " + std::to_string(1 << kPolyBits) +
                        "; make tileSize smaller";
            dtFree(job.data.data);
        } else if (job.data.data) {
            // DT_TILE_FREE_DATA gives the buffer to the mesh, which frees it with the tile. That
            // holds only on success; after a failure the buffer is still ours to free.
            if (dtStatusFailed(mesh->addTile(job.data.data, job.data.size, DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(job.data.data);
                job.error = "Detour could not add it";
            } else {
                present = true;
            }
        }
        if (!job.error.empty())
            Log::Error("NavSurface '" + Object().Path() + "': tile (" + std::to_string(job.x) + ", " +
                       std::to_string(job.y) + "): " + job.error);
        // Stored even without mesh data: a tile wholly covered by obstacles has neither data nor
        // an error, and its hash keeps it from being built again.
        tiles[{job.x, job.y}] = {job.hash, present};
    }
}

void NavSurface::RunJobs(std::vector<TileJob>& jobs, const NavBuildSettings& settings) {
    // hardware_concurrency() may return 0 when the count is unknown; the clamp below turns that
    // into one lane.
    unsigned lanes = buildThreads > 0 ? static_cast<unsigned>(buildThreads) : std::thread::hardware_concurrency();
    lanes = TQ_THREADS ? std::clamp(lanes, 1u, kMaxBuildThreads) : 1u;
    // A tile's result depends on its inputs only, not on which lane builds it.
    auto build = [&](unsigned lane, std::size_t index) {
        // Each job is built by exactly one lane and each lane has its own builder, so neither
        // needs a lock. Errors are kept in the job and logged later by AddBuiltTiles on the
        // calling thread.
        TileJob& job = jobs[index];
        NavTileBuilder& laneBuilder = lane == 0 ? builder : helperBuilders[lane - 1];
        auto built = laneBuilder.Build(job.x, job.y, *job.sources, settings);
        if (built)
            job.data = *built;
        else
            job.error = built.Message();
    };
    // One lane or a single job gains nothing from the workers, so they are not even asked for.
    if (lanes == 1 || jobs.size() < 2) {
        for (std::size_t i = 0; i < jobs.size(); ++i) build(0, i);
        return;
    }
    NavBuildWorkers& workers = GetEngine().Service<Navigation>().Workers();
    // Must happen before Run(), since growing the vector while lanes are at work would move their
    // builders.
    if (helperBuilders.size() < workers.Count()) helperBuilders.resize(workers.Count());
    workers.Run(jobs.size(), lanes - 1, build);
}

// Without a mesh, Build() cannot leave early and EnsureMesh() forgets the tiles, so each tile is
// built anew. An input refused for its size stays refused.
void NavSurface::BuildAll() {
    mesh.reset();
    Build();
}

// Serves queries that come before the first build. It does not look for changed sources; that
// takes a call to Build().
void NavSurface::EnsureBuilt() {
    if (!built) Build();
}

// Tiles that came out empty or failed are not counted.
int NavSurface::TileCount() const {
    int count = 0;
    for (const auto& [key, tile] : tiles) count += tile.present ? 1 : 0;
    return count;
}

// Null when there is no mesh. The pointer is good only until the mesh is next replaced, so fetch
// it anew rather than keep it.
dtNavMeshQuery* NavSurface::Query() {
    EnsureBuilt();
    return mesh ? query.get() : nullptr;
}

const dtQueryFilter& NavSurface::Filter() const { return *filter; }

// Returns 0 and leaves `nearest` alone when nothing is found; a negative range stands for
// projectionRange. `range` is half the side of a square, so in the last pass a point near a corner
// may lie farther away than that.
std::uint32_t NavSurface::NearestPolygon(Vector2 point, float range, Vector2& nearest) {
    dtNavMeshQuery* navQuery = Query();
    if (!navQuery) return 0;
    if (range < 0) range = projectionRange;
    // Detour's ground plane is x and z with y up, so the world's y goes into the third component
    // here and in the path code.
    const float center[3] = {point.x, 0, point.y};
    dtPolyRef ref = 0;
    float found[3] = {0, 0, 0};
    // Most points lie on or near the mesh: a small search first, the whole
    // range only when that finds nothing.
    for (float reach : {std::min(range, kNearSearch), range}) {
        // With range 5 the passes reach 1 and then 5; with range 0.5 there is just one. In a small
        // pass, a hit at offset (0.9, 0.9) is about 1.27 away, and a nearer polygon could lie just
        // outside the square, so the wider pass decides.
        const float extents[3] = {reach, kSearchHeight, reach};
        // Anything outside the searched square lies farther than `reach`.
        if (dtStatusSucceed(navQuery->findNearestPoly(center, extents, filter.get(), &ref, found)) && ref != 0 &&
            (reach >= range || Vector2::Distance({found[0], found[2]}, point) <= reach)) {
            nearest = {found[0], found[2]};
            return ref;
        }
        if (reach >= range) break;
    }
    return 0;
}

bool NavSurface::SamplePosition(Vector2 point, Vector2& onMesh, float range) {
    return NearestPolygon(point, range, onMesh) != 0;
}

// Gives the corners from the projected start to the projected end, or none when either is off the
// mesh or Detour fails. A target out of reach gives a path to a point near it.
std::vector<Vector2> NavSurface::FindPath(Vector2 from, Vector2 to) {
    std::vector<Vector2> corners;
    Vector2 start, end;
    dtPolyRef startRef = NearestPolygon(from, -1, start);
    dtPolyRef endRef = NearestPolygon(to, -1, end);
    // A polygon found means that the mesh is built, so `query` can be used directly below.
    if (!startRef || !endRef) return corners;
    dtPolyRef path[kMaxPathPolygons];
    int count = 0;
    const float startPos[3] = {start.x, 0, start.y};
    float endPos[3] = {end.x, 0, end.y};
    if (dtStatusFailed(query->findPath(startRef, endRef, startPos, endPos, filter.get(), path, &count, kMaxPathPolygons)) ||
        count == 0)
        return corners;
    // The path stops short when the target is cut off, the nodes ran out or it needs more than
    // kMaxPathPolygons. The end then moves onto the last polygon reached, so that the straight
    // path stays within the corridor.
    if (path[count - 1] != endRef) {
        float closest[3];
        if (dtStatusSucceed(query->closestPointOnPoly(path[count - 1], endPos, closest, nullptr)))
            std::memcpy(endPos, closest, sizeof closest);
    }
    float straight[3 * kMaxCorners];
    int cornerCount = 0;
    // Beyond kMaxCorners Detour still succeeds and gives the first corners only.
    if (dtStatusFailed(query->findStraightPath(startPos, endPos, path, count, straight, nullptr, nullptr, &cornerCount,
                                               kMaxCorners)))
        return corners;
    for (int i = 0; i < cornerCount; ++i) corners.push_back({straight[3 * i], straight[3 * i + 2]});
    return corners;
}

// Reads the mesh as it stands, without building it first.
std::vector<std::vector<Vector2>> NavSurface::Polygons() const {
    std::vector<std::vector<Vector2>> polygons;
    if (!mesh) return polygons;
    const dtNavMesh& navMesh = *mesh;
    for (int i = 0; i < navMesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = navMesh.getTile(i);
        // Slots without a tile have no header.
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            // Leaves out off-mesh connections, which are links and not areas.
            if (poly.getType() != DT_POLYTYPE_GROUND) continue;
            std::vector<Vector2>& outline = polygons.emplace_back();
            for (int v = 0; v < poly.vertCount; ++v) {
                const float* vertex = &tile->verts[3 * poly.verts[v]];
                outline.push_back({vertex[0], vertex[2]});
            }
        }
    }
    return polygons;
}

// The ranges match those in Settings(), which applies them again to values set from code.
TQ_REGISTER_COMPONENT(NavSurface, engine::Component) {
    type.Field("agentRadius", &NavSurface::agentRadius).Range(0, 10);
    type.Field("cellSize", &NavSurface::cellSize).Range(0.01, 10);
    type.Field("tileSize", &NavSurface::tileSize).Range(8, 256);
    type.Field("projectionRange", &NavSurface::projectionRange);
    type.Field("buildThreads", &NavSurface::buildThreads);
    type.Operation("Build", &NavSurface::Build);
    type.Operation("BuildAll", &NavSurface::BuildAll);
    type.Property("TileCount", &NavSurface::TileCount);
}

}  // namespace engine
