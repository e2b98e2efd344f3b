// The world board in the menus. While a server is set, the score panel switches between the
// player's own tables and the world's best ten of the highlighted game (Q or a click on the
// switch under the lists), a world row is downloaded and watched like a kept run, the verdicts
// of shared runs come up once over the menu, and the first score that enters a best ten asks,
// once, whether to share runs and under which name. The name box that asks is also how the
// options box edits the name and the server address: typed on the keyboard, or picked letter by
// letter from its on-screen keyboard with a pad or the pointer.
//
// Everything the network gives is shown through the game's font only, cut to printable
// characters; nothing here waits on the network: the client answers from what it has.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/runs.h"
#include "app/watch_state.h"
#include "frontend/list_pick.h"
#include "frontend/menu_layout.h"
#include "online/client.h"

namespace {

constexpr int kWatchPlayer = 0, kWatchAttract = 2;
constexpr int kSfxStart = 98, kSfxStep = 99;
constexpr int kKeyMouse = 1, kKeyBackspace = 8, kKeyEnter = 13, kKeyEscape = 27;
constexpr int kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40;
constexpr int kKeyWorld = 'Q', kKeyOptions = 'E';
constexpr int kOptionRowWorld = 4;  // the options box's "World board" row
constexpr int kKeyPad0 = 256, kPadStride = 32, kPads = 4;
constexpr int kPadA = 0, kPadB = 1, kPadBack = 6, kPadStart = 7, kPadLeft = 8, kPadUp = 9, kPadRight = 10,
              kPadDown = 11, kPadStickPress = 12;
constexpr int kLineUpdates = 300;    // a line for the player stays five seconds
constexpr int kNoticeUpdates = 240;  // a notice four
constexpr size_t kNameMax = 12, kServerMax = 120;

// The on-screen keyboard: five rows of thirteen, then delete, yes and no.
constexpr const char* kGrid[5] = {"ABCDEFGHIJKLM", "NOPQRSTUVWXYZ", "abcdefghijklm", "nopqrstuvwxyz",
                                  "0123456789-_."};
constexpr int kCells = 65, kCellDelete = 65, kCellYes = 66, kCellNo = 67;

bool padHit(int button) {
  for (int p = 0; p < kPads; p++) {
    if (KeyHit(kKeyPad0 + kPadStride * p + button) > 0) return true;
  }
  return false;
}

// Text from the network (or typed) as the font can show it: printable ASCII, no line breaks, no
// button icons, at most `cap` characters.
std::string printable(const std::string& s, size_t cap) {
  std::string out;
  for (const char ch : s) {
    if (out.size() >= cap) break;
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == '\\') {
      out += '/';
    } else if (c >= 32 && c < 127) {
      out += static_cast<char>(c);
    } else if (c < 0x80 || c >= 0xC0) {
      out += '?';  // one mark per character: the bytes that continue it are dropped
    }
  }
  return out;
}

std::string ordinal(long long n) {
  const long long tens = n % 100;
  const char* suffix = "th";
  if (tens < 11 || tens > 13) {
    if (n % 10 == 1) suffix = "st";
    if (n % 10 == 2) suffix = "nd";
    if (n % 10 == 3) suffix = "rd";
  }
  return std::to_string(n) + suffix;
}

// "seen 3 min ago": how old the rows shown are, while the server is out of reach.
std::string ageText(long long ms) {
  const long long s = std::max(0LL, ms) / 1000;
  if (s < 60) return "seen " + std::to_string(s) + " s ago";
  if (s < 3600) return "seen " + std::to_string(s / 60) + " min ago";
  if (s < 48 * 3600) return "seen " + std::to_string(s / 3600) + " h ago";
  return "seen " + std::to_string(s / 86400) + " days ago";
}

// The client keeps its times on the wall clock (an outbox entry's next try outlasts a restart),
// so the age of a board is measured on it too.
long long wallMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// A name as it is kept: without the blank the player may have typed last.
std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

