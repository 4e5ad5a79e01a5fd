#pragma once
// A material: a shader by name plus named colour, float, texture and
// texture-offset properties ("_Color", "_MainTex", ...). Renderers share
// materials through shared_ptr; changing one changes every user.

#include <map>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

class Material {
  public:
    Material() = default;
    explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}

    std::string name;
    // "lit", "unlit", "transparent", "scrolling" (see the render backend).
    std::string shader = "lit";
    int renderQueue = 2000;  // higher draws later; transparent from 3000

    Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }

    Color GetColor(const std::string& property) const;
    void SetColor(const std::string& property, Color c) { colors_[property] = c; }
    bool HasColor(const std::string& property) const { return colors_.count(property) > 0; }
    float GetFloat(const std::string& property, float fallback = 0.0f) const;
    void SetFloat(const std::string& property, float v) { floats_[property] = v; }
    std::shared_ptr<Texture> GetTexture(const std::string& property = "_MainTex") const;
    void SetTexture(const std::string& property, std::shared_ptr<Texture> t) {
        textures_[property] = std::move(t);
    }
    Vector2 GetTextureOffset(const std::string& property = "_MainTex") const;
    void SetTextureOffset(const std::string& property, Vector2 offset) {
        offsets_[property] = offset;
    }
    Vector2 GetTextureScale(const std::string& property = "_MainTex") const;
    void SetTextureScale(const std::string& property, Vector2 scale) { scales_[property] = scale; }

    const std::map<std::string, Color>& colors() const { return colors_; }
    const std::map<std::string, float>& floats() const { return floats_; }

  private:
    std::map<std::string, Color> colors_{{"_Color", Color::white()}};
    std::map<std::string, float> floats_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::map<std::string, Vector2> offsets_;
    std::map<std::string, Vector2> scales_;
};

}  // namespace engine
