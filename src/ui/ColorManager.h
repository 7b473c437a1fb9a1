#pragma once
// The scene-wide chooser of colour sets. For now it only counts the changes it is asked for;
// the sets and the no-repeat draw come with the colour sets' own work.
#include "platform/Component.h"

namespace Gameplay {

class ColorManager : public Platform::Component {
public:
    /// The one live manager, or null.
    static ColorManager* Instance() { return instance.Get(); }
    /// Forgets the live manager (the tests' reset point).
    static void ResetInstance() { instance.Reset(); }
    /// Picks the current colour set.
    void ChangeColorSet();
    /// How often a set was picked.
    int ChangeCount() const { return changes; }

protected:
    void Awake() override;
    void Start() override { ChangeColorSet(); }

private:
    static inline Platform::Ref<ColorManager> instance;
    int changes = 0;
};

}  // namespace Gameplay
