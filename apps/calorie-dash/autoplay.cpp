#include "autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "autoplay_meta.h"
#include "bot_skill.h"
#include "engine/core/data.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/backend.h"
#include "engine/input/input.h"
#include "engine/spline/spline_controller.h"
#include "engine/tween/tweens.h"
#include "game/camera/follow_spline.h"
#include "game/core/settings.h"
#include "game/core/stage.h"
#include "game/core/stage_manager.h"
#include "game/core/user.h"
#include "game/gameplay/fitness_man.h"
#include "game/gameplay/food.h"
#include "game/gameplay/key.h"
#include "game/gameplay/money_pack.h"
#include "game/gameplay/obstacle.h"
#include "game/gameplay/spring_jump.h"
#include "game/gameplay/unit.h"
#include "game/gameplay/wall.h"
#include "game/track/curve_track_manager.h"
#include "reward_autoplay.h"
#include "run_log.h"
#include "screen_controls.h"
#include "session.h"

namespace Autoplay {

namespace {
using engine::Vector2;
using engine::Vector3;
using HC::Core::Settings;
using HC::Core::Stage;
using HC::Core::User;

// What stands on the track, gathered once a run starts.
struct TrackObject {
    enum class Kind { Food, Coin, Slimmer, Wall, Trainer, Jump, Rail, Tube } kind;
    engine::Ref<engine::Component> component;
    float calories = 0.0f;
    float halfWidth = 1.0f;
    int bodyType = 0;
};

// The sections coming up: how far the next section of each kind is.
struct TrackAhead {
    float toRails = 1e9f;        // a single rail or a double rail
    float toDoubleRails = 1e9f;  // needs a Fat runner
    float toHole = 1e9f;         // needs a jump
};

// Told of every finished run (soak sampling).
std::function<void(int)>& RunObserver();

// Drives the pointer like a finger would: pressed while running, moved
// sideways to steer, tapped when the finish asks for taps.
class AutoPointer : public engine::InputBackend {
  public:
    explicit AutoPointer(int runs) : runsWanted_(runs) {}
    void Poll() override;

  private:
    enum class Phase { Waiting, Running, Ended };
    void Wait();
    void Run();
    void End();
    void Gather();
    float ChooseOffset(Unit& unit, FollowSpline& follow) const;
    void Steer(float target, float current, float limit);
    void Balance(Unit& unit);
    void Press(Vector2 viewport);
    void Release();
    // Presses and lifts the finger at a place of the screen, as a tap.
    void Tap(Vector2 pixels);
    bool FinishRuns();
    void Move(Vector2 viewport);

