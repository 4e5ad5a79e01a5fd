// The shop screen: category tabs, pages swiped sideways with their toggles
// and arrows, the turning 3-D preview of the selected skin, the buy and video
// buttons under the pages and the flows they start.

#include <cmath>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/graphics.h"
#include "engine/core/runtime.h"
#include "engine/services/haptics.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/audio_handler.h"
#include "game/meta/shop/ui_shop.h"
#include "game/services/ad_manager.h"
#include "game/track/extensions.h"
#include "game/ui/ui_effects.h"

// Nothing here runs every frame, so the frame need not visit it.
[[maybe_unused]] static const bool kQuietUIShop = engine::Runtime::DeclareQuiet(typeid(UIShop));

using engine::Ref;
using engine::Tweens;
using engine::UITweens;
using engine::Vector3;

namespace {
// Used both to place the pages in CreatePages and to size their content in EnableCatergoryPages;
// the two must agree or the scroll area would not match the pages.
constexpr float kPageGap = 50.0f;
constexpr float kTextFade = 0.35f;
constexpr float kArrowFade = 0.25f;

void PlayClip(const char* name) {
    if (auto* audio = HC::Core::AudioHandler::instance) audio->PlayClip(name);
}

// The arrows fade as a whole (their face and their icon) through a group.
engine::CanvasGroup* GroupOf(engine::Button* b) {
    return b ? b->GetComponent<engine::CanvasGroup>() : nullptr;
}

// Input changes at once while the alpha takes kArrowFade to follow, so an arrow on its way out
// can't be pressed. The group blocks raycasts only while the arrow is usable, which lets touches
// reach what lies under a faded one.
void FadeArrow(engine::Button* arrow, float alpha, bool interactable) {
    if (!arrow) return;
    arrow->SetInteractable(interactable);
    if (engine::CanvasGroup* group = GroupOf(arrow)) {
        Tweens::Kill(group);
        UITweens::Fade(group, alpha, kArrowFade);
        group->SetBlocksRaycasts(interactable);
    }
}

void FadeText(engine::Text* text, float alpha) {
    if (!text) return;
    Tweens::Kill(text);
    UITweens::Fade(text, alpha, kTextFade);
}

// The video buttons draw attention only while money is short, but stay usable.
void Quieten(UIPerfectButton* b) {
    if (!b) return;
    b->StopAnimation(true);
    if (b->button) b->button->SetInteractable(true);
}
}  // namespace

void UIShop::OnEnable() {
    engine::Haptics::Medium();
    SetPreviewVisible(true);
    // May already build the preview through Previews, but not when the categories share their
    // selected item or when a running purchase makes it return early; the check below covers those
    // cases.
    ChangeCategory(currentCategory, true);
    // The model is built only while the shop shows.
    if (currentPreviewSlot && !activePreview) Previews(currentPreviewSlot);
}

void UIShop::OnDestroy() {
    // The turntable, the bob and the rays loop without end, so they have to be killed before the
    // shop they use as their target is gone.
    StopPreviewAnimation();
}

void UIShop::SetPreviewVisible(bool visible) {
    if (previewCamera) previewCamera->gameObject()->SetActive(visible);
    // Hiding drops the model but keeps currentPreviewSlot, which is what OnEnable needs to build
    // it again.
    if (!visible && activePreview) {
        engine::Destroy(activePreview.get());
        activePreview = {};
    }
}

// --- Categories, tabs and pages ---------------------------------------------

void UIShop::ChangeCategory(int categoryIndex, bool firstOpen) {
    // A running purchase holds slots of the current page, so switching is refused until its
    // completion clears isRunning.
    if (isRunning) return;
    if (categoryIndex < 0 || categoryIndex >= static_cast<int>(categories.size())) return;
    currentCategory = categoryIndex;
    LoadToggles(categoryIndex);
    ChangeTab(categoryIndex, firstOpen);
    // Sets currentPage back to 0, which UpdateButtons and UpdatePageArrows depend on, so both must
    // follow it. UpdateButtons also drops an open video preview and puts the earlier model back,
    // so the new category's own preview has to come last.
    EnableCatergoryPages(categoryIndex);
    UpdateButtons();
    UpdatePageArrows();
    if (!shareCategoriesSelectedItem)
        if (UIShopSlot* slot = GetSelectedSlot(categoryIndex)) Previews(slot);
    if (shopButtonMarker && shopButtonMarker->gameObject()->activeSelf())
        EnableShopButtonMarker(false);
}

