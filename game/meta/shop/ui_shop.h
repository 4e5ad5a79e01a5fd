#pragma once
// The skins shop. Its catalogue is a list of categories, each a list of pages
// with up to one page template's worth of items and a ladder of money prices.
// An item is owned when it is its category's default, when a random purchase
// on its page picks it (for money or for one rewarded video), when the videos
// a video item asks for have been watched, or when a level item, turned into
// a one-video item once its level is reached, has its video watched. One owned
// item per category (or one for the whole shop) is the selected skin.
//
// ui_shop_data.cpp holds the records, the rules and the stored state;
// ui_shop_screen.cpp the screen: tabs, swiped pages, the preview and the
// purchase and video flows.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/core/user_data.h"
#include "game/meta/shop/ui_shop_item.h"
#include "game/meta/shop/ui_shop_page.h"
#include "game/meta/shop/ui_shop_slot.h"
#include "game/meta/shop/ui_shop_tab.h"
#include "game/meta/ui_burst.h"
#include "game/ui/run_widgets/ui_perfect_button.h"
#include "game/ui/ui_screen.h"

class UIShop : public UIScreen {
  public:
    struct ShopPage {
        enum class ButtonsType : int { FreeSkinAD = 0, FreeMoneysAD = 1, Hidden = 2 };

        // The catalogue's items (templates), in slot order.
        std::vector<std::shared_ptr<const UIShopItem>> items;
        // The ladder of random purchases on this page.
        std::vector<int> price;
        int currentPriceID = 0;
        UIShopPage* pageUI = nullptr;
        std::string pageName;
        std::shared_ptr<engine::Sprite> pageFlag;
        engine::Color pageColor = engine::Color::white();
        ButtonsType buttonsType = ButtonsType::FreeSkinAD;

        // The ladder's current step; after the last step the last price repeats.
        int GetActualPrice() const;
        bool PageComplete() const { return currentPriceID >= static_cast<int>(price.size()); }
    };
    using ButtonsType = ShopPage::ButtonsType;

    struct ShopCategory {
        std::vector<ShopPage> pages;
        std::string selectedItem;
        bool categoryLoaded = false;
        // Suffix of the stored keys, tab title, rarity of the unlock event.
        std::string categoryName;
    };

    struct LevelItemProgressInfo {
        UIShopSlot* levelItemSlot = nullptr;
        float currentProgress = 0.0f;
        float progressToAddPerStage = 0.0f;
    };

    // The stored keys of a category.
    static std::string ShopDataKey(const std::string& categoryName) {
        return "ShopData_" + categoryName;
    }
    static std::string SelectedKey(const std::string& categoryName) {
        return "SelectedShopSkin_" + categoryName;
    }
    static std::string PricesKey(const std::string& categoryName) {
        return "ShopDataPrices_" + categoryName;
    }
    static std::string VideosKey(const std::string& categoryName) {
        return "ShopDataVideosWatched_" + categoryName;
    }
    // The money a free-money video pays.
    static constexpr int kVideoMoneys = 200;

    // Authored.
    bool shareCategoriesSelectedItem = false;
    ICurrency* currencyInterface = nullptr;
    std::vector<ShopCategory> categories;
    // The 3-D stage the preview model stands on, and the rays behind it.
    engine::Transform* previewHolder = nullptr;
    // Draws the stage into the screen's model view; on only while the shop shows.
    engine::Camera* previewCamera = nullptr;
    engine::Text* lockedText = nullptr;
    engine::Text* priceText = nullptr;
    engine::RectTransform* shopButtonMarker = nullptr;
    UIBurst* selectEffect = nullptr;
    engine::RectTransform* rays = nullptr;
    // Templates (by name) of a tab and of a page; the page's slots are its
    // UIShopPage's list.
    std::string shopTabTemplate;
    engine::Transform* shopTabHolder = nullptr;
    std::string pageTemplate;
    engine::RectTransform* pagesRect = nullptr;
    engine::ScrollRect* scroll = nullptr;
    std::vector<engine::Toggle*> toggles;
    engine::CanvasGroup* buttonGroup = nullptr;
    UIPerfectButton* buyButton = nullptr;
    UIPerfectButton* watchADButton = nullptr;
    UIPerfectButton* videoSkinButton = nullptr;
    engine::Button* customEventButton = nullptr;
    engine::Button* exitButton = nullptr;
    engine::Button* leftPageArrow = nullptr;
    engine::Button* rightPageArrow = nullptr;

    // Runtime.
    bool shopFullyLoaded = false;
    std::vector<UIShopTab*> tabs;
    int currentPage = 0;
    int currentCategory = 0;
    bool isItemBoughtBeforeExit = false;
    std::shared_ptr<UIShopItem> sharedSelectedItem;
    engine::Event<HC::Core::ISkin*, int> onItemSelected;
    bool isRunning = false;
    engine::Ref<engine::GameObject> activePreview;
    UIShopSlot* currentPreviewSlot = nullptr;
    UIShopSlot* currentVideoPreviewSlot = nullptr;
    UIShopSlot* lastPreviewItem = nullptr;
    int swipe = -1;
    float xTemp = 0.0f;

