#pragma once
// The --script driver: the runner's command player, hosted by the real window.
// Each script frame is one frame of the window at a fixed 60 frames per second;
// the wall clock is the system's, shifted by the script's "clock" commands.
// Adds "screenshot FILE" (the next drawn frame as a PNG), "window minimise|restore|
// focus-lost|focus-gained" (a window event through the real event queue), "mouse
// down|move|up X Y" (a left-button mouse event through the same queue), "expect-paused
// true|false" and "expect-view OBJECT" (the last frame was drawn through that
// object's camera).
#include <iosfwd>

namespace q::desk {

class Game;

// Plays the script; 0 when every line held, 1 at the first failing line.
int play_desktop_script(Game& game, std::istream& script);

}  // namespace q::desk
