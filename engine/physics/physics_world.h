#pragma once
// The physics of one scene: every enabled collider, body and joint of the
// scene's objects. Reached through Scene::GetModule<PhysicsWorld>(); the
// runtime's fixed step advances it (see Physics::Init).

#include <memory>

#include "engine/core/scene.h"

namespace engine {

class Collider;
class Rigidbody;
class Joint;

class PhysicsWorld : public SceneModule {
  public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Scene& scene() const { return scene_; }
    // One step of `dt` seconds: brings the simulation up to date with the
    // components, simulates, writes dynamic bodies back to their Transforms,
    // then delivers contact and trigger callbacks.
    void Step(float dt);
    // Brings the simulation up to date with the components without stepping
    // (queries call it so they see this frame's changes).
    void Sync();
    // A world left unsimulated stands still: its steps move nothing and call
    // back nothing, while queries still see it. For a scene whose motion no
    // one will see or read any more.
    void SetSimulated(bool simulated) { simulated_ = simulated; }
    bool simulated() const { return simulated_; }

    int colliderCount() const;
    int bodyCount() const;

    struct Impl;
    Impl& impl() { return *impl_; }

  private:
    friend class Collider;
    friend class Rigidbody;
    friend class Joint;
    void Add(Collider* collider);
    void Remove(Collider* collider);
    void Add(Rigidbody* body);
    void Remove(Rigidbody* body);
    void Add(Joint* joint);
    void Remove(Joint* joint);

    Scene& scene_;
    std::unique_ptr<Impl> impl_;
    bool simulated_ = true;
};

}  // namespace engine
