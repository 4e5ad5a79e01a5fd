#pragma once
// The tools screen: the finish gear as tiles on pages, each tool opening a
// page of its skins where an unlocked skin can be chosen. The chest room and
// the exposed gift give skins away through GetRandomSkin and UnlockSkin.
// Unlocked skins, the chosen ones and the tools with unseen skins are
// stored (see tool_skin_store.h); which tools are open follows the level.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/meta/tools/tool_catalog.h"
#include "game/meta/tools/ui_tool_handler.h"
#include "game/meta/tools/ui_tool_object.h"
#include "game/ui/ui_screen.h"

class UITools : public UIScreen {
  public:
    // Page 0 holds this many tool tiles, every later page one more.
    static constexpr int kFirstPageTiles = 9;

    // Templates of a tool tile and of a skin tile (by template name).
    std::string toolHandlerTemplate;
    std::string skinHandlerTemplate;
    std::vector<std::unique_ptr<UIToolObject>> allTools;
    std::vector<engine::Transform*> pages;
    std::vector<engine::Transform*> skinPages;
    engine::CanvasGroup* toolsGroup = nullptr;
    engine::CanvasGroup* choseSkinGroup = nullptr;
    engine::Transform* panel = nullptr;
    engine::Text* toolNameText = nullptr;
    std::vector<UIToolHandler*> toolSkinHandlers;
    std::vector<UIToolHandler*> toolsHandlers;
    engine::Image* newToolMarker = nullptr;
    int totalTools = 0;
    int totalPages = 0;
    // Paints a skin's icon (set by the screen's builder).
    std::function<UISprite(const ToolDef&, const ToolSkinDef&)> paintIcon;

    // Builds the screen from the catalogue, opens the tools the level has
    // reached and applies what is stored.
    void Initialize(const ToolCatalog& catalog, int currentLevel);
    void Show() override;
    void Hide() override;

    // A random locked skin of an open tool whose name is not banned; null
    // when there is none.
    UISkinInfo* GetRandomSkin(const std::vector<std::string>* banned = nullptr);
    void UnlockSkin(HC::Core::ISkin* skin, bool markAsNew);
    void SelectSkin(HC::Core::ISkin* skin);
    void SelectSkin(UIToolHandler* handler, int skinIndex);
    void SelectSkin(const std::string& skinName);
    void UnlockSkin(const std::string& skinName, bool marker);
    void UnlockTool(const std::string& toolName);
    void UnlockAll();
    UIToolObject* GetTool(const std::string& toolName) const;
    void ShowToolSkins(UIToolHandler* handler);
    void BackToTools();
    void MarkAsNew(UIToolObject* tool);
    void CheckNewSkins();
    void SaveData();
    void LoadData();
    void PrepareTools();
    UIToolHandler* CreateToolHandler(UIToolObject* tool);

    // Skins owned beyond each tool's default one.
    int WonSkins() const;
    bool initialized() const { return initialized_; }

  private:
    bool initialized_ = false;
};

// Opens the tools screen's data when the game scene starts: the screen is
// hidden then and wakes only when shown, but the chest room and the gifts
// draw skins from it before that. Sits on an object that is active.
class UIToolsLoader : public engine::Component {
  public:
    UITools* tools = nullptr;
    void Awake() override;
};
