/*
 * Ties the AppsFlyer settings to their data names, which can differ in case from the member names.
 */
#include "services/MyAppsFlyer.h"

namespace Gameplay {

void MyAppsFlyer::Describe(Platform::TypeBuilder<MyAppsFlyer>& t) {
    t.Field("devKey", &MyAppsFlyer::devKey);
    t.Field("appIdIOs", &MyAppsFlyer::appIdIos);
    t.Field("isDebug", &MyAppsFlyer::isDebug);
    t.Field("remoteConfig", &MyAppsFlyer::remoteConfig);
}

}  // namespace Gameplay
