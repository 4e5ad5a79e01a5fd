/*
 * Runs the tools screen on play-time copies of the catalogue's tools, which allTools owns and the
 * tiles point into. Initialize must come first: it builds the copies, opens the tools the level
 * has reached, makes their tiles and then lays the stored skins, choices and new marks over them.
 * A tap on a tool tile swaps the tool page for a page of skin tiles, and a tap there changes the
 * choice in memory. Changes reach the store only through SaveData, which Hide calls, so a path
 * that skips it keeps its change in memory until the next save.
 */
#include "game/meta/tools/ui_tools.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/prefs/player_prefs.h"
#include "engine/services/haptics.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/stage_manager.h"
#include "game/core/user.h"
#include "game/meta/screen_moves.h"
#include "game/meta/tools/tool_gear.h"
#include "game/meta/tools/tool_skin_store.h"
#include "game/track/extensions.h"

using engine::Ease;
using engine::Tweens;
using engine::UITweens;
using engine::Vector3;

using ScreenMoves::SetShown;

namespace {
// Gives null when there is no parent, the template is unknown or its object carries no
// UIToolHandler, so callers must check the result.
UIToolHandler* MakeTile(const std::string& templateName, engine::Transform* parent) {
    if (!parent || !engine::Resources::HasTemplate(templateName)) return nullptr;
    engine::GameObject* tile = engine::Resources::Instantiate(templateName, parent);
    return tile ? tile->GetComponent<UIToolHandler>() : nullptr;
}
}  // namespace

void UITools::Initialize(const ToolCatalog& catalog, int currentLevel) {
    allTools.clear();
    for (const ToolDef& def : catalog.tools) {
        auto tool = UIToolObject::FromDef(def);
        // Reaching the level exactly is enough: with an unlockLevel of 5 the tool is closed at
        // level 4 and open at 5.
        tool->unlocked = currentLevel >= def.unlockLevel;
        // paintIcon has to be set before Initialize, and icons are painted before PrepareTools
        // fills the tiles that show them. The shared index relies on toolUpgrades keeping the
        // order of def.skins.
        if (paintIcon)
            for (size_t i = 0; i < def.skins.size(); ++i)
                tool->toolUpgrades[i]->icon = paintIcon(def, def.skins[i]);
        allTools.push_back(std::move(tool));
    }
    PrepareTools();
    // MarkAsNew runs this check only for tools that have unseen skins; with none stored, this call
    // is what hides the marker.
    CheckNewSkins();
    initialized_ = true;
}

// The order matters: UnlockTool finds tools through their tiles, so all tiles are made first, and
// LoadData comes last because it sets markers and refreshes those same tiles.
void UITools::PrepareTools() {
    for (UIToolHandler* tile : toolsHandlers)
        if (tile) engine::Destroy(tile->gameObject());
    toolsHandlers.clear();
    totalTools = totalPages = 0;
    for (auto& tool : allTools)
        CreateToolHandler(tool.get());
    for (UIToolHandler* tile : std::vector<UIToolHandler*>(toolsHandlers))
        if (tile && tile->toolInfo && tile->toolInfo->unlocked) UnlockTool(tile->toolInfo->name);
    LoadData();
}

UIToolHandler* UITools::CreateToolHandler(UIToolObject* tool) {
    // The counter restarts at 0 on a page's first tile, not at 1. Tiles 1 to 9 go to page 0, the
    // 10th resets the counter and opens page 1, and tiles 11 to 19 count up to 9 there, so page 1
    // holds ten and the 20th opens page 2.
    if (++totalTools > kFirstPageTiles) {
        totalTools = 0;
        ++totalPages;
    }
    if (pages.empty()) return nullptr;
    // When there are more tiles than the pages can take, the last page receives all the rest.
    engine::Transform* page = pages[std::min(totalPages, static_cast<int>(pages.size()) - 1)];
    UIToolHandler* tile = MakeTile(toolHandlerTemplate, page);
    if (!tile) return nullptr;
    engine::Ref<UITools> self(this);
    engine::Ref<UIToolHandler> ref(tile);
    tile->onHandlerClick = [self, ref] {
        if (self && ref) self->ShowToolSkins(ref.get());
    };
    tile->FillProcedure(tool);
    toolsHandlers.push_back(tile);
    return tile;
}

