// The tools screen: a panel of tool tiles on pages and, for the tool that
// was tapped, a page of its skins; the tile templates it fills; and the
// start screen's control that opens it, with the badge for unseen skins.

#include <string>

#include "content/tools/tool_icons.h"
#include "content/ui/screen_builders.h"
#include "content/ui/ui_sprites.h"
#include "engine/core/resources.h"
#include "engine/ui/layout_group.h"
#include "game/meta/tools/ui_tools.h"
#include "game/ui/ui_start.h"

namespace Content::Screens {

using namespace UIStyle;
using engine::Ref;

namespace {
constexpr const char* kToolTile = "UI Tool Tile";
constexpr const char* kSkinTile = "UI Tool Skin Tile";

// The parts both tiles share: a card, the picture, the name, the lock.
UIToolHandler* BuildTile(engine::GameObject& root, Vector2 size, float iconSize) {
    // The root arrives bare, so it needs its rect before the parts are placed under it. Later
    // parts draw over earlier ones: the grey locked card covers the white one, while picture,
    // padlock and name stay on top of both.
    auto* rect = root.AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(size);
    auto* tile = root.AddComponent<UIToolHandler>();
    tile->canvas = Group(&root);
    engine::Image* card = Panel("Card", T(&root), kCentre, {0, 0}, size, Color::white(), 44);
    tile->procedureBackground = card;
    engine::Image* locked = Panel("Locked", T(&root), kCentre, {0, 0}, size, kGrey, 44);
    tile->procedureLocked = locked;
    // The picture starts empty and is filled in later through procedureImage. Its offset of half
    // its size plus 24 leaves 24 free above it.
    tile->procedureImage =
        Icon("Picture", T(&root), kTop, {0, -iconSize * 0.5f - 24}, {iconSize, iconSize}, nullptr);
    tile->procedureLockedIcon = Icon("Padlock", T(&root), kCentre, {0, 20},
                                     {iconSize * 0.6f, iconSize * 0.6f}, Tools::Padlock());
    tile->procedureName = Label("Name", T(&root), kBottom, {0, 48}, {size.x - 20, 70}, "", 44);
    tile->procedureName->SetBestFit(true, 24, 44);
    // The button sits on the card, not on the root, so the card is what has to receive the tap.
    engine::Button* button = card->gameObject()->AddComponent<engine::Button>();
    button->transition = engine::Selectable::Transition::None;
    Ref<UIToolHandler> ref(tile);
    button->onClick += [ref] {
        if (ref) ref->Click();
    };
    // The lock lies over the card; taps go through it to the card's button.
    locked->SetRaycastTarget(false);
    return tile;
}

void ToolTile(engine::GameObject& root) {
    UIToolHandler* tile = BuildTile(root, {280, 320}, 190);
    tile->procedureName->SetColor(kGrey);
    tile->markerIcon = Panel("New", T(&root), kTopRight, {-24, -24}, {64, 64}, kRed, 32);
    Label("Mark", T(tile->markerIcon), kCentre, {0, 0}, {64, 64}, "!", 46);
    // The exclamation mark is a child of the marker and appears and disappears with it.
    tile->markerIcon->gameObject()->SetActive(false);
    engine::Image* day = Panel("Unlock Level", T(&root), kCentre, {0, 0}, {300, 110}, kInk, 30);
    // The level plate lies across the card and is wider than the tile, so it must let taps through
    // to the card's button.
    day->SetRaycastTarget(false);
    tile->unlockDayGroup = Group(day->gameObject(), 0.0f, false);
    tile->unlockDayText = Label("Text", T(day), kCentre, {0, 0}, {280, 100}, "", 38);
    tile->unlockDayText->SetBestFit(true, 20, 38);
}

void SkinTile(engine::GameObject& root) {
    UIToolHandler* tile = BuildTile(root, {380, 420}, 260);
    tile->selectIcon = Icon("Chosen", T(&root), kTopRight, {-34, -34}, {90, 90}, Tools::Tick());
    tile->selectIcon->gameObject()->SetActive(false);
}

engine::Button* TextButton(const std::string& name, engine::Transform* parent, Vector2 anchor,
                           Vector2 pos, float size, const std::string& text, Color color) {
    // A square with a corner radius of half its side is a circle.
    engine::Image* face = Panel(name, parent, anchor, pos, {size, size}, color, size * 0.5f);
    Label("Label", T(face), kCentre, {0, 0}, {size, size}, text, size * 0.55f);
    return face->gameObject()->AddComponent<engine::Button>();
}

engine::Transform* Page(const std::string& name, engine::Transform* parent, int rows) {
    engine::RectTransform* page = Node(name, parent, kCentre, {0, -40}, {900, 1020});
    auto* grid = page->gameObject()->AddComponent<engine::GridLayoutGroup>();
    // rows only chooses the cell height; it does not limit how many tiles the page takes. Three
    // columns of 280 with two gaps of 24 make 888 of the 900 width, and three rows of 320 make
    // 1008 of the 1020 height.
    grid->cellSize = {280, rows > 3 ? 240.0f : 320.0f};
    grid->spacing = {24, 24};
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    grid->childAlignment = engine::TextAnchor::UpperCenter;
    return T(page);
}

// Builds the second view of the same panel, shown in place of the tool pages for one tool. Its
// title starts empty because the tool is not known yet.
void BuildSkinPage(UITools& tools, engine::Transform* panel) {
    engine::RectTransform* page = Fill("Skins", panel);
    tools.choseSkinGroup = Group(page->gameObject(), 0.0f);
    tools.toolNameText = Label("Tool", T(page), kTop, {0, -120}, {800, 140}, "", 96, kOrange);
    engine::RectTransform* grid = Node("Skin Page", T(page), kCentre, {0, 10}, {800, 880});
    auto* layout = grid->gameObject()->AddComponent<engine::GridLayoutGroup>();
    // The cells match the skin tile's size. Two columns need 790 of 800 and two rows 870 of 880,
    // so the page holds four skins.
    layout->cellSize = {380, 420};
    layout->spacing = {30, 30};
    layout->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = 2;
    layout->childAlignment = engine::TextAnchor::UpperCenter;
    tools.skinPages.push_back(T(grid));
    Ref<UITools> ref(&tools);
    BigButton("Back", T(page), kBottom, {0, 110}, {440, 150}, "BACK", kBlue)->onClick += [ref] {
        if (ref) ref->BackToTools();
    };
    // Hidden by alpha zero and by being inactive; the "Tools" view is the one that starts visible.
    page->gameObject()->SetActive(false);
}
}  // namespace

void BuildTools(UIManager& ui) {
    // Registers the templates once, even if the interface is built again. The two are registered
    // together, so testing for the first answers for both.
    if (!engine::Resources::HasTemplate(kToolTile)) {
        engine::Resources::RegisterTemplate(kToolTile, ToolTile);
        engine::Resources::RegisterTemplate(kSkinTile, SkinTile);
    }
    auto* tools = AddScreen<UITools>(ui, "UITools");
    // The screen refers to its tiles by template name, so these must be the names registered
    // above.
    tools->toolHandlerTemplate = kToolTile;
    tools->skinHandlerTemplate = kSkinTile;
    // UITools gets the painting function itself and can make a picture for any tool and skin when
    // it fills a tile.
    tools->paintIcon = Tools::SkinIcon;
    engine::Transform* root = T(tools);
    Backdrop(root);
    engine::Image* panel = Panel("Panel", root, kCentre, {0, 0}, {980, 1460}, kCream, 70);
    tools->panel = T(panel);

    engine::RectTransform* toolPage = Fill("Tools", T(panel));
    tools->toolsGroup = Group(toolPage->gameObject());
    Label("Title", T(toolPage), kTop, {0, -110}, {800, 140}, "TOOLS", 110, kOrange);
    Label("Hint", T(toolPage), kTop, {0, -205}, {860, 60}, "Dress up the gear of your finishes", 40,
          kInk)
        ->SetOutlineWidth(0);
    // Page 0 starts active and the other two inactive. The list order is the page order, and the
    // later pages use the lower cells of four rows.
    tools->pages.push_back(Page("Page 0", T(toolPage), 3));
    for (int i = 1; i < 3; ++i) {
        engine::Transform* page = Page("Page " + std::to_string(i), T(toolPage), 4);
        page->gameObject()->SetActive(false);
        tools->pages.push_back(page);
    }
    BuildSkinPage(*tools, T(panel));

    Ref<UITools> ref(tools);
    TextButton("Close", T(panel), kTopRight, {-30, -30}, 120, "X", kRed)->onClick += [ref] {
        if (ref) ref->Hide();
    };
    // The loader sits on the manager's object because Finish makes the tools screen's own object
    // inactive.
    ui.gameObject()->AddComponent<UIToolsLoader>()->tools = tools;
    Finish(tools);
}

void BuildToolsControl(UIManager& ui) {
    auto* start = ui.GetModuleDirect<HC::Core::UIStart>();
    auto* tools = ui.GetModuleDirect<UITools>();
    // Both screens must be built before this call; if either is missing, no control is made.
    if (!start || !tools) return;
    // As a child of the start screen the control is hidden along with it. It is added after the
    // full-screen press area, so it lies above and a tap on it does not start the run.
    engine::Image* face = Panel("Tools", T(start), {1, 0}, {-110, 560}, {150, 150}, kGreen, 75);
    // The tool and the skin are made up here instead of being read from ToolCatalog, so the
    // button's picture does not depend on what the catalog holds.
    ToolDef scale;
    scale.name = "Scale";
    ToolSkinDef look;
    look.primary = Color::white();
    look.secondary = {0.85f, 0.9f, 1, 1};
    look.accent = kGold;
    Icon("Icon", T(face), kCentre, {0, 6}, {104, 104}, Tools::SkinIcon(scale, look));
    Label("Label", T(face), kBottom, {0, -26}, {220, 60}, "TOOLS", 40);
    Ref<UITools> ref(tools);
    face->gameObject()->AddComponent<engine::Button>()->onClick += [ref] {
        if (ref) ref->Show();
    };
    // The badge lies on the start screen but is handed to UITools, which can then switch it
    // without knowing that screen.
    tools->newToolMarker = Panel("New", T(face), kTopRight, {-10, -10}, {56, 56}, kRed, 28);
    Label("Mark", T(tools->newToolMarker), kCentre, {0, 0}, {56, 56}, "!", 40);
    tools->newToolMarker->gameObject()->SetActive(false);
}

}  // namespace Content::Screens
