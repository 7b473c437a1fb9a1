#pragma once
// The input catcher: a widget whose image takes the pointer and reports down, up and move
// through three static events. The bus's OnGameInputEnable decides whether taps reach it or
// pass through to what lies behind.
#include "events/GlobalEventRecords.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Image.h"
#include "platform/PointerHandler.h"
#include "platform/TypeBuilder.h"

namespace Gameplay {

namespace GameInputDetail {

/// Hears the widget's pointer and hands it on under other names: the catcher's own names for
/// these moments are its static events.
class PointerRelay : public Platform::PointerHandler {
public:
    void OnPointerDown(const Platform::Vec2&) override { PointerDown(); }
    void OnPointerUp(const Platform::Vec2&) override { PointerUp(); }
    void OnPointerMove(const Platform::Vec2&) override { PointerMove(); }

    virtual void PointerDown() = 0;
    virtual void PointerUp() = 0;
    virtual void PointerMove() = 0;
};

}  // namespace GameInputDetail

class GameInput : public Platform::Component, public GameInputDetail::PointerRelay {
public:
    /// No authored fields; the catcher's image is the Image on its own object.
    static void Describe(Platform::TypeBuilder<GameInput>& t);

    /// Raised when a pointer goes down on the catcher.
    static Platform::Event<GameInput> OnPointerDown;
    /// Raised when a pointer goes up.
    static Platform::Event<GameInput> OnPointerUp;
    /// Raised when a pointer moves.
    static Platform::Event<GameInput> OnPointerMove;

    /// Raises OnPointerDown; the widget's pointer-down calls it.
    void PointerDown() override;
    /// Raises OnPointerUp; the widget's pointer-up calls it.
    void PointerUp() override;
    /// Raises OnPointerMove; the widget's pointer-move calls it.
    void PointerMove() override;

protected:
    void OnEnable() override;

private:
    void GlobalEvents_OnGameInputEnable(OnGameInputEnable record);

    Platform::Ref<Platform::Image> _image;
};

}  // namespace Gameplay
