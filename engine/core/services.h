// The few services a run owns, reached through the World. Back ends live in other
// modules; core only names them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace vorgo {

class Store;
class Input;
class AdService;
class PhysicsSystem;
class AudioSystem;
class NavSystem;
class UiSystem;
class GameObject;
class World;
struct RenderSettings;
class DebugDraw;

// Scene management as the game sees it. Loads happen at the end of the frame.
class SceneLoader {
public:
    virtual ~SceneLoader() = default;
    virtual void loadScene(int index) = 0;
    virtual void loadScene(std::string_view name) = 0;
    virtual int currentIndex() const = 0;
    virtual const std::string& currentName() const = 0;
    virtual int sceneCount() const = 0;
    // How many loads have failed so far (a scene with errors is not loaded; the current one
    // stays): whoever put up a loading panel takes it down when this moves on.
    virtual int failedLoads() const { return 0; }
};

// What the device offers beyond the scene.
class Platform {
public:
    virtual ~Platform() = default;
    virtual void openUrl(std::string_view url) = 0;
    // Language of the device as an ISO 639-1 code ("en", "ru", "zh", ...).
    virtual std::string deviceLanguage() const = 0;
    virtual void quit() = 0;
    virtual bool isEditor() const { return false; }
    // Keeps one numeric switch of this installation (a RuntimeSettings value such as
    // "renderScale") for the next start; false where there is nowhere to keep it or the
    // writing failed (the value still holds for this run).
    virtual bool saveOption(std::string_view name, double value) {
        (void)name, (void)value;
        return false;
    }
};

// Which controls the player rigs use.
enum class ControlScheme {
    Scene,    // each rig as its scene sets it (tests, tools)
    Desktop,  // keyboard axes and the mouse on the look panel; the joystick hidden
    Touch,    // the on-screen joystick and look panel
};

// Switches of this installation, apart from the stored progress.
struct RuntimeSettings {
    bool debugKeys = false;   // keys that wipe progress (L, B) only work when on
    bool adsEnabled = true;
    bool headless = false;
    ControlScheme controls = ControlScheme::Scene;
    // The share of the window's width and height the 3D view is drawn at (0.5 to 1): less
    // for machines that cannot draw every pixel in time. The UI stays sharp.
    float renderScale = 1.0f;
    std::map<std::string, std::string> links; // link buttons' web pages, by operation name; empty opens nothing
};

struct Services {
    Store* store = nullptr;
    Input* input = nullptr;
    SceneLoader* scenes = nullptr;
    Platform* platform = nullptr;
    AdService* ads = nullptr;
    RenderSettings* render = nullptr;   // the scene's fog and ambient light (engine/render)
    DebugDraw* debug = nullptr;         // debug lines for the next drawn frame (engine/render)
    PhysicsSystem* physics = nullptr; // set by the physics system while it lives
    AudioSystem* audio = nullptr; // sound (engine/audio); without it sources stay silent and still
    NavSystem* nav = nullptr;   // navigation mesh and agents (engine/nav)
    UiSystem* ui = nullptr;     // pointer routing and hit tests (engine/ui), while it lives
    RuntimeSettings settings;
    std::string language;       // ISO 639-1 code of the language the game's texts show; empty: English
};

// A scene object template: a tree of objects that can be spawned.
class Template {
public:
    virtual ~Template() = default;
    virtual const std::string& path() const = 0;
    // Builds the tree, not yet live, under `parent` (or as a root).
    virtual GameObject* build(World& world, GameObject* parent) const = 0;
};
using TemplateRef = std::shared_ptr<const Template>;

} // namespace vorgo
