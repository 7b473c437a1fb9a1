#pragma once
// The item over the soldier: it comes up when he is hurt and shows his health as two bars, an
// upper one that drops at once and a middle one that follows more slowly; it fades out when his
// health is full again.
#include "combat/Character.h"
#include "platform/Camera.h"
#include "platform/Image.h"
#include "ui/CanvasGroupBased.h"

namespace Gameplay {

class CharacterHealthInteractionItem : public CanvasGroupBased {
public:
    /// Authored fields and their limits, for the data loader.
    static void Describe(Platform::TypeBuilder<CharacterHealthInteractionItem>& t);

    /// Metres along the world's forward axis the item sits beyond the soldier.
    static constexpr float FORWARD_OFFSET = 1.0f;
    /// Seconds of the fade in at a hit, of the slow bar's drop, of a regeneration step's fill and
    /// of the fade out at full health.
    static constexpr float SHOW_SECONDS = 0.15f;
    static constexpr float DROP_SECONDS = 0.35f;
    static constexpr float REGENERATION_SECONDS = 0.15f;
    static constexpr float HIDE_SECONDS = 0.25f;

    /// Hands the item the soldier and the scene camera; called once, right after creation.
    void Setup(Gameplay::Character* soldier, Platform::Camera* sceneCamera);
    /// Stops listening to regeneration steps, and nothing else.
    void StopIndicating();

    /// The soldier, or null once he is gone.
    Gameplay::Character* Character() const { return character.Get(); }
    /// True while the item follows the soldier on screen.
    bool Tracking() const { return tracking; }
    Platform::Image* MiddleLayerImage() const { return middleLayerImage.Get(); }
    Platform::Image* UpperLayerImage() const { return upperLayerImage.Get(); }
    /// Authored bars, for items built in code.
    void SetLayers(Platform::Image* middle, Platform::Image* upper);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Character_OnDamaged(int newHealth);
    void Character_OnHealthRegenerating(int newHealth);
    static float GetProgress(int currentHealth);

    Platform::Ref<Platform::Image> middleLayerImage;
    Platform::Ref<Platform::Image> upperLayerImage;
    Platform::Ref<Gameplay::Character> character;
    Platform::Ref<Platform::Camera> camera;
    bool tracking = false;
};

}  // namespace Gameplay
