/*
 * Builds a walkable surface from world-space triangles with Recast, packs it as a single Detour
 * tile and answers nearest-point and path queries on it. NavMeshSources flattens meshes into plain
 * arrays, MakeConfig turns the settings into cell counts, BuildPolygons runs the Recast stages,
 * and Build flags and packs the result into an Impl. The queries go through the one Detour query
 * object in that Impl, which keeps search state between steps, so calls on the same NavMesh must
 * not overlap on several threads even though they are const.
 */
#include "engine/nav/nav_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {

// Build sets this bit on walkable polygons and the query filter asks for it; a polygon without it
// is invisible to the queries.
constexpr unsigned short kWalkableFlag = 1;
// Caps the polygons in a path as well as its corners. A longer route is cut off before the
// target's polygon and comes out as partial.
constexpr int kMaxPathPolygons = 512;
// Bounds how much of the mesh one search may explore; when the nodes run out, the search gives the
// best partial path found so far.
constexpr int kMaxQueryNodes = 4096;

// Recast's intermediate results, freed together.
struct BuildScratch {
    rcHeightfield* heightfield = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* polyMesh = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
    // Runs on each way out of Build. The packing parameters there borrow arrays from polyMesh and
    // detail, so the scratch has to live until dtCreateNavMeshData has copied them.
    ~BuildScratch() {
        rcFreeHeightField(heightfield);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polyMesh);
        rcFreePolyMeshDetail(detail);
    }
};

// Recast measures the agent in whole cells. Height and radius round up and climb rounds down, so
// rounding never admits an agent where it doesn't fit. The defaults give 20 cells of height, 4 of
// climb and 3 of radius (0.4 / 0.15 = 2.67). Both cell sizes must be above zero, as they are
// divisors.
rcConfig MakeConfig(const NavMeshBuildSettings& s, const NavMeshSources& sources) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = s.maxSimplificationError;
    // The settings are widths in cells while Recast wants areas, so the default 4 becomes 16 cells
    // and 20 becomes 400.
    cfg.minRegionArea = s.minRegionSize * s.minRegionSize;
    cfg.mergeRegionArea = s.mergeRegionSize * s.mergeRegionSize;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist =
        s.detailSampleDistance < 0.9f ? 0.0f : s.cellSize * s.detailSampleDistance;
    cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
    const std::vector<float>& v = sources.vertices();
    // The bounds cover every stored vertex, even one that no triangle uses, so a stray far vertex
    // enlarges the grid and its memory. At least one vertex is needed, which Build ensures by
    // refusing empty sources.
    rcCalcBounds(v.data(), static_cast<int>(v.size() / 3), cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

// Voxelises the triangles and carves out where an agent fits; false on failure.
bool BuildPolygons(rcContext& ctx, const rcConfig& cfg, const NavMeshSources& sources,
                   BuildScratch& b) {
    const std::vector<float>& v = sources.vertices();
    const std::vector<int>& tris = sources.triangles();
    int nv = static_cast<int>(v.size() / 3), nt = sources.triangleCount();
    if (!rcCreateHeightfield(&ctx, *b.heightfield, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                             cfg.cs, cfg.ch))
        return false;
    // Triangles start as unwalkable and only those within the slope limit are marked. Steep ones
    // are still rasterised, so walls block the space they fill.
    std::vector<unsigned char> areas(nt, RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, v.data(), nv, tris.data(), nt,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, v.data(), nv, tris.data(), areas.data(), nt, *b.heightfield,
                              cfg.walkableClimb))
        return false;
    // The three filters must run before compacting, because the compact field keeps only the spans
    // still marked walkable. They first let agents step over low obstacles, then drop ledges and
    // places without headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *b.heightfield);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.heightfield);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *b.heightfield);
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.heightfield,
                                   *b.compact))
        return false;
    // Shrinking the area by the agent's radius lets later queries treat the agent as a point: a
    // path along the mesh's edge still keeps its body clear of walls.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *b.compact)) return false;
    // The region step grows its regions from this distance field, so the order is fixed. Its
    // border size is 0 because the level is one tile with no neighbours.
    if (!rcBuildDistanceField(&ctx, *b.compact)) return false;
    if (!rcBuildRegions(&ctx, *b.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return false;
    if (!rcBuildContours(&ctx, *b.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *b.contours))
        return false;
    if (!rcBuildPolyMesh(&ctx, *b.contours, cfg.maxVertsPerPoly, *b.polyMesh)) return false;
    return rcBuildPolyMeshDetail(&ctx, *b.polyMesh, *b.compact, cfg.detailSampleDist,
                                 cfg.detailSampleMaxError, *b.detail);
}

Vector3 FromRecast(const float* p) {
    return {p[0], p[1], p[2]};
}

}  // namespace

