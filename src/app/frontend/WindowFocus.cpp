/*
 * Saves preferences as focus flips from held to lost.
 */
#include "app/frontend/WindowFocus.h"

#include "app/frontend/FrontEndServices.h"

namespace App {

bool WindowFocus::Lose() {
    if (!focused) return false;
    // Blocks further saves until Gain() runs.
    focused = false;
    SavePreferences();
    return true;
}

}  // namespace App
