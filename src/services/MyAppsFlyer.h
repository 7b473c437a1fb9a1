#pragma once
// Configuration of AppsFlyer attribution: the developer key and the iOS app id. Holds them
// only; nothing is forwarded, and neither is ever written to the log.
#include <string>

#include "platform/Component.h"
#include "platform/TypeBuilder.h"

namespace Gameplay {

class MyAppsFlyer : public Platform::Component {
public:
    /// Authored fields, for the data loader.
    static void Describe(Platform::TypeBuilder<MyAppsFlyer>& t);

    /// Starts the service; nothing to start here.
    void Init() {}

    /// Developer key of the AppsFlyer account.
    const std::string& DevKey() const { return devKey; }
    /// The iOS app id (digits only).
    const std::string& AppIdIos() const { return appIdIos; }
    /// Whether the service runs in its debug mode.
    bool IsDebug() const { return isDebug; }
    /// Whether remote configuration is asked for.
    bool RemoteConfig() const { return remoteConfig; }

private:
    std::string devKey;
    std::string appIdIos = "Number Only";
    bool isDebug = false;
    bool remoteConfig = false;
};

}  // namespace Gameplay
