#pragma once
// Demo only: a button that counts its clicks on a label.
#include "platform/Component.h"
#include "platform/PointerHandler.h"
#include "platform/Text.h"
#include "platform/TypeBuilder.h"

namespace App {

class ClickCounter : public Platform::Component, public Platform::PointerHandler {
public:
    /// The label that shows the count; null shows it nowhere.
    void SetLabel(Platform::Text* value) { label = Platform::Ref<Platform::Text>(value); }
    /// Clicks so far.
    int Clicks() const { return clicks; }
    /// Counts one click (position in pixels, unused).
    void OnPointerClick(const Platform::Vec2& position) override;

    /// Authored fields: label.
    static void Describe(Platform::TypeBuilder<ClickCounter>& t) { t.Field("label", &ClickCounter::label); }

private:
    Platform::Ref<Platform::Text> label;
    int clicks = 0;
};

}  // namespace App
