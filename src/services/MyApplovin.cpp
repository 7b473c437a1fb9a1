/*
 * Ties the AppLovin settings to their data names and hands the three shared ad unit ids to the
 * run's statics, with a reset that empties them.
 */
#include "services/MyApplovin.h"

#include "platform/RunState.h"

namespace Gameplay {

std::string MyApplovin::_interstitialAdUnitId;
std::string MyApplovin::_rewardedAdUnitId;
std::string MyApplovin::_bannerAdUnitId;

// Must stay below the three strings: statics in one file are made in order, and registering uses
// them.
const bool MyApplovin::RUN_STATICS = Platform::RunStatics::Register(
    [] {
        _interstitialAdUnitId.clear();
        _rewardedAdUnitId.clear();
        _bannerAdUnitId.clear();
    },
    _interstitialAdUnitId, _rewardedAdUnitId, _bannerAdUnitId);

void MyApplovin::Describe(Platform::TypeBuilder<MyApplovin>& t) {
    t.Field("isDebug", &MyApplovin::isDebug);
    t.Field("maxSdkKey", &MyApplovin::maxSdkKey);
    t.Field("iOSInterID", &MyApplovin::iosInterId);
    t.Field("iOSRewardID", &MyApplovin::iosRewardId);
    t.Field("iOSBannerID", &MyApplovin::iosBannerId);
    // This spelling is the name in the data; changing it would part the field from its authored
    // value.
    t.Field("andorindInterId", &MyApplovin::androidInterId);
    t.Field("androidRewardId", &MyApplovin::androidRewardId);
    t.Field("androidBannerId", &MyApplovin::androidBannerId);
    t.Field("bannerAutoShow", &MyApplovin::bannerAutoShow);
    t.Field("_rewardedCurrentName", &MyApplovin::rewardedCurrentName);
}

}  // namespace Gameplay