void UITools::UnlockTool(const std::string& toolName) {
    // Opening a tool opens the tools that come with it, in their order; a
    // chain that leads back to a tool already opened stops there.
    std::vector<std::string> queue{toolName};
    // Walks by index because the queue grows inside the loop, and push_back may invalidate
    // iterators. A tool without a tile is passed over, along with the tools it would have opened.
    for (size_t i = 0; i < queue.size(); ++i) {
        for (UIToolHandler* tile : toolsHandlers) {
            if (!tile || !tile->toolInfo || tile->toolInfo->name != queue[i]) continue;
            tile->OpenProcedure();
            for (const std::string& other : tile->toolInfo->alsoUnlocks)
                if (std::find(queue.begin(), queue.end(), other) == queue.end())
                    queue.push_back(other);
            break;
        }
    }
}

void UITools::LoadData() {
    // The store works on a catalogue, so one is rebuilt from allTools. This keeps the indices of
    // the returned state in step with allTools and toolUpgrades.
    ToolCatalog catalog;
    for (auto& tool : allTools) {
        ToolDef def;
        def.name = tool->name;
        for (auto& skin : tool->toolUpgrades)
            def.skins.push_back(skin->look);
        catalog.tools.push_back(std::move(def));
    }
    const ToolSkinState state = ToolSkinStore::Load(catalog);
    for (size_t t = 0; t < allTools.size(); ++t) {
        UIToolObject& tool = *allTools[t];
        // Starts at 1 because the first skin is always unlocked. Loading only adds unlocks; a skin
        // already unlocked in memory is not locked again.
        for (size_t s = 1; s < tool.toolUpgrades.size(); ++s)
            if (state.unlocked[t][s] && !tool.toolUpgrades[s]->unlocked)
                tool.UnlockSkin(static_cast<int>(s));
        tool.SelectTool(state.chosen[t]);
        if (state.newSkins[t]) MarkAsNew(&tool);
    }
    for (UIToolHandler* tile : toolsHandlers)
        if (tile) tile->RefreshUI();
}

void UITools::SaveData() {
    ToolCatalog catalog;
    ToolSkinState state;
    for (auto& tool : allTools) {
        ToolDef def;
        def.name = tool->name;
        std::vector<bool> unlocked;
        for (auto& skin : tool->toolUpgrades) {
            def.skins.push_back(skin->look);
            unlocked.push_back(skin->unlocked);
        }
        catalog.tools.push_back(std::move(def));
        state.unlocked.push_back(std::move(unlocked));
        state.chosen.push_back(tool->currentTool);
        state.newSkins.push_back(tool->newSkins);
    }
    // Storing must come before the gears are dressed again, since they read the chosen skin from
    // the store.
    ToolSkinStore::Store(catalog, state);
    engine::PlayerPrefs::Save();
    engine::Log::Debug("save");
    // The finish of the level on screen wears the choice at once.
    ToolGear::RedressAll();
}

// Only picks; the caller has to unlock the result, which stays owned by its tool. Each locked skin
// is one candidate, so a tool with three locked skins enters three times and a tool with one
// enters once.
UISkinInfo* UITools::GetRandomSkin(const std::vector<std::string>* banned) {
    std::vector<UISkinInfo*> candidates;
    for (auto& tool : allTools) {
        if (!tool->unlocked) continue;
        for (auto& skin : tool->toolUpgrades) {
            if (skin->unlocked) continue;
            if (banned &&
                std::find(banned->begin(), banned->end(), skin->skinName) != banned->end())
                continue;
            candidates.push_back(skin.get());
        }
    }
    if (candidates.empty()) return nullptr;
    HC::Core::Extensions::Shuffle(candidates);
    return candidates.front();
}

// Unlocks by name in every tool that has such a skin, open or not, and saves even when no tool
// matches.
void UITools::UnlockSkin(HC::Core::ISkin* skin, bool markAsNew) {
    if (!skin) return;
    const std::string name = skin->GetName();
    for (auto& tool : allTools) {
        if (tool->SkinIndex(name) < 0) continue;
        tool->UnlockSkin(name);
        if (markAsNew) MarkAsNew(tool.get());
    }
    SaveData();
}

// Same matching as the overload above but without saving, so several unlocks can share one
// SaveData by the caller.
void UITools::UnlockSkin(const std::string& skinName, bool marker) {
    for (auto& tool : allTools) {
        if (tool->SkinIndex(skinName) < 0) continue;
        tool->UnlockSkin(skinName);
        if (marker) MarkAsNew(tool.get());
    }
}

