#include "services/settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/services/services.h"

namespace q::desk {

std::string config_dir() {
  const char* x = std::getenv("XDG_CONFIG_HOME");
  if (x && *x) return std::string(x) + "/quellory";
  const char* h = std::getenv("HOME");
  return std::string(h && *h ? h : ".") + "/.config/quellory";
}

std::map<std::string, std::string> Settings::defaults() {
  // Placeholders that lead nowhere harmful; a release fills these in its settings file.
  return {
      {"ad_banner_unit", "house-banner"},
      {"ad_interstitial_unit", "house-interstitial"},
      {"ad2_app_key", "house"},
      {"video_placement", "house-video"},
      {"link_web_page", "https://example.org/quellory"},
      {"link_developer", "https://example.org/"},
      {"link_privacy", "https://example.org/privacy"},
      {"link_review", "https://example.org/quellory/review"},
      {"link_other_apps", "https://example.org/apps"},
      {"link_store_1", "https://example.org/apps/1"},
      {"link_store_2", "https://example.org/apps/2"},
      {"link_store_3", "https://example.org/apps/3"},
      {"link_store_4", "https://example.org/apps/4"},
      {"link_store_5", "https://example.org/apps/5"},
      {"link_store_6", "https://example.org/apps/6"},
      {"link_store_7", "https://example.org/apps/7"},
      {"link_store_8", "https://example.org/apps/8"},
      {"link_store_9", "https://example.org/apps/9"},
      {"link_store_10", "https://example.org/apps/10"},
      {"cloud_application_key", ""},
      {"cloud_client_key", ""},
      // "off" stops the two reminders of a shark left alone.
      {"reminders", "on"},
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
  if (it != values.end()) return it->second;
  auto d = defaults();
  auto jt = d.find(key);
  return jt != d.end() ? jt->second : std::string();
}

bool Settings::reminders_on() const { return !setting_off(get("reminders")); }

void Settings::save() const {
  if (path.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  // A whole new file, then a rename, so a crash never leaves half a settings file.
  const std::string tmp = path + ".new";
  {
    std::ofstream out(tmp, std::ios::trunc);
    out << nlohmann::json(values).dump(2) << "\n";
    if (!out.flush()) {
      log_line("settings", "could not write " + path + "; the change holds for this run only");
      return;
    }
  }
  std::filesystem::rename(tmp, path, ec);
  if (ec) log_line("settings", "could not write " + path + "; the change holds for this run only");
}

void Settings::parse(std::string_view text, const std::string& path, std::map<std::string, std::string>& values,
                     std::vector<std::string>* notes) {
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) {
    notes->push_back(path + " is not a JSON object; using the defaults (fix or delete the file)");
    return;
  }
  for (auto& [k, v] : j.items()) {
    if (v.is_string())
      values[k] = v.get<std::string>();
    else
      notes->push_back("setting \"" + k + "\" in " + path + " is not a string; ignored");
  }
}

Settings Settings::load() {
  Settings s;
  s.values = defaults();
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
  std::vector<std::string> notes;
  parse(text, s.path, s.values, &notes);
  s.check_choices(&notes);
  for (const std::string& n : notes) log_line("settings", n);
  return s;
}

}  // namespace q::desk