bool inside(const c_MyApp& app, const menu_layout::Box& b) {
  const float x = static_cast<float>(app.m_MouseX), y = static_cast<float>(app.m_MouseY);
  return x > b.x && x < b.x + b.w && y > b.y && y < b.y + b.h;
}

std::string gameLetter(int game) {
  return runs::LetterOfGame(game);
}

}  // namespace

bool c_MyApp::p_WorldShown() const {
  return m_Online != nullptr && !m_Online->Server().empty();
}

// A run the player's score put in a best ten. Shared at once when sharing is on; the first time
// a server is set and the player was never asked, the question comes up over the menu once the
// game-over screen has gone.
int c_MyApp::p_WorldKept(const std::string& path) {
  if (!m_Online || m_Watch) return 0;
  if (m_Online->Active()) {
    std::string error;
    if (!m_Online->Share(path, error)) {
      m_WorldLine = printable(error, 60);
      m_WorldLineUpdates = kLineUpdates;
    }
    // Sharing without a name (world.txt written by hand): the run waits for one, so ask for it.
    if (!online::ValidName(m_Online->GetSettings().name)) m_AskPending = 2;
    return 0;
  }
  if (!m_Online->GetSettings().asked && !m_Online->Server().empty()) {
    m_AskPending = 1;
    m_AskRunPath = path;
  }
  return 0;
}

// Every menu update, before the menu reads its keys: the board of the highlighted game while
// the world view shows, the run being downloaded, the question and the notices.
int c_MyApp::p_MenuWorldUpdate(bool boxOpen) {
  if (!p_WorldShown()) {
    m_WorldSeen.reset();
    m_ScoreView = 0;
    m_WorldFetchId.clear();
    return 0;
  }
  if (m_ScoreView == 1) {
    m_Online->WantBoard(m_MenuGame);
    if (!m_WorldSeen) m_WorldSeen = std::make_unique<online::WorldBoard>();
    *m_WorldSeen = m_Online->Board(m_MenuGame, wallMs());
  } else {
    m_WorldSeen.reset();
  }
  if (m_WorldLineUpdates > 0 && --m_WorldLineUpdates == 0) m_WorldLine.clear();

  // A world run asked for: watched once it is here, refused in one line when it is damaged.
  if (!m_WorldFetchId.empty()) {
    std::vector<uint8_t> bytes;
    std::string error;
    const online::Client::Download d = m_Online->RunFile(m_WorldFetchId, bytes, error);
    if (d == online::Client::Download::kNone) m_Online->WantRunFile(m_WorldFetchId);
    if (d == online::Client::Download::kFailed) {
      m_WorldLine = "Not loaded: " + printable(error, 60);
      m_WorldLineUpdates = kLineUpdates;
      m_WorldFetchId.clear();
    } else if (d == online::Client::Download::kReady) {
      m_WorldFetchId.clear();
      if (!p_WatchWorldBytes(bytes, kWatchPlayer, error)) {
        m_WorldLine = printable(error, 60);
        m_WorldLineUpdates = kLineUpdates;
      } else {
        p_PlaySFX(kSfxStart, 1, 1, 0);
      }
    }
  }

  // The question waits for the game-over screen to fade, and for the boxes to close.
  if (m_AskPending != 0 && m_AskOpen == 0 && !boxOpen && m_GameOverTimer == 0 && !m_WatchNext) {
    if (m_AskPending == 2) p_AskOpenBox(2);
    if (m_AskPending == 1 && !m_Online->GetSettings().asked) p_AskOpenBox(1);
    m_AskPending = 0;
  }
  if (m_AskOpen == 0 && m_NoticeUpdates <= 0 && m_Notices.empty()) {
    // Kept with a mark for its colour: '+' accepted, '-' refused.
    for (const online::Notice& n : m_Online->TakeNotices()) {
      std::string line = printable(n.line, 72);
      if (line.empty()) {
        line = "Game " + gameLetter(n.game) + (n.accepted ? " accepted" : " refused");
        if (n.accepted && n.rank > 0) line += ": " + ordinal(n.rank) + " in the world";
      }
      m_Notices.push_back((n.accepted ? "+World board: " : "-World board: ") + line);
      // The server turned the name down (taken by another player): the run waits for another
      // one, so the name box comes up to choose it.
      if (!n.accepted && line.find("name") != std::string::npos && line.find(" refused: ") == std::string::npos &&
          line.find(" was not sent") == std::string::npos && !boxOpen) {
        p_AskOpenBox(2);
      }
    }
    if (!m_Notices.empty()) m_NoticeUpdates = kNoticeUpdates;
  }
  return 0;
}

