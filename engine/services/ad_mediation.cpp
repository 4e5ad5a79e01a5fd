/*
 * Keeps the installed service in one shared static pointer; installing another, or null, replaces
 * it, and callers borrow the raw pointer.
 */
#include "engine/services/ad_mediation.h"

namespace engine {

namespace {
std::shared_ptr<AdMediation>& Current() {
    static std::shared_ptr<AdMediation> service;
    return service;
}
}  // namespace

void AdMediation::Install(std::shared_ptr<AdMediation> service) {
    Current() = std::move(service);
}

AdMediation* AdMediation::current() {
    return Current().get();
}

}  // namespace engine
