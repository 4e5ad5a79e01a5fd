#pragma once
// The tools screen's pictures, painted in code: each tool's silhouette in a
// skin's colours with the skin's ornament on top, a padlock and a tick.

#include "game/meta/tools/tool_catalog.h"
#include "game/ui/ui_sprite.h"

namespace Content::Tools {

// One picture per tool and skin, painted once per process.
UISprite SkinIcon(const ToolDef& tool, const ToolSkinDef& skin);
UISprite Padlock();
UISprite Tick();

}  // namespace Content::Tools
