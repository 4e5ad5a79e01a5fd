/*
 * Looks up material properties by name; a property that was never set yields a neutral default and
 * is not added to the map, so reading leaves the material unchanged.
 */
#include "engine/render/material.h"

namespace engine {

Color Material::GetColor(const std::string& property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color::white() : it->second;
}

float Material::GetFloat(const std::string& property, float fallback) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? fallback : it->second;
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second;
}

Vector2 Material::GetTextureOffset(const std::string& property) const {
    auto it = offsets_.find(property);
    return it == offsets_.end() ? Vector2() : it->second;
}

// An unset scale is one, not zero, which would squash all texture coordinates onto a single point.
Vector2 Material::GetTextureScale(const std::string& property) const {
    auto it = scales_.find(property);
    return it == scales_.end() ? Vector2::one() : it->second;
}

}  // namespace engine
