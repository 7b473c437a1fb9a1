#include "flow/ResetStaticState.h"

#include "flow/Statistics.h"
#include "ui/ColorManager.h"
#include "ui/PlaceholderJournal.h"

namespace Gameplay {

void ResetStaticState() {
    Statistics::Coins = 0;
    ColorManager::ResetInstance();
    PlaceholderJournal::Clear();
}

}  // namespace Gameplay
