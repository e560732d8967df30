// The spine of every scene: places the player at the portal's spawn point, runs the
// main menu, pauses, restarts, and moves the story from scene to scene. Owns the
// level index L: Continue loads scene index L + 1.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace vorgo {

class InterstitialAd;

class GameManager : public Component {
public:
    // Per-object settings
    ObjectRef pauseMenu, Controls, Loading, ContinueButton, newGamePanel;
    int levelmanager = 0;
    ObjectRef Credits, Settings, News, AdBlocker, BonusLevelPan;
    std::vector<ObjectRef> BonusLevelPanLocks;  // lock of level 1, lock of level 2, still-locked hint
    ObjectRef SensSlider;
    bool noAd = false;
    int PortalIndex = 0;
    std::vector<ObjectRef> SpawnPoint;
    bool paused = false;

    // Run-time state
    float looksens = 0;
    int newGameStarted = 0;
    ObjectRef Player, AdController;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    void nextLevel();
    void AreaLevel();
    void LevelManagerSave();
    void PortalIndexSave();
    void Restart();
    void ShowAd();

    void newGame();
    void newGameYes();
    void newGameNo();
    void clickStart();
    void StartBonusLevel1();
    void StartBonusLevel2();
    void BonusLevelPanOn();
    void BonusLevelPanOff();
    void BonusLevelHintOff();
    void BonusLevelMenuLoad();
    void Pause();
    void Resume();
    void LevelRestore();
    void ToMenu();
    void Exit();
    void CreditsOn();
    void CreditsOff();
    void SettingsOn();
    void SettingsOff();
    void NewsOn();
    void NewsOff();
    void AdBlockerOn();
    void AdBlockerOff();
    void MoreGamesAndroid();
    void MoreGamesIOS();
    void PrivacyPolicy();
    void Twitter();
    void Reddit();
    void Facebook();
    void Vk();
    void TikTok();
    void Instagram();

    bool adShowing() const;

private:
    Routine StartNewGame();
    Routine startDelay();
    Routine nextDelay();
    Routine AreaDelay();
    Routine restartDelay();
    Routine bonusLevelDelay(std::string scene);
    void startNewGameNow();
    void startBonusLevel(const char* key, const char* scene);
    void openLink(const char* name);
    float sliderValue() const;
    void setSliderValue(float v);

    ComponentRef<InterstitialAd> interstitial_;
    int failedLoadsSeen_ = 0;
};

} // namespace vorgo
