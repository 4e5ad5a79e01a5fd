/*
 * Looks for growth in memory and live counts over a long series of runs. Install registers an
 * observer with the built-in player, which hands it the number of runs done; each call takes a
 * sample, and at each tenth of the way one is printed as a JSON line. The tenth print is followed
 * by a closing line that sets the end against earlier samples. The history lives in the observer's
 * own captures, so nothing here is global.
 */
#include "soak.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "autoplay.h"
#include "engine/core/data.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"
#include "engine/tween/tweens.h"
#include "game/core/stage_manager.h"

namespace Soak {

namespace {
struct Sample {
    int runs = 0;
    int stage = 0;  // the level the run played
    double rssMb = 0;
    int objects = 0, tweens = 0, routines = 0, delayed = 0, bodies = 0;
};

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"), in MB.
double StatusMb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024;
    return 0;
}

Sample Take(int runs) {
    Sample s;
    s.runs = runs;
    // Without a stage manager or level data the stage stays 0, and such runs are then grouped
    // together as level 0.
    if (auto* stages = HC::Core::StageManager::instance; stages && stages->currentStageData)
        s.stage = stages->currentStageData->stageNumber;
    s.rssMb = StatusMb("VmRSS");
    s.tweens = engine::Tweens::TotalActive();
    s.routines = engine::Routines::runningCount();
    s.delayed = engine::DelayedCalls::pendingCount();
    // Objects of the persistent scene count as well as those of the active one, so a leak in
    // either shows up.
    s.objects = static_cast<int>(engine::SceneManager::persistentScene().objects().size());
    if (engine::Scene* scene = engine::SceneManager::GetActiveScene()) {
        s.objects += static_cast<int>(scene->objects().size());
        if (auto* world = scene->FindModule<engine::PhysicsWorld>()) s.bodies = world->bodyCount();
    }
    return s;
}

engine::JsonLine Counts(const Sample& s) {
    engine::JsonLine line;
    line.Add("objects", s.objects)
        .Add("tweens", s.tweens)
        .Add("routines", s.routines)
        .Add("delayed", s.delayed)
        .Add("bodies", s.bodies);
    return line;
}

void Print(const engine::JsonLine& line) {
    std::printf("%s\n", line.str().c_str());
    // Flushed per line, so that output sent to a file or pipe can be followed during a long soak
    // and survives a crash.
    std::fflush(stdout);
}

// Memory is compared from a tenth of the way on, once every level, screen and
// pool has been met. Live counts depend on the level on screen, so the end is
// compared with the first run that played the same level.
void Close(const Sample& first, const std::vector<Sample>& samples) {
    const Sample& tenth = samples.front();
    const Sample& end = samples.back();
    engine::JsonLine live;
    auto pair = [](int a, int b) {
        engine::JsonLine p;
        p.Add("first", a).Add("end", b);
        return p;
    };
    live.Add("objects", pair(first.objects, end.objects))
        .Add("tweens", pair(first.tweens, end.tweens))
        .Add("routines", pair(first.routines, end.routines))
        .Add("delayed", pair(first.delayed, end.delayed))
        .Add("bodies", pair(first.bodies, end.bodies));
    engine::JsonLine line;
    live.Add("level", end.stage).Add("first_run", first.runs);
    // Growth is a fraction: 200 MB at the first tenth and 210 MB at the end give 0.05. It is 0
    // when the first reading failed. The peak covers the whole life of the process, including the
    // time before the first sample.
    line.Add("runs", end.runs)
        .Add("rss_mb_at_10pct", tenth.rssMb)
        .Add("rss_mb_end", end.rssMb)
        .Add("growth", tenth.rssMb > 0 ? end.rssMb / tenth.rssMb - 1 : 0.0)
        .Add("peak_rss_mb", StatusMb("VmHWM"))
        .Add("live", live);
    Print(line);
}
}  // namespace

void Install(int runs) {
    // With fewer than ten runs several tenths would round down to the same run; 5 runs would give
    // 0, 1, 1 and so on.
    if (runs < 10) runs = 10;
    Autoplay::SetRunObserver([runs, firstOfLevel = std::map<int, Sample>{},
                              samples = std::vector<Sample>{}](int done) mutable {
        Sample s = Take(done);
        // emplace keeps an entry that is already there, so the first run of each level stays the
        // reference.
        firstOfLevel.emplace(s.stage, s);
        int tenth = static_cast<int>(samples.size()) + 1;
        // The number of stored samples tells which tenth is due. With 25 runs the integer division
        // puts the samples at runs 2, 5, 7, 10 and so on up to 25.
        if (done < runs * tenth / 10) return;
        samples.push_back(s);
        engine::JsonLine line;
        line.Add("soak_pct", tenth * 10).Add("runs", done).Add("rss_mb", s.rssMb);
        line.Add("live", Counts(s));
        Print(line);
        if (tenth == 10) Close(firstOfLevel[s.stage], samples);
    });
}

}  // namespace Soak