// Attract mode starts with the world's best run of the game when it was downloaded before;
// nothing is fetched for it.
bool c_MyApp::p_AttractWorld(int game) {
  if (!p_WorldShown()) return false;
  const online::WorldBoard board = m_Online->Board(game, wallMs());
  if (board.rows.empty() || board.rows[0].run.empty()) return false;
  std::vector<uint8_t> bytes;
  std::string error;
  if (m_Online->RunFile(board.rows[0].run, bytes, error) != online::Client::Download::kReady) return false;
  m_WorldFetchGame = game;
  m_WorldFetchName = printable(board.rows[0].name, kNameMax);
  m_WorldFetchPlace = 0;
  if (!p_WatchWorldBytes(bytes, kWatchAttract, error)) {
    Print(error);
    return false;
  }
  return true;
}

// Decodes a downloaded run with the same reader as a kept run and shows it; the name and place
// for the banner are those of the row it was picked from.
bool c_MyApp::p_WatchWorldBytes(const std::vector<uint8_t>& bytes, int how, std::string& error) {
  runs::Run run;
  const std::string what = "The world run of game " + gameLetter(m_WorldFetchGame);
  if (!runs::Decode(bytes, what, run, error)) return false;
  if (run.claim.game != m_WorldFetchGame) {
    error = what + " is of another game";
    return false;
  }
  if (!p_WatchRun(run, how)) {
    error = what + " cannot be played";
    return false;
  }
  m_WatchNext->name = m_WorldFetchName.empty() ? "?" : m_WorldFetchName;
  m_WatchNext->place = m_WorldFetchPlace;
  return true;
}

// The world view of the score panel: the best ten with names and scores, the player's own best
// and rank, and a note while loading or while the server is out of reach.
int c_MyApp::p_MenuWorldPanel() {
  const float x = menu_layout::PanelX(*this);
  const float right = x + menu_layout::kPanelW - 8;  // where the scores' last digits stand
  const online::WorldBoard board = m_WorldSeen ? *m_WorldSeen : online::WorldBoard{};
  p_ResetDraw();
  p_SetSize(1.5f);
  p_SetCol(255, 200, 100, 1);
  p_Text(x + 20, menu_layout::kBestTop, "World best", 0, 0);

  const float rowH = menu_layout::WorldRowHeight();
  p_SetSize(menu_layout::kWorldSize);
  for (size_t r = 0; r < board.rows.size() && r < 10; r++) {
    const online::WorldRow& row = board.rows[r];
    const float top = menu_layout::WorldRowTop(static_cast<int>(r));
    if (static_cast<int>(r) + 1 == m_ListPick) {
      p_SetCol(255, 255, 255, 0.25f);
      p_Rect(x + 4, top, menu_layout::kPanelW - 8, rowH);
    }
    const std::string score = std::to_string(row.score);
    // The name gets what the score leaves of the row (7 units a letter, a space between).
    const int room = std::max(1, static_cast<int>((right - x - 25) / 7) - static_cast<int>(score.size()) + 2);
    std::string name = printable(row.name, kNameMax);
    if (static_cast<int>(name.size()) > room) name = name.substr(0, static_cast<size_t>(std::max(0, room - 1))) + ".";
    p_SetCol(255, 200, 100, 1);
    p_Text(x + 4, top + rowH / 2, name, 0, 1);
    p_Text(right, top + rowH / 2, score, 2, 1);
  }

  // The player's own best, under the rows.
  const int shownRows = static_cast<int>(std::min<size_t>(board.rows.size(), 10));
  if (board.hasYou) {
    const float top = menu_layout::WorldRowTop(shownRows) + 6;
    p_SetCol(200, 255, 100, 1);
    p_Text(x + 4, top + rowH / 2, "You " + ordinal(board.yourRank), 0, 1);
    p_Text(right, top + rowH / 2, std::to_string(board.you.score), 2, 1);
  }

  // What the rows are: loading, out of reach (with the age of what stays), or nobody yet.
  std::vector<std::string> note;
  using State = online::WorldBoard::State;
  if (board.state == State::kUnreachable) {
    note.push_back("Server out of reach");
    if (board.ageMs >= 0) note.push_back(ageText(board.ageMs));
  } else if (board.state == State::kShown && board.rows.empty()) {
    note.push_back("No scores yet");
  } else if (board.state == State::kLoading || board.state == State::kNone) {
    note.push_back("Loading...");
  }
  if (!m_WorldFetchId.empty()) note.push_back("Loading the run...");
  if (!m_Online->Active()) note.push_back("Your sharing is off");
  p_SetCol(200, 200, 255, 1);
  float y = menu_layout::WorldRowTop(shownRows) + (board.hasYou ? rowH + 12 : 6);
  for (const std::string& line : note) {
    p_Text(x + 4, y + rowH / 2, line, 0, 1);
    y += rowH;
  }
  p_ResetDraw();
  return 0;
}