void UIShop::CreateCategoryTabs() {
    tabs.clear();
    if (shopTabTemplate.empty() || !shopTabHolder) return;
    for (size_t i = 0; i < categories.size(); ++i) {
        engine::GameObject* go = engine::Resources::Instantiate(shopTabTemplate, shopTabHolder);
        UIShopTab* tab = go ? go->GetComponent<UIShopTab>() : nullptr;
        if (!tab) continue;
        Ref<UIShop> self(this);
        int index = static_cast<int>(i);
        tab->LoadTab(categories[i].categoryName, [self, index] {
            if (UIShop* shop = self.get()) shop->ChangeCategory(index, false);
        });
        tabs.push_back(tab);
    }
}

void UIShop::CreatePages(int categoryIndex) {
    ShopCategory& category = categories[categoryIndex];
    for (size_t i = 0; i < category.pages.size(); ++i) {
        ShopPage& record = category.pages[i];
        // Pages built earlier are kept, so a repeated call only fills gaps and does not reset
        // slots whose items have changed.
        if (record.pageUI) continue;
        engine::Transform* parent = pagesRect ? pagesRect->transform() : transform();
        engine::GameObject* go = engine::Resources::Instantiate(pageTemplate, parent);
        UIShopPage* page = go ? go->GetComponent<UIShopPage>() : nullptr;
        if (!page) {
            engine::Log::Warning("shop: no page template '" + pageTemplate + "'");
            return;
        }
        auto* rect = go->GetComponent<engine::RectTransform>();
        float w = rect ? rect->rect().width : 0.0f;
        float pitch = w + kPageGap;
        // Page and content move in opposite directions. With a width of 1000 the pitch is 1050, so
        // page 2 is placed 2100 to the right and its pagePosition is -2100, the content x that
        // brings it into view.
        page->pagePosition = -pitch * static_cast<float>(i);
        if (rect) rect->SetAnchoredX(rect->anchoredPosition().x + pitch * static_cast<float>(i));
        if (page->pageName) page->pageName->SetText(record.pageName);
        ApplyShopSprite(page->pageImage, record.pageFlag);
        page->pageColor = record.pageColor;
        // Stops at the shorter list, so items beyond the template's slots are not shown. Each slot
        // gets its own copy, which leaves the catalogue's item untouched when the copy is unlocked
        // or its video count changes.
        for (size_t j = 0; j < record.items.size() && j < page->slots.size(); ++j) {
            UIShopSlot* slot = page->slots[j];
            slot->page = page;
            slot->InitalizeSlot(record.items[j]->Copy());
            slot->shop = this;
        }
        go->SetActive(false);
        record.pageUI = page;
    }
}

void UIShop::LoadToggles(int categoryIndex) {
    const int pages = static_cast<int>(categories[categoryIndex].pages.size());
    for (size_t i = 0; i < toggles.size(); ++i) {
        engine::Toggle* t = toggles[i];
        if (!t) continue;
        // A category with one page shows no toggles. States are set without notifying, so
        // resetting them here can't be taken for the player choosing a page.
        t->gameObject()->SetActive(pages >= 2 && static_cast<int>(i) < pages);
        t->SetIsOnWithoutNotify(false);
    }
    if (pages >= 2 && !toggles.empty() && toggles[0]) toggles[0]->SetIsOnWithoutNotify(true);
}

void UIShop::ChangeTab(int newTab, bool firstOpen) {
    for (size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i]) tabs[i]->SetTab(static_cast<int>(i) == newTab);
    if (!firstOpen) PlayClip("UI_shop_category");
    engine::Haptics::Light();
}

