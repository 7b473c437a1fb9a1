#pragma once
// Configuration of Flurry analytics: one API key per store. Holds them only; never logged.
#include <string>

#include "platform/Component.h"
#include "platform/TypeBuilder.h"

namespace Gameplay {

class MyFlurry : public Platform::Component {
public:
    /// Authored fields, for the data loader.
    static void Describe(Platform::TypeBuilder<MyFlurry>& t);

    /// API key for Android builds.
    const std::string& FlurryAndroidApiKey() const { return flurryAndroidApiKey; }
    /// API key for iOS builds.
    const std::string& FlurryIosApiKey() const { return flurryIosApiKey; }

private:
    std::string flurryAndroidApiKey;
    std::string flurryIosApiKey;
};

}  // namespace Gameplay
