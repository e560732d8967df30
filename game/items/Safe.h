// The keypad safe: six digits (1 to 9) entered one by one through its keypad's buttons;
// the sixth right digit opens its door. A wrong digit starts the count again and is not
// taken as the first digit of a new try.
#pragma once

#include <vector>

#include "engine/core/component.h"

namespace vorgo {

class Safe : public Component {
public:
    // Per-object settings
    std::vector<int> CorrectPassword;          // the code, six digits
    std::vector<int> EnterPassword{0, 0, 0, 0, 0, 0}; // the digits entered so far

    // State
    int IndexPass = 0; // right digits so far; 6: open
    int Number = 0;    // the digit just pressed, set by the caller

    static constexpr int kDigits = 6;

    // Takes Number as the next digit.
    void EnterPass();
};

} // namespace vorgo
