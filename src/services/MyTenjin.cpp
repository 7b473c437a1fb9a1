/*
 * Ties the Tenjin publisher key to its data name and adds a check of its form, which reports a
 * fault without showing the key.
 */
#include "services/MyTenjin.h"

#include <algorithm>

namespace Gameplay {

void MyTenjin::Describe(Platform::TypeBuilder<MyTenjin>& t) {
    t.Field("publisherKey", &MyTenjin::publisherKey);
    t.Limit([](const MyTenjin& c, Platform::DataIssues& issues) {
        // The message never repeats the key: data faults are printed.
        const std::string& key = c.publisherKey;
        const bool wellFormed = key.size() == PUBLISHER_KEY_LENGTH &&
                                std::all_of(key.begin(), key.end(), [](char ch) {
                                    return (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
                                });
        // An empty key passes as not configured; 31 characters, or 32 with one lower-case letter,
        // fail.
        if (!key.empty() && !wellFormed)
            issues.Fail("/publisherKey", "expected 32 upper-case letters and digits (or nothing)");
    });
}

}  // namespace Gameplay
