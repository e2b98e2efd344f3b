// The one application object: every piece of game state and every operation of the game.
// Its methods are spread over one source file per subsystem (named at each group below).
// All arrays are created zero-filled at construction and never resized; -3717 marks "not set".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/fixed_array.h"
#include "platform/framework.h"

// Module globals shared by every subsystem.
extern float bb_Zandrolux_rawscrw;  // nominal virtual width, 640
extern float bb_Zandrolux_rawscrh;  // nominal virtual height, 480
extern float bb_Zandrolux_jscrw;    // visible virtual width, recomputed by every render
extern float bb_Zandrolux_jscrh;    // visible virtual height
extern float bb_Zandrolux_overscan; // device pixels kept free at the edges (always 0 after load)
extern int bb_Zandrolux_DebugMode;  // F1: timing overlay, control marker, state string printing
extern int bb_Zandrolux_iCadeControls;
extern const char* const bb_Zandrolux_CreditText[57];  // frontend/options_credits.cpp

// Where the picture lies in a window of w x h device pixels (app/draw/render.cpp): the whole
// window while its shape is one the screens are laid out for, else the middle part of the
// nearest such shape, the rest left to bars in the backdrop's colour.
struct ViewArea {
  float x, y, w, h;  // device pixels
};
ViewArea FitViewArea(int w, int h);

constexpr float kUnset = -3717.0f;  // "not set", and the rectangle code of the draw list
// Draw list entry codes; an image entry holds its sheet slot (0 or more) instead.
constexpr float kDrawRect = kUnset, kDrawOval = -3716.0f, kDrawLine = -3715.0f;

namespace runs {
struct Run;
}
namespace watching {
struct Recorder;
struct Watch;
}
namespace online {
class Client;
struct WorldBoard;
}

class c_MyApp : public c_App {
 public:
  c_MyApp();
  ~c_MyApp() override;
  static c_MyApp* m_new() { return new c_MyApp(); }

  // ------------------------------------------------------------------------------------------
  // [SECTION] Shell: arrays and scalars (app/app.cpp)
  // ------------------------------------------------------------------------------------------
  FixedArray<float, 5100> m_Stars{"m_Stars"};          // star field records, 10 floats each
  FixedArray<ImageHandle, 100> m_Images{"m_Images"};   // image slots, 0 = empty
  FixedArray<int, 300> m_ImgInfo{"m_ImgInfo"};         // per slot: frame w, frame h, frame count
  FixedArray<int, 15> m_BadgePopId{"m_BadgePopId"};
  FixedArray<int, 15> m_BadgePopTime{"m_BadgePopTime"};
  FixedArray<bool, 256> m_Badges{"m_Badges"};
  FixedArray<int, 20> m_VirtualKeys{"m_VirtualKeys"};  // per action; [19] = back-key presses
  FixedArray<int, 25> m_Settings{"m_Settings"};        // [5] sound mode, [7] touch-stick side
  FixedArray<int, 1300> m_Records{"m_Records"};
  FixedArray<int, 33> m_Channels{"m_Channels"};
  FixedArray<float, 37500> m_DrawList{"m_DrawList"};   // 15 floats per entry
  FixedArray<int, 10> m_TouchDown{"m_TouchDown"};
  FixedArray<int, 10> m_TouchX{"m_TouchX"};            // virtual units, -3717 when up
  FixedArray<int, 10> m_TouchY{"m_TouchY"};
  FixedArray<SoundHandle, 100> m_Sounds{"m_Sounds"};
  FixedArray<float, 500> m_MenuItems{"m_MenuItems"};
  FixedArray<float, 1012> m_GameVar{"m_GameVar"};      // a game's scalars by index
  FixedArray<float, 5000000> m_Store{"m_Store"};       // a game's grid store
  FixedArray<float, 5100> m_Obj{"m_Obj"};              // a game's object table, 10 floats a record
  FixedArray<float, 5100> m_Particles{"m_Particles"};
  FixedArray<float, 512> m_SpiroTrail{"m_SpiroTrail"};
  std::string m_Title1, m_Title2, m_Desc;              // catalogue texts of the menu's game

