#pragma once
// The shared effects of the screens: coins that fly from a source to a
// currency icon, a single flying object, a text that counts from one number
// to another, and a highlight that runs over a list of items with a slowing
// rhythm. Flying coins are copies of a coin template made under this
// component's rectangle.

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/tween/ease.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/ui_sprite.h"

class UIEffects : public engine::Component {
  public:
    static inline UIEffects* instance = nullptr;
    // Template of one flying coin: an inactive object with a rectangle and an image.
    engine::GameObject* UICoin = nullptr;

    void Awake() override { instance = this; }
    void OnDestroy() override;

    // How many coins a flight of `coinsCount` shows: 1..9 as they are, then
    // 10, 15 or 25.
    static int ShownCoins(int coinsCount);

    void FlyCoins(engine::RectTransform* startRect, engine::RectTransform* endRect, int coinsCount,
                  float duration, const UISprite& customSprite, float midPoint,
                  std::optional<engine::Vector3> middleOffset = std::nullopt,
                  float startOffset = 0.0f, float manualRotation = 0.0f);
    // One object flying from startPos (in this component's rectangle space) to endRect.
    engine::GameObject* FlyObject(engine::RectTransform* endRect, float duration,
                                  const UISprite& sprite, engine::Vector2 startPos,
                                  float manualRotation);
    // Counts the text from `from` to `to` in `time` seconds of scaled time;
    // a new count on the same text replaces the running one.
    void TextCounter(engine::Text* text, int from, int to, float time,
                     const std::string& additionalText = "",
                     const std::string& additionalStartText = "");
    // The anchored position, in `to`'s parent space, at which `to` lies over
    // the centre of `from`.
    static engine::Vector2 SwitchToRectangle(engine::RectTransform* from,
                                             engine::RectTransform* to);
    // A screen point in the space coins fly in (this component's rectangle).
    engine::Vector2 ScreenToFlightSpace(engine::Vector2 screen) const;

    // Highlights the items in order, again and again, waiting a delay that
    // grows from 0.1 to pickAnimationMaxDelay, and calls onComplete after the
    // first pass that ends with the delay at its maximum. Items are anything
    // with HighlightSlot().
    template <typename Item>
    void PlayRandomItemsPickAnimation(const std::vector<Item*>& items,
                                      std::function<void()> onComplete, float pickAnimationMaxDelay,
                                      float addDurationPerItem, float pickAnimationMaxDuration,
                                      engine::Ease curve) {
        std::vector<std::function<void()>> highlights;
        for (Item* item : items)
            highlights.push_back([ref = engine::Ref<Item>(item)] {
                if (Item* i = ref.get()) i->HighlightSlot();
            });
        PlayHighlightRun(std::move(highlights), std::move(onComplete), pickAnimationMaxDelay,
                         addDurationPerItem, pickAnimationMaxDuration, curve);
    }
    void PlayHighlightRun(std::vector<std::function<void()>> highlights,
                          std::function<void()> onComplete, float pickAnimationMaxDelay,
                          float addDurationPerItem, float pickAnimationMaxDuration,
                          engine::Ease curve);

  private:
    engine::GameObject* MakeCoin(const UISprite& sprite);
    void Launch(engine::GameObject* coin, engine::Vector2 start, engine::Vector2 middle,
                engine::Vector2 end, float duration, float manualRotation, bool punch);

    std::unordered_map<const engine::Text*, engine::RoutineHandle> counters_;
};
