#pragma once
// Whether anything draws the game. Headless nothing does: what only shows on
// screen, and what no rule or run result reads, may be left undone.

namespace HC::Core {

bool NothingDraws();

}  // namespace HC::Core
