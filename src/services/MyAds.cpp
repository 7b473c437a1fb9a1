/*
 * Gates full-screen ads with shared static flags and hands the requests to replaceable hooks. A
 * show request sets _isShowingAds and runs its hook; the adapter then answers through the feedback
 * operations, and the closing ones run the stored callback, clear the flags and restart the
 * interstitial countdown. A start report of false takes the same closing path through the
 * registered instance. Flags and callbacks are static, while the countdown routine and its
 * durations belong to a component.
 */
#include "services/MyAds.h"

#include <utility>

#include "events/RenewEvent.h"
#include "platform/RunState.h"
#include "platform/Services.h"
#include "services/MyAnalytics.h"

namespace Gameplay {

std::function<void()> MyAds::BannerShowAction;
std::function<void()> MyAds::BannerHideAction;
std::function<void()> MyAds::InterstitialShowAction;
std::function<void(std::string)> MyAds::RewardedShowAction;
Platform::Event<MyAds> MyAds::OnRewardedLoaded;
Platform::Ref<MyAds> MyAds::instance;
bool MyAds::_isRewardedLoaded = false;
std::function<void()> MyAds::_interstitialClosed;
std::function<void(bool)> MyAds::_rewardedClosed;
bool MyAds::_isShowingAds = false;
bool MyAds::_interstitialTimerOver = false;
bool MyAds::_gotReward = false;
// Defined after the static fields above, so it runs after they are made.
const bool MyAds::RUN_STATICS = Platform::RunStatics::Register(
    &MyAds::ResetStaticState, BannerShowAction, BannerHideAction, InterstitialShowAction, RewardedShowAction,
    OnRewardedLoaded, instance, _isRewardedLoaded, _interstitialClosed, _rewardedClosed, _isShowingAds,
    _interstitialTimerOver, _gotReward);

namespace {

constexpr std::string_view INTERSTITIAL = "interstitial";
constexpr std::string_view INTERSTITIAL_PLACEMENT = "get_bonus_no_thanks";
constexpr std::string_view REWARDED = "rewarded";
constexpr std::string_view REWARDED_PLACEMENT = "get_more_balls";
constexpr std::string_view AVAILABLE = "video_ads_available";
constexpr std::string_view STARTED = "video_ads_started";
constexpr std::string_view WATCH = "video_ads_watch";

const char* BoolText(bool value) { return value ? "True" : "False"; }

// Any connection counts, mobile data or local network.
bool Connected() {
    // With no reachability service, reports say there is no connection.
    const Platform::NetworkReachability* reachability = Platform::Services::Get().reachability.get();
    return reachability && reachability->Get() != Platform::Reachability::NotReachable;
}

void Report(std::string_view name, std::string_view adType, std::string_view placement) {
    MyAnalytics::AdsEvent(name, adType, placement, {}, Connected());
}

// An adapter may put an empty callable into a hook; an empty hook does nothing, as unset ones do.
template <class Fn, class... Args>
void RunHook(const Fn& hook, Args&&... args) {
    if (hook) hook(std::forward<Args>(args)...);
}

}  // namespace

void MyAds::Describe(Platform::TypeBuilder<MyAds>& t) {
    t.Field("interstitialFirstTimer", &MyAds::interstitialFirstTimer);
    t.Field("interstitialLoopTimer", &MyAds::interstitialLoopTimer);
    t.Field("interstitialAutoShow", &MyAds::interstitialAutoShow);
    t.Limit([](const MyAds& ads, Platform::DataIssues& issues) {
        // The negated comparison also rejects NaN, which a plain "less than 0" test would let
        // through.
        if (!(ads.interstitialFirstTimer >= 0.0f)) issues.Fail("/interstitialFirstTimer", "expected seconds, 0 or more");
        if (!(ads.interstitialLoopTimer >= 0.0f)) issues.Fail("/interstitialLoopTimer", "expected seconds, 0 or more");
    });
}

// Hooks become lambdas that do nothing, while the two closed callbacks become null, the state the
// closing operations test for before calling.
void MyAds::ResetStaticState() {
    BannerShowAction = [] {};
    BannerHideAction = [] {};
    InterstitialShowAction = [] {};
    RewardedShowAction = [](std::string) {};
    RenewStaticEvent(OnRewardedLoaded);
    instance.Reset();
    _isRewardedLoaded = false;
    _interstitialClosed = nullptr;
    _rewardedClosed = nullptr;
    _isShowingAds = false;
    _interstitialTimerOver = false;
    _gotReward = false;
}

void MyAds::Awake() {
    // A second facade lives on unregistered; the first stays the one the feedback reaches.
    if (!instance) instance = this;
}

// The duration is read here rather than in Awake, so a value set between the two still counts.
void MyAds::Start() { RestartInterstitialTimer(interstitialFirstTimer); }

void MyAds::RestartInterstitialTimer(float seconds) {
    // Keeps a single countdown: an older one left running would set _interstitialTimerOver before
    // the new delay is up.
    StopAllRoutines();
    StartRoutine(InterstitialTimer(seconds));
}

Platform::Routine MyAds::InterstitialTimer(float delay) {
    co_await Platform::Wait(delay);
    _interstitialTimerOver = true;
    // If another ad is showing at this moment, the request does nothing and the routine ends;
    // closing that ad begins a new countdown.
    if (interstitialAutoShow) InterstitialShow(nullptr);
}

void MyAds::InterstitialShow(std::function<void()> interstitialClosed) {
    Platform::Log(std::string("[MyAds] ShowInterstitial isShowingAds - ") + BoolText(_isShowingAds) +
                  " interstitialTimerOver - " + BoolText(_interstitialTimerOver));
    if (!_isShowingAds && _interstitialTimerOver) {
        // An absent callback leaves the one stored before in place.
        if (interstitialClosed) _interstitialClosed = std::move(interstitialClosed);
        // Set before the hook runs: an adapter may report the closing from inside the hook, and
        // setting the flag afterwards would leave it on with no ad showing.
        _isShowingAds = true;
        RunHook(InterstitialShowAction);
        return;
    }
    // A refused request ends here, for example one made 30 seconds into the default first wait of
    // 120, so the caller can carry on without an ad.
    if (interstitialClosed) interstitialClosed();
}

void MyAds::InterstitialShowFeedback(bool result) {
    if (result) {
        Report(AVAILABLE, INTERSTITIAL, INTERSTITIAL_PLACEMENT);
        Report(STARTED, INTERSTITIAL, INTERSTITIAL_PLACEMENT);
        // An interstitial counts as watched once it starts; a rewarded video is reported as
        // watched only when its reward is earned.
        Report(WATCH, INTERSTITIAL, INTERSTITIAL_PLACEMENT);
        return;
    }
    // A failed start also uses up the elapsed timer: with the default loop time, the next
    // interstitial has to wait another 60 seconds.
    if (MyAds* ads = instance.Get()) ads->InterstitialClosed();
    Report(AVAILABLE, INTERSTITIAL, INTERSTITIAL_PLACEMENT);
}

void MyAds::InterstitialClosed() {
    Platform::Log("[MyAds] OnAdsInterstitialClosed");
    // Taken out before it runs: the callback may ask for the next ad and store a new one.
    if (std::function<void()> closed = std::exchange(_interstitialClosed, nullptr)) closed();
    _isShowingAds = false;
    _interstitialTimerOver = false;
    RestartInterstitialTimer(interstitialLoopTimer);
}

void MyAds::FailedToShow(std::string_view errorCode) {
    _isShowingAds = false;
    Platform::Log("[MyAds} " + std::string(errorCode));
}

void MyAds::RewardedLoaded() {
    Platform::Log("[MyAds] RewardedLoaded()");
    // Set before the event is raised, so a handler that reads IsRewardedLoaded sees true.
    _isRewardedLoaded = true;
    OnRewardedLoaded.Raise();
}

void MyAds::RewardedEnable(const Platform::Delegate<>& rewardedLoaded) {
    // The delegate is not subscribed on this path. A caller that also wants later loads has to
    // enable again once a show has cleared the flag.
    if (_isRewardedLoaded) {
        if (rewardedLoaded.Alive()) rewardedLoaded.Invoke();
        return;
    }
    OnRewardedLoaded.Add(rewardedLoaded);
}

void MyAds::RewardedDisable(const Platform::Delegate<>& rewardedLoaded) { OnRewardedLoaded.Remove(rewardedLoaded); }

void MyAds::RewardedShow(std::function<void(bool)> rewardedClosed, std::string_view placeName) {
    Platform::Log(std::string("[MyAds] ShowRewarded isShowingAds - ") + BoolText(_isShowingAds));
    if (_isShowingAds) return;
    if (rewardedClosed) _rewardedClosed = std::move(rewardedClosed);
    _isShowingAds = true;
    // The request spends the loaded video even if it then fails to start; only the next
    // RewardedLoaded makes the flag true again.
    _isRewardedLoaded = false;
    RunHook(RewardedShowAction, std::string(placeName));
}

void MyAds::RewardedShowFeedback(bool result) {
    if (result) {
        Report(AVAILABLE, REWARDED, REWARDED_PLACEMENT);
        Report(STARTED, REWARDED, REWARDED_PLACEMENT);
        return;
    }
    if (MyAds* ads = instance.Get()) ads->RewardedClosed();
    Report(AVAILABLE, REWARDED, REWARDED_PLACEMENT);
}

void MyAds::RewardedReward(std::string_view placeName) {
    // Only remembered here and handed over at closing, so this report has to arrive before
    // RewardedClosed for the callback to receive true.
    _gotReward = true;
    Report(WATCH, REWARDED, placeName);
}

void MyAds::RewardedClosed() {
    Platform::Log("[MyAds] OnAdsRewardedClosed");
    // The callback gets the flag before it is cleared below; with the order swapped, it would be
    // told false even for an earned reward.
    if (std::function<void(bool)> closed = std::exchange(_rewardedClosed, nullptr)) closed(_gotReward);
    _gotReward = false;
    _isShowingAds = false;
    // A rewarded video pushes back the next interstitial as well: a countdown 50 seconds into its
    // 60 starts again from zero.
    _interstitialTimerOver = false;
    RestartInterstitialTimer(interstitialLoopTimer);
}

// Banners neither read nor change _isShowingAds or the timer, so they can be shown or hidden while
// a full-screen ad is up.
void MyAds::BannerShow() { RunHook(BannerShowAction); }

void MyAds::BannerHide() { RunHook(BannerHideAction); }

}  // namespace Gameplay
