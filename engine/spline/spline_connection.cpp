/*
 * Keeps joined control points together by comparing world versions: a point whose version differs
 * from the one noted in `seen_` has moved, and its placement is written to the others. Adding,
 * removing, synchronizing and remapping all end by noting the versions anew, so the connection
 * does not take its own writes for moves. A process-wide list of existing connections lets the
 * lookup by point give up before it walks the scene.
 */
#include "engine/spline/spline_connection.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/spline/spline.h"

namespace engine {

namespace {
// Every connection in existence, so asking for the connection of a point
// that none holds (a spline controller at the end of its spline asks every
// frame) costs nothing when there are none.
std::vector<const SplineConnection*>& Existing() {
    static std::vector<const SplineConnection*> connections;
    return connections;
}

// A destroyed or dying object counts as null, so its entry stays in the list but takes no part.
// Passing null to RemoveControlPoint therefore drops just such entries.
Transform* PointOf(const SplineConnection::Joined& j) {
    GameObject* go = j.point.get();
    return go && !go->isPendingDestroy() ? &go->transform() : nullptr;
}
}  // namespace

SplineConnection::SplineConnection() {
    Existing().push_back(this);
}

// A clone has to enter the list itself, or `Of` could miss it. Its points are still the original's
// until RemapReferences runs.
SplineConnection::SplineConnection(const SplineConnection& other)
    : Cloneable<SplineConnection>(other), joined_(other.joined_), seen_(other.seen_) {
    Existing().push_back(this);
}

SplineConnection::~SplineConnection() {
    std::erase(Existing(), this);
}

void SplineConnection::AddControlPoint(Transform* point, bool syncPosition, bool syncRotation) {
    // A point already joined keeps its switches, even when it is added again with other flags.
    if (!point || Contains(point)) return;
    joined_.push_back({Ref<GameObject>(point->gameObject()), syncPosition, syncRotation});
    Remember();
}

void SplineConnection::RemoveControlPoint(Transform* point) {
    std::erase_if(joined_, [point](const Joined& j) { return PointOf(j) == point; });
    Remember();
}

bool SplineConnection::Contains(const Transform* point) const {
    if (!point) return false;
    return std::any_of(joined_.begin(), joined_.end(),
                       [point](const Joined& j) { return PointOf(j) == point; });
}

std::vector<Transform*> SplineConnection::controlPoints() const {
    std::vector<Transform*> out;
    for (const Joined& j : joined_)
        if (Transform* t = PointOf(j)) out.push_back(t);
    return out;
}

void SplineConnection::SetSyncPosition(const Transform* point, bool on) {
    for (Joined& j : joined_)
        if (PointOf(j) == point) j.syncPosition = on;
}

void SplineConnection::SetSyncRotation(const Transform* point, bool on) {
    for (Joined& j : joined_)
        if (PointOf(j) == point) j.syncRotation = on;
}

void SplineConnection::SetSyncAll(bool position, bool rotation) {
    for (Joined& j : joined_) {
        j.syncPosition = position;
        j.syncRotation = rotation;
    }
}

void SplineConnection::Synchronize(Transform* moved) {
    auto source = std::find_if(joined_.begin(), joined_.end(),
                               [moved](const Joined& j) { return PointOf(j) == moved; });
    if (source == joined_.end()) return;
    // Read once before the writes, since moving a joined parent of `moved` would shift `moved` as
    // well.
    Vector3 position = moved->position();
    Quaternion rotation = moved->rotation();
    for (const Joined& j : joined_) {
        Transform* other = PointOf(j);
        if (!other || other == moved) continue;
        // Both ends need the switch: a synced source leaves an unsynced point where it is, and an
        // unsynced source moves nobody.
        if (source->syncPosition && j.syncPosition) other->SetPosition(position);
        if (source->syncRotation && j.syncRotation) other->SetRotation(rotation);
    }
    // Otherwise the writes above would show up as moves in the next Update and be passed on again.
    Remember();
}

void SplineConnection::Synchronize() {
    for (const Seen& s : seen_) {
        // `s.point` is a bare pointer, so it is looked up among the live joined points before it
        // is dereferenced.
        bool alive = std::any_of(joined_.begin(), joined_.end(),
                                 [&s](const Joined& j) { return PointOf(j) == s.point; });
        if (alive && s.point->worldVersion() != s.version) {
            Synchronize(const_cast<Transform*>(s.point));
            // The call has rebuilt `seen_`, so the loop cannot go on. When two points moved since
            // the last look, the one joined first wins.
            return;
        }
    }
}

void SplineConnection::Remember() {
    seen_.clear();
    for (const Joined& j : joined_)
        if (Transform* t = PointOf(j)) {
            // Settling the matrix makes the point's next move show as a new version.
            t->localToWorldMatrix();
            seen_.push_back({t, t->worldVersion()});
        }
}

void SplineConnection::Delete() {
    joined_.clear();
    seen_.clear();
    Destroy(this);
}

// `from` serves only to rule itself out; that its end is joined here is for the caller to know.
// With several candidates the one joined first is returned.
Spline* SplineConnection::SplineStartingAfter(const Spline& from) const {
    for (const Joined& j : joined_) {
        Transform* point = PointOf(j);
        if (!point || !point->parent()) continue;
        Spline* spline = point->parent()->gameObject()->GetComponent<Spline>();
        if (spline && spline != &from && spline->firstVisibleControlPoint() == point) return spline;
    }
    return nullptr;
}

SplineConnection* SplineConnection::Of(const Transform* point) {
    if (!point || !point->gameObject()->scene()) return nullptr;
    const std::vector<const SplineConnection*>& existing = Existing();
    // The list can hold dying connections and those of other scenes, so it only rules a point out;
    // the walk below makes the choice.
    if (std::none_of(existing.begin(), existing.end(),
                     [point](const SplineConnection* c) { return c->Contains(point); }))
        return nullptr;
    // The first live one in the scene's order, as before.
    for (Component* c : point->gameObject()->scene()->components()) {
        if (!c || c->isPendingDestroy()) continue;
        if (auto* connection = dynamic_cast<SplineConnection*>(c))
            if (connection->Contains(point)) return connection;
    }
    return nullptr;
}

void SplineConnection::RemapReferences(const CloneMap& map) {
    for (Joined& j : joined_)
        j.point = Ref<GameObject>(map.Remap(j.point.get()));
    // A cloned `seen_` still names the original's points, so it is rebuilt from the remapped ones.
    Remember();
}

}  // namespace engine
