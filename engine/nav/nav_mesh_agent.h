#pragma once
// An agent on its scene's navigation mesh. It keeps its own position on the
// mesh (nextPosition), a destination and the path there. In its Update it
// walks that path at `speed`; it writes its object's position only when
// `updatePosition` is set and turns the object towards where it walks only
// when `updateRotation` is set. With both off the game moves the object
// itself, reads the path's corners, and puts the agent where the object is
// (Warp) before asking for a path.

#include "engine/core/object.h"
#include "engine/nav/nav_mesh.h"

namespace engine {

class NavMeshAgent : public Cloneable<NavMeshAgent> {
  public:
    bool updatePosition = true;
    bool updateRotation = true;
    float speed = 3.5f;           // world units per second
    float angularSpeed = 120.0f;  // degrees per second
    // The walk ends this close to the destination.
    float stoppingDistance = 0.0f;

    // Computes a path from the agent's position; false (and no path) when invalid.
    bool SetDestination(Vector3 target);
    Vector3 destination() const { return destination_; }
    // A path from the agent's position without following it.
    bool CalculatePath(Vector3 target, NavMeshPath& path) const;
    void ResetPath();

    const NavMeshPath& path() const { return path_; }
    bool hasPath() const { return !path_.corners.empty(); }
    NavMeshPathStatus pathStatus() const { return path_.status; }
    // The corner the agent walks towards, or its position without a path.
    Vector3 steeringTarget() const;
    float remainingDistance() const;

    // Puts the agent on the mesh nearest to a position (and its object there
    // when updatePosition is set); false when no mesh is near.
    bool Warp(Vector3 position);
    Vector3 nextPosition() const { return position_; }
    bool isOnNavMesh() const { return onMesh_; }

    void Awake() override;
    void Update() override;

  private:
    NavMesh* mesh() const;
    void Step(float deltaTime);

    Vector3 position_;
    Vector3 destination_;
    NavMeshPath path_;
    size_t nextCorner_ = 0;
    bool onMesh_ = false;
};

}  // namespace engine
