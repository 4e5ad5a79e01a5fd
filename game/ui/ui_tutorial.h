#pragma once
// The tutorial overlay: hint animations around the first touches.

#include "game/ui/ui_screen.h"

namespace HC::Core {

class UITutorial : public UIScreen {
  public:
    void DragAnimation() {}
    void HideAll() {}
};

}  // namespace HC::Core
