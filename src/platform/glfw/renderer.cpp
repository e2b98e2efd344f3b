// The batched OpenGL 3.3 renderer behind the drawing operations. Every shape and sprite becomes
// triangles in one vertex array; a new draw call starts only when the texture or the blend mode
// changes. Shapes carry a "no texture" marker in their texture coordinates, so they join whatever
// batch is open instead of forcing a texture switch. Colours are premultiplied by alpha.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/framework.h"
#include "platform/glfw/gl_loader.h"
#include "platform/glfw/internal.h"
#include "platform/glfw/mapping.h"

namespace gl {
// Each GL entry point listed in ZX_GL_FUNCTIONS becomes a pointer here, null until Load fills it.
#define ZX_GL_DEFINE(type, name) type name = nullptr;
ZX_GL_FUNCTIONS(ZX_GL_DEFINE)
#undef ZX_GL_DEFINE

bool Load() {
  // A missing entry point clears ok but the fetching goes on, so every pointer is tried and the
  // caller gets a single yes or no.
  bool ok = true;
#define ZX_GL_FETCH(type, name)                                                      \
  name = reinterpret_cast<type>(glfwGetProcAddress("gl" #name));                      \
  if (name == nullptr) ok = false;
  ZX_GL_FUNCTIONS(ZX_GL_FETCH)
#undef ZX_GL_FETCH
  return ok;
}
}  // namespace gl

namespace zxglfw {
namespace {

// InitRenderer's attribute offsets 0, 8 and 16 depend on this field order: position, texture
// coordinate, then the four colour bytes.
struct Vertex {
  float x, y, u, v;
  // Repack puts red in the lowest bits, and the attribute reads the four bytes as normalised
  // values from 0 to 1.
  uint32_t rgba;  // premultiplied, byte order r, g, b, a
};

// One draw call: a run of vertices sharing a texture (0 while only shapes are in it) and a blend.
struct Batch {
  // While this is 0, FlushBatch binds the 1 x 1 white texture so the sampler still has something
  // bound.
  unsigned texture;
  // 1 draws additively and 0 draws premultiplied alpha, as FlushBatch picks its blend function.
  int blend;
  // A range of indices into Renderer::vertices, so the vertices have to be pushed after Reserve
  // has noted the start.
  int first, count;
};

// The fragment shader tests only u below 0; its max() then clamps the fetch to (0, 0).
constexpr float kNoTexture = -1.0f;  // texture coordinate that tells the shader to skip the texel

// u_toClip is (2 / fbW, 2 / fbH), so pixels map to clip space with y pointing down. For example,
// with fbW 640, x 320 gives 320 * 2 / 640 - 1 = 0, the centre.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_col;
uniform vec2 u_toClip;
out vec2 v_uv;
out vec4 v_col;
void main() {
  v_uv = a_uv;
  v_col = a_col;
  gl_Position = vec4(a_pos.x * u_toClip.x - 1.0, 1.0 - a_pos.y * u_toClip.y, 0.0, 1.0);
}
)";

// The texel is fetched for shapes too (at a clamped coordinate) so the sampling stays in uniform
// control flow, which keeps mipmap selection well defined.
const char* kFragmentShader = R"(#version 330 core
in vec2 v_uv;
in vec4 v_col;
uniform sampler2D u_tex;
out vec4 o_col;
void main() {
  vec4 texel = texture(u_tex, max(v_uv, vec2(0.0)));
  o_col = (v_uv.x < 0.0 ? vec4(1.0) : texel) * v_col;
}
)";

// There is a single instance, reached through R(). InitRenderer and ShutdownRenderer bracket its
// GL objects.
struct Renderer {
  unsigned program = 0, vao = 0, vbo = 0, white = 0;
  int toClipLoc = -1;
  std::vector<Vertex> vertices;
  std::vector<Batch> batches;
  // Current drawing state.
  float r = 255, g = 255, b = 255, a = 1;
  // Opaque white, which matches the default colour and alpha, so drawing before any SetColor needs
  // no Repack.
  uint32_t packed = 0xffffffffu;
  int blend = 0;
  // FlushBatch counts draw calls and EndFrame copies the total, so a frame flushed more than once
  // adds up all its calls.
  int drawCalls = 0, drawCallsLastFrame = 0;
  double fill = 0, fillLastFrame = 0;  // pixels covered by triangles, overlaps counted again
  // These are the clip bounds that ClippedArea uses to measure fill.
  float fbW = 0, fbH = 0;
  // This is set only when InitRenderer succeeds. BeginFrame and FlushBatch skip all GL work while
  // it is false.
  bool ready = false;
};

Renderer& R() {
  static Renderer r;
  return r;
}

// !(v > 0) also sends NaN to 0. Other values round to nearest, so 127.4 gives 127 and 127.5 gives
// 128.
uint8_t ToByte(float v) {
  if (!(v > 0)) return 0;
  if (v >= 255) return 255;
  return static_cast<uint8_t>(v + 0.5f);
}

// Alpha is clamped to 0..1 and each channel is premultiplied by it. For example, r 255 at alpha
// 0.5 gives red 128 and alpha byte 128.
void Repack() {
  Renderer& rd = R();
  const float a = rd.a > 1 ? 1 : (rd.a > 0 ? rd.a : 0);
  const uint32_t r = ToByte(rd.r * a), g = ToByte(rd.g * a), b = ToByte(rd.b * a), al = ToByte(a * 255);
  rd.packed = r | (g << 8) | (b << 16) | (al << 24);
}

// On failure it prints the driver's log and returns 0, which InitRenderer treats as failure.
unsigned CompileShader(unsigned kind, const char* source) {
  unsigned s = gl::CreateShader(kind);
  gl::ShaderSource(s, 1, &source, nullptr);
  gl::CompileShader(s);
  int ok = 0;
  gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    gl::GetShaderInfoLog(s, sizeof log, nullptr, log);
    std::fprintf(stderr, "shader did not compile: %s\n", log);
    gl::DeleteShader(s);
    return 0;
  }
  return s;
}

// Opens a batch for (texture, blend) unless the open one can take the quad: same blend, and the
// same texture or one of the two batches holds only shapes.
void Reserve(unsigned texture, int vertexCount) {
  Renderer& rd = R();
  if (!rd.batches.empty()) {
    Batch& last = rd.batches.back();
    // Suppose a batch of shapes (texture 0) is followed by a quad with texture 5. The batch takes
    // texture 5, and later shapes still join it, because the shader ignores the texel for them.
    if (last.blend == rd.blend && (texture == 0 || last.texture == 0 || last.texture == texture)) {
      if (last.texture == 0) last.texture = texture;
      last.count += vertexCount;
      return;
    }
  }
  // first is the current vertex count, so the caller must push its vertices only after this call.
  rd.batches.push_back({texture, rd.blend, static_cast<int>(rd.vertices.size()), vertexCount});
}

// It does not reserve anything, so the caller must have called Reserve for these three vertices.
void Triangle(float x0, float y0, float x1, float y1, float x2, float y2) {
  Renderer& rd = R();
  const float xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2};
  rd.fill += ClippedArea(xs, ys, 3, rd.fbW, rd.fbH);
  const uint32_t c = rd.packed;
  rd.vertices.push_back({x0, y0, kNoTexture, kNoTexture, c});
  rd.vertices.push_back({x1, y1, kNoTexture, kNoTexture, c});
  rd.vertices.push_back({x2, y2, kNoTexture, kNoTexture, c});
}

