#pragma once
// The scene-wide chooser of colour sets: a forced set when one is asked for, otherwise a random
// set drawn so that none comes again before all the others have had their turn.
#include <vector>

#include "progress/RandomNoRepeate.h"
#include "platform/Component.h"
#include "platform/TypeBuilder.h"
#include "ui/ColorSet.h"

namespace Gameplay {

class ColorManager : public Platform::Component {
public:
    /// Authored fields: forceColorSet, setNumber, colorSet.
    static void Describe(Platform::TypeBuilder<ColorManager>& t);

    /// The one live manager, or null.
    static ColorManager* Instance() { return instance.Get(); }

    /// Picks the current set: the forced one, else the next no-repeat draw. Nothing changes
    /// without sets; a forced number outside the list switches forcing off for good.
    void ChangeColorSet();
    /// The current set, or null when there are none.
    const Gameplay::ColorSet* ColorSet() const;
    /// Index of the current set, counted from 0.
    int CurrentColorSet() const { return currentColorSet; }

    /// Whether every pick takes set number SetNumber.
    bool ForceColorSet() const { return forceColorSet; }
    /// The forced set's index, counted from 0.
    int SetNumber() const { return setNumber; }
    /// Authored values, for managers built in code.
    void SetForce(bool force, int number) {
        forceColorSet = force;
        setNumber = number;
    }
    /// Replaces the sets and starts a fresh no-repeat cycle over them.
    void SetColorSets(std::vector<Gameplay::ColorSet> sets) {
        colorSet = std::move(sets);
        colorSetRandomNumber.SetCount(static_cast<int>(colorSet.size()));
    }

protected:
    // Registers as the single instance, or removes its own object when another one lives.
    void Awake() override;
    // Picks the first set.
    void Start() override { ChangeColorSet(); }

private:
    static Platform::Ref<ColorManager> instance;
    // Registers `instance` with the run's statics: every run has its own manager.
    static const bool RUN_STATICS;
    bool forceColorSet = false;
    int setNumber = 0;
    std::vector<Gameplay::ColorSet> colorSet;
    RandomNoRepeate colorSetRandomNumber;
    int currentColorSet = 0;
};

}  // namespace Gameplay
