// The batched OpenGL 3.3 renderer behind the drawing operations (WebGL2 in the browser build).
// Every shape and sprite becomes indexed triangles in one vertex array, drawn in runs (one draw
// call each) that share a texture, a blend mode and a way of reading the texture: shapes read
// none, a sprite at its own size reads its texels one to one, any other is filtered (see
// SpriteSampling). Each way has a shader of its own, because a software renderer runs every branch
// of a shader for every pixel: a shape costs a quarter of a filtered sprite, and a one-to-one read
// half. Small pieces of another kind still join the open run (its shader then does all three)
// rather than costing a draw call each. Colours are premultiplied by alpha.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/framework.h"
#include "platform/gl/gl_loader.h"
#include "platform/gl/renderer.h"
#include "platform/gl/rules.h"

namespace zxglfw {
namespace {

struct Vertex {
  float x, y, u, v;  // u, v in texels for kSampleTexel, else 0..1 across the texture
  uint32_t rgba;     // premultiplied, byte order r, g, b, a
  float sampling;    // kSampleShape, kSampleTexel + mip level or kSampleFiltered
};

// One draw call: a run of indices sharing a texture (0 while only shapes are in it), a blend and
// the kinds of reading in it (bits 1 << kind, kind 0 shape, 1 texel, 2 filtered).
struct Batch {
  unsigned texture;
  int blend;
  int first, count;
  int kinds;
  double area;  // pixels covered so far
};

// A run may mix kinds while it covers fewer pixels than this. Changing shaders costs a software
// renderer about 20 microseconds of the main thread; the shader doing every kind of read costs its
// render threads a few nanoseconds a pixel more than the plain ones.
constexpr double kMixedRunArea = 16384;

int KindOf(float sampling) {
  return sampling == kSampleShape ? 0 : (sampling < kSampleFiltered ? 1 : 2);
}

const char* kVertexShader = ZX_GLSL_VERSION R"(
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_col;
layout(location = 3) in float a_sampling;
uniform vec2 u_toClip;
out vec2 v_uv;
out vec4 v_col;
flat out float v_sampling;
void main() {
  v_uv = a_uv;
  v_col = a_col;
  v_sampling = a_sampling;
  gl_Position = vec4(a_pos.x * u_toClip.x - 1.0, 1.0 - a_pos.y * u_toClip.y, 0.0, 1.0);
}
)";

// The fragment shaders, by the kinds of reading a run holds: shapes only, one-to-one reads only,
// filtered reads only (bilinear; each mip level is a texture of its own), and the mixed one,
// which branches on the vertex's way of reading.
const char* kFragmentHead = ZX_GLSL_VERSION R"(
in vec2 v_uv;
in vec4 v_col;
flat in float v_sampling;
uniform sampler2D u_tex;
out vec4 o_col;
)";
const char* const kFragmentBodies[4] = {
    "void main() { o_col = v_col; }\n",
    "void main() { o_col = texelFetch(u_tex, ivec2(v_uv), 0) * v_col; }\n",
    "void main() { o_col = texture(u_tex, v_uv) * v_col; }\n",
    R"(void main() {
  vec4 texel;
  if (v_sampling < -0.5) {
    texel = vec4(1.0);
  } else if (v_sampling < 50.0) {
    texel = texelFetch(u_tex, ivec2(v_uv), 0);
  } else {
    texel = texture(u_tex, v_uv);
  }
  o_col = texel * v_col;
}
)"};
constexpr int kMixedShader = 3;

// Which shader draws a run holding these kinds.
int ShaderFor(int kinds) {
  return kinds == 1 ? 0 : kinds == 2 ? 1 : kinds == 4 ? 2 : kMixedShader;
}

struct Renderer {
  unsigned vertexShader = 0, vao = 0, vbo = 0, ibo = 0;
  // The shader programs, each built the first time a run needs it (building one takes a
  // software renderer milliseconds the first frame need not wait for), with the window size
  // its clip-space uniform was last set for.
  unsigned programs[4] = {};
  bool programFailed[4] = {};
  int toClipLocs[4] = {-1, -1, -1, -1};
  float clipW[4] = {}, clipH[4] = {};
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<Batch> batches;
  // Current drawing state.
  float r = 255, g = 255, b = 255, a = 1;
  uint32_t packed = 0xffffffffu;
  int blend = 0;
  int drawCalls = 0, drawCallsLastFrame = 0;
  double fill = 0, fillLastFrame = 0;  // pixels covered by triangles, overlaps counted again
  double filtered = 0, filteredLastFrame = 0;  // the part of it that filtered texels
  bool cleared = false;  // the frame's clear colour was taken from an opening full-window rectangle
  float fbW = 0, fbH = 0;
  bool ready = false;
};

