// The shop's records, rules and stored state: loading the categories from
// the store, the queries other parts of the game ask, unlocking and the
// selection.

#include <algorithm>

#include "engine/prefs/player_prefs.h"
#include "game/meta/shop/ui_shop.h"
#include "game/meta/stored_list.h"
#include "game/services/events_manager.h"
#include "game/track/extensions.h"

using engine::PlayerPrefs;

// The empty check has to come first, because std::clamp with an upper bound of -1 is undefined.
// With prices 100, 200, 300 and currentPriceID 5, the step clamps to 2 and the price is 300.
int UIShop::ShopPage::GetActualPrice() const {
    if (price.empty()) return 0;
    int step = std::clamp(currentPriceID, 0, static_cast<int>(price.size()) - 1);
    return price[step];
}

namespace {
// The slots of one category's created pages, in page and slot order.
void AppendSlots(const UIShop::ShopCategory& category, bool inactiveSlots,
                 std::vector<UIShopSlot*>& out) {
    // Pages without a pageUI have no slots yet and add nothing, so a category whose pages were
    // never created gives an empty list. Null slots are dropped whatever inactiveSlots says.
    // Callers below read slot->item without testing it, so a present slot must carry an item.
    for (const UIShop::ShopPage& page : category.pages) {
        if (!page.pageUI) continue;
        for (UIShopSlot* slot : page.pageUI->slots)
            if (slot && (inactiveSlots || slot->present())) out.push_back(slot);
    }
}

bool Named(const UIShopSlot* slot, const std::string& name) {
    return slot && slot->item && slot->item->name == name;
}
}  // namespace

// --- Loading and saving -----------------------------------------------------

std::string UIShop::DefaultItemName(int categoryIndex) const {
    // Reads the catalogue's templates rather than the slots, so it works before the category's
    // pages exist; PreloadAllCategories calls it ahead of LoadCategory for that reason. The first
    // default in page order wins.
    for (const ShopPage& page : categories[categoryIndex].pages)
        for (const auto& item : page.items)
            if (item->selectedByDefault) return item->name;
    return {};
}

// Each category is loaded and its stored selection applied in the same pass, with loading_ holding
// back the save that SelectItem would otherwise make every time. Until its category is loaded an
// item has no slot to select.
void UIShop::PreloadAllCategories(int stage) {
    CreateCategoryTabs();
    loading_ = true;
    // Running from last to first matters in shared mode. On a first launch each category selects
    // its own default in turn, so category 0's default is the one that stays. A stored shared name
    // owned by category 0 is skipped at 2 and 1 and applied at 0.
    for (int i = static_cast<int>(categories.size()) - 1; i >= 0; --i) {
        const std::string& name = categories[i].categoryName;
        const std::string fallback = DefaultItemName(i);
        LoadCategory(i, PlayerPrefs::GetString(ShopDataKey(name), fallback), stage);

        std::string selected = PlayerPrefs::GetString(SelectedKey(name), fallback);
        // The owner is looked up in the whole catalogue, since in shared mode the name stored
        // under this category's key may belong to another category. A result of -1 means no item
        // has that name.
        int owner = GetItemCategoryIndex(selected);
        bool ownerLoaded = owner >= 0 && categories[owner].categoryLoaded;
        UIShopSlot* slot = ownerLoaded ? GetItemSlot(selected) : nullptr;
        // A shared selection from a category loaded later is applied then; a
        // stored name that is no item, or an item not owned, is never worn.
        if (ownerLoaded || owner < 0) {
            if (!slot || !slot->item->unlocked) {
                // Only a stored name that is really being replaced is reported; a fallback that
                // cannot be used itself passes silently.
                if (selected != fallback) {
                    StoredList::Ignored ignored(SelectedKey(name));
                    ignored.Add(selected, slot ? "not owned" : "no such item");
                }
                selected = fallback;
            }
            SelectItem(selected);
        }
    }
    // Must be cleared before the save below, because SaveData returns at once while loading_ is
    // set. StoreDiffers spares a launch that changed nothing from writing and flushing.
    loading_ = false;
    if (StoreDiffers()) SaveData();
    RunPreviewAnimation();
    // Counts loaded categories only, so this has to follow the loop.
    if (GetAvailablePages() > 0) EnableShopButtonMarker(true);
    shopFullyLoaded = true;
}

