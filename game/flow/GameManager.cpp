/*
 * Runs a scene's flow from three hooks and a set of named operations. onCreate places the player,
 * onStart reads stored progress and look sensitivity, and onFrame watches for failed scene loads
 * and stops time during an advert. Apart from ToMenu, which loads at once, the operations that
 * change scene share one pattern: show the loading panel, start a routine that waits briefly, then
 * ask the scene loader for the scene. levelmanager and PortalIndex go through the store, which is
 * how they reach the next scene's GameManager.
 */
#include "game/flow/GameManager.h"

#include <cmath>
#include <limits>

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/store/store.h"
#include "engine/ui/slider.h"
#include "game/common/keys.h"
#include "game/common/names.h"
#include "game/common/objects.h"
#include "game/common/tags.h"
#include "game/flow/InterstitialAd.h"

namespace vorgo {

void GameManager::onCreate() {
    if (GameObject* ads = world().findWithTag(tags::AdController)) {
        AdController = ads;
        interstitial_ = ads->getComponent<InterstitialAd>();
    }
    Store* store = world().services().store;
    if (store && store->hasKey(keys::PortalIndex)) PortalIndex = store->getInt(keys::PortalIndex);

    GameObject* player = world().findWithTag(tags::Player);
    Player = player;
    if (!player) return;
    // The rig is switched off while it is moved, and on again after.
    player->setActive(false);
    // With 3 spawn points, index 2 takes the last one, while 3 or -1 falls back to entry 0. An
    // empty list, or a chosen entry that refers to no object, leaves the player where the scene
    // put it.
    GameObject* spawn = nullptr;
    if (PortalIndex >= 0 && PortalIndex < static_cast<int>(SpawnPoint.size()))
        spawn = SpawnPoint[PortalIndex].get();
    else if (!SpawnPoint.empty())
        spawn = SpawnPoint[0].get();
    if (spawn) {
        player->transform().setPosition(spawn->transform().position());
        player->transform().setRotation(spawn->transform().rotation());
    }
    player->setActive(true);
}

void GameManager::onStart() {
    Store* store = world().services().store;
    if (store && store->hasKey(keys::levelmanager)) levelmanager = store->getInt(keys::levelmanager);
    if (store && store->hasKey(keys::newGameStarted)) newGameStarted = store->getInt(keys::newGameStarted);

    // The slider's own setting is the default, and a usable stored value replaces it below. The
    // slider is then set to the result, so both agree.
    looksens = sliderValue();
    // A NaN or infinite sensitivity (a hand-edited store) would freeze or spin the view: absent.
    if (store && store->hasKey(keys::looksens) && std::isfinite(store->getFloat(keys::looksens)))
        looksens = store->getFloat(keys::looksens);
    // Taking the count here means that onFrame reacts only to loads that fail from now on.
    if (const SceneLoader* scenes = world().services().scenes) failedLoadsSeen_ = scenes->failedLoads();
    setSliderValue(looksens);

    // startNewGameNow stores the 1, so Continue stays hidden until a game has been started.
    if (ContinueButton) setShown(ContinueButton, newGameStarted == 1);
    BonusLevelMenuLoad();
}

void GameManager::onFrame() {
    const Services& s = world().services();
    // A scene that fails to load leaves this one running: the loading panel comes down and
    // the controls come back (the engine says on screen why).
    if (s.scenes && s.scenes->failedLoads() != failedLoadsSeen_) {
        // The count is taken over before anything else, so one failure is handled in one frame and
        // not again in the next.
        failedLoadsSeen_ = s.scenes->failedLoads();
        if (GameObject* loading = Loading.get(); loading && loading->activeSelf()) {
            setShown(Loading, false);
            // While paused the controls stay hidden; Resume brings them back.
            if (!paused) setShown(Controls, true);
        }
    }
    // Wiping every stored key on one press is a developer's tool, not a player's.
    if (s.input && s.settings.debugKeys && s.input->getKeyDown("L") && s.store) s.store->deleteAll();

    bool duckArena = s.scenes && s.scenes->currentName() == scenes::BonusLevel2;
    // Past this line timeScale is rewritten each frame, to 0 under an advert and to 1 otherwise.
    // Without the early return on paused, the next frame would undo Pause. In the second bonus
    // level, and where no pause menu is set, this method leaves timeScale alone.
    if (duckArena || paused || !pauseMenu) return;
    if (adShowing()) {
        setShown(pauseMenu, true);
        world().time().timeScale = 0;
    } else {
        setShown(pauseMenu, false);
        world().time().timeScale = 1;
    }
}

bool GameManager::adShowing() const {
    InterstitialAd* ad = interstitial_.get();
    return ad && ad->isShowing();
}

// Without a slider this gives back the current looksens, so callers can assign the result without
// a check.
float GameManager::sliderValue() const {
    GameObject* o = SensSlider.get();
    Slider* s = o ? o->getComponent<Slider>() : nullptr;
    return s ? s->value : looksens;
}

void GameManager::setSliderValue(float v) {
    GameObject* o = SensSlider.get();
    if (Slider* s = o ? o->getComponent<Slider>() : nullptr) s->setValue(v);
}

// ---- story ----

void GameManager::nextLevel() {
    if (!noAd) world().log().info("Ad Here");
    setShown(Controls, false);
    setShown(Loading, true);
    startRoutine(nextDelay());
}

// The scene to load comes from the current scene's index and not from levelmanager: from scene 4
// it is scene 5, whatever the level index. The raised level index is stored before the load, so
// that the next scene's onStart can read it.
Routine GameManager::nextDelay() {
    co_await wait(0.1);
    // A stored index can be anything; the largest one stays where it is instead of overflowing.
    if (levelmanager < std::numeric_limits<int>::max()) ++levelmanager;
    if (Store* store = world().services().store) {
        store->setInt(keys::levelmanager, levelmanager);
        store->flush();
    }
    if (auto* scenes = world().services().scenes) scenes->loadScene(scenes->currentIndex() + 1);
}

void GameManager::AreaLevel() {
    setShown(Controls, false);
    setShown(Loading, true);
    startRoutine(AreaDelay());
}

// Sets the progress to a fixed point: level index 1 and scene 2, in keeping with the rule that
// level index L stands for scene L + 1.
Routine GameManager::AreaDelay() {
    co_await wait(0.1);
    levelmanager = 1;
    if (Store* store = world().services().store) {
        store->setInt(keys::levelmanager, 1);
        store->flush();
    }
    if (auto* scenes = world().services().scenes) scenes->loadScene(2);
}

void GameManager::LevelManagerSave() {
    if (Store* store = world().services().store) {
        store->setInt(keys::levelmanager, levelmanager);
        store->flush();
    }
}

// LevelPortal sets the field just before it calls this; onCreate in the next scene reads the key
// back to choose the spawn point.
void GameManager::PortalIndexSave() {
    if (Store* store = world().services().store) {
        store->setInt(keys::PortalIndex, PortalIndex);
        store->flush();
    }
}

// Reloads the current scene and leaves the store as it is, so onCreate places the player by the
// last stored portal index.
void GameManager::Restart() {
    setShown(Loading, true);
    ShowAd();
    startRoutine(restartDelay());
}

Routine GameManager::restartDelay() {
    co_await wait(0.1);
    if (auto* scenes = world().services().scenes) scenes->loadScene(scenes->currentIndex());
}

void GameManager::ShowAd() {
    if (InterstitialAd* ad = interstitial_.get()) ad->ShowAd();
}

// Only the level index goes back to 0. The other keys, such as the bonus unlocks and the
// sensitivity, stay, unlike in startNewGameNow.
void GameManager::LevelRestore() {
    levelmanager = 0;
    if (Store* store = world().services().store) {
        store->setInt(keys::levelmanager, 0);
        store->flush();
    }
    ShowAd();
}

// ---- menu ----

void GameManager::newGame() {
    // Once a game has been started the panel asks first, and newGameYes or newGameNo carries on
    // from there, so stored progress is not wiped on a single press.
    if (newGameStarted != 0) {
        setShown(newGamePanel, true);
        return;
    }
    startNewGameNow();
}

void GameManager::newGameYes() { startNewGameNow(); }

void GameManager::newGameNo() { setShown(newGamePanel, false); }

// The wipe must come before newGameStarted is written, or it would erase that key too. It takes
// every stored key, including the sensitivity and the bonus unlocks. No level index is stored
// afterwards, so until one is saved onStart leaves levelmanager as it finds it.
void GameManager::startNewGameNow() {
    levelmanager = 0;
    Store* store = world().services().store;
    if (store) store->deleteAll();
    newGameStarted = 1;
    if (store) {
        store->setInt(keys::newGameStarted, 1);
        store->flush();
    }
    setShown(Loading, true);
    startRoutine(StartNewGame());
}

Routine GameManager::StartNewGame() {
    co_await wait(0.25);
    if (auto* scenes = world().services().scenes) scenes->loadScene(scenes::Park);
}

void GameManager::clickStart() {
    setShown(Loading, true);
    startRoutine(startDelay());
    // At level index 0 the game starts without an advert; from 1 on, one is requested as soon as
    // the routine has been started.
    if (levelmanager > 0) ShowAd();
}

// Works from the level index alone: 0 loads scene 1, 5 loads scene 6, and 18, the highest
// accepted, loads scene 19.
Routine GameManager::startDelay() {
    co_await wait(0.1);
    // Outside 0..18 nothing loads and the loading panel stays.
    if (levelmanager >= 0 && levelmanager <= 18)
        if (auto* scenes = world().services().scenes) scenes->loadScene(levelmanager + 1);
}

void GameManager::StartBonusLevel1() { startBonusLevel(keys::BonusLevelSave, scenes::BonusLevel); }

void GameManager::StartBonusLevel2() { startBonusLevel(keys::BonusLevelSave2, scenes::BonusLevel2); }

// A bonus level is open when its key exists, whatever the value; BonusLevelSaver writes it when
// the level is reached. A missing key, or no store at all, counts as locked: the hint in entry 2
// is shown if the list has one, and nothing loads.
void GameManager::startBonusLevel(const char* key, const char* scene) {
    Store* store = world().services().store;
    if (!store || !store->hasKey(key)) {
        if (BonusLevelPanLocks.size() > 2) setShown(BonusLevelPanLocks[2], true);
        return;
    }
    setShown(Loading, true);
    startRoutine(bonusLevelDelay(scene));
    ShowAd();
}

// The name is taken by value so that the coroutine keeps its own copy across the wait.
Routine GameManager::bonusLevelDelay(std::string scene) {
    co_await wait(0.1);
    if (auto* scenes = world().services().scenes) scenes->loadScene(scene);
}

// Only takes locks away. A lock whose key is missing stays as the scene set it, and a list with
// fewer entries is accepted.
void GameManager::BonusLevelMenuLoad() {
    if (BonusLevelPanLocks.empty()) return;
    Store* store = world().services().store;
    if (!store) return;
    if (store->hasKey(keys::BonusLevelSave) && BonusLevelPanLocks.size() > 0) setShown(BonusLevelPanLocks[0], false);
    if (store->hasKey(keys::BonusLevelSave2) && BonusLevelPanLocks.size() > 1) setShown(BonusLevelPanLocks[1], false);
}

void GameManager::BonusLevelHintOff() {
    if (BonusLevelPanLocks.size() > 2) setShown(BonusLevelPanLocks[2], false);
}
void GameManager::BonusLevelPanOn() { setShown(BonusLevelPan, true); }
void GameManager::BonusLevelPanOff() { setShown(BonusLevelPan, false); }

// Setting paused makes onFrame return before its timeScale step, so the 0 set here holds.
void GameManager::Pause() {
    paused = true;
    setShown(Controls, false);
    setShown(pauseMenu, true);
    world().time().timeScale = 0;
}

// With paused cleared, onFrame decides again: if an advert is still up, it stops time and shows
// the pause menu on its next run.
void GameManager::Resume() {
    paused = false;
    world().time().timeScale = 1;
    setShown(pauseMenu, false);
    setShown(Controls, true);
}

void GameManager::ToMenu() {
    // A call from the pause menu arrives with time stopped, so it is set running before the load.
    world().time().timeScale = 1;
    if (auto* scenes = world().services().scenes) scenes->loadScene(scenes::MainMenu);
}

void GameManager::Exit() {
    if (auto* p = world().services().platform) p->quit();
    else world().requestQuit();
}

void GameManager::CreditsOn() { setShown(Credits, true); }
void GameManager::CreditsOff() { setShown(Credits, false); }
void GameManager::SettingsOn() { setShown(Settings, true); }
// Moving the slider does not change looksens until the panel closes; here it is read, kept and
// stored. Without a slider the current value is stored again.
void GameManager::SettingsOff() {
    setShown(Settings, false);
    looksens = sliderValue();
    if (Store* store = world().services().store) {
        store->setFloat(keys::looksens, looksens);
        store->flush();
    }
}
void GameManager::NewsOn() { setShown(News, true); }
void GameManager::NewsOff() { setShown(News, false); }
void GameManager::AdBlockerOn() { setShown(AdBlocker, true); }
void GameManager::AdBlockerOff() { setShown(AdBlocker, false); }

// A name that is missing from the settings, or has an empty address, opens nothing, so a link can
// be turned off there without touching its button.
void GameManager::openLink(const char* name) {
    const auto& links = world().services().settings.links;
    auto it = links.find(name);
    if (it == links.end() || it->second.empty()) return;
    if (auto* p = world().services().platform) p->openUrl(it->second);
}

void GameManager::MoreGamesAndroid() { openLink("MoreGamesAndroid"); }
void GameManager::MoreGamesIOS() { openLink("MoreGamesIOS"); }
void GameManager::PrivacyPolicy() { openLink("PrivacyPolicy"); }
void GameManager::Twitter() { openLink("Twitter"); }
void GameManager::Reddit() { openLink("Reddit"); }
void GameManager::Facebook() { openLink("Facebook"); }
void GameManager::Vk() { openLink("Vk"); }
void GameManager::TikTok() { openLink("TikTok"); }
void GameManager::Instagram() { openLink("Instagram"); }

} // namespace vorgo

