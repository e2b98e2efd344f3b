// The score server's HTTP side: the routes of /api, the board cache and the upload limits.
#pragma once

#include <memory>
#include <string>

#include "server/settings.h"
#include "server/store.h"
#include "server/upload.h"

namespace zxserver {

// The rules every game is judged under here, and the demos' tapes, from the game's data folder.
// A game's rules fingerprint comes from its demo (which the build plays again whenever the game's
// behaviour changes) and a revision number in rules.cpp, bumped by hand when a change to a game
// leaves its demo alone.
KnownRuns LoadKnownRuns(const std::string& demoFolder, std::string& warnings);

// Serves until stopped (SIGINT / SIGTERM); false with a line when it cannot listen.
int Serve(const Settings& s, Store& store, const KnownRuns& known, const std::string& exe);

}  // namespace zxserver
