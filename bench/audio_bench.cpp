// The mixer runs on the sound device's thread every few milliseconds: it must
// mix a busy scene (music, a loop and a burst of one-shots) far inside that.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/mixer.h"
#include "engine/audio/synth.h"

using namespace engine;

static void BM_MixVoices(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    synth::Tone tone;
    tone.seconds = 2.0f;
    auto clip = synth::MakeClip("tone", synth::Render(tone));
    std::vector<MixVoice> voices(count);
    for (int i = 0; i < count; ++i) {
        voices[i].clip = clip;
        voices[i].pitch = 0.8f + 0.05f * i;  // every voice resamples
        voices[i].loop = true;
        voices[i].gain = 0.2f;
    }
    std::vector<float> out(512 * 2);
    for (auto _ : state) {
        MixVoices(out.data(), 512, 2, 48000, voices);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 512 * count);
}
BENCHMARK(BM_MixVoices)->Arg(1)->Arg(8)->Arg(32);
