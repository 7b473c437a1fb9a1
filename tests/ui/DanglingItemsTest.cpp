// The sites the items stand for, and the soldier the health item follows, are destroyed at every
// point of their life: before their first frame, while an item fades, inside the site's own event
// and at the end of a frame. Every call on the items and their manager afterwards stays safe.
// Run under the sanitizers (make test-sanitize) a dangling use is a report.
#include <string>

#include "ItemsFixture.h"
#include "platform/Ref.h"

using namespace ItemsTest;

namespace {

enum class Item { Activation, FirstLearning, SecondLearning, Upgrade };
enum class Moment { BeforeItsFirstFrame, WhileTheItemFades, InsideItsActivatedEvent, AtTheEndOfAFrame };

struct Case {
    const char* name;
    Item item;
    Moment moment;
};
// Test lists and failures name a case rather than dump its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class DanglingSiteItemTest : public ItemsTestBase, public ::testing::WithParamInterface<Case> {
protected:
    Construction* MakeTheSite() {
        switch (GetParam().item) {
            case Item::FirstLearning: return MakeMarkedSite(Vec3(0.0f), ConstructionLearnType::First);
            case Item::SecondLearning: return MakeMarkedSite(Vec3(0.0f), ConstructionLearnType::Second);
            default: return MakeSite(Vec3(0.0f));
        }
    }
    // What the level and the soldier's walk do with the items.
    void UseTheItems() {
        WalkTo(nullptr);
        if (!sites.empty() && sites[0]) WalkTo(sites[0].Get());
        manager->UpdateInteractionUpgradeButtons();
        manager->SetActivatedConstructions(sites);
        manager->UpdateInteractionUpgradeButtons();
        TickSeconds(0.5f);
        manager->RemoveNonActivatedConstuctions();
        manager->Clear(true);
        TickSeconds(0.5f);
    }
};

TEST_P(DanglingSiteItemTest, AGoneSiteLeavesItsItemSafe) {
    const Case& c = GetParam();
    Statistics::Coins = 1000;
    Construction* site = MakeTheSite();
    const Platform::Ref<Construction> held(site);
    manager->SetCharacter(soldier);
    if (c.item == Item::Upgrade) {
        Build(*site);
        manager->SetActivatedConstructions(sites);
    } else {
        manager->SetNonActivatedConstructions(sites);
    }
    switch (c.moment) {
        case Moment::BeforeItsFirstFrame:
            scene.Destroy(&site->Object());
            Tick();
            break;
        case Moment::WhileTheItemFades:
            Tick();
            soldierObject->SetPosition(site->Position());
            Tick(2);  // in: the item starts its fade
            Tick(3);
            scene.Destroy(&site->Object());
            Tick();
            break;
        case Moment::InsideItsActivatedEvent:
            site->OnActivated.Add(Platform::Delegate<Construction*>::FromFunction([&](Construction* s) {
                if (s) scene.Destroy(&s->Object());
            }));
            if (c.item == Item::Upgrade) {
                site->OnUpgradeCompleted.Add(Platform::Delegate<>::FromFunction([&] {
                    if (Construction* s = held.Get()) scene.Destroy(&s->Object());
                }));
                site->Upgrade();
                TickSeconds(1.6f);
            } else {
                WalkTo(site);
                Build(*site);
            }
            break;
        case Moment::AtTheEndOfAFrame:
            WalkTo(site);
            TickSeconds(0.5f);
            scene.Destroy(&site->Object());
            Tick();
            break;
    }
    EXPECT_FALSE(held);
    for (const auto& item : manager->ActivationItems()) {
        if (item) {
            EXPECT_EQ(item->Construction(), nullptr);
        }
    }
    for (const auto& item : manager->UpgradeItems()) {
        if (item) {
            EXPECT_EQ(item->Construction(), nullptr);
        }
    }
    UseTheItems();
}

std::vector<Case> Cases() {
    const std::pair<const char*, Item> items[] = {{"Activation", Item::Activation},
                                                  {"FirstLearning", Item::FirstLearning},
                                                  {"SecondLearning", Item::SecondLearning},
                                                  {"Upgrade", Item::Upgrade}};
    const std::pair<const char*, Moment> moments[] = {{"BeforeItsFirstFrame", Moment::BeforeItsFirstFrame},
                                                      {"WhileTheItemFades", Moment::WhileTheItemFades},
                                                      {"InsideItsActivatedEvent", Moment::InsideItsActivatedEvent},
                                                      {"AtTheEndOfAFrame", Moment::AtTheEndOfAFrame}};
    static std::vector<std::string> names;
    std::vector<Case> out;
    names.reserve(16);
    for (const auto& [itemName, item] : items)
        for (const auto& [momentName, moment] : moments) {
            names.push_back(std::string(itemName) + "_" + momentName);
            out.push_back({names.back().c_str(), item, moment});
        }
    return out;
}

INSTANTIATE_TEST_SUITE_P(ItemsAndMoments, DanglingSiteItemTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

using DanglingHealthItemTest = ItemsTestBase;

// The soldier goes (a level replaced under him) before, during and after the health item's life.
TEST_F(DanglingHealthItemTest, AGoneSoldierLeavesTheHealthItemSafe) {
    for (const int framesBefore : {0, 1, 30}) {
        SCOPED_TRACE(framesBefore);
        SceneObject* o = scene.CreateObject("Soldier");
        o->SetLayer(9);
        o->AddComponent<Platform::SphereCollider>()->SetRadius(0.4f);
        Character* character = o->AddComponent<Character>();
        const Platform::Ref<Character> held(character);
        manager->SetCharacter(character);
        Tick(framesBefore);
        scene.Destroy(o);
        Tick();
        EXPECT_FALSE(held);
        TickSeconds(0.5f);
        manager->Clear(false);
        Tick();
        manager->Clear(true);
        Tick();
    }
}

}  // namespace
