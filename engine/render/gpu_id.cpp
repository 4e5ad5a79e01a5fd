/*
 * Hands out ids from an atomic counter starting at 1 and passes released ids to a callback while
 * one is set.
 */
#include "engine/render/gpu_id.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> g_next{1};
GpuId::ReleaseFn g_release = nullptr;
}  // namespace

uint64_t GpuId::Next() {
    return g_next.fetch_add(1, std::memory_order_relaxed);
}

void GpuId::Release(uint64_t id) {
    if (g_release) g_release(id);
}

void GpuId::SetReleaseCallback(ReleaseFn fn) {
    g_release = fn;
}

}  // namespace engine
