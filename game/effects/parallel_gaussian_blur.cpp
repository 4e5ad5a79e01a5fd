#include "game/effects/parallel_gaussian_blur.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include "engine/parallel/parallel.h"

namespace HC::Core {

std::atomic<double> ParallelGaussianBlur::TimeUsedMilliseconds{0.0};

namespace {

constexpr int kWorkers = ParallelGaussianBlur::kMaxWorkers;
constexpr int kChannels = 4;
// Bytes blurred side by side in the vertical pass: each worker walks down a
// strip of 16 neighbouring pixels, so it reads whole cache lines.
constexpr int kStrip = 64;

// The sum of 2r + 1 values divided by 2r + 1 and rounded. The divisor is odd,
// so an exact half never occurs and rounding half up equals rounding to even;
// a quotient's fraction is at least 1 / (2 (2r + 1)) away from a half, far
// more than a float's error on sums of bytes, so floats round the same way
// as exact division (and pack four or more to an instruction).
inline uint8_t Average(int sum, float inverse) {
    return static_cast<uint8_t>(static_cast<float>(sum) * inverse + 0.5f);
}

// Running box sums along `length` steps `stride` bytes apart, for `lanes`
// neighbouring bytes at once (the four channels of a pixel, or a strip of
// pixels of one row). Values beyond the ends count as copies of the first
// and last one. kLanes > 0 fixes the lane count so the compiler can keep
// the sums in vector registers; 0 takes `lanes` at run time.
template <int kLanes>
void BoxLanes(const uint8_t* src, uint8_t* dst, int lanes, int length, size_t stride, int r,
              float inverse) {
    const int n = kLanes > 0 ? kLanes : lanes;
    int val[kStrip], fv[kStrip], lv[kStrip];
    const uint8_t* last = src + (length - 1) * stride;
    for (int c = 0; c < n; ++c) {
        fv[c] = src[c];
        lv[c] = last[c];
        val[c] = (r + 1) * fv[c];
    }
    auto at = [&](int j) { return src + std::clamp(j, 0, length - 1) * stride; };
    auto out = [&](int j) { return dst + j * stride; };
    if (2 * r + 1 > length) {
        // The box is wider than the line: read through clamped indices.
        for (int j = 0; j < r; ++j)
            for (int c = 0; c < n; ++c)
                val[c] += at(j)[c];
        for (int j = 0; j < length; ++j) {
            const uint8_t *add = at(j + r), *gone = at(j - r - 1);
            for (int c = 0; c < n; ++c) {
                val[c] += add[c] - gone[c];
                out(j)[c] = Average(val[c], inverse);
            }
        }
        return;
    }
    for (int j = 0; j < r; ++j) {
        const uint8_t* s = src + j * stride;
        for (int c = 0; c < n; ++c)
            val[c] += s[c];
    }
    for (int j = 0; j <= r; ++j) {
        const uint8_t* add = src + (j + r) * stride;
        uint8_t* d = out(j);
        for (int c = 0; c < n; ++c) {
            val[c] += add[c] - fv[c];
            d[c] = Average(val[c], inverse);
        }
    }
    for (int j = r + 1; j < length - r; ++j) {
        const uint8_t* add = src + (j + r) * stride;
        const uint8_t* gone = src + (j - r - 1) * stride;
        uint8_t* d = out(j);
        for (int c = 0; c < n; ++c) {
            val[c] += add[c] - gone[c];
            d[c] = Average(val[c], inverse);
        }
    }
    for (int j = length - r; j < length; ++j) {
        const uint8_t* gone = src + (j - r - 1) * stride;
        uint8_t* d = out(j);
        for (int c = 0; c < n; ++c) {
            val[c] += lv[c] - gone[c];
            d[c] = Average(val[c], inverse);
        }
    }
}

float Inverse(int r) {
    return 1.0f / static_cast<float>(2 * r + 1);
}

// Each row: the four channels of every pixel run side by side.
void BoxBlurH(const uint8_t* src, uint8_t* dst, int w, int h, int r) {
    const size_t rowBytes = static_cast<size_t>(w) * kChannels;
    engine::Parallel::ForRange(0, h, kWorkers, [&](int lo, int hi) {
        for (int y = lo; y < hi; ++y)
            BoxLanes<kChannels>(src + y * rowBytes, dst + y * rowBytes, kChannels, w, kChannels, r,
                                Inverse(r));
    });
}

// Strips of columns, every channel of every pixel in the strip side by side.
void BoxBlurT(const uint8_t* src, uint8_t* dst, int w, int h, int r) {
    const int rowBytes = w * kChannels;
    const int strips = (rowBytes + kStrip - 1) / kStrip;
    engine::Parallel::ForRange(0, strips, kWorkers, [&](int lo, int hi) {
        for (int s = lo; s < hi; ++s) {
            int x0 = s * kStrip, lanes = std::min(kStrip, rowBytes - x0);
            if (lanes == kStrip)
                BoxLanes<kStrip>(src + x0, dst + x0, lanes, h, rowBytes, r, Inverse(r));
            else
                BoxLanes<0>(src + x0, dst + x0, lanes, h, rowBytes, r, Inverse(r));
        }
    });
}

}  // namespace

std::vector<int> ParallelGaussianBlur::boxesForGauss(int sigma, int n) {
    long long s2 = 12LL * sigma * sigma;
    double wIdeal = std::sqrt(static_cast<double>(s2 / n + 1));
    long long wl = static_cast<long long>(std::floor(wIdeal));
    if (wl % 2 == 0) --wl;
    long long wu = wl + 2;
    long long numerator = s2 - n * wl * wl - 4LL * n * wl - 3LL * n;
    long long denominator = -4 * wl - 4;
    double mIdeal = static_cast<double>(numerator) / static_cast<double>(denominator);
    long long m = std::llrint(mIdeal);  // ties to even in the default rounding mode
    std::vector<int> sizes(static_cast<size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i)
        sizes[i] = static_cast<int>(i < m ? wl : wu);
    return sizes;
}

void ParallelGaussianBlur::GaussianBlur(engine::Texture& tex2D, int Radial) {
    if (tex2D.pixels().empty()) return;
    GaussianBlur(tex2D.pixels().data(), tex2D.width(), tex2D.height(), Radial);
    tex2D.Apply();
}

void ParallelGaussianBlur::GaussianBlur(engine::Color32* pixels, int width, int height,
                                        int Radial) {
    auto start = std::chrono::steady_clock::now();
    if (!pixels || width <= 0 || height <= 0 || Radial < 1) return;
    static_assert(sizeof(engine::Color32) == kChannels);
    // Each box runs from the image into the scratch copy and back, so the
    // result ends in the image.
    auto* image = reinterpret_cast<uint8_t*>(pixels);
    // Left unset: the first pass writes all of it.
    std::unique_ptr<uint8_t[]> scratch(
        new uint8_t[static_cast<size_t>(width) * height * kChannels]);
    for (int size : boxesForGauss(Radial, 3)) {
        int r = (size - 1) / 2;
        if (r == 0) continue;  // a box of one value changes nothing
        BoxBlurH(image, scratch.get(), width, height, r);
        BoxBlurT(scratch.get(), image, width, height, r);
    }
    auto elapsed = std::chrono::steady_clock::now() - start;
    TimeUsedMilliseconds = std::chrono::duration<double, std::milli>(elapsed).count();
}

}  // namespace HC::Core
