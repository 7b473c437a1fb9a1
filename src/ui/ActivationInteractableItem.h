#pragma once
// The item over an unbuilt turret site: while the soldier stands there it offers the two turret
// types (left and right step through them, the icon and a line under it tell the one on offer)
// and the choose button builds the site with it.
#include "platform/Camera.h"
#include "platform/Image.h"
#include "platform/Text.h"
#include "turrets/Construction.h"
#include "turrets/ConstructionType.h"
#include "ui/CanvasGroupBased.h"
#include "ui/ZeButton.h"

namespace Gameplay {

class ActivationInteractableItem : public CanvasGroupBased {
public:
    /// Authored fields and their limits, for the data loader.
    static void Describe(Platform::TypeBuilder<ActivationInteractableItem>& t) { DescribeActivationItem(t); }

    /// Metres along the world's forward axis from its site to the item's anchor: on the near side
    /// (negative), so that the item hangs below the soldier on the site and covers nothing ahead
    /// of him (enemies, portals, barrels); the item's pivot is its top edge.
    static constexpr float FORWARD_OFFSET = -3.0f;
    /// Seconds of the fades in and out as the soldier comes and goes.
    static constexpr float FADE_SECONDS = 0.2f;
    /// How many turret types the steps cycle over.
    static constexpr int TYPES_COUNT = 2;

    /// Hands the item its site and the scene camera; called once, right after creation.
    void Setup(Gameplay::Construction* site, Platform::Camera* sceneCamera);
    /// Builds the site with the type on offer and leaves the item hidden for good.
    virtual void ChooseZeButtonOnClick();
    /// Steps to the previous type.
    virtual void LeftZeButtonOnClick();
    /// Steps to the next type.
    virtual void RightZeButtonOnClick();
    /// Shows the icon of the type on offer, and its line ("GUN · FAST · ONE TARGET").
    virtual void UpdateCurrentConstructionIcon();

    /// The site, or null once it is gone.
    Gameplay::Construction* Construction() const { return construction.Get(); }
    /// The type on offer.
    ConstructionType CurrentConstructionType() const { return currentConstructionType; }
    /// The value of the type last stepped to; 0 until the first step.
    int CurrentTypeId() const { return currentTypeId; }
    /// True while the item follows its site on screen.
    bool Tracking() const { return tracking; }
    ZeButton* LeftZeButton() const { return leftZeButton.Get(); }
    ZeButton* RightZeButton() const { return rightZeButton.Get(); }
    ZeButton* ChooseZeButton() const { return chooseZeButton.Get(); }
    Platform::Image* CurrentConstructionIcon() const { return currentConstructionIcon.Get(); }
    Platform::Text* CurrentConstructionLine() const { return currentConstructionLine.Get(); }

    /// Authored parts, for items built in code.
    struct Parts {
        Platform::Image* icon = nullptr;
        ZeButton* left = nullptr;
        ZeButton* right = nullptr;
        ZeButton* choose = nullptr;
        Platform::Text* line = nullptr;
    };
    void SetParts(const Parts& parts);

protected:
    template <class T>
    static void DescribeActivationItem(Platform::TypeBuilder<T>& t) {
        DescribePanel(t);
        t.Field("currentConstructionIcon", &ActivationInteractableItem::currentConstructionIcon);
        t.Field("leftZeButton", &ActivationInteractableItem::leftZeButton);
        t.Field("rightZeButton", &ActivationInteractableItem::rightZeButton);
        t.Field("chooseZeButton", &ActivationInteractableItem::chooseZeButton);
        t.Field("currentConstructionLine", &ActivationInteractableItem::currentConstructionLine);
    }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    Platform::Ref<Platform::Image> currentConstructionIcon;
    Platform::Ref<ZeButton> leftZeButton;
    Platform::Ref<ZeButton> rightZeButton;
    Platform::Ref<ZeButton> chooseZeButton;
    Platform::Ref<Platform::Text> currentConstructionLine;
    Platform::Ref<Gameplay::Construction> construction;
    ConstructionType currentConstructionType = ConstructionType::First;
    Platform::Ref<Platform::Camera> camera;
    bool tracking = false;
    int currentTypeId = 0;

private:
    void Construction_OnEnter();
    void Construction_OnExit();
    void StepTo(int typeId);
    void UnsubscribeFromSite();
};

}  // namespace Gameplay
