#pragma once
// The two turret types a site offers.

namespace Gameplay {

enum class ConstructionType { First = 0, Second = 1 };

/// How many turret types there are; the type choice cycles over all of them.
inline constexpr int CONSTRUCTION_TYPE_COUNT = 2;

}  // namespace Gameplay
