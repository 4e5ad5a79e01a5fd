// The game's parallel Gaussian blur beside OpenCV's on the same image, sigma
// and number of threads; and at the size the game blurs its overlay stills.

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <random>
#include <vector>

#include "engine/render/texture.h"
#include "game/effects/parallel_gaussian_blur.h"

namespace {

using HC::Core::ParallelGaussianBlur;

constexpr int kSigma = 10;

std::vector<engine::Color32> Picture(int size) {
    // Smooth shapes with noise on them, like a frame of the game.
    std::mt19937 rng(7);
    std::vector<engine::Color32> pixels(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t n = static_cast<uint8_t>(rng() & 31);
            pixels[static_cast<size_t>(y) * size + x] = {
                static_cast<uint8_t>((x * 255 / size) ^ n), static_cast<uint8_t>(y * 255 / size),
                static_cast<uint8_t>(((x / 64 + y / 64) % 2) * 200 + n), 255};
        }
    return pixels;
}

void BlurOurs(benchmark::State& state, int size) {
    const std::vector<engine::Color32> source = Picture(size);
    std::vector<engine::Color32> image;
    for (auto _ : state) {
        state.PauseTiming();
        image = source;
        state.ResumeTiming();
        ParallelGaussianBlur::GaussianBlur(image.data(), size, size, kSigma);
        benchmark::DoNotOptimize(image.data());
    }
    state.SetItemsProcessed(state.iterations() * size * size);
}

void BM_GaussianBlur2048(benchmark::State& state) {
    BlurOurs(state, 2048);
}
BENCHMARK(BM_GaussianBlur2048)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GaussianBlur512(benchmark::State& state) {
    BlurOurs(state, 512);
}
BENCHMARK(BM_GaussianBlur512)->Unit(benchmark::kMillisecond)->UseRealTime();

// OpenCV picks its kernel from sigma (about six sigma wide for 8-bit images)
// and runs on the same number of threads as ours.
void BM_OpenCVGaussianBlur2048(benchmark::State& state) {
    const int size = 2048;
    std::vector<engine::Color32> pixels = Picture(size);
    cv::Mat source(size, size, CV_8UC4, pixels.data());
    cv::Mat result;
    int threads = cv::getNumThreads();
    cv::setNumThreads(ParallelGaussianBlur::kMaxWorkers);
    for (auto _ : state) {
        cv::GaussianBlur(source, result, cv::Size(0, 0), kSigma, kSigma, cv::BORDER_REPLICATE);
        benchmark::DoNotOptimize(result.data);
    }
    cv::setNumThreads(threads);
    state.SetItemsProcessed(state.iterations() * size * size);
}
BENCHMARK(BM_OpenCVGaussianBlur2048)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
