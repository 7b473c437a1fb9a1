#pragma once
// The finish of a level: reports the player character entering its trigger volume.
#include <string>

#include "platform/Collider.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/TypeBuilder.h"

namespace Gameplay {

class FinishTrigger : public Platform::Component {
public:
    /// Authored fields and their limits, for the data loader.
    static void Describe(Platform::TypeBuilder<FinishTrigger>& t);

    /// Raised on every entry of the character into the volume.
    Platform::Event<FinishTrigger> OnEnter;

protected:
    void OnTriggerEnter(Platform::Collider& other) override;

private:
    std::string characterTag = "Player";
};

}  // namespace Gameplay
