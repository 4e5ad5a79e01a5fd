/*
 * Defines the OpenGL function pointers and fills them in list order, stopping at the first one the
 * loader cannot find.
 */
#include "engine/render/backends/gl_api.h"

namespace engine::gl {

#define CD_GL_DEFINE(type, name) type name = nullptr;
CD_GL_FUNCTIONS(CD_GL_DEFINE)
#undef CD_GL_DEFINE

bool Load(ProcLoader loader, void* user, const char** missing) {
// On failure, pointers loaded earlier stay set and later ones keep their value.
#define CD_GL_LOAD(type, name)                          \
    name = reinterpret_cast<type>(loader(#name, user)); \
    if (!name) {                                        \
        if (missing) *missing = #name;                  \
        return false;                                   \
    }
    CD_GL_FUNCTIONS(CD_GL_LOAD)
#undef CD_GL_LOAD
    return true;
}

}  // namespace engine::gl
