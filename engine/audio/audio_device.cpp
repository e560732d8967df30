#include "engine/audio/audio_device.h"

#include <algorithm>

#include <SDL.h>
#include <dlfcn.h>

namespace vorgo {

namespace {

// ALSA prints its own lines on stderr while SDL probes a machine without a sound card;
// the one line we report says all a player needs. SDL loads libasound itself, so the
// handler is set through the same shared library, which stays loaded for that reason.
extern "C" void silentAlsa(const char*, int, const char*, int, const char*, ...) {}

void quietAlsa() {
    static const bool done = [] {
        void* lib = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (!lib) return false;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler"))) set(&silentAlsa);
        return true;
    }();
    (void)done;
}

} // namespace

AudioDevice::AudioDevice(DeviceFeed::Levels levels, size_t maxFrames) : feed_(levels), maxFrames_(maxFrames) {}

std::unique_ptr<AudioDevice> AudioDevice::open(std::string& error, Options o) {
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("cannot start SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    const int callbackFrames = std::clamp(o.callbackFrames, 64, 8192);
    DeviceFeed::Levels levels;
    levels.maxTarget = size_t(std::max(o.maxLatency, 0.01) * kMixRate);
    levels.target = std::min(levels.maxTarget, size_t(std::max(o.targetLatency, 0.0) * kMixRate));
    levels.resume = std::min(levels.maxTarget, size_t(std::max(o.startLatency, 0.0) * kMixRate));
    levels.step = size_t(0.02 * kMixRate);
    // The fade a gap gets; never more than a quarter of a callback.
    levels.fade = std::min<size_t>(256, size_t(callbackFrames) / 4);
    std::unique_ptr<AudioDevice> d(new AudioDevice(levels, levels.maxTarget));

    SDL_AudioSpec want{}, have{};
    want.freq = kMixRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = Uint16(callbackFrames);
    want.callback = [](void* self, Uint8* stream, int len) { callback(self, stream, len); };
    want.userdata = d.get();
    // No changes allowed: SDL converts to whatever the card wants, our side stays fixed.
    d->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (d->device_ == 0) {
        error = std::string("cannot open an audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    if (const char* name = SDL_GetCurrentAudioDriver()) d->driver_ = name;
    SDL_PauseAudioDevice(d->device_, 0);
    return d;
}

AudioDevice::~AudioDevice() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_); // waits for a running callback to return
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

size_t AudioDevice::space() const {
    size_t queued = feed_.queued();
    return queued >= maxFrames_ ? 0 : maxFrames_ - queued;
}

void AudioDevice::write(const float* stereo, size_t frames) { feed_.write(stereo, frames); }

void AudioDevice::callback(void* self, uint8_t* stream, int len) {
    static_cast<AudioDevice*>(self)->feed_.fill(reinterpret_cast<float*>(stream), size_t(len) / (2 * sizeof(float)));
}

} // namespace vorgo