Renderer& R() {
  static Renderer r;
  return r;
}

uint8_t ToByte(float v) {
  if (!(v > 0)) return 0;
  if (v >= 255) return 255;
  return static_cast<uint8_t>(v + 0.5f);
}

void Repack() {
  Renderer& rd = R();
  const float a = rd.a > 1 ? 1 : (rd.a > 0 ? rd.a : 0);
  const uint32_t r = ToByte(rd.r * a), g = ToByte(rd.g * a), b = ToByte(rd.b * a), al = ToByte(a * 255);
  rd.packed = r | (g << 8) | (b << 16) | (al << 24);
}

unsigned CompileShader(unsigned kind, const char* head, const char* body = "") {
  unsigned s = gl::CreateShader(kind);
  const char* parts[2] = {head, body};
  gl::ShaderSource(s, 2, parts, nullptr);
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

// Opens a run for (texture, blend, kind of reading) unless the open one can take `area` more
// pixels of it: same blend, the same texture or one of the two holds only shapes, and the same
// kind, or a mix that stays small.
void Reserve(unsigned texture, int indexCount, float sampling, double area) {
  Renderer& rd = R();
  const int kind = 1 << KindOf(sampling);
  if (!rd.batches.empty()) {
    Batch& last = rd.batches.back();
    const bool sameKind = (last.kinds | kind) == last.kinds;
    if (last.blend == rd.blend && (texture == 0 || last.texture == 0 || last.texture == texture) &&
        (sameKind ? ShaderFor(last.kinds) != kMixedShader || last.area + area <= kMixedRunArea
                  : last.area + area <= kMixedRunArea)) {
      if (last.texture == 0) last.texture = texture;
      last.count += indexCount;
      last.kinds |= kind;
      last.area += area;
      return;
    }
  }
  rd.batches.push_back({texture, rd.blend, static_cast<int>(rd.indices.size()), indexCount, kind, area});
}

// Adds a convex polygon of n corners as a fan of triangles, in the current colour; the caller
// has reserved 3 * (n - 2) indices.
void Polygon(const float* x, const float* y, const float* u, const float* v, int n, float sampling,
             double area) {
  Renderer& rd = R();
  rd.fill += area;
  if (sampling == kSampleFiltered) rd.filtered += area;
  const uint32_t c = rd.packed;
  const uint32_t first = static_cast<uint32_t>(rd.vertices.size());
  for (int i = 0; i < n; i++) rd.vertices.push_back({x[i], y[i], u[i], v[i], c, sampling});
  for (int i = 2; i < n; i++) {
    rd.indices.push_back(first);
    rd.indices.push_back(first + static_cast<uint32_t>(i - 1));
    rd.indices.push_back(first + static_cast<uint32_t>(i));
  }
}

const float kNoUv[8] = {};

void Triangle(float x0, float y0, float x1, float y1, float x2, float y2) {
  Renderer& rd = R();
  const float xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2};
  Polygon(xs, ys, kNoUv, kNoUv, 3, kSampleShape, ClippedArea(xs, ys, 3, rd.fbW, rd.fbH));
}

void ShapeQuad(const float x[4], const float y[4]) {
  Renderer& rd = R();
  const double area = ClippedArea(x, y, 4, rd.fbW, rd.fbH);
  Reserve(0, 6, kSampleShape, area);
  Polygon(x, y, kNoUv, kNoUv, 4, kSampleShape, area);
}

}  // namespace

