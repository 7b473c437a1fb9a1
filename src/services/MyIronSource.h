#pragma once
// Configuration of the IronSource ad network: one app key per store. Holds them only; never logged.
#include <string>

#include "platform/Component.h"
#include "platform/TypeBuilder.h"

namespace Gameplay {

class MyIronSource : public Platform::Component {
public:
    /// Authored fields, for the data loader.
    static void Describe(Platform::TypeBuilder<MyIronSource>& t);

    /// App key for iOS builds.
    const std::string& AppKeyIos() const { return appKeyIos; }
    /// App key for Google Play builds.
    const std::string& AppKeyGooglePlay() const { return appKeyGooglePlay; }
    /// Whether the network runs in its debug mode.
    bool IsDebug() const { return isDebug; }

private:
    std::string appKeyIos;
    std::string appKeyGooglePlay;
    bool isDebug = true;
};

}  // namespace Gameplay
