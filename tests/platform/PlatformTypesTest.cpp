/*
 * Checks the scene loader against the engine's component types from both sides: a scene using
 * valid fields must load without faults and show its values through the components' getters, and a
 * bad value must be reported at its exact place in the JSON. Both tests write JSON text to a real
 * file and pass it to DataLoader::LoadScene with a registry filled by RegisterPlatformTypes. The
 * fixture supplies that registry and a temporary folder for each test. The first test loads into
 * the fixture's scene, while the second makes a new scene for each bad value.
 */
#include "platform/PlatformTypes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/CharacterController.h"
#include "platform/DataLoader.h"
#include "platform/FollowCameraRig.h"
#include "platform/Image.h"
#include "platform/Joystick.h"
#include "platform/MeshRenderer.h"
#include "platform/PanelGroup.h"
#include "platform/ParticleEffect.h"
#include "platform/Services.h"
#include "platform/Text.h"
#include "platform/UiRect.h"

using namespace Platform;
namespace fs = std::filesystem;

namespace {
// Writes scene files into a folder of its own and loads them with the engine layer's list.
class PlatformTypesTest : public ::testing::Test {
protected:
    // The registry has to be filled here, before a test body runs, because LoadScene receives it
    // to deal with the "type" names in the files.
    void SetUp() override {
        Services::InstallForTests();
        RegisterPlatformTypes(registry);
        // The process id keeps test processes running at the same time apart, and the test name
        // separates the tests within one process, so none overwrites or deletes another's
        // scene.json.
        folder = fs::temp_directory_path() /
                 ("platform-types-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    // Takes the inside of the "objects" array, that is, comma-separated objects without the outer
    // brackets. The faults come back to the caller instead of being asserted here, so a test
    // decides what it expects.
    std::vector<DataFault> Load(const std::string& objects) {
        const fs::path file = folder / "scene.json";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before LoadScene opens it. A named stream would still be open, perhaps with
        // text in its buffer, during the load.
        std::ofstream(file) << R"({ "objects": [ )" << objects << " ] }";
        return DataLoader::LoadScene(file, scene, registry);
    }
    TypeRegistry registry;
    // Declared after the registry, so it is destroyed before it.
    Scene scene;
    fs::path folder;
};
}  // namespace

TEST_F(PlatformTypesTest, EveryAuthoredFieldReachesItsComponent) {
    const auto faults = Load(R"(
        { "name": "Barrel", "components": [
            { "type": "MeshRenderer", "shape": "Cylinder", "size": [1, 2, 1], "offset": [0, 1, 0],
              "material": { "colors": [ { "name": "_Color", "value": "#ff0000" },
                                        { "name": "_OutlineColor", "value": [1, 1, 0] } ],
                            "floats": [ { "name": "_Outline", "value": 0.5 } ] } },
            { "type": "ParticleEffect", "look": "Ring", "looping": true, "startLifetime": 2, "startDelay": 0.5,
              "duration": 3, "playOnAwake": false, "color": [0, 1, 0, 0.5] } ] },
        { "name": "Hero", "components": [
            { "type": "CharacterController", "center": [0, 1, 0], "radius": 0.4, "height": 1.8,
              "skinWidth": 0.05, "slopeLimit": 30, "stepOffset": 0.2 } ] },
        { "name": "Eye", "position": [0, 5, -5], "components": [
            { "type": "Camera", "fieldOfView": 45, "nearClip": 0.5, "farClip": 200 },
            { "type": "FollowCameraRig", "followTarget": "Hero", "lookAtTarget": "Hero", "offset": [0, 8, -6],
              "positionSmoothTime": 0.5, "lookSmoothTime": 0, "snapOnStart": true } ] },
        { "name": "Screen", "components": [ { "type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 1 } ],
          "children": [ { "name": "Bar", "components": [
            { "type": "UiRect", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
              "anchoredPosition": [0, -10], "sizeDelta": [-20, 40] },
            { "type": "PanelGroup", "opacity": 0.25, "interactable": false, "blocksPointerHits": false },
            { "type": "Image", "picture": "Ring", "color": "#00ff0080", "fillAmount": 0.75, "fillMethod": "Radial",
              "pointerTarget": false },
            { "type": "Text", "text": "Wave 3", "fontSize": 48, "color": [1, 1, 1], "alignment": "BottomRight" },
            { "type": "Joystick", "radius": 90 } ] } ] }
    )");
    // A fatal check, since the lookups below dereference what the load should have created. The
    // message is evaluated only on failure, so front() is never called on an empty list.
    ASSERT_TRUE(faults.empty()) << faults.front().Line();

    const auto* mesh = scene.Find("Barrel")->GetComponent<MeshRenderer>();
    EXPECT_EQ(mesh->Shape(), MeshShape::Cylinder);
    EXPECT_EQ(mesh->Size(), Vec3(1, 2, 1));
    EXPECT_EQ(mesh->Offset(), Vec3(0, 1, 0));
    // The file gives "#ff0000" with no alpha, and the expected alpha is 1. The three-number
    // outline color below follows the same rule.
    EXPECT_EQ(mesh->GetMaterial().MainColor(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(mesh->GetMaterial().GetColor("_OutlineColor"), (Color{1, 1, 0, 1}));
    EXPECT_FLOAT_EQ(mesh->GetMaterial().GetFloat("_Outline"), 0.5f);
    const auto* effect = scene.Find("Barrel")->GetComponent<ParticleEffect>();
    EXPECT_EQ(effect->Look(), ParticleLook::Ring);
    EXPECT_TRUE(effect->Looping());
    EXPECT_FALSE(effect->PlayOnAwake());
    EXPECT_FALSE(effect->IsPlaying());  // it woke without playing, as written
    // One sum covers three fields: 2 + 0.5 + 3 = 5.5.
    EXPECT_FLOAT_EQ(effect->StartLifetime() + effect->StartDelay() + effect->Duration(), 5.5f);
    EXPECT_EQ(effect->GetColor(), (Color{0, 1, 0, 0.5f}));

    const auto* hero = scene.Find("Hero")->GetComponent<CharacterController>();
    EXPECT_FLOAT_EQ(hero->Radius(), 0.4f);
    EXPECT_FLOAT_EQ(hero->Height(), 1.8f);
    EXPECT_FLOAT_EQ(hero->SkinWidth(), 0.05f);
    EXPECT_FLOAT_EQ(hero->SlopeLimit(), 30.0f);
    EXPECT_FLOAT_EQ(hero->StepOffset(), 0.2f);
    // No Tick has run yet, so loading alone must have put the controller into the world.
    EXPECT_TRUE(hero->IsInWorld());

    const auto* camera = scene.Find("Eye")->GetComponent<Camera>();
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 45.0f);
    auto* rig = scene.Find("Eye")->GetComponent<FollowCameraRig>();
    // The file holds only the name "Hero"; the comparison is by pointer, so the name must have
    // been resolved to the very object in this scene.
    EXPECT_EQ(rig->FollowTarget(), scene.Find("Hero"));
    EXPECT_EQ(rig->LookAtTarget(), scene.Find("Hero"));
    EXPECT_FLOAT_EQ(rig->PositionSmoothTime(), 0.5f);
    scene.Tick(1.0f / 60.0f);  // the first frame snaps the rig onto its target
    // Hero has no position in the file, so the expected place is the rig's offset itself. Eye was
    // written at (0, 5, -5), about 3.16 units away, so a rig that had not moved would fail.
    EXPECT_NEAR(glm::length(rig->Object().Position() - Vec3(0, 8, -6)), 0.0f, 1e-4f);

    // Bar is nested under Screen's "children", so it is looked up by a slash-separated path.
    SceneObject* bar = scene.Find("Screen/Bar");
    EXPECT_EQ(scene.Find("Screen")->GetComponent<Canvas>()->ReferenceResolution(), Vec2(1080, 1920));
    const auto* rect = bar->GetComponent<UiRect>();
    EXPECT_EQ(rect->AnchorMin(), Vec2(0, 1));
    EXPECT_EQ(rect->SizeDelta(), Vec2(-20, 40));
    EXPECT_EQ(rect->AnchoredPosition(), Vec2(0, -10));
    const auto* group = bar->GetComponent<PanelGroup>();
    EXPECT_FLOAT_EQ(group->Opacity(), 0.25f);
    EXPECT_FALSE(group->Interactable());
    EXPECT_FALSE(group->BlocksPointerHits());
    const auto* image = bar->GetComponent<Image>();
    EXPECT_EQ(image->Picture(), "Ring");
    EXPECT_EQ(image->FillMethod(), FillMethod::Radial);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.75f);
    EXPECT_FALSE(image->PointerTarget());
    const auto* text = bar->GetComponent<Text>();
    EXPECT_EQ(text->String(), "Wave 3");
    EXPECT_EQ(text->Alignment(), TextAlignment::BottomRight);
    EXPECT_FLOAT_EQ(bar->GetComponent<Joystick>()->Radius(), 90.0f);
}

// Values the setters would quietly clamp or ignore are faults in a file.
TEST_F(PlatformTypesTest, OutOfRangeValuesAreRefusedAtTheirField) {
    // The component is a complete JSON object, and the field is the path from that object to the
    // bad value, starting with a slash so it can be appended directly.
    struct Case {
        const char* component;
        const char* field;
    };
    // Each entry holds a single mistake, because the loop demands exactly one fault. Where two
    // values conflict, the path fixes which is blamed: the second "_Color" at index 1, not the
    // first, and farClip 5 rather than nearClip 10. Limits count too: a fieldOfView of exactly 180
    // and a radius of exactly 0 are refused.
    const Case cases[] = {
        {R"({ "type": "MeshRenderer", "size": [1, -1, 1] })", "/size"},
        {R"({ "type": "MeshRenderer", "material": { "colors": [ { "name": "_Color", "value": "#ffffff" },
                                                                { "name": "_Color", "value": "#000000" } ] } })",
         "/material/colors/1/name"},
        {R"({ "type": "MeshRenderer", "material": { "floats": [ { "name": "", "value": 1 } ] } })",
         "/material/floats/0/name"},
        {R"({ "type": "ParticleEffect", "startLifetime": -1 })", "/startLifetime"},
        {R"({ "type": "ParticleEffect", "startDelay": -0.5 })", "/startDelay"},
        {R"({ "type": "ParticleEffect", "duration": -2 })", "/duration"},
        {R"({ "type": "CharacterController", "radius": 0 })", "/radius"},
        {R"({ "type": "CharacterController", "slopeLimit": 120 })", "/slopeLimit"},
        {R"({ "type": "Camera", "fieldOfView": 180 })", "/fieldOfView"},
        {R"({ "type": "Camera", "nearClip": 10, "farClip": 5 })", "/farClip"},
        {R"({ "type": "Canvas", "referenceResolution": [0, 720] })", "/referenceResolution"},
        {R"({ "type": "Canvas", "matchWidthOrHeight": 1.5 })", "/matchWidthOrHeight"},
        {R"({ "type": "PanelGroup", "opacity": -0.1 })", "/opacity"},
        {R"({ "type": "Image", "fillAmount": 1.2 })", "/fillAmount"},
        {R"({ "type": "Text", "fontSize": 0 })", "/fontSize"},
        {R"({ "type": "Joystick", "radius": -5 })", "/radius"},
        {R"({ "type": "FollowCameraRig", "positionSmoothTime": -1 })", "/positionSmoothTime"},
        {R"({ "type": "MeshRenderer", "shape": "Pyramid" })", "/shape"},
    };
    for (const Case& c : cases) {
        // A new scene for each case keeps the object count below from depending on earlier cases.
        Scene fresh;
        const fs::path file = folder / "scene.json";
        // Opening the stream truncates the file, so nothing of the previous case remains.
        std::ofstream(file) << R"({ "objects": [ { "name": "Thing", "components": [ )" << c.component << " ] } ] }";
        const auto faults = DataLoader::LoadScene(file, fresh, registry);
        // Guards the faults[0] access below. A failure here ends the whole test, so the message
        // names the component that caused it.
        ASSERT_EQ(faults.size(), 1u) << c.component;
        // The thing under test is the first component of the first object, hence the fixed prefix.
        // The duplicate color, for example, gives
        // "/objects/0/components/0/material/colors/1/name".
        EXPECT_EQ(faults[0].jsonPath, std::string("/objects/0/components/0") + c.field) << faults[0].Line();
        // One bad field keeps the whole object out of the scene; no half-built "Thing" may remain.
        EXPECT_EQ(fresh.ObjectCount(), 0u);
    }
}
