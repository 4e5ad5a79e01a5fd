#pragma once
// The small screens around the settings: settings, rate-us and revive.

#include "game/ui/ui_rate_us.h"
#include "game/ui/ui_revive_screen.h"
#include "game/ui/ui_settings.h"
