/*
 * Describes a colour set's single authored field to the data loader.
 */
#include "ui/ColorSet.h"

namespace Gameplay {

void ColorSet::Describe(Platform::TypeBuilder<ColorSet>& t) { t.Field("Character", &ColorSet::Character); }

}  // namespace Gameplay
