#pragma once
// The character base: what every runner and figure shares. Player::user is
// the player's own character, the one every part of the game reaches.

#include <string>

#include "engine/core/object.h"
#include "game/gameplay/body_type.h"

class Player : public engine::Component {
  public:
    static inline Player* user = nullptr;

    std::string nickname;
    float currentCalories = 0.0f;
    BodyType bodyType = BodyType::VerySkinny;
    // The length of the whole track: the divisor of the progress.
    float allWay = 0.0f;
    // Distance run so far along the track.
    float passedWay = 0.0f;

    // Progress along the track, 0..1.
    float PlayerProgress() const;
    void OnDestroy() override {
        if (user == this) user = nullptr;
    }
};
