#pragma once
// Objects, components and transforms.
//
// A GameObject has a name, a layer, a tag, an active flag, a Transform and
// components. Scenes own their objects; an object owns its components.
// Components override only the moments they use; the runtime calls them in
// the order of a frame (see runtime.h). Destroying an object takes effect at
// the end of the frame, children and components included; a Ref<T> turns
// null once its target is gone.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Component;
class Collider;
struct Collision;
struct RoutineHandle;
class Routine;

class Object {
  public:
    Object();
    explicit Object(std::string name);
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    uint64_t instanceId() const { return id_; }
    // Expires when the object is destroyed; lets weak holders (tweens,
    // routines, Ref) notice.
    std::weak_ptr<void> lifeToken() const { return life_; }
    bool isDestroyed() const { return !life_; }
    // True once Destroy was asked for, even before the end of the frame.
    bool isPendingDestroy() const { return pendingDestroy_; }
    // How many life tokens have expired in the process so far. While it stays
    // the same, a token seen alive is alive still: a cache of liveness need
    // not look at the token again.
    static uint64_t tokensExpired() { return tokensExpired_; }

  protected:
    friend class Lifecycle;
    void ExpireLifeToken() {
        if (!life_) return;
        life_.reset();
        ++tokensExpired_;
    }

    std::string name_;
    uint64_t id_;
    std::shared_ptr<int> life_;
    bool pendingDestroy_ = false;

  private:
    static inline uint64_t tokensExpired_ = 0;
};

// A weak reference to an object: null after the object is destroyed.
template <typename T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object) {
        if (object) token_ = object->lifeToken();
    }
    T* get() const { return ptr_ && !token_.expired() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<void> token_;
};

enum class Space { World, Self };

class Transform {
  public:
    explicit Transform(GameObject* owner) : gameObject_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return gameObject_; }
    const std::string& name() const;

    // Local placement, relative to the parent.
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion r);
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 deg) { SetLocalRotation(Quaternion::Euler(deg)); }

    // World placement.
    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion r);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion r);
    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }
    void SetUp(Vector3 u) { SetRotation(Quaternion::FromToRotation(Vector3::up(), u)); }

    Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const {
        return Quaternion::Inverse(rotation()) * d;
    }
    Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }
    Vector3 InverseTransformVector(Vector3 v) const;

    void Translate(Vector3 delta, Space space = Space::Self);
    void Rotate(Vector3 eulerDeg, Space space = Space::Self);
    void Rotate(Vector3 axis, float angleDeg, Space space = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float angleDeg);
    void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) {
        LookAt(target.position(), worldUp);
    }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // Keeps the world placement when worldPositionStays, else the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // A child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    // A descendant by name, depth first.
    Transform* FindDeep(std::string_view name) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* other) const;
    void DetachChildren();

    // Grows with every change of this transform's world placement (also
    // through a parent), even before anything reads the new placement, so
    // caches like physics bodies can tell it moved.
    uint32_t worldVersion() const { return worldVersion_; }
    // How many times a transform in the process has changed parent: while it
    // stays the same, every transform has the parent it had.
    static uint64_t parentChanges() { return parentChanges_; }

  private:
    friend class GameObject;
    friend class Lifecycle;
    void MarkDirty();
    void UpdateWorld() const;

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();

    mutable bool dirty_ = true;
    mutable Matrix4x4 localToWorld_;
    mutable Quaternion worldRotation_;
    mutable Vector3 worldScale_ = Vector3::one();
    uint32_t worldVersion_ = 0;

    static inline uint64_t parentChanges_ = 0;
};

// Maps originals to their copies while an object tree is cloned, so cloned
// components can point at the cloned objects instead of the originals.
class CloneMap {
  public:
    void Add(const void* original, void* copy) { map_[original] = copy; }
    template <typename T>
    T* Remap(T* original) const {
        auto it = map_.find(original);
        return it == map_.end() ? original : static_cast<T*>(it->second);
    }

  private:
    std::unordered_map<const void*, void*> map_;
};

class Component : public Object {
  public:
    Component() = default;
    Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Runs a routine owned by this component: it stops when the component is
    // destroyed or its object is deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Lower runs earlier: creation, first enable and update follow it, then
    // creation order. The game's hub uses it to be created first.
    virtual int ExecutionOrder() const { return 0; }

    // The moments. The runtime calls them; components override what they use
    // (the per-frame steps, Update, LateUpdate and FixedUpdate, below).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    // Copy used when an object tree is cloned; components that cannot be
    // copied return null and are left out of the clone.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }
    // After a clone, lets the copy point at cloned objects.
    virtual void RemapReferences(const CloneMap&) {}

    // A small number for the component's concrete type, the same for every
    // component of that type in the process (see ComponentAs below).
    int concreteTypeIndex() const {
        return concreteTypeIndex_ >= 0 ? concreteTypeIndex_ : LearnConcreteTypeIndex();
    }