  int m_Mode = 0;          // 1 menu, 2 back to menu, 10 playing, 11 preparing
  int m_Game = 0;          // 1..26 for A..Z
  int m_Reload = 0;        // loader step while >= 1
  int m_DevW = 0, m_DevH = 0;
  int m_Fullscreen = 0;
  int m_JinglePlayed = 0;
  int m_PadControl = 0;    // the game was started from a pad
  int m_Paused = 0;
  int m_PauseSlide = 0, m_PauseY = 0;
  int m_MenuSlide = 0;
  int m_MenuGame = 0;
  int m_Pos = 0;           // scratch index, no meaning between operations
  int m_LastUpdateMs = 0, m_Ups = 0, m_UpsSmooth = 0;
  int m_MouseX = 0, m_MouseY = 0, m_MouseLastX = 0, m_MouseLastY = 0;
  int m_MouseDown = 0, m_MouseWasDown = 0, m_MouseHit = 0;
  int m_TouchLatch = 0, m_KeyLatch = 0;
  int m_CreditsOpen = 0, m_OptionsOpen = 0, m_BadgesOpen = 0;
  int m_CreditsSlide = 0, m_OptionsSlide = 0;
  int m_NoHud = 0;
  int m_GameOver = 0;      // 1 or more: the game has ended
  int m_SfxLoadStep = 0;   // next game sound to load, 0 when idle

  int p_OnCreate() override;
  int p_OnUpdate() override;
  int p_Step();            // one update of the game itself: what a watched run plays again
  int p_OnSuspend() override;
  int p_OnResume() override;
  int p_FullscreenFlip();
  // Runs the update or the preparation of game m_Game (app/game_table.cpp).
  int p_RunGame();
  int p_PrepareGame();

  // ------------------------------------------------------------------------------------------
  // [SECTION] Draw list and virtual screen (app/draw/draw_list.cpp, app/draw/render.cpp)
  // ------------------------------------------------------------------------------------------
  int m_DrawCount = 0;     // floats in use, 15 per entry
  float m_SizeX = 1, m_SizeY = 1, m_Rot = 0;  // m_Rot is stored negated
  float m_ColR = 255, m_ColG = 255, m_ColB = 255, m_Alpha = 1;
  int m_Blend = 1;         // 3 additive, anything else normal
  float m_ClsR = 0, m_ClsG = 0, m_ClsB = 0, m_ClsA = 0;
  float m_ScaleX = 0, m_ScaleY = 0;  // device pixels per virtual unit, from the latest render
  int m_Landscape = 0;
  int m_LastRenderMs = 0, m_Fps = 0, m_FpsSmooth = 0;
  float m_BgR = 0, m_BgG = 0, m_BgB = 0;
  float m_BgTargetR = 0, m_BgTargetG = 0, m_BgTargetB = 0;

  int p_ResetDraw();
  int p_CLS2D(float r, float g, float b, float a);
  int p_SetRot(float angle);
  int p_Alpha(float a);
  int p_SetCol(float r, float g, float b, float a = kUnset);
  int p_SetSize(float sx, float sy = kUnset);
  int p_Ink(int code, float brightness);
  int p_DrawImg(int slot, float x, float y, float frame);
  int p_DrawGfx(float x, float y, int n);
  int p_Rect(float x, float y, float w, float h);
  int p_Oval(float x, float y, float rx, float ry);
  int p_Line(float x1, float y1, float x2, float y2);
  int p_Game();
  int p_OnRender() override;
  bool p_FitScreen();      // the scales and visible extent for the device size; false when minimised
  // Plays entries from float index `from` up to (not including) `to` (-1: the whole list).
  int p_PlayDrawList(float scale, float offsetX, float offsetY, int from = 0, int to = -1);

  // ------------------------------------------------------------------------------------------
  // [SECTION] Bitmap text (app/draw/text.cpp)
  // ------------------------------------------------------------------------------------------
  int p_Text(float x, float y, const std::string& text, float alignX = 0, float alignY = 0);
  std::string p_rstr(int value, int width, const std::string& pad);

  // ------------------------------------------------------------------------------------------
  // [SECTION] Asset loading (assets/loader.cpp)
  // ------------------------------------------------------------------------------------------
  int m_ResLevel = 1;      // pixels per virtual unit of the files in use: 1, 2 or 4
  float m_ImgScale = 1;    // 1 / m_ResLevel
  int m_FontSlot = 0;
  int m_SpinAngle = 0;

