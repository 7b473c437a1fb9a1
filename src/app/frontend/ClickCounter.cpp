/*
 * Counts clicks, shows the new total on the label when there is one, and logs it either way.
 */
#include "app/frontend/ClickCounter.h"

#include <string>

#include "platform/Services.h"

namespace App {

void ClickCounter::OnPointerClick(const Platform::Vec2&) {
    ++clicks;
    const std::string text = "Clicked " + std::to_string(clicks) + (clicks == 1 ? " time" : " times");
    if (Platform::Text* t = label.Get()) t->SetString(text);
    Platform::Log("demo: " + text);
}

}  // namespace App
