/*
 * Implements the object model of the engine: named objects with life tokens, a transform tree with
 * lazily computed world values, components with enable and wake callbacks, and the destruction and
 * cloning of whole trees. Setters on a transform only store local values and mark the subtree
 * dirty; world values are rebuilt from the parent chain on the next read. Activation flows down
 * the tree from SetActive and SetParent through PropagateActivation, which wakes, enables or
 * disables components. Destroy marks objects at once and queues them, and ProcessDestroyQueue
 * later delivers the callbacks and frees them. Scenes own the game objects, game objects own their
 * components, and the raw pointers passed around here own nothing.
 */
#include "engine/core/object.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <typeinfo>

#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace engine {

namespace {
// Counting starts at 1, so 0 is not handed out as an id. The counter is atomic, so objects built
// on different threads still get distinct ids.
std::atomic<uint64_t> nextObjectId{1};

// Objects waiting for the end of the frame to be destroyed.
std::vector<Ref<Object>>& DestroyQueue() {
    static std::vector<Ref<Object>> queue;
    return queue;
}
}  // namespace

// ---- Object ---------------------------------------------------------------

Object::Object() : Object("Object") {}
Object::Object(std::string name)
    : name_(std::move(name)), id_(nextObjectId++), life_(std::make_shared<int>(0)) {}
// A copy takes over the name alone. It gets its own id and its own life token, so ending the
// original's life does not end the copy's.
Object::Object(const Object& other)
    : name_(other.name_), id_(nextObjectId++), life_(std::make_shared<int>(0)) {}
Object::~Object() {
    // An object freed without going through Destroy ends its token here.
    ExpireLifeToken();
}

// ---- Transform ------------------------------------------------------------

void Transform::MarkDirty() {
    // This early exit rests on an invariant: below a dirty transform nothing is clean. It also
    // means worldVersion_ rises once per change from clean to dirty, so three setter calls with no
    // world read between them add 1, not 3.
    if (dirty_) return;  // descendants of a dirty transform are dirty already
    dirty_ = true;
    ++worldVersion_;
    for (Transform* child : children_)
        child->MarkDirty();
}

// Brings the ancestors up to date first, then combines their cached values with the local ones.
// Cleaning from the top down keeps the invariant MarkDirty relies on, because a transform becomes
// clean only after its parent is. It is const yet writes the cached fields, so even a plain read
// of a world value may modify this transform and its ancestors.
void Transform::UpdateWorld() const {
    if (!dirty_) return;
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        parent_->UpdateWorld();
        localToWorld_ = parent_->localToWorld_ * local;
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        // World scale is a per-axis product that ignores rotation: parent (2, 1, 1) and local (3,
        // 1, 1) give (6, 1, 1).
        worldScale_ = Vector3::Scale(parent_->worldScale_, localScale_);
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    dirty_ = false;
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(Quaternion r) {
    // Normalizing here keeps rounding errors from building up when Rotate multiplies onto the
    // stored rotation again and again.
    localRotation_ = Quaternion::Normalize(r);
    MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkDirty();
}

Vector3 Transform::position() const {
    UpdateWorld();
    return localToWorld_.GetPosition();
}
Quaternion Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}
Vector3 Transform::lossyScale() const {
    UpdateWorld();
    return worldScale_;
}
const Matrix4x4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return localToWorld_;
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}
// World rotation is parent * local, so the local value is inverse(parent) * world. The order
// matters because quaternion products do not commute.
void Transform::SetRotation(Quaternion r) {
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * r : r);
}
void Transform::SetPositionAndRotation(Vector3 p, Quaternion r) {
    SetPosition(p);
    SetRotation(r);
}

namespace {
// Divides per axis and yields 0 where the divisor is nearly 0, so a parent flattened on one axis
// gives a finite local value instead of infinity or NaN. For example, 6 over 2 gives 3, and 6 over
// 0 gives 0.
Vector3 SafeDivide(Vector3 v, Vector3 s) {
    auto div = [](float a, float b) { return std::fabs(b) < 1e-8f ? 0.0f : a / b; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}
}  // namespace

// Undoes translation, then rotation, then scale, the reverse of how a local point is placed in the
// world. With this transform at (10, 0, 0), unrotated and scaled by 2, the world point (14, 0, 0)
// becomes (4, 0, 0) and then (2, 0, 0).
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    Vector3 d = Quaternion::Inverse(rotation()) * (p - position());
    return SafeDivide(d, lossyScale());
}
Vector3 Transform::InverseTransformVector(Vector3 v) const {
    return SafeDivide(Quaternion::Inverse(rotation()) * v, lossyScale());
}

