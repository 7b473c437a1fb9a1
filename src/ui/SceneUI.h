#pragma once
// Holder of the three screens; hides all three on its first frame.
#include "platform/Component.h"
#include "platform/TypeBuilder.h"

namespace Gameplay {

class GameScreen;
class CompleteScreen;
class LosingScreen;

class SceneUI : public Platform::Component {
public:
    /// Authored fields and their limits, for the data loader.
    static void Describe(Platform::TypeBuilder<SceneUI>& t);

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
