// Runs: every game is written down as it is played, from its first update to the one that ends
// its game-over overlay: the state it started from (input latches, pointer, settings, scales,
// the random generator) and every callback's inputs, in memory. When the score enters the best
// ten, the run is kept in the save folder; when the score leaves the table, so does the file.
//
// Watching a run borrows the whole application: the menu is set aside, the run's start state is
// put in place, and each of the run's updates is played with its recorded inputs pinned while
// the live keys wait aside (Escape, a held fire button, or any key in attract mode). At the end
// the menu comes back exactly as it was. A watched game never saves, keeps no run and enters no
// score.
#include <algorithm>
#include <cstdio>

#include "app/app.h"
#include "app/runs.h"
#include "app/watch_state.h"
#include "online/client.h"
#include "platform/input_tape.h"


namespace {

constexpr int kCallbackUpdate = 2, kCallbackRender = 3;
constexpr int kWatchAttract = 2;
constexpr int kFastSpeed = 4;  // run updates per update while the fire button is held
constexpr float kBannerHeight = 22;  // the banner's strip under the picture, in virtual units

constexpr int kKeyF4 = 115, kKeyF11 = 122, kKeyWindowClose = 432, kKeyMouse = 1;
constexpr int kKeyEscape = 27, kKeyBackspace = 8, kKeyDelete = 46, kKeyBackquote = 192, kKeyBack = 416;
constexpr int kKeyPad0 = 256, kPadStride = 32, kPads = 4;
constexpr int kPadA = 0, kPadBack = 6, kPadStart = 7, kPadGuide = 14;

bool padButtonHit(int button) {
  for (int p = 0; p < kPads; p++) {
    if (KeyHit(kKeyPad0 + kPadStride * p + button) > 0) return true;
  }
  return false;
}

// Back from a watched run: the keys and buttons that go back everywhere in the game.
bool backHit() {
  for (int key : {kKeyEscape, kKeyBackspace, kKeyDelete, kKeyBackquote, kKeyBack}) {
    if (KeyHit(key) > 0) return true;
  }
  return padButtonHit(kPadBack) || padButtonHit(kPadStart) || padButtonHit(kPadGuide);
}

// Any key, click or pad button at all (attract mode gives way to it).
bool anyHit() {
  for (int k = 0; k < kKeyCount; k++) {
    if (k != kKeyWindowClose && KeyHit(k) > 0) return true;
  }
  return false;
}

bool fastHeld() {
  for (int key : {int{'Z'}, int{'J'}, int{' '}, 13, kKeyMouse}) {
    if (KeyDown(key)) return true;
  }
  for (int p = 0; p < kPads; p++) {
    if (KeyDown(kKeyPad0 + kPadStride * p + kPadA)) return true;
  }
  return false;
}

std::string ordinal(int place) {
  static const char* const kOrdinals[] = {"1st", "2nd", "3rd", "4th", "5th", "6th", "7th", "8th", "9th", "10th"};
  return place >= 0 && place < 10 ? kOrdinals[place] : "";
}

}  // namespace

c_MyApp::~c_MyApp() = default;

// ---------------------------------------------------------------------------------------------
// [SECTION] Recording
// ---------------------------------------------------------------------------------------------

