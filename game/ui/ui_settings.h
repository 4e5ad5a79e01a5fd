#pragma once
// The settings screen: switches music, sounds and haptics, opens the privacy
// policy. Keeps "haptic" (1 = on); music and sounds belong to the audio
// handler.

#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "game/ui/ui_screen.h"

class UISettings : public UIScreen {
  public:
    static constexpr const char* kHapticKey = "haptic";

    engine::RectTransform* panel = nullptr;
    bool musicOn = false;
    bool soundsOn = false;
    bool hapticOn = false;
    engine::Toggle* musicToggle = nullptr;
    engine::Toggle* soundToggle = nullptr;
    engine::Toggle* hapticToggle = nullptr;

    void InitializeSettings();
    void LoadSettings();
    void Show() override;
    void SetSound(bool check);
    void SetMusic(bool check);
    void SetHaptic(bool check);
    void Policy();
    void Close();
    void SaveSettings();
};
