#pragma once
// A process-unique id for data that the render backend mirrors on the GPU
// (meshes, textures, render textures). Copies and assignments take a fresh
// id, so a copy never shares a stale GPU upload with its original; when the
// holder dies its GPU copy is released.

#include <cstdint>

namespace engine {

class GpuId {
  public:
    GpuId() : value_(Next()) {}
    GpuId(const GpuId&) : value_(Next()) {}
    GpuId& operator=(const GpuId&) {
        Release(value_);
        value_ = Next();
        return *this;
    }
    ~GpuId() { Release(value_); }
    uint64_t value() const { return value_; }

    // The backend sets this to drop its copy of a released id.
    using ReleaseFn = void (*)(uint64_t id);
    static void SetReleaseCallback(ReleaseFn fn);

  private:
    static uint64_t Next();
    static void Release(uint64_t id);
    uint64_t value_;
};

}  // namespace engine
