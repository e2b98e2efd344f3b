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
  const char* desc;    // at most four lines of about 30 characters
};

const Entry kCatalogue[kGameCount] = {
    {"Attack", "Flag Raid",
     "Walk ¬W¬A¬S¬D to each flag and\\ncarry it home for 100 points.\\nShoot soldiers with ¬J, but\\n"
     "not with a flag. 4 hits: out!"},
    {"Bouncy", "Platforms",
     "Leap right from platform to\\nplatform as they swing round.\\nTap ¬J to hop, hold it to fly\\n"
     "further. Reach the goal!"},
    {"Careful", "Roller",
     "Roll the ball along the path\\nand paint every tile you pass.\\nKeep off the edge, dodge the\\n"
     "guards and find the exit!"},
    {"Dark", "Saboteur",
     "Sneak right through the night.\\nHold up under a post to hide,\\nhold down to rig a device.\\n"
     "Stay out of the lights!"},
    {"Egg", "Errands",
     "Fetch two items for each egg\\nand hand them over together.\\nThe bubble shows the wish.\\n"
     "Be quick: the clock ticks!"},
    {"Frantic", "Float",
     "Tap fire to swim upward and\\nsteer left and right. Dodge\\nevery wave of junk that\\n"
     "sweeps across. Survive!"},
    {"Golf", "Frenzy",
     "Turn the aim, set the power\\nand strike. Spinning things\\nbend the ball. Sink it in\\n"
     "five strokes or it's over!"},
    {"Herd", "the Sheep",
     "Chase the sheep through the\\none-way gate into the pen\\nbefore the clock runs out.\\n"
     "They bolt when you get near!"},
    {"Ignition", "Chain",
     "Aim the cursor, fire once.\\nShards burst out and every\\nsquare they hit bursts too.\\n"
     "Leave 3 or fewer to go on!"},
    {"Judo", "Robots",
     "Sneak up behind the robots\\nand throw them for 10 each.\\nSwitch floors to get round.\\n"
     "Face one and it zaps you!"},
    {"Kite", "and Hook",
     "Fly the craft and swing the\\nhook on its tether. Smash\\npods, but each hit makes\\n"
     "more. Don't let one touch!"},
    {"Lag", "Runner",
     "Steer the ghost: your body\\nfollows a moment later. Jump\\nthe hazards in time and\\n"
     "chain passes for a combo."},
    {"Mummy's", "Treasure",
     "Open the chests in the tomb.\\nOne holds the key to the door\\nand the next level. Chests\\n"
     "wake guardians. Run!"},
    {"Night", "Flight",
     "Your bird flies on its own:\\nturn left and right to follow\\nthe tunnel. Hold fire to zoom\\n"
     "for more points. Don't crash!"},
    {"Onward", "Rooms",
     "Shoot every crawler in a room\\nto open the way to the next.\\nA wall closes in behind you.\\n"
     "Four touches and you're out."},
    {"Path", "of Tiles",
     "Hop from tile to tile; each\\none crumbles as you leave it.\\nUse every tile before the\\n"
     "time runs out. Don't fall!"},
    {"Quick", "Dig",
     "Hold fire to dig a hole next\\nto you. Trap the enemies and\\nlet the hole close on them.\\n"
     "Clear the floors to go on."},
    {"Roll", "and Smash",
     "Push your white ball around\\nand knock the others off the\\ntable. Beware the chasers\\n"
     "and don't roll off yourself!"},
    {"Sea", "Serpent",
     "Steer up and down through the\\nundersea cave and hold fire\\nto shoot the creatures. Rock\\n"
     "or a foe ends your swim."},
    {"Thrust", "Cave",
     "Turn and thrust against the\\npull of gravity. Find the\\nexit of the cave without\\n"
     "touching the rock!"},
    {"Under", "Shield",
     "Blobs leak out of the planet.\\nShoot them before they get\\naway and drain your shield.\\n"
     "Don't touch planet or blob!"},
    {"Vortex", "Shooter",
     "Ride the left edge and shoot\\nthe foes swirling into the\\nwhirlpool. Dodge their fire:\\n"
     "you only have a few lives."},
    {"Wall", "Breaker",
     "Steer the paddle with ¬A ¬D,\\npress ¬J to launch. Break the\\nbricks before the wall grows\\n"
     "down. More balls, more points!"},
    {"Xmas", "Defence",
     "Aim the crosshair and fire to\\nburst the falling missiles.\\nSave ammo and protect the\\n"
     "towers wave after wave."},
    {"Yule", "Match",
     "Swap two tiles to make lines\\nof three or more. Matches\\nrefill the time bar, which\\n"
     "drains ever faster."},
    {"Zany", "Wrapping",
     "Gifts go right, bombs left!\\nWatch what goes into the\\nmachine, then carry each\\n"
     "parcel to the right place."},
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
