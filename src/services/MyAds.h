#pragma once
// Stands between the game and an ad network. Toward the game: interstitials (allowed only once
// a timer has run out), rewarded videos (with a reward flag passed back) and a banner. Toward
// the network: hooks an adapter replaces with its own calls, and feedback operations it calls
// back. Ad activity is reported through MyAnalytics::AdsEvent. No adapter is attached in this
// game, so the hooks do nothing and only the interstitial timer runs on its own.
#include <functional>
#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/TypeBuilder.h"

namespace Gameplay {

class MyAds : public Platform::Component {
public:
    /// Seconds of game time the interstitial timer runs after the facade's first frame, by default.
    static constexpr float DEFAULT_FIRST_TIMER = 120.0f;
    /// Seconds it runs after each closed ad, by default.
    static constexpr float DEFAULT_LOOP_TIMER = 60.0f;

    /// Authored fields: interstitialFirstTimer, interstitialLoopTimer (seconds), interstitialAutoShow.
    static void Describe(Platform::TypeBuilder<MyAds>& t);

    // --- hooks an ad-network adapter replaces (each does nothing until then) ---

    /// Shows the banner.
    static std::function<void()> BannerShowAction;
    /// Hides the banner.
    static std::function<void()> BannerHideAction;
    /// Shows an interstitial.
    static std::function<void()> InterstitialShowAction;
    /// Shows a rewarded video for the given place name.
    static std::function<void(std::string)> RewardedShowAction;

    /// Raised on every rewarded-video load report.
    static Platform::Event<MyAds> OnRewardedLoaded;

    // --- toward the game ---

    /// Asks for an interstitial; `interstitialClosed` (may be empty) runs once it has closed,
    /// or at once when none can be shown now.
    static void InterstitialShow(std::function<void()> interstitialClosed);
    /// Be told when a rewarded video is ready: at once if one is, else on every later load.
    static void RewardedEnable(const Platform::Delegate<>& rewardedLoaded);
    template <class C, class B>
    static void RewardedEnable(C* object, void (B::*fn)()) { RewardedEnable(Platform::Delegate<>::Bind(object, fn)); }
    /// Stop being told (the last equal subscription goes).
    static void RewardedDisable(const Platform::Delegate<>& rewardedLoaded);
    template <class C, class B>
    static void RewardedDisable(C* object, void (B::*fn)()) { RewardedDisable(Platform::Delegate<>::Bind(object, fn)); }
    /// Asks for a rewarded video for `placeName`; `rewardedClosed` (may be empty) gets whether
    /// the reward was earned. Ignored, callback and all, while an ad is showing.
    static void RewardedShow(std::function<void(bool)> rewardedClosed, std::string_view placeName);
    /// Runs the banner hooks.
    static void BannerShow();
    static void BannerHide();

    // --- feedback from the adapter ---

    /// The interstitial started (true) or failed to start (false).
    static void InterstitialShowFeedback(bool result);
    /// The interstitial was closed.
    void InterstitialClosed();
    /// An ad failed to show, with the network's error code.
    void FailedToShow(std::string_view errorCode);
    /// A rewarded video has loaded.
    static void RewardedLoaded();
    /// The rewarded video started (true) or failed to start (false).
    static void RewardedShowFeedback(bool result);
    /// The reward was earned at `placeName`.
    static void RewardedReward(std::string_view placeName);
    /// The rewarded video was closed.
    void RewardedClosed();

    // --- state, for the game and the tests ---

    /// The first MyAds created while none was alive; empty when there is none.
    static MyAds* Instance() { return instance.Get(); }
    /// A rewarded video is ready.
    static bool IsRewardedLoaded() { return _isRewardedLoaded; }
    /// An ad is on screen, or was asked for and has not closed.
    static bool IsShowingAds() { return _isShowingAds; }
    /// The interstitial timer has run out.
    static bool InterstitialTimerOver() { return _interstitialTimerOver; }
    /// Seconds of the timer after the first frame and after each closed ad.
    float InterstitialFirstTimer() const { return interstitialFirstTimer; }
    void SetInterstitialFirstTimer(float seconds) { interstitialFirstTimer = seconds; }
    float InterstitialLoopTimer() const { return interstitialLoopTimer; }
    void SetInterstitialLoopTimer(float seconds) { interstitialLoopTimer = seconds; }
    /// Whether an interstitial shows by itself each time the timer runs out.
    bool InterstitialAutoShow() const { return interstitialAutoShow; }
    void SetInterstitialAutoShow(bool value) { interstitialAutoShow = value; }

protected:
    void Awake() override;
    void Start() override;

private:
    void RestartInterstitialTimer(float seconds);
    Platform::Routine InterstitialTimer(float delay);

    static Platform::Ref<MyAds> instance;
    static bool _isRewardedLoaded;
    static std::function<void()> _interstitialClosed;
    static std::function<void(bool)> _rewardedClosed;
    static bool _isShowingAds;
    static bool _interstitialTimerOver;
    static bool _gotReward;
    // The state of a fresh program start, hooks and events included; registered with the run's
    // statics (platform/RunState.h) by RUN_STATICS.
    static void ResetStaticState();
    static const bool RUN_STATICS;

    float interstitialFirstTimer = DEFAULT_FIRST_TIMER;
    float interstitialLoopTimer = DEFAULT_LOOP_TIMER;
    bool interstitialAutoShow = false;
};

}  // namespace Gameplay
