// The save file itself from outside: any bytes as save.sqlite3 (and as its newest
// backup). Opening must end in a usable store: the file read, moved aside, or the
// game run from memory; reading every value and writing one more must work.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "platform/store/store.h"

namespace fs = std::filesystem;

namespace {
fs::path g_dir;

void write(const fs::path& p, const std::uint8_t* data, std::size_t size) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  q::set_log_sink([](std::string_view, std::string_view) {});
  std::string tmpl = (fs::temp_directory_path() / "quellory-fuzz-save-XXXXXX").string();
  if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
  g_dir = tmpl;
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(g_dir, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 65536) return 0;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(g_dir, ec)) fs::remove_all(e.path(), ec);
  const fs::path save = g_dir / "save.sqlite3";
  write(save, data, size);
  write(g_dir / "save.sqlite3.bak1", data, size / 2);
  std::string notice;
  auto store = q::SqliteStore::open(save.string(), &notice);
  for (const q::PrefEntry& e : store->entries()) (void)store->get_string(e.key);
  store->set_int("st_start01", 1);
  if (store->get_int("st_start01") != 1) std::abort();
  return 0;
}
