// The game catalogue and the advent calendar: the titles and how-to-play text the menu shows
// for each letter, the lock message of a door that is not open yet, the ordinal words, and the
// rule that opens one game per day in December 2015 (with a hidden override on the pad).
// Descriptions use the text routine's two-character line break, a backslash and an n.
#include <algorithm>
#include <string>

#include "app/app.h"

namespace {

constexpr int kGameCount = 26;
constexpr int kLockEntry = 63;
constexpr int kCalendarYear = 2015;

// Actions read by the override (player 0 only).
constexpr int kActionDown = 8;
constexpr int kActionLeftShoulder = 14;
constexpr int kActionRightShoulder = 15;

struct Entry {
  const char* title1;  // always begins with the game's letter
  const char* title2;
  const char* desc;  // at most four lines of about 30 characters
};

const Entry kCatalogue[kGameCount] = {
    {"Attack", "Flag Raid",
     "Walk ¬W¬A¬S¬D to each flag and\\ncarry it home for 100 points.\\nShoot soldiers with ¬J, but\\n"
     "not with a flag. 4 hits: out!"},
    {"Bouncy", "Platforms",
     "Leap right from platform to\\nplatform as they swing round.\\nTap ¬J to hop, hold it to fly\\n"
     "further. Reach the goal!"},
    {"Careful", "Roller",
     "Roll the ball with ¬A¬D¬W¬S\\nand paint every tile you pass.\\nKeep off the edge, dodge the\\n"
     "guards and find the exit!"},
    {"Dark", "Saboteur",
     "Sneak ¬D through the night.\\nHold ¬W under a post to hide,\\nhold ¬S to rig a device.\\n"
     "Stay out of the lights!"},
    {"Egg", "Errands",
     "Fetch the two items each egg\\nwants: up or down picks up,\\n¬J jumps. Hand both over at\\n"
     "once. Mind the ticking clock!"},
    {"Frantic", "Float",
     "Tap ¬J to swim upward and\\nsteer left and right. Dodge\\nevery wave of junk that\\n"
     "sweeps across. Survive!"},
    {"Golf", "Frenzy",
     "¬A¬D turn the aim, ¬W¬S power,\\n¬J strikes. Spinning things\\nbend the ball. Sink it in\\n"
     "five strokes or it's over!"},
    {"Herd", "the Sheep",
     "Run with ¬W¬A¬S¬D: sheep\\nbolt away when you get near.\\nDrive them through the gate\\n"
     "into the pen before time's up!"},
    {"Ignition", "Chain",
     "Aim, then ¬J fires just once.\\nShards burst out and every\\nsquare they hit bursts too.\\n"
     "Leave 3 or fewer to go on!"},
    {"Judo", "Robots",
     "Walk ¬A¬D. Hold ¬J, push at\\na robot's back to throw it.\\n¬J + ¬W or ¬S: other floor.\\n"
     "One walking at you zaps you!"},
    {"Kite", "and Hook",
     "Fly with ¬W¬A¬S¬D and swing\\nthe hook on its tether to\\nsmash pods: each hit makes\\n"
     "more. Don't let one touch!"},
    {"Lag", "Runner",
     "¬A¬D steer the ghost, ¬J jumps:\\nyour body follows a moment\\nlater. Clear the hazards in\\n"
     "time and chain a combo!"},
    {"Mummy's", "Treasure",
     "Step ¬W¬A¬S¬D through the tomb\\nand open chests. One holds\\nthe key to the locked door.\\n"
     "Chests wake mummies. Run!"},
    {"Night", "Flight",
     "Your bird flies on its own:\\nturn ¬A ¬D along the tunnel.\\nHold ¬J to zoom for more\\n"
     "points. Don't crash!"},
    {"Onward", "Rooms",
     "Walk ¬W¬A¬S¬D, hold ¬J to shoot.\\nClear a room's crawlers to\\nopen the next. A wall closes\\n"
     "in behind. 4 touches: out!"},
    {"Path", "of Tiles",
     "Hop ¬W¬A¬S¬D from tile to tile;\\neach crumbles as you leave.\\nUse every tile before the\\n"
     "time runs out. Don't fall!"},
    {"Quick", "Dig",
     "Walk ¬A¬D, climb ¬W¬S. ¬J+¬A¬D\\ndigs a hole: a trapped imp dies\\nwhen it shuts or you fill it.\\n"
     "Don't touch one or fall out!"},
    {"Roll", "and Smash",
     "Roll your ball ¬W¬A¬S¬D and\\nknock the others off the\\ntable. Beware the chasers\\n"
     "and don't roll off yourself!"},
    {"Sea", "Serpent",
     "Steer with ¬W and ¬S through\\nthe undersea cave. Hold ¬J to\\nspit bubbles at creatures.\\n"
     "Rock or a foe ends the swim!"},
    {"Thrust", "Cave",
     "Turn ¬A¬D, thrust ¬J against\\nthe pull of gravity. Find the\\nexit of the cave without\\n"
     "touching the rock!"},
    {"Under", "Shield",
     "Blobs leak out of the planet:\\nfly ¬A¬W¬D, shoot ¬J before\\nthey escape with your shield.\\n"
     "Don't touch planet or blob!"},
    {"Vortex", "Shooter",
     "Ride the left edge with ¬W\\nand ¬S, hold ¬J to shoot the\\nfoes swirling into the pool.\\n"
     "Dodge the fire: 4 hits, out!"},
    {"Wall", "Breaker",
     "Steer the paddle with ¬A ¬D,\\npress ¬J to launch. Break the\\nbricks before the wall grows\\n"
     "down. More balls, more points!"},
    {"Xmas", "Defence",
     "Aim ¬W¬A¬S¬D and fire ¬J.\\nA blast bursts every missile\\nit touches. Save your ammo\\n"
     "and the towers, wave by wave!"},
    {"Yule", "Match",
     "Move ¬W¬A¬S¬D, swap ¬J.\\nLine up three or more alike\\nto refill the time bar, which\\n"
     "drains ever faster."},
    {"Zany", "Wrapping",
     "Walk ¬A¬D, hold ¬J to carry:\\nbombs left, gifts right.\\nWatch what goes into the\\n"
     "wrapper: they look alike!"},
};

}  // namespace

