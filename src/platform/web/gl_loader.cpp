// The browser's GL entry points: WebGL2 links them statically, so the renderer's pointers are
// simply the functions themselves.
#include "platform/gl/gl_loader.h"

namespace gl {
#define ZX_GL_DEFINE(type, name) type name = ::gl##name;
ZX_GL_FUNCTIONS(ZX_GL_DEFINE)
#undef ZX_GL_DEFINE

bool Load() { return true; }
}  // namespace gl
