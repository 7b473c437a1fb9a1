/*
 * Leaves the type builder untouched, since there is nothing to author.
 */
#include "services/MyFacebookAnalytics.h"

namespace Gameplay {

void MyFacebookAnalytics::Describe(Platform::TypeBuilder<MyFacebookAnalytics>&) {}

}  // namespace Gameplay
