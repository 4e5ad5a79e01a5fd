/*
 * Gives the physics tests a clean start, short builders for objects and a listener for callbacks.
 * A test builds its objects, then advances time through the runtime with Frames or Seconds, or
 * runs one physics step directly with Physics::Simulate. Frames last 1/60 s while the tests reckon
 * with steps of 0.02 s, so six frames make about five steps and a single frame may pass without
 * one. Recorder turns each callback into a line of text, so tests can compare both the order and
 * the number of events.
 */
#pragma once
// Shared set-up for the physics tests: a fresh runtime and physics settings,
// object builders and a component that writes down what it hears.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"

namespace physics_test {

using namespace engine;

// Writes "enter:<other>" / "exit:<other>" lines, with a "trigger " or
// "collision " prefix; keeps the last collision seen.
struct Recorder : Component {
    std::vector<std::string> log;
    // Written on enter alone; an exit adds a line to the log but leaves this as it was, so contact
    // details can still be read after the bodies part.
    Collision last;
    void OnTriggerEnter(Collider& other) override {
        log.push_back("trigger enter:" + other.gameObject()->name());
    }
    void OnTriggerExit(Collider& other) override {
        log.push_back("trigger exit:" + other.gameObject()->name());
    }
    void OnCollisionEnter(const Collision& c) override {
        log.push_back("collision enter:" + c.gameObject->name());
        last = c;
    }
    void OnCollisionExit(const Collision& c) override {
        log.push_back("collision exit:" + c.gameObject->name());
    }
};

class PhysicsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The reset is done both here and in TearDown, so a test neither inherits objects or
        // settings such as gravity nor passes them on.
        Runtime::ResetForTests();
        Physics::ResetForTests();
        Physics::Init();
    }
    void TearDown() override {
        Runtime::ResetForTests();
        Physics::ResetForTests();
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Runtime::Tick(1.0f / 60.0f);
    }
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not lose
    // one: 0.3 s gives 18.
    static void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    static GameObject* Object(const std::string& name, Vector3 position, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(position);
        go->SetLayer(layer);
        return go;
    }
    static BoxCollider* Box(GameObject* go, Vector3 size, bool trigger = false) {
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return box;
    }
    static SphereCollider* Sphere(GameObject* go, float radius, bool trigger = false) {
        auto* s = go->AddComponent<SphereCollider>();
        s->SetRadius(radius);
        s->SetIsTrigger(trigger);
        return s;
    }
    static Rigidbody* Body(GameObject* go, bool kinematic = false, bool gravity = true) {
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetIsKinematic(kinematic);
        rb->SetUseGravity(gravity);
        return rb;
    }
};

}  // namespace physics_test
