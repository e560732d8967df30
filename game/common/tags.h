// Tags that several parts of the game test.
#pragma once

namespace vorgo::tags {

inline constexpr const char* Untagged = "Untagged";
inline constexpr const char* Player = "Player";
inline constexpr const char* Enemy = "Enemy";
inline constexpr const char* GameManager = "GameManager";
inline constexpr const char* AdController = "AdController";
inline constexpr const char* MainCamera = "MainCamera";
// The same string as names::Controls, but this one is for tag tests and that one for searches by
// name.
inline constexpr const char* Controls = "Controls";
inline constexpr const char* Waypoint = "Waypoint";
inline constexpr const char* ViewDirectionMarker = "ViewDirectionMarker";
inline constexpr const char* EnemySpawner = "EnemySpawner";
// The fist accepts this tag or PlayerBullet and ignores the rest.
inline constexpr const char* Throwing = "Throwing";
inline constexpr const char* ThrowBullet = "ThrowBullet";
inline constexpr const char* Bullet = "Bullet";
inline constexpr const char* PlayerBullet = "PlayerBullet";
inline constexpr const char* EnemyBullet = "EnemyBullet";
inline constexpr const char* ExplosionForPlayer = "ExplosionForPlayer";
inline constexpr const char* ExplosionForEnemy = "ExplosionForEnemy";
// LittleDuckBonus counts the objects with this tag against the controller's limit; a muscle duck
// without it would not be counted.
inline constexpr const char* MuscleDuckBonus = "MuscleDuckBonus";
inline constexpr const char* LittleDuckBonus = "LittleDuckBonus";
// Serves twice: little ducks collect their waypoints by it at start, and entering a collider that
// carries it makes them choose the next one.
inline constexpr const char* WaypointLittleDuck = "WaypointLittleDuck";
// Explosion lifts these with 25 to 35 instead of 10 to 20.
inline constexpr const char* Bone = "Bone";
inline constexpr const char* WoodFloor = "WoodFloor";
inline constexpr const char* GrassFloor = "GrassFloor";
inline constexpr const char* StoneFloor = "StoneFloor";
inline constexpr const char* GroundFloor = "GroundFloor";
inline constexpr const char* Water = "Water";
inline constexpr const char* River = "River";
inline constexpr const char* Inventory = "Inventory";     // the collectables album
inline constexpr const char* Collectable = "Collectable";

} // namespace vorgo::tags
