// Turret sites read at a glance: the pads of the sites that can be built now pulse, the others
// are dimmed; on the shipped two-zone level, zone by zone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FlowFixture.h"
#include "combat/Barrel.h"
#include "flow/GameTypes.h"
#include "flow/SiteLook.h"
#include "platform/DataLoader.h"
#include "platform/PlatformTypes.h"

using namespace FlowTest;
namespace fs = std::filesystem;

namespace {

using State = SiteLook::State;

float Brightness(const Platform::Color& c) { return c.r + c.g + c.b; }

TEST(SiteLookColours, LiveSoftlyPulsesDimmedIsDarkerBuiltIsAsAuthored) {
    const Platform::Color pad{0.82f, 0.6f, 0.13f, 1.0f};
    EXPECT_EQ(SiteLook::PadColor(pad, State::Built, 0.3), pad);
    EXPECT_EQ(SiteLook::PadColor(pad, State::Live, 0.0), pad);  // the bottom of a pulse
    const float top = Brightness(SiteLook::PadColor(pad, State::Live, SiteLook::PULSE_SECONDS * 0.5));
    EXPECT_GT(top, Brightness(pad) + 0.2f);
    EXPECT_LT(top, 3.0f);
    const Platform::Color dimmed = SiteLook::PadColor(pad, State::Dimmed, 0.3);
    EXPECT_LT(Brightness(dimmed), Brightness(pad) * 0.7f);
    EXPECT_LT(dimmed.r - dimmed.b, (pad.r - pad.b) * 0.5f);  // greyer too
    EXPECT_EQ(dimmed.a, pad.a);
}

class SiteLookTest : public ::testing::Test, public FlowTestBase {
protected:
    SiteLookTest() {
        Platform::RegisterPlatformTypes(registry);
        RegisterGameTypes(registry);
    }
    State StateOf(Level& level, const char* site) {
        Platform::SceneObject* o = level.Object().Find(site);
        const SiteLook* look = o ? o->GetComponent<SiteLook>() : nullptr;
        EXPECT_NE(look, nullptr) << site;
        return look ? look->CurrentState() : State::Built;
    }
    Platform::TypeRegistry registry;
};

TEST_F(SiteLookTest, OnlyTheSitesThatCanBeBuiltNowPulse) {
    ASSERT_TRUE(Platform::DataLoader::LoadScene(fs::path(DATA_DIR) / "scene.json", scene, registry).empty());
    auto* manager = scene.FindObjectOfType<LevelManager>();
    ASSERT_NE(manager, nullptr);
    Platform::DataLoader loader(registry);
    std::vector<Platform::DataFault> faults;
    manager->SetLevels({loader.LoadTemplate(fs::path(DATA_DIR) / "levels" / "tutorial.json", faults),
                        loader.LoadTemplate(fs::path(DATA_DIR) / "levels" / "two_zones.json", faults)});
    ASSERT_TRUE(faults.empty());
    Tick(2);
    auto* complete = scene.FindObjectOfType<CompleteScreen>();
    Press(Platform::Key::Space);
    complete->CompleteZeButton()->Click();
    Tick(2);
    Level& level = *manager->CurrentLevel();
    ASSERT_EQ(level.Object().Name(), "Level Two Zones");

    // Zone 1 is played: its three sites are live, zone 2's are not yet.
    for (const char* site : {"Zone 1/Site A", "Zone 1/Site B", "Zone 1/Site C"}) EXPECT_EQ(StateOf(level, site), State::Live) << site;
    for (const char* site : {"Zone 2/Site A", "Zone 2/Site B"}) EXPECT_EQ(StateOf(level, site), State::Dimmed) << site;
    // What is drawn: the dimmed pad darker than a live one at the bottom of its pulse.
    const auto padColour = [&](const char* site) {
        return level.Object().Find(std::string(site) + "/Pad")->GetComponent<Platform::MeshRenderer>()->GetMaterial().MainColor();
    };
    EXPECT_LT(Brightness(padColour("Zone 2/Site A")), Brightness(padColour("Zone 1/Site A")) * 0.7f);

    // The allowance of two is built: the third site of zone 1 is given up and dims.
    level.Constructions()[0]->Activate(ConstructionType::First);
    level.Constructions()[1]->Activate(ConstructionType::First);
    Tick(76);  // the builds take 1.5 s
    EXPECT_EQ(StateOf(level, "Zone 1/Site A"), State::Built);
    EXPECT_EQ(StateOf(level, "Zone 1/Site B"), State::Built);
    EXPECT_EQ(StateOf(level, "Zone 1/Site C"), State::Dimmed);

    // Zone 1 done: zone 2's sites come alive, zone 1's leftover stays dim.
    ClearZone(level);
    if (Platform::SceneObject* barrel = level.Object().Find("Zone 1/Barrel 1")) barrel->GetComponent<Barrel>()->SetDamage(1);
    Tick(2);
    ASSERT_EQ(level.CurrentZoneNumber(), 1);
    for (const char* site : {"Zone 2/Site A", "Zone 2/Site B"}) EXPECT_EQ(StateOf(level, site), State::Live) << site;
    EXPECT_EQ(StateOf(level, "Zone 1/Site C"), State::Dimmed);
}

}  // namespace
