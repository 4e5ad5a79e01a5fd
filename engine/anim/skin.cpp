/*
 * Looks blend shapes up by exact name in list order; the first duplicate wins.
 */
#include "engine/anim/skin.h"

namespace engine {

int SkinData::GetBlendShapeIndex(std::string_view name) const {
    for (size_t i = 0; i < blendShapes.size(); ++i)
        if (blendShapes[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
