// Game D's pilot: dashes from shadow to shadow. It waits hidden under a post until the lights and
// guards ahead will not catch it on the way to the next shadow or device (it plays the swing of
// the beams forward the way the game moves them), rigs each walled device, walks back to the
// shadow behind to sit out the blast, and goes on. After about forty seconds it stops hiding.
#include <algorithm>
#include <cmath>

#include "demos/pilots.h"
#include "services/maths.h"

namespace {

constexpr int kPlayerX = 1, kVisibility = 6, kZoom = 91;
constexpr int kType = 0, kPhase = 1, kPhaseSpeed = 2, kOffset = 3, kCounter = 4;
constexpr float kNone = 0, kHide = 10, kHideLit = 11, kWalled = 20, kWalledLit = 21, kGuarded = 22;
constexpr float kPostStep = 128, kSeen = 0.8f, kHidden = 0.45f, kFadeStep = 0.05f, kWalk = 3;
constexpr int kPosts = 11;
constexpr int kLongestWait = 420;  // a player would not hide for ever
constexpr int kCareless = 2400;

using maths::CosDeg;
using maths::SinDeg;

float Post(const c_MyApp& app, int k, int field) {
  return app.m_Store[10 * k + field];
}
float DeviceX(const c_MyApp& app, int k) {
  return kPostStep * static_cast<float>(k) + Post(app, k, kOffset);
}
bool Walled(float type) {
  return type == kWalled || type == kWalledLit;
}

// Whether a beam from (sx, sy) at `angle` spots a ninja standing at x.
bool BeamSees(float sx, float sy, float angle, float x) {
  auto covers = [&](float px, float py) { return std::fabs(x - px) < 16 && std::fabs(py) < 22; };
  for (int i = -12; i <= 12; i += 3) {
    const float a = angle + 180 + static_cast<float>(i);
    if (covers(sx + 83 * SinDeg(a), sy - 83 * CosDeg(a))) return true;
  }
  const float a = angle + 180;
  for (int d = 0; d <= 80; d += 16)
    if (covers(sx + static_cast<float>(d) * SinDeg(a), sy - static_cast<float>(d) * CosDeg(a))) return true;
  return false;
}

// Whether any light spots a visible ninja standing at x, `ahead` updates from now.
bool Lit(const c_MyApp& app, float x, int ahead) {
  const int column = static_cast<int>(x / kPostStep);
  for (int k = std::max(0, column - 2); k <= std::min(kPosts - 1, column + 2); k++) {
    const float type = Post(app, k, kType);
    const float phase =
        std::fmod(Post(app, k, kPhase) + Post(app, k, kPhaseSpeed) * static_cast<float>(ahead + 1), 360.0f);
    const float sweep = 55 * SinDeg(phase);
    if (type == kHideLit && BeamSees(kPostStep * static_cast<float>(k), -68, sweep, x)) return true;
    if (type == kWalledLit && BeamSees(DeviceX(app, k), -68, sweep, x)) return true;
    if (type == kGuarded) {
      const float q = DeviceX(app, k) + 48 * SinDeg(phase);
      float beam = -90;
      if (phase > 80 && phase <= 89) beam = 20 * (phase - 80) - 90;
      if (phase > 89 && phase < 270) beam = phase > 260 ? 90 + 20 * (phase - 260) : 90;
      if (BeamSees(q, -8, beam, x)) return true;
    }
  }
  return false;
}

// Whether walking right from here to `to` and standing there for `stay` updates passes unseen: a
// ninja fresh out of the shadow stays dark for a few steps.
bool SafeTrip(const c_MyApp& app, float to, int stay) {
  float x = app.m_GameVar[kPlayerX], vis = app.m_GameVar[kVisibility];
  int stood = 0;
  for (int t = 0; t < 240 && stood <= stay; t++) {
    if (vis > kSeen && Lit(app, x, t)) return false;
    vis = std::min(1.0f, vis + kFadeStep);
    if (x < to)
      x = std::min(x + kWalk, to);
    else
      stood++;
  }
  return true;
}

// Whether a visible ninja standing here is spotted within `within` updates.
bool SpottedSoon(const c_MyApp& app, int within) {
  for (int t = 0; t < within; t++)
    if (Lit(app, app.m_GameVar[kPlayerX], t)) return true;
  return false;
}

enum class Mode { kHide, kGo, kRig, kBack, kBlast };

struct State {
  Mode mode = Mode::kHide;
  float to = 0;       // where the walk ends
  int device = -1;    // the post whose device the walk is for, or -1 for a shadow
  bool bold = false;  // tired of waiting: rigs without looking round
  int waited = 0;
};
State state;

void Stick(float x, float y) {
  headless::SetJoy(0, 0, x, y);  // the stick's up hides, its down rigs
}

// Where the shadow at or behind x is (even posts cast them); before the first post, the start.
float ShadowBehind(const c_MyApp& app, float x) {
  for (int k = std::min(kPosts - 1, static_cast<int>(std::floor((x + 20) / kPostStep))); k >= 0; k--) {
    const float type = Post(app, k, kType);
    if (type == kHide || type == kHideLit) return kPostStep * static_cast<float>(k);
  }
  return -128;
}

bool HasDevice(float type) {
  return Walled(type) || type == kGuarded;
}

// The next place to make for: a device to rig (walls block the way and a guard's beam covers
// both sides of him, so both go up in smoke first), the next shadow, or the end of the level.
void ChooseTarget(const c_MyApp& app, float x) {
  for (int k = 0; k < kPosts; k++) {
    const float type = Post(app, k, kType);
    if (HasDevice(type) && DeviceX(app, k) > x - 40) {
      state.to = DeviceX(app, k) - 18;
      state.device = k;
      return;
    }
    if ((type == kHide || type == kHideLit) && kPostStep * static_cast<float>(k) > x + 8) {
      state.to = kPostStep * static_cast<float>(k);
      state.device = -1;
      return;
    }
  }
  state.to = 1700;
  state.device = -1;
}

// Walk toward x, standing still within reach.
void WalkTo(float from, float x) {
  Stick(from < x - 3 ? 1.0f : (from > x + 3 ? -1.0f : 0.0f), 0);
}

void Hide(c_MyApp& app, uint32_t& rng, bool careful) {
  const float x = app.m_GameVar[kPlayerX];
  const float shadow = ShadowBehind(app, x);
  ChooseTarget(app, x);
  const int stay = state.device >= 0 ? static_cast<int>(-Post(app, state.device, kCounter)) : 0;
  const bool inShadow = std::fabs(x - shadow) < 20;
  state.bold = state.waited > kLongestWait;
  if (!careful || !inShadow || state.bold || SafeTrip(app, state.to, stay)) {
    state.mode = Mode::kGo;
    state.waited = 0;
    Stick(1, 0);
    return;
  }
  state.waited += 1 + static_cast<int>(demos::Next(rng) % 2);
  Stick(0, 1);
}

void SteerD(c_MyApp& app, uint32_t& rng, int update) {
  if (update == 0) state = State{};
  const auto& v = app.m_GameVar;
  if (v[kZoom] >= 2) {  // the intro of a level: nothing answers yet
    Stick(0, 0);
    state = State{};
    return;
  }
  const float x = v[kPlayerX];
  const bool careful = update < kCareless;
  switch (state.mode) {
    case Mode::kHide: Hide(app, rng, careful); return;
    case Mode::kGo:
      if (x < state.to - 2) {
        Stick(1, 0);
        return;
      }
      state.mode = state.device >= 0 ? Mode::kRig : Mode::kHide;
      Stick(0, state.device >= 0 ? -1 : 1);
      return;
    case Mode::kRig:
      if (Post(app, state.device, kCounter) > 0) {
        state.mode = Mode::kBlast;
      } else if (careful && !state.bold && SpottedSoon(app, 12)) {
        state.mode = Mode::kBack;
      } else {
        Stick(0, -1);
        return;
      }
      break;
    case Mode::kBack:
    case Mode::kBlast: break;
  }
  // Back to the shadow behind; after rigging, wait there for the blast.
  if (!careful) {
    state.mode = Mode::kHide;
    Stick(0, 0);
    return;
  }
  const float shadow = ShadowBehind(app, x - 20);
  if (std::fabs(x - shadow) > 3) {
    WalkTo(x, shadow);
    return;
  }
  Stick(0, 1);
  if (state.mode == Mode::kBack || Post(app, state.device, kType) == kNone) state.mode = Mode::kHide;
}

}  // namespace

ZX_DEMO_PILOT(4, SteerD);
