/*
 * Starts UI tweens with the game's time scale at zero and steps whole frames to see how far they
 * get. SetUpdate(true) lets them run on unscaled time, so 60 idle frames are one second to them. A
 * tween must also end when the widget it drives is destroyed.
 */
#include "engine/core/time.h"
#include "engine/ui/ui_tweens.h"
#include "tests/engine/ui/ui_fixture.h"

namespace uitest {
namespace {

class UITweensTest : public UITest {
  protected:
    void TearDown() override {
        // Done before the base class clears away the scene the tweens act on.
        Tweens::KillAll();
        Time::SetTimeScale(1.0f);
        UITest::TearDown();
    }
};

TEST_F(UITweensTest, ScreenFadeRunsInUnscaledTimeAndStopsWithItsWidget) {
    auto* group =
        Element("screen", root(), {}, {540, 960})->gameObject()->AddComponent<CanvasGroup>();
    group->SetAlpha(0.0f);
    Time::SetTimeScale(0.0f);
    UITweens::Fade(group, 1.0f, 0.3f).SetEase(Ease::Linear).SetUpdate(true);
    // 9 of the 18 frames in 0.3 seconds, so a linear fade is halfway; 12 more take it past its
    // end.
    Idle(9);
    EXPECT_NEAR(group->alpha(), 0.5f, 0.02f);
    Idle(12);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);

    Image* bar = ImageElement("bar", root(), {}, {100, 10});
    bar->SetFillMethod(Image::FillMethod::Horizontal);
    RectTransform* rt = bar->rectTransform();
    UITweens::FillAmount(bar, 0.0f, 1.0f).SetUpdate(true);
    UITweens::AnchorPosX(rt, 50.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    Idle(30);
    EXPECT_LT(bar->fillAmount(), 1.0f);
    EXPECT_NEAR(rt->anchoredPosition().x, 25.0f, 1.0f);
    // Only the position tween has the RectTransform as its target; the fill tween belongs to the
    // image and is still running when that is destroyed.
    EXPECT_EQ(Tweens::Kill(rt), 1);
    DestroyImmediate(bar->gameObject());
    Idle(40);  // the fill tween ends quietly with its image
    EXPECT_EQ(Tweens::TotalActive(), 0);
}

}  // namespace
}  // namespace uitest