  private:
    friend class Lifecycle;
    friend class GameObject;
    friend class Runtime;
    friend class Scene;

    // The per-frame steps. One a component does not override does nothing:
    // its first call marks it, and the runtime leaves the component out of
    // that step from then on. Private, so that no override calls them.
    enum StepBit : uint8_t { kFixedStep = 1, kUpdateStep = 2, kLateStep = 4 };
    virtual void FixedUpdate() { defaultSteps_ |= kFixedStep; }
    virtual void Update() { defaultSteps_ |= kUpdateStep; }
    virtual void LateUpdate() { defaultSteps_ |= kLateStep; }

    int LearnConcreteTypeIndex() const;
    GameObject* gameObject_ = nullptr;
    mutable int concreteTypeIndex_ = -1;
    uint8_t defaultSteps_ = 0;  // StepBit: steps found to be the default
    uint8_t inSteps_ = 0;       // StepBit: the scene's step lists it is in
    bool registered_ = false;   // in its scene's lists (not waiting to join them)
    // Its place in the scene's step lists: execution order, then registration.
    int stepOrder_ = 0;
    uint64_t stepSerial_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and no OnDisable since
    bool destroyDelivered_ = false;
};

// dynamic_cast<T*> for components. The distance from a component's Component
// part to its T part is learnt once per concrete type: dynamic_cast compares
// type names for every base it passes, and looking components up that way used
// to be the largest single cost of a frame.
namespace detail {
inline constexpr std::ptrdiff_t kCastNotAsked = PTRDIFF_MAX;
inline constexpr std::ptrdiff_t kCastImpossible = PTRDIFF_MIN;
// The first concrete types have their distances in a plain table that needs
// no thread-local constructor (nor the check for one on every look-up); later
// ones in a vector. Both hold each distance XOR kCastNotAsked, so a zero fill
// reads "not asked".
inline constexpr std::size_t kCastTableSize = 256;
}  // namespace detail

template <typename T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else {
        if (!c) return nullptr;
        auto index = static_cast<std::size_t>(c->concreteTypeIndex());
        std::ptrdiff_t* entry;
        if (index < detail::kCastTableSize) {
            thread_local std::ptrdiff_t table[detail::kCastTableSize];
            entry = &table[index];
        } else {
            thread_local std::vector<std::ptrdiff_t> later;
            if (index >= later.size()) later.resize(index + 1, 0);
            entry = &later[index];
        }
        const std::ptrdiff_t offset = *entry ^ detail::kCastNotAsked;
        if (offset == detail::kCastImpossible) return nullptr;
        if (offset != detail::kCastNotAsked)
            return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
        T* t = dynamic_cast<T*>(c);
        *entry = (t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c)
                    : detail::kCastImpossible) ^
                 detail::kCastNotAsked;
        return t;
    }
}

// Gives a component a Clone that copies it with its copy constructor.
template <typename Derived, typename Base = Component>
class Cloneable : public Base {
  public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

class GameObject : public Object {
  public:
    ~GameObject() override;
    GameObject(const GameObject&) = delete;

    // Creates an object owned by the active scene, under `parent` when given.
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // Creates an object in a particular scene.
    static GameObject* CreateIn(Scene& scene, std::string name);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    // How many components have been attached to objects in the process so
    // far. Components leave an object only by being destroyed, which ends
    // their tokens: while this and Object::tokensExpired() stay the same, no
    // object's list of components has changed.
    static uint64_t componentsAttached() { return componentsAttached_; }

    bool activeSelf() const { return active_; }
    // Kept up to date as objects are (de)activated and reparented, since the
    // runtime asks it of every component several times a frame.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    // Sets the layer on the object and all its descendants.
    void SetLayerRecursively(int layer);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    // Adds an already built component (a clone, say).
    Component* AddComponentInstance(std::unique_ptr<Component> component) {
        Component* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
        return out;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class Lifecycle;
    friend class Transform;
    friend class Scene;

    GameObject(Scene& scene, std::string name);
    void Attach(std::unique_ptr<Component> component);
    void PropagateActivation(bool nowActive);
    bool ParentActive() const;

    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
        for (Transform* child : transform_.children())
            child->gameObject()->CollectInChildren<T>(out, includeInactive);
    }

    Transform transform_;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool active_ = true;
    bool activeInHierarchy_ = true;
    int layer_ = 0;
    std::string tag_ = "Untagged";

    static inline uint64_t componentsAttached_ = 0;
};

inline const std::string& Transform::name() const {
    return gameObject_->name();
}
inline bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}
inline Transform* Component::transform() const {
    return &gameObject_->transform();
}

template <typename T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

// Destroys an object (a GameObject with its children, or one component) at the
// end of this frame, or after `delay` seconds of scaled time.
void Destroy(Object* object, float delay = 0.0f);
// Destroys at once; for set-up code and tests, never from a component's own moments.
void DestroyImmediate(Object* object);
// Keeps a root object (and its children) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);
// Clones an object tree through its components' own copies.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

}  // namespace engine