void UIShop::EnableCatergoryPages(int categoryIndex) {
    // The holder contains the pages of every category built so far, so they are all hidden before
    // this category's are shown.
    if (pagesRect)
        for (engine::Transform* child : pagesRect->transform()->children())
            child->gameObject()->SetActive(false);
    const auto& pages = categories[categoryIndex].pages;
    for (const ShopPage& page : pages)
        if (page.pageUI) page.pageUI->gameObject()->SetActive(true);
    currentPage = 0;
    if (!pagesRect) return;
    Tweens::Kill(pagesRect);
    pagesRect->SetAnchoredX(0.0f);
    // The content spans the category's pages, so the scroll area drags over all of them.
    if (!pages.empty() && pages.front().pageUI) {
        auto* rect = pages.front().pageUI->GetComponent<engine::RectTransform>();
        float w = rect ? rect->rect().width : 0.0f;
        float n = static_cast<float>(pages.size());
        // Three pages 1000 wide give 3 * 1000 + 2 * 50 = 3100, since the gaps lie only between
        // pages.
        pagesRect->SetSizeDelta({n * w + (n - 1) * kPageGap, pagesRect->sizeDelta().y});
    }
}

bool UIShop::ShowsPage(int category, int page) const {
    return category >= 0 && category < static_cast<int>(categories.size()) && page >= 0 &&
           page < static_cast<int>(categories[category].pages.size());
}

// --- Buttons ----------------------------------------------------------------------

void UIShop::UpdateButtons() {
    ShopPage* page = GetActualPage();
    if (!page) return;
    // The custom button and the video preview stand in for the normal buttons and the selected
    // skin, so both are dropped before the page's own buttons are chosen.
    HideCustomButton();
    UnselectCurrentVideoPreview();
    if (page->buttonsType == ButtonsType::Hidden) {
        if (buyButton) buyButton->StopAnimation(true);
        HideButtons(true);
        if (lockedText && lockedText->alpha() < 1.0f) FadeText(lockedText, 1.0f);
        return;
    }
    bool moneyPage = page->buttonsType == ButtonsType::FreeMoneysAD;
    if (watchADButton) watchADButton->gameObject()->SetActive(moneyPage);
    if (videoSkinButton) videoSkinButton->gameObject()->SetActive(!moneyPage);
    if (lockedText && lockedText->alpha() > 0.0f) FadeText(lockedText, 0.0f);

    bool buyable = false;
    for (UIShopSlot* slot : GetPageSlots(currentCategory, currentPage))
        buyable = buyable || slot->IsAvailableToBuy();
    if (buyable) {
        if (priceText) priceText->SetText(std::to_string(page->GetActualPrice()));
        HideButtons(false);
    } else {
        HideButtons(true);
    }
    // Decides which button animates. A balance equal to the price is enough: 500 against 500
    // animates the buy button, 499 the video button.
    if (Balance() < page->GetActualPrice()) {
        if (buyButton) buyButton->StopAnimation(true);
        if (watchADButton) watchADButton->PlayAnimation(true);
        if (videoSkinButton) videoSkinButton->PlayAnimation(true);
    } else {
        if (buyButton) buyButton->PlayAnimation(true);
        Quieten(watchADButton);
        Quieten(videoSkinButton);
    }
}

void UIShop::HideButtons(bool hide) {
    if (!buttonGroup) return;
    if (hide) {
        // The group's alpha doubles as the shown or hidden state, so there is no separate flag to
        // keep in step. Input is cut as the fade starts, not when it ends.
        if (buttonGroup->alpha() <= 0.0f) return;
        Tweens::Kill(buttonGroup);
        UITweens::Fade(buttonGroup, 0.0f, 0.3f);
        buttonGroup->SetInteractable(false);
        buttonGroup->SetBlocksRaycasts(false);
        return;
    }
    ShopPage* page = GetActualPage();
    // Refusing here for Hidden pages lets HideCustomButton ask for the buttons without a page
    // check of its own for them.
    if (!page || page->buttonsType == ButtonsType::Hidden || buttonGroup->alpha() >= 1.0f) return;
    Tweens::Kill(buttonGroup);
    UITweens::Fade(buttonGroup, 1.0f, 0.35f);
    buttonGroup->SetInteractable(true);
    buttonGroup->SetBlocksRaycasts(true);
}

