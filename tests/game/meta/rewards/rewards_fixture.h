#pragma once
// The shipped game scene for the reward games' tests, with a clean store,
// and an advertisement manager whose videos never load when a test asks for
// one (without a manager every video is granted at once).

#include "content/content.h"
#include "engine/core/scene.h"
#include "engine/prefs/player_prefs.h"
#include "game/core/user.h"
#include "game/core/user_data.h"
#include "game/services/ad_manager.h"
#include "tests/game/ui/ui_fixture.h"

class RewardsTest : public UITestBase {
  protected:
    void TearDown() override {
        if (ADManager::instance) engine::DestroyImmediate(ADManager::instance->gameObject());
        UITestBase::TearDown();
    }
    void LoadGame() {
        HC::Core::User::gameLoaded = false;
        Content::Register();
        engine::SceneManager::LoadSceneImmediate("Game");
        Frames(2);
    }
    static void VideosFail() {
        if (!ADManager::instance)
            engine::GameObject::CreateIn(*engine::SceneManager::GetActiveScene(), "Ads")
                ->AddComponent<ADManager>();
    }
    template <typename T>
    static bool Shown() {
        T* screen = UIManager::GetModule<T>();
        return screen && screen->gameObject()->activeInHierarchy();
    }
    static int Money() { return UserData::instance ? UserData::instance->moneys : -1; }
};