// Binds shader `i` for the current window size, building it first if no run has needed it yet;
// 0 when it cannot be built.
unsigned UseProgramFor(int i) {
  Renderer& rd = R();
  unsigned& program = rd.programs[i];
  if (program == 0) {
    if (rd.programFailed[i]) return 0;
    const unsigned fs = CompileShader(GL_FRAGMENT_SHADER, kFragmentHead, kFragmentBodies[i]);
    int linked = 0;
    if (fs != 0) {
      program = gl::CreateProgram();
      gl::AttachShader(program, rd.vertexShader);
      gl::AttachShader(program, fs);
      gl::LinkProgram(program);
      gl::DeleteShader(fs);
      gl::GetProgramiv(program, GL_LINK_STATUS, &linked);
    }
    if (!linked) {
      std::fprintf(stderr, "shader program %d did not build\n", i);
      if (program != 0) gl::DeleteProgram(program);
      program = 0;
      rd.programFailed[i] = true;
      return 0;
    }
    gl::UseProgram(program);
    const int tex = gl::GetUniformLocation(program, "u_tex");
    if (tex >= 0) gl::Uniform1i(tex, 0);
    rd.toClipLocs[i] = gl::GetUniformLocation(program, "u_toClip");
  }
  gl::UseProgram(program);
  if (rd.fbW > 0 && rd.fbH > 0 && (rd.clipW[i] != rd.fbW || rd.clipH[i] != rd.fbH)) {
    gl::Uniform2f(rd.toClipLocs[i], 2.0f / rd.fbW, 2.0f / rd.fbH);
    rd.clipW[i] = rd.fbW;
    rd.clipH[i] = rd.fbH;
  }
  return program;
}

bool BuildNextProgram() {
  Renderer& rd = R();
  for (int i = 0; i < 4; i++) {
    if (rd.programs[i] == 0 && !rd.programFailed[i]) {
      UseProgramFor(i);
      return true;
    }
  }
  return false;
}

bool InitRenderer() {
  Renderer& rd = R();
  if (!gl::Load()) {
    std::fprintf(stderr, "cannot open a window: OpenGL 3.3 is not available\n");
    return false;
  }
  rd.vertexShader = CompileShader(GL_VERTEX_SHADER, kVertexShader);
  if (rd.vertexShader == 0 || UseProgramFor(0) == 0) return false;  // shapes: the GL works

  gl::GenVertexArrays(1, &rd.vao);
  gl::BindVertexArray(rd.vao);
  gl::GenBuffers(1, &rd.vbo);
  gl::BindBuffer(GL_ARRAY_BUFFER, rd.vbo);
  gl::GenBuffers(1, &rd.ibo);
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, rd.ibo);  // remembered by the vertex array
  gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
  gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(8));
  gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(16));
  gl::VertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(20));
  for (unsigned i = 0; i < 4; i++) gl::EnableVertexAttribArray(i);

  gl::Enable(GL_BLEND);
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
  gl::ActiveTexture(GL_TEXTURE0);
  rd.vertices.reserve(2500 * 8);
  rd.indices.reserve(2500 * 18);
  rd.batches.reserve(256);
  rd.ready = true;
  return true;
}

void ShutdownRenderer() {
  Renderer& rd = R();
  if (!rd.ready) return;
  DiscardAllImages();
  gl::DeleteBuffers(1, &rd.ibo);
  gl::DeleteBuffers(1, &rd.vbo);
  gl::DeleteVertexArrays(1, &rd.vao);
  for (unsigned program : rd.programs) {
    if (program != 0) gl::DeleteProgram(program);
  }
  gl::DeleteShader(rd.vertexShader);
  rd = Renderer{};
}

void BeginFrame(int fbW, int fbH) {
  Renderer& rd = R();
  rd.drawCalls = 0;
  rd.fill = 0;
  rd.filtered = 0;
  rd.cleared = false;
  rd.fbW = static_cast<float>(fbW);
  rd.fbH = static_cast<float>(fbH);
  rd.vertices.clear();
  rd.indices.clear();
  rd.batches.clear();
  if (!rd.ready) return;
  gl::Viewport(0, 0, fbW, fbH);
  gl::ClearColor(0, 0, 0, 1);
  gl::Clear(GL_COLOR_BUFFER_BIT);
}