int c_MyApp::p_RunTake(int callback) {
  if (m_InTape == 1) return 0;
  // A game's first update (its preparation) starts a new recording, whatever came before.
  const bool starting = callback == kCallbackUpdate && m_Mode == 11 && m_Reload == 0;
  if (starting) {
    m_Recorder = std::make_unique<watching::Recorder>();
    m_Recorder->run.claim.game = m_Game;
    m_Recorder->run.seed = Seed();
    m_Recorder->run.start = world::GameStartText(*this);
    // A run is dated when its game starts, the date its tape's clock holds then (and the day the
    // calendar opened the game on), however long the game and the score entry take.
    int date[7];
    GetDate(date);
    std::copy(date, date + 6, m_Recorder->run.claim.date);
  }
  watching::Recorder* rec = m_Recorder.get();
  if (rec == nullptr || rec->finished) return 0;
  if (m_Mode != 10 && m_Mode != 11) {
    rec->finished = true;  // the overlay has handed over to the menu: the run is complete
    return 0;
  }
  rec->event.what = static_cast<replay::Callback>(callback);
  replay::Inputs& in = rec->event.in;
  if (callback == kCallbackRender) {
    // A render reads only the clock and the window: the keys stay those of the update before it,
    // its presses already counted there.
    replay::TakeClock(in);
    in.hits.fill(0);
  } else {
    inputtape::Capture(in);
  }
  rec->tape.Add(rec->event);
  return 0;
}

