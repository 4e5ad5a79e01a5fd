#pragma once
// The five body types, lightest first; they compare by number.

enum class BodyType : int { VerySkinny = 0, Skinny = 1, Normal = 2, Fat = 3, VeryFat = 4 };

const char* BodyTypeName(BodyType type);
