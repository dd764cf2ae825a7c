/*
 * Reads a JSON file of two-language texts into a table and answers lookups from it. load() fills
 * the table and then checks it against keys(), so a gap is reported when the file is read and not
 * when the text is due on screen. get() needs no successful load: what it cannot find it shows as
 * the key.
 */
#include "services/texts.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace q::desk {

const std::vector<std::string>& DesktopTexts::keys() {
  static const std::vector<std::string> k = {"screenshot_saved",
                                             "quit_hint",
                                             "banner",
                                             "card_video_title",
                                             "card_gift_title",
                                             "card_title",
                                             "card_line1",
                                             "card_line2",
                                             "card_reward_title",
                                             "card_reward_wait",
                                             "card_reward_done",
                                             "no_link",
                                             "no_browser",
                                             "close",
                                             "open_folder",
                                             "open_link"};
  return k;
}

bool DesktopTexts::load(const std::string& path, std::string* why) {
  std::ifstream in(path);
  if (!in) {
    *why = "cannot read " + path;
    return false;
  }
  // With exceptions off, a syntax error yields a discarded value, which fails is_object() just as
  // a valid array or number does.
  auto j = nlohmann::json::parse(in, nullptr, false);
  if (!j.is_object()) {
    *why = path + " is not a JSON object";
    return false;
  }
  for (auto& [key, v] : j.items()) {
    if (!v.is_object()) continue;
    // A language that is absent or not a string becomes "", which the check below counts as
    // lacking.
    auto str = [&](const char* lang) {
      auto it = v.find(lang);
      return it != v.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    texts_[key] = {str("ja"), str("en")};
  }
  std::string lacking;
  for (const std::string& k : keys()) {
    auto it = texts_.find(k);
    if (it == texts_.end() || it->second.first.empty() || it->second.second.empty()) lacking += " " + k;
  }
  if (!lacking.empty()) {
    *why = path + " lacks a Japanese or English text for:" + lacking;
    return false;
  }
  return true;
}

const std::string& DesktopTexts::get(const std::string& key, bool japanese) const {
  auto it = texts_.find(key);
  if (it != texts_.end()) {
    const std::string& s = japanese ? it->second.first : it->second.second;
    if (!s.empty()) return s;
  }
  // The result is a reference, and `key` may be a temporary of the caller, so the key is stored
  // first. emplace() keeps an entry that is already there, and map entries do not move when others
  // are added.
  return missing_.emplace(key, key).first->second;
}

}  // namespace q::desk
