/*
 * Opens Mesa's surfaceless display, makes a core-profile context on it and leaves that context
 * current on the calling thread. Create undoes its earlier steps when a later one fails, so the
 * caller gets either a working context or null with a reason. No surface is ever attached, so
 * drawing has to go to framebuffer objects.
 */
#include "engine/render/backends/egl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace engine {

std::unique_ptr<EglContext> EglContext::Create(std::string& error) {
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // This is an extension call, so it is looked up at run time and may be absent.
    if (!getPlatformDisplay) {
        error = "eglGetPlatformDisplayEXT is missing";
        return nullptr;
    }
    EGLDisplay display =
        getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        error = "no surfaceless EGL display";
        return nullptr;
    }
    if (!eglBindAPI(EGL_OPENGL_API)) {
        eglTerminate(display);
        error = "EGL cannot bind OpenGL";
        return nullptr;
    }
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    eglChooseConfig(display, configAttribs, &config, 1, &count);
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                     3,
                                     EGL_CONTEXT_MINOR_VERSION,
                                     3,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                     EGL_NONE};
    // Without a matching config the context is asked for with none at all, which needs driver
    // support; otherwise creation fails and is handled below.
    EGLContext context = eglCreateContext(display, count > 0 ? config : EGL_NO_CONFIG_KHR,
                                          EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT ||
        !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
        eglTerminate(display);
        error = "no OpenGL 3.3 core context on EGL";
        return nullptr;
    }
    std::unique_ptr<EglContext> out(new EglContext());
    out->display_ = display;
    out->context_ = context;
    return out;
}

// The context is released from the thread first, since EGL puts off destroying one that is still
// current.
EglContext::~EglContext() {
    if (!display_) return;
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
    // The display stays initialised: Mesa shares it across Create calls, and
    // terminating it while another context lives would break that one.
}

// Has the shape of gl::ProcLoader; the user pointer is ignored.
void* EglContext::GetProcAddress(const char* name, void*) {
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

}  // namespace engine
