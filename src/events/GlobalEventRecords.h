#pragma once
// The bus's vocabulary of records for common game moments: plain values, copied when
// published. In this game OnGameInputEnable has a listener (GameInput) and no publisher, and
// OnButtonTap is published by every button tap and heard by the sound cues; the others have
// neither.
#include <string>

#include "platform/Math.h"

namespace Gameplay {

struct OnGameStart {};
struct OnPlayerRun {};
struct OnGameLevelWin {};
struct OnGameOverPrepare {
    bool IsHumanPlayer = false;
};
struct OnGameOver {
    int totalGames = 0;
};
struct OnGameReady {};
struct OnLevelProgressSet {
    int value = 0;
};
struct OnGameReaction {
    bool Perfect = false;
};
struct OnGameReactionFlash {
    Platform::Color Color;
};
struct OnGameLoaded {};
struct OnShowMenu {};
struct OnHideMenu {};
struct OnScreenReviveShow {};
struct OnScreenSkinsShow {};
struct OnScreenSkinsHide {};
struct OnScreenRateShow {
    bool IsBtnClick = false;
};
struct OnScreenLeaderboardShow {};
struct OnLeaderboardAddInfo {
    int Id = 0;
    float Damage = 0.0f;
};
struct OnLeaderboardAddItem {
    int Id = 0;
    bool IsPlayer = false;
};
struct OnVibrate {
    int TrySmooth = 0;
    bool OnlySmooth = false;
};
struct OnMissIndicator {
    Platform::Vec2 Position{0.0f};
};
struct OnRate {};
struct OnCameraZoom {
    float ZoomValue = 0.0f;
};
struct OnCameraOffsetAdd {
    Platform::Vec3 Offset{0.0f};
};
struct OnPointsAdd {
    bool Perfect = false;
};
struct OnPointsAddAtPosition {
    bool Perfect = false;
    Platform::Vec3 Position{0.0f};
};
struct OnComboReset {};
struct OnCombo {
    int Count = 0;
};
struct OnPointsPopupAdd {
    int Count = 0;
};
struct OnPointsPopupAddAtPosition {
    int Count = 0;
    Platform::Vec3 Position{0.0f};
};
struct OnGameInputEnable {
    bool Flag = false;
};
struct OnBestScoreNew {
    int Count = 0;
};
struct OnTimerShow {};
struct OnTimerRivive {};
struct OnTimerStart {
    float TimeCount = 0.0f;
};
struct OnTimerContinue {};
struct OnTimerPause {};
struct OnTimerReset {};
struct OnTimerHide {};
struct OnGiftAvailable {
    bool IsAvailable = false;
};
struct OnCoinsAdd {
    int Count = 0;
};
struct OnCoinsAdded {
    int Total = 0;
};
struct OnAdsRewardedBuySkin {
    int Id = 0;
};
struct OnBuySkinByRewarded {
    int Id = 0;
};
struct OnBtnShareClick {};
struct OnBtnShareGifClick {};
struct OnBuySkin {
    int Id = 0;
};
struct OnGiftSkin {
    int Id = 0;
};
struct OnSkinAllOpened {};
struct OnSkinAllGeneralOpened {};
struct OnCoinsAddToScreen {
    int CoinsCount = 0;
};
struct OnGiftCollected {};
struct OnGiftShowRandomSkinAnimation {};
struct OnHideGiftScreen {};
struct OnGiftAnimationDone {};
struct OnGiftResetTimer {
    bool IsResetTimer = false;
};
struct OnGifSaved {};
struct OnGifShared {};
struct OnDebugLog {
    std::string Message;
};
/// A button of the game was tapped: a ZeButton clicked while interactable, or the vibration toggle.
struct OnButtonTap {};

}  // namespace Gameplay