  int p_LoadImg(int slot, const std::string& base, int frameW, int frameH, int frameCount, int flags);
  int p_LoadFont(int slot, const std::string& base, int advance, int height);
  int p_Reload();
  int p_Loader();

  // ------------------------------------------------------------------------------------------
  // [SECTION] Sound effects (assets/sound.cpp)
  // ------------------------------------------------------------------------------------------
  int m_LastChannel = 0;
  int m_TunePlaying = 0;

  int p_LoadSFX(int n, int game);
  int p_PlaySFX(int n, float rate = 1, float volume = 1, float pan = 0);
  int p_StopTune();

  // ------------------------------------------------------------------------------------------
  // [SECTION] Player controls (input/controls.cpp)
  // ------------------------------------------------------------------------------------------
  int m_Fire = 0;
  float m_AnalogueX = 0, m_AnalogueY = 0;
  float m_KeyVelX = 0, m_KeyVelY = 0;
  int m_StickCX = 0, m_StickCY = 0;
  int m_ButtonHit = 0;

  int p_PlayKey(int action, int useStick, int player);
  int p_PlayKeyAll(int action, int useStick);
  float p_StickX(int stick, int player);
  float p_StickY(int stick, int player);
  int p_AnalogueControl(int touchStick);
  int p_iCade(int mode);
  int p_Button(int slot, float x, float y, float frame);
  int p_Button0(int slot, float x, float y, float frame);
  int p_MouseIn(float x, float y, float w, float h);
  int p_MouseIn_Centered(float x, float y, float w, float h);
  int p_Touch(float x, float y, float w, float h);

  // ------------------------------------------------------------------------------------------
  // [SECTION] Saved state (save/state.cpp)
  // ------------------------------------------------------------------------------------------
  int p_Save();
  int p_Load();

  // ------------------------------------------------------------------------------------------
  // [SECTION] Catalogue and calendar (frontend/catalogue.cpp)
  // ------------------------------------------------------------------------------------------
  int m_UnlockOverride = 0;

  int p_GameID(int n);
  std::string p_Nth(int n);
  int p_UnlockLimit();     // highest startable game today, after the override
  int p_OverrideKeys();    // down + shoulder buttons move m_UnlockOverride

  // ------------------------------------------------------------------------------------------
  // [SECTION] Main menu (frontend/menu.cpp)
  // ------------------------------------------------------------------------------------------
  int m_PadPlayer = 0;
  int m_QuitAsk = 0;     // updates left of the "again to quit" question after a first back press
  int m_QuitAskPad = 0;  // 1: that press came from a pad, so the question names the pad's button

  int p_Menu();
  int p_DoSnow(float dx, float dy);
  // Steps of one menu update.
  int p_MenuTitles(int limit);
  int p_MenuScores(bool boxOpen);
  int p_MenuCalendar(int limit, bool boxOpen);
  int p_MenuKeys(int limit, bool boxOpen);
  int p_MenuQuitAsk();  // the question a first back press raises, drawn over the menu

  // ------------------------------------------------------------------------------------------
  // [SECTION] Options and credits (frontend/options_credits.cpp)
  // ------------------------------------------------------------------------------------------
  int m_OptionRow = 0;
  int m_BoxKeyLatch = 0, m_BoxTouchLatch = 0;
  float m_CreditScroll = 0;
  int m_CreditLine = 0;

  int p_OptionBox();
  int p_CreditBox();

  // ------------------------------------------------------------------------------------------
  // [SECTION] In-game frame (frontend/in_game.cpp)
  // ------------------------------------------------------------------------------------------
  int m_Score = 0;
  int m_ShownScore = 0;
  int m_GameOverTimer = 0;
  int m_PauseChoice = 0;   // -1 quit, 0 resume, 1 options
  int m_HudFlip = 0;
  float m_GearAngle = 0;
  float m_SpiroA = 0, m_SpiroB = 0, m_SpiroSpeed = 25, m_SpiroHue = 0, m_SpiroR = 25;
  float m_CamX = 0, m_CamY = 0, m_CamTargetX = 0, m_CamTargetY = 0;

  int p_FreshGame();
  int p_InGame();
  int p_PauseMenu();
  int p_ScoreDisplay(int lives);
  int p_ScoreDisplayB(int lives);
  std::string p_MyNth();
  int p_GameOver();
  int p_LoadMenu();
  int p_DoBG();