// In shared mode every category gives the same name, so SaveData writes one selection under all
// the selected keys.
std::string UIShop::SelectedName(const ShopCategory& category) const {
    if (!shareCategoriesSelectedItem) return category.selectedItem;
    return sharedSelectedItem ? sharedSelectedItem->name : "";
}

// Compares what SaveData would write with what is stored. For example, a stored list still naming
// an item that has left the catalogue exports without it, so the store differs and is rewritten.
bool UIShop::StoreDiffers() const {
    for (size_t i = 0; i < categories.size(); ++i) {
        const ShopCategory& c = categories[i];
        if (!c.categoryLoaded) continue;
        const int index = static_cast<int>(i);
        // These four keys and values mirror those in SaveData. A key added there but not here
        // would not trigger the save after loading.
        const std::pair<std::string, std::string> keys[] = {
            {ShopDataKey(c.categoryName), ExportShopData(index)},
            {SelectedKey(c.categoryName), SelectedName(c)},
            {PricesKey(c.categoryName), ExportPagesPrices(index)},
            {VideosKey(c.categoryName), ExportSkinsWatchedVideos(index)}};
        // A missing key counts as a difference even when its value would be an empty string, so
        // after the first launch every key exists.
        for (const auto& [key, value] : keys)
            if (!PlayerPrefs::HasKey(key) || PlayerPrefs::GetString(key) != value) return true;
    }
    return false;
}

// The steps depend on each other. The pages come first because the imports work on their slots.
// Ownership comes before the level and video steps because both skip owned items: run earlier,
// they would turn an owned level item into a video item or give an owned item a partial count.
void UIShop::LoadCategory(int categoryIndex, const std::string& unlockedItems, int currentLevel) {
    ShopCategory& category = categories[categoryIndex];
    if (category.categoryLoaded) return;
    category.categoryLoaded = true;
    CreatePages(categoryIndex);
    ImportShopData(unlockedItems, categoryIndex);
    // The default item is owned from the start, whatever the store says.
    const std::string fallback = DefaultItemName(categoryIndex);
    for (UIShopSlot* slot : GetCategorySlots(categoryIndex, false))
        if (Named(slot, fallback) && !slot->item->unlocked) slot->item->UnlockSkin(true);
    UpdateLevelItemsToVideo(categoryIndex, currentLevel);
    ImportPagesPrices(categoryIndex);
    ImportVideosWatched(categoryIndex);
}

// Reads the comma-separated names that ExportShopData writes, or the bare default name when
// nothing was stored. A name containing a comma would be cut in two and match nothing.
void UIShop::ImportShopData(const std::string& data, int category) {
    std::vector<UIShopSlot*> slots = GetCategorySlots(category, false);
    StoredList::Ignored ignored(ShopDataKey(categories[category].categoryName));
    for (const std::string& piece : StoredList::Split(data, ',')) {
        if (piece.empty()) continue;
        bool found = false;
        for (UIShopSlot* slot : slots)
            if (Named(slot, piece)) {
                slot->item->UnlockSkin(true);
                found = true;
            }
        // An unmatched name is reported here and is gone from the store after the next save, since
        // the export is built from the slots.
        if (!found) ignored.Add(piece, "no such item");
    }
}

// The change is made in the slot's runtime copy and is not stored, so it is worked out again from
// the level at every load. An item requiring level 5 stays a level item at currentLevel 4 and
// becomes a video item at 5.
void UIShop::UpdateLevelItemsToVideo(int category, int currentLevel) {
    for (UIShopSlot* slot : GetCategorySlots(category, false)) {
        UIShopItem& item = *slot->item;
        if (item.unlocked || !item.onlyForPassedLevel || item.requiredLevelToPass > currentLevel)
            continue;
        item.onlyForPassedLevel = false;
        // Keeps the item recognisable as a level item once onlyForPassedLevel is cleared;
        // IsLevelItem and LevelItemDone below depend on it.
        item.switchedFromLevelToVideo = true;
        item.onlyForVideo = true;
        item.requiredWatchedVideos = 1;
        slot->EnableVideoFlag();
        slot->EnableLevelFlag(false);
    }
}

