#pragma once
// Small value types shared by the widgets.

namespace engine {

// Where text sits in its rectangle, or where a layout puts its children.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// 0 for left, 0.5 for centre, 1 for right.
inline float AnchorX(TextAnchor a) {
    return static_cast<int>(a) % 3 * 0.5f;
}
// 1 for upper, 0.5 for middle, 0 for lower (y grows upwards).
inline float AnchorY(TextAnchor a) {
    return 1.0f - static_cast<int>(a) / 3 * 0.5f;
}

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

}  // namespace engine
