// A watch on the game's random generator, for tests: it bounds the work of one update, since a
// placement that can never fit would draw numbers forever.
#pragma once

// Every draw of `Rnd` is counted. Once `limit` more numbers have been drawn after this call,
// `onExceeded` runs (a test throws from it); a limit of 0 switches the watch off.
void WatchRnd(unsigned long long limit, void (*onExceeded)());
