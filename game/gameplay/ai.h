#pragma once
// The brains of computer-driven characters. The game has none, so these are
// reached only through Unit::Initialize(false).

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/nav/nav_mesh.h"
#include "game/gameplay/interfaces.h"

namespace engine {
class NavMeshAgent;
}

// A character that thinks nothing.
class AI : public engine::Component, public HC::Core::IAIBehaviour {
  public:
    void InitializeAI() override {}
};

namespace HC::Core {

// Walks its host along a navigation-mesh path by setting the host's
// moveDirection; the agent only plans, it never moves the host itself.
class SmartAI : public engine::Component, public IAIBehaviour {
  public:
    Player* host = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    bool pathIsRunning = false;
    bool needNewPath = false;
    engine::NavMeshPath agentPath;
    // The corner being approached, and its index.
    engine::Vector3 pathCurrentPoint;
    int pathCurrentStep = 0;

    // Corners closer than this to the host's place on the mesh count as reached.
    static constexpr float kCornerReach = 0.25f;
    // How far from the host its place on the mesh is looked for.
    static constexpr float kMeshSearch = 0.5f;

    void InitializeAI() override;
    void CalculatePathToDestination(engine::Vector3 destination);
    void MoveAlongPath();
    void NextStepOnPath();
    void StopPath();

  private:
    engine::Vector3 HostPosition() const;
};

}  // namespace HC::Core
