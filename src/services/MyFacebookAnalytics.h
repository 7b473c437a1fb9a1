#pragma once
// Configuration of Facebook's analytics. No settings of its own.
#include "platform/Component.h"
#include "platform/TypeBuilder.h"

namespace Gameplay {

class MyFacebookAnalytics : public Platform::Component {
public:
    /// Authored fields (none), for the data loader.
    static void Describe(Platform::TypeBuilder<MyFacebookAnalytics>& t);
};

}  // namespace Gameplay
