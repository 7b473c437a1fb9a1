/*
 * Puts process-wide state held in statics back to its starting values, one owner after another, so
 * that a test does not inherit what an earlier one in the same process left behind.
 */
#include "flow/ResetStaticState.h"

#include "events/GameInput.h"
#include "events/GlobalEventsMaitenance.h"
#include "progress/Statistics.h"
#include "services/LevelLengthTimer.h"
#include "services/MyAds.h"
#include "services/MyAnalytics.h"
#include "services/MyApplovin.h"
#include "ui/ColorManager.h"
#include "ui/PlaceholderJournal.h"

namespace Gameplay {

void ResetStaticState() {
    Statistics::Coins = 0;
    ColorManager::ResetInstance();
    PlaceholderJournal::Clear();
    GlobalEventsMaitenance::ResetForTests();
    GameInput::ResetStaticEvents();
    MyAnalytics::ResetStaticState();
    LevelLengthTimer::ResetStaticState();
    MyAds::ResetStaticState();
    MyApplovin::ResetStaticState();
}

}  // namespace Gameplay
