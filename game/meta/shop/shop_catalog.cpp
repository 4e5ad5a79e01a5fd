/*
 * Turns a JSON catalogue into shop categories, pages and items, and keeps one parsed copy for the
 * process. Parse walks down from category to page to item through Reader, which adds each trouble
 * to the caller's problem list together with its place in the document. A faulty part is replaced
 * by a fallback or left out, and reading goes on with the rest. An accepted item is one object
 * shared by its page and the flat data.items list. Shared reads the catalogue on first use and
 * logs the problems.
 */
#include "game/meta/shop/shop_catalog.h"

#include <cmath>
#include <optional>
#include <set>

#include "engine/core/data.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

using engine::DataNode;

namespace {

// Holds references, so the source name and the problem list must outlive it. In the typed readers
// with a fallback, a missing value takes the fallback silently, while a value of the wrong type is
// reported too.
struct Reader {
    const std::string& source;
    std::vector<std::string>& problems;

    void Problem(const DataNode& at, const std::string& what) {
        problems.push_back(source + at.path() + ": " + what);
    }

    bool Bool(const DataNode& n, bool fallback) {
        if (n.isNull()) return fallback;
        if (!n.isBool()) Problem(n, "expected true or false");
        return n.AsBool(fallback);
    }
    int Count(const DataNode& n, int fallback) {
        if (n.isNull()) return fallback;
        if (!n.isInteger() || n.AsInt() < 0) {
            Problem(n, "expected a whole number of at least 0");
            return fallback;
        }
        return n.AsInt();
    }
    float Number(const DataNode& n, float fallback) {
        if (n.isNull()) return fallback;
        if (!n.isNumber()) {
            Problem(n, "expected a number");
            return fallback;
        }
        return n.AsFloat();
    }
    engine::Vector3 Vector(const DataNode& n) {
        if (n.isNull()) return {};
        if (!n.isArray() || n.size() != 3) {
            Problem(n, "expected [x, y, z]");
            return {};
        }
        return {Number(n[0], 0), Number(n[1], 0), Number(n[2], 0)};
    }
    // "#RRGGBB" or "#RRGGBBAA".
    std::optional<engine::Color> Colour(const DataNode& n) {
        std::string s = n.AsString();
        // The digits are checked before std::stoul, which would throw on text that is not hex.
        // "#FF8000" has 7 characters and is read as 0xFF8000 without alpha; "#FF800080" has 9 and
        // carries alpha in its last two digits.
        bool ok = n.isString() && !s.empty() && s[0] == '#' && (s.size() == 7 || s.size() == 9) &&
                  s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!ok) {
            Problem(n, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
            return std::nullopt;
        }
        return engine::Color::FromHex(std::stoul(s.substr(1), nullptr, 16), s.size() == 9);
    }
    // Whole numbers are tested before numbers in general, so 3 and 3.5 are stored through
    // different accessors. Code that unpacks the std::any must ask for the exact stored type.
    std::any Value(const DataNode& n) {
        if (n.isBool()) return n.AsBool();
        if (n.isInteger()) return n.AsInt();
        if (n.isNumber()) return n.AsNumber();
        if (n.isString()) return n.AsString();
        Problem(n, "expected a number, a text or true/false");
        return {};
    }