// Steps are matched to pages by position, not by name, so reordering a category's pages in the
// catalogue would hand their steps to the wrong pages. With no stored key, the default "1" puts
// the first page on step 1 and the others keep the step they have.
void UIShop::ImportPagesPrices(int category) {
    ShopCategory& c = categories[category];
    std::string stored = PlayerPrefs::GetString(PricesKey(c.categoryName), "1");
    if (stored.empty()) return;
    std::vector<std::string> pieces = StoredList::Split(stored, ',');
    StoredList::Ignored ignored(PricesKey(c.categoryName));
    // Stops at the shorter of the two lists: pages beyond the stored steps keep their current
    // step, and surplus pieces are ignored.
    for (size_t i = 0; i < c.pages.size() && i < pieces.size(); ++i) {
        if (std::optional<int> step = StoredList::ParseCount(pieces[i]))
            c.pages[i].currentPriceID = *step;
        else
            ignored.Add(pieces[i], "not a price step");
    }
}

// Each piece is a name and a count joined by '&'. "Hat&2" gives the name "Hat" and the count 2,
// which is accepted if Hat is locked and needs 3 videos, and reported if it needs only 2. Must run
// after ownership is imported, because it tests unlocked.
void UIShop::ImportVideosWatched(int category) {
    const std::string key = VideosKey(categories[category].categoryName);
    std::vector<UIShopSlot*> slots = GetCategorySlots(category, false);
    StoredList::Ignored ignored(key);
    for (const std::string& piece : StoredList::Split(PlayerPrefs::GetString(key, ""), ',')) {
        if (piece.empty()) continue;
        size_t amp = piece.find('&');
        // Without an '&', amp is npos and the whole piece becomes the name; the count is then
        // empty and the piece is reported below.
        std::string name = piece.substr(0, amp);
        auto slot =
            std::find_if(slots.begin(), slots.end(), [&](UIShopSlot* s) { return Named(s, name); });
        std::optional<int> count =
            amp == std::string::npos
                ? std::nullopt
                : StoredList::ParseCount(std::string_view(piece).substr(amp + 1));
        // This test has to stay first, since the later branches dereference the iterator.
        if (slot == slots.end()) {
            ignored.Add(piece, "no such item");
        } else if (!count) {
            ignored.Add(piece, "not a count");
        } else if (!(*slot)->item->IsVideoItem() || (*slot)->item->unlocked ||
                   *count >= (*slot)->item->requiredWatchedVideos) {
            // A count that would finish the item is not a count the shop wrote.
            ignored.Add(piece, "not a partial count of a locked video item");
        } else {
            (*slot)->SetWatchedVideosCount(*count);
        }
    }
}

void UIShop::SaveData() {
    if (loading_) return;
    for (size_t i = 0; i < categories.size(); ++i) {
        const ShopCategory& c = categories[i];
        // A category that is not loaded has no slots to export, so writing it would replace the
        // player's stored items with an empty list.
        if (!c.categoryLoaded) continue;
        int index = static_cast<int>(i);
        PlayerPrefs::SetString(ShopDataKey(c.categoryName), ExportShopData(index));
        PlayerPrefs::SetString(SelectedKey(c.categoryName), SelectedName(c));
        PlayerPrefs::SetString(PricesKey(c.categoryName), ExportPagesPrices(index));
        PlayerPrefs::SetString(VideosKey(c.categoryName), ExportSkinsWatchedVideos(index));
    }
    if (UserData::instance) UserData::instance->Save();
    PlayerPrefs::Save();
}

// Writes each owned item's name followed by a comma, in page and slot order. StoreDiffers compares
// the text exactly, so changing the order or format makes the next load save again.
std::string UIShop::ExportShopData(int categoryIndex) const {
    std::string out;
    for (UIShopSlot* slot : GetCategorySlots(categoryIndex, false))
        if (slot->item->unlocked) out += slot->item->name + ",";
    return out;
}

// One step per page, in page order, including pages still at 0; leaving one out would shift the
// steps of the pages after it on import.
std::string UIShop::ExportPagesPrices(int category) const {
    std::string out;
    for (const ShopPage& page : categories[category].pages)
        out += std::to_string(page.currentPriceID) + ",";
    return out;
}

