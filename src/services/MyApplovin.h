#pragma once
// Configuration of the AppLovin ad network: the SDK key and the ad unit ids per store. Holds
// them only; no key or id is ever written to the log.
#include <string>

#include "platform/Component.h"
#include "platform/TypeBuilder.h"

namespace Gameplay {

class MyApplovin : public Platform::Component {
public:
    /// Authored fields, for the data loader.
    static void Describe(Platform::TypeBuilder<MyApplovin>& t);

    /// Ad unit ids in use, shared by every instance (empty until an adapter picks its store's).
    static const std::string& InterstitialAdUnitId() { return _interstitialAdUnitId; }
    static const std::string& RewardedAdUnitId() { return _rewardedAdUnitId; }
    static const std::string& BannerAdUnitId() { return _bannerAdUnitId; }

    /// Whether the network runs in its debug mode.
    bool IsDebug() const { return isDebug; }
    /// SDK key of the account.
    const std::string& MaxSdkKey() const { return maxSdkKey; }
    /// Interstitial ad unit on iOS.
    const std::string& IosInterId() const { return iosInterId; }
    /// Rewarded ad unit on iOS.
    const std::string& IosRewardId() const { return iosRewardId; }
    /// Banner ad unit on iOS.
    const std::string& IosBannerId() const { return iosBannerId; }
    /// Interstitial ad unit on Android (the data name is spelled so).
    const std::string& AndroidInterId() const { return androidInterId; }
    /// Rewarded ad unit on Android.
    const std::string& AndroidRewardId() const { return androidRewardId; }
    /// Banner ad unit on Android.
    const std::string& AndroidBannerId() const { return androidBannerId; }
    /// Whether the banner shows by itself.
    bool BannerAutoShow() const { return bannerAutoShow; }
    /// Place name of the rewarded video being shown.
    const std::string& RewardedCurrentName() const { return rewardedCurrentName; }

private:
    bool isDebug = false;
    std::string maxSdkKey;
    std::string iosInterId;
    std::string iosRewardId;
    std::string iosBannerId;
    std::string androidInterId;
    std::string androidRewardId;
    std::string androidBannerId;
    bool bannerAutoShow = false;
    std::string rewardedCurrentName;
    static std::string _interstitialAdUnitId;
    static std::string _rewardedAdUnitId;
    static std::string _bannerAdUnitId;
    // Registers the three ids with the run's statics (platform/RunState.h): empty at every start.
    static const bool RUN_STATICS;
};

}  // namespace Gameplay
