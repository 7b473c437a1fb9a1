#pragma once
// Configuration of the SuperSonic ad network: one API key per store. Holds them only; never logged.
#include <string>

#include "platform/Component.h"
#include "platform/TypeBuilder.h"

namespace Gameplay {

class MySuperSonic : public Platform::Component {
public:
    /// Authored fields, for the data loader.
    static void Describe(Platform::TypeBuilder<MySuperSonic>& t);

    /// API key for iOS builds.
    const std::string& ApiKeyIos() const { return apiKeyIos; }
    /// API key for Google Play builds.
    const std::string& ApiKeyGooglePlay() const { return apiKeyGooglePlay; }

private:
    std::string apiKeyIos;
    std::string apiKeyGooglePlay;
};

}  // namespace Gameplay