// Unlike unlocking, this changes only the first tool with a skin of that name. It does not check
// that the skin is unlocked, so unlock it first: a chosen skin that is still locked is skipped
// when the store is read back.
void UITools::SelectSkin(const std::string& skinName) {
    for (auto& tool : allTools) {
        const int index = tool->SkinIndex(skinName);
        if (index < 0) continue;
        tool->SelectTool(index);
        for (UIToolHandler* tile : toolsHandlers)
            if (tile && tile->toolInfo == tool.get()) tile->RefreshUI();
        return;
    }
}

void UITools::SelectSkin(HC::Core::ISkin* skin) {
    if (skin) SelectSkin(skin->GetName());
    SaveData();
}

// The tap on a skin tile ends here. Locked skins are refused, the tick moves to the tapped tile
// and the tool's own tile is refreshed; the choice is not saved yet, so the gear in the level
// changes at the next SaveData.
void UITools::SelectSkin(UIToolHandler* handler, int skinIndex) {
    if (!handler || !handler->toolInfo) return;
    UIToolObject* tool = handler->toolInfo;
    if (skinIndex < 0 || skinIndex >= static_cast<int>(tool->toolUpgrades.size())) return;
    if (!tool->toolUpgrades[skinIndex]->unlocked) return;
    for (UIToolHandler* tile : toolSkinHandlers)
        if (tile) SetShown(tile->selectIcon, tile == handler);
    tool->SelectTool(skinIndex);
    engine::Haptics::Light();
    for (UIToolHandler* tile : toolsHandlers)
        if (tile && tile->toolInfo == tool) tile->RefreshUI();
}

// Nothing is saved here; the caller decides whether the unlocks are kept.
void UITools::UnlockAll() {
    for (auto& tool : allTools) {
        UnlockTool(tool->name);
        for (size_t i = 0; i < tool->toolUpgrades.size(); ++i)
            tool->UnlockSkin(static_cast<int>(i));
    }
}

UIToolObject* UITools::GetTool(const std::string& toolName) const {
    for (auto& tool : allTools)
        if (tool->name == toolName) return tool.get();
    return nullptr;
}

void UITools::ShowToolSkins(UIToolHandler* handler) {
    if (!handler || !handler->toolInfo) return;
    UIToolObject* tool = handler->toolInfo;
    // A tool with a single skin has nothing to choose. This comes before the lock check, so such a
    // tool does not tell its level either.
    if (tool->toolUpgrades.size() == 1) return;
    if (!tool->unlocked) {
        handler->ShowDay();
        return;
    }
    for (UIToolHandler* tile : toolSkinHandlers)
        if (tile) engine::Destroy(tile->gameObject());
    toolSkinHandlers.clear();
    // Opening the page counts as having seen the new skins. The screen's own marker follows at the
    // next CheckNewSkins.
    if (tool->newSkins) {
        tool->newSkins = false;
        SetShown(handler->markerIcon, false);
    }
    if (toolNameText) toolNameText->SetText(tool->name);
    if (choseSkinGroup) {
        choseSkinGroup->gameObject()->SetActive(true);
        choseSkinGroup->SetInteractable(true);
        UITweens::Fade(choseSkinGroup, 1.0f, 0.25f).SetUpdate(true);
        choseSkinGroup->SetAlpha(0.0f);
    }
    if (toolsGroup) {
        // Hidden tiles must not take taps meant for the skin page.
        toolsGroup->SetInteractable(false);
        engine::Ref<engine::CanvasGroup> group(toolsGroup);
        UITweens::Fade(toolsGroup, 0.0f, 0.25f).SetUpdate(true).OnComplete([group] {
            if (group) group->gameObject()->SetActive(false);
        });
    }
    // All skin tiles go on the first skin page; without one, MakeTile gives null and the page
    // stays empty.
    engine::Transform* page = skinPages.empty() ? nullptr : skinPages[0];
    for (size_t k = 0; k < tool->toolUpgrades.size(); ++k) {
        UIToolHandler* tile = MakeTile(skinHandlerTemplate, page);
        if (!tile) continue;
        const int index = static_cast<int>(k);
        tile->FillSkin(tool, index);
        tile->transform()->SetLocalScale(Vector3::zero());
        // Tiles pop in one after another: the fourth (index 3) waits 0.15 s and reaches full size
        // at 0.5 s.
        Tweens::Scale(tile->transform(), 1.0f, 0.35f)
            .SetDelay(index * 0.05f)
            .SetEase(Ease::OutBack)
            .SetUpdate(true);
        SetShown(tile->selectIcon, index == tool->currentTool);
        engine::Ref<UITools> self(this);
        engine::Ref<UIToolHandler> ref(tile);
        tile->onHandlerClick = [self, ref, index] {
            if (self && ref) self->SelectSkin(ref.get(), index);
        };
        toolSkinHandlers.push_back(tile);
    }
}

