// calorie-dash: the game. A window when a display is there; --headless runs
// without one at a fixed frame time.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ad_faults.h"
#include "ads_setup.h"
#include "autoplay.h"
#include "bot_skill.h"
#include "capture.h"
#include "content/content.h"
#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/prefs/data_folder.h"
#include "engine/prefs/player_prefs.h"
#include "level_pin.h"
#include "options.h"
#include "run_log.h"
#include "session.h"
#include "soak.h"
#include "start_screens.h"

namespace fs = std::filesystem;

namespace {
// The assets folder: --assets, else the one beside the program in the
// source tree or an install, else ./assets.
fs::path FindAssets(const std::string& given, const char* argv0) {
    if (!given.empty()) return given;
    std::error_code ec;
    fs::path exe = fs::weakly_canonical(fs::path(argv0), ec);
    for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path();
         dir = dir.parent_path()) {
        if (fs::exists(dir / "assets" / "settings.json", ec)) return dir / "assets";
        if (fs::exists(dir / "share" / "calorie-dash" / "assets", ec))
            return dir / "share" / "calorie-dash" / "assets";
    }
    return "assets";
}

// Settings, prices and prizes fall back to the shipped values, but without
// the levels there is nothing to play: a game started that way would wait on
// its start screen for ever.
bool HasLevels(const fs::path& assets) {
    std::error_code ec;
    return fs::is_regular_file(assets / "levels" / "packs.json", ec);
}
}  // namespace

int main(int argc, char** argv) {
    GameOptions options;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (auto error = ParseOptions(args, options)) {
        std::fprintf(stderr, "calorie-dash: %s\n%s", error->c_str(), UsageText().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (auto stop = Session::Prepare(options)) return *stop;

    engine::Log::SetConsoleLevel(*ParseLogLevel(options.logLevel));
    engine::DataFolder::Set(options.dataDir);
    if (std::string problem; !engine::DataFolder::Lock(problem)) {
        std::fprintf(stderr, "calorie-dash: %s\n", problem.c_str());
        return 1;
    }
    // Headless runs of the built-in player are simulations in folders of their
    // own: waiting for every save to reach the disk would be most of their time.
    if (options.headless && options.autoplay) engine::PlayerPrefs::SetDurable(false);
    engine::PlayerPrefs::Open(engine::DataFolder::Get());
    engine::Resources::SetAssetsRoot(FindAssets(options.assetsDir, argv[0]));
    if (!HasLevels(engine::Resources::assetsRoot())) {
        std::fprintf(stderr,
                     "calorie-dash: no levels in %s (give the assets folder with --assets)\n",
                     engine::Resources::assetsRoot().string().c_str());
        return 1;
    }
    if (auto stop = Session::Begin(args, engine::Resources::assetsRoot())) return *stop;
    if (options.level > 0) LevelPin::Install(options.level, options.seed);
    engine::Random::InitState(options.seed);
    // Headless runs replay the same way for the same seed, shuffles included;
    // so do recorded sessions, in a window too.
    engine::Random::SetReproducible(options.headless || Session::recording() ||
                                    Session::replaying());

    engine::AppOptions app;
    app.mode = options.headless ? engine::AppMode::Headless : engine::AppMode::Window;
    if (options.headless && (!options.screenshot.empty() || options.benchFrames > 0))
        app.mode = engine::AppMode::Offscreen;
    app.width = options.width;
    app.height = options.height;
    app.fixedFrameTime = options.fixedDt;
    app.maxFrames = options.frames;
    app.inputScript = options.inputScript;
    app.sound = !options.headless;

    if (!options.screenshot.empty()) {
        app.maxFrames = -1;
        ScheduleScreenshot(options.screenshot, options.screenshotAt);
    } else if (options.benchFrames > 0) {
        app.maxFrames = -1;
        ScheduleFrameBenchmark(options.benchFrames);
    }

    const AdsKind ads =
        options.ads.empty() ? DefaultAdsKind(options.headless) : *ParseAdsKind(options.ads);
    // A replay draws or not as asked, but its advertisements behave as recorded.
    const bool drawn = app.mode != engine::AppMode::Headless;
    Session::ConfigureApp(app);
    int code = engine::App::Run(app, [ads, drawn, &options] {
        InstallAds(ads, drawn);
        if (options.adFaults) AdFaults::Install(options.seed);
        // Frame figures are taken while the built-in player runs the game.
        bool botPlays = (options.autoplay || options.benchFrames > 0) && !Session::replaying();
        if (botPlays) Autoplay::Install(options.runs);
        BotSkill::Configure(options.botSkill, options.seed, options.botRevives);
        RunLog::TraceCalories(options.traceCalories);
        if (options.soak) Soak::Install(options.runs);
        Session::StartUp();
        Content::StartGame();
        if (const auto* screen = StartScreens::Find(options.screen))
            StartScreens::OpenAtStart(*screen);
    });
    if (options.autoplay) Autoplay::PrintSummary();
    if (code == 0 && !options.screenshot.empty() && ScreenshotFailed()) code = 1;
    engine::PlayerPrefs::Save();
    return Session::Finish(code);
}
