// Images of the real backend: PNG sheets uploaded as premultiplied textures holding their whole
// mipmap chain side by side (see PlanMipAtlas), and cut into frames left to right, top to bottom.
// A sprite reads the one level nearest its scale, chosen here once per sprite (bilinear within it;
// blending two levels doubles the texel reads): a software renderer reads a plain texture faster
// than it picks a level of a mipmapped one pixel by pixel.
//
// Loading never stalls an update. LoadImage only checks the file's header (so a missing or too
// small sheet still gives no image, handle 0, at once) and queues the rest on one worker thread,
// which decodes the PNG, premultiplies it, builds its mipmap chain and, in a hidden context that
// shares the game's textures, makes the texture and copies the chain in. Every sheet is one
// texture, so a frame's sprites from one sheet in one blend mode are one draw call. The image
// draws from the update that picks up the finished texture; until then drawing it shows nothing,
// as for an empty slot. A sheet whose body turns out damaged simply never draws. Without the
// hidden context, UpdateAsyncEvents copies finished levels in on the main thread instead, a few
// megabytes per update in bands of rows.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <algorithm>
#include <thread>
#include <functional>
#include <mutex>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <utility>
#include <vector>

#include "platform/framework.h"
#include "platform/glfw/gl_loader.h"
#include "platform/glfw/image_worker.h"
#include "platform/glfw/internal.h"
#include "platform/glfw/mapping.h"
#include "platform/glfw/pixels.h"

