/*
 * Synthesises the game's effects and its looping music as sample buffers, with no recorded audio.
 * Small makers layer pitch slides, note runs and noise by mixing each one in at a time offset. One
 * table pairs effect names with makers; walking it gives both the clips and the list of effect
 * names, so the two agree. The clips are normalised and held in a static for the life of the
 * process. Registration hands those shared clips to the resources, and the first call is what
 * triggers the synthesis.
 */
#include "content/sounds/game_sounds.h"

#include <cmath>
#include <functional>
#include <utility>

#include "engine/audio/synth.h"
#include "engine/core/resources.h"

namespace Content {

namespace {
using engine::synth::Envelope;
using engine::synth::Samples;
using engine::synth::Tone;
using engine::synth::Waveform;

// Equal-tempered pitch of a MIDI note (69 = A4).
float Note(int midi) {
    // Twelve semitones double the frequency: note 81 gives 440 * 2^(12/12) = 880 Hz and note 57
    // gives 220 Hz. Dividing by a float keeps the single semitones that integer division would
    // drop.
    return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f);
}

Tone Blip(float fromHz, float toHz, float seconds, Waveform wave = Waveform::Sine,
          float amplitude = 0.5f) {
    Tone t;
    t.startHz = fromHz;
    t.endHz = toHz;
    t.seconds = seconds;
    t.wave = wave;
    t.amplitude = amplitude;
    // The second and fourth values scale with the length, so short and long blips keep similar
    // proportions: 0.2 seconds gives 0.06 and 0.1. The first stays at 0.004 whatever the length.
    t.envelope = Envelope{0.004f, seconds * 0.3f, 0.6f, seconds * 0.5f};
    return t;
}

Samples ToneSamples(const Tone& t) {
    return engine::synth::Render(t);
}

// Notes one after another, each `step` seconds apart and `length` long.
Samples Arpeggio(const std::vector<int>& notes, float step, float length,
                 Waveform wave = Waveform::Triangle, float amplitude = 0.45f) {
    Samples out;
    for (size_t i = 0; i < notes.size(); ++i) {
        float hz = Note(notes[i]);
        // The buffer starts empty and grows with what is mixed in, so an empty note list returns
        // no samples. Equal start and end pitches hold a note steady. When length exceeds step the
        // notes overlap: three notes with step 0.05 and length 0.12 start at 0, 0.05 and 0.1, and
        // the last ends at 0.22 seconds.
        engine::synth::MixInto(out, ToneSamples(Blip(hz, hz, length, wave, amplitude)),
                               step * static_cast<float>(i));
    }
    return out;
}

// Lays a quiet run of a note, its fifth and its octave over a sound, beginning `at` seconds in.
// Despite its name topNote is the lowest of the three: 96 plays 96, 103 and 108. The run lasts 2 *
// 0.04 + 0.08 = 0.16 seconds and may outlast the base.
Samples Sparkle(Samples base, int topNote, float at) {
    Samples glint =
        Arpeggio({topNote, topNote + 7, topNote + 12}, 0.04f, 0.08f, Waveform::Sine, 0.25f);
    engine::synth::MixInto(base, glint, at);
    return base;
}

// Each caller passes its own constant seed, so an effect asks for the same noise on every run. The
// synth takes the smoothing after the seed, the reverse of the order here.
Samples Noise(float seconds, float amplitude, float smoothing, uint32_t seed) {
    return engine::synth::Noise(seconds, amplitude,
                                Envelope{0.002f, seconds * 0.4f, 0.3f, seconds * 0.5f}, seed,
                                smoothing);
}

Samples KeyPickUp() {
    return Sparkle(Arpeggio({84, 88, 91}, 0.05f, 0.12f, Waveform::Sine), 96, 0.12f);
}
Samples KeyUIReveal() {
    // The slide climbs one octave to note 91, and the sparkle begins on that same note at 0.1
    // seconds, while the 0.18 second slide is still sounding.
    return Sparkle(ToneSamples(Blip(Note(79), Note(91), 0.18f, Waveform::Triangle, 0.4f)), 91,
                   0.1f);
}
Samples ShopSelectSlot() {
    return ToneSamples(Blip(Note(81), Note(83), 0.06f, Waveform::Square, 0.2f));
}
Samples ShopCategory() {
    return Arpeggio({74, 79}, 0.05f, 0.07f, Waveform::Triangle, 0.35f);
}
Samples SkinProgress() {
    return ToneSamples(Blip(Note(88), Note(88), 0.04f, Waveform::Sine, 0.35f));
}
Samples ChestOpen() {
    Samples s = Noise(0.18f, 0.35f, 0.7f, 7);
    // The chime enters at 0.08 seconds, inside the 0.18 second noise burst. Its fourth note starts
    // at 0.08 + 3 * 0.06 = 0.26 and ends at 0.42, so the chime sets the length of the effect.
    engine::synth::MixInto(s, Arpeggio({72, 76, 79, 84}, 0.06f, 0.16f), 0.08f);
    return s;
}
Samples ChestRoomOpen() {
    Samples s = ToneSamples(Blip(Note(48), Note(60), 0.35f, Waveform::Saw, 0.25f));
    engine::synth::MixInto(s, Arpeggio({67, 72, 76}, 0.08f, 0.2f), 0.15f);
    return s;
}
Samples ChestRoomShowKeys() {
    return Sparkle(Arpeggio({79, 84}, 0.07f, 0.12f, Waveform::Sine), 91, 0.12f);
}
Samples MoneyGet() {
    return Sparkle(Arpeggio({83, 88}, 0.06f, 0.14f, Waveform::Square, 0.22f), 95, 0.1f);
}
Samples GiftJump() {
    return ToneSamples(Blip(Note(60), Note(79), 0.16f, Waveform::Triangle, 0.45f));
}
Samples GiftOpen() {
    Samples s = Noise(0.12f, 0.3f, 0.2f, 11);
    engine::synth::MixInto(s, Arpeggio({72, 79, 84, 88}, 0.05f, 0.14f), 0.05f);
    return s;
}
Samples ExposedGiftShow() {
    return Sparkle(ToneSamples(Blip(Note(72), Note(84), 0.25f, Waveform::Sine, 0.35f)), 96, 0.15f);
}
Samples TreasureOpen() {
    Samples s = Arpeggio({72, 76, 79, 84, 88}, 0.07f, 0.22f);
    return Sparkle(std::move(s), 96, 0.35f);
}
Samples Eat() {
    Samples s = Noise(0.07f, 0.35f, 0.6f, 3);
    engine::synth::MixInto(s, ToneSamples(Blip(Note(55), Note(50), 0.09f, Waveform::Sine, 0.5f)));
    return s;
}
Samples Coin() {
    return Arpeggio({88, 95}, 0.05f, 0.1f, Waveform::Square, 0.2f);
}
Samples WallBreak() {
    Samples s = Noise(0.35f, 0.6f, 0.4f, 5);
    engine::synth::MixInto(s, ToneSamples(Blip(Note(40), Note(28), 0.3f, Waveform::Saw, 0.3f)));
    return s;
}
Samples Jump() {
    return ToneSamples(Blip(Note(55), Note(72), 0.2f, Waveform::Square, 0.2f));
}
Samples Win() {
    // The offset 0.66 is 6 * 0.11, the moment a seventh note would start, so the sparkle carries
    // on the rhythm of the run. Change the step or the number of notes and this offset must
    // follow.
    return Sparkle(Arpeggio({72, 76, 79, 84, 79, 84}, 0.11f, 0.2f, Waveform::Square, 0.22f), 96,
                   0.66f);
}
Samples Fail() {
    return Arpeggio({67, 63, 60, 55}, 0.16f, 0.24f, Waveform::Triangle, 0.4f);
}
Samples Click() {
    return ToneSamples(Blip(Note(76), Note(72), 0.04f, Waveform::Sine, 0.4f));
}

// Eight seconds at 120 beats a minute, the same chord loop under a bright
// melody; every note ends inside the loop, so it repeats without a seam.
Samples MainMusic() {
    constexpr float kBeat = 0.5f;
    Samples out = engine::synth::Silence(16 * kBeat);
    const int chords[4] = {48, 45, 41, 43};  // C, Am, F, G
    for (int bar = 0; bar < 4; ++bar) {
        const int root = chords[bar];
        // Only bar 1 has a minor chord: its third is 45 + 3 = 48, while bar 0 takes 48 + 4 = 52.
        const int third = root + (bar == 1 ? 3 : 4);
        for (int beat = 0; beat < 4; ++beat) {
            float at = (bar * 4 + beat) * kBeat;
            engine::synth::MixInto(
                out, ToneSamples(Blip(Note(root), Note(root), 0.4f, Waveform::Triangle, 0.35f)),
                at);
            // Off the beat, the third and the fifth take turns, both an octave up (7 + 12 = 19).
            // Over root 48 the bar plays 64, 67, 64, 67. The last pad starts at 7.75 seconds and
            // ends at 7.97, so a length above 0.25 would run past the loop.
            int pad = beat % 2 == 0 ? third + 12 : root + 19;
            engine::synth::MixInto(
                out, ToneSamples(Blip(Note(pad), Note(pad), 0.22f, Waveform::Sine, 0.12f)),
                at + kBeat * 0.5f);
        }
    }
    const int melody[16] = {76, 79, 84, 79, 76, 72, 74, 76, 77, 76, 74, 72, 74, 79, 77, 74};
    for (int i = 0; i < 16; ++i) {
        float hz = Note(melody[i]);
        engine::synth::MixInto(out, ToneSamples(Blip(hz, hz, 0.36f, Waveform::Square, 0.1f)),
                               i * kBeat);
    }
    // Fixes the track at exactly 16 beats of samples, cutting a longer tail or filling with
    // silence, so that each repeat starts on the beat.
    out.resize(static_cast<size_t>(16 * kBeat * engine::synth::kSampleRate));
    engine::synth::Normalize(out, 0.6f);
    return out;
}

using Maker = Samples (*)();
// The order here is the order of SoundNames and of registration. A new entry is enough to have an
// effect synthesised, registered and listed.
const std::vector<std::pair<std::string, Maker>>& Effects() {
    static const std::vector<std::pair<std::string, Maker>> effects = {
        {"key_pickUp", KeyPickUp},
        {"key_UIReveal", KeyUIReveal},
        {"UI_shop_select_slot", ShopSelectSlot},
        {"UI_shop_category", ShopCategory},
        {"UI_skin_progress", SkinProgress},
        {"chest_open", ChestOpen},
        {"chestRoom_open", ChestRoomOpen},
        {"chestRoom_showKeys", ChestRoomShowKeys},
        {"moneyGet", MoneyGet},
        {"giftJump", GiftJump},
        {"giftOpen", GiftOpen},
        {"exposedGift_show", ExposedGiftShow},
        {"treasure_open", TreasureOpen},
        {"eat", Eat},
        {"coin", Coin},
        {"wallBreak", WallBreak},
        {"jump", Jump},
        {"win", Win},
        {"fail", Fail},
        {"click", Click},
    };
    return effects;
}

std::shared_ptr<engine::AudioClip> Make(const std::string& name, Samples samples, float peak) {
    // The overall level is settled here, so the amplitudes in the makers mainly balance the layers
    // within one sound.
    engine::synth::Normalize(samples, peak);
    return engine::synth::MakeClip(name, std::move(samples));
}

// Synthesised once per process; registering again only hands them out.
const std::vector<std::shared_ptr<engine::AudioClip>>& AllClips() {
    static const std::vector<std::shared_ptr<engine::AudioClip>> clips = [] {
        std::vector<std::shared_ptr<engine::AudioClip>> c;
        for (const auto& [name, make] : Effects())
            c.push_back(Make(name, make(), 0.8f));
        c.push_back(Make(kMainMusic, MainMusic(), 0.6f));
        return c;
    }();
    return clips;
}
}  // namespace

const std::vector<std::string>& SoundNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& [name, make] : Effects())
            n.push_back(name);
        return n;
    }();
    return names;
}

const std::vector<std::string>& MusicNames() {
    static const std::vector<std::string> names = {kMainMusic};
    return names;
}

void RegisterSounds() {
    // A clip already registered under the same name is left in place, and only the gaps are
    // filled.
    for (const auto& clip : AllClips())
        if (!engine::Resources::Get<engine::AudioClip>(clip->name()))
            engine::Resources::Register<engine::AudioClip>(clip->name(), clip);
}

}  // namespace Content
