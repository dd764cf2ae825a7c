#pragma once
// The desktop's own player-facing texts (notices, the house card, the share dialog),
// in both languages, read once at start from content/text/desktop.json.
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace q::desk {

class DesktopTexts {
 public:
  // Every key the desktop shows; the file must give each in both languages.
  static const std::vector<std::string>& keys();

  // Reads the file; false with *why set when it is missing or damaged, or lacks a key
  // or a language (the texts read so far are kept, a missing one shows its key).
  bool load(const std::string& path, std::string* why);
  // The text for `key` in Japanese or English; the key itself when there is none.
  const std::string& get(const std::string& key, bool japanese) const;

 private:
  std::map<std::string, std::pair<std::string, std::string>> texts_;  // key -> (ja, en)
  mutable std::map<std::string, std::string> missing_;
};

}  // namespace q::desk