// Only unfinished progress is written: 2 of 3 videos on Hat gives "Hat&2,", while 0 gives nothing.
// ImportVideosWatched refuses counts for owned or finished items, so the two conditions should
// change together.
std::string UIShop::ExportSkinsWatchedVideos(int category) const {
    std::string out;
    for (UIShopSlot* slot : GetCategorySlots(category, false)) {
        const UIShopItem& item = *slot->item;
        // An item owned another way (a prize, the skin progress) keeps no
        // count: the count was towards unlocking it.
        if (item.IsVideoItem() && !item.unlocked && item.videosWatched != 0 &&
            item.videosWatched != item.requiredWatchedVideos)
            out += item.name + "&" + std::to_string(item.videosWatched) + ",";
    }
    return out;
}

// --- Queries ------------------------------------------------------------------

std::vector<UIShopSlot*> UIShop::GetAllSlots(bool inactiveSlots) const {
    // Covers loaded categories only, so name searches built on this list cannot find an item whose
    // category is still waiting to load.
    std::vector<UIShopSlot*> out;
    for (const ShopCategory& c : categories)
        if (c.categoryLoaded) AppendSlots(c, inactiveSlots, out);
    return out;
}

// An index out of range gives an empty list, so the -1 of GetItemCategoryIndex can be passed
// straight in, as SelectItem does.
std::vector<UIShopSlot*> UIShop::GetCategorySlots(int category, bool inactiveSlots) const {
    std::vector<UIShopSlot*> out;
    if (category >= 0 && category < static_cast<int>(categories.size()))
        AppendSlots(categories[category], inactiveSlots, out);
    return out;
}

std::vector<UIShopSlot*> UIShop::GetPageSlots(int category, int page) const {
    std::vector<UIShopSlot*> out;
    if (category < 0 || category >= static_cast<int>(categories.size())) return out;
    const auto& pages = categories[category].pages;
    if (page < 0 || page >= static_cast<int>(pages.size()) || !pages[page].pageUI) return out;
    for (UIShopSlot* slot : pages[page].pageUI->slots)
        if (slot && slot->present()) out.push_back(slot);
    return out;
}

// Null does not prove that the item is unknown: its category may not be loaded, or its slot not
// present. GetItemCategoryIndex tells these cases apart.
UIShopSlot* UIShop::GetItemSlot(const std::string& itemName) const {
    for (UIShopSlot* slot : GetAllSlots(false))
        if (Named(slot, itemName)) return slot;
    return nullptr;
}

// Searches the catalogue's templates, so it answers before any page is created.
int UIShop::GetItemCategoryIndex(const std::string& itemName) const {
    for (size_t c = 0; c < categories.size(); ++c)
        for (const ShopPage& page : categories[c].pages)
            for (const auto& item : page.items)
                if (item->name == itemName) return static_cast<int>(c);
    return -1;
}

// Compares by name because slots hold runtime copies of the items; comparing addresses with the
// templates would find nothing.
int UIShop::GetItemCategoryIndex(const UIShopItem& item) const {
    return GetItemCategoryIndex(item.name);
}

// The pointer leads into the categories vector and is good only until that vector is resized.
const UIShop::ShopCategory* UIShop::GetItemCategory(const UIShopItem& item) const {
    int index = GetItemCategoryIndex(item);
    return index < 0 ? nullptr : &categories[index];
}

UIShop::ShopCategory* UIShop::GetActualCategory() {
    if (currentCategory < 0 || currentCategory >= static_cast<int>(categories.size()))
        return nullptr;
    return &categories[currentCategory];
}

UIShop::ShopPage* UIShop::GetActualPage() {
    ShopCategory* c = GetActualCategory();
    if (!c || currentPage < 0 || currentPage >= static_cast<int>(c->pages.size())) return nullptr;
    return &c->pages[currentPage];
}

// Without a currency the balance is 0, so no page counts as available.
int UIShop::Balance() const {
    return currencyInterface ? currencyInterface->GetMoneys(false, MoneyType::MainCurrency) : 0;
}