// ---- Sources ---------------------------------------------------------------

void NavMeshSources::AddTriangles(const std::vector<Vector3>& vertices,
                                  const std::vector<uint32_t>& indices, const Matrix4x4& toWorld) {
    // Indices in each call count from that call's own first vertex, so they are shifted by what is
    // already stored. With 4 vertices present, index 2 becomes 6.
    int base = static_cast<int>(vertices_.size() / 3);
    for (Vector3 v : vertices) {
        Vector3 w = toWorld.MultiplyPoint3x4(v);
        vertices_.insert(vertices_.end(), {w.x, w.y, w.z});
    }
    // One or two leftover indices at the end are ignored, and a triangle with any index out of
    // range is dropped whole, so Recast never reads past the vertices.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() ||
            indices[i + 2] >= vertices.size())
            continue;
        // The engine's front faces are clockwise, as Recast's upward test expects.
        for (int k = 0; k < 3; ++k)
            triangles_.push_back(base + static_cast<int>(indices[i + k]));
    }
}

void NavMeshSources::AddMesh(const Mesh& mesh, const Matrix4x4& toWorld) {
    AddTriangles(mesh.vertices, mesh.AllTriangles(), toWorld);
}

// An inactive object ends the descent, so nothing below it is added either.
void NavMeshSources::AddObject(const GameObject& object, bool includeChildren) {
    if (!object.activeInHierarchy()) return;
    for (MeshFilter* filter : object.GetComponents<MeshFilter>())
        if (filter->mesh) AddMesh(*filter->mesh, object.transform().localToWorldMatrix());
    if (!includeChildren) return;
    for (Transform* child : object.transform().children())
        AddObject(*child->gameObject(), true);
}

// ---- Mesh ------------------------------------------------------------------

struct NavMesh::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    // The query refers to the mesh and so goes first. Both calls accept null, which lets Build
    // drop a half-made NavMesh.
    ~Impl() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
    // The polygon nearest a point within a box of half extents, or 0.
    dtPolyRef Nearest(Vector3 p, Vector3 halfExtents, float* nearest) const {
        float centre[3] = {p.x, p.y, p.z}, ext[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
        dtPolyRef ref = 0;
        // Finding nothing is not a failure to Detour: it succeeds and leaves ref at 0. Callers
        // must test the result before they read `nearest`.
        if (dtStatusFailed(query->findNearestPoly(centre, ext, &filter, &ref, nearest))) return 0;
        return ref;
    }
};

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
NavMesh::~NavMesh() = default;