void Transform::Translate(Vector3 delta, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}
// Multiplying on the right turns about the object's own axes, and multiplying on the left of the
// world rotation turns about the world's axes.
void Transform::Rotate(Vector3 eulerDeg, Space space) {
    Quaternion q = Quaternion::Euler(eulerDeg);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}
void Transform::Rotate(Vector3 axis, float angleDeg, Space space) {
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angleDeg, axis));
    else
        SetRotation(Quaternion::AngleAxis(angleDeg, axis) * rotation());
}
// Swings the offset from the pivot, then turns the object by the same amount so it keeps its
// facing relative to the pivot. With the pivot at the origin, 180 degrees about y takes (1, 0, 0)
// to (-1, 0, 0).
void Transform::RotateAround(Vector3 point, Vector3 axis, float angleDeg) {
    Quaternion q = Quaternion::AngleAxis(angleDeg, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}
void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 f = worldPoint - position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation stays as it
    // was.
    if (f.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(f, worldUp));
}

// Moves this transform under a new parent, or to the top level for null. With worldPositionStays
// the local values are recomputed to keep the world placement; without it they are left alone, so
// the object moves with its new parent. A request that would form a cycle is logged and changes
// nothing, since a cycle would make the walks along parent_ endless.
void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && (newParent == this || newParent->IsChildOf(this))) {
        Log::Error("Transform::SetParent: '" + name() + "' cannot become a child of itself");
        return;
    }
    GameObject* go = gameObject_;
    // The active state and world values must be read before the links change, because afterwards
    // they would be computed through the new parent.
    bool wasActive = go->activeInHierarchy_;
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();

    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    // One counter shared by all transforms. It also rises when DestroyTreeNow unlinks a tree.
    ++parentChanges_;
    if (parent_) parent_->children_.push_back(this);

    // A child lives in its parent's scene.
    if (parent_ && parent_->gameObject_->scene() != go->scene())
        Lifecycle::MoveTree(go, *parent_->gameObject_->scene());

    // Reading the world values above left this transform clean, so it has to be marked again now
    // that its parent differs. This also restores the dirty invariant if the new parent is itself
    // dirty.
    MarkDirty();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3::one();
        // A world scale of 2 under a parent scaled by 4 needs a local scale of 0.5.
        SetLocalScale(SafeDivide(worldScale, parentScale));
    }
    bool nowActive = go->active_ && go->ParentActive();
    // Callbacks run last, when links, scene and placement are settled, and only if the effective
    // state changed.
    if (wasActive != nowActive) go->PropagateActivation(nowActive);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index];
}