    // Returns null when the item has to be left out: it is not an object, has no name, or breaks
    // one of the rules checked at the end. Other bad values are reported and the item is kept.
    std::shared_ptr<UIShopItem> Item(const DataNode& n, const std::string& wear) {
        if (!n.isObject()) {
            Problem(n, "expected an item");
            return nullptr;
        }
        auto item = std::make_shared<UIShopItem>();
        item->name = n["name"].AsString();
        if (item->name.empty()) {
            Problem(n, "an item needs a \"name\"");
            return nullptr;
        }
        const std::string named = "item '" + item->name + "': ";
        item->selectedByDefault = Bool(n["selectedByDefault"], false);
        item->unlocked = item->selectedByDefault;
        item->skinTemplate = n["skinTemplate"].AsString("ShopSkin/" + item->name);
        item->onlyForVideo = Bool(n["onlyForVideo"], false);
        item->requiredWatchedVideos = Count(n["requiredWatchedVideos"], 0);
        item->onlyForPassedLevel = Bool(n["onlyForPassedLevel"], false);
        item->requiredLevelToPass = Count(n["requiredLevelToPass"], 0);
        item->iconRotation = Vector(n["iconRotation"]);
        item->iconScale = Number(n["iconScale"], 1.0f);
        item->previewScale = Number(n["previewScale"], 1.0f);
        item->weight = Number(n["weight"], 1.0f);
        // The item's own wear wins over the one handed down from its category.
        item->wear = n["wear"].AsString(wear);
        item->model = n["model"].AsString();
        // A bad colour is skipped, so the colours after it move up one place.
        for (size_t i = 0; i < n["colors"].size(); ++i)
            if (auto c = Colour(n["colors"][i])) item->colors.push_back(*c);
        // Slot 0 waits for the icon texture made at load.
        item->additionalData.emplace_back();
        // Entry 0 of the document lands in slot 1. An unusable entry is stored as an empty value,
        // so those after it keep their places.
        for (size_t i = 0; i < n["additionalData"].size(); ++i)
            item->additionalData.push_back(Value(n["additionalData"][i]));
        if (item->onlyForVideo && item->requiredWatchedVideos < 1) {
            Problem(n["requiredWatchedVideos"], named + "a video item needs at least one video");
            return nullptr;
        }
        if (item->onlyForPassedLevel && item->requiredLevelToPass < 1) {
            Problem(n["requiredLevelToPass"], named + "a level item needs a level of at least 1");
            return nullptr;
        }
        // The finite test is needed for NaN, which would pass the comparison with 0.
        if (!std::isfinite(item->weight) || item->weight < 0) {
            Problem(n["weight"], named + "the weight must be 0 or more");
            return nullptr;
        }
        return item;
    }

    // A missing value means FreeSkinAD, but an unknown word gives no value, and Page then drops
    // the whole page.
    std::optional<UIShop::ButtonsType> Buttons(const DataNode& n) {
        std::string s = n.AsString("FreeSkinAD");
        if (s == "FreeSkinAD") return UIShop::ButtonsType::FreeSkinAD;
        if (s == "FreeMoneysAD") return UIShop::ButtonsType::FreeMoneysAD;
        if (s == "Hidden") return UIShop::ButtonsType::Hidden;
        Problem(n, "expected FreeSkinAD, FreeMoneysAD or Hidden");
        return std::nullopt;
    }

    // The checks that can refuse a page come before its items are read, so a refused page leaves
    // nothing in names or data.items. A bad pageColor does not refuse the page, which then keeps
    // its default colour.
    std::optional<UIShop::ShopPage> Page(const DataNode& n, const std::string& wear,
                                         std::set<std::string>& names, ShopCatalogData& data) {
        if (!n.isObject()) {
            Problem(n, "expected a page");
            return std::nullopt;
        }
        UIShop::ShopPage page;
        page.pageName = n["pageName"].AsString();
        if (n.Has("pageColor"))
            if (auto c = Colour(n["pageColor"])) page.pageColor = *c;
        auto buttons = Buttons(n["buttonsType"]);
        if (!buttons) return std::nullopt;
        page.buttonsType = *buttons;
        const DataNode prices = n["price"];
        for (size_t i = 0; i < prices.size(); ++i) {
            if (!prices[i].isInteger() || prices[i].AsInt() < 0) {
                Problem(prices[i], "expected a price: a whole number of at least 0");
                return std::nullopt;
            }
            page.price.push_back(prices[i].AsInt());
        }
        if (page.buttonsType != UIShop::ButtonsType::Hidden && page.price.empty()) {
            Problem(n, "page '" + page.pageName + "' sells for money and has no \"price\"");
            return std::nullopt;
        }
        const DataNode items = n["items"];
        if (!items.isArray()) Problem(items, "expected a list of items");
        for (size_t i = 0; i < items.size(); ++i) {
            auto item = Item(items[i], wear);
            if (!item) continue;
            // names spans the whole catalogue, so an item name must be unique across pages and
            // categories; the first one read wins.
            if (!names.insert(item->name).second) {
                Problem(items[i], "item '" + item->name + "': another item has this name");
                continue;
            }
            if (static_cast<int>(page.items.size()) >= ShopCatalog::kSlotsPerPage) {
                Problem(items[i], "item '" + item->name + "': page '" + page.pageName +
                                      "' has only " + std::to_string(ShopCatalog::kSlotsPerPage) +
                                      " slots");
                continue;
            }
            page.items.push_back(item);
            data.items.push_back(item);
        }
        return page;
    }

