#pragma once
// The --script driver: the runner's command player, hosted by the real window.
// Each script frame is one frame of the window at a fixed 60 frames per second, and
// the wall clock moves with those frames (from the system's time at the start,
// shifted by the script's "clock" commands), so a script plays as it would at real
// time however fast its frames run. Most frames are not drawn (Game::set_scripted).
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
