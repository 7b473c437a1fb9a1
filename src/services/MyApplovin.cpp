#include "services/MyApplovin.h"

namespace Gameplay {

std::string MyApplovin::_interstitialAdUnitId;
std::string MyApplovin::_rewardedAdUnitId;
std::string MyApplovin::_bannerAdUnitId;

void MyApplovin::ResetStaticState() {
    _interstitialAdUnitId.clear();
    _rewardedAdUnitId.clear();
    _bannerAdUnitId.clear();
}

void MyApplovin::Describe(Platform::TypeBuilder<MyApplovin>& t) {
    t.Field("isDebug", &MyApplovin::isDebug);
    t.Field("maxSdkKey", &MyApplovin::maxSdkKey);
    t.Field("iOSInterID", &MyApplovin::iosInterId);
    t.Field("iOSRewardID", &MyApplovin::iosRewardId);
    t.Field("iOSBannerID", &MyApplovin::iosBannerId);
    t.Field("andorindInterId", &MyApplovin::androidInterId);
    t.Field("androidRewardId", &MyApplovin::androidRewardId);
    t.Field("androidBannerId", &MyApplovin::androidBannerId);
    t.Field("bannerAutoShow", &MyApplovin::bannerAutoShow);
    t.Field("_rewardedCurrentName", &MyApplovin::rewardedCurrentName);
}

}  // namespace Gameplay