  // ------------------------------------------------------------------------------------------
  // [SECTION] Runs: every game recorded as it is played, the best ones kept, any of them
  // watched, and the demos the menu plays when left alone (frontend/watch.cpp, frontend/runs_menu.cpp)
  // ------------------------------------------------------------------------------------------
  std::unique_ptr<watching::Recorder> m_Recorder;  // the game being recorded, while one is
  std::unique_ptr<watching::Watch> m_Watch;        // the run being shown, while one is
  std::unique_ptr<watching::Watch> m_WatchNext;    // the run to show from the next update on
  int m_InTape = 0;        // a recorded callback of a watched run is running
  int m_IdleUpdates = 0;   // menu updates since the last input
  int m_ListPick = 0;      // row 1..10 of the best-ten list picked to watch, 0 none
  int m_DemoHover = 0;     // the pointer is on the menu's demo button
  std::vector<std::string> m_RunPaths;  // per best-ten row of m_RunPathsGame: its kept run, or ""
  int m_RunPathsGame = 0;  // 0: to be read again
  int m_LastWatchScore = -1;  // the score the last watched run ended on
  int m_LastWatchEnded = 0;   // 1: it was played to its game over

  // The world board (online/client.h): set by the desktop window and the browser page, never by
  // tools, tests or watched runs, so nothing of it reaches a game's update.
  std::unique_ptr<online::Client> m_Online;

  int p_RunTake(int callback);   // writes this callback down while a game is recorded
  int p_RunKeep(int place);      // the game just recorded entered the best ten at place 0..9
  // Shows a run in place of the menu from the next update on: 0 the player's run picked from
  // the list, 1 a demo asked for, 2 attract mode. False (menu untouched) when it cannot be played.
  bool p_WatchRun(const runs::Run& run, int how);
  bool p_WatchFile(const std::string& path, int how, std::string& error);
  int p_WatchQuitsAtEnd();  // the run about to be shown ends the program when it ends
  int p_WatchBegin();
  int p_WatchUpdate();
  bool p_WatchStep();      // one update of the run (and the renders before it); false at its end
  int p_WatchAll();        // plays the whole run at once, undrawn (checking a run)
  int p_WatchRender();
  std::string p_WatchBannerText() const;  // whose run this is and what the keys do
  int p_WatchStop();
  std::string p_DemoPath(int game);
  int p_ReadRunPaths(int game);  // m_RunPaths for game 1..26
  int p_MenuRuns(int limit, bool boxOpen);  // picking a run to watch, the demo button, attract mode
  int p_MenuRunMarks(bool boxOpen);         // the marks on the rows that can be watched
  int p_MenuDemoButton(int limit);          // the demo button and its key

  // ------------------------------------------------------------------------------------------
  // [SECTION] The world board in the menus (frontend/world_menu.cpp): the score panel's world
  // view, watching a world run, the one-time question, the name box and the notices. All of it
  // stays hidden while no server is set (or m_Online is null, as in tools and tests).
  // ------------------------------------------------------------------------------------------
  int m_ScoreView = 0;          // the score panel shows 0 the local tables, 1 the world board
  std::unique_ptr<online::WorldBoard> m_WorldSeen;  // the highlighted game's world board, this update
  std::string m_WorldFetchId;   // a world run being downloaded to watch, "" none
  std::string m_WorldFetchName; // whose it is, as the board shows it
  int m_WorldFetchGame = 0, m_WorldFetchPlace = -1;
  std::string m_WorldLine;      // one line for the player under the panel (a run refused), while
  int m_WorldLineUpdates = 0;   // this many updates are left of it
  std::vector<std::string> m_Notices;  // verdicts of shared runs, shown one after another
  int m_NoticeUpdates = 0;      // updates left of the first notice
  int m_AskPending = 0;         // after the game over: 1 the question (never asked), 2 a name wanted
  std::string m_AskRunPath;     // that run, shared when the answer is yes
  int m_AskOpen = 0;            // the name box: 0 closed, 1 the question, 2 the name, 3 the server
  std::string m_AskText;        // what is typed in it
  int m_AskCell = 0;            // the highlighted letter or button of its on-screen keyboard
  int m_AskBlink = 0;

