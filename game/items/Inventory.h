// The items the player carries: seven flags on the player rig, 1 held, 0 not. They pass
// to the next scene only through the stored settings.
#pragma once

#include "engine/core/component.h"

namespace vorgo {

class Inventory : public Component {
public:
    int CrowBar = 0;
    int GarageKey = 0;
    int HairPin = 0;
    int Canister = 0;
    int GardenScissors = 0;
    int DamagedHand = 0;   // not an item: the hand is hurt and bandaged
    int MysteryKey = 0;

    void onCreate() override;

    void garageKey();
    void crowBar();
    void hairPin();
    void canister();
    void gardenScissors();
    void DamageHand();
    // The one item stored the moment it is taken.
    void mysteryKey();
    void SaveInventory();

private:
    int* flag(int keyIndex);
};

} // namespace vorgo