// Walks a slash-separated path of direct child names; the first child with a matching name wins at
// each step, without backtracking. "a/b" looks for a here and then b under a, "a/" yields a, and
// an empty path yields null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->children_)
            if (c->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

// Depth-first search: a match anywhere below the first child is found before the second child is
// looked at.
Transform* Transform::FindDeep(std::string_view name) const {
    for (Transform* c : children_) {
        if (c->name() == name) return c;
        if (Transform* t = c->FindDeep(name)) return t;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    std::erase(list, this);
    // Clamped after the removal, when the list is one shorter. Moving A to 2 in A, B, C leaves B,
    // C, so 2 is the end and the result is B, C, A. SetAsLastSibling depends on this, as it passes
    // the full count of 3.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->childCount());
}

// The walk starts at this transform, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::DetachChildren() {
    // SetParent erases from children_, which would upset a loop running over the list itself.
    auto copy = children_;
    for (Transform* c : copy)
        c->SetParent(nullptr, true);
}

// ---- Component ------------------------------------------------------------

Component::~Component() = default;

int Component::LearnConcreteTypeIndex() const {
    // A level builds tens of thousands of components of a few dozen types:
    // each thread remembers the types it has asked about by their type_info's
    // address, which stands for one type only, so the shared table (locked,
    // hashing the type's name) is asked once per type and thread.
    struct Seen {
        const std::type_info* type = nullptr;
        int index = -1;
    };
    static thread_local std::array<Seen, 64> seen;
    const std::type_info& type = typeid(*this);
    // Each type maps to one of 64 slots by its address without the low four bits: 0x1230 becomes
    // 291, which is slot 35. Two types sharing a slot evict each other, which costs a locked
    // lookup but never gives a wrong index, because the stored address is compared first.
    Seen& slot = seen[(reinterpret_cast<uintptr_t>(&type) >> 4) % seen.size()];
    if (slot.type == &type) {
        concreteTypeIndex_ = slot.index;
        return concreteTypeIndex_;
    }
    static std::mutex mutex;
    static std::unordered_map<std::type_index, int> indices;
    std::lock_guard lock(mutex);
    // The size is taken before insertion, so the first type gets 0, the next 1, and so on. A type
    // already in the table keeps its index, and all threads agree on it.
    auto [it, added] = indices.try_emplace(std::type_index(type), static_cast<int>(indices.size()));
    slot = {&type, it->second};
    concreteTypeIndex_ = it->second;
    return concreteTypeIndex_;
}

// Stores the flag, then calls OnEnable or OnDisable only if the component has been awoken on an
// active object. Otherwise the stored flag is picked up later by RunAwake or PropagateActivation.
// enabledCalled_ records whether OnEnable is still unmatched, which keeps the two callbacks
// strictly paired.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (enabled && gameObject_ && gameObject_->scene()) {
        gameObject_->scene()->RequestStartPass();
        gameObject_->scene()->Rejoin(this);
    }
    if (!gameObject_ || !awoken_ || !gameObject_->activeInHierarchy()) return;
    if (enabled && !enabledCalled_) {
        // Set before the callback, so that an OnEnable which disables its own component finds the
        // right state and gets its OnDisable.
        enabledCalled_ = true;
        OnEnable();
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // The routine is tied to the life token and filed under this component as owner. That owner is
    // how deactivating the object or destroying the component stops it; SetEnabled(false) does not
    // stop routines itself.
    return Routines::Start(std::move(routine), lifeToken(), this);
}
void Component::StopRoutine(RoutineHandle handle) {
    Routines::Stop(handle);
}
void Component::StopAllRoutines() {
    Routines::StopOwnedBy(this);
}

// ---- GameObject -----------------------------------------------------------

GameObject::GameObject(Scene& scene, std::string name)
    : Object(std::move(name)), transform_(this), scene_(&scene) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Scene* scene = parent ? parent->gameObject()->scene() : SceneManager::GetActiveScene();
    GameObject* go = CreateIn(*scene, std::move(name));
    // Passing false keeps the fresh local values, so the new object starts at its parent's
    // placement.
    if (parent) go->transform().SetParent(parent, false);
    return go;
}

GameObject* GameObject::CreateIn(Scene& scene, std::string name) {
    // The scene takes ownership; callers get a plain pointer they must not delete.
    return scene.Adopt(std::unique_ptr<GameObject>(new GameObject(scene, std::move(name))));
}

bool GameObject::ParentActive() const {
    const Transform* parent = transform_.parent();
    return !parent || parent->gameObject()->activeInHierarchy_;
}

// active_ is the object's own wish, and activeInHierarchy_ is that wish combined with the
// ancestors' state. Under an inactive parent SetActive(true) stores the wish and fires nothing;
// the callbacks come when the parent is activated.
void GameObject::SetActive(bool active) {
    if (active_ == active) return;
    bool was = activeInHierarchy_;
    active_ = active;
    bool now = active_ && ParentActive();
    if (was != now) PropagateActivation(now);
}

void GameObject::SetLayerRecursively(int layer) {
    layer_ = layer;
    for (Transform* c : transform_.children())
        c->gameObject()->SetLayerRecursively(layer);
}

void GameObject::PropagateActivation(bool nowActive) {
    activeInHierarchy_ = nowActive;
    if (nowActive && scene_) scene_->RequestStartPass();
    // Index loop: a callback may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (nowActive && scene_) scene_->Rejoin(c);
        // A component awaiting destruction gets no callback here. Its enabledCalled_ stays set, so
        // DeliverDestroy still sends the OnDisable it is owed.
        if (c->isPendingDestroy()) continue;
        if (nowActive) {
            if (!c->awoken_) {
                if (Runtime::deferringAwake())
                    Runtime::QueueAwake(c);
                else
                    Lifecycle::RunAwake(c);
            } else if (c->enabled_ && !c->enabledCalled_) {
                c->enabledCalled_ = true;
                c->OnEnable();
            }
        } else {
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            Routines::StopOwnedBy(c);
        }
    }
    auto children = transform_.children();
    for (Transform* child : children)
        if (child->gameObject()->active_) child->gameObject()->PropagateActivation(nowActive);
}

