#include "game/effects/parallel_gaussian_blur.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/parallel/parallel.h"

namespace HC::Core {

std::atomic<double> ParallelGaussianBlur::TimeUsedMilliseconds{0.0};

namespace {

constexpr int kWorkers = ParallelGaussianBlur::kMaxWorkers;
constexpr int kChannels = 4;

// The sum of 2r + 1 values divided by 2r + 1 and rounded. The divisor is odd,
// so an exact half never occurs and rounding half up equals rounding to even;
// a quotient's fraction is at least 1 / (2 (2r + 1)) away from a half, far
// more than a float's error on sums of bytes, so floats round the same way
// as exact division (and pack four or more to an instruction).
inline uint8_t Average(int sum, float inverse) {
    return static_cast<uint8_t>(static_cast<float>(sum) * inverse + 0.5f);
}

// The four channels of a pixel as the lanes of one vector register.
using Lanes = int __attribute__((vector_size(16)));
using FloatLanes = float __attribute__((vector_size(16)));
using PixelBytes = uint8_t __attribute__((vector_size(4)));

inline Lanes Load(const uint8_t* pixel) {
    PixelBytes bytes;
    std::memcpy(&bytes, pixel, sizeof bytes);
    return __builtin_convertvector(bytes, Lanes);
}

// Average() on every lane.
inline void Store(uint8_t* pixel, Lanes sum, float inverse) {
    FloatLanes f = __builtin_convertvector(sum, FloatLanes) * inverse + 0.5f;
    PixelBytes bytes = __builtin_convertvector(__builtin_convertvector(f, Lanes), PixelBytes);
    std::memcpy(pixel, &bytes, sizeof bytes);
}

// The horizontal pass along one row of `length` pixels: running box sums
// of the four channels of a pixel at once. Values beyond the ends count as
// copies of the first and last pixel.
void BoxRow(const uint8_t* src, uint8_t* dst, int length, int r, float inverse) {
    constexpr size_t s = kChannels;
    const Lanes fv = Load(src), lv = Load(src + (length - 1) * s);
    Lanes val = fv * (r + 1);
    if (2 * r + 1 > length) {
        // The box is wider than the row: read through clamped indices.
        auto at = [&](int j) { return Load(src + std::clamp(j, 0, length - 1) * s); };
        for (int j = 0; j < r; ++j)
            val += at(j);
        for (int j = 0; j < length; ++j) {
            val += at(j + r) - at(j - r - 1);
            Store(dst + j * s, val, inverse);
        }
        return;
    }
    for (int j = 0; j < r; ++j)
        val += Load(src + j * s);
    for (int j = 0; j <= r; ++j) {
        val += Load(src + (j + r) * s) - fv;
        Store(dst + j * s, val, inverse);
    }
    for (int j = r + 1; j < length - r; ++j) {
        val += Load(src + (j + r) * s) - Load(src + (j - r - 1) * s);
        Store(dst + j * s, val, inverse);
    }
    for (int j = length - r; j < length; ++j) {
        val += lv - Load(src + (j - r - 1) * s);
        Store(dst + j * s, val, inverse);
    }
}

float Inverse(int r) {
    return 1.0f / static_cast<float>(2 * r + 1);
}

// Rows blurred together: a band's horizontal results (with the rows above
// and below that its vertical sums reach) stay in the worker's cache until
// the vertical pass has read them. Small images get narrower bands, so every
// worker has one.
int BandRows(int h) {
    return std::clamp(h / kWorkers, 16, 96);
}

// The vertical running sums of a whole row of bytes at once; none of the
// rows overlap, which lets the compiler run them in vector registers (kept
// out of line, as inlined into the band's loop they are not).
[[gnu::noinline]] void AddRow(int* __restrict val, const uint8_t* __restrict row, int n) {
    for (int x = 0; x < n; ++x)
        val[x] += row[x];
}
[[gnu::noinline]] void WriteRow(const int* __restrict val, uint8_t* __restrict out, int n,
                                float inverse) {
    for (int x = 0; x < n; ++x)
        out[x] = Average(val[x], inverse);
}
[[gnu::noinline]] void SlideRow(int* __restrict val, const uint8_t* __restrict add,
                                const uint8_t* __restrict gone, uint8_t* __restrict out, int n,
                                float inverse) {
    for (int x = 0; x < n; ++x) {
        val[x] += add[x] - gone[x];
        out[x] = Average(val[x], inverse);
    }
}

// One box, both passes, over the output rows [y0, y1): the horizontal pass
// runs along each needed row with the four channels of a pixel side by
// side, then the vertical running sums step down the band with every byte
// of a row side by side. `rows` holds the band's horizontal results; rows
// beyond the image's top and bottom count as copies of its first and last.
void BoxBand(const uint8_t* src, uint8_t* dst, int w, int h, int r, int y0, int y1, uint8_t* rows,
             int* val) {
    const size_t rowBytes = static_cast<size_t>(w) * kChannels;
    const float inverse = Inverse(r);
    const int first = std::max(0, y0 - r), last = std::min(h - 1, y1 - 1 + r);
    for (int j = first; j <= last; ++j)
        BoxRow(src + j * rowBytes, rows + (j - first) * rowBytes, w, r, inverse);
    auto at = [&](int j) { return rows + (std::clamp(j, 0, h - 1) - first) * rowBytes; };
    const int n = static_cast<int>(rowBytes);
    std::fill(val, val + n, 0);
    for (int j = y0 - r; j <= y0 + r; ++j)
        AddRow(val, at(j), n);
    WriteRow(val, dst + y0 * rowBytes, n, inverse);
    for (int y = y0 + 1; y < y1; ++y)
        SlideRow(val, at(y + r), at(y - r - 1), dst + y * rowBytes, n, inverse);
}

// One box blur from `src` into `dst`, band by band on up to kWorkers threads.
void BoxBlur(const uint8_t* src, uint8_t* dst, int w, int h, int r) {
    const size_t rowBytes = static_cast<size_t>(w) * kChannels;
    const int band = BandRows(h);
    const int bands = (h + band - 1) / band;
    const size_t bandRows = static_cast<size_t>(std::min(h, band + 2 * r));
    engine::Parallel::ForRange(0, bands, kWorkers, [&](int lo, int hi) {
        // Scratch of this piece of work only: a worker that waits inside a
        // nested loop may pick up another blur's piece meanwhile.
        std::unique_ptr<uint8_t[]> rows(new uint8_t[bandRows * rowBytes]);
        std::unique_ptr<int[]> val(new int[rowBytes]);
        for (int b = lo; b < hi; ++b)
            BoxBand(src, dst, w, h, r, b * band, std::min(h, (b + 1) * band), rows.get(),
                    val.get());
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
    // Each box reads one buffer and writes the other; the result ends in
    // the image.
    auto* image = reinterpret_cast<uint8_t*>(pixels);
    const size_t bytes = static_cast<size_t>(width) * height * kChannels;
    // Left unset: the first box writes all of it.
    std::unique_ptr<uint8_t[]> scratch(new uint8_t[bytes]);
    uint8_t *from = image, *to = scratch.get();
    for (int size : boxesForGauss(Radial, 3)) {
        int r = (size - 1) / 2;
        if (r == 0) continue;  // a box of one value changes nothing
        BoxBlur(from, to, width, height, r);
        std::swap(from, to);
    }
    if (from != image)
        engine::Parallel::ForRange(0, height, kWorkers, [&](int lo, int hi) {
            const size_t rowBytes = static_cast<size_t>(width) * kChannels;
            std::memcpy(image + lo * rowBytes, from + lo * rowBytes, (hi - lo) * rowBytes);
        });
    auto elapsed = std::chrono::steady_clock::now() - start;
    TimeUsedMilliseconds = std::chrono::duration<double, std::milli>(elapsed).count();
}

}  // namespace HC::Core
