/*
 * Links the game, complete and losing screens, from data through Describe or from code through
 * SetScreens, and hides the linked ones in Start. The links have to be set by then, since a screen
 * linked later is not hidden here.
 */
#include "ui/SceneUI.h"

#include "ui/CompleteScreen.h"
#include "ui/GameScreen.h"
#include "ui/LosingScreen.h"

namespace Gameplay {

void SceneUI::SetScreens(Gameplay::GameScreen* game, Gameplay::CompleteScreen* complete,
                         Gameplay::LosingScreen* losing) {
    gameScreen = Platform::Ref<Gameplay::GameScreen>(game);
    completeScreen = Platform::Ref<Gameplay::CompleteScreen>(complete);
    losingScreen = Platform::Ref<Gameplay::LosingScreen>(losing);
}

void SceneUI::Start() {
    // Each screen runs its own override of the instant hide.
    if (gameScreen) gameScreen->Enable(false);
    // Each link is tested alone, so a scene may lack some of the screens.
    if (completeScreen) completeScreen->Enable(false);
    if (losingScreen) losingScreen->Enable(false);
}

void SceneUI::Describe(Platform::TypeBuilder<SceneUI>& t) {
    t.Field("gameScreen", &SceneUI::gameScreen);
    t.Field("completeScreen", &SceneUI::completeScreen);
    t.Field("losingScreen", &SceneUI::losingScreen);
}

}  // namespace Gameplay
