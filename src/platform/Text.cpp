/*
 * Lists the label's fields under their data names and adds a check on the font size.
 */
#include "platform/Text.h"

#include "platform/TypeBuilder.h"

namespace Platform {

void Text::Describe(TypeBuilder<Text>& t) {
    t.Field("text", &Text::text);
    t.Field("fontSize", &Text::fontSize);
    t.Field("color", &Text::color);
    t.Field("alignment", &Text::alignment);
    t.Limit([](const Text& x, DataIssues& issues) {
        // Negated so that NaN fails too.
        if (!(x.fontSize > 0.0f)) issues.Fail("/fontSize", "a size above zero reference pixels is expected");
    });
}

}  // namespace Platform