  bool p_WorldShown() const;    // a server is set: the world board's parts of the menus show
  int p_WorldKept(const std::string& path);  // a run kept for a best ten: share it or ask
  int p_MenuWorldUpdate(bool boxOpen);  // the board, the download, the question, the notices
  int p_MenuWorldPanel();       // the world view of the score panel
  int p_MenuWorldRuns(int limit);  // picking a world row to watch; 1 when the press was used
  int p_MenuViewSwitch(bool boxOpen);  // the Local/World switch under the lists
  int p_MenuNotice();           // the notice over the menu
  int p_AskOpenBox(int kind);   // opens the name box (1 question, 2 name, 3 server)
  int p_AskBox();               // one update of the name box, drawn over whatever is below
  int p_AskAnswer(bool yes);
  bool p_AttractWorld(int game);  // attract mode plays the world's best run when it is here
  bool p_WatchWorldBytes(const std::vector<uint8_t>& bytes, int how, std::string& error);

  // ------------------------------------------------------------------------------------------
  // [SECTION] Badges (frontend/badges.cpp)
  // ------------------------------------------------------------------------------------------
  float m_BadgesScroll = 0, m_BadgesScrollTarget = 0;

  std::string p_BadgeID(int n);
  std::string p_BadgeName(int n);
  int p_ShowBadges();
  int p_BadgesBox();

  // ------------------------------------------------------------------------------------------
  // [SECTION] Particles, object pools and scenery (services/particles.cpp, services/scenery.cpp)
  // ------------------------------------------------------------------------------------------
  int m_ParticleLast = 250;
  int m_StarLast = 100;
  float m_HitX = 0, m_HitY = 0;

