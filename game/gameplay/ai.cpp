/*
 * Turns a planned path into steering, one corner at a time. CalculatePathToDestination fills
 * agentPath and raises pathIsRunning; MoveAlongPath, called again and again, aims the host at
 * pathCurrentPoint until NextStepOnPath runs out of corners and calls StopPath. MoveAlongPath does
 * not test pathIsRunning, so its caller has to.
 */
#include "game/gameplay/ai.h"

#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation.h"
#include "game/gameplay/player.h"

using engine::Vector3;

namespace HC::Core {

Vector3 SmartAI::HostPosition() const {
    return host ? host->transform()->position() : transform()->position();
}

void SmartAI::InitializeAI() {
    SetEnabled(true);
    if (!agent) return;
    agent->SetEnabled(true);
    agent->updatePosition = false;
    agent->updateRotation = false;
}

void SmartAI::CalculatePathToDestination(Vector3 destination) {
    if (pathIsRunning) StopPath();
    needNewPath = false;
    agentPath.Clear();
    if (agent) {
        agent->Warp(HostPosition());
        agent->CalculatePath(destination, agentPath);
    } else {
        engine::Navigation::CalculatePath(HostPosition(), destination, agentPath);
    }
    // A path that stops short of the destination, or has no second corner to walk to, is refused,
    // and pathIsRunning stays false.
    if (agentPath.status == engine::NavMeshPathStatus::PathPartial ||
        agentPath.corners.size() < 2) {
        pathIsRunning = false;
        return;
    }
    pathCurrentStep = 0;
    pathCurrentPoint = agentPath.corners[0];
    pathIsRunning = true;
}

void SmartAI::MoveAlongPath() {
    const Vector3 here = HostPosition();
    engine::NavMeshHit onMesh;
    const Vector3 place =
        engine::Navigation::SamplePosition(here, onMesh, kMeshSearch) ? onMesh.position : here;
    if (Vector3::Distance(pathCurrentPoint, place) < kCornerReach) {
        NextStepOnPath();
        return;
    }
    if (agent) agent->Warp(here);
    // A corner 3 along x and 4 along z away gives (0.6, 0, 0.8), of length 1; one only 0.5 away
    // keeps its length of 0.5.
    const Vector3 d = Vector3::ClampMagnitude(pathCurrentPoint - here, 1.0f);
    if (host) host->moveDirection = Vector3(d.x, 0.0f, d.z);
}

void SmartAI::NextStepOnPath() {
    ++pathCurrentStep;
    if (pathCurrentStep >= static_cast<int>(agentPath.corners.size())) {
        StopPath();
        return;
    }
    pathCurrentPoint = agentPath.corners[pathCurrentStep];
}

void SmartAI::StopPath() {
    if (host) host->moveDirection = Vector3::zero();
    pathIsRunning = false;
}

}  // namespace HC::Core
