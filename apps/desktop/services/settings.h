#pragma once
// Settings the build does not carry as literals: ad unit identifiers, the links the
// game opens, the cloud backend's keys and whether reminders are sent, read from
// $XDG_CONFIG_HOME/quellory/settings.json (else ~/.config/quellory/settings.json).
// A missing file is written with the defaults; a damaged one logs one line and the
// defaults are used. Values are never logged.
#include <map>
#include <string>

namespace q::desk {

struct Settings {
  std::map<std::string, std::string> values;
  std::string path;

  // A value by key; the default when the file has none.
  std::string get(const std::string& key) const;
  // "reminders": on unless "off" (or false, no, 0).
  bool reminders_on() const;
  static Settings load();
  // Writes every value to the file it was read from; a failure logs one line.
  void save() const;
  static std::map<std::string, std::string> defaults();
};

// $XDG_CONFIG_HOME/quellory, else ~/.config/quellory.
std::string config_dir();

}  // namespace q::desk
