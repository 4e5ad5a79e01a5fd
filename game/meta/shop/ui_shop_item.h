#pragma once
// One skin of the shop. The catalogue's items are templates that are never
// changed; each page slot shows a runtime copy of its item, and all state a
// player changes (owned, videos watched, a level item turned into a video
// item) lives in that copy.

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "game/gameplay/interfaces.h"

class UIShopSlot;

class UIShopItem : public HC::Core::ISkin {
  public:
    // Items are told apart by their names, which are unique in the catalogue.
    std::string name;

    bool unlocked = false;
    // The category's default item: owned and selected from the start.
    bool selectedByDefault = false;
    // Shown for an owned item, and for a video item also while it is locked.
    std::shared_ptr<engine::Sprite> unlockedIcon;
    std::shared_ptr<engine::Sprite> lockedIcon;
    // The template of the 3-D model the shop previews; empty: no preview.
    std::string skinTemplate;
    bool onlyForVideo = false;
    int requiredWatchedVideos = 0;
    bool onlyForPassedLevel = false;
    int requiredLevelToPass = 0;
    engine::Vector3 iconRotation;
    float iconScale = 1.0f;
    float previewScale = 1.0f;
    // Random picks take the lowest weight first.
    float weight = 1.0f;
    // Index 0 is the item's icon texture (rendered at load); the entries of
    // the catalogue's "additionalData" follow.
    std::vector<std::any> additionalData;

    UIShopSlot* usedSlot = nullptr;
    int videosWatched = 0;
    bool switchedFromLevelToVideo = false;

    // What the item does to the runner ("outfit", "hat", "shoes", "trail"...)
    // and the values it does it with; read by whatever dresses the runner.
    std::string wear;
    std::vector<engine::Color> colors;
    std::string model;

    // A runtime copy with the template's values.
    std::shared_ptr<UIShopItem> Copy() const { return std::make_shared<UIShopItem>(*this); }

    // A video item, or a level item that became one.
    bool IsVideoItem() const { return onlyForVideo; }

    void UnlockSkin(bool _unlocked) override;
    std::string GetName() override { return name; }
    std::shared_ptr<engine::Sprite> GetIcon() override { return unlockedIcon; }
    // A fresh copy of the skin's model far from the level, for a preview to take.
    engine::GameObject* InstantiatePreview(const std::string& type) override;
    // The preview made last, while it lives.
    engine::GameObject* GetPreview() override { return lastPreview_.get(); }
    std::string GetTemplate() override { return skinTemplate; }

    // Where InstantiatePreview builds its model, away from everything else.
    static constexpr engine::Vector3 kPreviewPlace{10000.0f, 10000.0f, 10000.0f};

  protected:
    // -1: the item's category index in the shop; otherwise additionalData.
    std::any GetAdditionalDataValue(int dataIndex) override;

  private:
    engine::Ref<engine::GameObject> lastPreview_;
};