namespace zxglfw {
namespace {

// The loader's hidden window, once the main thread has made it (see UploadWindow).
std::atomic<GLFWwindow*> g_uploadWindow{nullptr};

// Textures of results thrown away on the way, for the main thread to delete.
std::mutex g_droppedMutex;
std::vector<unsigned> g_droppedTextures;

void DeleteDroppedTextures() {
  std::vector<unsigned> dropped;
  {
    std::lock_guard<std::mutex> lock(g_droppedMutex);
    dropped.swap(g_droppedTextures);
  }
  for (unsigned& texture : dropped) gl::DeleteTextures(1, &texture);
}

// Per update: rows are copied in bands of about kBandBytes, until kUpdateBytes have gone or
// kUpdateTime has passed, so one update never spends more than a few milliseconds on uploads.
// A texture is only created at the start of an update's uploads, as setting aside a big sheet's
// storage takes a moment on a software renderer.
constexpr size_t kBandBytes = 1u << 20;
constexpr size_t kUpdateBytes = 4u << 20;
constexpr auto kUpdateTime = std::chrono::microseconds(2500);
// Margin kept around each frame's visible part: mip levels up to the fourth spread an edge this far.
constexpr int kTrimPad = 4;

enum class Stage {
  kFree,       // unused entry
  kDecoding,   // queued on the worker or being decoded there
  kUploading,  // decoded: its levels are being copied into the texture
  kReady,      // drawable
  kFailed,     // the file's body could not be decoded: never drawable
};

struct Image {
  Stage stage = Stage::kFree;
  uint64_t ticket = 0;  // which decode belongs to this entry (handles are reused, tickets never)
  int sheetW = 0, sheetH = 0;
  int frameW = 0, frameH = 0, frames = 0;
  bool centred = false;
  TileGrid grid;
  std::vector<FrameTrim> trims;    // the visible part of every frame, once decoded
  std::vector<unsigned> textures;  // one per tile, created as the uploads reach it
  std::vector<MipAtlas> atlases;   // where each tile's levels lie in its texture
  // While uploading: the decoded tiles and how far the copy has got.
  std::vector<Chain> chains;
  size_t tile = 0, level = 0;
  int row = 0;
};

// Entry 0 is never used, so handles start at 1. Freed entries are reused.
std::vector<Image>& Images() {
  static std::vector<Image> images(1);
  return images;
}

Image* Find(ImageHandle handle) {
  auto& images = Images();
  if (handle <= 0 || handle >= static_cast<int>(images.size())) return nullptr;
  Image& img = images[static_cast<size_t>(handle)];
  return img.stage == Stage::kFree ? nullptr : &img;
}

// ---- the worker thread ----

// Makes one tile's texture, room for all its levels side by side, filtered bilinearly within it.
unsigned CreateAtlasTexture(const MipAtlas& atlas) {
  unsigned texture = 0;
  gl::GenTextures(1, &texture);
  gl::BindTexture(GL_TEXTURE_2D, texture);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlas.width, atlas.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  return texture;
}

// Copies rows [row, row + rows) of a level (bordered) to its place in the bound texture.
void CopyLevelRows(const LevelPlace& place, const PixelLevel& lv, int row, int rows) {
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  gl::TexSubImage2D(GL_TEXTURE_2D, 0, place.x - 1, place.y - 1 + row, lv.width, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                    lv.rgba.data() + static_cast<size_t>(row) * static_cast<size_t>(lv.width) * 4);
}

// On the loader's thread, in the hidden context: every tile's texture, made and filled; empty
// when there is no such context.
std::vector<unsigned> UploadHere(const std::vector<MipAtlas>& atlases, const std::vector<Chain>& chains) {
  GLFWwindow* context = g_uploadWindow.load();
  if (context == nullptr) return {};
  glfwMakeContextCurrent(context);
  std::vector<unsigned> textures;
  for (size_t t = 0; t < atlases.size() && t < chains.size(); t++) {
    const MipAtlas& atlas = atlases[t];
    const Chain& chain = chains[t];
    textures.push_back(CreateAtlasTexture(atlas));
    for (size_t i = 0; i < chain.size() && i < atlas.levels.size(); i++) {
      CopyLevelRows(atlas.levels[i], chain[i], 0, chain[i].height);
    }
  }
  // Drawn from the main thread's context: every copy must have landed first.
  gl::Finish();
  glfwMakeContextCurrent(nullptr);
  return textures;
}

// Decodes one sheet into the premultiplied mipmap chains of its tiles (and their textures, where
// the loader has a context of its own); ok is false when the body is damaged or no longer matches
// the header that was checked.
Decoded Decode(const Job& job) {
  Decoded out;
  out.ticket = job.ticket;
  int w = 0, h = 0, comp = 0;
  stbi_uc* pixels = stbi_load(job.path.c_str(), &w, &h, &comp, 4);
  if (pixels == nullptr) return out;
  // The pixels are freed however the cutting ends (it may run out of memory).
  struct FreePixels {
    stbi_uc* p;
    ~FreePixels() { stbi_image_free(p); }
  } owner{pixels};
  if (w == job.grid.sheetW && h == job.grid.sheetH) {
    PremultiplyAlpha(pixels, static_cast<size_t>(w) * static_cast<size_t>(h));
    out.trims = TrimFrames(pixels, w, h, job.grid.frameW, job.grid.frameH, kTrimPad);
    out.chains.reserve(static_cast<size_t>(job.grid.Count()));
    for (int t = 0; t < job.grid.Count(); t++) {
      int x = 0, y = 0, tw = 0, th = 0;
      job.grid.Rect(t, x, y, tw, th);
      Chain chain = BuildMipChain(CutRect(pixels, w, x, y, tw, th));
      for (PixelLevel& level : chain) level = Bordered(level);
      out.chains.push_back(std::move(chain));
    }
    out.textures = UploadHere(job.atlases, out.chains);
    if (!out.textures.empty()) out.chains.clear();  // copied: nothing left for the main thread
    out.ok = true;
  }
  return out;
}

ImageWorker& TheLoader() {
  static ImageWorker loader(
      Decode, [](std::function<void()> run) { return std::thread(std::move(run)); },
      [](Decoded& d) {
        std::lock_guard<std::mutex> lock(g_droppedMutex);
        g_droppedTextures.insert(g_droppedTextures.end(), d.textures.begin(), d.textures.end());
        d.textures.clear();
      });
  return loader;
}

uint64_t g_nextTicket = 1;
std::deque<Decoded> g_arrived;  // results picked up from the worker, main thread only

Image* FindTicket(uint64_t ticket) {
  for (Image& img : Images()) {
    if (img.stage != Stage::kFree && img.ticket == ticket) return &img;
  }
  return nullptr;
}

void DeleteTextures(Image& img) {
  for (unsigned& texture : img.textures) {
    if (texture != 0) gl::DeleteTextures(1, &texture);
    texture = 0;
  }
}

void FreeEntry(Image& img) {
  FlushBatch();  // quads batched this frame may still sample its textures
  DeleteTextures(img);
  if (img.stage == Stage::kDecoding) TheLoader().Cancel(img.ticket);
  TheLoader().Recycle(std::move(img.chains));
  img = Image{};
}

// Creates the current tile's texture on the main thread, the pixels to follow band by band.
void StartTexture(Image& img) { img.textures[img.tile] = CreateAtlasTexture(img.atlases[img.tile]); }

// Copies the next band of rows of the current tile; returns the bytes copied. The image turns
// drawable with its last band.
size_t UploadBand(Image& img) {
  const PixelLevel& lv = img.chains[img.tile][img.level];
  const size_t rowBytes = static_cast<size_t>(lv.width) * 4;
  const int rows =
      std::min(lv.height - img.row, static_cast<int>(std::max<size_t>(1, kBandBytes / rowBytes)));
  gl::BindTexture(GL_TEXTURE_2D, img.textures[img.tile]);
  CopyLevelRows(img.atlases[img.tile].levels[img.level], lv, img.row, rows);
  img.row += rows;
  if (img.row >= lv.height) {
    img.row = 0;
    img.level++;
    if (img.level == img.chains[img.tile].size()) {
      img.level = 0;
      img.tile++;
      if (img.tile == img.chains.size()) {
        img.stage = Stage::kReady;
        TheLoader().Recycle(std::move(img.chains));
        img.chains = {};
      }
    }
  }
  return static_cast<size_t>(rows) * rowBytes;
}

// Asked of the driver once; a sheet wider or taller than this can never be a texture.
int MaxTextureSize() {
  static int size = 0;
  if (size == 0) gl::GetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  return size;
}

}  // namespace

void PumpImageLoads() {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  DeleteDroppedTextures();
  if (g_uploadWindow.load() == nullptr) g_uploadWindow = UploadWindow();
  TheLoader().TakeDone(g_arrived);
  // Hand each arrival to its image; one discarded meanwhile just lets its pixels go.
  while (!g_arrived.empty()) {
    Decoded d = std::move(g_arrived.front());
    g_arrived.pop_front();
    Image* img = FindTicket(d.ticket);
    if (img == nullptr || img->stage != Stage::kDecoding) {
      for (unsigned& texture : d.textures) gl::DeleteTextures(1, &texture);
      TheLoader().Recycle(std::move(d.chains));
      continue;
    }
    if (!d.ok) {
      if (!d.error.empty()) Print("could not load the image " + d.path + ": " + d.error);
      img->stage = Stage::kFailed;
      continue;
    }
    img->trims = std::move(d.trims);
    if (!d.textures.empty()) {
      img->textures = std::move(d.textures);  // made and filled by the loader
      img->stage = Stage::kReady;
      continue;
    }
    img->stage = Stage::kUploading;
    img->chains = std::move(d.chains);
  }
  // Upload in load order (lowest ticket first), within this update's budget.
  size_t bytes = 0;
  while (bytes < kUpdateBytes && Clock::now() - start < kUpdateTime) {
    Image* next = nullptr;
    for (Image& img : Images()) {
      if (img.stage == Stage::kUploading && (next == nullptr || img.ticket < next->ticket)) next = &img;
    }
    if (next == nullptr) break;
    if (next->textures[next->tile] == 0) {
      if (bytes > 0) break;  // a new texture waits for the next update
      StartTexture(*next);
      bytes = 1;
      continue;
    }
    bytes += UploadBand(*next);
  }
}

void DiscardAllImages() {
  FlushBatch();
  TheLoader().CancelAll();
  for (Decoded& d : g_arrived) {
    for (unsigned& texture : d.textures) gl::DeleteTextures(1, &texture);
  }
  g_arrived.clear();
  DeleteDroppedTextures();
  for (Image& img : Images()) DeleteTextures(img);
  Images().assign(1, Image{});
}

void StopImageLoader() {
  TheLoader().Stop();
  g_uploadWindow = nullptr;  // its window closes next
  for (Decoded& d : g_arrived) {
    for (unsigned& texture : d.textures) gl::DeleteTextures(1, &texture);
  }
  g_arrived.clear();
  DeleteDroppedTextures();
}

}  // namespace zxglfw

