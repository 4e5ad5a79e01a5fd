/*
 * Compares the parallel blur with a slow, direct version of the same three box blurs and expects
 * equal bytes, not close ones. Noise makes a repeatable image, Blurred runs the tested code on a
 * copy, and ReferenceBlur computes the expected result from the untouched original. The reference
 * takes its box sizes from the tested class, so those are checked separately against fixed lists.
 * The remaining tests cover oversized radii, uniform images, textures and two blurs running at
 * once.
 */
#include "game/effects/parallel_gaussian_blur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

using engine::Color32;
using HC::Core::ParallelGaussianBlur;

namespace {
// The blur as plainly as it can be written: every output sums its whole
// window through clamped indices, in ints, and rounds the quotient to even.
using Channel = std::vector<int>;

Channel BoxPass(const Channel& in, int w, int h, int r, bool horizontal) {
    Channel out(in.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            for (int k = -r; k <= r; ++k) {
                // Clamping repeats the edge value: at x = 0 with r = 2 the window reads columns 0,
                // 0, 0, 1, 2. It always holds 2r + 1 values, so the divisor is the same at the
                // edges.
                int sx = horizontal ? std::clamp(x + k, 0, w - 1) : x;
                int sy = horizontal ? y : std::clamp(y + k, 0, h - 1);
                sum += in[sy * w + sx];
            }
            // With r = 1 a sum of 100 gives 33 and 101 gives 34. The window is odd, so an exact
            // quotient never falls halfway between two integers.
            out[y * w + x] = static_cast<int>(std::nearbyint(sum * (1.0 / (2 * r + 1))));
        }
    return out;
}

std::vector<Color32> ReferenceBlur(const std::vector<Color32>& image, int w, int h, int sigma) {
    std::vector<Channel> channels(4, Channel(image.size()));
    for (size_t i = 0; i < image.size(); ++i) {
        channels[0][i] = image[i].r, channels[1][i] = image[i].g;
        channels[2][i] = image[i].b, channels[3][i] = image[i].a;
    }
    // A box of 5 has radius 2 and a box of 1 has radius 0, which changes nothing. Each pass rounds
    // before the next, so the order of passes is part of the exact result.
    for (int size : ParallelGaussianBlur::boxesForGauss(sigma, 3))
        for (Channel& c : channels)
            c = BoxPass(BoxPass(c, w, h, (size - 1) / 2, true), w, h, (size - 1) / 2, false);
    std::vector<Color32> out(image.size());
    auto byte = [](int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); };
    for (size_t i = 0; i < image.size(); ++i)
        out[i] = {byte(channels[0][i]), byte(channels[1][i]), byte(channels[2][i]),
                  byte(channels[3][i])};
    return out;
}

std::vector<Color32> Noise(int w, int h, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<Color32> image(static_cast<size_t>(w) * h);
    // A braced list is evaluated from left to right, so the four channels take the generator's
    // values in a fixed order.
    for (Color32& p : image)
        p = {static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()),
             static_cast<uint8_t>(rng())};
    return image;
}

std::vector<Color32> Blurred(std::vector<Color32> image, int w, int h, int sigma) {
    ParallelGaussianBlur::GaussianBlur(image.data(), w, h, sigma);
    return image;
}
}  // namespace

TEST(ParallelGaussianBlur, BoxesForGauss) {
    struct Case {
        int sigma, n;
        std::vector<int> sizes;
    } cases[] = {{2, 3, {3, 3, 5}}, {1, 3, {1, 1, 3}}, {10, 3, {19, 19, 21}}, {3, 3, {5, 5, 7}}};
    for (const Case& c : cases)
        EXPECT_EQ(ParallelGaussianBlur::boxesForGauss(c.sigma, c.n), c.sizes) << c.sigma;
}