// Hidden pages are left out, and so are pages whose ladder is finished, although GetActualPrice
// still returns their last price. With a balance of 500, a page at 499 counts and one at 500 does
// not.
int UIShop::GetAvailablePages() const {
    int balance = Balance(), count = 0;
    for (const ShopCategory& c : categories) {
        if (!c.categoryLoaded) continue;
        for (const ShopPage& page : c.pages)
            if (page.buttonsType != ButtonsType::Hidden && page.GetActualPrice() < balance &&
                page.currentPriceID < static_cast<int>(page.price.size()))
                ++count;
    }
    return count;
}

// Picks among owned items whose names are not in bans, each equally likely whatever its weight.
// Null when none is left.
UIShopSlot* UIShop::GetRandomSlot(int category, const std::vector<std::string>& bans) const {
    std::vector<UIShopSlot*> candidates;
    for (UIShopSlot* slot : GetCategorySlots(category, false))
        if (slot->item->unlocked &&
            std::find(bans.begin(), bans.end(), slot->item->name) == bans.end())
            candidates.push_back(slot);
    if (candidates.empty()) return nullptr;
    HC::Core::Extensions::Shuffle(candidates);
    return candidates.front();
}

// The strict comparison keeps the earlier of two equal weights, which is what lets
// BuyInstantRandom break ties by shuffling first.
UIShopSlot* UIShop::GetSlotByWeightPriority(const std::vector<UIShopSlot*>& slotsToSort) {
    UIShopSlot* best = nullptr;
    for (UIShopSlot* slot : slotsToSort)
        if (slot && slot->item && (!best || slot->item->weight < best->item->weight)) best = slot;
    return best;
}

namespace {
bool IsLevelItem(const UIShopItem& item) {
    return item.onlyForPassedLevel || item.switchedFromLevelToVideo;
}
// A level item turned into a video item counts as done even while it is still locked, since its
// level has been reached.
bool LevelItemDone(const UIShopItem& item) {
    return item.unlocked || item.switchedFromLevelToVideo;
}
std::vector<UIShopSlot*> SortedLevelSlots(const std::vector<UIShopSlot*>& all) {
    std::vector<UIShopSlot*> out;
    for (UIShopSlot* slot : all)
        if (IsLevelItem(*slot->item)) out.push_back(slot);
    // The stable sort keeps items with the same required level in catalogue order, so the pending
    // item chosen does not vary between calls.
    std::stable_sort(out.begin(), out.end(), [](UIShopSlot* a, UIShopSlot* b) {
        return a->item->requiredLevelToPass < b->item->requiredLevelToPass;
    });
    return out;
}
}  // namespace

UIShopSlot* UIShop::GetFirstLockedLevelItem() const {
    for (UIShopSlot* slot : SortedLevelSlots(GetAllSlots(false)))
        if (!LevelItemDone(*slot->item)) return slot;
    return nullptr;
}

// Measures progress between the last finished level item in the sorted list and the first pending
// one. With items at levels 5 (done) and 10 (pending) and currentStage 8, progress is (8 - 1 - 5)
// / 5 = 0.4 and each stage adds 0.2. The 1 is taken off because the current stage has yet to be
// played.
std::optional<UIShop::LevelItemProgressInfo> UIShop::GetProgressInfoForCurrentLockedItem(
    int currentStage) const {
    std::vector<UIShopSlot*> sorted = SortedLevelSlots(GetAllSlots(false));
    int prev = 0;
    UIShopSlot* pending = nullptr;
    for (UIShopSlot* slot : sorted) {
        if (LevelItemDone(*slot->item))
            prev = slot->item->requiredLevelToPass;
        else if (!pending)
            pending = slot;
    }
    if (!pending) return std::nullopt;
    int next = pending->item->requiredLevelToPass;
    LevelItemProgressInfo info;
    info.levelItemSlot = pending;
    // Two items may share a required level, one done and one pending. The span is then 0, and
    // skipping the division leaves both values at 0.
    if (next != prev) {
        float span = static_cast<float>(next - prev);
        info.currentProgress = std::clamp((currentStage - 1 - prev) / span, 0.0f, 1.0f);
        info.progressToAddPerStage = 1.0f / span;
    }
    return info;
}

