// The OpenGL 3.3 core entry points the renderer uses, fetched from the context at start-up.
// They live under gl:: so they never clash with whatever the system's GL headers declare.
#pragma once

#include <GL/glcorearb.h>

// The list of the GL functions the renderer calls, written once as an X-macro: each entry pairs
// the function-pointer type from glcorearb.h with the name minus its gl prefix, so
// X(PFNGLCLEARPROC, Clear) becomes gl::Clear. Adding a function here means adding a single entry,
// and every expansion of the list then sees the same entries in the same order.
#define ZX_GL_FUNCTIONS(X)                                        \
  X(PFNGLVIEWPORTPROC, Viewport)                                  \
  X(PFNGLCLEARPROC, Clear)                                        \
  X(PFNGLCLEARCOLORPROC, ClearColor)                              \
  X(PFNGLENABLEPROC, Enable)                                      \
  X(PFNGLDISABLEPROC, Disable)                                    \
  X(PFNGLBLENDFUNCPROC, BlendFunc)                                \
  X(PFNGLGENTEXTURESPROC, GenTextures)                            \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures)                      \
  X(PFNGLBINDTEXTUREPROC, BindTexture)                            \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                              \
  X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                        \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                        \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                            \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                        \
  X(PFNGLGETINTEGERVPROC, GetIntegerv)                            \
  X(PFNGLCREATESHADERPROC, CreateShader)                          \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                          \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                        \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                            \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                  \
  X(PFNGLDELETESHADERPROC, DeleteShader)                          \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                        \
  X(PFNGLATTACHSHADERPROC, AttachShader)                          \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                            \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                          \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                        \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                              \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)              \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                                \
  X(PFNGLUNIFORM2FPROC, Uniform2f)                                \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                    \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                    \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)              \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                              \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                              \
  X(PFNGLBUFFERDATAPROC, BufferData)                              \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                        \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)            \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)    \
  X(PFNGLDRAWARRAYSPROC, DrawArrays)                              \
  X(PFNGLDRAWELEMENTSPROC, DrawElements)                          \
  X(PFNGLFINISHPROC, Finish)

namespace gl {
// Turns one entry into an extern pointer declaration. For example, X(PFNGLVIEWPORTPROC, Viewport)
// becomes extern PFNGLVIEWPORTPROC Viewport;, and because it sits inside namespace gl, callers
// write gl::Viewport(...).
#define ZX_GL_DECLARE(type, name) extern type name;
// Expands to the 42 pointer declarations, one per entry. The helper macro is undefined straight
// after, so its name is free for any other expansion of the list.
ZX_GL_FUNCTIONS(ZX_GL_DECLARE)
#undef ZX_GL_DECLARE

// Fetches every entry point from the current context; false when one is missing.
bool Load();
}  // namespace gl