void UIShop::SetInteractive(bool interactive) {
    if (interactive) {
        UpdateButtons();
    } else {
        if (buyButton) buyButton->StopAnimation(true);
        if (watchADButton) watchADButton->StopAnimation(true);
        if (videoSkinButton) videoSkinButton->StopAnimation(true);
    }
    if (exitButton) exitButton->SetInteractable(interactive);
    if (scroll) scroll->horizontal = interactive;
}

// --- Page navigation ---------------------------------------------------------

void UIShop::SwipePage(int pageID) {
    // Also rejects the -1 that OnFingerRelease passes when it finds no built page.
    if (!ShowsPage(currentCategory, pageID)) return;
    if (pageID < static_cast<int>(toggles.size()) && toggles[pageID])
        toggles[pageID]->SetIsOnWithoutNotify(true);
    for (size_t i = 0; i < toggles.size(); ++i)
        if (toggles[i] && static_cast<int>(i) != pageID) toggles[i]->SetIsOnWithoutNotify(false);
    const ShopPage& page = categories[currentCategory].pages[pageID];
    // The page glides to its place; the flick's inertia would carry it past.
    if (scroll) scroll->StopMovement();
    if (pagesRect && page.pageUI) {
        Ref<UIShop> self(this);
        Tweens::Kill(pagesRect);
        // The arrows stay hidden during the glide and return at its end, fitted to the new page.
        UITweens::AnchorPosX(pagesRect, page.pageUI->pagePosition, 0.2f).OnComplete([self] {
            if (UIShop* shop = self.get()) shop->UpdatePageArrows();
        });
    }
    currentPage = pageID;
    UpdateButtons();
    HidePageArrows();
    swipe = -1;
}

void UIShop::NextPage() {
    if (!ShowsPage(currentCategory, currentPage + 1)) return;
    SwipePage(currentPage + 1);
}

void UIShop::PreviousPage() {
    if (currentPage <= 0) return;
    SwipePage(currentPage - 1);
}

void UIShop::OnFingerStartDrag() {
    if (pagesRect) xTemp = pagesRect->anchoredPosition().x;
}

void UIShop::OnFingerDrag() {
    if (isRunning || !pagesRect || Tweens::IsTweening(pagesRect)) return;
    float x = pagesRect->anchoredPosition().x;
    // Movement since the previous drag event, not since the finger went down, because xTemp is
    // renewed below. Content going left from -100 to -115 gives 15, past the threshold, so the
    // next page is asked for. A last move of 10 or less clears the request, and the release then
    // snaps to the nearest page.
    float d = xTemp - x;
    swipe = -1;
    if (d > 10.0f && ShowsPage(currentCategory, currentPage + 1))
        swipe = currentPage + 1;
    else if (d < -10.0f && currentPage > 0)
        swipe = currentPage - 1;
    xTemp = x;
}

void UIShop::OnFingerRelease() {
    if (isRunning || !pagesRect || Tweens::IsTweening(pagesRect)) return;
    int pageID = swipe;
    if (pageID == -1) {
        if (scroll) scroll->StopMovement();
        // No flick was noted, so the nearest page wins. With pages at 0, -1050 and -2100 and the
        // content at -700 the distances are 700, 350 and 1400, which picks page 1.
        float x = pagesRect->anchoredPosition().x, best = 1e30f;
        const auto& pages = categories[currentCategory].pages;
        for (size_t i = 0; i < pages.size(); ++i) {
            if (!pages[i].pageUI) continue;
            float d = std::fabs(pages[i].pageUI->pagePosition - x);
            if (d < best) {
                best = d;
                pageID = static_cast<int>(i);
            }
        }
    }
    SwipePage(pageID);
}

