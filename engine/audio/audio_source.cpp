/*
 * Lets scene objects play sound by passing settings and commands on to a SoundSource held by the
 * world's mixer. AudioSource reaches it through src(), which on first use creates the mixer source
 * and registers the component with the AudioSystem; without that system a local SoundSource keeps
 * the settings. The system calls beforeMix on registered sources ahead of mixing, and lostSystem
 * when it is destroyed before them. The listener's static functions act on the whole world's
 * sound.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/core/reflect.h"

namespace vorgo {

SoundSource& AudioSource::src() const {
    // The lookup happens once: if the world has no audio system at the first call, this source
    // stays on local_ even when one is added later.
    if (!looked_) {
        looked_ = true;
        system_ = world().services().audio;
        if (system_) {
            handle_ = system_->mixer().createSource();
            SoundSource& s = *system_->mixer().source(handle_);
            s = local_; // whatever was set before (nothing plays yet)
            s.setEnabled(false); // until its object is switched on
            system_->attach(const_cast<AudioSource*>(this));
        }
    }
    // The handle is resolved anew on each call; local_ stands in when the mixer has no source for
    // it.
    if (system_)
        if (SoundSource* s = system_->mixer().source(handle_)) return *s;
    return local_;
}

AudioSource::~AudioSource() {
    if (!system_) return;
    system_->mixer().destroySource(handle_);
    system_->detach(this);
}

// Clearing system_ keeps the destructor away from a mixer that is gone. As looked_ stays true,
// src() answers with the fresh local_ from now on.
void AudioSource::lostSystem() {
    system_ = nullptr;
    handle_ = {};
    local_ = SoundSource{};
}

void AudioSource::setClip(std::string name) {
    clipName_ = std::move(name);
    // src() is evaluated before the argument (C++17 order), so even on the first call system_ is
    // already looked up when it is tested here.
    src().setClip(system_ ? system_->clip(clipName_, gameObject().path()) : nullptr);
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) return;
    SoundSource& s = src();
    s.setEnabled(true); // a sibling may play us before our own switch-on step
    s.play();
}

void AudioSource::stop() { src().stop(); }

void AudioSource::unPause() {
    // Without this check a stopped source would start, since play() also begins a clip.
    if (src().paused()) src().play();
}

void AudioSource::playOneShot(const std::string& clip, float volumeScale) {
    if (!isActiveAndEnabled() || !system_) return;
    src().setEnabled(true);
    src().playOneShot(system_->clip(clip, gameObject().path()), volumeScale);
}

// Called for its side effect: a source with no field set still gets its mixer source and is
// registered.
void AudioSource::onCreate() { src(); }

void AudioSource::onActivate() {
    SoundSource& s = src();
    s.setEnabled(true);
    if (playOnAwake_ && s.clip()) {
        // Starting from the beginning means that a position set earlier through time is dropped
        // here.
        s.setTime(0);
        s.play();
    }
}

void AudioSource::onDeactivate() { src().setEnabled(false); }

void AudioSource::beforeMix() {
    SoundSource& s = src();
    if (s.spatial() > 0) s.setPosition(transform().position());
}

AudioListener::~AudioListener() {
    if (system_) system_->detach(this);
}

void AudioListener::onCreate() {
    system_ = world().services().audio;
    if (system_) system_->attach(this);
}

void AudioListener::setPause(World& world, bool paused) {
    if (AudioSystem* a = world.services().audio) a->pauseAll(paused);
}

bool AudioListener::pause(const World& world) {
    const AudioSystem* a = world.services().audio;
    return a && a->pausedAll();
}

void AudioListener::setVolume(World& world, float volume) {
    if (AudioSystem* a = world.services().audio) a->setMasterVolume(volume);
}

float AudioListener::volume(const World& world) {
    const AudioSystem* a = world.services().audio;
    return a ? a->masterVolume() : 1.0f;
}

namespace {

const Registration sourceReg = registerComponent<AudioSource>("AudioSource", [](auto& t) {
    t.property("clip", &AudioSource::clip, &AudioSource::setClip);
    t.property("playOnAwake", &AudioSource::playOnAwake, &AudioSource::setPlayOnAwake);
    t.property("loop", &AudioSource::loop, &AudioSource::setLoop);
    t.property("volume", &AudioSource::volume, &AudioSource::setVolume);
    t.property("pitch", &AudioSource::pitch, &AudioSource::setPitch);
    t.property("mute", &AudioSource::mute, &AudioSource::setMute);
    t.property("spatialBlend", &AudioSource::spatialBlend, &AudioSource::setSpatialBlend);
    t.property("minDistance", &AudioSource::minDistance, &AudioSource::setMinDistance);
    t.property("maxDistance", &AudioSource::maxDistance, &AudioSource::setMaxDistance);
    t.property("ignoreListenerPause", &AudioSource::ignoreListenerPause, &AudioSource::setIgnoreListenerPause);
    t.property("time", &AudioSource::time, &AudioSource::setTime);
    t.property("isPlaying", &AudioSource::isPlaying);
    t.property("length", &AudioSource::clipLength);
    t.op("Play", &AudioSource::play);
    t.op("Stop", &AudioSource::stop);
    t.op("Pause", &AudioSource::pause);
    t.op("UnPause", &AudioSource::unPause);
    // The cast picks the one-argument overload, which plays at a volume scale of 1.
    t.op("PlayOneShot", static_cast<void (AudioSource::*)(const std::string&)>(&AudioSource::playOneShot));
});

const Registration listenerReg = registerComponent<AudioListener>("AudioListener", [](auto&) {});

} // namespace
} // namespace vorgo
