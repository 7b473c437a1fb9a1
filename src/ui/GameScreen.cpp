#include "ui/GameScreen.h"

#include <string>

#include "progress/Statistics.h"
#include "platform/Math.h"
#include "platform/PanelGroup.h"
#include "platform/Scene.h"
#include "platform/UiRect.h"
#include "platform/Tween.h"

namespace Gameplay {

using Platform::Ref;
using Platform::Text;

void GameScreen::SetWidgets(const Widgets& w) {
    damageOverlay = Ref<DamageOverlay>(w.damageOverlay);
    currentLevel = Ref<Text>(w.currentLevel);
    goToNextPosition = Ref<Text>(w.goToNextPosition);
    goToTheHelicopter = Ref<Text>(w.goToTheHelicopter);
    wave = Ref<Text>(w.wave);
    currentLevelOnProgressbar = Ref<Text>(w.currentLevelOnProgressbar);
    enemiesProgressbar = Ref<Platform::Image>(w.enemiesProgressbar);
    constructionsCountContainer = Ref<CanvasGroupBased>(w.constructionsCountContainer);
    constructionsCountText = Ref<Text>(w.constructionsCountText);
    coinsText = Ref<Text>(w.coinsText);
    restartZeButton = Ref<ZeButton>(w.restartZeButton);
    hintPanel = Ref<CanvasGroupBased>(w.hintPanel);
    hintText = Ref<Text>(w.hintText);
}

void GameScreen::Write(const Ref<Text>& label, std::string text) {
    if (Text* l = label.Get()) l->SetString(std::move(text));
}

// A banner pops up, grows for two seconds and vanishes; at rest it sits at scale 0. A pulse
// never cancels one still running on the same label: both keep writing.
void GameScreen::Pulse(const Ref<Text>& banner) const {
    Text* label = banner.Get();
    if (!label) return;
    Platform::SceneObject& object = label->Object();
    Platform::Tweens::NewSequence(GetScene())
        .Append(Platform::Tweens::Scale(object, Platform::Vec3(PULSE_SCALE), PULSE_GROW_SECONDS))
        .Append(Platform::Tweens::Scale(object, Platform::Vec3(0.0f), PULSE_SHRINK_SECONDS));
}

// A tween of no duration, so that it lands in the tween phase just ahead of a pulse made in
// the same frame, which then starts from this scale.
void GameScreen::ResetScale(const Ref<Text>& banner, float scale) const {
    if (Text* label = banner.Get()) Platform::Tweens::Scale(label->Object(), Platform::Vec3(scale), 0.0f);
}

void GameScreen::Enable(bool enabled) {
    ResetScale(currentLevel, 1.0f);
    ResetScale(wave, 0.0f);
    ResetScale(goToNextPosition, 0.0f);
    ResetScale(goToTheHelicopter, 0.0f);
    // Shown whatever `enabled` is: under a hidden screen it stays invisible anyway.
    if (CanvasGroupBased* counter = constructionsCountContainer.Get()) counter->Enable(true);
    // A hint belongs to the level being played: the controller shows the new level's own.
    if (CanvasGroupBased* panel = hintPanel.Get()) panel->Enable(false);
    CanvasGroupBased::Enable(enabled);
    const std::string level = std::to_string(Statistics::Level());
    Write(currentLevel, "LEVEL " + level);
    Write(currentLevelOnProgressbar, level);
    if (enabled) Pulse(currentLevel);
}

namespace {

// What a site item or a banner covers now: its laid-out rectangle grown by its scale about the middle.
Platform::ScreenRect Drawn(const Platform::SceneObject& o) {
    const Platform::UiRect* rect = o.GetComponent<Platform::UiRect>();
    if (!rect) return {};
    const Platform::ScreenRect r = rect->Rect();
    const Platform::Vec3 scale = o.LocalScale();
    const float w = r.width * scale.x, h = r.height * scale.y;
    return {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
}

bool Overlap(const Platform::ScreenRect& a, const Platform::ScreenRect& b) {
    return a.width > 0 && a.height > 0 && b.width > 0 && b.height > 0 && a.x < b.x + b.width && b.x < a.x + a.width &&
           a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

bool GameScreen::CrossesASiteItem(const Platform::SceneObject& banner) const {
    const Platform::SceneObject* folder = siteItems.Get();
    if (!folder) return false;
    const Platform::ScreenRect drawn = Drawn(banner);
    // A banner at rest is scaled to nothing and crosses nothing: most frames end here.
    if (!(drawn.width > 0 && drawn.height > 0)) return false;
    for (const Platform::SceneObject* item : folder->Children()) {
        if (!item || !item->ActiveInHierarchy()) continue;
        const Platform::PanelGroup* group = item->GetComponent<Platform::PanelGroup>();
        if (group && group->Opacity() <= 0.0f) continue;
        if (Overlap(drawn, Drawn(*item))) return true;
    }
    return false;
}

void GameScreen::LateUpdate() {
    const float step = DeltaTime() / BANNER_YIELD_SECONDS;
    const Ref<Text>* banners[BANNERS] = {&currentLevel, &wave, &goToNextPosition, &goToTheHelicopter};
    for (std::size_t i = 0; i < BANNERS; ++i) {
        Text* label = banners[i]->Get();
        if (!label) continue;
        Platform::PanelGroup* group = bannerGroups[i].Get();
        if (!group || &group->Object() != &label->Object()) {
            group = label->Object().GetComponent<Platform::PanelGroup>();
            bannerGroups[i] = Ref<Platform::PanelGroup>(group);
        }
        if (!group) continue;
        // Out of the way at once, back with a short fade.
        group->SetOpacity(CrossesASiteItem(label->Object()) ? 0.0f
                                                             : Platform::Math::MoveTowards(group->Opacity(), 1.0f, step));
    }
}

void GameScreen::ShowDamage() {
    if (DamageOverlay* overlay = damageOverlay.Get()) overlay->Play();
}

void GameScreen::ShowWaveNumber(int waveNumber) {
    Write(wave, "WAVE " + std::to_string(waveNumber));
    Pulse(wave);
}

void GameScreen::GoToNextPositionText() { Pulse(goToNextPosition); }

void GameScreen::GoToTheHelicopterText() { Pulse(goToTheHelicopter); }

void GameScreen::ShowHint(const std::string& text) {
    CanvasGroupBased* panel = hintPanel.Get();
    if (text.empty()) {
        if (panel) panel->Enable(false, HINT_FADE_SECONDS);
        return;
    }
    Write(hintText, text);
    if (!panel) return;
    panel->Enable(true, HINT_FADE_SECONDS);
    Platform::SceneObject& object = panel->Object();
    object.SetLocalScale(Platform::Vec3(HINT_POP_SCALE));
    Platform::Tweens::Scale(object, Platform::Vec3(1.0f), HINT_FADE_SECONDS);
}

void GameScreen::UpdateCoinsText() { Write(coinsText, std::to_string(Statistics::Coins)); }

void GameScreen::SetTotalEnemiesCount(int value) {
    totalEnemiesCount = value;
    currentKilledEnemiesCount = 0;
    UpdateEnemiesProgressbar();
}

void GameScreen::UpdateKilledEnemiesCount(int value) {
    currentKilledEnemiesCount = value;
    UpdateCoinsText();
    UpdateEnemiesProgressbar();
}

void GameScreen::SetTotalConstructionsCount(int value) {
    totalConstructionsCount = value;
    currentConstructionsCount = 0;
    UpdateCurrentConstructionsCountText();
}

void GameScreen::SetCurrentConstructionsCount(int value) {
    currentConstructionsCount = value;
    UpdateCurrentConstructionsCountText();
}

void GameScreen::UpdateCurrentLevelText() { Write(currentLevel, std::to_string(Statistics::Level())); }

void GameScreen::UpdateCurrentConstructionsCountText() {
    Write(constructionsCountText,
          std::to_string(currentConstructionsCount) + "/" + std::to_string(totalConstructionsCount));
}

// A level without enemies would divide by zero: its bar stays empty instead of showing a NaN fill.
float GameScreen::GetProgress() const {
    if (totalEnemiesCount == 0) return 0.0f;
    return static_cast<float>(currentKilledEnemiesCount) / static_cast<float>(totalEnemiesCount);
}

void GameScreen::UpdateEnemiesProgressbar() {
    if (Platform::Image* bar = enemiesProgressbar.Get()) bar->SetFillAmount(GetProgress());
}

void GameScreen::Describe(Platform::TypeBuilder<GameScreen>& t) {
    DescribePanel(t);
    t.Field("damageOverlay", &GameScreen::damageOverlay);
    t.Field("currentLevel", &GameScreen::currentLevel);
    t.Field("goToNextPosition", &GameScreen::goToNextPosition);
    t.Field("goToTheHelicopter", &GameScreen::goToTheHelicopter);
    t.Field("wave", &GameScreen::wave);
    t.Field("currentLevelOnProgressbar", &GameScreen::currentLevelOnProgressbar);
    t.Field("enemiesProgressbar", &GameScreen::enemiesProgressbar);
    t.Field("constructionsCountContainer", &GameScreen::constructionsCountContainer);
    t.Field("constructionsCountText", &GameScreen::constructionsCountText);
    t.Field("coinsText", &GameScreen::coinsText);
    t.Field("restartZeButton", &GameScreen::restartZeButton);
    t.Field("hintPanel", &GameScreen::hintPanel);
    t.Field("hintText", &GameScreen::hintText);
    t.Field("siteItems", &GameScreen::siteItems);
}

}  // namespace Gameplay