// The corners go around the quad in order and are split along the 0-2 diagonal into two triangles.
void ShapeQuad(const float x[4], const float y[4]) {
  Reserve(0, 6);
  Triangle(x[0], y[0], x[1], y[1], x[2], y[2]);
  Triangle(x[0], y[0], x[2], y[2], x[3], y[3]);
}

}  // namespace

// This needs the window's GL context to be current on the calling thread.
bool InitRenderer() {
  Renderer& rd = R();
  if (!gl::Load()) {
    std::fprintf(stderr, "cannot open a window: OpenGL 3.3 is not available\n");
    return false;
  }
  unsigned vs = CompileShader(GL_VERTEX_SHADER, kVertexShader);
  unsigned fs = CompileShader(GL_FRAGMENT_SHADER, kFragmentShader);
  if (vs == 0 || fs == 0) return false;
  rd.program = gl::CreateProgram();
  gl::AttachShader(rd.program, vs);
  gl::AttachShader(rd.program, fs);
  gl::LinkProgram(rd.program);
  gl::DeleteShader(vs);
  gl::DeleteShader(fs);
  int linked = 0;
  gl::GetProgramiv(rd.program, GL_LINK_STATUS, &linked);
  if (!linked) {
    std::fprintf(stderr, "shader program did not link\n");
    return false;
  }
  gl::UseProgram(rd.program);
  // The sampler reads unit 0, which is the unit made active below and never changed.
  gl::Uniform1i(gl::GetUniformLocation(rd.program, "u_tex"), 0);
  rd.toClipLoc = gl::GetUniformLocation(rd.program, "u_toClip");

  gl::GenVertexArrays(1, &rd.vao);
  gl::BindVertexArray(rd.vao);
  gl::GenBuffers(1, &rd.vbo);
  gl::BindBuffer(GL_ARRAY_BUFFER, rd.vbo);
  gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
  gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(8));
  gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(16));
  gl::EnableVertexAttribArray(0);
  gl::EnableVertexAttribArray(1);
  gl::EnableVertexAttribArray(2);

  // Batches of shapes alone still need some texture bound to the sampler.
  const uint32_t white = 0xffffffffu;
  // A 1 x 1 opaque white texture that stands in for the missing image in batches that hold only
  // shapes.
  gl::GenTextures(1, &rd.white);
  gl::BindTexture(GL_TEXTURE_2D, rd.white);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  // Blending stays on, and FlushBatch chooses the function per batch.
  gl::Enable(GL_BLEND);
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
  gl::ActiveTexture(GL_TEXTURE0);
  // Room for 2500 quads up front, so a typical frame's vertex array does not reallocate.
  rd.vertices.reserve(2500 * 6);
  rd.batches.reserve(256);
  rd.ready = true;
  return true;
}

