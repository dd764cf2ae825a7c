#pragma once
// A button on the settings page that steps one of the player's settings through its
// choices ("100", "125", "150" ...) and shows the current one on its label, as
// "Text size: 125 %". The settings belong to this computer, not to the save, so they
// go through the build settings (settings.json on the desktop), which apply them.
// Changing the language shows every sign of the scene in the new one at once.
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/ui/ui.h"

namespace q {

class setting_choice : public Component {
 public:
  std::string key;
  std::vector<std::string> choices;
  std::string fallback;                         // the choice shown while the setting has none of them
  std::string title_en, title_ja;               // "Text size"
  std::vector<std::string> shown_en, shown_ja;  // one per choice: "125 %"
  Ref<Label> label;
  TemplateRef open_se;

  void on_start() override { show(); }
  void on_activate() override { show(); }
  void on_click() override;
  std::string current() const;
  void show();

  static void describe(TypeBuilder<setting_choice>& t);
};

}  // namespace q
