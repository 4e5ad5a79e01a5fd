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
    // Kept between steps: most steps find the same few pairs touching, and
    // building these lists anew each time cost more than reading the contacts.
    std::vector<PointHit>& hits = contactScratch.hits;
    hits.clear();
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
    // By pair, each pair's points in the order they were found.
    std::vector<uint32_t>& sorted = contactScratch.sorted;
    sorted.resize(hits.size());
    for (uint32_t i = 0; i < sorted.size(); ++i)
        sorted[i] = i;
    std::sort(sorted.begin(), sorted.end(), [&](uint32_t x, uint32_t y) {
        const PointHit& hx = hits[x];
        const PointHit& hy = hits[y];
        return hx.a != hy.a ? hx.a < hy.a : hx.b != hy.b ? hx.b < hy.b : x < y;
    });

    struct Event {
        Pair pair;
        bool enter;
        Collision forA, forB;
    };
    std::vector<Event> exits, enters;
    auto exit = [&](const Pair& old) {
        if (Registered(old.ca) && Registered(old.cb))
            exits.push_back(
                {old, false, Describe(*old.cb, {}, {}, {}), Describe(*old.ca, {}, {}, {})});
    };
    auto enter = [&](size_t from, size_t to) {
        const PointHit& first = hits[sorted[from]];
        Pair n{first.a, first.b, first.trigger, Ref<Collider>(first.ca->collider),
               Ref<Collider>(first.cb->collider)};
        std::vector<ContactPoint> forA, forB;
        Vector3 impulse;
        for (size_t h = from; h < to; ++h) {
            const PointHit& hit = hits[sorted[h]];
            ContactPoint p = hit.point;
            impulse += p.normal * hit.impulse;
            forA.push_back(p);
            std::swap(p.thisCollider, p.otherCollider);
            p.normal = -p.normal;
            forB.push_back(p);
        }
        Vector3 relative = BodyVelocity(*first.cb) - BodyVelocity(*first.ca);
        enters.push_back({n, true, Describe(*first.cb->collider, forA, relative, impulse),
                          Describe(*first.ca->collider, forB, -relative, -impulse)});
        return n;
    };

    // Both the old pairs and the hits are sorted by pair: one walk through
    // both finds the pairs that ended, began or go on. A pair that goes on
    // keeps its entry; one that changes between trigger and solid ends and
    // begins again.
    std::vector<Pair>& now = contactScratch.pairs;
    now.clear();
    size_t old = 0;
    for (size_t i = 0; i < sorted.size();) {
        const PointHit& hit = hits[sorted[i]];
        size_t j = i + 1;
        while (j < sorted.size() && hits[sorted[j]].a == hit.a && hits[sorted[j]].b == hit.b)
            ++j;
        const Pair key{hit.a, hit.b, hit.trigger, {}, {}};
        while (old < touching.size() && touching[old] < key)
            exit(touching[old++]);
        if (old < touching.size() && touching[old] == key) {
            if (touching[old].trigger == key.trigger) {
                now.push_back(std::move(touching[old++]));
                i = j;
                continue;
            }
            exit(touching[old++]);
        }
        now.push_back(enter(i, j));
        i = j;
    }
    while (old < touching.size())
        exit(touching[old++]);
    std::swap(touching, now);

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