void FlushBatch() {
  Renderer& rd = R();
  if (!rd.ready || rd.batches.empty()) {
    rd.vertices.clear();
    rd.indices.clear();
    rd.batches.clear();
    return;
  }
  gl::BindVertexArray(rd.vao);
  gl::BindBuffer(GL_ARRAY_BUFFER, rd.vbo);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(rd.vertices.size() * sizeof(Vertex)), rd.vertices.data(),
                 GL_STREAM_DRAW);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(rd.indices.size() * sizeof(uint32_t)),
                 rd.indices.data(), GL_STREAM_DRAW);
  unsigned boundTexture = ~0u;
  int boundBlend = -1, boundShader = -1;
  for (const Batch& b : rd.batches) {
    const int shader = ShaderFor(b.kinds);
    if (shader != boundShader) {
      if (UseProgramFor(shader) == 0) continue;  // told once; the run is left out
      boundShader = shader;
    }
    // A run of shapes alone (texture 0) has the shape shader, which reads no texture.
    if (b.texture != 0 && b.texture != boundTexture) {
      gl::BindTexture(GL_TEXTURE_2D, b.texture);
      boundTexture = b.texture;
    }
    if (b.blend != boundBlend) {
      gl::BlendFunc(GL_ONE, b.blend == 1 ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
      boundBlend = b.blend;
    }
    gl::DrawElements(GL_TRIANGLES, b.count, GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(b.first) * sizeof(uint32_t)));
    rd.drawCalls++;
  }
  rd.vertices.clear();
  rd.indices.clear();
  rd.batches.clear();
}

void EndFrame() {
  FlushBatch();
  R().drawCallsLastFrame = R().drawCalls;
  R().fillLastFrame = R().fill;
  R().filteredLastFrame = R().filtered;
}

int DrawCallsLastFrame() { return R().drawCallsLastFrame; }
double FillLastFrame() { return R().fillLastFrame; }
double FilteredFillLastFrame() { return R().filteredLastFrame; }

bool DrawingVisible() { return R().a > 0; }

void BatchImagePolygon(unsigned texture, int n, const float* x, const float* y, const float* u, const float* v,
                       float sampling) {
  if (n < 3) return;
  Renderer& rd = R();
  const double area = ClippedArea(x, y, n, rd.fbW, rd.fbH);
  Reserve(texture, 3 * (n - 2), sampling, area);
  Polygon(x, y, u, v, n, sampling, area);
}

}  // namespace zxglfw

// ---------------------------------------------------------------------------------------------
// [SECTION] Framework drawing operations
// ---------------------------------------------------------------------------------------------

using zxglfw::R;

void SetColor(float r, float g, float b) {
  R().r = r;
  R().g = g;
  R().b = b;
  zxglfw::Repack();
}

void SetAlpha(float a) {
  R().a = std::isfinite(a) ? a : 0;
  zxglfw::Repack();
}

void SetBlend(int mode) { R().blend = mode == 1 ? 1 : 0; }

void DrawRect(float x, float y, float w, float h) {
  if (!zxglfw::DrawingVisible()) return;
  // An opaque rectangle over the whole window before anything else is drawn is the frame's
  // backdrop: clearing to its colour costs next to nothing, painting it costs a screen of fill.
  zxglfw::Renderer& rd = R();
  if (rd.ready && !rd.cleared && rd.batches.empty() && rd.blend == 0 && (rd.packed >> 24) == 255 && x <= 0 &&
      y <= 0 && x + w >= rd.fbW && y + h >= rd.fbH) {
    gl::ClearColor(static_cast<float>(rd.packed & 255) / 255, static_cast<float>((rd.packed >> 8) & 255) / 255,
                   static_cast<float>((rd.packed >> 16) & 255) / 255, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT);
    rd.cleared = true;
    return;
  }
  const float xs[4] = {x, x + w, x + w, x};
  const float ys[4] = {y, y, y + h, y + h};
  zxglfw::ShapeQuad(xs, ys);
}

void DrawOval(float x, float y, float w, float h) {
  if (!zxglfw::DrawingVisible()) return;
  const float rx = w * 0.5f, ry = h * 0.5f, cx = x + rx, cy = y + ry;
  const int n = zxglfw::OvalSegments(rx, ry);
  zxglfw::Reserve(0, 3 * n, zxglfw::kSampleShape, 3.14159265358979 * std::fabs(rx * ry));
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
  if (!(len > 0)) return;
  // One pixel wide: half a pixel either side of the line.
  const float nx = -dy / len * 0.5f, ny = dx / len * 0.5f;
  const float xs[4] = {x1 + nx, x2 + nx, x2 - nx, x1 - nx};
  const float ys[4] = {y1 + ny, y2 + ny, y2 - ny, y1 - ny};
  zxglfw::ShapeQuad(xs, ys);
}
