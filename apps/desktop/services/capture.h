#pragma once
// Screen capture: the GL back buffer of the frame just drawn, written as a PNG.
#include <string>

namespace q::desk {

// Reads w x h pixels of the current framebuffer and writes them to path; false
// (after one log line) when the file cannot be written. Folders are made as needed.
bool write_framebuffer_png(const std::string& path, int w, int h);

}  // namespace q::desk
