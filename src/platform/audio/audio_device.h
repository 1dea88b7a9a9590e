#pragma once
// An output device that pulls mixed samples from the mixer on its own thread (the sound card).
// Without one the mixer runs its null device itself.

#include <memory>
#include <string>

namespace platform {

class Mixer;

class Audio_device {
  public:
    virtual ~Audio_device() = default;
    // True once the device has stopped working (unplugged, driver failure).
    virtual bool lost() const = 0;
};

struct Audio_device_result {
    std::unique_ptr<Audio_device> device;
    // Why no device could be opened; empty on success.
    std::string error;
};

// The default SDL audio output, stereo float at the mixer's rate (SDL converts when the card
// wants another format). The device calls mixer.mix on SDL's audio thread until it is destroyed.
Audio_device_result open_sdl_audio_device(Mixer& mixer);

}  // namespace platform
