#pragma once
// The data of a players list; nothing shows it.

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class RectTransform;
class Sprite;
}  // namespace engine

class UIPlayersList : public engine::Component {
  public:
    engine::Color playerColor = engine::Color::white();
    engine::RectTransform* playersList = nullptr;
    std::vector<std::shared_ptr<engine::Sprite>> playerListSprites;
};
