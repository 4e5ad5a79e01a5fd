/*
 * Keeps one process-wide table of layer names, looks it up by number or by name, and turns sets of
 * names into bit masks.
 */
#include "engine/core/layers.h"

#include <array>

namespace engine {

namespace {
std::array<std::string, Layers::Count>& Names() {
    static std::array<std::string, Layers::Count> names = [] {
        std::array<std::string, Layers::Count> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

void Layers::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < Count) Names()[layer] = std::move(name);
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string empty;
    return layer >= 0 && layer < Count ? Names()[layer] : empty;
}

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this an empty name would match the first of
    // them.
    if (name.empty()) return -1;
    for (int i = 0; i < Count; ++i)
        if (Names()[i] == name) return i;
    return -1;
}

// An unknown name gives -1, which Bit turns into 0. "Default" and "UI" with their built-in numbers
// give 1 | 32 = 33.
uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto n : names)
        mask |= Bit(NameToLayer(n));
    return mask;
}

}  // namespace engine
