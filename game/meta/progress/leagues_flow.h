#pragma once
// The leagues after a won level: the league of the level just won, its point
// turning to done and the next one pulsing, until "continue".

#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/meta/progress/ui_leagues_progress.h"

class LeaguesFlow : public engine::Component {
  public:
    UILeaguesProgress* screen = nullptr;
    engine::Button* continueButton = nullptr;
    // The league's name under the title, one a league's emblem, cycled.
    engine::Text* leagueName = nullptr;
    std::vector<std::string> leagueNames;

    void Awake() override;
    // Joins the sequence after a win.
    void Start() override;
    // `level` is the 1-based number of the level just won.
    void Show(int level, std::function<void()> done);

  private:
    void Close();
    std::function<void()> done_;
};
