#pragma once
// Multicast events. Subscribers are called in subscription order; an event
// with no subscribers costs one atomic load. The subscriber list is immutable
// and swapped by compare-and-swap, so subscribing and unsubscribing are safe
// from any thread, even while the event is being raised.

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <typename... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;
    using Id = unsigned long;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Id Subscribe(Handler handler) {
        Id id = nextId_.fetch_add(1) + 1;
        Update([&](List& list) { list.push_back({id, handler}); });
        return id;
    }
    Id operator+=(Handler handler) { return Subscribe(std::move(handler)); }

    void Unsubscribe(Id id) {
        Update(
            [&](List& list) { std::erase_if(list, [id](const Entry& e) { return e.id == id; }); });
    }
    void Clear() { list_.store(nullptr); }

    bool empty() const {
        auto current = list_.load();
        return !current || current->empty();
    }
    size_t size() const {
        auto current = list_.load();
        return current ? current->size() : 0;
    }

    void Invoke(Args... args) const {
        auto current = list_.load();
        if (!current) return;
        for (const Entry& e : *current)
            e.handler(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

  private:
    struct Entry {
        Id id;
        Handler handler;
    };
    using List = std::vector<Entry>;

    template <typename F>
    void Update(F&& change) {
        auto expected = list_.load();
        for (;;) {
            auto next = expected ? std::make_shared<List>(*expected) : std::make_shared<List>();
            change(*next);
            std::shared_ptr<const List> desired = std::move(next);
            if (list_.compare_exchange_weak(expected, desired)) return;
        }
    }

    std::atomic<std::shared_ptr<const List>> list_;
    std::atomic<Id> nextId_{0};
};

}  // namespace engine
