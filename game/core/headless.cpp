/*
 * Reports headless only once graphics are initialised; before that the answer is false.
 */
#include "game/core/headless.h"

#include "engine/render/graphics.h"

namespace HC::Core {

bool NothingDraws() {
    return engine::Graphics::initialized() &&
           engine::Graphics::backend() == engine::GraphicsBackend::Headless;
}

}  // namespace HC::Core
