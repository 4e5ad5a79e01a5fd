#pragma once
// The hats of the shop, built from primitives: each sits on a base at the
// origin (the top of the runner's head), its crown rising along +y and its
// front facing +z.

#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace Content::Hats {

// Whether a hat of this model exists ("none" is no hat at all).
bool Known(std::string_view model);
// Builds the hat's parts under `parent`; nothing for "none" or an unknown model.
void Build(engine::GameObject& parent, std::string_view model, engine::Color main,
           engine::Color accent);
// The height of a hat above its base, so an icon can centre it.
float Height(std::string_view model);

}  // namespace Content::Hats