    int runsWanted_;
    Phase phase_ = Phase::Waiting;
    double endedAt_ = 0.0;
    int releaseTapIn_ = 0;
    int revivesThisRun_ = 0;
    // A revived run goes on: its start is not a new run.
    bool continuing_ = false;
    bool held_ = false;
    Vector2 pointer_{0.5f, 0.3f};
    long frame_ = 0;
    float target_ = 0.0f;
    // When the runner was first seen dead in this run (negative: alive).
    double deadSince_ = -1.0;
    std::vector<TrackObject> objects_;
};

Vector2 ToPixels(Vector2 viewport) {
    return {viewport.x * engine::Screen::width(), viewport.y * engine::Screen::height()};
}

void AutoPointer::Press(Vector2 viewport) {
    pointer_ = viewport;
    held_ = true;
    engine::InputFeed::Press(ToPixels(viewport));
}

void AutoPointer::Release() {
    if (!held_) return;
    held_ = false;
    engine::InputFeed::Release(ToPixels(pointer_));
}

void AutoPointer::Move(Vector2 viewport) {
    pointer_ = viewport;
    engine::InputFeed::Move(ToPixels(viewport));
}

void AutoPointer::Tap(Vector2 pixels) {
    Release();
    pointer_ = {pixels.x / engine::Screen::width(), pixels.y / engine::Screen::height()};
    held_ = true;
    engine::InputFeed::Press(pixels);
    releaseTapIn_ = 2;
}

bool AutoPointer::FinishRuns() {
    if (runsWanted_ < 0 || RunLog::runs() < runsWanted_) return false;
    RunLog::PrintSummary();
    engine::Runtime::RequestQuit();
    return true;
}

void AutoPointer::Poll() {
    ++frame_;
    if (releaseTapIn_ > 0) {
        if (--releaseTapIn_ == 0) Release();
        return;
    }
    // An advertisement over the game: wait for its close control, then touch it.
    if (ScreenControls::AdShowing()) {
        Release();
        if (auto close = ScreenControls::AdClose()) Tap(*close);
        return;
    }
    // A reward game between runs: the player plays it before anything else.
    if (phase_ != Phase::Running && RewardAutoplay::Step([this](Vector2 at) { Tap(at); })) return;
    switch (phase_) {
        case Phase::Waiting:
            Wait();
            break;
        case Phase::Running:
            Run();
            break;
        case Phase::Ended:
            End();
            break;
    }
}

void AutoPointer::Wait() {
    User* user = User::instance;
    // The consent panel belongs to the loading scene, before any hub.
    if (!user)
        if (auto accept = ScreenControls::ConsentAccept()) {
            Tap(*accept);
            return;
        }
    auto tap = [this](Vector2 at) { Tap(at); };
    if (AutoplayMeta::AfterWin(tap)) return;
    // The level and its runner are set up in the first frames of the scene.
    if (!user || !Stage::actualStage || !Player::user || engine::Time::timeSinceLevelLoad() < 0.5)
        return;
    if (user->gameWinned() || user->gameFailed()) return;  // the old scene, still fading out
    if (runsWanted_ >= 0 && RunLog::runs() >= runsWanted_) return;
    if (!user->gameIsRunning() && !continuing_ && AutoplayMeta::BetweenRuns(tap)) return;
    if (user->gameIsRunning()) {
        // The start control was pressed.
        if (!continuing_) {
            Gather();
            RunLog::Start();
            BotSkill::StartRun(RunLog::runs());
            revivesThisRun_ = 0;
        }
        continuing_ = false;
        phase_ = Phase::Running;
        Press({0.5f, 0.3f});
        return;
    }
    // A revived run goes on by itself once the screen has cleared.
    if (continuing_) return;
    RewardAutoplay::MaybeTakeBreak(RunLog::runs());
    // The daily spin waits for the first run, which starts as soon as it can.
    if (RunLog::runs() > 0 && RewardAutoplay::DailySpin(tap)) return;
    if (auto start = ScreenControls::StartControl()) {
        Tap(*start);
        return;
    }
    // A start screen that never comes up must not stop the player.
    if (engine::Time::timeSinceLevelLoad() > 6.0) Session::BotCall("RunGame");
}

void AutoPointer::Gather() {
    objects_.clear();
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    const Settings* s = Settings::GetSettings();
    for (Food* food : scene->FindObjectsOfType<Food>()) {
        bool coin = food->eatType == Food::EatType::Money;
        float calories = 0.0f;
        Food::CaloriesOf(food->eatType, calories);
        objects_.push_back(
            {coin ? TrackObject::Kind::Coin : TrackObject::Kind::Food, food, calories, 0.9f});
    }
    for (Obstacle* o : scene->FindObjectsOfType<Obstacle>()) {
        using T = Obstacle::ObstacleType;
        switch (o->obstacleType) {
            case T::Weight:
                objects_.push_back(
                    {TrackObject::Kind::Slimmer, o, s ? s->weightCalories : 0.0f, 1.0f});
                break;
            case T::RunningTrack:
                // Burned a second for the two seconds or so spent on it.
                objects_.push_back({TrackObject::Kind::Slimmer, o,
                                    s ? 2.0f * s->runningTrackCalories : 0.0f, 1.5f});
                break;
            case T::Trampline:
                objects_.push_back({TrackObject::Kind::Jump, o, 0.0f, 1.5f});
                break;
            case T::Rail:
                objects_.push_back(
                    {TrackObject::Kind::Rail, o, 0.0f, 1.5f, static_cast<int>(o->bodyType)});
                break;
            case T::Tube:
                objects_.push_back({TrackObject::Kind::Tube, o, 0.0f, 0.6f});
                break;
            default:
                break;
        }
    }
    for (SpringJump* j : scene->FindObjectsOfType<SpringJump>())
        objects_.push_back({TrackObject::Kind::Jump, j, 0.0f, 0.8f});
    for (Key* k : scene->FindObjectsOfType<Key>())
        objects_.push_back({TrackObject::Kind::Coin, k, 0.0f, 0.6f});
    for (MoneyPack* m : scene->FindObjectsOfType<MoneyPack>())
        objects_.push_back({TrackObject::Kind::Coin, m, 0.0f, 1.0f});
    for (Wall* w : scene->FindObjectsOfType<Wall>())
        objects_.push_back({TrackObject::Kind::Wall, w, s ? s->wallCalories : 0.0f, 4.0f});
    for (FitnessMan* f : scene->FindObjectsOfType<FitnessMan>())
        objects_.push_back({TrackObject::Kind::Trainer, f, f->calories, 1.0f});
}

TrackAhead LookAhead(const FollowSpline& follow) {
    TrackAhead ahead;
    const CurveTrackManager* track = CurveTrackManager::instance;
    const engine::SplineController* c = follow.splineController;
    if (!track || !c || !c->spline()) return ahead;
    const auto& sections = track->curveData;
    size_t i = 0;
    while (i < sections.size() && sections[i].curveSpline != c->spline())
        ++i;
    if (i == sections.size()) return ahead;
    float to = sections[i].curveSpline->length() - c->distance;
    for (size_t j = i + 1; j < sections.size() && to < 150.0f; ++j) {
        CurveType type = sections[j].curveType;
        if (type == CurveType::Rails || type == CurveType::DoubleRails)
            ahead.toRails = std::min(ahead.toRails, to);
        if (type == CurveType::DoubleRails) ahead.toDoubleRails = std::min(ahead.toDoubleRails, to);
        if (type == CurveType::Hole) ahead.toHole = std::min(ahead.toHole, to);
        if (sections[j].curveSpline) to += sections[j].curveSpline->length();
    }
    return ahead;
}

float FatCalories() {
    if (const Settings* s = Settings::GetSettings())
        for (const auto& level : s->weightLevels)
            if (level.bodyType == BodyType::Fat) return level.caloriesRange.x;
    return 300.0f;
}

// Scores a few sideways places by what lies ahead of each and takes the best.
float AutoPointer::ChooseOffset(Unit& unit, FollowSpline& follow) const {
    float limit = follow.limitX;
    if (limit <= 0.01f) return 0.0f;
    engine::Transform* t = unit.transform();
    Vector3 here = t->position(), forward = t->forward(), right = t->right();
    float offset = follow.splineController ? follow.splineController->offset : 0.0f;
    float calories = unit.currentCalories;

    TrackAhead track = LookAhead(follow);
    // A rail section is entered only near the middle of the road.
    if (track.toRails < 14.0f) return 0.0f;

    // How heavy the runner must be for the walls, trainers and double rails ahead.
    float needed = track.toDoubleRails < 150.0f ? FatCalories() + 20.0f : 0.0f;
    for (const TrackObject& o : objects_) {
        engine::Component* c = o.component.get();
        if (!c || !c->gameObject()->activeInHierarchy()) continue;
        float ahead = Vector3::Dot(c->transform()->position() - here, forward);
        if (ahead < 0.0f || ahead > 80.0f) continue;
        if (o.kind == TrackObject::Kind::Wall || o.kind == TrackObject::Kind::Trainer)
            needed = std::max(needed, o.calories + 15.0f);
        // Rails across the road carry only a heavy enough runner.
        if (o.kind == TrackObject::Kind::Rail && o.bodyType >= static_cast<int>(BodyType::Fat))
            needed = std::max(needed, FatCalories() + 20.0f);
    }

    // What lies ahead within reach and what each would add to a place's
    // score, worked out once for all the places tried.
    struct Reach {
        float side, halfWidth, delta;
    };
    std::vector<Reach> reach;
    for (const TrackObject& o : objects_) {
        engine::Component* c = o.component.get();
        if (!c || !c->gameObject()->activeInHierarchy()) continue;
        Vector3 rel = c->transform()->position() - here;
        float ahead = Vector3::Dot(rel, forward);
        if (ahead < 0.5f || ahead > 35.0f) continue;
        float weight = 1.0f / (1.0f + ahead / 10.0f);
        float delta = 0.0f;
        switch (o.kind) {
            case TrackObject::Kind::Food:
                // Counts the food and, roughly, how rich it is.
                delta =
                    (calories < needed + 40.0f ? 1.5f + 1.5f * o.calories / 45.0f : 0.6f) * weight;
                break;
            case TrackObject::Kind::Coin:
                delta = 1.5f * weight;
                break;
            case TrackObject::Kind::Slimmer:
                delta = -((calories - o.calories < needed ? 4.0f : 0.3f) * weight);
                break;
            case TrackObject::Kind::Wall:
                delta = (calories >= o.calories + 5.0f ? 1.0f : -12.0f) * weight;
                break;
            case TrackObject::Kind::Trainer:
                delta = (calories > o.calories + 5.0f ? 1.0f : -10.0f) * weight;
                break;
            case TrackObject::Kind::Jump:
                // Only a jump carries the runner over a hole in the road.
                if (track.toHole < ahead + 8.0f) delta = 20.0f;
                break;
            case TrackObject::Kind::Rail:
                delta = (static_cast<int>(unit.bodyType) >= o.bodyType ? 0.5f : -20.0f) * weight;
                break;
            case TrackObject::Kind::Tube:
                delta = 0.5f * weight;
                break;
        }
        reach.push_back({Vector3::Dot(rel, right) + offset, o.halfWidth, delta});
    }

    const int samples = 13;
    float best = offset, bestScore = -1e9f;
    for (int i = 0; i < samples; ++i) {
        float x = -limit + 2.0f * limit * i / (samples - 1);
        float score = -0.05f * std::fabs(x - offset);
        for (const Reach& r : reach)
            if (std::fabs(r.side - x) <= r.halfWidth + 0.6f) score += r.delta;
        if (score > bestScore) {
            bestScore = score;
            best = x;
        }
    }
    return best;
}

void AutoPointer::Steer(float target, float current, float limit) {
    const Settings* s = Settings::GetSettings();
    float sens = s && s->horizontalSens > 0.0f ? s->horizontalSens : 10.0f;
    float step = std::clamp(target - current, -0.25f, 0.25f);
    if (limit <= 0.01f) step = 0.0f;
    // A lifted finger goes down again in the middle before it drags on.
    if (!held_) {
        Press({0.5f, 0.3f});
        return;
    }
    Vector2 next = pointer_ + Vector2(step / sens, 0.0f);
    if (next.x < 0.05f || next.x > 0.95f) {
        // Out of room: lift the finger, to put it down again in the middle.
        Release();
        return;
    }
    Move(next);
}

// On a tube or a single rail the body leans further each frame; a small
// sideways drag leans it back the other way.
void AutoPointer::Balance(Unit& unit) {
    if (!unit.graphic) return;
    float lean = BotSkill::Feel(engine::Mathf::DeltaAngle(0.0f, unit.graphic->localEulerAngles().z),
                                engine::Time::time());
    if (!held_) {
        Press({0.5f, 0.3f});
        return;
    }
    if (std::fabs(lean) < 0.5f) return;
    float step = lean > 0.0f ? 0.002f : -0.002f;
    Vector2 next = pointer_ + Vector2(step, 0.0f);
    if (next.x < 0.05f || next.x > 0.95f) {
        Release();
        return;
    }
    Move(next);
}

void AutoPointer::Run() {
    User* user = User::instance;
    if (!user) return;
    if (user->gameWinned() || user->gameFailed()) {
        Release();
        phase_ = Phase::Ended;
        endedAt_ = engine::Time::unscaledTime();
        return;
    }
    Unit* unit = dynamic_cast<Unit*>(Player::user);
    FollowSpline* follow = unit ? unit->followSpline : nullptr;
    if (unit && unit->isDead && user->gameIsRunning()) {
        // Dead while the hub runs: a revive's runner gets up within a second;
        // one that stays down would hold the run for ever, so it is given up.
        double now = engine::Time::unscaledTime();
        if (deadSince_ < 0.0) deadSince_ = now;
        if (now - deadSince_ > 3.0) Session::BotCall("Fail");
        return;
    }
    deadSince_ = -1.0;
    if (!unit || !follow || !user->gameIsRunning() || unit->isFinished) {
        // At the finish the run waits for taps: tap about six times a second.
        if (frame_ % 10 == 0 && BotSkill::Tap())
            Press({0.5f, 0.3f});
        else if (frame_ % 10 == 3)
            Release();
        return;
    }
    float current = follow->splineController ? follow->splineController->offset : 0.0f;
    if (unit->isBalancing) {
        Balance(*unit);
        return;
    }
    // Riding rails the road does not steer: a player keeps the finger still
    // rather than drag on and have the whole drag land when the rails end.
    if (unit->isRailing) return;
    if (frame_ % 4 == 0)
        target_ = BotSkill::Aim(ChooseOffset(*unit, *follow), engine::Time::time());
    Steer(target_, current, follow->limitX);
}

void AutoPointer::End() {
    User* user = User::instance;
    if (!user) return;
    if (!user->gameWinned() && !user->gameFailed()) {
        // Revived: the same run goes on once the black fade has cleared.
        continuing_ = true;
        phase_ = Phase::Waiting;
        return;
    }
    if (engine::Time::unscaledTime() - endedAt_ < 0.5) return;
    // The end screens count their coins for seconds: looking for their controls
    // a few times a second is as quick as a player and much cheaper.
    if (frame_ % 6 != 0) return;
    if (auto answer = ScreenControls::RateUsAnswer()) {
        Tap(*answer);
        return;
    }
    if (user->gameFailed() && revivesThisRun_ == 0 && BotSkill::revives())
        if (auto revive = ScreenControls::ReviveControl()) {
            ++revivesThisRun_;
            deadSince_ = -1.0;  // the runner gets up again during the revive's fade
            Tap(*revive);
            return;
        }
    // The video was refused and the offer waits: decline it, as a player would.
    if (user->gameFailed() && revivesThisRun_ > 0)
        if (auto decline = ScreenControls::ReviveDecline()) {
            Tap(*decline);
            return;
        }
    auto done = ScreenControls::DoneControl();
    // An end screen that never offers "done" must not stop the player either.
    bool stuck = engine::Time::unscaledTime() - endedAt_ > 20.0;
    if (!done && !stuck) return;
    RunLog::Report(user->gameWinned(), !done);
    if (RunObserver()) RunObserver()(RunLog::runs());
    if (FinishRuns()) return;
    if (done)
        Tap(*done);
    else
        Session::BotCall("Restart");
    phase_ = Phase::Waiting;
}

std::shared_ptr<AutoPointer>& Current() {
    static std::shared_ptr<AutoPointer> current;
    return current;
}

std::function<void(int)>& RunObserver() {
    static std::function<void(int)> observer;
    return observer;
}
}  // namespace

void Install(int runs) {
    Current() = std::make_shared<AutoPointer>(runs);
    engine::InputBackend::Install(Current());
    RunLog::SetSummaryExtras([](engine::JsonLine& summary) {
        AutoplayMeta::AddSummary(summary);
        RewardAutoplay::AddSummary(summary);
    });
}

void SetRunObserver(std::function<void(int)> observer) {
    RunObserver() = std::move(observer);
}

void PrintSummary() {
    if (Current()) RunLog::PrintSummary();
}

}  // namespace Autoplay