int c_MyApp::p_GameID(int n) {
  if (n >= 1 && n <= kGameCount) {
    const Entry& e = kCatalogue[n - 1];
    m_Title1 = e.title1;
    m_Title2 = e.title2;
    m_Desc = e.desc;
  } else if (n >= 27 && n <= 36) {
    m_Title1 = std::string(1, static_cast<char>('0' + n - 27));
    m_Title2 = m_Title1;
    m_Desc.clear();
  } else if (n == kLockEntry) {
    m_Title1 = "Locked";
    m_Title2 = "Game";
    m_Desc = "This game is currently locked.\\n Come back on ";
    if (m_Game == 25) {
      m_Desc += "Xmas Eve";
    } else if (m_Game == 26) {
      m_Desc += "Xmas Day";
    } else {
      m_Desc += "December " + p_Nth(m_Game - 1);
    }
    m_Desc += "\\n               to play it!";
  }
  return 0;
}

std::string c_MyApp::p_Nth(int n) {
  if (n < 1 || n > kGameCount) return "";
  const char* suffix = "th";
  if (n < 4 || n > 20) {
    switch (n % 10) {
      case 1: suffix = "st"; break;
      case 2: suffix = "nd"; break;
      case 3: suffix = "rd"; break;
      default: break;
    }
  }
  return std::to_string(n) + suffix;
}

// One door a day: game A before December, game B on the 1st ... game Z on Christmas Day.
// Outside 2015 every game is open.
int c_MyApp::p_UnlockLimit() {
  int date[7];
  GetDate(date);
  const int year = date[0], month = date[1], day = date[2];
  int limit = kGameCount;
  if (year == kCalendarYear) {
    limit = month < 12 ? 1 : std::min(day + 1, kGameCount);
  }
  if (m_UnlockOverride < 0) m_UnlockOverride = 0;
  if (m_UnlockOverride > kGameCount) m_UnlockOverride = kGameCount;
  if (m_UnlockOverride != 0) limit = m_UnlockOverride;
  return limit;
}

// Hidden tester's override: hold down on pad 0 (or the keyboard) and tap a shoulder button to
// lower or raise the number of open doors, one step per press.
int c_MyApp::p_OverrideKeys() {
  if (!p_PlayKey(kActionDown, 1, 0)) return 0;
  const int lower = p_PlayKey(kActionLeftShoulder, 1, 0);
  const int raise = p_PlayKey(kActionRightShoulder, 1, 0);
  if (!lower && !raise) {
    m_KeyLatch = 1;
    return 0;
  }
  if (m_KeyLatch <= 1) {
    if (lower) m_UnlockOverride--;
    if (raise) m_UnlockOverride++;
    m_KeyLatch = 2;
  }
  return 0;
}
