#pragma once
// The leagues: the levels grouped into leagues of configured lengths, shown
// as a row of level points (done, the current one pulsing), the key markers
// that appear after the 5th, 10th and 14th level of the league, this league's
// and the next league's emblem, and the title "LEVEL n". Everything is worked
// out from the level number; nothing is stored.

#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/ui_screen.h"
#include "game/ui/ui_sprite.h"

class UILeaguesProgress : public UIScreen {
  public:
    std::vector<engine::Image*> levelsPointsFill;
    std::vector<engine::Image*> keysDone;
    std::vector<engine::RectTransform*> labels;
    engine::Text* levelText = nullptr;
    engine::LayoutGroup* layout = nullptr;
    // Levels of league 0, 1, 2...; the last entry holds for every later league.
    std::vector<int> stagesInLeague;
    UISprite currentSprite, completeSprite;
    engine::Image* currentSkin = nullptr;
    engine::Image* nextSkin = nullptr;
    std::vector<UISprite> stageSkins;
    int loops = 0;
    int league = 0;
    int level = 0;
    engine::Image* currentLevelImage = nullptr;

    const std::vector<int>& LevelNumbersInCurrentLeague() const { return levelNumbers_; }

    // `currentLevel` is 0-based.
    void InitializeUI(int currentLevel);
    void CalculateLeagues(int currentLevel);
    void ProgressTo();
    void ShowLabelAt(int labelID, int level);
    int GetLevelInLeague(int level) const;

    // The league arithmetic for a 0-based level: its 1-based place in its
    // league, the league's length and the leagues before it.
    struct Place {
        int position = 1;
        int length = 1;
        int completed = 0;
    };
    static Place PlaceOf(const std::vector<int>& stagesInLeague, int level);

  private:
    std::vector<int> levelNumbers_;
};
