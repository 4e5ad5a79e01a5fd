#include "engine/ui/ui.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/render/draw2d.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"

namespace engine {

namespace {

// What the objects above pass down while walking a canvas.
struct WalkState {
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool clipped = false;
    // Meaningful only while clipped is true.
    Rect clip;
    // The pressed look's extra placement, applied after the world matrix.
    bool hasExtra = false;
    Matrix4x4 extra;
};

// Rectangles that do not meet give a size of zero, not a negative one: x ranges 0 to 10 and 15 to
// 20 give x0 = 15, x1 = 10 and width 0. Visible then rejects whatever is clipped by it.
Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
}

void ClipTo(WalkState& s, Rect r) {
    // Nested clips can only shrink: a child's mask never shows more than the masks above it.
    s.clip = s.clipped ? Intersect(s.clip, r) : r;
    s.clipped = true;
}

// Calls f on each component of a type, in order, without gathering them
// first: the walks below visit every object of every canvas.
template <typename T, typename F>
void EachOf(GameObject& go, F&& f) {
    for (const auto& c : go.components())
        if (T* t = ComponentAs<T>(c.get())) f(t);
}

// The state for an object's own graphics and its children.
WalkState Enter(GameObject& go, WalkState s) {
    EachOf<CanvasGroup>(go, [&s](CanvasGroup* g) {
        if (!g->enabled()) return;
        if (g->ignoreParentGroups()) {
            s.alpha = g->alpha();
            s.blocksRaycasts = g->blocksRaycasts();
        } else {
            s.alpha *= g->alpha();
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts();
        }
    });
    EachOf<Selectable>(go, [&s, &go](Selectable* sel) {
        if (!sel->isActiveAndEnabled()) return;
        sel->ApplyLook();
        float k = sel->visualScale();
        if (k != 1.0f) {
            Vector3 p = go.transform().position();
            Matrix4x4 m =
                Matrix4x4::Translate(p) * Matrix4x4::Scale({k, k, 1}) * Matrix4x4::Translate(-p);
            s.extra = s.hasExtra ? s.extra * m : m;
            s.hasExtra = true;
        }
    });
    return s;
}

// The clip an object sets for its children.
void EnterChildren(GameObject& go, WalkState& s) {
    // Walk calls this after the visit, so a mask clips the children but not the graphics on its
    // own object.
    if (auto* mask = go.GetComponent<RectMask>(); mask && mask->enabled())
        if (auto* rt = go.GetComponent<RectTransform>()) ClipTo(s, rt->screenRect());
    if (auto* scroll = go.GetComponent<ScrollRect>();
        scroll && scroll->enabled() && scroll->clipContent)
        if (RectTransform* v = scroll->viewport()) ClipTo(s, v->screenRect());
}

template <typename Visit>
void Walk(GameObject& go, WalkState s, Visit& visit) {
    // An inactive object hides its whole subtree. The state is passed by value, so what one child
    // adds does not reach its siblings.
    if (!go.activeSelf()) return;
    s = Enter(go, s);
    visit(go, s);
    EnterChildren(go, s);
    for (Transform* child : go.transform().children())
        Walk(*child->gameObject(), s, visit);
}

// `parent` is the rectangle of the parent's RectTransform, when it has one.
void LayoutNode(GameObject& go, const Rect* parent) {
    if (!go.activeSelf()) return;
    if (auto* fitter = go.GetComponent<ContentSizeFitter>(); fitter && fitter->enabled())
        fitter->Fit();
    auto* rt = go.GetComponent<RectTransform>();
    if (rt) parent ? rt->SyncIn(*parent) : rt->Sync();
    if (auto* group = go.GetComponent<LayoutGroup>(); group && group->enabled()) group->Arrange();
    // Nothing below changes this rectangle: fitters and groups size only
    // their own element and its children.
    Rect own;
    if (rt) own = parent ? rt->RectIn(*parent) : rt->rect();
    for (Transform* child : go.transform().children())
        LayoutNode(*child->gameObject(), rt ? &own : nullptr);
}

// Buffers reused from one graphic to the next, so their capacity is kept and drawing seldom
// allocates.
struct Scratch {
    UIMesh mesh;
    std::vector<Vertex2D> vertices;
};

// Whether a graphic can show inside a clip rectangle at all.
bool Visible(const Graphic& g, Rect clip) {
    if (clip.width <= 0 || clip.height <= 0) return false;
    RectTransform* rt = g.rectTransform();
    if (!rt) return true;
    Rect b = rt->screenRect();
    Vector3 scale = g.transform()->lossyScale();
    // The overhang is in the graphic's own units, so it grows with the larger of the two scales:
    // an overhang of 4 at scale 2 widens the bounds by 8 on each side.
    float m = g.overhang() * std::max(std::fabs(scale.x), std::fabs(scale.y));
    return b.x - m < clip.xMax() && b.xMax() + m > clip.x && b.y - m < clip.yMax() &&
           b.yMax() + m > clip.y;
}

// Where a graphic's triangles go and how they are tinted.
struct Placement {
    Matrix4x4 matrix;
    Color multiply;
};

// Fills the scratch mesh with a graphic's triangles in its own space; false
// when it shows nothing.
bool Prepare(const Graphic& g, const WalkState& s, float pixelScale, bool clip, Scratch& scratch,
             Placement& out) {
    Color tint = g.stateTint();
    // The graphic's own alpha counts in this test but is not put into out.multiply. With inherited
    // alpha 0.5, colour alpha 0.8 and tint alpha 1, the test sees 0.4 and multiply gets 0.5.
    float alpha = s.alpha * g.color().a * tint.a;
    if (alpha <= 0.001f) return false;
    if (clip && s.clipped && !Visible(g, s.clip)) return false;
    scratch.mesh.Clear();
    g.PopulateMesh(scratch.mesh, {pixelScale});
    if (scratch.mesh.indices.empty()) return false;
    out.matrix = g.transform()->localToWorldMatrix();
    // Multiplied from the left because the extra placement is built in world coordinates.
    if (s.hasExtra) out.matrix = s.extra * out.matrix;
    out.multiply = {tint.r, tint.g, tint.b, tint.a * s.alpha};
    return true;
}

void AppendGraphic(DrawList2D& list, const Graphic& g, const WalkState& s, float pixelScale,
                   Scratch& scratch) {
    Placement at;
    if (!Prepare(g, s, pixelScale, true, scratch, at)) return;
    scratch.vertices.clear();
    for (const UIVertex& v : scratch.mesh.vertices) {
        Vector3 p = at.matrix.MultiplyPoint3x4({v.position.x, v.position.y, 0});
        scratch.vertices.push_back({{p.x, p.y}, v.uv, Color32::From(v.color * at.multiply)});
    }
    // A clip without area does not get this far, since Visible rejects it, so Rect{} here means
    // that nothing clips.
    Rect clip = s.clipped ? s.clip : Rect{};
    const auto& idx = scratch.mesh.indices;
    // Splits the indices into an untextured start and a textured rest: 12 indices with a plain
    // count of 6 give two triangles in each call. The clamp keeps a count larger than the list
    // within bounds.
    size_t plain = std::min(scratch.mesh.plainIndexCount, idx.size());
    if (plain > 0)
        list.AddTriangles(scratch.vertices.data(), scratch.vertices.size(), idx.data(), plain,
                          nullptr, clip);
    if (plain < idx.size()) {
        // The second call appends the vertices again; indices refer to its own copy.
        list.AddTriangles(scratch.vertices.data(), scratch.vertices.size(), idx.data() + plain,
                          idx.size() - plain, scratch.mesh.texture, clip);
    }
}

// A world-space canvas's triangles: world positions, one sub-mesh for each
// run of graphics that share a texture. Sub-mesh lists are kept between
// builds so a steady canvas allocates nothing.
struct WorldMesh {
    Mesh& mesh;
    std::vector<std::shared_ptr<Texture>>& textures;