  float p_Rand(float lo, float hi);
  int p_FreeParticle();
  int p_AddParticle(int kind, float x, float y, float vx, float vy, int frame, int colour, int extraLife);
  int p_ThrowParticle(float x, float y, int kind, int colour, float angle, float speed);
  int p_Gimme(int points, float x, float y);
  int p_ResetParticles(int n);
  int p_DoParticles(float scale);
  int p_FreeObj(int last);
  int p_FreeObjB(int last);
  int p_ResetGrid();
  int p_ResetStars(int n);
  int p_DoStars(float dx, float dy);
  int p_DoGrass(float dx, float dy);
  int p_DoVortex(float dx, float dy);
  bool p_LinesCollide(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
  void wrapSpeck(int record);  // m_Stars element index; shared by the specks and the menu's snow

  // ------------------------------------------------------------------------------------------
  // [SECTION] Mini-games (games/*.cpp): each game declares its own operations here
  // ------------------------------------------------------------------------------------------
  // game A (games/a_field_raid.cpp)
  int p_LoadGame_A();
  int p_Game_A();
  int p_A_Make();
  // game B (games/b_swinging_platforms.cpp)
  int p_LoadGame_Bobby();
  int p_Game_Bobby();
  int p_Bobby_Build();             // builds the next, ten platforms longer chain
  int p_Bobby_Begin();             // steps of one update, in order
  int p_Bobby_Platforms();
  int p_Bobby_Puffs();
  int p_Bobby_Camera();
  int p_Bobby_Player();
  int p_Bobby_Fly();
  // The turning rule of games H, K, N and O (games/turning.cpp): the signed shortest turn from a
  // to b on the circular range lo..hi, truncated toward zero.
  static int m_WhichWayDoIGo(float a, float b, float lo, float hi);
  // game C (games/c_rolling_path.cpp)
  int p_LoadGame_Q();
  int p_Game_Q();
  int p_Q_Builder();             // builds the next path
  // game D (games/d_stealth_sabotage.cpp)
  int p_LoadGame_DarkNinja();
  int p_Game_DarkNinja();
  int p_Dark_More();             // starts a new level
  int p_Dark_Radar(float x, float y, float angle);  // draws a beam; 1 when it sees the player
  // game E (games/e_platform_errands.cpp)
  int p_LoadGame_Egg();
  int p_Game_Egg();
  int p_Egg_Prepare();           // seeds from the clock and builds the level
  int p_DrawEgg(float x, float y, int index, float phase, float tilt, int mark);
  // game F (games/f_dodging_swimmer.cpp)
  int p_LoadGame_Frantic();
  int p_Game_Frantic();
  int p_Frantic_Throw();         // launches one wave
  // game G (games/g_golf.cpp)
  int p_LoadGame_Golf();
  int p_Game_Golf();
  int p_Golf_MakeCourse();       // builds the next hole
  // game H (games/h_sheep_pen.cpp)
  int p_LoadGame_Wrangler();
  int p_Game_Wrangler();
  int p_Wrangler_Spread();       // scatters the sheep, resets the player and the clock
  // game I (games/i_chain_explosions.cpp)
  int p_LoadGame_I();
  int p_Game_I();
  int p_I_Prepare();             // starts a stage
  int p_iBurst(float x, float y, int count, int pattern);  // releases count + 1 shards
  // game J (games/j_robot_wrestling.cpp)
  int p_LoadGame_Judo();
  int p_Game_Judo();
  int p_Judo_Add();              // places one new robot
  float p_Judo_Wrap(float x);     // screen x of world x
  // game K (games/k_tethered_hook.cpp)
  int p_LoadGame_Kernal();
  int p_Game_Kernal();
  // game L (games/l_delayed_steering.cpp)
  int p_LoadGame_Lag();
  int p_Game_Lag();
  int p_Lag_Plus(int k);          // fills hazard record k with the next hazard
  // game M (games/m_dungeon_crawl.cpp)
  int p_LoadGame_Treasure();
  int p_Game_Treasure();
  int p_Treasure_Spawn();        // builds the next level
  int p_Treasure_Walk(int x, int y, int keyed);  // 1 when cell (x, y) is walkable
  // game N (games/n_tunnel_flight.cpp)
  int p_LoadGame_Nuke();
  int p_Game_Nuke();
  int p_Nuke_Build();            // digs the next tunnel and places the bird
  // game O (games/o_room_shooter.cpp)
  int p_LoadGame_Otakupunk();
  int p_Game_Otakupunk();
  int p_Otaku_Fill(int room);     // gives a room its crawlers
  int p_Otaku_Room(float x);      // the room a world x lies in
  // game P (games/p_crumbling_tiles.cpp)
  int p_LoadGame_Path();
  int p_Game_Path();
  int p_Path_Make();             // grows the next path from the creature's cell
  // game Q (games/q_floor_melting.cpp)
  int p_LoadGame_Alarming();
  int p_Game_Alarming();
  int p_Alarming_Level();        // builds the next level
  // game R (games/r_ball_smashing.cpp)
  int p_LoadGame_Rolly();
  int p_Game_Rolly();
  int p_Rolly_Balls();           // lays out the next rack
  int p_SmashBalls(float radius, int a, int b);  // collision of two ball records
  // game S (games/s_cave_shooter.cpp)
  int p_LoadGame_Space();
  int p_Game_Space();
  int p_Space_NextRow();         // scrolls the cave by one column
  int p_Space_At(float x, float y);  // kind of the block under a world point
  // game T (games/t_cave_flyer.cpp)
  int p_LoadGame_Thrusty();
  int p_Game_Thrusty();
  int p_Thrusty_Build();         // digs the next cave, resets the ship
  // game U (games/u_planet_shield.cpp)
  int p_LoadGame_U2();
  int p_Game_U2();
  // game V (games/v_swirl_shooter.cpp)
  int p_LoadGame_V();
  int p_Game_V();
  int p_Vortex_Throw();          // adds one enemy
  // game X (games/x_missile_defence.cpp)
  int p_LoadGame_Xplode();
  int p_Game_Xplode();
  int p_Xplode_Start();          // starts the next wave
  // game Y (games/y_match_three.cpp)
  int p_LoadGame_Y();
  int p_Game_Y();
  int p_Y_NewBatch();            // fills a fresh board and drops it in
  int p_Y_Check_B();             // one attempt at clearing lines from a fresh board
  int p_Y_All();                 // settle test and one gravity step
  int p_Y_Score();               // counts lines on a still board, adds them to the chain
  int p_Y_Murder();              // starts clearing every tile in a line
  int p_Y_Swap(int a, int b);    // two cells trade tiles and slide
  // game Z (games/z_parcel_sorting.cpp)
  int p_LoadGame_Zany();
  int p_Game_Zany();
  // game W (games/w_brick_breaker.cpp)
  int p_LoadGame_Wall();
  int p_Game_Wall();
  int p_More_Wall();               // pushes a new brick row in at the top
  int p_Fall_Wall(int n);          // closes the gap left by cleared row n
  float p_Wall_Bounce(float sign, float v);  // new magnitude of a bounced velocity component
};