    // --- Loading and saving -------------------------------------------------
    // Once, before the shop or anything reading its slots is used, with the
    // 1-based number of the level about to be played.
    void PreloadAllCategories(int stage);
    void LoadCategory(int categoryIndex, const std::string& unlockedItems, int currentLevel);
    void ImportShopData(const std::string& data, int category);
    void UpdateLevelItemsToVideo(int category, int currentLevel);
    void ImportPagesPrices(int category);
    void ImportVideosWatched(int category);
    // Writes every loaded category (and the wallet, so a purchase and its
    // payment land in one flush) and flushes the store.
    void SaveData();
    std::string ExportShopData(int categoryIndex) const;
    std::string ExportPagesPrices(int category) const;
    std::string ExportSkinsWatchedVideos(int category) const;

    // --- Queries -----------------------------------------------------------
    std::vector<UIShopSlot*> GetAllSlots(bool inactiveSlots) const;
    std::vector<UIShopSlot*> GetCategorySlots(int category, bool inactiveSlots) const;
    std::vector<UIShopSlot*> GetPageSlots(int category, int page) const;
    UIShopSlot* GetItemSlot(const std::string& itemName) const;
    const ShopCategory* GetItemCategory(const UIShopItem& item) const;
    int GetItemCategoryIndex(const UIShopItem& item) const;
    int GetItemCategoryIndex(const std::string& itemName) const;
    ShopCategory* GetActualCategory();
    ShopPage* GetActualPage();
    // Pages whose current price is strictly below the balance.
    int GetAvailablePages() const;
    UIShopSlot* GetRandomSlot(int category, const std::vector<std::string>& bans = {}) const;
    // The lowest weight; the first of equals in list order.
    static UIShopSlot* GetSlotByWeightPriority(const std::vector<UIShopSlot*>& slotsToSort);
    UIShopSlot* GetFirstLockedLevelItem() const;
    std::optional<LevelItemProgressInfo> GetProgressInfoForCurrentLockedItem(
        int currentStage) const;
    // The selected item of a category (the shared one in shared mode), or null.
    UIShopSlot* GetSelectedSlot(int category) const;

    // --- Unlocking ---------------------------------------------------------
    void BuyInstant(UIShopSlot* slot, bool select, const std::string& eventType);
    void BuyInstant(const std::string& itemName, bool select, const std::string& eventType);
    void BuyInstantRandom(bool select, int category, const std::string& eventType);
    void UnlockAll();

    // --- Selection -----------------------------------------------------------
    void SelectItem(const std::string& item);
    void SelectItem(UIShopSlot* slotToSelect);

    // --- The screen (ui_shop_screen.cpp) ----------------------------------
    void OnEnable() override;
    void OnDestroy() override;
    void ChangeCategory(int categoryIndex, bool firstOpen);
    void CreateCategoryTabs();
    void CreatePages(int categoryIndex);
    void LoadToggles(int categoryIndex);
    void ChangeTab(int newTab, bool firstOpen);
    void EnableCatergoryPages(int categoryIndex);
    void Buy() { Buy(true, true); }
    void Buy(bool getMoneys, bool changePrice);
    void GetSkinForADVideo();
    void GetMoneysForADVideo();
    void AddMoneys(bool success);
    void ExitShop();
    void NextPage();
    void PreviousPage();
    void OnFingerStartDrag();
    void OnFingerDrag();
    void OnFingerRelease();
    void SwipePage(int pageID);
    void UpdateButtons();
    void HideButtons(bool hide);
    void SetInteractive(bool interactive);
    void UpdatePageArrows();
    void HidePageArrows();
    void ShowPageArrows();
    void RequestCustomButton(std::function<void()> onClick, bool hideOnClick);
    void HideCustomButton();
    void VideoPreviewSelect(UIShopSlot* slotToPreview);
    void UnselectCurrentVideoPreview();
    void WatchItemVideo(UIShopSlot* slot);
    void PassWatchedVideo(UIShopSlot* slot);
    void Previews(UIShopSlot* slot);
    void RunPreviewAnimation();
    void EnableShopButtonMarker(bool active);
    void PlayBuyEffect(UIShopSlot* slot);

  private:
    std::string DefaultItemName(int categoryIndex) const;
    // Whether a loaded category's stored keys differ from what it would write.
    bool StoreDiffers() const;
    std::string SelectedName(const ShopCategory& category) const;
    // While the categories load, selections write nothing; one save follows
    // when the store needs it (a first launch, an entry left out).
    bool loading_ = false;
    bool ShowsPage(int category, int page) const;
    int Balance() const;
    void StopPreviewAnimation();
    // Raised as the shop opens and closes, so the stage camera draws only then.
    void SetPreviewVisible(bool visible);
};
