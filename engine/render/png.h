#pragma once
// PNG files for textures: row 0 of a texture is its bottom row, so rows are
// flipped on the way to and from the file (whose first row is the top).

#include <filesystem>

#include "engine/render/texture.h"

namespace engine {

bool SavePng(const Texture& texture, const std::filesystem::path& path);
bool LoadPng(const std::filesystem::path& path, Texture& out);

}  // namespace engine
