#pragma once
// An arrow in the tutorial's world over a turret site: it grows a second after the level
// starts, shrinks while the soldier stands at the site, grows again when he leaves and shrinks
// for good once the site's first build is done.
#include "platform/Component.h"
#include "platform/Routine.h"
#include "platform/TypeBuilder.h"
#include "turrets/Construction.h"

namespace Gameplay {

class ConstructionLearningArrowInWorld : public Platform::Component {
public:
    /// Authored fields and their limits, for the data loader.
    static void Describe(Platform::TypeBuilder<ConstructionLearningArrowInWorld>& t) {
        t.Field("construction", &ConstructionLearningArrowInWorld::construction);
    }

    /// Seconds of the grow and shrink tweens.
    static constexpr float SCALE_SECONDS = 0.35f;
    /// Seconds after the first frame before the arrow first grows.
    static constexpr float SHOW_DELAY = 1.0f;

    /// The site the arrow belongs to, or null.
    Gameplay::Construction* Construction() const { return construction.Get(); }
    /// Authored site, for arrows built in code; set it before the first frame.
    void SetConstruction(Gameplay::Construction* value) { construction = Platform::Ref<Gameplay::Construction>(value); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Routine ShowAfterDelay();
    void Enable(bool enabled);
    void Unsubscribe();
    void Construction_OnActivated(Gameplay::Construction* obj);
    void Construction_OnEnter();
    void Construction_OnExit();

    Platform::Ref<Gameplay::Construction> construction;
};

}  // namespace Gameplay
