#pragma once
// A throwaway content folder, a log capture and a component that records its hooks,
// for the loader tests.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/content/content.h"
#include "platform/core/log.h"
#include "platform/ui/ui.h"
#include "support/log_capture.h"

namespace q::test {

class TempContent {
 public:
  TempContent() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "quellory-content-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) != nullptr) path_ = tmpl;
    std::filesystem::create_directories(path_ / "scenes");
    std::filesystem::create_directories(path_ / "templates");
    std::filesystem::create_directories(path_ / "audio");
  }
  ~TempContent() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempContent(const TempContent&) = delete;
  TempContent& operator=(const TempContent&) = delete;

  // rel like "scenes/a.json"
  void write(const std::string& rel, const std::string& text) const {
    std::ofstream(path_ / rel, std::ios::binary | std::ios::trunc) << text;
  }
  const std::filesystem::path& path() const { return path_; }
  // How messages show a file of this folder.
  std::string shown(const std::string& rel) const { return path_.filename().string() + "/" + rel; }

 private:
  std::filesystem::path path_;
};

inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

// Records its creation and first-frame steps, with what its references point at.
class Probe : public Component {
 public:
  std::string id;
  int count = 0;
  Ref<Object> target;
  Ref<Label> text;
  TemplateRef spawn;
  std::string call;  // a method named in content, as a button's action is

  void ping() {}
  void on_create() override {
    journal().push_back("create " + id + (target ? " target=" + object_path(target.get()) : ""));
  }
  void on_start() override { journal().push_back("start " + id); }
  static void describe(TypeBuilder<Probe>& t) {
    t.field("id", &Probe::id)
        .field("count", &Probe::count)
        .field("target", &Probe::target)
        .field("text", &Probe::text)
        .field("spawn", &Probe::spawn)
        .method_name("call", &Probe::call);
    t.method("ping", &Probe::ping);
  }
};

inline void register_test_components() {
  register_platform_components();
  registry().add<Probe>("test_probe");
}

}  // namespace q::test
