#pragma once
// Demo only: a button that counts its clicks on a label.
#include "platform/Component.h"
#include "platform/PointerHandler.h"
#include "platform/Text.h"

namespace App {

class ClickCounter : public Platform::Component, public Platform::PointerHandler {
public:
    void SetLabel(Platform::Text* value) { label = Platform::Ref<Platform::Text>(value); }
    int Clicks() const { return clicks; }
    void OnPointerClick(const Platform::Vec2& position) override;

private:
    Platform::Ref<Platform::Text> label;
    int clicks = 0;
};

}  // namespace App
