#include "platform/UiTweens.h"

#include "platform/Image.h"
#include "platform/PanelGroup.h"
#include "platform/Scene.h"

namespace Platform::Tweens {

Tween Opacity(PanelGroup& panel, float end, float seconds) {
    // The widget itself is the tween's target: the raw pointer is only used while it lives.
    PanelGroup* p = &panel;
    return Float(panel.GetScene(), panel, [p] { return p->Opacity(); }, [p](float v) { p->SetOpacity(v); }, end,
                 seconds);
}

Tween Fill(Image& image, float end, float seconds) {
    Image* i = &image;
    return Float(image.GetScene(), image, [i] { return i->FillAmount(); }, [i](float v) { i->SetFillAmount(v); },
                 end, seconds);
}

}  // namespace Platform::Tweens