void UITools::BackToTools() {
    if (toolsGroup) {
        engine::Ref<engine::CanvasGroup> group(toolsGroup);
        // The skin page takes 0.25 s to fade out, so the tool page starts to appear just before it
        // is gone. The group may be destroyed during the wait, hence the check in the callback.
        Tweens::DelayedCall(0.2f, [group] {
            if (!group) return;
            group->gameObject()->SetActive(true);
            group->SetInteractable(true);
            UITweens::Fade(group.get(), 1.0f, 0.25f).SetUpdate(true);
        });
    }
    if (choseSkinGroup) {
        choseSkinGroup->SetInteractable(false);
        engine::Ref<engine::CanvasGroup> group(choseSkinGroup);
        UITweens::Fade(choseSkinGroup, 0.0f, 0.25f).SetUpdate(true).OnComplete([group] {
            if (group) group->gameObject()->SetActive(false);
        });
    }
}

void UITools::MarkAsNew(UIToolObject* tool) {
    if (!tool) return;
    tool->newSkins = true;
    for (UIToolHandler* tile : toolsHandlers)
        if (tile && tile->toolInfo == tool) SetShown(tile->markerIcon, true);
    CheckNewSkins();
}

void UITools::CheckNewSkins() {
    if (!newToolMarker) return;
    engine::Transform* marker = newToolMarker->transform();
    // The pulse loops forever and this runs on every MarkAsNew, so the old one is killed before
    // another starts. The kill can stop it mid-pulse, which is why the scale goes back to one
    // below; otherwise the new pulse would not start from normal size.
    Tweens::Kill(marker);
    const bool any = std::any_of(allTools.begin(), allTools.end(),
                                 [](const auto& tool) { return tool->newSkins; });
    SetShown(newToolMarker, any);
    if (!any) return;
    marker->SetLocalScale(Vector3::one());
    Tweens::Scale(marker, 1.2f, 0.3f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetUpdate(true);
}

void UITools::Show() {
    // A screen already open is left alone, so its opening animation does not start over.
    if (gameObject()->activeSelf()) return;
    engine::Haptics::Medium();
    gameObject()->SetActive(true);
    if (canvas) {
        canvas->SetInteractable(true);
        canvas->SetAlpha(0.0f);
        UITweens::Fade(canvas, 1.0f, 0.1f).SetUpdate(true);
    }
    if (panel) {
        panel->SetLocalScale(Vector3::zero());
        Tweens::Scale(panel, 1.0f, 0.4f).SetEase(Ease::OutBack).SetUpdate(true);
    }
}

void UITools::Hide() {
    if (!gameObject()->activeSelf()) return;
    if (panel) {
        panel->SetLocalScale(Vector3::one());
        Tweens::Scale(panel, 0.0f, 0.4f).SetEase(Ease::InBack).SetUpdate(true);
    }
    CheckNewSkins();
    SaveData();
    UIScreen::Hide();
}

int UITools::WonSkins() const {
    int won = 0;
    // Counts from index 1: a tool with four skins of which the first three are unlocked adds 2.
    for (auto& tool : allTools)
        for (size_t i = 1; i < tool->toolUpgrades.size(); ++i)
            won += tool->toolUpgrades[i]->unlocked ? 1 : 0;
    return won;
}

void UIToolsLoader::Awake() {
    auto* user = HC::Core::User::instance;
    // Without a user at this moment nothing is subscribed, and this loader never initializes the
    // screen.
    if (!user || !tools) return;
    engine::Ref<UITools> ref(tools);
    // After every manager has read its keys, so the stage reached is known.
    user->onGameInit += [ref] {
        auto* stages = HC::Core::StageManager::instance;
        if (ref) ref->Initialize(ToolCatalog::Shared(), stages ? stages->currentStageID : 1);
    };
}