namespace {
using vorgo::GameManager;
const vorgo::Registration reg = vorgo::registerComponent<GameManager>("GameManager", [](auto& t) {
    t.field("pauseMenu", &GameManager::pauseMenu);
    t.field("Controls", &GameManager::Controls);
    t.field("Loading", &GameManager::Loading);
    t.field("ContinueButton", &GameManager::ContinueButton);
    t.field("newGamePanel", &GameManager::newGamePanel);
    t.field("levelmanager", &GameManager::levelmanager);
    t.field("Credits", &GameManager::Credits);
    t.field("Settings", &GameManager::Settings);
    t.field("News", &GameManager::News);
    t.field("AdBlocker", &GameManager::AdBlocker);
    t.field("BonusLevelPan", &GameManager::BonusLevelPan);
    t.field("BonusLevelPanLocks", &GameManager::BonusLevelPanLocks);
    t.field("SensSlider", &GameManager::SensSlider);
    t.field("noAd", &GameManager::noAd);
    t.field("PortalIndex", &GameManager::PortalIndex);
    t.field("SpawnPoint", &GameManager::SpawnPoint);
    t.field("paused", &GameManager::paused);
    t.field("looksens", &GameManager::looksens);
    t.field("newGameStarted", &GameManager::newGameStarted);
    t.field("Player", &GameManager::Player);
    t.field("AdController", &GameManager::AdController);
    // Each row has the same shape, no arguments and no result, so one member-pointer type fits the
    // whole table and a new operation of that shape needs just a row. The strings are what callers
    // by name use, so changing one cuts them off.
    const std::pair<const char*, void (GameManager::*)()> ops[] = {
        {"nextLevel", &GameManager::nextLevel},         {"AreaLevel", &GameManager::AreaLevel},
        {"LevelManagerSave", &GameManager::LevelManagerSave}, {"PortalIndexSave", &GameManager::PortalIndexSave},
        {"Restart", &GameManager::Restart},             {"ShowAd", &GameManager::ShowAd},
        {"newGame", &GameManager::newGame},             {"newGameYes", &GameManager::newGameYes},
        {"newGameNo", &GameManager::newGameNo},         {"clickStart", &GameManager::clickStart},
        {"StartBonusLevel1", &GameManager::StartBonusLevel1}, {"StartBonusLevel2", &GameManager::StartBonusLevel2},
        {"BonusLevelPanOn", &GameManager::BonusLevelPanOn},   {"BonusLevelPanOff", &GameManager::BonusLevelPanOff},
        {"BonusLevelHintOff", &GameManager::BonusLevelHintOff}, {"BonusLevelMenuLoad", &GameManager::BonusLevelMenuLoad},
        {"Pause", &GameManager::Pause},                 {"Resume", &GameManager::Resume},
        {"LevelRestore", &GameManager::LevelRestore},   {"ToMenu", &GameManager::ToMenu},
        {"Exit", &GameManager::Exit},                   {"CreditsOn", &GameManager::CreditsOn},
        {"CreditsOff", &GameManager::CreditsOff},       {"SettingsOn", &GameManager::SettingsOn},
        {"SettingsOff", &GameManager::SettingsOff},     {"NewsOn", &GameManager::NewsOn},
        {"NewsOff", &GameManager::NewsOff},             {"AdBlockerOn", &GameManager::AdBlockerOn},
        {"AdBlockerOff", &GameManager::AdBlockerOff},   {"MoreGamesAndroid", &GameManager::MoreGamesAndroid},
        {"MoreGamesIOS", &GameManager::MoreGamesIOS},   {"PrivacyPolicy", &GameManager::PrivacyPolicy},
        {"Twitter", &GameManager::Twitter},             {"Reddit", &GameManager::Reddit},
        {"Facebook", &GameManager::Facebook},           {"Vk", &GameManager::Vk},
        {"TikTok", &GameManager::TikTok},               {"Instagram", &GameManager::Instagram},
    };
    for (auto& [name, fn] : ops) t.op(name, fn);
});
} // namespace
