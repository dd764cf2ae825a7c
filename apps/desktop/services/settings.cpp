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
      // The 3D scene's share of the window's resolution: "auto" or 0.5 to 1.0.
      {"render_scale", "auto"},
  };
}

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
    else if (k == "render_scale" && v.is_number())
      values[k] = nlohmann::json(v.get<double>()).dump();  // the one setting that is a number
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
  for (const std::string& n : notes) log_line("settings", n);
  return s;
}

}  // namespace q::desk
