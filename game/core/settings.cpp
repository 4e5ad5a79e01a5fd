/*
 * Both accessors point into records held by the hub, and give null without one.
 */
#include "game/core/settings.h"

#include "game/core/user.h"

namespace HC::Core {

Settings* Settings::GetSettings() {
    return User::instance ? &User::instance->settings : nullptr;
}

Database* Database::GetDatabase() {
    return User::instance ? &User::instance->database : nullptr;
}

}  // namespace HC::Core
