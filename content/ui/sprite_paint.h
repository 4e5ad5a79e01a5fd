#pragma once
// Painting the screens' pictures in code: shapes given as signed distances
// in pixels (negative inside) of a 128 x 128 picture, drawn bottom to top
// with a one-pixel soft edge.

#include <functional>
#include <string>
#include <vector>

#include "game/ui/ui_sprite.h"

namespace Content::Sprites {

inline constexpr int kSize = 128;
inline constexpr float kPi = 3.14159265f;

struct Layer {
    std::function<float(engine::Vector2)> distance;
    engine::Color color;
};

float DCircle(engine::Vector2 p, engine::Vector2 c, float r);
float DBox(engine::Vector2 p, engine::Vector2 c, engine::Vector2 half, float radius = 0);
// A capsule between a and b.
float DSegment(engine::Vector2 p, engine::Vector2 a, engine::Vector2 b, float r);
// A convex or star polygon by its corners, through the crossing rule.
float DPolygon(engine::Vector2 p, const std::vector<engine::Vector2>& v);
std::vector<engine::Vector2> StarPoints(engine::Vector2 c, float outer, float inner,
                                        int points = 5);

// The layers keep what their shapes capture until the picture is first
// drawn or read: capture by value.
UISprite Paint(const std::string& name, const std::vector<Layer>& layers);

}  // namespace Content::Sprites
