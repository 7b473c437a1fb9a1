/*
 * Enters the service components into a type registry, each under the name by which data files call
 * for it. The registry passed in is the only thing the calls share.
 */
#include "services/ServicesTypes.h"

#include "services/LevelLengthTimer.h"
#include "services/MyAds.h"
#include "services/MyAnalytics.h"
#include "services/MyApplovin.h"
#include "services/MyAppsFlyer.h"
#include "services/MyDownloadSDKSettings.h"
#include "services/MyFacebookAnalytics.h"
#include "services/MyFlurry.h"
#include "services/MyGameAnalytics.h"
#include "services/MyIronSource.h"
#include "services/MySuperSonic.h"
#include "services/MyTenjin.h"

namespace Gameplay {

void RegisterServicesTypes(Platform::TypeRegistry& registry) {
    // The text is the name used in data, so renaming a class must leave it as it is, or the data
    // that names the type no longer matches.
    registry.AddComponent<MyAnalytics>("MyAnalytics");
    registry.AddComponent<LevelLengthTimer>("LevelLengthTimer");
    registry.AddComponent<MyGameAnalytics>("MyGameAnalytics");
    registry.AddComponent<MyFacebookAnalytics>("MyFacebookAnalytics");
    registry.AddComponent<MyAppsFlyer>("MyAppsFlyer");
    registry.AddComponent<MyFlurry>("MyFlurry");
    registry.AddComponent<MyTenjin>("MyTenjin");
    registry.AddComponent<MyDownloadSDKSettings>("MyDownloadSDKSettings");
    registry.AddComponent<MyAds>("MyAds");
    registry.AddComponent<MyIronSource>("MyIronSource");
    registry.AddComponent<MySuperSonic>("MySuperSonic");
    registry.AddComponent<MyApplovin>("MyApplovin");
}

}  // namespace Gameplay
