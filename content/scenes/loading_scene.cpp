/*
 * Builds the loading screen in code: a progress bar, a privacy consent panel, a cover for fading
 * out, and the ad manager behind them. Services are ensured first, then a Loading component is
 * created, and the widgets are handed to it as they are built; from there it owns the flow, and
 * the consent buttons call back into it. The small helpers at the top each add one layer, a
 * rectangle, an image or a text, and return it so the caller can adjust the defaults.
 */
#include "content/scenes/loading_scene.h"

#include <memory>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/prefs/data_folder.h"
#include "engine/services/analytics.h"
#include "engine/services/attribution.h"
#include "engine/services/local_ad_provider.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/loading.h"
#include "game/core/settings_loader.h"
#include "game/services/ad_manager.h"

namespace Content {

namespace {
using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

const Color kSky{0.62f, 0.85f, 1.0f, 1.0f};
const Color kAccent{1.0f, 0.42f, 0.42f, 1.0f};
const Color kButtonBlue{0.2f, 0.55f, 0.95f, 1.0f};

// Without services installed by the program (tests install their own),
// the process uses the local ones: ads on the machine, analytics to a file.
void EnsureServices() {
    // Ads and analytics are checked separately, so a program may install one and get the local
    // version of the other. Building the scene again keeps whatever is installed.
    if (!engine::AdMediation::current()) {
        engine::LocalAdProvider::Config config;
        config.autoClose = true;  // nobody may be there to press the close control
        config.drawOverlay = true;
        engine::AdMediation::Install(std::make_shared<engine::LocalAdProvider>(config));
    }
    if (!engine::Analytics::sink())
        engine::Analytics::SetSink(
            std::make_shared<engine::FileAnalyticsSink>(engine::DataFolder::Get()));
}

// The size means two things. With equal anchors it is the element's own size; with anchors that
// span the parent it is added to the parent's size, so an empty size fills the parent exactly.
RectTransform* Element(const char* name, engine::Transform* parent, Vector2 anchorMin,
                       Vector2 anchorMax, Vector2 position, Vector2 size) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rect = go->AddComponent<RectTransform>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

engine::Image* Panel(RectTransform* rect, Color color, float radius) {
    auto* image = rect->gameObject()->AddComponent<engine::Image>();
    image->SetColor(color);
    image->SetCornerRadius(radius);
    return image;
}

engine::Text* Label(RectTransform* rect, const char* text, float size, bool bold) {
    auto* label = rect->gameObject()->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetBold(bold);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    label->SetColor(Color::white());
    label->SetOutlineColor({0.1f, 0.1f, 0.2f, 1.0f});
    // Plain text gets a zero outline, so the outline colour set above matters for bold labels
    // only.
    label->SetOutlineWidth(bold ? 2.0f : 0.0f);
    // Text does not take the pointer, so a press on a button's caption reaches the button's own
    // image.
    label->SetRaycastTarget(false);
    return label;
}

engine::Button* MakeButton(engine::Transform* parent, const char* name, const char* caption,
                           Vector2 position, Vector2 size, Color color) {
    const Vector2 centre{0.5f, 0.5f};
    RectTransform* rect = Element(name, parent, centre, centre, position, size);
    Panel(rect, color, 24.0f)->SetShadowEnabled(true);
    auto* button = rect->gameObject()->AddComponent<engine::Button>();
    RectTransform* text = Element("Text", rect->transform(), {0, 0}, {1, 1}, {}, {});
    Label(text, caption, 30.0f, true);
    return button;
}

engine::Slider* BuildLoadingBar(engine::Transform* parent) {
    RectTransform* track =
        Element("LoadingBar", parent, {0.5f, 0.25f}, {0.5f, 0.25f}, {}, {400.0f, 36.0f});
    Panel(track, {1, 1, 1, 0.6f}, 18.0f)->SetRaycastTarget(false);
    auto* slider = track->gameObject()->AddComponent<engine::Slider>();
    // The bar shows progress and must not be dragged by the player.
    slider->SetInteractable(false);
    RectTransform* fill = Element("Fill", track->transform(), {0, 0}, {1, 1}, {}, {});
    Panel(fill, kAccent, 18.0f)->SetRaycastTarget(false);
    slider->SetFillRect(fill);
    slider->SetRange(0.0f, 1.0f);
    // Sets the starting value without telling any listener, as nothing has loaded yet.
    slider->SetValueWithoutNotify(0.0f);
    return slider;
}

// `loading` is kept as a plain pointer by both button handlers, so it must outlive the panel.
engine::CanvasGroup* BuildConsentPanel(engine::Transform* parent, HC::Core::Loading* loading) {
    RectTransform* root = Element("GDPR", parent, {0, 0}, {1, 1}, {}, {});
    Panel(root, {0, 0, 0, 0.55f}, 0.0f);  // blocks the pointer below the panel
    auto* group = root->gameObject()->AddComponent<engine::CanvasGroup>();
    const Vector2 centre{0.5f, 0.5f};
    RectTransform* card = Element("Card", root->transform(), centre, centre, {}, {460, 520});
    Panel(card, Color::white(), 32.0f)->SetShadowEnabled(true);
    // Anchored along the card's top edge: the width is 460 - 40 = 420, and the title's middle lies
    // 60 below the edge.
    RectTransform* title = Element("Title", card->transform(), {0, 1}, {1, 1}, {0, -60}, {-40, 70});
    Label(title, "Your privacy", 40.0f, true)->SetColor(kButtonBlue);
    RectTransform* body = Element("Body", card->transform(), centre, centre, {0, 40}, {400, 220});
    engine::Text* message = Label(body,
                                  "We use your data to show you advertisements that fit you "
                                  "and to improve the game. You can read how in our privacy "
                                  "policy.",
                                  24.0f, false);
    // Labels start out white, which would vanish on the white card.
    message->SetColor({0.2f, 0.2f, 0.3f, 1.0f});
    engine::Button* accept =
        MakeButton(card->transform(), "Accept", "ACCEPT", {0, -130}, {300, 80}, kButtonBlue);
    accept->onClick += [loading] { loading->AgreeGDPR(); };
    // Measured from the middle of the card, whose bottom is at -260: Accept covers -170 to -90 and
    // this button -243 to -187, which leaves 17 units between them and 17 below. Moving or
    // resizing one means checking the other.
    engine::Button* link = MakeButton(card->transform(), "PrivacyPolicy", "Privacy Policy",
                                      {0, -215}, {300, 56}, {0.55f, 0.6f, 0.7f, 1.0f});
    link->onClick += [loading] { loading->GDPRLinks(); };
    group->SetAlpha(0.0f);
    // Hidden in two ways: transparent and inactive. Showing it takes both activation and a raised
    // alpha; while inactive, its full-screen backdrop does not block the pointer.
    root->gameObject()->SetActive(false);
    return group;
}

void BuildAdManager(engine::Scene& scene, const HC::Core::BuildSettings& build) {
    GameObject* go = GameObject::CreateIn(scene, "ADManager");
    auto* ads = go->AddComponent<ADManager>();
    // The keys come from the build settings and are passed on unchecked, so an id left blank there
    // reaches the manager blank.
    ads->applicationKey = build.adAppKey;
    ads->androidInterstitialAdUnitId = build.interstitialUnitId;
    ads->androidRewardedAdUnitId = build.rewardedUnitId;
    ads->androidBannerADUnitId = build.bannerUnitId;
    // Activated once the mediation service is ready.
    GameObject* attribution = GameObject::Create("Attribution", &go->transform());
    attribution->AddComponent<engine::AttributionComponent>();
    attribution->SetActive(false);
}

void BuildLoadingScene(engine::Scene& scene) {
    EnsureServices();
    const HC::Core::Settings& settings = HC::Core::SettingsLoader::Shared();

    GameObject* screen = GameObject::CreateIn(scene, "Loading");
    // Created before the canvas, because the consent buttons need the component to call.
    auto* loading = screen->AddComponent<HC::Core::Loading>();
    loading->privacyPolicyURL = settings.build.privacyPolicyURL;

    GameObject* canvasObject = GameObject::CreateIn(scene, "Canvas");
    canvasObject->AddComponent<engine::Canvas>();
    engine::Transform* canvas = &canvasObject->transform();
    Panel(Element("Background", canvas, {0, 0}, {1, 1}, {}, {}), kSky, 0.0f);
    Label(Element("Title", canvas, {0.5f, 0.6f}, {0.5f, 0.6f}, {}, {480, 120}), "Calorie Dash",
          72.0f, true);
    loading->loadingSlider = BuildLoadingBar(canvas);
    loading->gdpr = BuildConsentPanel(canvas, loading);
    // Made last among the canvas's children so that it lies over them, and fully transparent until
    // the fade.
    engine::Image* cover =
        Panel(Element("Fade Out", canvas, {0, 0}, {1, 1}, {}, {}), Color(0, 0, 0, 0), 0.0f);
    // The cover spans the whole screen even while invisible; as a pointer target it would swallow
    // the presses meant for the consent buttons.
    cover->SetRaycastTarget(false);
    loading->fadeOut = cover;

    BuildAdManager(scene, settings.build);
}
}  // namespace

void RegisterLoadingScene() {
    engine::SceneManager::Register(kLoadingSceneName, BuildLoadingScene, kLoadingSceneIndex);
}

}  // namespace Content