// Up and down walk the world rows that have a run, fire or a click downloads the picked one and
// watches it; back lets go of the row (and of a download under way).
int c_MyApp::p_MenuWorldRuns(int limit) {
  (void)limit;
  const int count = m_WorldSeen ? static_cast<int>(std::min<size_t>(m_WorldSeen->rows.size(), 10)) : 0;
  auto watchable = [&](int row) {
    return row >= 1 && row <= count && !m_WorldSeen->rows[static_cast<size_t>(row - 1)].run.empty();
  };
  auto held = [this](int action) { return p_PlayKeyAll(action, 1) != 0 || p_PlayKey(action, 1, -1) != 0; };
  auto fetch = [&](int row) {
    const online::WorldRow& r = m_WorldSeen->rows[static_cast<size_t>(row - 1)];
    m_WorldFetchId = r.run;
    m_WorldFetchName = printable(r.name, kNameMax);
    m_WorldFetchGame = m_MenuGame;
    m_WorldFetchPlace = row - 1;
    m_WorldLine.clear();
    m_Online->WantRunFile(r.run);
    p_PlaySFX(kSfxStep, 1.2f, 0.8f, 0);
    return 1;
  };

  constexpr int kActionUp = 0, kActionDown = 8, kActionBack = 99;
  if (m_KeyLatch == 0 && (held(kActionUp) || held(kActionDown))) {
    const int step = held(kActionUp) ? -1 : 1;
    const int row = list_pick::Step(m_ListPick, step, count, watchable);
    if (row != m_ListPick) {
      m_ListPick = row;
      m_KeyLatch = 1;
      p_PlaySFX(kSfxStep, 1.5f - 0.05f * static_cast<float>(row), 0.8f, 0);
    }
  }
  if (!watchable(m_ListPick)) m_ListPick = 0;
  if ((m_ListPick > 0 || !m_WorldFetchId.empty()) && m_KeyLatch == 0 && p_PlayKeyAll(kActionBack, 1) != 0) {
    m_ListPick = 0;
    m_WorldFetchId.clear();
    m_KeyLatch = 1;
    return 1;
  }
  bool fire = false;
  for (int action : {10, 11, 12, 13, 16, 17}) fire = fire || held(action);
  if (m_ListPick > 0 && fire && m_KeyLatch == 0) {
    m_KeyLatch = 1;
    return fetch(m_ListPick);
  }
  const float panelX = menu_layout::PanelX(*this);
  const bool click = m_MouseHit > 0 && m_TouchLatch == 0;
  for (int row = 1; row <= count; row++) {
    const menu_layout::Box box{panelX, menu_layout::WorldRowTop(row - 1), menu_layout::kPanelW,
                               menu_layout::WorldRowHeight()};
    if (!watchable(row) || !inside(*this, box)) continue;
    if (m_MouseX != m_MouseLastX || m_MouseY != m_MouseLastY) m_ListPick = row;
    if (click) {
      m_TouchLatch = 1;
      return fetch(row);
    }
  }
  return 0;
}

