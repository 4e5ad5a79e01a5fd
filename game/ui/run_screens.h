#pragma once
// The screens around a run: start, in-run, finish, failed, pause and debug.

#include "game/ui/ui_debug.h"
#include "game/ui/ui_failed.h"
#include "game/ui/ui_finish.h"
#include "game/ui/ui_game.h"
#include "game/ui/ui_home.h"
#include "game/ui/ui_start.h"
