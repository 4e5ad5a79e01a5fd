#pragma once
// The engine's own access to the lifecycle flags of objects and components:
// creation and first enable, destruction, moving trees between scenes. Not
// for game code.

#include "engine/core/object.h"

namespace engine {

class Lifecycle {
  public:
    static void RunAwake(Component* c);
    // OnDisable (if enabled) and OnDestroy (if created), and its routines stopped.
    static void DeliverDestroy(Component* c);
    static void MarkPending(Object* o);
    static void Expire(Object* o);
    static void DestroyTreeNow(GameObject* go);
    static void DestroyComponentNow(Component* c);
    static void ProcessDestroyQueue();
    static void ClearDestroyQueue();
    static void MoveTree(GameObject* root, Scene& target);
    // Grows whenever an object goes over to another scene, so what keeps a
    // scene's components apart (its physics world) need look for strays only
    // after one has moved.
    static uint64_t sceneMoves() { return sceneMoves_; }
    static bool IsAwoken(const Component* c) { return c->awoken_; }
    static bool IsStarted(const Component* c) { return c->started_; }
    static void MarkStarted(Component* c) { c->started_ = true; }

  private:
    static inline uint64_t sceneMoves_ = 0;
};

}  // namespace engine