void UIShop::UpdatePageArrows() {
    // Without categories this is -1, which puts page 0 at both ends and fades both arrows.
    const int last =
        static_cast<int>(categories.empty() ? 0 : GetActualCategory()->pages.size()) - 1;
    // Whether an arrow is interactable also tells whether it is shown: one that is already up is
    // not faded in again, and one switched off by HidePageArrows comes back.
    auto place = [](engine::Button* arrow, bool atEnd) {
        if (!arrow) return;
        if (engine::CanvasGroup* g = GroupOf(arrow)) Tweens::Kill(g);
        if (atEnd)
            FadeArrow(arrow, 0.0f, false);
        else if (!arrow->interactable())
            FadeArrow(arrow, 1.0f, true);
    };
    place(leftPageArrow, currentPage <= 0);
    place(rightPageArrow, currentPage >= last);
}

void UIShop::HidePageArrows() {
    FadeArrow(leftPageArrow, 0.0f, false);
    FadeArrow(rightPageArrow, 0.0f, false);
}

void UIShop::ShowPageArrows() {
    FadeArrow(leftPageArrow, 1.0f, true);
    FadeArrow(rightPageArrow, 1.0f, true);
}

// --- Purchases ----------------------------------------------------------------

void UIShop::Buy(bool getMoneys, bool changePrice) {
    // isRunning stays set until the pick animation completes, which blocks a second purchase, a
    // category change and the drag handling in between.
    if (isRunning) return;
    ShopPage* page = GetActualPage();
    if (!page) return;
    std::vector<UIShopSlot*> candidates;
    for (UIShopSlot* slot : GetPageSlots(currentCategory, currentPage))
        if (slot->IsAvailableToBuy()) candidates.push_back(slot);
    if (candidates.empty()) return;
    HC::Core::Extensions::Shuffle(candidates);
    isRunning = true;
    isItemBoughtBeforeExit = true;
    if (getMoneys && currencyInterface)
        currencyInterface->RemoveMoneys(page->GetActualPrice(), MoneyType::MainCurrency, 1.0f);
    // Stepped only after the charge above has read the price, otherwise the player would pay the
    // next one.
    if (changePrice) page->currentPriceID += 1;
    SetInteractive(false);

    Ref<UIShop> self(this);
    auto complete = [self, candidates, getMoneys] {
        UIShop* shop = self.get();
        if (!shop) return;
        UIShopSlot* pick = GetSlotByWeightPriority(candidates);
        engine::Haptics::Medium();
        // The item is given before SetInteractive runs UpdateButtons, so the check for what is
        // still buyable takes this pick into account.
        shop->BuyInstant(pick, true, getMoneys ? "random_currency" : "random_ads");
        shop->PlayBuyEffect(pick);
        engine::Log::Debug("bought");
        shop->isRunning = false;
        shop->SetInteractive(true);
    };
    if (UIEffects* effects = UIEffects::instance)
        effects->PlayRandomItemsPickAnimation(candidates, complete, 0.5f, 0.5f, 2.0f,
                                              engine::Ease::InSine);
    else
        complete();
}

void UIShop::GetSkinForADVideo() {
    SetInteractive(false);
    Ref<UIShop> self(this);
    ADManager::ShowRewardedAd(
        [self](bool success) {
            UIShop* shop = self.get();
            if (!shop) return;
            // The video replaces the payment, so no money is taken, yet the page still moves to
            // its next price. If the pick animation is running after this call, isRunning is set
            // and Buy's completion hands the screen back.
            if (success) shop->Buy(false, true);
            // Nothing left to give (or a failed video): the screen is the player's again.
            if (!shop->isRunning) shop->SetInteractive(true);
        },
        "shop");
}

void UIShop::GetMoneysForADVideo() {
    SetInteractive(false);
    Ref<UIShop> self(this);
    ADManager::ShowRewardedAd(
        [self](bool success) {
            if (UIShop* shop = self.get()) shop->AddMoneys(success);
        },
        "shop");
}

void UIShop::AddMoneys(bool success) {
    SetInteractive(true);
    if (!success) return;
    if (currencyInterface)
        currencyInterface->AddMoneys(kVideoMoneys, MoneyType::MainCurrency, 1.0f);
    // SetInteractive already ran this, but before the reward, when the balance could still be too
    // low.
    UpdateButtons();
}

