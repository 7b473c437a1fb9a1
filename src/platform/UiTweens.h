#pragma once
// Tweens of the screen widgets' two animated values: a panel's opacity (fading screens in and
// out) and an image's fill fraction (timers, progress rings). Built on Tweens::Float, so they
// ease, chain in sequences and die with their widget like any other tween.
#include "platform/Tween.h"

namespace Platform {

class Image;
class PanelGroup;

namespace Tweens {

/// Fades `panel` from its opacity now to `end` (0..1, clamped by the panel) over `seconds` of game time.
Tween Opacity(PanelGroup& panel, float end, float seconds);
/// Fills `image` from its fill fraction now to `end` (0..1, clamped by the image) over `seconds` of game time.
Tween Fill(Image& image, float end, float seconds);

}  // namespace Tweens

}  // namespace Platform
