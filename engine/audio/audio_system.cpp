/*
 * Ties the clips, the mixer and the optional sound card to one world. Construction loads the
 * clips, opens the device if asked, then joins the world's systems and services, where the sound
 * components find it and attach themselves. Each lateFrame hands the mixer current positions and
 * moves it on, with or without a device. Attached components are held as plain pointers, so they
 * detach when destroyed, and the destructor tells those still attached to let go.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"

namespace vorgo {

AudioSystem::AudioSystem(World& world, AudioOptions options) : world_(world) {
    clips_.setDeferred(!options.device); // without sound only lengths matter, and only of what plays
    // Both bank settings are made before loadClips so that they already hold while clips load.
    clips_.setCacheFolder(options.cacheFolder);
    loadClips(options.clipFolder);
    reportCache();
    if (options.device) {
        std::string error;
        device_ = AudioDevice::open(error);
        if (device_) mixer_.setOutput(device_.get());
        else world_.log().diag("audio: playing without sound: " + error);
    }
    world_.addSystem(this);
    world_.services().audio = this;
}

AudioSystem::~AudioSystem() {
    // Sources that outlive us fall back to standing still.
    for (AudioSource* s : std::vector<AudioSource*>(sources_)) s->lostSystem();
    for (AudioListener* l : listeners_) l->lostSystem();
    // Another AudioSystem may have taken the service slot since; its entry must stay.
    if (world_.services().audio == this) world_.services().audio = nullptr;
    world_.removeSystem(this);
    // The mixer holds a plain pointer to the device, so it lets go before the device is destroyed.
    mixer_.setOutput(nullptr);
    device_.reset();
}

void AudioSystem::loadClips(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (folder.empty()) return;
    if (!fs::is_directory(folder, ec)) {
        world_.log().diag("audio: no clip folder " + folder.string());
        return;
    }
    for (const auto& e : clips_.loadRecipeFolder(folder.string())) world_.log().diag("audio: " + e.message());
    std::vector<fs::path> wavs;
    // Kept apart from ec, which ends the loop: an entry whose type can't be read is skipped and
    // the rest are still listed.
    std::error_code entry;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(entry) && it->path().extension() == ".wav") wavs.push_back(it->path());
    // Directory order is unspecified; sorting makes the load order, and so the order of messages,
    // repeatable.
    std::sort(wavs.begin(), wavs.end());
    // The clip is named after the file without its extension: door.wav becomes "door".
    for (const auto& w : wavs)
        if (std::string err = clips_.loadWav(w.string(), w.stem().string()); !err.empty())
            world_.log().diag("audio: " + err);
}

const AudioClip* AudioSystem::clip(std::string_view name, std::string_view where) {
    if (name.empty()) return nullptr;
    std::string n(name);
    const AudioClip* c = clips_.find(n);
    // Collected right after the lookup and before either return, so problems are logged whether or
    // not the clip was found.
    for (const auto& e : clips_.takeRenderErrors()) world_.log().diag("audio: " + e.message());
    reportCache();
    if (c) return c;
    if (std::find(missing_.begin(), missing_.end(), n) == missing_.end()) {
        missing_.push_back(n);
        std::string at = where.empty() ? "" : " (" + std::string(where) + ")";
        world_.log().diag("audio: no clip named '" + n + "'" + at);
    }
    return nullptr;
}

void AudioSystem::reportCache() {
    // The clips are good either way; the line says why a start was slow.
    for (const auto& p : clips_.takeCacheProblems()) world_.log().diag("audio: clip cache: " + p + " (rendered anew)");
}

void AudioSystem::attach(AudioSource* s) { sources_.push_back(s); }
void AudioSystem::detach(AudioSource* s) { std::erase(sources_, s); }
void AudioSystem::attach(AudioListener* l) { listeners_.push_back(l); }
void AudioSystem::detach(AudioListener* l) { std::erase(listeners_, l); }

void AudioSystem::lateFrame() {
    // The ears sit on the first listener that is switched on; without one, at the origin.
    for (AudioListener* l : listeners_)
        if (l->isActiveAndEnabled()) {
            const Transform& t = l->transform();
            mixer_.setListener(t.position(), t.right());
            break;
        }
    // Sources push their positions before update, so this step is mixed with where things stand
    // now, not a frame ago.
    for (AudioSource* s : sources_) s->beforeMix();
    mixer_.update(world_.time().unscaledDeltaTime);
}

} // namespace vorgo
