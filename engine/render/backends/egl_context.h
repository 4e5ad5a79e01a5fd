#pragma once
// An OpenGL 3.3 core context with no window, on Mesa's surfaceless EGL
// platform (software rendering through llvmpipe is fine).

#include <memory>
#include <string>

namespace engine {

class EglContext {
  public:
    ~EglContext();
    // A current context, or null with the reason in `error`.
    static std::unique_ptr<EglContext> Create(std::string& error);
    static void* GetProcAddress(const char* name, void* user);

  private:
    EglContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace engine