// Takes ownership and links the component to its object before registering it, so Awake can
// already use both. On an inactive object Awake waits until PropagateActivation reaches the
// component.
void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    c->concreteTypeIndex();  // learnt while the type is whole, not in a destructor
    components_.push_back(std::move(component));
    ++componentsAttached_;
    scene_->Register(c);
    if (!activeInHierarchy()) return;
    if (Runtime::deferringAwake())
        Runtime::QueueAwake(c);
    else
        Lifecycle::RunAwake(c);
}

// ---- Destruction ----------------------------------------------------------

namespace {
// Lists a parent before its descendants. DestroyTreeNow depends on this order when it frees the
// list backwards.
void CollectTree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* c : go->transform().children())
        CollectTree(c->gameObject(), out);
}
}  // namespace

void Lifecycle::RunAwake(Component* c) {
    if (c->awoken_ || c->isPendingDestroy()) return;
    // Set before Awake so that a nested call cannot run it twice. It also lets SetEnabled fire
    // callbacks during Awake: if Awake disables and re-enables its component, OnEnable runs there,
    // and the enabledCalled_ test below prevents a second one.
    c->awoken_ = true;
    c->Awake();
    if (!c->isPendingDestroy() && c->enabled_ && !c->enabledCalled_ &&
        c->gameObject_->activeInHierarchy()) {
        c->enabledCalled_ = true;
        c->OnEnable();
    }
}

// Sends OnDisable before OnDestroy, each at most once for what was begun: a component that never
// awoke gets no OnDestroy. Routines are stopped last, which also catches those started by the two
// callbacks.
void Lifecycle::DeliverDestroy(Component* c) {
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
    if (c->awoken_ && !c->destroyDelivered_) {
        c->destroyDelivered_ = true;
        c->OnDestroy();
    }
    Routines::StopOwnedBy(c);
}

void Lifecycle::MarkPending(Object* o) {
    o->pendingDestroy_ = true;
}

void Lifecycle::Expire(Object* o) {
    o->ExpireLifeToken();
}

// Works in passes over the tree: mark everything, deliver callbacks, unlink, then release and
// free. Callbacks therefore run while the collected objects still exist, and can see from the
// pending flag that their neighbours are going too.
void Lifecycle::DestroyTreeNow(GameObject* go) {
    std::vector<GameObject*> tree;
    CollectTree(go, tree);
    for (GameObject* g : tree) {
        MarkPending(g);
        for (auto& c : g->components_)
            MarkPending(c.get());
    }
    for (GameObject* g : tree)
        for (size_t i = 0; i < g->components_.size(); ++i)
            DeliverDestroy(g->components_[i].get());
    // The surviving parent must drop its pointer before the transform is freed.
    if (Transform* parent = go->transform_.parent_) std::erase(parent->children_, &go->transform_);
    go->transform_.parent_ = nullptr;
    ++Transform::parentChanges_;
    // Holds the released objects until every token in the tree has expired, so nothing is freed
    // while another part still counts as alive. A tree listed as root, a, a1, b is freed as b, a1,
    // a, root.
    std::vector<std::unique_ptr<GameObject>> owned;
    for (GameObject* g : tree) {
        Scene* scene = g->scene_;
        for (auto& c : g->components_) {
            scene->Unregister(c.get());
            c->ExpireLifeToken();
        }
        g->ExpireLifeToken();
        owned.push_back(scene->Release(g));
    }
    // Children first, so no transform points at a freed parent.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it)
        it->reset();
}

void Lifecycle::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject_;
    MarkPending(c);
    DeliverDestroy(c);
    go->scene_->Unregister(c);
    auto& list = go->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it == list.end()) return;
    // Moved out of the list first, so the component is destroyed at the end of this function,
    // after the list is consistent again and its token has expired.
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
    owned->ExpireLifeToken();
}

void Lifecycle::ProcessDestroyQueue() {
    auto& queue = DestroyQueue();
    while (!queue.empty()) {
        // The batch is taken out because OnDestroy may call Destroy, which appends to the queue.
        // Such additions are handled in the next round, so the loop ends only when a round adds
        // nothing.
        auto batch = std::move(queue);
        queue.clear();
        for (auto& ref : batch) {
            Object* o = ref.get();
            // The object may already be gone, for instance as part of a tree destroyed earlier in
            // the batch.
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyTreeNow(go);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(c);
        }
    }
}

void Lifecycle::ClearDestroyQueue() {
    DestroyQueue().clear();
}