UIShopSlot* UIShop::GetSelectedSlot(int category) const {
    // In shared mode the category argument is ignored, and the slot returned may belong to a
    // different category.
    if (shareCategoriesSelectedItem)
        return sharedSelectedItem ? GetItemSlot(sharedSelectedItem->name) : nullptr;
    if (category < 0 || category >= static_cast<int>(categories.size())) return nullptr;
    for (UIShopSlot* slot : GetCategorySlots(category, false))
        if (Named(slot, categories[category].selectedItem)) return slot;
    return nullptr;
}

// --- Unlocking ----------------------------------------------------------------

void UIShop::BuyInstant(UIShopSlot* slot, bool select, const std::string& eventType) {
    // Takes no payment and does not call SaveData itself; the store is written through SelectItem
    // when the selection changes. A caller passing select as false has to save on its own.
    if (!slot || !slot->item) return;
    slot->item->UnlockSkin(true);
    // The event is out before the selection's save, so whoever reads the store
    // after it also finds why the balance fell.
    const ShopCategory* category = GetItemCategory(*slot->item);
    EventsManager::SendEvent_unlockSkin("weapon_skin", slot->item->name,
                                        category ? category->categoryName : "", eventType);
    if (select) SelectItem(slot);
}

// Acts only on a locked item. For an owned or unknown name nothing happens: no event is sent and
// the selection stays as it was.
void UIShop::BuyInstant(const std::string& itemName, bool select, const std::string& eventType) {
    for (UIShopSlot* slot : GetAllSlots(false))
        if (Named(slot, itemName) && !slot->item->unlocked) {
            BuyInstant(slot, select, eventType);
            return;
        }
}

// Draws from every locked item of the category, video and level items included. Shuffling before
// taking the lowest weight makes the choice random among equals: with weights 1, 1 and 5, either
// of the first two may come up, and the third only once both are owned.
void UIShop::BuyInstantRandom(bool select, int category, const std::string& eventType) {
    std::vector<UIShopSlot*> candidates;
    for (UIShopSlot* slot : GetCategorySlots(category, false))
        if (!slot->item->unlocked) candidates.push_back(slot);
    if (candidates.empty()) return;
    HC::Core::Extensions::Shuffle(candidates);
    BuyInstant(GetSlotByWeightPriority(candidates), select, eventType);
}

// Unlocks the items of loaded categories without sending unlock events or calling SaveData.
void UIShop::UnlockAll() {
    for (UIShopSlot* slot : GetAllSlots(false))
        slot->item->UnlockSkin(true);
}

// --- Selection ------------------------------------------------------------------

void UIShop::SelectItem(const std::string& item) {
    // A name with no present slot in a loaded category leaves the selection unchanged.
    for (UIShopSlot* slot : GetAllSlots(false))
        if (Named(slot, item)) {
            SelectItem(slot);
            return;
        }
}

// Does not check that the item is owned; callers must, as PreloadAllCategories does. The other
// slots are unselected first, across the whole shop in shared mode and within the item's category
// otherwise, so that one stays selected.
void UIShop::SelectItem(UIShopSlot* slotToSelect) {
    if (!slotToSelect || !slotToSelect->item) return;
    int index = GetItemCategoryIndex(*slotToSelect->item);
    const std::string& name = slotToSelect->item->name;
    const std::vector<UIShopSlot*> others =
        shareCategoriesSelectedItem ? GetAllSlots(false) : GetCategorySlots(index, false);
    for (UIShopSlot* slot : others)
        if (slot != slotToSelect && slot->item->unlocked) slot->Unselect();
    if (shareCategoriesSelectedItem) {
        // Selecting the current item again only refreshes its slot; there is no event, save or new
        // preview.
        if (sharedSelectedItem && sharedSelectedItem->name == name) {
            slotToSelect->Select(true);
            return;
        }
        // Listeners run before the new selection is recorded, so one that calls GetSelectedSlot
        // still gets the previous item and should use the event's arguments.
        onItemSelected(slotToSelect->item.get(), index);
        sharedSelectedItem = slotToSelect->item;
    } else {
        if (index < 0) return;
        if (categories[index].selectedItem == name) {
            slotToSelect->Select(true);
            return;
        }
        onItemSelected(slotToSelect->item.get(), index);
        categories[index].selectedItem = name;
    }
    // Has to follow the assignments above, because SaveData reads the selected name from them.
    // While the categories load this call writes nothing.
    SaveData();
    Previews(slotToSelect);
    slotToSelect->Select(true);
}
