// The screens after a win run in their order, each when it wants to, and the
// finish screen's "done" restarts only once the last one is closed.

#include "game/meta/after_win.h"
#include "game/ui/run_screens.h"
#include "tests/game/ui/ui_fixture.h"

namespace {

class AfterWinTest : public UITestBase {
  protected:
    void SetUp() override {
        UITestBase::SetUp();
        Load([this](engine::Scene& scene, UIManager& ui) {
            sequence =
                engine::GameObject::CreateIn(scene, "After Win")->AddComponent<AfterWinSequence>();
            finish = AddScreen<UIFinish>(ui, "Finish");
            finish->doneButtonGroup =
                Child(*finish, "Done")->gameObject()->AddComponent<engine::CanvasGroup>();
            finish->beforeRestart = [this](std::function<void()> restart) {
                sequence->Run(std::move(restart));
            };
        });
        HC::Core::User::instance->onRestart += [this] { ++restarts; };
    }
    // A step that records when it shows and keeps its `done` for the test.
    void Join(int order, const std::string& name, bool wanted = true) {
        sequence->Add({order, name, [wanted] { return wanted; },
                       [this, name](std::function<void()> done) {
                           shown.push_back(name);
                           close = std::move(done);
                       }});
    }

    AfterWinSequence* sequence = nullptr;
    UIFinish* finish = nullptr;
    std::vector<std::string> shown;
    std::function<void()> close;
    int restarts = 0;
};

TEST_F(AfterWinTest, StepsShowInTheirOrderAndTheRestartWaitsForTheLast) {
    Join(AfterWinSequence::Roulette, "roulette");
    Join(AfterWinSequence::SkinProgress, "skin progress");
    Join(AfterWinSequence::Leagues, "leagues", false);
    Join(AfterWinSequence::Roulette, "second roulette");
    finish->Show();
    Seconds(UIFinish::kFollowersAt + 0.5f);  // the done control shows once the coins have landed
    finish->ClickDone();
    EXPECT_EQ(shown, (std::vector<std::string>{"skin progress"}));
    EXPECT_EQ(sequence->currentStep(), "skin progress");
    finish->ClickDone();  // the control is locked while the screens show
    Seconds(2.0f);
    EXPECT_EQ(restarts, 0) << "no restart while a screen is up";

    std::function<void()> first = close;
    first();
    first();  // a second close of the same screen moves nothing
    EXPECT_EQ(shown, (std::vector<std::string>{"skin progress", "roulette"}));
    close();
    EXPECT_EQ(shown.back(), "second roulette");
    EXPECT_TRUE(sequence->running());
    close();
    EXPECT_FALSE(sequence->running());
    EXPECT_EQ(sequence->currentStep(), "");
    Seconds(0.8f);
    EXPECT_EQ(restarts, 1);
}

TEST_F(AfterWinTest, WithNothingToShowDoneRestartsAsBefore) {
    Join(AfterWinSequence::Leagues, "leagues", false);
    finish->Show();
    Seconds(UIFinish::kFollowersAt + 0.5f);  // the done control shows once the coins have landed
    finish->ClickDone();
    EXPECT_TRUE(shown.empty());
    Seconds(0.8f);
    EXPECT_EQ(restarts, 1);
}

}  // namespace
