/*
 * Keeps one list of OpenGL functions and expands it wherever a piece of code is needed for every
 * entry: here to declare the pointers, and in the source file to define and load them. The
 * pointers are globals of the process and start out null, so Load must return true, with a context
 * current where the platform's loader needs one, before any of them is called. A second Load
 * overwrites the same pointers for every user.
 */
#pragma once
// The OpenGL functions the backend uses, loaded at run time from the
// context's loader (EGL or SDL). Only calls that OpenGL ES 3.0 also has, so
// the same code can drive a phone's GPU.

#include <GL/glcorearb.h>

// Each entry pairs a pointer type from glcorearb.h with the function's exact name. The name serves
// twice: as the variable and, turned into text, as the string given to the loader, so a misspelt
// one makes Load fail. Adding a function takes one line here, and the declaration, definition and
// loading follow from it. Every line but the last must end in a backslash; a blank line would end
// the macro early, and a // comment would swallow the lines joined after it. Each entry is
// required, since Load refuses a context that lacks even one.
#define CD_GL_FUNCTIONS(X)                                         \
    X(PFNGLGETSTRINGPROC, glGetString)                             \
    X(PFNGLGETINTEGERVPROC, glGetIntegerv)                         \
    X(PFNGLGETERRORPROC, glGetError)                               \
    X(PFNGLENABLEPROC, glEnable)                                   \
    X(PFNGLDISABLEPROC, glDisable)                                 \
    X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)             \
    X(PFNGLDEPTHMASKPROC, glDepthMask)                             \
    X(PFNGLDEPTHFUNCPROC, glDepthFunc)                             \
    X(PFNGLCULLFACEPROC, glCullFace)                               \
    X(PFNGLFRONTFACEPROC, glFrontFace)                             \
    X(PFNGLVIEWPORTPROC, glViewport)                               \
    X(PFNGLSCISSORPROC, glScissor)                                 \
    X(PFNGLCLEARCOLORPROC, glClearColor)                           \
    X(PFNGLCLEARPROC, glClear)                                     \
    X(PFNGLCOLORMASKPROC, glColorMask)                             \
    X(PFNGLPOLYGONOFFSETPROC, glPolygonOffset)                     \
    X(PFNGLREADPIXELSPROC, glReadPixels)                           \
    X(PFNGLPIXELSTOREIPROC, glPixelStorei)                         \
    X(PFNGLFLUSHPROC, glFlush)                                     \
    X(PFNGLFINISHPROC, glFinish)                                   \
    X(PFNGLCREATESHADERPROC, glCreateShader)                       \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                       \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                     \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                         \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)               \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                       \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                     \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                       \
    X(PFNGLBINDATTRIBLOCATIONPROC, glBindAttribLocation)           \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                         \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                       \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)             \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                     \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                           \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)           \
    X(PFNGLUNIFORM1IPROC, glUniform1i)                             \
    X(PFNGLUNIFORM1FPROC, glUniform1f)                             \
    X(PFNGLUNIFORM2FPROC, glUniform2f)                             \
    X(PFNGLUNIFORM3FPROC, glUniform3f)                             \
    X(PFNGLUNIFORM4FPROC, glUniform4f)                             \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)               \
    X(PFNGLGENBUFFERSPROC, glGenBuffers)                           \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                     \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                           \
    X(PFNGLBUFFERDATAPROC, glBufferData)                           \
    X(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                     \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                 \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)           \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                 \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray) \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)         \
    X(PFNGLDRAWELEMENTSPROC, glDrawElements)                       \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, glDrawElementsInstanced)     \
    X(PFNGLVERTEXATTRIBDIVISORPROC, glVertexAttribDivisor)         \
    X(PFNGLDRAWARRAYSPROC, glDrawArrays)                           \
    X(PFNGLGENTEXTURESPROC, glGenTextures)                         \
    X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                   \
    X(PFNGLBINDTEXTUREPROC, glBindTexture)                         \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                     \
    X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                           \
    X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                     \
    X(PFNGLGENERATEMIPMAPPROC, glGenerateMipmap)                   \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                 \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)           \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                 \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)       \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer) \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)   \
    X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)               \
    X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)         \
    X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)               \
    X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)         \
    X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)

namespace engine::gl {

#define CD_GL_DECLARE(type, name) extern type name;
// The variables live in engine::gl, so code elsewhere needs that namespace, or a using directive
// for it, to write plain glClear(...). For the glClear entry this line becomes: extern
// PFNGLCLEARPROC glClear;
CD_GL_FUNCTIONS(CD_GL_DECLARE)
#undef CD_GL_DECLARE

using ProcLoader = void* (*)(const char* name, void* user);
// Loads every function; false (and the missing name) when one is absent.
bool Load(ProcLoader loader, void* user, const char** missing);

}  // namespace engine::gl