ImageHandle LoadImage(const std::string& path, int frameW, int frameH, int frameCount, int flags) {
  using namespace zxglfw;
  if (gl::GenTextures == nullptr) return 0;
  // Only the header is read here; the worker decodes the body.
  const std::string file = DataPath() + path;
  int w = 0, h = 0, comp = 0;
  if (!stbi_info(file.c_str(), &w, &h, &comp)) return 0;
  const int maxSide = MaxTextureSize();
  g_uploadWindow = UploadWindow();
  if (!SheetHolds(w, h, frameW, frameH, frameCount) || w > maxSide || h > maxSide) return 0;
  Image img;
  img.stage = Stage::kDecoding;
  img.ticket = g_nextTicket++;
  img.sheetW = w;
  img.sheetH = h;
  img.frameW = frameW;
  img.frameH = frameH;
  img.frames = frameCount;
  img.centred = (flags & 1) != 0;
  img.grid = PlanTiles(w, h, frameW, frameH, std::numeric_limits<size_t>::max());  // one texture
  img.textures.assign(static_cast<size_t>(img.grid.Count()), 0);
  for (int t = 0; t < img.grid.Count(); t++) {
    int tx = 0, ty = 0, tw = 0, th = 0;
    img.grid.Rect(t, tx, ty, tw, th);
    img.atlases.push_back(PlanMipAtlas(tw, th, maxSide));
    if (img.atlases.back().width == 0) return 0;  // its levels would not fit in a texture
  }
  std::string why;
  if (!TheLoader().Queue(Job{img.ticket, file, img.grid, img.atlases}, why)) {
    // Without the worker no image can load; the game runs on without them.
    static bool told = false;
    if (!told) Print("images cannot be loaded: the loader thread did not start (" + why + ")");
    told = true;
    return 0;
  }

  auto& images = Images();
  for (size_t i = 1; i < images.size(); i++) {
    if (images[i].stage == Stage::kFree) {
      images[i] = std::move(img);
      return static_cast<ImageHandle>(i);
    }
  }
  images.push_back(std::move(img));
  return static_cast<ImageHandle>(images.size() - 1);
}

