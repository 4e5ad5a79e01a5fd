#pragma once
// Keeps the scene's screen modules and hands them out by type; owns the
// full-screen black fade used at scene start, around a revive and before a
// restart.

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "game/ui/ui_screen.h"

class UIManager : public engine::Component {
  public:
    static inline UIManager* instance = nullptr;
    static inline float hapticCurrentTime = 0.0f;

    engine::Canvas* mainCanvas = nullptr;
    engine::Graphic* cameraBlackFade = nullptr;
    // Every screen module of the scene, in a fixed order.
    std::vector<UIScreen*> modules;

    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }

    template <typename T>
    static T* GetModule() {
        return instance ? instance->GetModuleDirect<T>() : nullptr;
    }
    template <typename T>
    static T* GetModule(std::string_view moduleName) {
        return instance ? instance->GetModuleDirect<T>(moduleName) : nullptr;
    }
    template <typename T>
    T* GetModuleDirect() const {
        for (UIScreen* m : modules)
            if (auto* t = engine::ComponentAs<T>(m)) return t;
        return nullptr;
    }
    template <typename T>
    T* GetModuleDirect(std::string_view moduleName) const {
        for (UIScreen* m : modules)
            if (auto* t = engine::ComponentAs<T>(m))
                if (m->gameObject()->name() == moduleName) return t;
        return nullptr;
    }

    // The rule of the end screens' "done" control: it restarts only when no
    // screen shown on top still holds it (UIScreen::holdsDone). A screen that
    // is up or still fading out counts as shown.
    bool DoneHeld() const;

    void FadeOnStart();
    // To black in `duration`, held `delay`, back in `duration`; `onClear`
    // (when given) once the screen is clear again.
    void FadeInAndOut(float duration, float delay, std::function<void()> onClear = nullptr);
    void Restart(float delay);
    // One light pulse per `delay` worth of fixed steps of calls.
    static void ContinuousHaptic(float delay, const std::function<void()>& onHaptic = nullptr);

  private:
    void FadeTo(float alpha, float duration, float delay, std::function<void()> onComplete);
    void FadeTo(float alpha, float duration, float delay, bool unscaled,
                std::function<void()> onComplete);
};
