#pragma once
// The debug screen: shown at scene start in debug builds and hidden when the
// run starts; its controls are wired in the scene.

#include "game/ui/ui_screen.h"

namespace HC::Core {

class UIDebug : public UIScreen {};

}  // namespace HC::Core
