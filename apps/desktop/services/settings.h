#pragma once
// Settings the build does not carry as literals: ad unit identifiers, the links the
// game opens, the cloud backend's keys, whether reminders are sent and the render
// scale ("auto" or a number, the one value that may be written as one), read from
// $XDG_CONFIG_HOME/quellory/settings.json (else ~/.config/quellory/settings.json).
// A missing file is written with the defaults; a damaged one logs one line and the
// defaults are used. Values are never logged.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace q::desk {

struct Settings {
  std::map<std::string, std::string> values;
  std::string path;

  // A value by key; the default when the file has none.
  std::string get(const std::string& key) const;
  // "reminders": on unless "off" (or false, no, 0).
  bool reminders_on() const;
  static Settings load();
  // Reads the file's text over `values` (the defaults): each string value is taken,
  // anything else left out, one line for *notes about each fault (`path` names the
  // file in them). No file system, no log: what load() does with the text.
  static void parse(std::string_view text, const std::string& path, std::map<std::string, std::string>& values,
                    std::vector<std::string>* notes);
  // Writes every value to the file it was read from; a failure logs one line.
  void save() const;
  static std::map<std::string, std::string> defaults();
};

// $XDG_CONFIG_HOME/quellory, else ~/.config/quellory.
std::string config_dir();

}  // namespace q::desk
