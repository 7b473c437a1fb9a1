/*
 * Checks when MyAds shows an ad, whose callbacks it runs, and what it writes to the log and the
 * analytics. The fixture replaces the ad adapter with hooks that only count or record requests, so
 * an ad stays open until a test reports its close, failure or reward. Interstitials wait for a
 * timer that restarts after a close; rewarded videos do not wait for it. One flag for a showing ad
 * covers both kinds and blocks further requests.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "services/MyAds.h"

using namespace ServicesTest;
using Gameplay::MyAds;

namespace {

class MyAdsTest : public ::testing::Test, public ServicesTestBase {
protected:
    MyAdsTest() {
        // The hook counts and does not close the ad, so the showing flag stays set until the test
        // calls InterstitialClosed.
        MyAds::InterstitialShowAction = [this] { ++interstitialsShown; };
        MyAds::RewardedShowAction = [this](std::string place) { rewardedPlaces.push_back(place); };
        ads = scene.CreateObject("Ads")->AddComponent<MyAds>();
        scene.Tick(FRAME);  // the first frame starts the interstitial timer
    }

    /// Runs the default first timer out.
    void RunFirstTimerOut() { RunSeconds(MyAds::DEFAULT_FIRST_TIMER); }

    // Owned by the scene; one test destroys it midway and must not use it afterwards.
    MyAds* ads = nullptr;
    int interstitialsShown = 0;
    std::vector<std::string> rewardedPlaces;
    int closedCallbacks = 0;
    std::vector<bool> rewards;
};

TEST_F(MyAdsTest, DuringTheFirstTimerAnInterstitialRequestRunsItsCallbackAtOnce) {
    // Stops one second short of the timer, so the request is refused. A refused interstitial still
    // runs its callback, which lets the caller go on.
    RunSeconds(MyAds::DEFAULT_FIRST_TIMER - 1.0f);
    MyAds::InterstitialShow([this] { ++closedCallbacks; });
    EXPECT_EQ(closedCallbacks, 1);
    EXPECT_EQ(interstitialsShown, 0);
    EXPECT_FALSE(MyAds::IsShowingAds());
    EXPECT_EQ(Lines().back(), "[MyAds] ShowInterstitial isShowingAds - False interstitialTimerOver - False");

    // Completes the first timer, so the same request now shows an ad.
    RunSeconds(1.0f);
    MyAds::InterstitialShow([this] { ++closedCallbacks; });
    EXPECT_EQ(interstitialsShown, 1);
    EXPECT_EQ(closedCallbacks, 1);  // waits for the close
    EXPECT_EQ(Lines().back(), "[MyAds] ShowInterstitial isShowingAds - False interstitialTimerOver - True");
    ads->InterstitialClosed();
    EXPECT_EQ(closedCallbacks, 2);
    EXPECT_FALSE(MyAds::IsShowingAds());
    // The close has started the timer anew, so the next request would be refused again.
    EXPECT_FALSE(MyAds::InterstitialTimerOver());
}

TEST_F(MyAdsTest, AfterAClosedAdTheTimerRunsItsLoopLength) {
    RunFirstTimerOut();
    // An interstitial may be requested without a callback; its close then has none to run.
    MyAds::InterstitialShow(nullptr);
    ads->InterstitialClosed();
    RunSeconds(MyAds::DEFAULT_LOOP_TIMER - 1.0f);
    EXPECT_FALSE(MyAds::InterstitialTimerOver());
    RunSeconds(1.0f);
    EXPECT_TRUE(MyAds::InterstitialTimerOver());
}

TEST_F(MyAdsTest, AnInterstitialRequestWhileARewardedVideoShowsRunsItsCallbackAtOnce) {
    RunFirstTimerOut();
    MyAds::RewardedShow([this](bool r) { rewards.push_back(r); }, "shop");
    // The timer has run out, so the rewarded video is the only reason to refuse this request.
    MyAds::InterstitialShow([this] { ++closedCallbacks; });
    EXPECT_EQ(closedCallbacks, 1);
    EXPECT_EQ(interstitialsShown, 0);
    EXPECT_EQ(Lines().back(), "[MyAds] ShowInterstitial isShowingAds - True interstitialTimerOver - True");
}

TEST_F(MyAdsTest, ARewardedRequestWhileAnAdShowsIsIgnoredCallbackAndAll) {
    RunFirstTimerOut();
    MyAds::InterstitialShow(nullptr);
    // Unlike a refused interstitial, a refused rewarded request drops its callback, so a caller
    // must not wait for it.
    MyAds::RewardedShow([this](bool r) { rewards.push_back(r); }, "shop");
    EXPECT_EQ(Lines().back(), "[MyAds] ShowRewarded isShowingAds - True");
    EXPECT_TRUE(rewardedPlaces.empty());
    ads->InterstitialClosed();
    EXPECT_TRUE(rewards.empty());  // never run, not even at the close of the other ad
}

TEST_F(MyAdsTest, AfterFailedToShowTheNextInterstitialShowsAtOnce) {
    RunFirstTimerOut();
    MyAds::InterstitialShow([this] { ++closedCallbacks; });
    // A failure clears the showing flag but neither restarts the timer nor runs the stored
    // callback.
    ads->FailedToShow("E42");
    EXPECT_EQ(Lines().back(), "[MyAds} E42");
    EXPECT_FALSE(MyAds::IsShowingAds());
    EXPECT_TRUE(MyAds::InterstitialTimerOver());
    // Passing no callback does not replace the stored one, which runs once when this second ad
    // closes.
    MyAds::InterstitialShow(nullptr);
    EXPECT_EQ(interstitialsShown, 2);
    ads->InterstitialClosed();
    EXPECT_EQ(closedCallbacks, 1);  // the stored callback was kept through the failure
}

struct RewardedCase {
    // Also becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    bool rewarded;
};
// Test lists and failures name a case rather than dump its bytes.
void PrintTo(const RewardedCase& c, std::ostream* os) { *os << c.name; }

class RewardedCloseTest : public MyAdsTest, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(RewardedCloseTest, TheCallbackHearsWhetherTheRewardWasEarnedAndTheFlagResets) {
    // Shown although the first timer is still running: only interstitials wait for it.
    MyAds::RewardedShow([this](bool r) { rewards.push_back(r); }, "revive");
    EXPECT_EQ(rewardedPlaces, std::vector<std::string>{"revive"});
    // The reward comes before the close. It is remembered until then, and the close hands it to
    // the callback.
    if (GetParam().rewarded) MyAds::RewardedReward("revive");
    ads->RewardedClosed();
    MyAds::RewardedShow([this](bool r) { rewards.push_back(r); }, "revive");
    ads->RewardedClosed();  // the next video, closed without a reward
    // The second entry is false in both cases: a reward earned in the first video must not carry
    // over to the next.
    EXPECT_EQ(rewards, (std::vector<bool>{GetParam().rewarded, false}));
    EXPECT_FALSE(MyAds::IsShowingAds());
}

INSTANTIATE_TEST_SUITE_P(Ads, RewardedCloseTest,
                         ::testing::Values(RewardedCase{"WithReward", true}, RewardedCase{"WithoutReward", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MyAdsAutoShowTest, WithNoAdapterTheFirstAutoShowLeavesAnAdShowingForGood) {
    ServicesTestBase base;
    MyAds* ads = base.scene.CreateObject("Ads")->AddComponent<MyAds>();
    // With auto show on, the ad is requested as soon as the timer runs out, with no call from the
    // game.
    ads->SetInterstitialAutoShow(true);
    base.RunSeconds(MyAds::DEFAULT_FIRST_TIMER + 1.0f);
    // Nobody reports a close here, so the flag stays set. From then on interstitial requests run
    // their callbacks at once and rewarded ones are ignored.
    EXPECT_TRUE(MyAds::IsShowingAds());
    int callbacks = 0;
    MyAds::InterstitialShow([&] { ++callbacks; });
    EXPECT_EQ(callbacks, 1);
    bool rewardedCalled = false;
    MyAds::RewardedShow([&](bool) { rewardedCalled = true; }, "shop");
    // Three more loop lengths pass without the flag being cleared, as it does not expire with
    // time.
    base.RunSeconds(MyAds::DEFAULT_LOOP_TIMER * 3.0f);
    EXPECT_TRUE(MyAds::IsShowingAds());
    EXPECT_FALSE(rewardedCalled);
}

struct LoadCounter {
    int loads = 0;
    void Loaded() { ++loads; }
};

TEST_F(MyAdsTest, RewardedEnableBeforeAnyLoadHearsEveryLaterLoad) {
    LoadCounter counter;
    // Listeners are registered as an object and a member function; the same pair is given to
    // RewardedDisable to take one out.
    MyAds::RewardedEnable(&counter, &LoadCounter::Loaded);
    EXPECT_EQ(counter.loads, 0);
    MyAds::RewardedLoaded();
    MyAds::RewardedLoaded();
    EXPECT_EQ(counter.loads, 2);
    EXPECT_EQ(Lines().back(), "[MyAds] RewardedLoaded()");
    MyAds::RewardedDisable(&counter, &LoadCounter::Loaded);
    MyAds::RewardedLoaded();
    EXPECT_EQ(counter.loads, 2);

    LoadCounter late;  // once a video is ready, a newcomer hears at once
    MyAds::RewardedEnable(&late, &LoadCounter::Loaded);
    EXPECT_EQ(late.loads, 1);
    // Showing uses up the loaded video, so another load is needed before one counts as ready
    // again.
    MyAds::RewardedShow(nullptr, "shop");
    EXPECT_FALSE(MyAds::IsRewardedLoaded());
}

struct FeedbackCase {
    const char* name;
    bool rewarded;  // which kind of ad
    bool started;
    // The complete log expected from one feedback call, in order.
    std::vector<std::string> lines;
};
void PrintTo(const FeedbackCase& c, std::ostream* os) { *os << c.name; }

class FeedbackTest : public MyAdsTest, public ::testing::WithParamInterface<FeedbackCase> {};

TEST_P(FeedbackTest, ReportsThroughTheAnalyticsFacade) {
    const FeedbackCase& c = GetParam();
    RunFirstTimerOut();
    // The last word of each analytics line tells whether there is a connection; a reachable state
    // makes it True.
    services.reachability->Set(Platform::Reachability::ViaCarrierData);
    // Drops what the setup and the timer logged, so the whole log can be compared and not just its
    // last line.
    services.log->Clear();
    if (c.rewarded) MyAds::RewardedShowFeedback(c.started);
    else MyAds::InterstitialShowFeedback(c.started);
    EXPECT_EQ(Lines(), c.lines);
}

// A failed start first closes the ad and then reports it as available, without a started line. A
// started interstitial also reports a watch; for a rewarded video that comes only with the reward.
INSTANTIATE_TEST_SUITE_P(
    Ads, FeedbackTest,
    ::testing::Values(
        FeedbackCase{"InterstitialStarted", false, true,
                     {"Ads Event: video_ads_available interstitial get_bonus_no_thanks True",
                      "Ads Event: video_ads_started interstitial get_bonus_no_thanks True",
                      "Ads Event: video_ads_watch interstitial get_bonus_no_thanks True"}},
        FeedbackCase{"InterstitialFailed", false, false,
                     {"[MyAds] OnAdsInterstitialClosed",
                      "Ads Event: video_ads_available interstitial get_bonus_no_thanks True"}},
        FeedbackCase{"RewardedStarted", true, true,
                     {"Ads Event: video_ads_available rewarded get_more_balls True",
                      "Ads Event: video_ads_started rewarded get_more_balls True"}},
        FeedbackCase{"RewardedFailed", true, false,
                     {"[MyAds] OnAdsRewardedClosed", "Ads Event: video_ads_available rewarded get_more_balls True"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MyAdsTest, AnEarnedRewardIsReportedWithItsPlaceAndTheConnection) {
    services.reachability->Set(Platform::Reachability::NotReachable);
    // Reports the given place, whereas the show feedback uses a fixed one; with no connection the
    // line ends in False.
    MyAds::RewardedReward("revive");
    EXPECT_EQ(Lines().back(), "Ads Event: video_ads_watch rewarded revive False");
}

TEST_F(MyAdsTest, ASecondFacadeStaysUnregisteredUntilTheFirstIsGone) {
    MyAds* second = scene.CreateObject("Ads 2")->AddComponent<MyAds>();
    EXPECT_EQ(MyAds::Instance(), ads);
    scene.Destroy(&ads->Object());
    scene.Tick(FRAME);
    // The second facade does not move up when the first one goes; only one created afterwards
    // registers.
    EXPECT_EQ(MyAds::Instance(), nullptr);
    MyAds::InterstitialShowFeedback(false);  // no facade to close: only the report
    EXPECT_EQ(Lines().back(), "Ads Event: video_ads_available interstitial get_bonus_no_thanks True");
    MyAds* third = scene.CreateObject("Ads 3")->AddComponent<MyAds>();
    EXPECT_EQ(MyAds::Instance(), third);
    EXPECT_NE(second, third);
}

TEST_F(MyAdsTest, TheBannerRunsItsHooks) {
    int shows = 0, hides = 0;
    // The hooks count in local variables, so they may run only while this test does.
    MyAds::BannerShowAction = [&] { ++shows; };
    MyAds::BannerHideAction = [&] { ++hides; };
    MyAds::BannerShow();
    MyAds::BannerHide();
    MyAds::BannerHideAction = nullptr;  // an emptied hook does nothing
    MyAds::BannerHide();
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(hides, 1);
}

}  // namespace
