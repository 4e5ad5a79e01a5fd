#pragma once
// A blurred still of the game behind an overlay: taken when the overlay
// opens (the scene's camera drawn small, without the interface), blurred,
// and shown over the whole screen beneath the overlay's own shade. With
// nothing drawn (headless) it stays hidden and the shade alone shows.
//
//   UIBlurredStill::AddTo(*pauseScreen->transform());

#include <memory>

#include "engine/core/object.h"

namespace engine {
class Image;
class RenderTexture;
class Texture;
}  // namespace engine

class UIBlurredStill : public engine::Component {
  public:
    // The still's longer side in pixels, the size the game's blur is made for.
    static constexpr int kLongSide = 512;
    static constexpr int kSigma = 3;

    // Adds the still as the bottom layer of a screen.
    static UIBlurredStill* AddTo(engine::Transform& screen);

    engine::Image* image = nullptr;
    int sigma = kSigma;

    // Every time its screen opens.
    void OnEnable() override;
    // Takes the still now; false (and the image hidden) when nothing is drawn.
    bool Capture();
    const std::shared_ptr<engine::Texture>& still() const { return texture_; }

  private:
    std::shared_ptr<engine::Texture> texture_;
    std::shared_ptr<engine::RenderTexture> target_;
};
