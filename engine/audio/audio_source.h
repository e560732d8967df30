// The sound components of a scene.
//
// AudioSource: one clip with a play position, plus one-shots over it. Scene fields: clip
// (a name from the clip bank), playOnAwake, loop, volume, pitch, mute, spatialBlend,
// minDistance, maxDistance, ignoreListenerPause, time (play position, seconds); read-only:
// isPlaying, length (of the clip). Operations: Play, Stop, Pause, UnPause, PlayOneShot.
// A source plays only while it is enabled on an active object: switching it on with
// playOnAwake starts the clip from the beginning, switching it off stops everything.
//
// AudioListener: the ears, usually on the main camera; also the switches of all sound.
#pragma once

#include <string>

#include "engine/audio/mixer.h"
#include "engine/core/component.h"

namespace vorgo {

class AudioSystem;
class AudioClip;

class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    // Setting a clip stops the source and puts its position back to 0.
    void setClip(std::string name);
    std::string clip() const { return clipName_; }
    const AudioClip* clipData() const { return src().clip(); }
    // Seconds the clip lasts; 0 without a clip.
    float clipLength() const { return float(src().clipLength()); }

    // Starts the clip at the current position (a playing clip starts over, a paused one
    // goes on). Does nothing while switched off.
    void play();
    void stop();
    void pause() { src().pause(); }
    void unPause();
    // Plays `clip` once over whatever plays, at volume × volumeScale; the clip stays.
    void playOneShot(const std::string& clip) { playOneShot(clip, 1.0f); }
    void playOneShot(const std::string& clip, float volumeScale);

    bool isPlaying() const { return src().isPlaying(); }
    size_t oneShotsPlaying() const { return src().oneShotCount(); }
    float time() const { return float(src().time()); }
    void setTime(float seconds) { src().setTime(seconds); }

    float volume() const { return src().volume(); }
    void setVolume(float v) { src().setVolume(v); } // clamped to 0..1
    float pitch() const { return src().pitch(); }
    void setPitch(float p) { src().setPitch(p); }
    bool loop() const { return src().loop(); }
    void setLoop(bool l) { src().setLoop(l); }
    bool mute() const { return src().mute(); }
    void setMute(bool m) { src().setMute(m); }
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool p) { playOnAwake_ = p; }
    bool ignoreListenerPause() const { return src().ignoresPause(); }
    void setIgnoreListenerPause(bool i) { src().setIgnoresPause(i); }
    // 0: heard the same everywhere; 1: fades from minDistance to maxDistance.
    float spatialBlend() const { return src().spatial(); }
    void setSpatialBlend(float s) { src().setSpatial(s); }
    float minDistance() const { return src().minDistance(); }
    void setMinDistance(float d) { src().setDistances(d, src().maxDistance()); }
    float maxDistance() const { return src().maxDistance(); }
    void setMaxDistance(float d) { src().setDistances(src().minDistance(), d); }

    void onCreate() override;
    void onActivate() override;
    void onDeactivate() override;

    // ---- used by AudioSystem ----
    void beforeMix();
    void lostSystem();

private:
    SoundSource& src() const;

    mutable AudioSystem* system_ = nullptr;
    mutable bool looked_ = false;
    mutable SourceHandle handle_;
    mutable SoundSource local_; // without an audio system: settings only, nothing moves
    std::string clipName_;
    bool playOnAwake_ = true;
};

class AudioListener : public Component {
public:
    ~AudioListener() override;
    void onCreate() override;

    // All sound of the world: pause holds every source except those that ignore it.
    static void setPause(World& world, bool paused);
    static bool pause(const World& world);
    static void setVolume(World& world, float volume);
    static float volume(const World& world);

    void lostSystem() { system_ = nullptr; } // used by AudioSystem

private:
    AudioSystem* system_ = nullptr;
};

} // namespace vorgo
