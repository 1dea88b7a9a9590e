/*
 * Opens the default SDL output and lets SDL's audio thread pull blocks straight from the mixer
 * through a callback. The device object owns both the open device and one reference on SDL's audio
 * subsystem, and gives them back in that order.
 */
#include <SDL.h>

#include "platform/audio/audio_device.h"
#include "platform/audio/mixer.h"

namespace platform {
namespace {

class Sdl_audio_device final : public Audio_device {
  public:
    Sdl_audio_device(SDL_AudioDeviceID id) : id_(id) {}
    ~Sdl_audio_device() override {
        // Waits for a running callback, so the mixer is not touched afterwards.
        SDL_CloseAudioDevice(id_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    bool lost() const override { return SDL_GetAudioDeviceStatus(id_) == SDL_AUDIO_STOPPED; }

  private:
    SDL_AudioDeviceID id_;
};

void SDLCALL fill(void* userdata, Uint8* stream, int len) {
    auto* mixer = static_cast<Mixer*>(userdata);
    // A stereo float frame is 8 bytes, so a buffer of 8192 bytes asks for 1024 frames.
    const std::size_t frames = static_cast<std::size_t>(len) / (2 * sizeof(float));
    mixer->mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace

Audio_device_result open_sdl_audio_device(Mixer& mixer) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return {nullptr, SDL_GetError()};
    SDL_AudioSpec want{};
    want.freq = mixer.sample_rate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = fill;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    // Allowing no changes makes SDL convert to the hardware's format, so the callback can rely on
    // stereo floats at the mixer's rate.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        // Copied before the subsystem is shut down, as later SDL calls may overwrite the message.
        std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return {nullptr, error.empty() ? "no audio device" : error};
    }
    // SDL opens devices paused; callbacks begin here.
    SDL_PauseAudioDevice(id, 0);
    return {std::make_unique<Sdl_audio_device>(id), {}};
}

}  // namespace platform
