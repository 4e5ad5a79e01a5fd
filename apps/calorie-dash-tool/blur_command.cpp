// calorie-dash-tool blur IN.png OUT.png --sigma S: a Gaussian blur of a PNG
// file by the game's own parallel blur.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "apps/calorie-dash-tool/command.h"
#include "engine/core/log.h"
#include "engine/render/png.h"
#include "engine/render/texture.h"
#include "game/effects/parallel_gaussian_blur.h"

namespace tool {

namespace {
namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: calorie-dash-tool blur IN.png OUT.png --sigma S\n"
    "\n"
    "Blurs IN.png with a Gaussian of standard deviation S pixels (a whole\n"
    "number >= 1) and writes OUT.png. Exits with 2 and writes nothing when a\n"
    "file cannot be read, is not a PNG, or S is not a positive whole number.\n";

// Filled by Parse. When that reports no problem, both names are set and sigma is at least 1.
struct BlurArgs {
    std::string in, out;
    int sigma = 0;
};

// Returns the exit code, so that Run can report a bad command line and leave in one statement.
int Usage(const std::string& problem) {
    std::fprintf(stderr, "blur: %s\n\n%s", problem.c_str(), kUsage);
    return kExitUsage;
}

// Accepts digits only, so "-3", "+3" and "2.5" are refused. Nine digits at most make 999999999,
// which fits in a 32-bit int, so atoi cannot overflow. "0" passes the digit test and fails the
// last one.
bool ParseSigma(const std::string& text, int& sigma) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    sigma = std::atoi(text.c_str());
    return sigma >= 1;
}

// Empty when the arguments are good, else what is wrong with them.
std::string Parse(const std::vector<std::string>& args, BlurArgs& out) {
    // File names are collected in order and --sigma may stand before, between or after them. If it
    // is given twice, the last value counts.
    std::vector<std::string> files;
    bool sigmaGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--sigma") {
            if (i + 1 >= args.size()) return "--sigma needs a value";
            // Stepping i here uses up the value, so it is not taken for a file name in the next
            // turn.
            if (!ParseSigma(args[++i], out.sigma))
                return "the sigma '" + args[i] + "' is not a positive whole number";
            sigmaGiven = true;
        } else if (args[i].rfind("--", 0) == 0) {
            return "unknown option " + args[i];
        } else {
            files.push_back(args[i]);
        }
    }
    if (files.size() != 2) return "needs an input and an output file";
    if (!sigmaGiven) return "needs --sigma";
    out.in = files[0];
    out.out = files[1];
    return {};
}

// Reads the first bytes: a PNG starts with its eight-byte signature.
std::string CheckInput(const fs::path& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return path.string() + " does not exist";
    // Turns away directories and other special files before anything is opened.
    if (!fs::is_regular_file(path, ec)) return path.string() + " is not a file";
    std::ifstream in(path, std::ios::binary);
    char head[8] = {};
    // A file shorter than eight bytes also ends here, because the read cannot fill head.
    if (!in || !in.read(head, sizeof head)) return path.string() + " cannot be read";
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Compared as unsigned: where char is signed, the first byte would be negative and never equal
    // 0x89.
    for (int i = 0; i < 8; ++i)
        if (static_cast<unsigned char>(head[i]) != kSignature[i])
            return path.string() + " is not a PNG file";
    return {};
}

// Written beside the target and renamed over it, so a failed write leaves no
// half file behind.
bool WriteAtomically(const engine::Texture& image, const fs::path& target) {
    // out.png is first written as out.png.part in the same directory. That keeps both names on one
    // file system, where a rename can replace the target in one step.
    fs::path temp = target;
    temp += ".part";
    // If saving fails, the partial file is removed and an existing target has not been touched.
    if (!engine::SavePng(image, temp)) {
        std::error_code ec;
        fs::remove(temp, ec);
        return false;
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) fs::remove(temp, ec);
    return !ec;
}

int Run(const std::vector<std::string>& args) {
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(kUsage, stdout);
        return kExitOk;
    }
    BlurArgs blur;
    if (std::string problem = Parse(args, blur); !problem.empty()) return Usage(problem);
    // The command line itself was well formed here, so the message comes without the usage text.
    if (std::string problem = CheckInput(blur.in); !problem.empty()) {
        std::fprintf(stderr, "blur: %s\n", problem.c_str());
        return kExitUsage;
    }
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::Texture image;
    // CheckInput saw only the first eight bytes; a file damaged further on is found here.
    if (!engine::LoadPng(blur.in, image)) {
        std::fprintf(stderr, "blur: %s is not a readable PNG image\n", blur.in.c_str());
        return kExitUsage;
    }
    // Works in place: the same image object is what gets written next.
    HC::Core::ParallelGaussianBlur::GaussianBlur(image, blur.sigma);
    // The whole input is in memory by now, so OUT.png may be the same file as IN.png.
    if (!WriteAtomically(image, blur.out)) {
        std::fprintf(stderr, "blur: could not write %s\n", blur.out.c_str());
        return kExitFailure;
    }
    // The time is a shared value of the blur class and not a result of the call, so it is read
    // after the one blur made here.
    std::printf("%s: %dx%d blurred with sigma %d in %.1f ms\n", blur.out.c_str(), image.width(),
                image.height(), blur.sigma,
                HC::Core::ParallelGaussianBlur::TimeUsedMilliseconds.load());
    return kExitOk;
}
}  // namespace

// Initialising this constant is what registers the command as the program starts; nothing here
// reads its value.
[[maybe_unused]] const bool kBlurRegistered =
    RegisterCommandGroup({"blur", "blur a PNG image (Gaussian, by the game's blur)", Run});

}  // namespace tool
