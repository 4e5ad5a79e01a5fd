#pragma once
// A list of live, enabled components of one kind (cameras, lights,
// renderers), kept by their OnEnable and OnDisable so the render backend
// never scans scenes.

#include <algorithm>
#include <vector>

namespace engine {

// Whether a component is in its registry; a copy starts out of it.
struct RegistryFlag {
    bool on = false;
    RegistryFlag() = default;
    RegistryFlag(const RegistryFlag&) {}
    RegistryFlag& operator=(const RegistryFlag&) { return *this; }
};

template <typename T>
class Registry {
  public:
    void Add(T* item, RegistryFlag& flag) {
        if (flag.on) return;
        flag.on = true;
        items_.push_back(item);
    }
    void Remove(T* item, RegistryFlag& flag) {
        if (!flag.on) return;
        flag.on = false;
        auto it = std::find(items_.begin(), items_.end(), item);
        if (it != items_.end()) items_.erase(it);
    }
    const std::vector<T*>& items() const { return items_; }

  private:
    std::vector<T*> items_;
};

}  // namespace engine
