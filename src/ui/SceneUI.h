#pragma once
// Holder of the three screens; hides all three on its first frame.
#include "platform/Component.h"

namespace Gameplay {

class GameScreen;
class CompleteScreen;
class LosingScreen;

class SceneUI : public Platform::Component {
public:
    Gameplay::GameScreen* GameScreen() const { return gameScreen.Get(); }
    Gameplay::CompleteScreen* CompleteScreen() const { return completeScreen.Get(); }
    Gameplay::LosingScreen* LosingScreen() const { return losingScreen.Get(); }
    /// Authored links, for scenes built in code.
    void SetScreens(Gameplay::GameScreen* game, Gameplay::CompleteScreen* complete, Gameplay::LosingScreen* losing);

protected:
    void Start() override;

private:
    Platform::Ref<Gameplay::GameScreen> gameScreen;
    Platform::Ref<Gameplay::CompleteScreen> completeScreen;
    Platform::Ref<Gameplay::LosingScreen> losingScreen;
};

}  // namespace Gameplay