void ShutdownRenderer() {
  Renderer& rd = R();
  if (!rd.ready) return;
  DiscardAllImages();
  gl::DeleteTextures(1, &rd.white);
  gl::DeleteBuffers(1, &rd.vbo);
  gl::DeleteVertexArrays(1, &rd.vao);
  gl::DeleteProgram(rd.program);
  // This resets the colour, blend and counters too, and clears ready, so a later InitRenderer
  // starts fresh.
  rd = Renderer{};
}

// The arrays are cleared even when not ready, so draws made without a renderer never pile up.
void BeginFrame(int fbW, int fbH) {
  Renderer& rd = R();
  rd.drawCalls = 0;
  rd.fill = 0;
  rd.fbW = static_cast<float>(fbW);
  rd.fbH = static_cast<float>(fbH);
  rd.vertices.clear();
  rd.batches.clear();
  if (!rd.ready) return;
  gl::Viewport(0, 0, fbW, fbH);
  gl::ClearColor(0, 0, 0, 1);
  gl::Clear(GL_COLOR_BUFFER_BIT);
  gl::UseProgram(rd.program);
  gl::Uniform2f(rd.toClipLoc, 2.0f / static_cast<float>(fbW), 2.0f / static_cast<float>(fbH));
}

// Every vertex is uploaded in one buffer, then one DrawArrays runs per batch. Texture and blend
// are rebound only when they change. This can run mid-frame, as the replay does before capturing.
void FlushBatch() {
  Renderer& rd = R();
  if (!rd.ready || rd.batches.empty()) {
    rd.vertices.clear();
    rd.batches.clear();
    return;
  }
  gl::BindVertexArray(rd.vao);
  gl::BindBuffer(GL_ARRAY_BUFFER, rd.vbo);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(rd.vertices.size() * sizeof(Vertex)), rd.vertices.data(),
                 GL_STREAM_DRAW);
  // No real texture or blend matches these values, so the first batch always binds both.
  unsigned boundTexture = ~0u;
  int boundBlend = -1;
  for (const Batch& b : rd.batches) {
    const unsigned tex = b.texture != 0 ? b.texture : rd.white;
    if (tex != boundTexture) {
      gl::BindTexture(GL_TEXTURE_2D, tex);
      boundTexture = tex;
    }
    if (b.blend != boundBlend) {
      // Premultiplied colours give src + dst * (1 - srcA). Additive mode gives src + dst.
      gl::BlendFunc(GL_ONE, b.blend == 1 ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
      boundBlend = b.blend;
    }
    gl::DrawArrays(GL_TRIANGLES, b.first, b.count);
    rd.drawCalls++;
  }
  rd.vertices.clear();
  rd.batches.clear();
}

