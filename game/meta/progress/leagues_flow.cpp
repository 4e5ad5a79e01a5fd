/*
 * Shows the leagues screen as one step of the sequence after a win. Start adds the step; when its
 * turn comes, Show keeps `done`, sets the screen up and starts its animation 0.4 seconds later.
 * The continue button leads to Close, which hides the screen and hands control back through
 * `done`.
 */
#include "game/meta/progress/leagues_flow.h"

#include "engine/core/runtime.h"
#include "engine/tween/tweens.h"
#include "game/core/stage_manager.h"
#include "game/meta/after_win.h"

// Nothing here runs every frame, so the frame need not visit it.
[[maybe_unused]] static const bool kQuietLeaguesFlow =
    engine::Runtime::DeclareQuiet(typeid(LeaguesFlow));

void LeaguesFlow::Awake() {
    engine::Ref<LeaguesFlow> self(this);
    if (continueButton)
        continueButton->onClick += [self] {
            if (LeaguesFlow* flow = self.get()) flow->Close();
        };
}

void LeaguesFlow::Start() {
    engine::Ref<LeaguesFlow> self(this);
    AfterWinSequence* sequence = AfterWinSequence::instance;
    if (!sequence) return;
    sequence->Add({AfterWinSequence::Leagues, "leagues", [self] { return self && self->screen; },
                   [self](std::function<void()> done) {
                       auto* stages = HC::Core::StageManager::instance;
                       if (LeaguesFlow* flow = self.get())
                           flow->Show(stages ? stages->currentStageID : 1, std::move(done));
                       else
                           done();
                   }});
}

void LeaguesFlow::Show(int level, std::function<void()> done) {
    done_ = std::move(done);
    if (!screen) {
        // Close still calls `done`, so the sequence does not stall without a screen.
        Close();
        return;
    }
    // The screen counts levels from 0, so level 1 goes in as 0. This call also sets
    // screen->league, which picks the name below.
    screen->InitializeUI(level - 1);
    if (leagueName && !leagueNames.empty())
        leagueName->SetText(leagueNames[screen->league % leagueNames.size()]);
    screen->Show();
    engine::Ref<UILeaguesProgress> ref(screen);
    engine::Tweens::DelayedCall(
        0.4f,
        [ref] {
            if (UILeaguesProgress* s = ref.get()) s->ProgressTo();
        },
        true);
}

void LeaguesFlow::Close() {
    if (screen) screen->Hide();
    if (auto done = std::move(done_)) done();
}
