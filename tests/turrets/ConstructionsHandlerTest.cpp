#include <gtest/gtest.h>

#include "flow/Zone.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "turrets/Construction.h"
#include "turrets/ConstructionsHandler.h"

using namespace Platform;
using namespace Gameplay;

namespace {

// The handler holds its zone's own list; once the zone is gone it must let go of it instead of
// reading freed memory.
TEST(ConstructionsHandlerTest, LetsGoOfTheListOfADestroyedZone) {
    Services::InstallForTests();
    Scene scene;
    auto* handler = scene.CreateObject("Handler")->AddComponent<ConstructionsHandler>();
    auto* zone = scene.CreateObject("Zone")->AddComponent<Zone>();
    auto* site = scene.CreateObject("Site")->AddComponent<Construction>();
    zone->Constructions.emplace_back(site);
    handler->Setup(zone->Constructions, 1, *zone);
    scene.Tick(0.02f);

    scene.Destroy(&zone->Object());
    scene.Tick(0.02f);
    handler->DeactivateAllConstructions();  // nothing to do: the list went with its zone
    EXPECT_FALSE(site->Deactivated());

    auto* next = scene.CreateObject("Next Zone")->AddComponent<Zone>();
    next->Constructions.emplace_back(site);
    handler->Setup(next->Constructions, 1, *next);
    handler->DeactivateAllConstructions();
    EXPECT_TRUE(site->Deactivated());
    EXPECT_TRUE(next->Constructions.empty());
}

}  // namespace
