// Object names and scene names that several parts of the game look for.
#pragma once

namespace vorgo::names {

inline constexpr const char* FPSController = "FPSController";
inline constexpr const char* FirstPersonCharacter = "FirstPersonCharacter";
inline constexpr const char* PlayerView = "PlayerView";
inline constexpr const char* InteractiveControls = "InteractiveControls";
inline constexpr const char* ActionButton = "ActionButton";
inline constexpr const char* Controls = "Controls";
inline constexpr const char* AIThirdPersonController = "AIThirdPersonController";
// DuckOrder and LittleDuckBonus look for this name once, at start. If the scene's object is called
// something else, the order does nothing and little ducks do not turn by the frame check.
inline constexpr const char* DuckController = "DuckController";
inline constexpr const char* SpawnLittleDuck = "SpawnLittleDuck";
inline constexpr const char* CutScenes = "CutScenes";
inline constexpr const char* AfterCrash = "AfterCrash";

} // namespace vorgo::names

namespace vorgo::scenes {

// The value differs from the constant's name; "Menu" is the scene below.
inline constexpr const char* MainMenu = "MenuUpd1";
inline constexpr const char* Menu = "Menu";
inline constexpr const char* Park = "Park";
inline constexpr const char* ShedAndArea = "Shed and Area";
inline constexpr const char* House1Floor = "House1Floor";
inline constexpr const char* House2Floor = "House2Floor";
// inArena compares the whole name, so "BonusLevel 2" does not count as the cannon arena.
inline constexpr const char* BonusLevel = "BonusLevel";
inline constexpr const char* BonusLevel2 = "BonusLevel 2";

} // namespace vorgo::scenes
