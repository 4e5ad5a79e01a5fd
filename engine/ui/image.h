#pragma once
// An image: a sprite (a texture, or a region of one) or a plain colour,
// optionally a rounded rectangle or a rounded outline with a soft drop
// shadow, and optionally filled only in part (horizontally, vertically, or
// radially around its centre) for bars, rings and countdowns.

#include <cmath>
#include <memory>

#include "engine/ui/graphic.h"
#include "engine/ui/shapes.h"

namespace engine {

class Image : public Graphic {
  public:
    enum class Type { Simple, Filled };
    using FillMethod = shapes::FillMethod;
    // Horizontal origins: 0 left, 1 right; vertical: 0 bottom, 1 top;
    // radial: 0 bottom, 1 right, 2 top, 3 left.
    enum FillOrigin { Left = 0, Right = 1, Bottom = 0, Top = 1 };
    enum RadialOrigin { RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3 };

    std::unique_ptr<Component> Clone() const override { return std::make_unique<Image>(*this); }

    // The sprite's texture and its region in texture coordinates; null draws
    // the plain colour.
    const std::shared_ptr<Texture>& sprite() const { return sprite_; }
    Rect spriteRect() const { return spriteRect_; }
    void SetSprite(std::shared_ptr<Texture> texture, Rect region = {0, 0, 1, 1});

    Type type() const { return type_; }
    void SetType(Type t) { type_ = t; }
    FillMethod fillMethod() const { return fill_.method; }
    void SetFillMethod(FillMethod m) {
        fill_.method = m;
        type_ = Type::Filled;
    }
    int fillOrigin() const { return fill_.origin; }
    void SetFillOrigin(int origin) { fill_.origin = origin; }
    bool fillClockwise() const { return fill_.clockwise; }
    void SetFillClockwise(bool cw) { fill_.clockwise = cw; }
    float fillAmount() const { return fill_.amount; }
    void SetFillAmount(float a) { fill_.amount = Mathf::Clamp01(a); }

    // Keeps the sprite's proportions inside the rectangle.
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v) { preserveAspect_ = v; }

    float cornerRadius() const { return cornerRadius_; }
    void SetCornerRadius(float r) { cornerRadius_ = std::max(r, 0.0f); }
    // 0 draws a solid shape; more draws an outline of that width.
    float borderWidth() const { return borderWidth_; }
    void SetBorderWidth(float w) { borderWidth_ = std::max(w, 0.0f); }

    struct Shadow {
        bool enabled = false;
        Color color{0, 0, 0, 0.35f};
        Vector2 offset{0, -6};
        float softness = 12;  // width of the shadow's fading edge
    };
    const Shadow& shadow() const { return shadow_; }
    void SetShadow(Shadow s) { shadow_ = s; }
    void SetShadowEnabled(bool on) { shadow_.enabled = on; }

    // The rectangle the sprite covers (smaller than the element's with
    // preserveAspect).
    Rect drawRect() const;

    void PopulateMesh(UIMesh& mesh, const MeshContext& ctx) const override;
    float overhang() const override {
        if (!shadow_.enabled) return 1.0f;
        return 1.0f + shadow_.softness +
               std::max(std::fabs(shadow_.offset.x), std::fabs(shadow_.offset.y));
    }

  private:
    std::shared_ptr<Texture> sprite_;
    Rect spriteRect_{0, 0, 1, 1};
    Type type_ = Type::Simple;
    shapes::Fill fill_;
    bool preserveAspect_ = false;
    float cornerRadius_ = 0.0f;
    float borderWidth_ = 0.0f;
    Shadow shadow_;
};

}  // namespace engine
