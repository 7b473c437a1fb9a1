#pragma once
// The one reset point of the game's static state, for tests.

namespace Gameplay {

/// Coins back to 0, no colour-set chooser registered, the placeholder journal emptied, the
/// event bus without listeners, the facades as at a fresh program start.
void ResetStaticState();

}  // namespace Gameplay