    // The sub-meshes are left alone here; AddIndices clears each one as it takes it over, and End
    // drops the surplus.
    void Begin() {
        mesh.vertices.clear();
        mesh.uv.clear();
        mesh.colors.clear();
        mesh.normals.clear();
        textures.clear();
    }
    void Append(const UIMesh& m, const Placement& at) {
        // Every graphic shares one vertex list, so its indices are shifted by the vertices already
        // there: after a quad of 4, index 2 becomes 6.
        const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
        for (const UIVertex& v : m.vertices) {
            mesh.vertices.push_back(at.matrix.MultiplyPoint3x4({v.position.x, v.position.y, 0}));
            mesh.uv.push_back(v.uv);
            mesh.colors.push_back(v.color * at.multiply);
        }
        size_t plain = std::min(m.plainIndexCount, m.indices.size());
        AddIndices(m, 0, plain, base, nullptr);
        AddIndices(m, plain, m.indices.size(), base, m.texture);
    }
    void End() {
        // Removes sub-meshes left from an earlier build that had more runs, keeping one for each
        // entry in textures.
        mesh.submeshes.resize(textures.size());
        mesh.RecalculateBounds();
        mesh.MarkChanged();
    }

  private:
    void AddIndices(const UIMesh& m, size_t from, size_t to, uint32_t base,
                    const std::shared_ptr<Texture>& texture) {
        if (from >= to) return;
        // Only neighbours are merged, which preserves the drawing order: textures A, A, B, A make
        // three sub-meshes, not two. An empty range has already returned, so it does not break a
        // run.
        if (textures.empty() || textures.back() != texture) {
            textures.push_back(texture);
            if (mesh.submeshes.size() < textures.size()) mesh.submeshes.emplace_back();
            mesh.submeshes[textures.size() - 1].clear();
        }
        std::vector<uint32_t>& sub = mesh.submeshes[textures.size() - 1];
        for (size_t i = from; i < to; ++i)
            sub.push_back(base + m.indices[i]);
    }
};

// Points on the edges count as inside.
bool Inside(Rect r, Vector2 p) {
    return p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax();
}

}  // namespace

