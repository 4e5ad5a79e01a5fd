#pragma once
// Shared pieces of the track's look: materials by name (one per colour, so a
// level draws with few of them), mesh parts, and the few procedural shapes
// the primitives lack (torus, wedge, striped and checkered textures).

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {
class MeshRenderer;
class BoxCollider;
}  // namespace engine

namespace Content::Look {

// The palette of the track.
namespace Palette {
inline constexpr uint32_t BunBrown = 0xE0953A;
inline constexpr uint32_t Patty = 0x6B3A1E;
inline constexpr uint32_t Cheese = 0xFFC928;
inline constexpr uint32_t Lettuce = 0x7BC043;
inline constexpr uint32_t Tomato = 0xE8432E;
inline constexpr uint32_t Fries = 0xFFD34E;
inline constexpr uint32_t FriesBox = 0xD7262B;
inline constexpr uint32_t Chicken = 0xC9742C;
inline constexpr uint32_t Bone = 0xFFF3DC;
inline constexpr uint32_t Cola = 0xC8102E;
inline constexpr uint32_t ColaLid = 0xFFFFFF;
inline constexpr uint32_t Straw = 0xFFD23F;
inline constexpr uint32_t Dough = 0xE9A65B;
inline constexpr uint32_t Icing = 0xFF6FA8;
inline constexpr uint32_t MuffinCup = 0xD9472B;
inline constexpr uint32_t MuffinTop = 0x8A4B22;
inline constexpr uint32_t Gold = 0xFFC21A;
inline constexpr uint32_t GoldDark = 0xE09A00;
inline constexpr uint32_t Money = 0x5DBB63;
inline constexpr uint32_t Iron = 0x3D4350;
inline constexpr uint32_t PlateRed = 0xE84A5F;
inline constexpr uint32_t Belt = 0x2E3440;
inline constexpr uint32_t Frame = 0x4FA3E0;
inline constexpr uint32_t Brick1 = 0xC8553D;
inline constexpr uint32_t Brick2 = 0xE07A3F;
inline constexpr uint32_t Brick3 = 0xA9432F;
inline constexpr uint32_t Ramp = 0xFF9F1C;
inline constexpr uint32_t Rail = 0xFF6B6B;
inline constexpr uint32_t Post = 0xF2F2F2;
inline constexpr uint32_t Spring = 0x9BA4B5;
inline constexpr uint32_t SpringTop = 0x35C2F0;
inline constexpr uint32_t Road = 0xFFD6E8;
inline constexpr uint32_t Border = 0x7FC8F8;
inline constexpr uint32_t Pit = 0x1E1B2E;
}  // namespace Palette

engine::Color Hex(uint32_t rgb);

// A lit material of one colour, shared by name; glossy ones carry a
// "_Glossiness" the lit shader may use.
std::shared_ptr<engine::Material> Lit(uint32_t rgb, float glossiness = 0.2f);
std::shared_ptr<engine::Material> Unlit(uint32_t rgb);

// An empty child on its parent's layer, placed in its parent's space.
engine::GameObject* Child(engine::GameObject& parent, const std::string& name,
                          engine::Vector3 position = engine::Vector3::zero());

// A child drawing `mesh`, placed in its parent's space.
engine::GameObject* Part(engine::GameObject& parent, const std::string& name,
                         std::shared_ptr<engine::Mesh> mesh,
                         std::shared_ptr<engine::Material> material,
                         engine::Vector3 position = engine::Vector3::zero(),
                         engine::Vector3 scale = engine::Vector3::one(),
                         engine::Vector3 euler = engine::Vector3::zero());

// A small bright blob that reads as a highlight on glossy food.
void Shine(engine::GameObject& parent, engine::Vector3 position, float size);

// A trigger box on `object`, in its own space.
engine::BoxCollider* TriggerBox(engine::GameObject& object, engine::Vector3 center,
                                engine::Vector3 size);

// Shared meshes, made once.
std::shared_ptr<engine::Mesh> Cube();
std::shared_ptr<engine::Mesh> Sphere();
std::shared_ptr<engine::Mesh> Cylinder();
std::shared_ptr<engine::Mesh> RoundedCube();
// Ring radius 0.5 around Y, tube radius `thickness` (as a fraction of 1).
std::shared_ptr<engine::Mesh> Torus(float thickness);
// A ramp 1 wide, rising from 0 at z = -0.5 to 1 at z = +0.5.
std::shared_ptr<engine::Mesh> Wedge();

// Textures: stripes across v (a treadmill belt), and a checkerboard.
std::shared_ptr<engine::Texture> Stripes(uint32_t a, uint32_t b);
std::shared_ptr<engine::Texture> Checker(uint32_t a, uint32_t b, int cells);

}  // namespace Content::Look
