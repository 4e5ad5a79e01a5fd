#pragma once
// A connection joins control points of several splines. Each joined point has
// two switches: with position sync on it keeps the world position of the
// joined point that moved last, with rotation sync on its world rotation.
// A connection that holds the last visible point of one spline and the first
// visible point of another makes the second follow the first (see
// Spline::nextSpline).
//
// Moves made through Spline::SetControlPointWorldPosition are passed on at
// once; a point moved through its transform is caught in the connection's
// Update, which runs before spline controllers move anything.

#include <vector>

#include "engine/core/object.h"

namespace engine {

class Spline;

class SplineConnection : public Cloneable<SplineConnection> {
  public:
    SplineConnection();
    SplineConnection(const SplineConnection& other);
    ~SplineConnection() override;
    SplineConnection& operator=(const SplineConnection&) = delete;

    struct Joined {
        Ref<GameObject> point;
        bool syncPosition = false;
        bool syncRotation = false;
    };

    // Runs before controllers (SplineController::kExecutionOrder).
    static constexpr int kExecutionOrder = -110;
    int ExecutionOrder() const override { return kExecutionOrder; }

    void AddControlPoint(Transform* point, bool syncPosition = false, bool syncRotation = false);
    void RemoveControlPoint(Transform* point);
    bool Contains(const Transform* point) const;
    // Joined points that still exist, in the order they were added.
    std::vector<Transform*> controlPoints() const;
    const std::vector<Joined>& joined() const { return joined_; }

    void SetSyncPosition(const Transform* point, bool on);
    void SetSyncRotation(const Transform* point, bool on);
    // Sets both switches of every joined point.
    void SetSyncAll(bool position, bool rotation);

    // Gives the other synced points the placement of `moved`.
    void Synchronize(Transform* moved);
    // Finds a point that moved since the last look and passes its placement on.
    void Synchronize();

    // Lets go of every point and destroys this component at the end of the frame.
    void Delete();

    // The spline whose first visible control point is joined here to
    // `from`'s last visible one, if any.
    Spline* SplineStartingAfter(const Spline& from) const;

    // The live connection holding a control point, or null.
    static SplineConnection* Of(const Transform* point);

    void Update() override { Synchronize(); }
    void RemapReferences(const CloneMap& map) override;

  private:
    struct Seen {
        const Transform* point;
        uint32_t version;
    };
    void Remember();

    std::vector<Joined> joined_;
    std::vector<Seen> seen_;
};

}  // namespace engine