void UI::Init() {
    static bool done = false;
    if (done) return;
    done = true;
    Runtime::AddHook(
        FramePhase::Input,
        [] {
            // Headless, nothing is drawn and screens rarely move, so the layout
            // is brought up to date only when a press or release needs to hit
            // the right element.
            bool headless =
                Graphics::initialized() && Graphics::backend() == GraphicsBackend::Headless;
            // Layout comes before the event system so that hits are tested against this frame's
            // rectangles.
            if (!headless || Input::GetPointerDown() || Input::GetPointerUp()) UpdateLayout();
            EventSystem::Process();
        },
        kInputOrder);
    Runtime::AddHook(
        FramePhase::Render,
        [] {
            // A headless device draws nothing, so there is nothing to build.
            if (Graphics::initialized() && Graphics::backend() == GraphicsBackend::Headless) return;
            UpdateLayout();
            BuildDrawLists(true);
        },
        kRenderOrder);
}

void UI::UpdateLayout() {
    for (Canvas* c : Canvas::RootCanvases())
        UpdateLayout(*c->gameObject());
}

void UI::UpdateLayout(GameObject& root) {
    if (auto* canvas = root.GetComponent<Canvas>(); canvas && canvas->isRootCanvas())
        canvas->PlaceRoot();
    LayoutNode(root, nullptr);
}

void UI::BuildDrawList(Canvas& canvas) {
    static Scratch scratch;
    DrawList2D& list = canvas.mutableDrawList();
    list.Clear();
    float pixelScale = canvas.pixelScale();
    auto visit = [&](GameObject& go, const WalkState& s) {
        EachOf<Graphic>(go, [&](Graphic* g) {
            if (g->enabled()) AppendGraphic(list, *g, s, pixelScale, scratch);
        });
    };
    Walk(*canvas.gameObject(), WalkState{}, visit);
}

void UI::BuildWorldMesh(Canvas& canvas, Mesh& mesh,
                        std::vector<std::shared_ptr<Texture>>& textures) {
    static Scratch scratch;
    WorldMesh out{mesh, textures};
    out.Begin();
    float pixelScale = canvas.pixelScale();
    auto visit = [&](GameObject& go, const WalkState& s) {
        EachOf<Graphic>(go, [&](Graphic* g) {
            Placement at;
            if (g->enabled() && Prepare(*g, s, pixelScale, false, scratch, at))
                out.Append(scratch.mesh, at);
        });
    };
    Walk(*canvas.gameObject(), WalkState{}, visit);
    out.End();
}

void UI::BuildDrawLists(bool submit) {
    for (Canvas* c : Canvas::RootCanvases()) {
        // The scene cameras draw world-space canvases.
        if (c->isWorldSpace()) continue;
        BuildDrawList(*c);
        if (submit && !c->drawList().empty()) Overlay::Submit(c->drawList());
    }
}

std::vector<GameObject*> UI::RaycastAll(Vector2 screenPos) {
    std::vector<GameObject*> hits;
    for (Canvas* c : Canvas::RootCanvases()) {
        // The pointer is a screen point; world-space canvases do not take it.
        if (c->isWorldSpace()) continue;
        auto visit = [&](GameObject& go, const WalkState& s) {
            if (!s.blocksRaycasts || (s.clipped && !Inside(s.clip, screenPos))) return;
            EachOf<Graphic>(go, [&](Graphic* g) {
                if (!g->enabled() || !g->raycastTarget()) return;
                RectTransform* rt = g->rectTransform();
                Vector2 local;
                if (!rt || !rt->ScreenPointToLocal(screenPos, local) || !g->HitTest(local)) return;
                if (hits.empty() || hits.back() != &go) hits.push_back(&go);
            });
        };
        Walk(*c->gameObject(), WalkState{}, visit);
    }
    std::reverse(hits.begin(), hits.end());
    return hits;
}

GameObject* UI::RaycastTopmost(Vector2 screenPos) {
    GameObject* topmost = nullptr;
    RaycastTopmost(&screenPos, 1, &topmost);
    return topmost;
}

void UI::RaycastTopmost(const Vector2* points, size_t count, GameObject** topmost) {
    std::fill(topmost, topmost + count, nullptr);
    for (Canvas* c : Canvas::RootCanvases()) {
        if (c->isWorldSpace()) continue;
        // Objects are walked bottom first: the last one hit at a point is on top.
        auto visit = [&](GameObject& go, const WalkState& s) {
            if (!s.blocksRaycasts) return;
            EachOf<Graphic>(go, [&](Graphic* g) {
                if (!g->enabled() || !g->raycastTarget()) return;
                RectTransform* rt = g->rectTransform();
                if (!rt) return;
                // The graphic's hit test for every point, with its rectangle
                // (a walk up to the canvas) measured once.
                bool measured = false;
                Rect area;
                for (size_t i = 0; i < count; ++i) {
                    Vector2 local;
                    if ((s.clipped && !Inside(s.clip, points[i])) ||
                        !rt->ScreenPointToLocal(points[i], local))
                        continue;
                    if (!measured) {
                        area = rt->rect();
                        measured = true;
                    }
                    if (Inside(area, local)) topmost[i] = &go;
                }
            });
        };
        Walk(*c->gameObject(), WalkState{}, visit);
    }
}

}  // namespace engine
