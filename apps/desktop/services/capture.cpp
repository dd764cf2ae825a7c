/*
 * Reads the current framebuffer back through OpenGL, makes it opaque and writes it as a PNG, so a
 * GL context must be current.
 */
#include "services/capture.h"

#include <epoxy/gl.h>

#include <filesystem>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb.h"

#include "platform/core/log.h"

namespace q::desk {

bool write_framebuffer_png(const std::string& path, int w, int h) {
  if (w <= 0 || h <= 0) return false;
  std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;  // the window is opaque
  std::error_code ec;
  std::filesystem::path p(path);
  // With ec this does not throw; a folder that could not be made surfaces as the failed write
  // below.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  // glReadPixels returns the bottom row first, PNG stores the top first; the setting is global and
  // stays on.
  stbi_flip_vertically_on_write(1);
  if (!stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4)) {
    log_line("capture", "cannot write the screenshot " + path);
    return false;
  }
  return true;
}

}  // namespace q::desk