// Any shapes left unflushed are drawn before the frame's counts are recorded.
void EndFrame() {
  FlushBatch();
  R().drawCallsLastFrame = R().drawCalls;
  R().fillLastFrame = R().fill;
}

int DrawCallsLastFrame() { return R().drawCallsLastFrame; }
double FillLastFrame() { return R().fillLastFrame; }

// Drawing functions return early at alpha 0 or below, so invisible shapes cost nothing.
bool DrawingVisible() { return R().a > 0; }

// The corners take (u0,v0), (u1,v0), (u1,v1) and (u0,v1) in turn, so x[0], y[0] shows the (u0, v0)
// corner of the image.
void BatchImageQuad(unsigned texture, const float x[4], const float y[4], float u0, float v0, float u1, float v1) {
  Renderer& rd = R();
  Reserve(texture, 6);
  rd.fill += ClippedArea(x, y, 4, rd.fbW, rd.fbH);
  const uint32_t c = rd.packed;
  const Vertex q[4] = {{x[0], y[0], u0, v0, c}, {x[1], y[1], u1, v0, c}, {x[2], y[2], u1, v1, c}, {x[3], y[3], u0, v1, c}};
  rd.vertices.push_back(q[0]);
  rd.vertices.push_back(q[1]);
  rd.vertices.push_back(q[2]);
  rd.vertices.push_back(q[0]);
  rd.vertices.push_back(q[2]);
  rd.vertices.push_back(q[3]);
}

}  // namespace zxglfw

// ---------------------------------------------------------------------------------------------
// [SECTION] Framework drawing operations
// ---------------------------------------------------------------------------------------------

using zxglfw::R;

// The channels are on a 0..255 scale, which ToByte clamps after premultiplying.
void SetColor(float r, float g, float b) {
  R().r = r;
  R().g = g;
  R().b = b;
  zxglfw::Repack();
}

void SetAlpha(float a) {
  // Non-finite alpha becomes 0, so drawing stops instead of spreading NaN through Repack.
  R().a = std::isfinite(a) ? a : 0;
  zxglfw::Repack();
}

// Any mode other than 1 falls back to alpha blending.
void SetBlend(int mode) { R().blend = mode == 1 ? 1 : 0; }

void DrawRect(float x, float y, float w, float h) {
  if (!zxglfw::DrawingVisible()) return;
  const float xs[4] = {x, x + w, x + w, x};
  const float ys[4] = {y, y, y + h, y + h};
  zxglfw::ShapeQuad(xs, ys);
}

void DrawOval(float x, float y, float w, float h) {
  if (!zxglfw::DrawingVisible()) return;
  // This draws a fan of n triangles from the centre. It starts at the rightmost point, angle 0,
  // and the last triangle comes back to it at angle 2π.
  const float rx = w * 0.5f, ry = h * 0.5f, cx = x + rx, cy = y + ry;
  const int n = zxglfw::OvalSegments(rx, ry);
  // One reservation covers the whole fan, so every Triangle call below lands in the same batch.
  zxglfw::Reserve(0, 3 * n);
  const float step = 2.0f * 3.14159265358979f / static_cast<float>(n);
  float px = cx + rx, py = cy;
  for (int i = 1; i <= n; i++) {
    const float t = step * static_cast<float>(i);
    const float qx = cx + rx * std::cos(t), qy = cy + ry * std::sin(t);
    zxglfw::Triangle(cx, cy, px, py, qx, qy);
    px = qx;
    py = qy;
  }
}

void DrawLine(float x1, float y1, float x2, float y2) {
  if (!zxglfw::DrawingVisible()) return;
  const float dx = x2 - x1, dy = y2 - y1, len = std::sqrt(dx * dx + dy * dy);
  // This skips zero length and NaN, which would otherwise divide by zero below.
  if (!(len > 0)) return;
  // One pixel wide: half a pixel either side of the line.
  const float nx = -dy / len * 0.5f, ny = dx / len * 0.5f;
  const float xs[4] = {x1 + nx, x2 + nx, x2 - nx, x1 - nx};
  const float ys[4] = {y1 + ny, y2 + ny, y2 - ny, y1 - ny};
  zxglfw::ShapeQuad(xs, ys);
}