void UIShop::ExitShop() {
    engine::Haptics::Light();
    isItemBoughtBeforeExit = false;
    Hide();
}

// --- Video items ----------------------------------------------------------------

void UIShop::VideoPreviewSelect(UIShopSlot* slotToPreview) {
    if (!slotToPreview) return;
    // Read before the unselect below, which would clear it when this slot is the one being
    // previewed. A second touch on the slot thus closes its preview.
    bool wasSelected = slotToPreview->selected;
    UnselectCurrentVideoPreview();
    if (wasSelected) {
        HideCustomButton();
        return;
    }
    currentVideoPreviewSlot = slotToPreview;
    slotToPreview->Select(false);
    Ref<UIShop> self(this);
    Ref<UIShopSlot> slot(slotToPreview);
    // The button is not hidden on click, because an item that needs several videos is watched for
    // with the same button.
    RequestCustomButton(
        [self, slot] {
            if (UIShop* shop = self.get()) shop->WatchItemVideo(slot.get());
        },
        false);
    // UnselectCurrentVideoPreview has put the earlier model back by now, if there was one, so
    // going from video item A to B remembers the slot shown before A, not A.
    lastPreviewItem = currentPreviewSlot;
    Previews(slotToPreview);
}

void UIShop::UnselectCurrentVideoPreview() {
    if (!currentVideoPreviewSlot) return;
    currentVideoPreviewSlot->Unselect();
    currentVideoPreviewSlot = nullptr;
    Previews(lastPreviewItem);
}

void UIShop::WatchItemVideo(UIShopSlot* slot) {
    if (!slot) return;
    Ref<UIShop> self(this);
    Ref<UIShopSlot> ref(slot);
    ADManager::ShowRewardedAd(
        [self, ref](bool success) {
            UIShop* shop = self.get();
            if (shop && success && ref) shop->PassWatchedVideo(ref.get());
        },
        "Shop_Epic_Category");
}

void UIShop::PassWatchedVideo(UIShopSlot* slot) {
    if (!slot || !slot->item) return;
    slot->SetWatchedVideosCount(slot->item->videosWatched + 1);
    // With 3 required and 2 watched, this video makes it 3 and gives the item; with 1 watched it
    // only updates the count and text. The preview selection is dropped before the item is given.
    if (slot->item->videosWatched == slot->item->requiredWatchedVideos) {
        UnselectCurrentVideoPreview();
        BuyInstant(slot, true, "specific_ads");
        PlayBuyEffect(slot);
        HideCustomButton();
    }
    SaveData();
}

// --- The custom button -----------------------------------------------------------

void UIShop::RequestCustomButton(std::function<void()> onClick, bool hideOnClick) {
    if (!customEventButton) return;
    engine::GameObject* go = customEventButton->gameObject();
    auto* group = customEventButton->GetComponent<engine::CanvasGroup>();
    auto* pulse = customEventButton->GetComponent<UIPerfectButton>();
    // An already visible button skips the pop and only has its handler swapped, as when the player
    // goes from one video item to another.
    if (!go->activeSelf()) {
        go->SetActive(true);
        if (group) {
            Tweens::Kill(group);
            group->SetAlpha(1.0f);
        }
        Tweens::Kill(&go->transform());
        go->transform().SetLocalScale(Vector3::zero());
        Ref<UIPerfectButton> ref(pulse);
        Tweens::Scale(&go->transform(), 1.0f, 0.35f)
            .SetEase(engine::Ease::OutBack)
            .OnComplete([ref] {
                if (UIPerfectButton* p = ref.get()) p->PlayAnimation(true);
            });
    }
    // Handlers add up, so the old one must go first or a click would also start the video of the
    // item chosen before.
    customEventButton->onClick.Clear();
    Ref<UIShop> self(this);
    customEventButton->onClick += [self, onClick, hideOnClick] {
        if (onClick) onClick();
        if (UIShop* shop = self.get(); shop && hideOnClick) shop->HideCustomButton();
    };
    HideButtons(true);
    FadeText(lockedText, 0.0f);
}

