#include "content/meta/meta_scene.h"

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "game/meta/after_win.h"
#include "game/ui/ui_finish.h"
#include "game/ui/ui_manager.h"

namespace Content {

void BuildMetaGame(engine::Scene& scene, UIManager& ui) {
    auto* sequence =
        engine::GameObject::CreateIn(scene, "After Win")->AddComponent<AfterWinSequence>();
    if (UIFinish* finish = ui.GetModuleDirect<UIFinish>()) {
        engine::Ref<AfterWinSequence> ref(sequence);
        finish->beforeRestart = [ref](std::function<void()> restart) {
            if (AfterWinSequence* s = ref.get())
                s->Run(std::move(restart));
            else
                restart();
        };
    }
}

}  // namespace Content
