#pragma once
// The two turret types a site offers.

namespace Gameplay {

enum class ConstructionType { First = 0, Second = 1 };

}  // namespace Gameplay
