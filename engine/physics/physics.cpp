// Settings shared by every world, and the fixed-step hook.

#include "engine/physics/physics.h"

#include <array>

#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/detail/world_impl.h"

namespace engine {

namespace {
struct Settings {
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;
    // ignore[a] has bit b set when layers a and b pass through each other.
    std::array<uint32_t, Layers::Count> ignore{};
    // Each world keeps a copy of this number and refilters its pairs when a sync finds a
    // difference.
    uint32_t matrixVersion = 1;
    bool hooked = false;
};

// The local static is built on first use, so calls made during static initialisation still find it
// constructed.
Settings& S() {
    static Settings s;
    return s;
}

std::vector<PhysicsWorld*> LiveWorlds() {
    std::vector<PhysicsWorld*> out;
    // A scene with no physics world is skipped; the persistent scene comes first.
    if (auto* w = SceneManager::persistentScene().FindModule<PhysicsWorld>()) out.push_back(w);
    if (auto* w = SceneManager::GetActiveScene()->FindModule<PhysicsWorld>()) out.push_back(w);
    return out;
}

bool ValidLayer(int layer) {
    return layer >= 0 && layer < Layers::Count;
}
}  // namespace

namespace detail {
bool LayersCollide(int a, int b) {
    // Layers out of range collide with everything; the test also keeps the index and the shift
    // within bounds.
    if (!ValidLayer(a) || !ValidLayer(b)) return true;
    return !(S().ignore[a] & (1u << b));
}
uint32_t MatrixVersion() {
    return S().matrixVersion;
}
}  // namespace detail

void Physics::Init() {
    // Each enabled joint calls this, and a second hook would step the worlds twice per fixed step.
    if (S().hooked) return;
    S().hooked = true;
    Runtime::AddHook(FramePhase::FixedStep, [] { Simulate(Time::fixedDeltaTime()); });
}

void Physics::Simulate(float dt) {
    for (PhysicsWorld* w : LiveWorlds())
        w->Step(dt);
}

void Physics::SyncTransforms() {
    for (PhysicsWorld* w : LiveWorlds())
        w->Sync();
}

Vector3 Physics::gravity() {
    return S().gravity;
}
void Physics::SetGravity(Vector3 gravity) {
    // No version is needed here: worlds compare the vector itself on their next sync.
    S().gravity = gravity;
}
bool Physics::queriesHitTriggers() {
    return S().queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool hit) {
    S().queriesHitTriggers = hit;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return;
    auto& m = S().ignore;
    // Both rows are kept symmetric, so comparing one is enough. Ignoring layers 3 and 5 sets bit 5
    // in row 3 and bit 3 in row 5; repeating the call leaves the version alone and spares the
    // worlds a refilter.
    uint32_t before = m[layer1];
    if (ignore) {
        m[layer1] |= 1u << layer2;
        m[layer2] |= 1u << layer1;
    } else {
        m[layer1] &= ~(1u << layer2);
        m[layer2] &= ~(1u << layer1);
    }
    if (m[layer1] != before) ++S().matrixVersion;
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return !detail::LayersCollide(layer1, layer2);
}

void Physics::ResetForTests() {
    auto& s = S();
    s.gravity = Vector3(0.0f, -9.81f, 0.0f);
    s.queriesHitTriggers = true;
    s.ignore.fill(0);
    // The version moves on rather than back to 1, so live worlds notice the reset. The hooked flag
    // stays set because the hook is still registered.
    ++s.matrixVersion;
}

}  // namespace engine
