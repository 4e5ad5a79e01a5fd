/*
 * Numbers each activation from 1 and reports that number to analytics.
 */
#include "engine/services/attribution.h"

#include "engine/services/analytics.h"

namespace engine {

void AttributionComponent::OnEnable() {
    ++sessions_;
    Analytics::Report(kSessionStartEvent, {{"session", sessions_}});
}

}  // namespace engine
