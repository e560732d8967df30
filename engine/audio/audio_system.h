// The sound of a run: the clip bank, the mixer and, in windowed runs, the device. The
// Runtime owns it and puts it in the world's services; AudioSource components reach it
// there.
//
// Timing: the mixer moves on in lateFrame by the frame's unscaled time, so sound goes on
// while the game is paused by a time scale of 0 (the menu music, a click), as the game's
// delayed calls hold. Headless the frame time is the fixed one, so play positions and
// clip ends are repeatable. pauseAll() holds every source except those that ignore it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/clip_bank.h"
#include "engine/audio/mixer.h"
#include "engine/core/world.h"

namespace vorgo {

class AudioDevice;
class AudioSource;
class AudioListener;

struct AudioOptions {
    // Folder of recipe files (*.json) and WAV files (*.wav, named after the file); may be empty.
    std::filesystem::path clipFolder;
    bool device = false; // open the sound card (windowed runs)
    // Where synthesized clips are kept between runs (see ClipCache); empty: memory only.
    std::filesystem::path cacheFolder{};
};

class AudioSystem : public WorldSystem {
public:
    // Loads the clips and opens the device if asked; problems go to the world's diagnostics
    // and never stop the run. Adds itself to the world's systems and services.
    AudioSystem(World& world, AudioOptions options);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    ClipBank& clips() { return clips_; }
    const ClipBank& clips() const { return clips_; }
    // nullptr for an unknown name; reports each unknown name once, saying `where` it was asked for.
    const AudioClip* clip(std::string_view name, std::string_view where = {});
    Mixer& mixer() { return mixer_; }
    bool hasDevice() const { return device_ != nullptr; }

    // Holds all sound where it is (sources that ignore the pause go on).
    void pauseAll(bool paused) { mixer_.pauseAll(paused); }
    bool pausedAll() const { return mixer_.pausedAll(); }
    void setMasterVolume(float v) { mixer_.setMasterVolume(v); }
    float masterVolume() const { return mixer_.masterVolume(); }

    void lateFrame() override;

    // ---- used by AudioSource and AudioListener ----
    void attach(AudioSource* s);
    void detach(AudioSource* s);
    void attach(AudioListener* l);
    void detach(AudioListener* l);

private:
    void loadClips(const std::filesystem::path& folder);
    void reportCache();

    World& world_;
    ClipBank clips_;
    Mixer mixer_;
    std::unique_ptr<AudioDevice> device_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    std::vector<std::string> missing_; // unknown clip names already reported
};

} // namespace vorgo
