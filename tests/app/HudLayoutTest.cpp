// The HUD against the play, by the camera and layout maths: on every shipped level, at 16:9, 4:3
// and 19.5:9 and their portrait forms, with the soldier standing on each site of a zone and the
// camera at rest behind him, no widget of the game screen (nor the item of the site he stands
// on) covers the soldier or that zone's sites, barrels, barriers or portals.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/frontend/FrontEndServices.h"
#include "app/frontend/MainScene.h"
#include "combat/Barrel.h"
#include "combat/Character.h"
#include "enemies/EnemySpawner.h"
#include "flow/Level.h"
#include "flow/LevelManager.h"
#include "flow/Zone.h"
#include "platform/Camera.h"
#include "platform/FollowCameraRig.h"
#include "app/frontend/SceneInput.h"
#include "platform/Image.h"
#include "platform/Joystick.h"
#include "platform/RunState.h"
#include "platform/Text.h"
#include "platform/UiLayout.h"
#include "progress/Constants.h"
#include "turrets/Construction.h"
#include "ui/ZeButton.h"
#include "platform/MeshRenderer.h"

namespace {

using Platform::Vec2;
using Platform::Vec3;

constexpr float FRAME = 1.0f / 60.0f;
// Frames after the level loads (its sites shown, the game screen faded in), and after the
// soldier is put on a site (its item faded in).
constexpr int LOAD_FRAMES = 150;
constexpr int STAND_FRAMES = 30;
// How far up the soldier and the props reach, metres: their feet and their tops must both show.
constexpr float TOP = 1.6f;

struct Aspect {
    const char* name;
    float width, height;
};
constexpr Aspect ASPECTS[] = {
    {"16:9", 1280, 720}, {"4:3", 1024, 768}, {"19.5:9", 1560, 720},
    {"9:16", 720, 1280}, {"3:4", 768, 1024}, {"9:19.5", 720, 1560},
};

struct Thing {
    std::string name;
    Vec3 position;
};

struct Cover {
    std::string name;
    Platform::ScreenRect rect;
};

// What is drawn of each widget that shows: an image's whole rectangle, a label's lines only
// (about half an em per letter, placed by its alignment).
std::vector<Cover> Covers(Platform::Scene& scene, const Vec2& screen) {
    std::vector<Cover> out;
    for (const Platform::UiElement& e : Platform::UiLayout::Elements(scene, screen)) {
        if (e.opacity < 0.05f) continue;
        if (e.image && e.image->DrawnColor().a * e.opacity >= 0.05f && e.rect.width < screen.x * 0.95f)
            out.push_back({e.object->Name(), e.rect});
        if (e.text && !e.text->String().empty() && !e.image) {
            Platform::ScreenRect r = e.rect;
            const float size = e.text->FontSize() * e.scale;
            const float width = std::min(r.width, 0.55f * size * static_cast<float>(e.text->String().size()));
            r.x += (r.width - width) * 0.5f;
            r.width = width;
            r.y += (r.height - size) * 0.5f;
            r.height = size;
            out.push_back({e.object->Name() + " \"" + e.text->String() + "\"", r});
        }
    }
    return out;
}

bool Inside(const Platform::ScreenRect& r, const Vec2& p) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

// A headless game's services, the last run's statics cleared and the progress at the level
// list's `entry`; the main scene is loaded after.
std::shared_ptr<Platform::ScriptedKeyboard> StartHeadless(int entry) {
    auto keyboard = App::InstallServices(App::RunMode::Headless, std::make_shared<Platform::MemoryLog>(), 1);
    Platform::RunStatics::ResetAll();
    Platform::Services::Get().preferences->SetInt(Gameplay::Constants::PreferenceKeyNames::CURRENT_LEVEL_NUMBER, entry);
    return keyboard;
}

// What a test of one shipped level works with: the game started at that entry of the list and
// played `frames` frames on a screen of the aspect's size.
struct ShippedLevel {
    Platform::Scene& scene;
    App::MainScene& main;
    Gameplay::Level& level;
    Platform::SceneObject& soldier;
    Platform::FollowCameraRig& rig;
    Platform::Camera& camera;
};

// Calls `check` with every level of the shipped list in turn.
void ForEachShippedLevel(const Aspect& aspect, int frames, const std::function<void(ShippedLevel&)>& check) {
    int levels = 1;
    for (int entry = 0; entry < levels; ++entry) {
        const auto keyboard = StartHeadless(entry);
        Platform::Scene scene;
        App::MainScene main;
        ASSERT_TRUE(main.Load(scene, {aspect.width, aspect.height}));
        for (int i = 0; i < frames; ++i) main.Frame(scene, FRAME);
        const auto* manager = scene.FindObjectOfType<Gameplay::LevelManager>();
        ASSERT_TRUE(manager && manager->CurrentLevel());
        levels = manager->LevelsCount();
        Gameplay::Level& level = *manager->CurrentLevel();
        auto* rig = scene.FindObjectOfType<Platform::FollowCameraRig>();
        Platform::Camera* camera = Platform::Camera::Main(scene);
        ASSERT_TRUE(rig && camera);
        camera->SetViewportSize(Vec2(aspect.width, aspect.height));
        ShippedLevel shipped{scene, main, level, level.Character()->Object(), *rig, *camera};
        check(shipped);
    }
}

std::string AspectName(const ::testing::TestParamInfo<Aspect>& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (c == ':' || c == '.') c = '_';
    return name;
}

class HudLayoutTest : public ::testing::TestWithParam<Aspect> {};

TEST_P(HudLayoutTest, NoWidgetCoversTheSoldierOrTheZonesThings) {
    const Aspect aspect = GetParam();
    const Vec2 screen(aspect.width, aspect.height);
    std::vector<std::string> faults;
    ForEachShippedLevel(aspect, LOAD_FRAMES, [&](ShippedLevel& shipped) {
        Platform::Scene& scene = shipped.scene;
        Gameplay::Level& level = shipped.level;
        Platform::SceneObject& soldier = shipped.soldier;
        Platform::FollowCameraRig& rig = shipped.rig;
        Platform::Camera& camera = shipped.camera;
        int zoneIndex = 0;
        for (const Gameplay::Zone* zone : scene.FindObjectsOfType<Gameplay::Zone>()) {
            std::vector<Thing> things;
            for (const auto& s : zone->Constructions)
                if (s) things.push_back({s->Object().Name(), s->Object().Position()});
            for (const auto& b : zone->BarrelsOfZone)
                if (b) things.push_back({b->Object().Name(), b->Object().Position()});
            for (const auto& b : zone->BarriesOfZone)
                if (b) things.push_back({b->Name(), b->Position()});
            for (const auto& p : zone->EnemySpawners)
                if (p) things.push_back({p->Object().Name(), p->Object().Position()});
            for (const auto& standOn : zone->Constructions) {
                if (!standOn) continue;
                soldier.SetPosition(standOn->Object().Position());
                // Only the first zone's items exist before it is played: the others are judged
                // on the fixed widgets.
                for (int i = 0; i < STAND_FRAMES; ++i) {
                    shipped.main.Frame(scene, FRAME);
                    soldier.SetPosition(standOn->Object().Position());
                    rig.SnapToTargets();
                }
                const std::vector<Cover> covers = Covers(scene, screen);
                std::vector<Thing> seen = things;
                seen.push_back({"the soldier", soldier.Position()});
                for (const Thing& thing : seen)
                    for (const Vec3& point : {thing.position, thing.position + Vec3(0, TOP, 0)}) {
                        const Platform::ScreenPoint p = camera.WorldToScreenPoint(point);
                        if (p.behindCamera || p.position.x < 0 || p.position.y < 0 || p.position.x > screen.x ||
                            p.position.y > screen.y)
                            continue;
                        for (const Cover& c : covers)
                            if (Inside(c.rect, p.position))
                                faults.push_back(level.Object().Name() + ", zone " + std::to_string(zoneIndex) +
                                                 ", on " + standOn->Object().Name() + ": " + c.name + " covers " +
                                                 thing.name + " at " + std::to_string(int(p.position.x)) + "," + std::to_string(int(p.position.y)));
                    }
            }
            ++zoneIndex;
        }
    });
    std::string all;
    for (std::size_t i = 0; i < faults.size() && i < 30; ++i) all += faults[i] + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " covered at " << aspect.name << ":\n" << all;
}

// The follow camera frames the level, not the sky: with the soldier anywhere he plays (where he
// starts, on each site of every zone, at the finish) and the camera at rest behind him, every
// point of the screen's top edge looks down onto the ground drawn round the play, the level's
// "Outside" plane, and lands inside it.
class CameraViewTest : public ::testing::TestWithParam<Aspect> {};

TEST_P(CameraViewTest, TheTopOfTheScreenShowsTheGroundNotTheSky) {
    const Aspect aspect = GetParam();
    const Vec2 screen(aspect.width, aspect.height);
    std::vector<std::string> faults;
    ForEachShippedLevel(aspect, 2, [&](ShippedLevel& shipped) {
        Gameplay::Level& level = shipped.level;
        Platform::SceneObject& soldier = shipped.soldier;
        const Platform::SceneObject* outside = level.Object().Find("Outside");
        const Platform::MeshRenderer* plane = outside ? outside->GetComponent<Platform::MeshRenderer>() : nullptr;
        ASSERT_TRUE(plane) << level.Object().Name() << " has no Outside plane";
        const Vec3 centre = outside->Position();
        const Vec3 half = plane->Size() * 0.5f;
        std::vector<Thing> stands = {{"the start", soldier.Position()}};
        for (const Gameplay::Zone* zone : shipped.scene.FindObjectsOfType<Gameplay::Zone>())
            for (const auto& s : zone->Constructions)
                if (s) stands.push_back({s->Object().Name(), s->Object().Position()});
        if (const Platform::SceneObject* finish = level.Object().Find("Finish"))
            stands.push_back({"the finish", finish->Position()});
        for (const Thing& stand : stands) {
            soldier.SetPosition(stand.position);
            shipped.rig.SnapToTargets();
            for (const float x : {0.0f, screen.x * 0.5f, screen.x}) {
                const Platform::Ray ray = shipped.camera.ScreenPointToRay({x, 0.0f});
                const std::string where = level.Object().Name() + ", on " + stand.name + ", top at x " +
                                          std::to_string(int(x)) + ": ";
                if (ray.direction.y >= -1e-4f) {
                    faults.push_back(where + "looks at the sky");
                    continue;
                }
                const Vec3 hit = ray.origin + ray.direction * ((centre.y - ray.origin.y) / ray.direction.y);
                if (std::fabs(hit.x - centre.x) > half.x || std::fabs(hit.z - centre.z) > half.z)
                    faults.push_back(where + "looks past the ground's edge, at " + std::to_string(int(hit.x)) + ", " +
                                     std::to_string(int(hit.z)));
            }
        }
    });
    std::string all;
    for (std::size_t i = 0; i < faults.size() && i < 30; ++i) all += faults[i] + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " views of the sky at " << aspect.name << ":\n" << all;
}

INSTANTIATE_TEST_SUITE_P(Aspects, CameraViewTest, ::testing::ValuesIn(ASPECTS), AspectName);

INSTANTIATE_TEST_SUITE_P(Aspects, HudLayoutTest, ::testing::ValuesIn(ASPECTS), AspectName);

}  // namespace