// The switch between the player's tables and the world's, beside the demo button: Q or a click.
int c_MyApp::p_MenuViewSwitch(bool boxOpen) {
  if (!p_WorldShown()) return 0;
  const menu_layout::Box b = menu_layout::ViewSwitch(*this);
  const bool hover = inside(*this, b);
  if (!boxOpen) {
    const bool key = bb_Zandrolux_iCadeControls == 0 && KeyHit(kKeyWorld) > 0;
    const bool click = hover && m_MouseHit > 0 && m_TouchLatch == 0;
    if (key || click || padHit(kPadStickPress)) {
      if (click) m_TouchLatch = 1;
      m_ScoreView = 1 - m_ScoreView;
      m_ListPick = 0;
      m_WorldFetchId.clear();
      p_PlaySFX(kSfxStep, m_ScoreView == 1 ? 1.2f : 0.9f, 0.8f, 0);
    }
  }
  // In the world view, the options box with sharing, the name and the server.
  if (m_ScoreView == 1) {
    const menu_layout::Box o = menu_layout::WorldOptions(*this);
    const bool over = inside(*this, o);
    const bool key = bb_Zandrolux_iCadeControls == 0 && KeyHit(kKeyOptions) > 0;
    if (!boxOpen && (key || (over && m_MouseHit > 0 && m_TouchLatch == 0))) {
      m_TouchLatch = 1;
      m_KeyLatch = 1;
      m_OptionsOpen = 1;
      m_OptionRow = kOptionRowWorld;
      p_PlaySFX(kSfxStep, 1, 1, 0);
    }
    p_ResetDraw();
    p_SetCol(40, 120, 90, over ? 0.9f : 0.6f);
    p_Rect(o.x, o.y, o.w, o.h);
    p_SetSize(1);
    p_SetCol(255, 255, 255, 1);
    p_Text(o.x + o.w / 2, o.y + o.h / 2, "Sharing, name ¬E", 1, 1);  // centred
  }
  p_ResetDraw();
  p_SetCol(40, 120, 90, hover ? 0.9f : 0.6f);
  p_Rect(b.x, b.y, b.w, b.h);
  p_SetSize(1);
  p_SetCol(255, 255, 255, 1);
  p_Text(b.x + b.w / 2, b.y + b.h / 2, m_ScoreView == 1 ? "Local ¬Q" : "World ¬Q", 1, 1);  // centred

  // A line for the player (a download refused), over the panel's foot.
  if (!m_WorldLine.empty()) {
    const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
    const float size = std::min(1.5f, (W - 32) / (7.0f * static_cast<float>(m_WorldLine.size()) + 14));
    p_SetCol(0, 0, 0, 0.8f);
    p_Rect(0, H - 60 - 10 * size, W, 20 * size);
    p_SetSize(size);
    p_SetCol(255, 150, 100, 1);
    p_Text(W / 2, H - 60, m_WorldLine, 1, 1);
  }
  p_ResetDraw();
  return 0;
}

