/*
 * Loads a scene whose service components carry recognisable keys and ids, then checks where those
 * values end up. They must arrive in the components, stay out of the log whatever is reported, and
 * stay out of the fault text when a key is refused. The tests pass JSON through
 * DataLoader::LoadScene, with a registry that the fixture fills first, and treat an empty fault
 * list as success. The last test loads the game's own scene file instead of the made-up one.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "flow/GameTypes.h"
#include "platform/DataLoader.h"
#include "platform/PlatformTypes.h"
#include "platform/TypeRegistry.h"
#include "services/LevelLengthTimer.h"
#include "services/MyAds.h"
#include "services/MyAnalytics.h"
#include "services/MyApplovin.h"
#include "services/MyAppsFlyer.h"
#include "services/MyFlurry.h"
#include "services/MyIronSource.h"
#include "services/MySuperSonic.h"
#include "services/MyTenjin.h"

using namespace ServicesTest;
using namespace Gameplay;
namespace fs = std::filesystem;

namespace {

// Every key and id of the services, each distinctive enough that no log line holds it by chance.
const std::vector<std::string> SECRETS = {
    "APPSFLYERDEVKEY7", "1234567890", "FLURRYANDROID77", "FLURRYIOS77", "TENJINKEY0123456789ABCDEFGHIJKLM",
    "IRONIOS77", "IRONGOOGLE77", "SONICIOS77", "SONICGOOGLE77", "MAXSDKKEY77", "IOSINTER77", "IOSREWARD77",
    "IOSBANNER77", "ANDINTER77", "ANDREWARD77", "ANDBANNER77"};

// The key is pasted between two raw strings without escaping, so it must not contain quotes or
// backslashes. The other values have to match SECRETS, or the log test would search for text that
// is not in the scene. The setting andorindInterId is spelled this way on purpose here: its value
// is read back through AndroidInterId().
std::string SceneWith(const std::string& tenjinKey) {
    return R"({ "objects": [
  { "name": "Analytics", "components": [
      { "type": "MyAnalytics" }, { "type": "LevelLengthTimer" }, { "type": "MyGameAnalytics" },
      { "type": "MyFacebookAnalytics" },
      { "type": "MyAppsFlyer", "devKey": "APPSFLYERDEVKEY7", "appIdIOs": "1234567890", "isDebug": true },
      { "type": "MyFlurry", "flurryAndroidApiKey": "FLURRYANDROID77", "flurryIosApiKey": "FLURRYIOS77" },
      { "type": "MyTenjin", "publisherKey": ")" +
           tenjinKey + R"(" }, { "type": "MyDownloadSDKSettings" } ] },
  { "name": "Ads", "components": [
      { "type": "MyAds", "interstitialFirstTimer": 1, "interstitialAutoShow": true },
      { "type": "MyIronSource", "_appKeyIOS": "IRONIOS77", "_appKeyGooglePlay": "IRONGOOGLE77" },
      { "type": "MySuperSonic", "_apiKeyIOS": "SONICIOS77", "_apiKeyGooglePlay": "SONICGOOGLE77" },
      { "type": "MyApplovin", "maxSdkKey": "MAXSDKKEY77", "iOSInterID": "IOSINTER77", "iOSRewardID": "IOSREWARD77",
        "iOSBannerID": "IOSBANNER77", "andorindInterId": "ANDINTER77", "androidRewardId": "ANDREWARD77",
        "androidBannerId": "ANDBANNER77" } ] } ] })";
}

class ServiceSettingsTest : public ::testing::Test, public ServicesTestBase {
protected:
    // The scene names its components by type, so both sets of types must be registered before a
    // load.
    ServiceSettingsTest() {
        Platform::RegisterPlatformTypes(registry);
        RegisterGameTypes(registry);
    }

    std::vector<Platform::DataFault> Load(const std::string& text) {
        // ctest runs the cases side by side: each writes a file of its own.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        const fs::path file =
            fs::path(::testing::TempDir()) / ("service_settings_" + name + "_" + std::to_string(::getpid()) + ".json");
        // The temporary stream closes at the end of this statement, so the text is complete on
        // disk before the loader opens the file.
        std::ofstream(file) << text;
        auto faults = Platform::DataLoader::LoadScene(file, scene, registry);
        fs::remove(file);
        return faults;
    }

    static void ExpectNoSecretIn(const std::string& text) {
        for (const std::string& secret : SECRETS) EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in: " << text;
    }

    Platform::TypeRegistry registry;
};

TEST_F(ServiceSettingsTest, TheComponentsHoldTheirSettings) {
    const auto faults = Load(SceneWith("TENJINKEY0123456789ABCDEFGHIJKLM"));
    // The message is built only when the assertion fails, and then the list has a front.
    ASSERT_TRUE(faults.empty()) << faults.front().Line();
    EXPECT_EQ(scene.FindObjectOfType<MyAppsFlyer>()->DevKey(), "APPSFLYERDEVKEY7");
    EXPECT_EQ(scene.FindObjectOfType<MyFlurry>()->FlurryIosApiKey(), "FLURRYIOS77");
    EXPECT_EQ(scene.FindObjectOfType<MyTenjin>()->PublisherKey(), "TENJINKEY0123456789ABCDEFGHIJKLM");
    EXPECT_TRUE(scene.FindObjectOfType<MyIronSource>()->IsDebug());  // its default
    EXPECT_EQ(scene.FindObjectOfType<MySuperSonic>()->ApiKeyGooglePlay(), "SONICGOOGLE77");
    EXPECT_EQ(scene.FindObjectOfType<MyApplovin>()->AndroidInterId(), "ANDINTER77");
    EXPECT_EQ(scene.FindObjectOfType<MyAds>()->InterstitialFirstTimer(), 1.0f);
}

TEST_F(ServiceSettingsTest, NoKeyOrIdEverReachesTheLog) {
    // The ads timer is set to 1 second with automatic showing, so the two seconds run below take
    // it past its end.
    ASSERT_TRUE(Load(SceneWith("TENJINKEY0123456789ABCDEFGHIJKLM")).empty());
    // Every report of both facades, and the timer running out by itself.
    RunSeconds(2.0f);
    MyAnalytics::LevelStart(1, "easy", false);
    MyAnalytics::LevelWin(3);
    MyAnalytics::LevelFailed(1, 2);
    MyAnalytics::LevelUp(2);
    MyAnalytics::Tutorial(1);
    MyAnalytics::Log("name", "param");
    MyAnalytics::SkinUnlockEvent("skin", "coins");
    MyAds::InterstitialShowFeedback(true);
    MyAds::InterstitialShowFeedback(false);
    MyAds::RewardedLoaded();
    MyAds::RewardedShow(nullptr, "shop");
    MyAds::RewardedShowFeedback(true);
    MyAds::RewardedReward("shop");
    // Instance() relies on the MyAds component that the scene has just loaded.
    MyAds::Instance()->RewardedClosed();
    MyAds::Instance()->FailedToShow("code");
    // Without this the loop below would pass on an empty log.
    ASSERT_FALSE(Lines().empty());
    for (const std::string& line : Lines()) ExpectNoSecretIn(line);
}

TEST_F(ServiceSettingsTest, AMalformedPublisherKeyIsRefusedWithoutShowingIt) {
    // It has the same 32 characters as the accepted key apart from case, so the refusal is due to
    // the letters and not to the length.
    const std::string badKey = "TENJINKEY0123456789abcdefghijklm";  // lower case
    const auto faults = Load(SceneWith(badKey));
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].jsonPath.find("publisherKey"), std::string::npos);
    EXPECT_EQ(faults[0].Line().find(badKey), std::string::npos) << faults[0].Line();
    // One bad setting rejects the whole scene: the Ads object, which has nothing wrong in it, is
    // not created either.
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(ServiceSettingsTest, TheMainSceneCarriesBothFacades) {
    const auto faults = Platform::DataLoader::LoadScene(fs::path(DATA_DIR) / "scene.json", scene, registry);
    ASSERT_TRUE(faults.empty()) << faults.front().Line();
    EXPECT_NE(scene.FindObjectOfType<MyAnalytics>(), nullptr);
    EXPECT_NE(scene.FindObjectOfType<LevelLengthTimer>(), nullptr);
    // Compares the length alone, so a failure prints two numbers and not the key.
    EXPECT_EQ(scene.FindObjectOfType<MyTenjin>()->PublisherKey().size(), MyTenjin::PUBLISHER_KEY_LENGTH);
    EXPECT_EQ(MyAds::Instance(), scene.FindObjectOfType<MyAds>());
}

}  // namespace
