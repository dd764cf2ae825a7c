#pragma once
// The keyboard on the aquarium's windows: Esc closes the window in front through its
// own close button (so the locks are cleared exactly as a click would clear them),
// leaves viewing mode, or opens the menu when nothing is open; Tab moves a focus
// between the buttons that can be pressed, and Enter or Space presses it.
#include <vector>

#include "platform/core/world.h"
#include "platform/ui/ui.h"

namespace q::menu_keys {

// The window in front: the last active object, in drawing order under a canvas,
// that carries both a panel and an animator and is not closing. Null when none is open.
Object* front_window(World& world);

// True when Esc clicked something.
bool escape(World& world);

// The buttons Tab goes through, in drawing order: those of the window in front that
// are not covered by another of its pages or panels, or, with no window open, every
// live button that is not a full-screen drag area.
std::vector<Button*> focus_order(World& world);

// The button after `current` (before it when `backwards`), wrapping; the first (or
// last) when `current` is not in the order; null when there is nothing to focus.
Button* next_focus(World& world, const Button* current, bool backwards);

}  // namespace q::menu_keys