// Hands each object and its components from its present scene to the target, skipping objects
// already there. Between Release and Adopt the local pointer is the sole owner. Parent links are
// not touched.
void Lifecycle::MoveTree(GameObject* root, Scene& target) {
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    for (GameObject* g : tree) {
        Scene* from = g->scene_;
        if (from == &target) continue;
        ++sceneMoves_;
        auto owned = from->Release(g);
        for (auto& c : g->components_)
            from->Unregister(c.get());
        target.Adopt(std::move(owned));
        for (auto& c : g->components_)
            target.Register(c.get());
    }
}

void Destroy(Object* object, float delay) {
    if (!object || object->isDestroyed()) return;
    if (delay > 0.0f) {
        // The delayed call holds a Ref instead of a raw pointer, as the object may be destroyed by
        // other means before the delay ends.
        Ref<Object> ref(object);
        DelayedCalls::Add(
            delay, [ref] { Destroy(ref.get(), 0.0f); }, false, object->lifeToken());
        return;
    }
    // Destroying twice before the queue runs adds one entry only. This also covers a child whose
    // parent was destroyed first, since the whole tree is marked below.
    if (object->isPendingDestroy()) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        std::vector<GameObject*> tree;
        CollectTree(go, tree);
        for (GameObject* g : tree) {
            Lifecycle::MarkPending(g);
            for (auto& c : g->components())
                Lifecycle::MarkPending(c.get());
        }
    } else {
        Lifecycle::MarkPending(object);
    }
    DestroyQueue().push_back(Ref<Object>(object));
}

// Runs callbacks and frees the object before returning, so the caller's pointer dangles
// afterwards. There is no pending check, so an object already queued by Destroy can still be
// destroyed at once.
void DestroyImmediate(Object* object) {
    if (!object || object->isDestroyed()) return;
    if (auto* go = dynamic_cast<GameObject*>(object))
        Lifecycle::DestroyTreeNow(go);
    else if (auto* c = dynamic_cast<Component*>(object))
        Lifecycle::DestroyComponentNow(c);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The whole tree moves from its root, because a child has to live in its parent's scene.
    Lifecycle::MoveTree(object->transform().root()->gameObject(), SceneManager::persistentScene());
}

// ---- Cloning --------------------------------------------------------------

namespace {
GameObject* CloneTree(const GameObject& source, Transform* parent, CloneMap& map,
                      std::vector<Component*>& cloned) {
    GameObject* copy = GameObject::Create(source.name(), parent);
    map.Add(&source, copy);
    map.Add(&source.transform(), &copy->transform());
    copy->SetLayer(source.layer());
    copy->SetTag(source.tag());
    // Set before components are added, so that Attach sees the final state and does not wake
    // components of an inactive copy.
    copy->SetActive(source.activeSelf());
    const Transform& st = source.transform();
    copy->transform().SetLocalPosition(st.localPosition());
    copy->transform().SetLocalRotation(st.localRotation());
    copy->transform().SetLocalScale(st.localScale());
    for (auto& c : source.components()) {
        if (c->isPendingDestroy()) continue;
        std::unique_ptr<Component> clone = c->Clone();
        if (!clone) continue;
        // Must come before the next line, which moves the pointer out of clone. The map ties each
        // original to its copy for RemapReferences.
        map.Add(c.get(), clone.get());
        cloned.push_back(copy->AddComponentInstance(std::move(clone)));
    }
    for (Transform* child : st.children())
        CloneTree(*child->gameObject(), &copy->transform(), map, cloned);
    return copy;
}
}  // namespace

// Copies the tree in full, then redirects references. Awake is deferred throughout, because a
// component waking early could still refer to the original's objects, or to parts of the copy not
// built yet.
GameObject* Instantiate(const GameObject& original, Transform* parent) {
    Runtime::BeginDeferredAwake();
    CloneMap map;
    std::vector<Component*> cloned;
    GameObject* copy = CloneTree(original, parent, map, cloned);
    // CloneTree copied local values, which mean something else without the parent. An original at
    // local (1, 0, 0) under an unrotated, unscaled parent at (5, 0, 0) needs its copy at (6, 0,
    // 0).
    if (!parent) {
        // A root clone keeps the original's world placement.
        copy->transform().SetPosition(original.transform().position());
        copy->transform().SetRotation(original.transform().rotation());
    }
    for (Component* c : cloned)
        c->RemapReferences(map);
    Runtime::EndDeferredAwake();
    return copy;
}

}  // namespace engine
