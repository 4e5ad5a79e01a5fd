#pragma once
// The 32 physics and render layers, with names, and masks built from them.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
  public:
    static constexpr int Count = 32;
    static constexpr int Default = 0;
    // Names a layer; the built-in names are "Default" (0), "TransparentFX" (1),
    // "Ignore Raycast" (2), "Water" (4) and "UI" (5).
    static void SetName(int layer, std::string name);
    static const std::string& LayerToName(int layer);
    // The layer with this name, or -1.
    static int NameToLayer(std::string_view name);
    // A mask of the named layers; unknown names add nothing.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    static constexpr uint32_t Bit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }
    static constexpr uint32_t Everything = 0xFFFFFFFFu;
};

}  // namespace engine
