// settings.json from outside: any text read over the defaults. Every default stays,
// and what save() would write reads back the same, with nothing to say about it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto defaults = q::desk::Settings::defaults();
  q::desk::Settings s;
  s.values = defaults;
  std::vector<std::string> notes;
  q::desk::Settings::parse(text, "settings.json", s.values, &notes);
  for (const auto& [k, v] : defaults)
    if (s.values.find(k) == s.values.end()) std::abort();
  (void)s.reminders_on();
  (void)s.get("link_web_page");

  const std::string saved = nlohmann::json(s.values).dump(2);
  auto again = defaults;
  std::vector<std::string> none;
  q::desk::Settings::parse(saved, "settings.json", again, &none);
  if (again != s.values || !none.empty()) std::abort();
  return 0;
}
