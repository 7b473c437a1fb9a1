#pragma once
// Marks the scene's service set-up; no settings and no behaviour.
#include "platform/Component.h"
#include "platform/TypeBuilder.h"

namespace Gameplay {

class MyDownloadSDKSettings : public Platform::Component {
public:
    /// Authored fields (none), for the data loader.
    static void Describe(Platform::TypeBuilder<MyDownloadSDKSettings>& t);
};

}  // namespace Gameplay
