#pragma once
// Engine-internal: the live sources, advanced once a frame by the audio hook.

namespace engine {

class AudioSource;

class AudioSources {
  public:
    static void Register(AudioSource* source);
    static void Unregister(AudioSource* source);
    // Advances every source by the frame's unscaled time; the hook calls it.
    static void Step();
};

}  // namespace engine
