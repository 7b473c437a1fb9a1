#pragma once
// A label drawn in its widget's rectangle. Labels never take pointer hits: a tap on a
// button's caption belongs to the button's image underneath.
#include <string>

#include "platform/Component.h"

namespace Platform {

/// Where the text sits inside its rectangle.
enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class Text : public Component {
public:
    /// The characters shown, UTF-8.
    const std::string& String() const { return text; }
    void SetString(std::string value) { text = std::move(value); }
    /// Glyph height in reference pixels; the renderer multiplies it by the canvas scale.
    float FontSize() const { return fontSize; }
    /// Ignored unless positive.
    void SetFontSize(float value) {
        if (value > 0.0f) fontSize = value;
    }
    const Platform::Color& Color() const { return color; }
    void SetColor(const Platform::Color& value) { color = value; }
    TextAlignment Alignment() const { return alignment; }
    void SetAlignment(TextAlignment value) { alignment = value; }

private:
    std::string text;
    float fontSize = 36.0f;
    Platform::Color color;
    TextAlignment alignment = TextAlignment::Center;
};

}  // namespace Platform