void UIShop::HideCustomButton() {
    if (!customEventButton || !customEventButton->gameObject()->activeSelf()) return;
    auto* group = customEventButton->GetComponent<engine::CanvasGroup>();
    Ref<UIShop> self(this);
    Ref<engine::Button> button(customEventButton);
    // Shared by the faded and the instant path. The button has to stay active until the fade ends,
    // and its handler is removed with it so nothing of the old request lingers.
    auto hidden = [self, button] {
        UIShop* shop = self.get();
        engine::Button* b = button.get();
        if (!shop || !b) return;
        b->gameObject()->SetActive(false);
        if (auto* pulse = b->GetComponent<UIPerfectButton>()) pulse->StopAnimation(true);
        b->onClick.Clear();
        ShopPage* page = shop->GetActualPage();
        if (page && page->buttonsType == ButtonsType::Hidden) FadeText(shop->lockedText, 1.0f);
        shop->HideButtons(false);
    };
    if (!group) {
        hidden();
        return;
    }
    Tweens::Kill(group);
    UITweens::Fade(group, 0.0f, 0.35f).OnComplete(hidden);
}

// --- Preview, marker and effects -------------------------------------------------

void UIShop::Previews(UIShopSlot* slot) {
    if (!slot || !slot->item || slot->item->skinTemplate.empty()) return;
    // Recorded before the early return below, so a slot chosen while the shop is away is known to
    // OnEnable, which then builds its model. A slot without a template never gets here and leaves
    // the present model up.
    currentPreviewSlot = slot;
    if (activePreview) engine::Destroy(activePreview.get());
    activePreview = {};
    // Headless, or while the shop is away, nobody sees the model: it is made
    // when the shop shows, where something is drawn.
    if (!previewHolder || !gameObject()->activeInHierarchy() ||
        engine::Graphics::backend() == engine::GraphicsBackend::Headless)
        return;
    engine::GameObject* preview = slot->item->InstantiatePreview("shop");
    if (!preview) return;
    preview->transform().SetParent(previewHolder, false);
    preview->transform().SetLocalPosition(Vector3::zero());
    preview->transform().SetLocalRotation(engine::Quaternion::identity());
    preview->transform().SetLocalScale(Vector3::one());
    preview->SetLayerRecursively(engine::Layers::NameToLayer("UI"));
    activePreview = Ref<engine::GameObject>(preview);
}

void UIShop::RunPreviewAnimation() {
    // Without this a second call would stack another set of endless loops on the first.
    StopPreviewAnimation();
    if (previewHolder) {
        // A slow turntable with a gentle bob, so every side of the skin shows.
        previewHolder->SetLocalEulerAngles({0, 0, 0});
        // A full turn in 8 seconds is 45 degrees a second. Targeting the shop rather than the
        // holder puts this loop, the bob and the rays under the one Kill in StopPreviewAnimation.
        Tweens::LocalRotate(previewHolder, {0, -360, 0}, 8.0f, engine::RotateMode::LocalAxisAdd)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Incremental)
            .SetTarget(this);
        Tweens::MoveY(previewHolder, 0.15f, 1.0f)
            .SetRelative()
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetTarget(this);
    }
    if (rays)
        Tweens::LocalRotate(rays->transform(), {0, 0, -360}, 10.0f,
                            engine::RotateMode::LocalAxisAdd)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Incremental)
            .SetTarget(this);
}

void UIShop::StopPreviewAnimation() {
    Tweens::Kill(static_cast<const engine::Object*>(this));
}

void UIShop::EnableShopButtonMarker(bool active) {
    if (!shopButtonMarker) return;
    engine::Transform* t = shopButtonMarker->transform();
    // The pulse never ends by itself, so it is killed first; switching off then resets the scale,
    // so the marker isn't left at a size between 1 and 1.2.
    Tweens::Kill(t);
    shopButtonMarker->gameObject()->SetActive(active);
    if (!active) {
        t->SetLocalScale(Vector3::one());
        return;
    }
    Tweens::Scale(t, 1.2f, 0.4f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

void UIShop::PlayBuyEffect(UIShopSlot* slot) {
    if (selectEffect && slot) selectEffect->PlayAt(slot->transform()->position());
}
