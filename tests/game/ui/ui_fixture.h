/*
 * Common base of the screen tests: it puts shared input, time, haptics and network state into a
 * known condition around each test and loads a scene that the test helps to build. Load stores the
 * test's builder, registers the scene, loads it and runs one frame. The scene function fetches the
 * stored builder whenever it runs, so a reload builds the test's objects again. A derived SetUp
 * calls this one first, then Load.
 */
#pragma once
// A small scene for screen tests: the hub, a screen manager on a 1080 x 1920
// canvas shown on a 540 x 960 screen, the effects layer, and whatever
// screens a test adds. Registered as build index 1, so a restart reloads it.

#include <functional>

#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/services/haptics.h"
#include "engine/services/network.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/user.h"
#include "game/ui/ui_effects.h"
#include "game/ui/ui_manager.h"
#include "tests/game/core/game_fixture.h"

class UITestBase : public GameFixture {
  protected:
    // Builds extra objects into the scene after the manager exists.
    using Builder = std::function<void(engine::Scene&, UIManager&)>;

    void SetUp() override {
        GameFixture::SetUp();
        engine::Screen::SetSize(540, 960);
        engine::InputFeed::Reset();
        engine::EventSystem::Reset();
        engine::Haptics::SetEnabled(true);
        engine::Haptics::ResetCounts();
        // A fixed answer keeps the results independent of the machine's own connection.
        engine::Network::SetOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        engine::Time::SetTimeScale(1.0f);
        // Static, so time left over from an earlier test would shift the first pulse.
        UIManager::hapticCurrentTime = 0.0f;
    }
    void TearDown() override {
        // An empty optional removes the override, so later tests see no trace of it.
        engine::Network::SetOverride(std::nullopt);
        engine::Time::SetTimeScale(1.0f);
        engine::InputFeed::Reset();
        engine::EventSystem::Reset();
        GameFixture::TearDown();
    }

    void Load(Builder build) {
        // Must be stored before the load below, because the scene function reads it while the
        // scene is being built.
        builder() = std::move(build);
        engine::SceneManager::Register(
            "UITest",
            [](engine::Scene& scene) {
                engine::GameObject::CreateIn(scene, "User")->AddComponent<HC::Core::User>();
                engine::GameObject* root = engine::GameObject::CreateIn(scene, "Canvas");
                UIManager* ui = root->AddComponent<UIManager>();
                ui->mainCanvas = root->AddComponent<engine::Canvas>();
                ui->mainCanvas->referenceResolution = {1080, 1920};
                engine::Image* fade =
                    Child(*ui, "Fade")->gameObject()->AddComponent<engine::Image>();
                ui->cameraBlackFade = fade;
                auto* effects = Child(*ui, "Effects")->gameObject()->AddComponent<UIEffects>();
                engine::RectTransform* coin = Child(*effects, "Coin", {80, 80});
                coin->gameObject()->AddComponent<engine::Image>();
                // The template stays hidden; it serves only as the model for the flying coins.
                coin->gameObject()->SetActive(false);
                effects->UICoin = coin->gameObject();
                // An empty std::function throws when called, so a test may pass no builder and get
                // just the basic scene.
                if (builder()) builder()(scene, *ui);
            },
            1);
        engine::SceneManager::LoadSceneImmediate(1);
        // One frame lets work that waits for the first tick finish before the test looks at the
        // scene.
        Frames(1);
    }

    // A hidden screen of type T with a canvas group, listed with the manager.
    template <typename T>
    static T* AddScreen(UIManager& ui, const char* name) {
        // The component and its canvas group are in place before the object is hidden. The order
        // of AddScreen calls becomes the order of the module list, which decides what a lookup by
        // type returns.
        engine::RectTransform* rt = Child(ui, name);
        rt->Stretch();
        T* screen = rt->gameObject()->AddComponent<T>();
        screen->canvas = rt->gameObject()->AddComponent<engine::CanvasGroup>();
        rt->gameObject()->SetActive(false);
        ui.modules.push_back(screen);
        return screen;
    }
    // Names need not be unique. The rect transform is returned so that callers can place it or add
    // further components to its object.
    static engine::RectTransform* Child(engine::Component& parent, const char* name,
                                        engine::Vector2 size = {100, 100}) {
        engine::GameObject* go = engine::GameObject::Create(name, parent.transform());
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetSizeDelta(size);
        return rt;
    }
    // Frames of 1/60 s covering `seconds`.
    static void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // A static inside a function needs no separate definition for this header. There is one
    // builder for all tests, and each Load replaces it.
    static Builder& builder() {
        static Builder b;
        return b;
    }
};