// The verdict of a shared run, in a small box over the menu for four seconds, one at a time.
int c_MyApp::p_MenuNotice() {
  if (m_Notices.empty() || m_QuitAsk > 0 || m_AskOpen != 0) return 0;
  if (--m_NoticeUpdates <= 0) {
    m_Notices.erase(m_Notices.begin());
    m_NoticeUpdates = m_Notices.empty() ? 0 : kNoticeUpdates;
    return 0;
  }
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  const std::string text = m_Notices.front().substr(1);
  const bool accepted = m_Notices.front()[0] == '+';
  const float fade = std::min(1.0f, static_cast<float>(m_NoticeUpdates) / 20.0f);
  const float cx = (W - menu_layout::kPanelW) / 2, cy = H / 2 + 40;
  const float size = std::min(1.5f, (W - menu_layout::kPanelW - 16) / (7.0f * static_cast<float>(text.size()) + 16));
  const float boxW = size * (7.0f * static_cast<float>(text.size()) + 16), boxH = size * 20;
  p_ResetDraw();
  p_SetCol(0, 0, 0, 0.8f * fade);
  p_Rect(cx - boxW / 2, cy - boxH / 2, boxW, boxH);
  if (accepted) {
    p_SetCol(100, 255, 120, fade);
  } else {
    p_SetCol(255, 120, 80, fade);
  }
  p_Rect(cx - boxW / 2, cy - boxH / 2, boxW, 2);
  p_Rect(cx - boxW / 2, cy + boxH / 2 - 2, boxW, 2);
  p_SetSize(size);
  p_SetCol(255, 255, 255, fade);
  p_Text(cx, cy, text, 1, 1);
  p_ResetDraw();
  return 0;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] The name box
// ---------------------------------------------------------------------------------------------

int c_MyApp::p_AskOpenBox(int kind) {
  if (!m_Online) return 0;
  m_AskOpen = kind;
  const online::Settings& s = m_Online->GetSettings();
  m_AskText = kind == 3 ? (s.server.empty() ? m_Online->Server() : s.server) : printable(s.name, kNameMax);
  m_AskCell = kind == 1 && m_AskText.empty() ? 0 : kCellYes;
  m_AskBlink = 0;
  // Typed letters arrive through the keyboard's character queue; what was typed before is old.
  EnableKeyboard();
  while (GetChar() != 0) {
  }
  m_KeyLatch = 1;
  m_TouchLatch = 1;
  return 0;
}

int c_MyApp::p_AskAnswer(bool yes) {
  const int kind = m_AskOpen;
  m_AskOpen = 0;
  if (bb_Zandrolux_iCadeControls == 0) DisableKeyboard();
  m_KeyLatch = 1;
  m_TouchLatch = 1;
  m_BoxKeyLatch = 1;
  m_BoxTouchLatch = 1;
  p_PlaySFX(kSfxStep, yes ? 1.2f : 0.8f, 0.8f, 0);
  if (!m_Online) return 0;
  online::Settings s = m_Online->GetSettings();
  if (kind == 1) {
    s.asked = true;
    s.share = yes;
    if (yes) s.name = trimmed(m_AskText);
    m_Online->SetSettings(s);
    if (yes && !m_AskRunPath.empty()) {
      std::string error;
      if (!m_Online->Share(m_AskRunPath, error)) {
        m_WorldLine = printable(error, 60);
        m_WorldLineUpdates = kLineUpdates;
      }
    }
    m_AskRunPath.clear();
  } else if (yes && kind == 2) {
    s.name = trimmed(m_AskText);
    m_Online->SetSettings(s);
  } else if (yes && kind == 3) {
    s.server = m_AskText;
    m_Online->SetSettings(s);
  }
  return 0;
}

