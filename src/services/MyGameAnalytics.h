#pragma once
// Configuration of GameAnalytics. No settings of its own; its first frame does nothing.
#include "platform/Component.h"
#include "platform/TypeBuilder.h"

namespace Gameplay {

class MyGameAnalytics : public Platform::Component {
public:
    /// Authored fields (none), for the data loader.
    static void Describe(Platform::TypeBuilder<MyGameAnalytics>& t);
};

}  // namespace Gameplay
