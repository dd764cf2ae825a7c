#pragma once
// Settings the build does not carry as literals: ad unit identifiers, the links the
// game opens, the cloud backend's keys and whether reminders are sent, read from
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
  // The player's own choices from the settings page, each read through valid():
  // a value that is not one of the key's choices reads as its default.
  int text_size() const;  // 100, 125 or 150 (percent)
  bool reduce_motion() const;
  bool show_numbers() const;
  std::string language() const;  // "system", "English" or "Japanese"
  int music_volume() const;      // 0..100
  int effects_volume() const;    // 0..100
  bool fullscreen() const;
  // Whether `value` is one of the choices of `key`. Keys with no rule (links, unit
  // ids, unknown keys) take any string.
  static bool valid(const std::string& key, const std::string& value);
  // Puts each choice that is not valid back to its default, one line in *notes for each.
  void check_choices(std::vector<std::string>* notes);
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
