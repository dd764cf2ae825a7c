#pragma once
// Settings the build does not carry as literals: ad unit identifiers, the links the
// game opens, the cloud backend's keys, whether reminders are sent and the render
// scale ("auto" or a number, the one value that may be written as one), read from
// $XDG_CONFIG_HOME/quellory/settings.json (else ~/.config/quellory/settings.json).
// A missing file is written with the defaults. A damaged one (not a JSON object) is
// kept aside as settings.json.damaged-<stamp>, said once, and the defaults are used.
// Keys this game does not know are written back as they were. Values are never logged.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace q::desk {

struct Settings {
  std::map<std::string, std::string> values;
  std::string path;
  // Keys the game does not know whose values are not strings, as their JSON text:
  // written back unchanged, for whatever wrote them.
  std::map<std::string, std::string> kept;
  // One line for the player when load() found the file damaged, else "".
  std::string notice;

  // A value by key; the default when the file has none.
  std::string get(const std::string& key) const;
  // "reminders": on unless "off" (or false, no, 0).
  bool reminders_on() const;
  // "reward_card_seconds": how long the house card that stands in for a rewarded ad
  // stays before its reward, in seconds written as a string ("15", the default);
  // never under 5.
  float reward_card_seconds() const;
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
  // Reads the file's text over `values` (the defaults): each string value is taken;
  // another value of a key in `values` is left out with one line for *notes (`path`
  // names the file in them), one of an unknown key goes to *kept when given. False
  // when the text is not a JSON object at all. No file system, no log: what load()
  // does with the text.
  static bool parse(std::string_view text, const std::string& path, std::map<std::string, std::string>& values,
                    std::vector<std::string>* notes, std::map<std::string, std::string>* kept = nullptr);
  // Writes every value, and the kept ones, to the file it was read from; a failure
  // logs one line.
  void save() const;
  static std::map<std::string, std::string> defaults();
};

// $XDG_CONFIG_HOME/quellory when that is an absolute path, else ~/.config/quellory
// (the account's home when HOME is unset or relative); "" when there is no home.
std::string config_dir();

// `dir` as an absolute, tidy path (the working folder's when relative), so every
// path built from it later means the same folder.
std::string absolute_folder(const std::string& dir);

}  // namespace q::desk