namespace {

// A press on a panel's background is the panel's: it never starts the joystick.
TEST(HudPresses, APressOnAPanelNeverStartsTheJoystick) {
    const auto keyboard = StartHeadless(1);
    Platform::Scene scene;
    App::MainScene main;
    ASSERT_TRUE(main.Load(scene, {1280, 720}));
    for (int i = 0; i < LOAD_FRAMES; ++i) main.Frame(scene, FRAME);
    App::SceneInput input(scene);
    input.SetScreenSize({1280, 720});
    const auto* stick = scene.FindObjectOfType<Platform::Joystick>();
    ASSERT_NE(stick, nullptr);
    for (const Platform::UiElement& e : Platform::UiLayout::Elements(scene, {1280, 720})) {
        const std::string name = e.object->Name();
        if (name != "Progress" && name != "Coins" && name != "Constructions Count") continue;
        const Vec2 middle(e.rect.x + e.rect.width * 0.5f, e.rect.y + e.rect.height * 0.5f);
        input.PointerDown(middle);
        input.PointerMove(middle + Vec2(0, -60));
        EXPECT_FALSE(stick->IsHeld()) << name;
        input.PointerUp(middle + Vec2(0, -60));
    }
    input.PointerDown({640, 600});  // the open ground: the stick
    EXPECT_TRUE(stick->IsHeld());
}

}  // namespace

