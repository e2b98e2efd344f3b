// The desktop's OpenGL entry points, fetched through GLFW from the window's context.
#include "platform/gl/gl_loader.h"

#include "platform/glfw/internal.h"

namespace gl {
#define ZX_GL_DEFINE(type, name) type name = nullptr;
ZX_GL_FUNCTIONS(ZX_GL_DEFINE)
#undef ZX_GL_DEFINE

bool Load() {
  bool ok = true;
#define ZX_GL_FETCH(type, name)                                                      \
  name = reinterpret_cast<type>(glfwGetProcAddress("gl" #name));                      \
  if (name == nullptr) ok = false;
  ZX_GL_FUNCTIONS(ZX_GL_FETCH)
#undef ZX_GL_FETCH
  return ok;
}
}  // namespace gl
