// The entry points of the browser backend, for web/main.cpp. The game itself only ever calls the
// framework operations of platform/framework.h.
#pragma once

#include "platform/framework.h"

// Makes the WebGL2 context on the page's canvas, the renderer and the input listeners (the sound
// device follows the player's first key, click or touch). Tells the page (and the console) why and
// returns false when there is no WebGL2.
bool OpenWebCanvas();

// Creates the application and hands it to the browser's frame loop; returns at once.
void RunWebLoop(c_App& app);

// Work the page does once per frame outside the game's update and draw (the world board's
// network), before the frame's saves go to IndexedDB. Must return within microseconds when there
// is nothing to do.
void SetWebFrameChores(void (*chores)());

// Something outside the game's own saves changed the save folder (the world board's files): it is
// written to IndexedDB after this frame.
void SaveFolderChanged();
