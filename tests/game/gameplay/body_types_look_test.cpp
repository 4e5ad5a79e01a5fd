// The five body types side by side, drawn off-screen as the camera sees the
// runner from behind: the silhouette alone must tell them apart, from a thin
// Very Skinny to a round, heavy Very Fat. With CD_SHOTS_DIR set, the line-up
// is also written there as body_types.png for a person to look at.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "../core/game_fixture.h"
#include "content/runner/runner.h"
#include "engine/anim/animator.h"
#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/core/resources.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/png.h"
#include "engine/render/texture.h"
#include "game/core/settings_loader.h"
#include "game/gameplay/progress_bar.h"
#include "game/gameplay/unit.h"

namespace {

using engine::Color;
using engine::Vector3;

constexpr int kWidth = 1500, kHeight = 420;
constexpr float kSpacing = 3.0f;
// Half the view's height in world units: a Very Fat runner fits, head to feet.
constexpr float kViewHalfHeight = 2.3f;

struct Silhouette {
    int width = 0, height = 0;
    float roundness() const { return height > 0 ? float(width) / float(height) : 0.0f; }
};

class BodyTypesLookTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        engine::RenderSettings::Reset();
        ASSERT_TRUE(engine::Graphics::Init(engine::GraphicsBackend::Offscreen, kWidth, kHeight));
        Content::RegisterRunner();
    }
    void TearDown() override {
        GameFixture::TearDown();
        engine::Graphics::Shutdown();
    }

    // A runner posed as the body-weight model leaves it at `fatness` (0..1).
    Unit* Runner(float fatness, float x) {
        engine::GameObject* go = engine::Resources::Instantiate(Content::kRunnerTemplate);
        go->transform().SetPosition({x, 0, 0});
        auto* unit = go->GetComponent<Unit>();
        if (unit->progressBar) unit->progressBar->gameObject()->SetActive(false);
        const float maxScale = HC::Core::SettingsLoader::Shared().playerMaxScale;
        unit->graphic->SetLocalScale(Vector3::one() * (1.0f + (maxScale - 1.0f) * fatness));
        unit->skinneds[0]->SetBlendShapeWeight(1, fatness * 100.0f);
        unit->skinneds[1]->SetBlendShapeWeight(0, fatness * 100.0f);
        unit->anim->SetFloat("Blend", fatness);
        return unit;
    }

    // The fatness in the middle of each body type's calorie range.
    static std::vector<float> Fatness() {
        const auto& levels = HC::Core::SettingsLoader::Shared().weightLevels;
        std::vector<float> out;
        for (const auto& level : levels)
            out.push_back((level.caloriesRange.x + level.caloriesRange.y) * 0.5f /
                          levels.back().caloriesRange.y);
        return out;
    }

    engine::Texture Draw(bool fromGameCamera) {
        engine::GameObject* go = engine::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        auto* cam = go->AddComponent<engine::Camera>();
        cam->backgroundColor = kBackground;
        const float middle = kSpacing * 2.0f;
        if (fromGameCamera) {
            // Behind and above, looking down the track as in a run.
            go->transform().SetPosition({middle, 5.0f, -9.0f});
            go->transform().SetEulerAngles({22.0f, 0.0f, 0.0f});
            cam->fieldOfView = 40.0f;
        } else {
            go->transform().SetPosition({middle, kViewHalfHeight - 0.1f, -20.0f});
            cam->orthographic = true;
            cam->orthographicSize = kViewHalfHeight;
        }
        engine::Graphics::RenderFrame();
        engine::Texture shot;
        EXPECT_TRUE(engine::Graphics::CaptureScreen(shot));
        engine::Destroy(go);
        Frames(1);
        return shot;
    }

    // Each runner's band of columns: its width and height in pixels.
    static std::vector<Silhouette> Measure(const engine::Texture& shot, int count) {
        std::vector<Silhouette> out(count);
        const float pixelsPerUnit = kHeight / (2.0f * kViewHalfHeight);
        for (int i = 0; i < count; ++i) {
            const int centre = kWidth / 2 + int(std::lround((i - 2) * kSpacing * pixelsPerUnit));
            const int half = int(kSpacing * pixelsPerUnit * 0.5f);
            int left = kWidth, right = -1, bottom = kHeight, top = -1;
            for (int y = 0; y < kHeight; ++y)
                for (int x = std::max(0, centre - half); x < std::min(kWidth, centre + half); ++x) {
                    Color c = shot.GetPixel(x, y);
                    if (std::fabs(c.r - kBackground.r) + std::fabs(c.g - kBackground.g) +
                            std::fabs(c.b - kBackground.b) <
                        0.1f)
                        continue;
                    left = std::min(left, x), right = std::max(right, x);
                    bottom = std::min(bottom, y), top = std::max(top, y);
                }
            if (right >= left) out[i] = {right - left + 1, top - bottom + 1};
        }
        return out;
    }

    void Keep(const engine::Texture& shot, const char* name) {
        if (const char* dir = std::getenv("CD_SHOTS_DIR"))
            engine::SavePng(shot, std::filesystem::path(dir) / name);
    }

    static inline const Color kBackground{0.9f, 0.9f, 0.95f, 1.0f};
};

TEST_F(BodyTypesLookTest, TheSilhouetteTellsTheFiveBodyTypesApart) {
    const std::vector<float> fatness = Fatness();
    ASSERT_EQ(fatness.size(), 5u);
    for (size_t i = 0; i < fatness.size(); ++i)
        Runner(fatness[i], float(i) * kSpacing);
    Frames(30);  // the idle pose settles
    engine::Texture shot = Draw(false);
    Keep(shot, "body_types.png");
    Keep(Draw(true), "body_types_game_camera.png");

    const std::vector<Silhouette> s = Measure(shot, 5);
    for (size_t i = 0; i < s.size(); ++i)
        std::printf("body type %zu: %d x %d px, roundness %.2f\n", i, s[i].width, s[i].height,
                    s[i].roundness());
    for (size_t i = 1; i < s.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(s[i].width, s[i - 1].width * 1.12f) << "each type clearly wider than the last";
        EXPECT_GT(s[i].roundness(), s[i - 1].roundness()) << "and rounder, not only bigger";
    }
    EXPECT_GT(s[4].width, s[0].width * 2.4f) << "Very Fat is heavy beside Very Skinny";
    EXPECT_GT(s[4].roundness(), s[0].roundness() * 1.6f) << "round against thin";
}

}  // namespace
