/*
 * Turns a body type into its name as text; a number outside the five leaves the switch and reads
 * as "Normal".
 */
#include "game/gameplay/body_type.h"

const char* BodyTypeName(BodyType type) {
    switch (type) {
        case BodyType::VerySkinny:
            return "VerySkinny";
        case BodyType::Skinny:
            return "Skinny";
        case BodyType::Normal:
            return "Normal";
        case BodyType::Fat:
            return "Fat";
        case BodyType::VeryFat:
            return "VeryFat";
    }
    return "Normal";
}