// One update of the name box. It takes every key while it is up: letters typed on the keyboard,
// Backspace, Enter (yes) and Escape (no); a pad walks the on-screen keyboard with its d-pad and
// picks with A (B deletes, Start says yes, Back no); the pointer clicks letters and buttons.
int c_MyApp::p_AskBox() {
  if (m_AskOpen == 0) return 0;
  const bool server = m_AskOpen == 3;
  const size_t cap = server ? kServerMax : kNameMax;
  m_KeyLatch = 1;
  m_TouchLatch = 1;
  m_BoxKeyLatch = 1;
  m_BoxTouchLatch = 1;
  m_AskBlink++;
  auto valid = [&]() {
    if (!server) return online::ValidName(trimmed(m_AskText));
    return m_AskText.empty() || m_AskText.rfind("http://", 0) == 0 || m_AskText.rfind("https://", 0) == 0;
  };
  auto type = [&](int c) {
    // A name never starts with a blank or has two in a row (a fire press from the game that just
    // ended types a space); an address has none.
    if (c == ' ' && (server || m_AskText.empty() || m_AskText.back() == ' ')) return;
    if (c >= 32 && c < 127 && c != '\\' && m_AskText.size() < cap) m_AskText += static_cast<char>(c);
  };
  auto act = [&](int cell) {
    if (cell < kCells) {
      type(kGrid[cell / 13][cell % 13]);
      p_PlaySFX(kSfxStep, 1.3f, 0.5f, 0);
    } else if (cell == kCellDelete) {
      if (!m_AskText.empty()) m_AskText.pop_back();
      p_PlaySFX(kSfxStep, 0.9f, 0.5f, 0);
    } else if (cell == kCellYes) {
      if (valid()) return p_AskAnswer(true);
      p_PlaySFX(kSfxStep, 0.5f, 0.8f, 0);
    } else {
      return p_AskAnswer(false);
    }
    return 0;
  };

  // Keys.
  for (int c = GetChar(); c != 0; c = GetChar()) type(c);
  if (KeyHit(kKeyBackspace) > 0 && !m_AskText.empty()) m_AskText.pop_back();
  if (KeyHit(kKeyEnter) > 0 || padHit(kPadStart)) return act(kCellYes);
  if (KeyHit(kKeyEscape) > 0 || padHit(kPadBack)) return act(kCellNo);
  if (padHit(kPadB) && !m_AskText.empty()) m_AskText.pop_back();
  int dx = 0, dy = 0;
  if (KeyHit(kKeyLeft) > 0 || padHit(kPadLeft)) dx = -1;
  if (KeyHit(kKeyRight) > 0 || padHit(kPadRight)) dx = 1;
  if (KeyHit(kKeyUp) > 0 || padHit(kPadUp)) dy = -1;
  if (KeyHit(kKeyDown) > 0 || padHit(kPadDown)) dy = 1;
  if (dx != 0 || dy != 0) {
    int row = m_AskCell < kCells ? m_AskCell / 13 : 5;
    int col = m_AskCell < kCells ? m_AskCell % 13 : (m_AskCell == kCellDelete ? 1 : m_AskCell == kCellYes ? 6 : 11);
    if (row == 5) {
      const int button = (m_AskCell - kCellDelete + dx + 3) % 3;
      if (dx != 0) col = button == 0 ? 1 : button == 1 ? 6 : 11;
    } else {
      col = (col + dx + 13) % 13;
    }
    row = (row + dy + 6) % 6;
    m_AskCell = row < 5 ? row * 13 + col : (col < 4 ? kCellDelete : col < 9 ? kCellYes : kCellNo);
  }
  if (padHit(kPadA)) {
    if (act(m_AskCell) != 0 || m_AskOpen == 0) return 0;
  }

  // The pointer.
  const menu_layout::Ask a = menu_layout::AskLayout();
  const float mx = static_cast<float>(m_MouseX), my = static_cast<float>(m_MouseY);
  int pointed = -1;
  if (mx >= a.gridX && mx < a.gridX + 13 * a.cellW && my >= a.gridY && my < a.gridY + 5 * a.cellH) {
    pointed = static_cast<int>((my - a.gridY) / a.cellH) * 13 + static_cast<int>((mx - a.gridX) / a.cellW);
  }
  for (int i = 0; i < 3; i++) {
    if (inside(*this, a.buttons[i])) pointed = kCellDelete + i;
  }
  if (pointed >= 0 && (m_MouseX != m_MouseLastX || m_MouseY != m_MouseLastY)) m_AskCell = pointed;
  if (pointed >= 0 && KeyHit(kKeyMouse) > 0) {
    m_AskCell = pointed;
    act(pointed);
    if (m_AskOpen == 0) return 0;
  }

  // The box.
  const float W = bb_Zandrolux_jscrw;
  p_ResetDraw();
  p_SetCol(0, 0, 0, 0.5f);
  p_Rect(-1, -1, W + 2, bb_Zandrolux_jscrh + 2);
  p_SetCol(30, 40, 80, 0.95f);
  p_Rect(a.x, a.y, a.w, a.h);
  p_SetCol(255, 200, 100, 1);
  p_Rect(a.x, a.y, a.w, 2);
  p_Rect(a.x, a.y + a.h - 2, a.w, 2);
  const float cx = a.x + a.w / 2;
  p_SetSize(2);
  p_Text(cx, a.y + 18, server ? "World board server" : "World board", 1, 1);
  p_SetSize(1);
  p_SetCol(255, 255, 255, 1);
  if (m_AskOpen == 1) {
    p_Text(cx, a.y + 40, "Share your best runs on the world board?", 1, 1);
    p_Text(cx, a.y + 56, "Your name there, 1 to 12 letters:", 1, 1);
  } else if (m_AskOpen == 2) {
    p_Text(cx, a.y + 48, "Your name, 1 to 12 letters:", 1, 1);
  } else {
    p_Text(cx, a.y + 40, "Address, as http://host:port", 1, 1);
    p_Text(cx, a.y + 56, "(empty: no world board)", 1, 1);
  }
  // The typed text, its end marked by a blinking bar; a long address shows its end.
  p_SetCol(0, 0, 0, 0.6f);
  p_Rect(a.x + 40, a.fieldY - 13, a.w - 80, 26);
  std::string shown = m_AskText;
  const float fieldSize = server ? 1.0f : 2.0f;
  const size_t fit = static_cast<size_t>((a.w - 96) / (7 * fieldSize));
  if (shown.size() > fit) shown = shown.substr(shown.size() - fit);
  if ((m_AskBlink / 20) % 2 == 0) shown += "_";
  p_SetSize(fieldSize);
  p_SetCol(valid() || m_AskText.empty() ? 255 : 255, valid() ? 255 : 160, valid() ? 255 : 160, 1);
  p_Text(cx, a.fieldY, shown, 1, 1);

  // The on-screen keyboard and its buttons.
  p_SetSize(1.5f);
  for (int cell = 0; cell < kCells; cell++) {
    const float x = a.gridX + static_cast<float>(cell % 13) * a.cellW;
    const float y = a.gridY + static_cast<float>(cell / 13) * a.cellH;
    if (cell == m_AskCell) {
      p_SetCol(0, 180, 255, 0.6f);
      p_Rect(x + 1, y + 1, a.cellW - 2, a.cellH - 2);
    }
    p_SetCol(255, 255, 255, 1);
    p_Text(x + a.cellW / 2, y + a.cellH / 2, std::string(1, kGrid[cell / 13][cell % 13]), 1, 1);
  }
  const char* labels[3] = {"Delete", m_AskOpen == 1 ? "Yes, share" : "Save", m_AskOpen == 1 ? "No thanks" : "Cancel"};
  for (int i = 0; i < 3; i++) {
    const menu_layout::Box& b = a.buttons[i];
    const bool lit = m_AskCell == kCellDelete + i;
    if (i == 1 && !valid()) {
      p_SetCol(80, 80, 80, lit ? 0.9f : 0.6f);
    } else {
      p_SetCol(0, lit ? 180 : 90, lit ? 255 : 160, lit ? 0.9f : 0.6f);
    }
    p_Rect(b.x, b.y, b.w, b.h);
    p_SetSize(1.5f);
    p_SetCol(255, 255, 255, 1);
    p_Text(b.x + b.w / 2, b.y + b.h / 2, labels[i], 1, 1);
  }
  p_SetSize(1);
  p_SetCol(200, 200, 255, 1);
  p_Text(cx, a.y + a.h - 16,
         m_AskOpen == 1 ? "Type or pick letters - Enter yes, Esc no" : "Type or pick letters - Enter save, Esc cancel",
         1, 1);
  p_ResetDraw();
  return 0;
}
