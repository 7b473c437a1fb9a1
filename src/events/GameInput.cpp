#include "events/GameInput.h"

#include "events/GlobalEvents.h"
#include "events/RenewEvent.h"
#include "platform/RunState.h"

namespace Gameplay {

Platform::Event<GameInput> GameInput::OnPointerDown;
Platform::Event<GameInput> GameInput::OnPointerUp;
Platform::Event<GameInput> GameInput::OnPointerMove;

namespace {
// Defined after the three events in this file, so it runs after they are made: each starts with
// its one callback that does nothing.
const bool RUN_STATICS = Platform::RunStatics::Register(
    [] {
        RenewStaticEvent(GameInput::OnPointerDown);
        RenewStaticEvent(GameInput::OnPointerUp);
        RenewStaticEvent(GameInput::OnPointerMove);
    },
    GameInput::OnPointerDown, GameInput::OnPointerUp, GameInput::OnPointerMove);
}  // namespace

void GameInput::Describe(Platform::TypeBuilder<GameInput>&) {}

void GameInput::OnEnable() {
    _image = Object().GetComponent<Platform::Image>();
    // Never undone: each enabling adds one more subscription, as the catcher always did.
    GlobalEvents<OnGameInputEnable>::Happened.Subscribe(this, &GameInput::GlobalEvents_OnGameInputEnable);
}

void GameInput::GlobalEvents_OnGameInputEnable(OnGameInputEnable record) {
    if (Platform::Image* image = _image.Get()) image->SetPointerTarget(record.Flag);
}

void GameInput::PointerDown() { OnPointerDown.Raise(); }

void GameInput::PointerUp() { OnPointerUp.Raise(); }

void GameInput::PointerMove() { OnPointerMove.Raise(); }

}  // namespace Gameplay
