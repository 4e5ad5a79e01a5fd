#pragma once
// The audio output. `Init` opens the sound device; when none opens (headless,
// CI, no sound server) or when asked to, the silent backend runs instead. Both
// keep the same state and clocks: sources advance with the game's unscaled
// time, end and loop the same way, only the silent one makes no sound.

#include "engine/core/object.h"

namespace engine {

class Mixer;

enum class AudioBackend { Auto, Device, Silent };

class Audio {
  public:
    // Returns the backend in use: Device or Silent. Auto and Device fall back
    // to Silent with a log line when no device opens.
    static AudioBackend Init(AudioBackend wanted = AudioBackend::Auto);
    static void Shutdown();
    // Silent until a device is opened.
    static AudioBackend backend();
    static int outputFrequency();
    static int outputChannels();

    // Engine use: the voices behind every source.
    static Mixer& mixer();
};

// The ears of the scene: the global volume and pause of every source.
class AudioListener : public Component {
  public:
    static float volume();
    static void SetVolume(float volume);  // clamped to 0..1
    static bool pause();
    static void SetPause(bool paused);
};

}  // namespace engine