    // Pages add their items to data.items as they are read, before it is known whether the
    // category has a default item. firstItem marks where to cut back if it has none.
    void Category(const DataNode& n, std::set<std::string>& names, ShopCatalogData& data) {
        UIShop::ShopCategory category;
        category.categoryName = n["categoryName"].AsString();
        if (category.categoryName.empty()) {
            Problem(n, "a category needs a \"categoryName\"");
            return;
        }
        const std::string wear = n["wear"].AsString();
        const size_t firstItem = data.items.size();
        const DataNode pages = n["pages"];
        if (!pages.isArray() || pages.size() == 0)
            Problem(pages, "category '" + category.categoryName + "' needs a list of pages");
        for (size_t p = 0; p < pages.size(); ++p)
            if (auto page = Page(pages[p], wear, names, data)) category.pages.push_back(*page);
        bool hasDefault = false;
        for (const auto& page : category.pages)
            for (const auto& item : page.items)
                hasDefault = hasDefault || item->selectedByDefault;
        if (!hasDefault) {
            Problem(n, "category '" + category.categoryName +
                           "' has no item with \"selectedByDefault\"");
            // With 12 items before this category and 5 added by it, the list goes back to 12, so
            // it holds no items of a category that was left out.
            data.items.resize(firstItem);
            return;
        }
        data.categories.push_back(std::move(category));
    }
};

}  // namespace

ShopCatalogData ShopCatalog::Parse(std::string_view text, const std::string& source,
                                   std::vector<std::string>& problems) {
    ShopCatalogData data;
    std::string error;
    auto doc = DataNode::Parse(text, &error);
    if (!doc || !doc->isObject()) {
        problems.push_back(source + ": not valid JSON (" + error + ")");
        return data;
    }
    Reader r{source, problems};
    data.shareCategoriesSelectedItem = r.Bool((*doc)["shareCategoriesSelectedItem"], false);
    const DataNode categories = (*doc)["categories"];
    if (!categories.isArray() || categories.size() == 0)
        r.Problem(categories, "expected a list of categories");
    std::set<std::string> names;
    std::set<std::string> categoryNames;
    for (size_t c = 0; c < categories.size(); ++c) {
        std::string name = categories[c]["categoryName"].AsString();
        // A repeated category is skipped before its pages are read, so it adds no items. An empty
        // name passes this test and is reported by Category.
        if (!name.empty() && !categoryNames.insert(name).second) {
            r.Problem(categories[c], "category '" + name + "': another category has this name");
            continue;
        }
        r.Category(categories[c], names, data);
    }
    return data;
}

ShopCatalogData ShopCatalog::Read(const std::string& asset, std::vector<std::string>& problems) {
    auto text = engine::Resources::LoadText(asset);
    if (!text) {
        problems.push_back(asset + ": cannot be read");
        return {};
    }
    return Parse(*text, asset, problems);
}

namespace {
// The slot is created at first use and is an optional, so that a catalogue not yet read differs
// from one that was read and came out empty.
std::optional<ShopCatalogData>& SharedSlot() {
    static std::optional<ShopCatalogData> slot;
    return slot;
}
}  // namespace

// Callers get the one shared object, so a change made through the reference is seen by the others.
// A failed read is kept as well: the empty catalogue is returned until ResetShared is called.
ShopCatalogData& ShopCatalog::Shared() {
    auto& slot = SharedSlot();
    if (!slot) {
        std::vector<std::string> problems;
        slot = Read(kAsset, problems);
        for (const std::string& p : problems)
            engine::Log::Warning(p);
    }
    return *slot;
}

// Destroys the shared catalogue, so references obtained from Shared must not be used afterwards.
// An item still held by a shared_ptr elsewhere lives on, but the next Shared call reads the asset
// again and makes new items.
void ShopCatalog::ResetShared() {
    SharedSlot().reset();
}