std::shared_ptr<NavMesh> NavMesh::Build(const NavMeshSources& sources,
                                        const NavMeshBuildSettings& settings) {
    if (sources.triangleCount() == 0) {
        Log::Warning("NavMesh: no triangles to build from");
        return nullptr;
    }
    // False turns off Recast's own logging and timing, so a failed stage shows only in its return
    // value.
    rcContext ctx(false);
    rcConfig cfg = MakeConfig(settings, sources);
    BuildScratch scratch;
    if (!BuildPolygons(ctx, cfg, sources, scratch) || scratch.polyMesh->npolys == 0) {
        Log::Warning("NavMesh: nothing walkable in " + std::to_string(sources.triangleCount()) +
                     " triangles");
        return nullptr;
    }
    rcPolyMesh& pm = *scratch.polyMesh;
    for (int i = 0; i < pm.npolys; ++i)
        pm.flags[i] = pm.areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = pm.verts;
    params.vertCount = pm.nverts;
    params.polys = pm.polys;
    params.polyAreas = pm.areas;
    params.polyFlags = pm.flags;
    params.polyCount = pm.npolys;
    params.nvp = pm.nvp;
    params.detailMeshes = scratch.detail->meshes;
    params.detailVerts = scratch.detail->verts;
    params.detailVertsCount = scratch.detail->nverts;
    params.detailTris = scratch.detail->tris;
    params.detailTriCount = scratch.detail->ntris;
    // These three are in world units, unlike the cell counts of the same names in cfg.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    rcVcopy(params.bmin, pm.bmin);
    rcVcopy(params.bmax, pm.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    // Packing copies everything into one block that Build owns for now. It fails, among other
    // cases, when the mesh has more vertices than Detour's 16-bit indices can address.
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        Log::Warning("NavMesh: the walkable surface could not be packed");
        return nullptr;
    }
    // The constructor is private, so make_shared cannot reach it.
    std::shared_ptr<NavMesh> nav(new NavMesh());
    nav->settings_ = settings;
    Impl& impl = *nav->impl_;
    impl.mesh = dtAllocNavMesh();
    // With this flag the mesh takes over the block and frees it with the tile, but only once init
    // succeeds; on failure it still belongs to Build.
    if (dtStatusFailed(impl.mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        Log::Warning("NavMesh: the navigation mesh could not be set up");
        return nullptr;
    }
    impl.query = dtAllocNavMeshQuery();
    if (dtStatusFailed(impl.query->init(impl.mesh, kMaxQueryNodes))) return nullptr;
    impl.filter.setIncludeFlags(kWalkableFlag);
    impl.filter.setExcludeFlags(0);
    return nav;
}

// Detour keeps a fixed table of tile slots, and one without a header is unused.
int NavMesh::polygonCount() const {
    int count = 0;
    const dtNavMesh& mesh = *impl_->mesh;
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* tile = mesh.getTile(i); tile && tile->header)
            count += tile->header->polyCount;
    return count;
}

// The hit is cleared first, so a false return never leaves an old one behind.
bool NavMesh::SamplePosition(Vector3 position, NavMeshHit& hit, float maxDistance) const {
    hit = {};
    if (maxDistance <= 0.0f) return false;
    float nearest[3];
    if (!impl_->Nearest(position, {maxDistance, maxDistance, maxDistance}, nearest)) return false;
    Vector3 p = FromRecast(nearest);
    float distance = Vector3::Distance(p, position);
    // The search covers a box, whose corners lie further out than maxDistance. For a distance of
    // 1, a point 0.8 away along both x and z is inside the box but 1.13 away, and is refused here.
    if (distance > maxDistance) return false;
    hit = {p, distance, true};
    return true;
}

bool NavMesh::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const {
    path.Clear();
    // Ends are snapped to the mesh within about an agent's size.
    Vector3 snap(settings_.agentRadius * 2.0f + settings_.cellSize, settings_.agentHeight,
                 settings_.agentRadius * 2.0f + settings_.cellSize);
    // The snap values are half extents: with the default settings 0.95 to each side and 2 up and
    // down.
    float start[3], end[3];
    dtPolyRef startRef = impl_->Nearest(from, snap, start);
    dtPolyRef endRef = impl_->Nearest(to, snap, end);
    if (!startRef || !endRef) return false;

    dtPolyRef polys[kMaxPathPolygons];
    int count = 0;
    dtStatus status = impl_->query->findPath(startRef, endRef, start, end, &impl_->filter, polys,
                                             &count, kMaxPathPolygons);
    if (dtStatusFailed(status) || count == 0) return false;
    // The path is partial when the target lies on a separate island, when the polygon list is full
    // or when the search ran out of nodes; the last polygon then isn't the target's.
    bool partial = polys[count - 1] != endRef || dtStatusDetail(status, DT_PARTIAL_RESULT);
    // The end moves to the closest point on the last polygon reached, since the corner search
    // needs an end that lies within the polygons it is given.
    if (partial) impl_->query->closestPointOnPoly(polys[count - 1], end, end, nullptr);

    float corners[kMaxPathPolygons * 3];
    int cornerCount = 0;
    if (dtStatusFailed(impl_->query->findStraightPath(start, end, polys, count, corners, nullptr,
                                                      nullptr, &cornerCount, kMaxPathPolygons)))
        return false;
    // The first corner is the snapped start, not the caller's `from`, so walkers head for index 1.
    for (int i = 0; i < cornerCount; ++i)
        path.corners.push_back(FromRecast(corners + 3 * i));
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

}  // namespace engine
