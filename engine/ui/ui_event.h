#pragma once
// A widget's event: an engine::Event that can sit in a copyable component.
// Copying a widget (cloning a template) gives the copy an empty subscriber
// list: listeners belong to whoever subscribed, not to the widget's data.

#include "engine/core/event.h"

namespace engine {

template <typename... Args>
class UIEvent : public Event<Args...> {
  public:
    UIEvent() = default;
    UIEvent(const UIEvent&) : Event<Args...>() {}
    UIEvent& operator=(const UIEvent&) { return *this; }
    // Drops every listener; screens re-wire a reused control with it.
    void RemoveAllListeners() { this->Clear(); }
};

}  // namespace engine
