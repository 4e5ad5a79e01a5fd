#pragma once
// What every fuzz target shares: the input as text, and a quiet log (the
// readers report every problem, which would bury the fuzzer's own output).

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline void QuietLog() {
    engine::Log::SetConsoleLevel(static_cast<engine::LogLevel>(int(engine::LogLevel::Error) + 1));
}

// For readers that take an asset by name: a folder of this process's own
// stands in for the assets, and each input is written there as `name`.
class AssetFile {
  public:
    explicit AssetFile(std::string name) : name_(std::move(name)) {
        folder_ =
            std::filesystem::temp_directory_path() / ("fuzz-assets-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
    }
    // Points the assets at the folder (after what must come from the real ones).
    void Use() const { engine::Resources::SetAssetsRoot(folder_); }
    bool Write(const uint8_t* data, size_t size) const {
        std::FILE* file = std::fopen((folder_ / name_).c_str(), "wb");
        if (!file) return false;
        std::fwrite(data, 1, size, file);
        return std::fclose(file) == 0;
    }
    const std::string& name() const { return name_; }

  private:
    std::string name_;
    std::filesystem::path folder_;
};

}  // namespace fuzz

// A target whose input stands in for one asset file: `kFile` and the fuzzer's
// set-up (a quiet log, the assets pointed at the target's own folder).
#define FUZZ_ASSET_FILE_TARGET(assetName)                \
    namespace {                                          \
    const fuzz::AssetFile kFile(assetName);              \
    }                                                    \
    extern "C" int LLVMFuzzerInitialize(int*, char***) { \
        fuzz::QuietLog();                                \
        kFile.Use();                                     \
        return 0;                                        \
    }
