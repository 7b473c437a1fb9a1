/*
 * Gives the type builder nothing, as the component has no authored fields.
 */
#include "services/MyDownloadSDKSettings.h"

namespace Gameplay {

void MyDownloadSDKSettings::Describe(Platform::TypeBuilder<MyDownloadSDKSettings>&) {}

}  // namespace Gameplay
