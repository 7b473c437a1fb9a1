/*
 * Adds no fields to the type builder, as there are none.
 */
#include "services/MyGameAnalytics.h"

namespace Gameplay {

void MyGameAnalytics::Describe(Platform::TypeBuilder<MyGameAnalytics>&) {}

}  // namespace Gameplay