TEST(ParallelGaussianBlur, AgreesWithTheReferenceBlur) {
    // Sizes around the vertical pass's strips of columns, thin lines, and
    // radii that need every phase of the running sums.
    struct Case {
        int w, h, sigma;
    } cases[] = {{37, 29, 2}, {64, 65, 3}, {130, 7, 4}, {1, 40, 2}, {40, 1, 5}, {129, 100, 10}};
    for (const Case& c : cases) {
        auto image = Noise(c.w, c.h, static_cast<unsigned>(c.w * 31 + c.h));
        EXPECT_EQ(Blurred(image, c.w, c.h, c.sigma), ReferenceBlur(image, c.w, c.h, c.sigma))
            << c.w << "x" << c.h << " sigma " << c.sigma;
    }
}

TEST(ParallelGaussianBlur, RadiusLargerThanTheImageRepeatsTheEdges) {
    // Boxes of 19 and 21 values over rows of 3 and columns of 2 pixels.
    auto image = Noise(3, 2, 7);
    // At x = 0 a radius of 9 reads pixel 0 ten times, pixel 1 once and pixel 2 eight times, 19
    // values in all.
    EXPECT_EQ(Blurred(image, 3, 2, 10), ReferenceBlur(image, 3, 2, 10));
    // One pixel stays what it is, whatever the radius.
    std::vector<Color32> one = {{10, 20, 30, 40}};
    EXPECT_EQ(Blurred(one, 1, 1, 50), one);
}

TEST(ParallelGaussianBlur, UniformImageIsUnchanged) {
    for (Color32 colour :
         {Color32{0, 0, 0, 0}, Color32{255, 255, 255, 255}, Color32{12, 200, 77, 128}})
        for (int sigma : {1, 2, 7, 40}) {
            std::vector<Color32> image(50 * 30, colour);
            EXPECT_EQ(Blurred(image, 50, 30, sigma), image) << sigma;
        }
}

TEST(ParallelGaussianBlur, SigmaOneLeavesTheFirstBoxesOut) {
    // Boxes 1, 1, 3: only one box of radius 1 blurs.
    auto image = Noise(20, 20, 3);
    EXPECT_EQ(Blurred(image, 20, 20, 1), ReferenceBlur(image, 20, 20, 1));
    // Guards against both blurs doing nothing, which the comparison above would accept.
    EXPECT_NE(Blurred(image, 20, 20, 1), image);
}

TEST(ParallelGaussianBlur, TextureIsBlurredInPlaceAndMarkedChanged) {
    engine::Texture texture(16, 8);
    texture.Fill(engine::Color(0, 0, 0, 1));
    texture.SetPixel32(8, 4, {255, 255, 255, 255});
    std::vector<Color32> expected = ReferenceBlur(texture.pixels(), 16, 8, 2);
    uint64_t version = texture.version();
    ParallelGaussianBlur::GaussianBlur(texture, 2);
    EXPECT_EQ(texture.pixels(), expected);
    EXPECT_GT(texture.version(), version);
    EXPECT_GE(ParallelGaussianBlur::TimeUsedMilliseconds.load(), 0.0);
    // A radius below one changes nothing.
    std::vector<Color32> before = texture.pixels();
    ParallelGaussianBlur::GaussianBlur(texture, 0);
    EXPECT_EQ(texture.pixels(), before);
}

TEST(ParallelGaussianBlur, TwoBlursAtOnceKeepTheirOwnImages) {
    auto a = Noise(300, 200, 1), b = Noise(120, 310, 2);
    // Run one after the other first, so the results of the threads have something to match;
    // different sizes and sigmas make a shared buffer show.
    auto expectA = Blurred(a, 300, 200, 6), expectB = Blurred(b, 120, 310, 3);
    for (int round = 0; round < 3; ++round) {
        auto ca = a, cb = b;
        std::thread first([&] { ParallelGaussianBlur::GaussianBlur(ca.data(), 300, 200, 6); });
        std::thread second([&] { ParallelGaussianBlur::GaussianBlur(cb.data(), 120, 310, 3); });
        first.join();
        second.join();
        EXPECT_EQ(ca, expectA);
        EXPECT_EQ(cb, expectB);
    }
}
