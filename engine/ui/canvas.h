#pragma once
// Canvases and canvas groups.
//
// A root Canvas covers the screen and scales its contents from a reference
// resolution: the scale factor blends (in log space) the width ratio and the
// height ratio by matchWidthOrHeight (0 = match width, 1 = match height).
// Each canvas is drawn into its own draw list, in hierarchy order; canvases
// are drawn by ascending sortOrder, later-enabled ones on top of equals. A
// Canvas nested under another canvas's rectangles is drawn as part of it.
//
// A CanvasGroup fades and locks a whole subtree: alphas of nested groups
// multiply; a group that does not block raycasts lets the pointer through
// to what lies below; a non-interactable group disables the selectables
// (buttons, toggles, sliders, input fields) inside it.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/draw2d.h"

namespace engine {

class RectTransform;

class Canvas : public Component {
  public:
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

    Canvas() = default;
    Canvas(const Canvas& o);
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Canvas>(*this); }

    // Authored settings.
    Vector2 referenceResolution{540.0f, 960.0f};
    float matchWidthOrHeight = 0.0f;
    // False: a constant scale factor (constantScaleFactor) instead.
    bool scaleWithScreenSize = true;
    float constantScaleFactor = 1.0f;
    int sortOrder = 0;
    // World space: the screen pixels one canvas unit is built for (text is
    // baked at its size times this, soft edges are one pixel wide).
    float dynamicPixelsPerUnit = 1.0f;

    RenderMode renderMode() const { return renderMode_; }
    bool isWorldSpace() const { return renderMode_ == RenderMode::WorldSpace; }
    // Switching to world space centres the anchors (so the size delta is the
    // size), takes back the screen placement the canvas got on creation
    // (origin, unit scale) and adds the WorldCanvasRenderer that draws it;
    // from then on the Transform is the game's.
    void SetRenderMode(RenderMode mode);

    float scaleFactor() const;
    // Screen pixels per canvas unit that graphics are built for: the scale
    // factor, or dynamicPixelsPerUnit in world space.
    float pixelScale() const;
    // The canvas rectangle's size in canvas units (screen size / scale
    // factor; a world-space canvas's own size delta).
    Vector2 size() const;
    RectTransform* rectTransform() const;
    // Root canvases are drawn on their own; nested ones belong to their root.
    bool isRootCanvas() const;

    // The triangles built for this canvas in the last render phase.
    const DrawList2D& drawList() const { return drawList_; }
    DrawList2D& mutableDrawList() { return drawList_; }

    // Enabled root canvases, bottom first (world-space ones included).
    static std::vector<Canvas*> RootCanvases();

    // Places the root at the screen centre with the scale factor; the layout
    // pass calls it every frame, so a resized screen takes effect at once.
    // Nothing for a world-space canvas.
    void PlaceRoot();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    bool IsPlacedOnScreen() const;

    // The scale factor takes two logarithms and a power, and every rectangle
    // under the canvas asks for it: it is kept with the inputs it came from
    // (bit for bit) and worked out again only when one of them changes.
    struct ScaleMemo {
        uint32_t referenceX = 0, referenceY = 0, match = 0;
        int width = 0, height = 0;
        float value = 0;
        bool valid = false;
    };
    mutable ScaleMemo scaleMemo_;

    DrawList2D drawList_;
    long enableSerial_ = 0;
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
};

class CanvasGroup : public Component {
  public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<CanvasGroup>(*this);
    }

    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = Mathf::Clamp01(a); }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    // When set, groups above this one do not affect it.
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

    // The product of this group's alpha and those above it.
    float effectiveAlpha() const;

  private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

// What the groups above an object (itself included) allow.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateOf(const GameObject& object);

}  // namespace engine
