#include "engine/audio/audio_device.h"

#include <algorithm>
#include <cstring>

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

AudioDevice::AudioDevice(size_t ringSamples, size_t startFrames, size_t maxFrames)
    : ring_(ringSamples), startFrames_(startFrames), maxFrames_(maxFrames) {}

std::unique_ptr<AudioDevice> AudioDevice::open(std::string& error, Options o) {
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("cannot start SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    size_t maxFrames = size_t(std::max(o.maxLatency, 0.01) * kMixRate);
    size_t startFrames = std::min(maxFrames, size_t(std::max(o.startLatency, 0.0) * kMixRate));
    std::unique_ptr<AudioDevice> d(new AudioDevice((maxFrames + 1024) * 2, startFrames, maxFrames));

    SDL_AudioSpec want{}, have{};
    want.freq = kMixRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = Uint16(std::clamp(o.callbackFrames, 64, 8192));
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
    size_t queued = ring_.size() / 2;
    return queued >= maxFrames_ ? 0 : std::min(maxFrames_ - queued, ring_.space() / 2);
}

void AudioDevice::write(const float* stereo, size_t frames) {
    ring_.write(stereo, std::min(frames, ring_.space() / 2) * 2); // whole frames only
}

void AudioDevice::callback(void* self, uint8_t* stream, int len) {
    static_cast<AudioDevice*>(self)->fill(reinterpret_cast<float*>(stream), size_t(len) / (2 * sizeof(float)));
}

void AudioDevice::fill(float* out, size_t frames) {
    size_t got = 0;
    if (!primed_ && ring_.size() / 2 >= std::max<size_t>(startFrames_, 1)) primed_ = true;
    if (primed_) {
        got = ring_.read(out, frames * 2) / 2;
        if (got < frames) {
            primed_ = false;
            underruns_.fetch_add(1, std::memory_order_relaxed);
        }
    }
    std::memset(out + got * 2, 0, (frames - got) * 2 * sizeof(float));
    played_.fetch_add(got, std::memory_order_relaxed);
}

} // namespace vorgo