namespace {

// WCAG's relative luminance of an sRGB colour, and the contrast ratio of two.
float Luminance(const Platform::Color& c) {
    const auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
float Contrast(const Platform::Color& a, const Platform::Color& b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
Platform::Color Over(const Platform::Color& top, const Platform::Color& under) {
    const float a = top.a;
    return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a), top.b * a + under.b * (1 - a), 1.0f};
}
bool Contains(const Platform::ScreenRect& outer, const Platform::ScreenRect& inner) {
    const Vec2 middle(inner.x + inner.width * 0.5f, inner.y + inner.height * 0.5f);
    return Inside(outer, middle);
}
// The screen an element belongs to: the child of its canvas it lies under.
const Platform::SceneObject* ScreenOf(const Platform::SceneObject* o) {
    while (o->Parent() && o->Parent()->Parent()) o = o->Parent();
    return o;
}

// What the HUD is drawn over: the ground and the outside plane of every shipped level.
std::vector<std::pair<std::string, Platform::Color>> WorldColours() {
    std::vector<std::pair<std::string, Platform::Color>> out;
    int levels = 1;
    for (int entry = 0; entry < levels; ++entry) {
        const auto keyboard = StartHeadless(entry);
        Platform::Scene scene;
        App::MainScene main;
        if (!main.Load(scene, {1280, 720})) break;
        main.Frame(scene, FRAME);
        const auto* manager = scene.FindObjectOfType<Gameplay::LevelManager>();
        if (!manager || !manager->CurrentLevel()) break;
        levels = manager->LevelsCount();
        for (const char* name : {"Ground", "Outside"})
            if (const Platform::SceneObject* o = manager->CurrentLevel()->Object().Find(name))
                if (const auto* r = o->GetComponent<Platform::MeshRenderer>())
                    out.push_back({manager->CurrentLevel()->Object().Name() + " " + name, r->GetMaterial().MainColor()});
    }
    return out;
}

// Every label of the HUD, the pause overlay, the end screens and the site items, over every
// level's ground and outside: at least 3 : 1 against the backing it is drawn on; every button
// and counter panel at least 3 : 1 against the world.
TEST(HudContrast, EveryLabelAndButtonStandsOutAtThreeToOne) {
    const auto worlds = WorldColours();
    ASSERT_GE(worlds.size(), 4u);
    const auto keyboard = StartHeadless(1);
    Platform::Scene scene;
    App::MainScene main;
    ASSERT_TRUE(main.Load(scene, {1280, 720}));
    for (int i = 0; i < LOAD_FRAMES; ++i) main.Frame(scene, FRAME);
    // Put the soldier on a site so that its item is laid out too.
    const auto* manager = scene.FindObjectOfType<Gameplay::LevelManager>();
    ASSERT_TRUE(manager && manager->CurrentLevel() && !manager->CurrentLevel()->Constructions().empty());
    for (int i = 0; i < STAND_FRAMES; ++i) {
        manager->CurrentLevel()->Character()->Object().SetPosition(
            manager->CurrentLevel()->Constructions().front()->Object().Position());
        main.Frame(scene, FRAME);
    }
    const auto elements = Platform::UiLayout::Elements(scene, {1280, 720});
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const Platform::UiElement& e = elements[i];
        const std::string name = e.object->Name();
        const bool button = e.image && e.object->GetComponent<Gameplay::ZeButton>() && e.image->Picture() == "Rounded";
        for (const auto& [where, world] : worlds) {
            // What is under the element's middle: every image of its screen drawn before it, over the world.
            Platform::Color behind = world;
            for (std::size_t j = 0; j < i; ++j) {
                const Platform::UiElement& b = elements[j];
                if (!b.image || ScreenOf(b.object) != ScreenOf(e.object) || b.object->Name() == "Damage Overlay") continue;
                if (Contains(b.rect, e.rect)) behind = Over(b.image->DrawnColor(), behind);
            }
            if (e.text && !e.text->String().empty()) {
                const Platform::Color backing = e.image ? Over(e.image->DrawnColor(), behind) : behind;
                const float ratio = Contrast(e.text->Color(), backing);
                if (ratio < 3.0f)
                    faults.push_back(name + " \"" + e.text->String() + "\" on " + where + ": " + std::to_string(ratio));
            }
            if (button) {
                const float ratio = Contrast(Over(e.image->DrawnColor(), behind), behind);
                if (ratio < 3.0f) faults.push_back(name + " (button) on " + where + ": " + std::to_string(ratio));
            }
        }
    }
    std::string all;
    for (std::size_t i = 0; i < faults.size() && i < 40; ++i) all += faults[i] + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " below 3 : 1:\n" << all;
}

}  // namespace