int c_MyApp::p_RunKeep(int place) {
  const std::unique_ptr<watching::Recorder> rec = std::move(m_Recorder);
  m_RunPathsGame = 0;
  if (!rec || !rec->finished || place < 0 || rec->run.claim.game != m_Game) return 0;
  const std::string folder = RunsFolder();
  if (folder.empty()) return 0;
  runs::Run& run = rec->run;
  run.claim.score = m_Score;
  run.claim.by = "you";
  run.tape = rec->tape.Finish();
  std::string error;
  const std::string path = folder + runs::KeptName(run.claim);
  const bool written = runs::WriteFile(path, run, error);
  if (!written) Print(error);
  int table[10];
  for (int r = 0; r < 10; r++) table[r] = m_Records[(m_Game - 1) * 10 + r];
  runs::Prune(folder, m_Game, table);
  // A score of a best ten goes to the world board when the player shares (or asks them once).
  if (written) p_WorldKept(path);
  return 0;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Watching
// ---------------------------------------------------------------------------------------------

bool c_MyApp::p_WatchRun(const runs::Run& run, int how) {
  auto w = std::make_unique<watching::Watch>();
  std::string error;
  if (!w->tape.OpenBytes(run.tape, "the run of game " + runs::LetterOfGame(run.claim.game), error, false)) {
    Print(error);
    return false;
  }
  w->how = how;
  w->run = run;
  m_WatchNext = std::move(w);
  return true;
}

bool c_MyApp::p_WatchFile(const std::string& path, int how, std::string& error) {
  runs::Run run;
  if (!runs::ReadFile(path, run, error)) return false;
  if (!p_WatchRun(run, how)) {
    error = path + " cannot be played";
    return false;
  }
  return true;
}

int c_MyApp::p_WatchQuitsAtEnd() {
  if (m_WatchNext) m_WatchNext->quitAtEnd = true;
  return 0;
}

// Puts the run's start in place of the menu (or of the run before it, in attract mode). Waits
// while the art is loading: a run starts from a loaded screen, as it did when it was played.
int c_MyApp::p_WatchBegin() {
  if (!m_WatchNext || m_Reload != 0) return 0;
  std::unique_ptr<watching::Watch> w = std::move(m_WatchNext);
  if (m_Watch) {
    w->menu = std::move(m_Watch->menu);
    w->fullscreenFlips = m_Watch->fullscreenFlips;
    w->quitAtEnd = m_Watch->quitAtEnd;
    m_Watch.reset();
  } else {
    w->menu.Take(*this);
  }
  std::string error;
  if (!world::ApplyGameStartText(*this, w->run.start, error)) {
    Print("the run of game " + runs::LetterOfGame(w->run.claim.game) + " cannot be played: " + error);
    m_Watch = std::move(w);
    return p_WatchStop();
  }
  SetSeed(w->run.seed);
  m_Recorder.reset();
  m_LastWatchScore = -1;
  m_LastWatchEnded = 0;
  m_Watch = std::move(w);
  return 0;
}

bool c_MyApp::p_WatchStep() {
  watching::Watch& w = *m_Watch;
  replay::Event& e = w.event;
  while (w.tape.Next(e)) {
    inputtape::Pin(e.in);
    m_InTape = 1;
    switch (e.what) {
      case replay::Callback::Update: p_Step(); break;
      case replay::Callback::Render: p_FitScreen(); break;
      case replay::Callback::Suspend: p_OnSuspend(); break;
      case replay::Callback::Resume: p_OnResume(); break;
      case replay::Callback::Create: break;  // a run starts with the game, never with the program
    }
    m_InTape = 0;
    inputtape::Unpin();
    if (e.what == replay::Callback::Update) {
      w.updates++;
      m_LastWatchScore = m_Score;
      if (m_Mode != 10 && m_Mode != 11) {
        m_LastWatchEnded = 1;
        return false;
      }
      return true;
    }
  }
  return false;
}

int c_MyApp::p_WatchAll() {
  p_WatchBegin();
  while (m_Watch && p_WatchStep()) {
  }
  if (m_Watch) p_WatchStop();
  return 0;
}

int c_MyApp::p_WatchUpdate() {
  watching::Watch& w = *m_Watch;
  if (KeyHit(kKeyF4) > 0 || KeyHit(kKeyWindowClose) > 0) {
    p_WatchStop();
    EndApp();
    return 0;
  }
  if (KeyHit(kKeyF11) > 0) {
    // The window changes now; the run keeps its own record of fullscreen.
    const int runs = m_Fullscreen;
    p_FullscreenFlip();
    m_Fullscreen = runs;
    w.fullscreenFlips ^= 1;
  }
  const bool leave = w.how == kWatchAttract ? anyHit() : backHit();
  if (leave) return p_WatchStop();
  const int speed = w.how != kWatchAttract && fastHeld() ? kFastSpeed : 1;
  for (int i = 0; i < speed && !w.over; i++) w.over = !p_WatchStep();
  if (w.over) {
    if (w.how == kWatchAttract) {
      // On to the next open game's best run, or its demo.
      const int limit = std::max(1, p_UnlockLimit());
      for (int tries = 0; tries < 26 && !m_WatchNext; tries++) {
        const int next = w.run.claim.game % std::min(limit, 26) + 1;
        w.run.claim.game = next;
        p_ReadRunPaths(next);
        std::string error;
        const std::string path = !m_RunPaths.empty() && !m_RunPaths[0].empty() ? m_RunPaths[0] : p_DemoPath(next);
        if (!p_WatchFile(path, kWatchAttract, error)) Print(error);
      }
      m_RunPathsGame = 0;
      if (m_WatchNext) return 0;
    }
    return p_WatchStop();
  }

  // The banner on a strip of its own under the run's picture (the render keeps room for it), so
  // it hides nothing the game draws: whose run, which score, and what the keys do.
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  const std::string text = p_WatchBannerText();
  w.bannerAt = m_DrawCount;
  p_ResetDraw();
  p_SetCol(24, 24, 40, 1);
  p_Rect(-1, H, W + 2, kBannerHeight);
  const float size = std::min(1.5f, W / (8.0f * static_cast<float>(text.size())));
  p_SetSize(size);
  p_SetCol(255, 255, 120, 1);
  p_Text(W / 2, H + kBannerHeight / 2, text, 1, 1);  // centred
  p_ResetDraw();
  return 0;
}

std::string c_MyApp::p_WatchBannerText() const {
  const watching::Watch& w = *m_Watch;
  const std::string letter = runs::LetterOfGame(w.run.claim.game);
  const bool demo = w.run.claim.by == "demo";
  if (!w.name.empty()) {
    // A run from the world board: whose, where it stands, its score and its date.
    const std::string points = std::to_string(w.run.claim.score) + " points";
    if (w.how == kWatchAttract) {
      return "World's best run of game " + letter + " by " + w.name + ", " + points + " - press any key for the menu";
    }
    return w.name + ", " + (w.place >= 0 ? ordinal(w.place) + " in the world, " : std::string()) + points + ", " +
           runs::DateText(w.run.claim.date) + " - Esc back, hold Space faster";
  }
  if (w.how == kWatchAttract) {
    // A key only leaves attract mode: the menu comes back, nothing starts.
    const std::string whose = demo ? "DEMO of game " + letter
                                   : (w.run.claim.by == "you" ? "Your best run" : "Best run by " + w.run.claim.by) +
                                         " of game " + letter + ", " + std::to_string(w.run.claim.score) + " points";
    return whose + " - press any key for the menu";
  }
  if (demo) return "DEMO of game " + letter + " - Esc back, hold Space faster";
  return "Your " + (w.place >= 0 ? ordinal(w.place) + " best, " : std::string()) + std::to_string(w.run.claim.score) +
         " points, " + runs::DateText(w.run.claim.date) + " - Esc back, hold Space faster";
}

int c_MyApp::p_WatchStop() {
  if (!m_Watch) return 0;
  const std::unique_ptr<watching::Watch> w = std::move(m_Watch);
  m_WatchNext.reset();
  inputtape::Unpin();
  m_InTape = 0;
  w->menu.GiveBack(*this);
  if (w->fullscreenFlips != 0) m_Fullscreen = 1 - m_Fullscreen;
  // The key that ended the watch is still down: it must not act on the menu too.
  m_KeyLatch = 1;
  m_TouchLatch = 1;
  m_IdleUpdates = 0;
  p_ReadRunPaths(m_MenuGame);  // the highlighted game's runs again, keeping the row picked
  for (int channel = 0; channel < 32; channel++) StopChannel(channel);
  if (w->quitAtEnd) EndApp();
  return 0;
}

// The run's picture, whole, in the middle of the window, with the banner's strip under it: the
// run's visible extent is what its game saw, whatever shape the window has now.
int c_MyApp::p_WatchRender() {
  const int w = DeviceWidth(), h = DeviceHeight();
  SetColor(0, 0, 0);
  SetAlpha(1);
  DrawRect(-1, -1, static_cast<float>(w + 2), static_cast<float>(h + 2));
  if (w <= 0 || h <= 0) return 0;
  const float ew = bb_Zandrolux_jscrw, eh = bb_Zandrolux_jscrh;
  if (!(ew > 0) || !(eh > 0)) return 0;
  const float W = static_cast<float>(w), H = static_cast<float>(h);
  const float s = std::min(W / ew, H / (eh + kBannerHeight));
  const float pw = s * ew, ph = s * eh;
  const float ox = (W - pw) / 2, oy = (H - s * (eh + kBannerHeight)) / 2;
  SetColor(m_ClsR, m_ClsG, m_ClsB);
  SetAlpha(m_ClsA);
  DrawRect(ox, oy, pw, ph);
  SetColor(255, 255, 255);
  SetAlpha(1);
  const int bannerAt = m_Watch->bannerAt >= 0 && m_Watch->bannerAt <= m_DrawCount ? m_Watch->bannerAt : m_DrawCount;
  p_PlayDrawList(s, ox, oy, 0, bannerAt);
  // What the game draws beyond its extent stays off the strip and the sides.
  SetBlend(0);
  SetColor(0, 0, 0);
  SetAlpha(1);
  DrawRect(-1, -1, W + 2, oy + 1);
  DrawRect(-1, oy + ph, W + 2, H - oy - ph + 1);
  DrawRect(-1, -1, ox + 1, H + 2);
  DrawRect(ox + pw, -1, W - ox - pw + 1, H + 2);
  SetColor(255, 255, 255);
  return p_PlayDrawList(s, ox, oy, bannerAt);
}

std::string c_MyApp::p_DemoPath(int game) {
  return DataPath() + "demos/" + runs::LetterOfGame(game) + ".zxrun";
}
