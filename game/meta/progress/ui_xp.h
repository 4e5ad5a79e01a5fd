#pragma once
// The rank bar: experience points filling a bar, the current and the next
// rank on either side and "XP/needed" under it. Given XP to add, it fills at
// a steady rate over 1.2 s, ticks the haptics while filling, rolls over to
// the next rank each time the bar is full, and reports the final rank and XP
// through onLevelUP. It keeps nothing: the caller passes the XP and rank in
// and keeps the result.

#include <string>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

class UIXP : public engine::Component {
  public:
    struct RanksData {
        float RankXP = 0;
        float RankXPBonus = 0;
    };
    using OnLevelUP = engine::Event<int, float>;

    int currentRank = 0;
    OnLevelUP onLevelUP;
    engine::Slider* slider = nullptr;
    engine::Text* currentLevelText = nullptr;
    engine::Text* nextLevelText = nullptr;
    engine::Text* rankXPText = nullptr;

    static constexpr float kFillTime = 1.2f;
    // 500 for rank 0, 300 more a rank, at most 5000 (from rank 15 on).
    static int XPNeeded(int rank);
    // "120/500".
    static std::string Label(float xp, float needed);

    void Initialize(float myXP, int myRank);
    // Adds XP to the bar after `delay` seconds.
    void SetXP(float XP, float delay);

  private:
    engine::Routine LevelUP(float AddXP, float delay);
    void ShowLabel();
    void ShowRank();
};
