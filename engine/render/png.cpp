/*
 * Writes textures to PNG files and reads them back through stb, whose implementation is compiled
 * into this unit by the macros below. Both directions copy whole rows of four bytes per pixel,
 * with texture row y landing in file row h - 1 - y. Failures in stb are logged and returned as
 * false.
 */
#include "engine/render/png.h"

// Static copies, so another module embedding stb cannot clash at link time.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include <cstring>

#include "engine/core/log.h"

namespace engine {

bool SavePng(const Texture& texture, const std::filesystem::path& path) {
    int w = texture.width(), h = texture.height();
    if (w <= 0 || h <= 0) return false;
    std::vector<uint8_t> rows(static_cast<size_t>(w) * h * 4);
    const size_t stride = static_cast<size_t>(w) * 4;
    // In an image 3 rows high, texture row 0 goes to file row 2. The destination pointer counts
    // bytes, the source pointer counts pixels.
    for (int y = 0; y < h; ++y)
        std::memcpy(rows.data() + stride * (h - 1 - y),
                    texture.pixels().data() + static_cast<size_t>(y) * w, stride);
    if (!stbi_write_png(path.string().c_str(), w, h, 4, rows.data(), static_cast<int>(stride))) {
        Log::Error("render: could not write " + path.string());
        return false;
    }
    return true;
}

bool LoadPng(const std::filesystem::path& path, Texture& out) {
    int w = 0, h = 0, n = 0;
    // The final 4 asks stb for four channels whatever the file holds; n receives the file's own
    // count. If loading fails, the texture is left as it was.
    stbi_uc* data = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    if (!data) {
        Log::Error("render: could not read " + path.string() + ": " + stbi_failure_reason());
        return false;
    }
    out.Resize(w, h);
    const size_t stride = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::memcpy(out.pixels().data() + static_cast<size_t>(y) * w, data + stride * (h - 1 - y),
                    stride);
    // stb allocated the buffer, so it is released here once the rows are copied.
    stbi_image_free(data);
    out.Apply();
    return true;
}

}  // namespace engine
