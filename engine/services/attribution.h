#pragma once
// The attribution service's component. It sits inactive under the ad manager
// until the ad mediation service is ready; each activation records a session
// start through analytics.

#include "engine/core/object.h"

namespace engine {

class AttributionComponent : public Component {
  public:
    static constexpr const char* kSessionStartEvent = "attribution_session_start";

    void OnEnable() override;
    int sessions() const { return sessions_; }

  private:
    int sessions_ = 0;
};

}  // namespace engine
