#include "services/settings.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/services/services.h"

namespace q::desk {

std::string config_dir() {
  // A relative XDG_CONFIG_HOME counts as unset, as the XDG rules ask; a relative or
  // missing HOME gives way to the account's home, so the settings never follow the
  // folder the game was started in.
  const char* x = std::getenv("XDG_CONFIG_HOME");
  if (x && x[0] == '/') return std::string(x) + "/quellory";
  const char* h = std::getenv("HOME");
  if (!h || h[0] != '/') {
    const passwd* pw = ::getpwuid(::getuid());
    h = pw && pw->pw_dir && pw->pw_dir[0] == '/' ? pw->pw_dir : nullptr;
  }
  return h ? std::string(h) + "/.config/quellory" : std::string();
}

std::string absolute_folder(const std::string& dir) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(dir, ec);
  if (ec) return dir;
  std::string out = p.lexically_normal().string();
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

std::map<std::string, std::string> Settings::defaults() {
  // Placeholders that lead nowhere harmful; a release fills these in its settings file.
  return {
      {"ad_banner_unit", "house-banner"},
      {"ad_interstitial_unit", "house-interstitial"},
      {"ad2_app_key", "house"},
      {"video_placement", "house-video"},
      // Links are the release's to set; a link left empty hides its button.
      {"link_web_page", ""},
      {"link_developer", ""},
      {"link_privacy", ""},
      {"link_review", ""},
      {"link_other_apps", ""},
      {"link_store_1", ""},
      {"link_store_2", ""},
      {"link_store_3", ""},
      {"link_store_4", ""},
      {"link_store_5", ""},
      {"link_store_6", ""},
      {"link_store_7", ""},
      {"link_store_8", ""},
      {"link_store_9", ""},
      {"link_store_10", ""},
      {"cloud_application_key", ""},
      {"cloud_client_key", ""},
      // "off" stops the two reminders of a shark left alone.
      {"reminders", "on"},
      // What a rewarded ad costs the player on a phone, and so what the house card does.
      {"reward_card_seconds", "15"},
      // The 3D scene's share of the window's resolution: "auto" or 0.5 to 1.0.
      {"render_scale", "auto"},
      // The settings page.
      {"text_size", "100"},
      {"reduce_motion", "false"},
      {"show_numbers", "false"},
      {"language", "system"},
      {"music_volume", "100"},
      {"effects_volume", "100"},
      {"fullscreen", "false"},
  };
}

namespace {

bool is_bool(const std::string& v) { return v == "true" || v == "false"; }

bool is_percent(const std::string& v) {
  if (v.empty() || v.size() > 3) return false;
  for (char c : v)
    if (c < '0' || c > '9') return false;
  return std::stoi(v) <= 100;
}

}  // namespace

bool Settings::valid(const std::string& key, const std::string& value) {
  if (key == "text_size") return value == "100" || value == "125" || value == "150";
  if (key == "reduce_motion" || key == "show_numbers" || key == "fullscreen") return is_bool(value);
  if (key == "language") return value == "system" || value == "English" || value == "Japanese";
  if (key == "music_volume" || key == "effects_volume") return is_percent(value);
  return true;
}

void Settings::check_choices(std::vector<std::string>* notes) {
  const auto d = defaults();
  for (auto& [k, v] : values) {
    if (valid(k, v)) continue;
    const std::string& fallback = d.at(k);
    notes->push_back("setting \"" + k + "\" in " + path + " has no valid value; using " + fallback);
    v = fallback;
  }
}

namespace {
std::string choice(const Settings& s, const std::string& key) {
  std::string v = s.get(key);
  return Settings::valid(key, v) ? v : Settings::defaults().at(key);
}
}  // namespace

int Settings::text_size() const { return std::stoi(choice(*this, "text_size")); }
bool Settings::reduce_motion() const { return choice(*this, "reduce_motion") == "true"; }
bool Settings::show_numbers() const { return choice(*this, "show_numbers") == "true"; }
std::string Settings::language() const { return choice(*this, "language"); }
int Settings::music_volume() const { return std::stoi(choice(*this, "music_volume")); }
int Settings::effects_volume() const { return std::stoi(choice(*this, "effects_volume")); }
bool Settings::fullscreen() const { return choice(*this, "fullscreen") == "true"; }

std::string Settings::get(const std::string& key) const {
  auto it = values.find(key);
  // Earlier builds wrote placeholder links on example.org into new settings files:
  // those are no page of ours, so they read as unset.
  if (it != values.end() && key.rfind("link_", 0) == 0 && it->second.rfind("https://example.org", 0) == 0) return {};
  if (it != values.end()) return it->second;
  auto d = defaults();
  auto jt = d.find(key);
  return jt != d.end() ? jt->second : std::string();
}

bool Settings::reminders_on() const { return !setting_off(get("reminders")); }

float Settings::reward_card_seconds() const {
  constexpr float kDefault = 15, kLeast = 5;
  const std::string v = get("reward_card_seconds");
  char* end = nullptr;
  const float f = std::strtof(v.c_str(), &end);
  if (v.empty() || end != v.c_str() + v.size() || !std::isfinite(f)) return kDefault;
  return std::max(kLeast, f);
}

void Settings::save() const {
  if (path.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  // A whole new file, then a rename, so a crash never leaves half a settings file.
  const std::string tmp = path + ".new";
  {
    nlohmann::json j(values);
    for (const auto& [k, raw] : kept)
      if (!j.contains(k)) j[k] = nlohmann::json::parse(raw, nullptr, false);
    std::ofstream out(tmp, std::ios::trunc);
    out << j.dump(2) << "\n";
    if (!out.flush()) {
      log_line("settings", "could not write " + path + "; the change holds for this run only");
      return;
    }
  }
  std::filesystem::rename(tmp, path, ec);
  if (ec) log_line("settings", "could not write " + path + "; the change holds for this run only");
}

bool Settings::parse(std::string_view text, const std::string& path, std::map<std::string, std::string>& values,
                     std::vector<std::string>* notes, std::map<std::string, std::string>* kept) {
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) {
    notes->push_back(path + " is not a JSON object; using the defaults (fix or delete the file)");
    return false;
  }
  for (auto& [k, v] : j.items()) {
    if (v.is_string())
      values[k] = v.get<std::string>();
    else if (k == "render_scale" && v.is_number())
      values[k] = nlohmann::json(v.get<double>()).dump();  // the one setting that is a number
    else if (kept && values.find(k) == values.end())
      (*kept)[k] = v.dump();
    else
      notes->push_back("setting \"" + k + "\" in " + path + " is not a string; ignored");
  }
  return true;
}

namespace {

// Moves a damaged settings file to <path>.damaged-<YYYYmmdd-HHMMSS>[-N], never over
// another file; the new name, or "" when it could not be moved.
std::string keep_aside(const std::string& path) {
  const std::time_t t = std::time(nullptr);
  std::tm lt{};
  char stamp[32] = "unknown";
  if (localtime_r(&t, &lt) != nullptr) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &lt);
  const std::string base = path + ".damaged-" + stamp;
  for (int n = 1; n < 100; ++n) {
    const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
    std::error_code ec;
    if (std::filesystem::exists(name, ec) || ec) continue;
    std::filesystem::rename(path, name, ec);
    return ec ? std::string() : name;
  }
  return {};
}

}  // namespace

Settings Settings::load() {
  Settings s;
  s.values = defaults();
  if (config_dir().empty()) {
    log_line("settings", "no home folder to keep settings.json in; the defaults hold for this run");
    return s;
  }
  s.path = config_dir() + "/settings.json";
  std::ifstream in(s.path);
  if (!in) {
    std::error_code ec;
    std::filesystem::create_directories(config_dir(), ec);
    std::ofstream out(s.path);
    if (out) out << nlohmann::json(s.values).dump(2) << "\n";
    return s;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::vector<std::string> notes;
  if (!parse(text, s.path, s.values, &notes, &s.kept)) {
    // Kept for the player to mend, so that the next switch flipped does not write
    // the defaults over it.
    const std::string aside = keep_aside(s.path);
    s.notice = aside.empty() ? s.path +
                                   " is damaged and could not be kept aside; the defaults are used and "
                                   "changes of settings hold for this run only"
                             : s.path + " was damaged; it was kept as " + aside + " and the defaults are used";
    log_line("settings", s.notice);
    if (aside.empty())
      s.path.clear();  // never written over
    else
      s.save();
    return s;
  }
  s.check_choices(&notes);
  for (const std::string& n : notes) log_line("settings", n);
  return s;
}

}  // namespace q::desk
