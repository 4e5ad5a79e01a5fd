/*
 * Fills a tile with a tool or with one of its skins, and animates its fading and its unlock hint.
 * FillProcedure ties the tile to a tool, whose onSkinUnlock then runs RefreshUI to fetch the
 * picture anew; FillSkin shows one skin picked by index. OpenProcedure turns the locked look into
 * the open one, and ShowDay briefly shows the hint.
 */
#include "game/meta/tools/ui_tool_handler.h"

#include <string>

#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/meta/screen_moves.h"
#include "game/meta/tools/ui_tool_object.h"
#include "game/ui/run_widgets/ui_perfect_button.h"

using engine::Tweens;
using engine::UITweens;
using ScreenMoves::SetShown;

void UIToolHandler::FillProcedure(UIToolObject* tool) {
    toolInfo = tool;
    gameObject()->SetActive(true);
    if (procedureName) procedureName->SetText(tool ? tool->name : "");
    RefreshUI();
    // The tool dies with the screen; the tile may go first, so the handler
    // checks that it is still there.
    if (tool && subscribedTo_ != tool) {
        engine::Ref<UIToolHandler> self(this);
        tool->onSkinUnlock.Subscribe([self] {
            if (UIToolHandler* h = self.get()) h->RefreshUI();
        });
        // Remembered so that filling the tile again with the same tool does not add a second
        // subscription.
        subscribedTo_ = tool;
    }
    if (unlockDayText && tool)
        unlockDayText->SetText("Unlocks at level " + std::to_string(tool->unlockDay));
}

void UIToolHandler::FillSkin(UIToolObject* tool, int toolIndex) {
    toolInfo = tool;
    skinIndex = toolIndex;
    gameObject()->SetActive(true);
    // With no tool or an index out of range the tile is still switched on, but keeps its previous
    // picture and name.
    if (!tool || toolIndex < 0 || toolIndex >= static_cast<int>(tool->toolUpgrades.size())) return;
    UISkinInfo* skin = tool->toolUpgrades[toolIndex].get();
    ApplySprite(procedureImage, skin->icon);
    if (procedureName) procedureName->SetText(skin->skinName);
    if (skin->unlocked) {
        SetShown(procedureLocked, false);
        SetShown(procedureLockedIcon, false);
        SetShown(procedureBackground, true);
    }
}

void UIToolHandler::ShowDay() {
    const float now = static_cast<float>(engine::Time::time());
    // Calls within kShowDayPause of the last accepted one are dropped, so quick repeats do not
    // restart the animation.
    if (now - showDayTimestamp < kShowDayPause) return;
    showDayTimestamp = now;
    if (!unlockDayGroup) return;
    engine::Transform* t = unlockDayGroup->transform();
    // The fades are targeted at the group and the scaling at its transform, so both are stopped. A
    // delayed fade-out left from an earlier call could otherwise hide the new hint early.
    Tweens::Kill(unlockDayGroup);
    Tweens::Kill(t);
    t->SetLocalScale(engine::Vector3::one());
    UITweens::Fade(unlockDayGroup, 1.0f, 0.25f).SetTarget(unlockDayGroup);
    Tweens::Scale(t, 1.2f, 0.5f).SetEase(engine::Ease::OutBack);
    // The hint fades in until 0.25 s, starts to fade at 1.0 s and is gone at 1.25 s. Its scale
    // stays at 1.2 until the next call resets it.
    UITweens::Fade(unlockDayGroup, 0.0f, 0.25f).SetDelay(1.0f).SetTarget(unlockDayGroup);
}

void UIToolHandler::OpenProcedure() {
    if (procedureName) procedureName->SetColor(engine::Color::white());
    if (perfectButton) SetShown(perfectButton, true);
    SetShown(procedureLocked, false);
    SetShown(procedureLockedIcon, false);
    SetShown(procedureBackground, true);
    // This writes to the tool object itself, so whoever else holds that tool sees it unlocked too.
    if (toolInfo) toolInfo->unlocked = true;
    RefreshUI();
}

void UIToolHandler::RefreshUI() {
    if (!toolInfo) return;
    // When the tool has no current skin info, the picture stays as it was.
    if (UISkinInfo* skin = toolInfo->GetActualInfo()) ApplySprite(procedureImage, skin->icon);
}

void UIToolHandler::Show() {
    gameObject()->SetActive(true);
    if (canvas) UITweens::Fade(canvas, 1.0f, 0.3f).SetTarget(canvas);
}

void UIToolHandler::Hide() {
    if (!canvas) {
        gameObject()->SetActive(false);
        return;
    }
    engine::Ref<UIToolHandler> self(this);
    // The object stays active while it fades, since switching it off at once would cut the fade
    // short. The Ref covers a tile destroyed within those 0.3 s.
    UITweens::Fade(canvas, 0.0f, 0.3f).SetTarget(canvas).OnComplete([self] {
        if (UIToolHandler* h = self.get()) h->gameObject()->SetActive(false);
    });
}
