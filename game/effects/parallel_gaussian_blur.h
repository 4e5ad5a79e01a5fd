#pragma once
// A Gaussian blur of RGBA images, approximated by three box blurs whose
// summed variance matches the Gaussian's. Each box is a horizontal and a
// vertical pass with running sums, so the cost per pixel does not depend on
// the radius. The four channels run in parallel, side by side in the lanes
// of vector registers (a pixel's bytes stay together, so nothing splits or
// merges them), and each box runs band by band of rows on at most
// kMaxWorkers threads, both passes of a band while it is in the worker's
// cache.
//
// Values beyond an image's edge count as copies of the edge pixel, also when
// the radius is larger than the image. Every call owns its buffers, so two
// blurs may run at the same time.

#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/render/texture.h"

namespace HC::Core {

class ParallelGaussianBlur {
  public:
    static constexpr int kMaxWorkers = 8;

    // Duration of the last blur to finish, in milliseconds.
    static std::atomic<double> TimeUsedMilliseconds;

    // Blurs the texture in place with standard deviation `Radial` pixels and
    // marks it changed for the GPU. A radius below 1 leaves it as it is.
    static void GaussianBlur(engine::Texture& tex2D, int Radial);
    // The same on raw pixels (rows of `width` pixels, row-major).
    static void GaussianBlur(engine::Color32* pixels, int width, int height, int Radial);

    // The widths of `n` boxes whose summed variance approaches sigma².
    static std::vector<int> boxesForGauss(int sigma, int n);
};

}  // namespace HC::Core
