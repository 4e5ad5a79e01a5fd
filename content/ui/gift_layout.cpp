// The gifts: a gift box hopping on its stage under a candy gradient, its
// content shown in advance (the money on rays, or the tool in the skin it
// holds, turning above the box), the video button that opens it and the
// decline text.

#include "content/rewards/box_models.h"
#include "content/rewards/reward_stage_build.h"
#include "content/ui/reward_widgets.h"
#include "content/ui/screen_builders.h"
#include "content/ui/ui_sprites.h"
#include "engine/render/particles.h"
#include "game/meta/rewards/reward_stage.h"
#include "game/meta/rewards/ui_gift.h"
#include "game/ui/run_widgets/ui_perfect_button.h"

namespace Content::Screens {

using namespace UIStyle;
using engine::Ref;

namespace {
// Adds a particle system as a child of the stage and on the stage's layer. `count` is the size of
// the burst, and the other settings stay at those of the preset, so the caller can still change
// them on the returned system.
engine::ParticleSystem* Burst(engine::GameObject& stage, engine::Vector3 at,
                              engine::ParticleSystem::Preset preset, int count) {
    engine::GameObject* go = engine::GameObject::Create("Burst", &stage.transform());
    go->SetLayer(stage.layer());
    go->transform().SetLocalPosition(at);
    auto* p = go->AddComponent<engine::ParticleSystem>(preset);
    p->settings.burstCount = count;
    // Unscaled time keeps the particles moving while the game's time scale is slowed or stopped.
    p->settings.useUnscaledTime = true;
    return p;
}

// Builds one gift screen in two halves: first the box, preview holder and particles on a stage of
// its own, then the canvas elements over the view of that stage. `Gift` has to offer the fields
// set here and convert to UIGift, because the click handlers hold it as one. The screen is already
// hidden when it is returned, but its parts can still be adjusted.
template <typename Gift>
Gift* BuildGift(UIManager& ui, UserData* wallet, const char* name, int stageIndex,
                const char* title, uint32_t colour, uint32_t ribbon) {
    auto* gift = AddScreen<Gift>(ui, name);
    gift->currencyInterface = wallet;
    // Both fields point at the one canvas group that AddScreen made, so a change through either
    // shows in the other.
    gift->group = gift->canvas;
    // The stage is named after the screen and placed by its index: "UIGift Stage" takes 4 and
    // "UIExposedGift Stage" takes 5. A further gift needs an index of its own.
    gift->stage =
        Rewards::BuildRewardStage(*ui.gameObject()->scene(), std::string(name) + " Stage",
                                  stageIndex, {1.0f, 0.72f, 0.82f, 1}, {0.55f, 0.25f, 0.75f, 1});
    engine::GameObject& stage = *gift->stage->gameObject();
    Rewards::BoxModel box = Rewards::BuildGiftBox(stage, {0, -2.0f, 0}, 3.4f, colour, ribbon);
    gift->gift = box.root;
    gift->giftLid = box.lid;
    gift->boxParts = box.walls;
    engine::GameObject* holder = engine::GameObject::Create("Preview", &stage.transform());
    holder->SetLayer(stage.layer());
    // The box stands at y -2, so the preview is placed 3.5 units higher, and 2 units away from it
    // along z.
    holder->transform().SetLocalPosition({0, 1.5f, -2.0f});
    holder->transform().SetLocalScale(engine::Vector3::one() * 1.25f);
    gift->treasurePreviewHolder = &holder->transform();
    gift->itemFX = Burst(stage, {0, -1.4f, 0}, engine::ParticleSystem::Preset::Sparkles, 12);
    // On top of the burst of 12, the sparkles get a steady rate of 8; the confetti below is given
    // only its burst.
    gift->itemFX->settings.rateOverTime = 8;
    gift->itemFX->settings.emitRadius = 2.0f;
    gift->openGiftFX = Burst(stage, {0, -1.0f, -1}, engine::ParticleSystem::Preset::Confetti, 100);

    engine::Transform* root = T(gift);
    Rewards::AddStageView(*gift->stage, root);
    gift->header = MakeHeadline(root, {0, -200}, title, 120);
    engine::RectTransform* content = Node("Treasure", root, kCentre, {0, 300}, {600, 600});
    // Starts fully transparent and lets the pointer through, so the treasure neither shows nor
    // takes presses until its group is changed.
    gift->treasureCanvas = Group(content->gameObject(), 0.0f, false);
    gift->rays =
        MakeRays(T(content), kCentre, {0, 0}, 900, {1, 0.95f, 0.6f, 0.9f})->rectTransform();
    gift->treasureIcon = Icon("Skin", T(content), kCentre, {0, 0}, {300, 300}, Sprites::Star());
    gift->RubiesIcon = Icon("Coin", T(content), kCentre, {0, 30}, {260, 260}, Sprites::Coin());
    engine::RectTransform* amount = Node("Amount", T(content), kCentre, {0, -170}, {600, 150});
    // Opaque by itself, but it sits inside the treasure's group, which starts at zero alpha.
    gift->rubiesCountGroup = Group(amount->gameObject(), 1.0f, false);
    gift->rubiesText = Label("Text", T(amount), kCentre, {0, 0}, {600, 150}, "+0", 120, kGold);
    engine::RectTransform* name_ = Node("Name", root, kCentre, {0, -470}, {1000, 140});
    gift->treasureTextCanvas = Group(name_->gameObject(), 0.0f, false);
    gift->treasureNameText = Label("Text", T(name_), kCentre, {0, 0}, {1000, 140}, "", 100, kCream);
    gift->treasureNameText->SetBestFit(true, 40, 100);

    // The video button and the decline text share this parent, so one canvas group can fade or
    // lock both.
    engine::RectTransform* buttons = Fill("Buttons", root);
    gift->buttonCanvas = Group(buttons->gameObject());
    VideoButton open =
        MakeVideoButton("Open", T(buttons), kBottom, {0, 330}, {600, 170}, "OPEN IT");
    // The screen keeps the pulsing part only; the click goes on the button itself, below.
    gift->adButton = open.pulse;
    Ref<UIGift> ref(gift);
    open.button->onClick += [ref] {
        if (ref) ref->WatchAD();
    };
    // Filled by MakeNoThanks through its last argument: the screen keeps the text, while the click
    // handler needs the button on it.
    engine::Button* decline = nullptr;
    gift->noThanks =
        MakeNoThanks("No Thanks", T(buttons), kBottom, {0, 180}, "No, thanks", &decline);
    decline->onClick += [ref] {
        if (ref) ref->Hide();
    };
    Finish(gift);
    return gift;
}
}  // namespace

// The two screens differ in type, stage index, title and colours; the first box's colour is the
// second one's ribbon.
void BuildGifts(UIManager& ui, UserData* wallet) {
    BuildGift<UIGift>(ui, wallet, "UIGift", 4, "A GIFT FOR YOU!", 0xFF6FA8, 0xFFC21A);
    auto* exposed = BuildGift<UIExposedGift>(ui, wallet, "UIExposedGift", 5, "NEW GEAR INSIDE!",
                                             0x35C2F0, 0xFF6FA8);
    exposed->treasureIcon->rectTransform()->SetAnchoredPosition({0, 0});
}

}  // namespace Content::Screens
