// Contacts and triggers after a step: which collider pairs touch now, which
// began or ended touching, and the callbacks for both sides of each.
//
// Exits are delivered before enters (leaving one stretch of track and
// entering the next in one step ends in the new one), each group in the
// order of the colliders' creation, so runs repeat exactly. A pair that ends
// because a collider was disabled or destroyed reports no exit.

#include <algorithm>

#include "engine/physics/detail/world_impl.h"

namespace engine {

using namespace detail;

namespace {
// Solids closer than this count as touching (the shapes' contact offset).
constexpr float kContactOffset = 0.01f;

struct PointHit {
    uint64_t a, b;
    ColliderProxy *ca, *cb;
    bool trigger;
    ContactPoint point;  // as side a sees it
    float impulse;
};

Vector3 BodyVelocity(const ColliderProxy& cp) {
    return cp.body ? cp.body->preStepVelocity : Vector3::zero();
}

// The objects that hear about a collider's contacts: its own and its body's.
std::vector<GameObject*> Listeners(Collider& c) {
    std::vector<GameObject*> out{c.gameObject()};
    if (Rigidbody* rb = c.attachedRigidbody())
        if (rb->gameObject() != c.gameObject()) out.push_back(rb->gameObject());
    return out;
}

template <typename F>
void Notify(Collider& self, F&& call) {
    for (GameObject* go : Listeners(self)) {
        // Index loop: a callback may add components.
        for (size_t i = 0; i < go->components().size(); ++i) {
            Component* c = go->components()[i].get();
            if (!c->isDestroyed()) call(*c);
        }
    }
}

Collision Describe(Collider& other, const std::vector<ContactPoint>& contacts, Vector3 relative,
                   Vector3 impulse) {
    Collision col;
    col.collider = &other;
    col.rigidbody = other.attachedRigidbody();
    col.gameObject = col.rigidbody ? col.rigidbody->gameObject() : other.gameObject();
    col.transform = col.rigidbody ? col.rigidbody->transform() : other.transform();
    col.contacts = contacts;
    col.normal = contacts.empty() ? Vector3::zero() : contacts.front().normal;
    col.relativeVelocity = relative;
    col.impulse = impulse;
    return col;
}

bool Registered(const Ref<Collider>& c) {
    return c && c->isActiveAndEnabled();
}

// Whether a pair of colliders is reported at all.
bool Reported(const ColliderProxy& c0, const ColliderProxy& c1, bool trigger) {
    if (&c0 == &c1 || !LayersCollide(c0.layer, c1.layer)) return false;
    if (trigger) return c0.body || c1.body;
    return (c0.body && !c0.body->kinematic) || (c1.body && !c1.body->kinematic);
}
}  // namespace

void PhysicsWorld::Impl::DeliverContacts() {
    std::vector<PointHit> hits;
    const int manifolds = dispatcher->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& pt = manifold->getContactPoint(p);
            ColliderProxy* c0 = ResolveCollider(manifold->getBody0(), pt.m_index0);
            ColliderProxy* c1 = ResolveCollider(manifold->getBody1(), pt.m_index1);
            if (!c0 || !c1) continue;
            bool trigger = c0->trigger || c1->trigger;
            if (pt.getDistance() > (trigger ? 0.0f : kContactOffset)) continue;
            if (!Reported(*c0, *c1, trigger)) continue;
            // Bullet's normal points from body 1 to body 0.
            bool zeroIsA = c0->id < c1->id;
            Vector3 normal = FromBt(pt.m_normalWorldOnB);
            ContactPoint cp;
            cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            cp.normal = zeroIsA ? normal : -normal;
            cp.separation = pt.getDistance();
            ColliderProxy* a = zeroIsA ? c0 : c1;
            ColliderProxy* b = zeroIsA ? c1 : c0;
            cp.thisCollider = a->collider;
            cp.otherCollider = b->collider;
            hits.push_back({a->id, b->id, a, b, trigger, cp, pt.getAppliedImpulse()});
        }
    }
    // Trigger overlaps carry no contact points: the game only hears which
    // colliders meet.
    for (const TriggerTouch& touch : dispatcher->touches) {
        ColliderProxy* c0 = ResolveCollider(touch.a, touch.indexA);
        ColliderProxy* c1 = ResolveCollider(touch.b, touch.indexB);
        if (!c0 || !c1 || !Reported(*c0, *c1, true)) continue;
        ColliderProxy* a = c0->id < c1->id ? c0 : c1;
        ColliderProxy* b = a == c0 ? c1 : c0;
        ContactPoint cp;
        cp.thisCollider = a->collider;
        cp.otherCollider = b->collider;
        hits.push_back({a->id, b->id, a, b, true, cp, 0.0f});
    }
    std::stable_sort(hits.begin(), hits.end(), [](const PointHit& x, const PointHit& y) {
        return x.a != y.a ? x.a < y.a : x.b < y.b;
    });

    std::vector<Pair> now;
    std::vector<std::pair<size_t, size_t>> spans;  // the hits of each pair in `now`
    for (size_t i = 0; i < hits.size();) {
        size_t j = i;
        while (j < hits.size() && hits[j].a == hits[i].a && hits[j].b == hits[i].b)
            ++j;
        now.push_back({hits[i].a, hits[i].b, hits[i].trigger, Ref<Collider>(hits[i].ca->collider),
                       Ref<Collider>(hits[i].cb->collider)});
        spans.emplace_back(i, j);
        i = j;
    }

    struct Event {
        Pair pair;
        bool enter;
        Collision forA, forB;
    };
    std::vector<Event> exits, enters;
    auto same = [](const Pair& x, const Pair& y) { return x == y && x.trigger == y.trigger; };
    // Both lists are sorted by pair.
    auto contains = [&](const std::vector<Pair>& list, const Pair& p) {
        auto it = std::lower_bound(list.begin(), list.end(), p);
        return it != list.end() && same(*it, p);
    };
    for (const Pair& old : touching)
        if (!contains(now, old))
            if (Registered(old.ca) && Registered(old.cb))
                exits.push_back(
                    {old, false, Describe(*old.cb, {}, {}, {}), Describe(*old.ca, {}, {}, {})});
    for (size_t k = 0; k < now.size(); ++k) {
        const Pair& n = now[k];
        if (contains(touching, n)) continue;
        std::vector<ContactPoint> forA, forB;
        Vector3 impulse;
        for (size_t h = spans[k].first; h < spans[k].second; ++h) {
            ContactPoint p = hits[h].point;
            impulse += p.normal * hits[h].impulse;
            forA.push_back(p);
            std::swap(p.thisCollider, p.otherCollider);
            p.normal = -p.normal;
            forB.push_back(p);
        }
        const PointHit& first = hits[spans[k].first];
        Vector3 relative = BodyVelocity(*first.cb) - BodyVelocity(*first.ca);
        enters.push_back({n, true, Describe(*first.cb->collider, forA, relative, impulse),
                          Describe(*first.ca->collider, forB, -relative, -impulse)});
    }
    touching = std::move(now);

    auto deliver = [](Event& e) {
        if (!e.pair.ca || !e.pair.cb) return;
        Collider& a = *e.pair.ca;
        Collider& b = *e.pair.cb;
        if (e.pair.trigger) {
            Notify(a, [&](Component& c) { e.enter ? c.OnTriggerEnter(b) : c.OnTriggerExit(b); });
            if (!e.pair.ca || !e.pair.cb) return;
            Notify(b, [&](Component& c) { e.enter ? c.OnTriggerEnter(a) : c.OnTriggerExit(a); });
        } else {
            Notify(a, [&](Component& c) {
                e.enter ? c.OnCollisionEnter(e.forA) : c.OnCollisionExit(e.forA);
            });
            if (!e.pair.ca || !e.pair.cb) return;
            Notify(b, [&](Component& c) {
                e.enter ? c.OnCollisionEnter(e.forB) : c.OnCollisionExit(e.forB);
            });
        }
    };
    for (Event& e : exits)
        deliver(e);
    for (Event& e : enters)
        deliver(e);
}

}  // namespace engine
