// The lines a finished replay prints: the game played last with its score, and a fingerprint of
// the state string, so two runs of one replay can be compared at a glance.
#pragma once

#include <string>

#include "app/app.h"

std::string ReplaySummary(c_MyApp& app);