namespace {

// On a short landscape screen a banner's row runs under the item of the site the soldier stands
// on: while both show, the banner steps out of the way, and comes back once he walks off.
TEST(HudBanners, ABannerNeverShowsUnderASiteItem) {
    const auto keyboard = StartHeadless(0);
    Platform::Scene scene;
    App::MainScene main;
    const Vec2 screen(1280, 720);
    ASSERT_TRUE(main.Load(scene, {1280, 720}));
    main.Frame(scene, FRAME);
    const auto* manager = scene.FindObjectOfType<Gameplay::LevelManager>();
    ASSERT_TRUE(manager && manager->CurrentLevel() && !manager->CurrentLevel()->Constructions().empty());
    Platform::SceneObject& soldier = manager->CurrentLevel()->Character()->Object();
    const Vec3 site = manager->CurrentLevel()->Constructions().front()->Object().Position();
    const Vec3 away = soldier.Position();
    const auto bannerShows = [&] {
        for (const Platform::UiElement& e : Platform::UiLayout::Elements(scene, screen)) {
            if (e.object->Name() == "Level Banner" && e.image) return e.opacity * e.scale > 0.05f;
        }
        return false;
    };
    const auto overlaps = [&]() -> std::string {
        std::vector<Cover> items, banners;
        for (const Platform::UiElement& e : Platform::UiLayout::Elements(scene, screen)) {
            if (e.opacity < 0.05f || !e.image) continue;
            const std::string name = e.object->Name();
            if (name.find("Banner") != std::string::npos) banners.push_back({name, e.rect});
            else if (name == "Background") items.push_back({name, e.rect});
        }
        for (const Cover& b : banners)
            for (const Cover& i : items)
                if (b.rect.x < i.rect.x + i.rect.width && i.rect.x < b.rect.x + b.rect.width &&
                    b.rect.y < i.rect.y + i.rect.height && i.rect.y < b.rect.y + b.rect.height)
                    return b.name + " under a site item";
        return "";
    };
    // The level's banner shows at the start; the soldier steps on the site while it does.
    for (int i = 0; i < 60; ++i) {
        soldier.SetPosition(site);
        main.Frame(scene, FRAME);
        // Laid out every frame, as the drawing does.
        EXPECT_EQ(overlaps(), "") << "frame " << i;
    }
    bool itemShows = false;
    for (const Platform::UiElement& e : Platform::UiLayout::Elements(scene, screen))
        itemShows = itemShows || (e.object->Name() == "Background" && e.opacity > 0.5f);
    EXPECT_TRUE(itemShows) << "the site's item should show while the banner runs";
    // Off the site, the banner is back while it still runs.
    for (int i = 0; i < 30; ++i) {
        soldier.SetPosition(away);
        main.Frame(scene, FRAME);
        Platform::UiLayout::Elements(scene, screen);
    }
    EXPECT_TRUE(bannerShows());
}

}  // namespace