void DiscardImage(ImageHandle image) {
  zxglfw::Image* img = zxglfw::Find(image);
  if (img != nullptr) zxglfw::FreeEntry(*img);
}

int ImageWidth(ImageHandle image) {
  const zxglfw::Image* img = zxglfw::Find(image);
  return img ? img->frameW : 0;
}

int ImageHeight(ImageHandle image) {
  const zxglfw::Image* img = zxglfw::Find(image);
  return img ? img->frameH : 0;
}

int ImageFrames(ImageHandle image) {
  const zxglfw::Image* img = zxglfw::Find(image);
  return img ? img->frames : 0;
}

void DrawImage(ImageHandle image, float x, float y, float rotation, float scaleX, float scaleY, int frame) {
  const zxglfw::Image* img = zxglfw::Find(image);
  if (img == nullptr || img->stage != zxglfw::Stage::kReady || !zxglfw::DrawingVisible()) return;
  int fx = 0, fy = 0;
  if (!zxglfw::FrameRect(frame, img->frames, img->frameW, img->frameH, img->sheetW, fx, fy)) return;
  // Frame position within its tile's texture.
  const int tile = img->grid.TileOf(fx, fy);
  int tx = 0, ty = 0, tw = 0, th = 0;
  img->grid.Rect(tile, tx, ty, tw, th);
  fx -= tx;
  fy -= ty;
  // Only the frame's visible part is drawn; a frame with nothing in it costs nothing.
  const zxglfw::FrameTrim& trim = img->trims[static_cast<size_t>(frame)];
  if (trim.Empty()) return;
  float lx[8], ly[8];
  const int n = zxglfw::TrimCorners(trim, std::fabs(scaleX * scaleY), lx, ly);
  const float fw = static_cast<float>(img->frameW), fh = static_cast<float>(img->frameH);
  float xs[8], ys[8];
  zxglfw::PlaceImagePoints(x, y, rotation, scaleX, scaleY, fw, fh, img->centred, lx, ly, n, xs, ys);
  // The level read: one texel a pixel where the sprite's size allows, else the nearest in scale.
  const zxglfw::MipAtlas& atlas = img->atlases[static_cast<size_t>(tile)];
  const int lined = fx | fy | img->sheetW | img->sheetH;
  float sampling = zxglfw::SpriteSampling(rotation, scaleX, scaleY, fw, fh, lined & -lined);
  const int last = static_cast<int>(atlas.levels.size()) - 1;
  if (sampling != zxglfw::kSampleFiltered && static_cast<int>(sampling) > last) sampling = zxglfw::kSampleFiltered;
  const bool filtered = sampling == zxglfw::kSampleFiltered;
  const int level = filtered ? std::min(zxglfw::MipLevelFor(rotation, scaleX, scaleY), last) : static_cast<int>(sampling);
  const zxglfw::LevelPlace& place = atlas.levels[static_cast<size_t>(level)];
  // Texture coordinates keep the picture where it was whichever part is drawn: filtered reads
  // across the whole texture, one-to-one reads in texels.
  const float kx = filtered ? static_cast<float>(place.w) / static_cast<float>(tw) : 1.0f;
  const float ky = filtered ? static_cast<float>(place.h) / static_cast<float>(th) : 1.0f;
  const float iw = filtered ? 1.0f / static_cast<float>(atlas.width) : 1.0f;
  const float ih = filtered ? 1.0f / static_cast<float>(atlas.height) : 1.0f;
  float us[8], vs[8];
  for (int i = 0; i < n; i++) {
    us[i] = (static_cast<float>(place.x) + zxglfw::FrameTexel(fx, fw, lx[i], sampling) * kx) * iw;
    vs[i] = (static_cast<float>(place.y) + zxglfw::FrameTexel(fy, fh, ly[i], sampling) * ky) * ih;
  }
  zxglfw::BatchImagePolygon(img->textures[static_cast<size_t>(tile)], n, xs, ys, us, vs, sampling);
}
