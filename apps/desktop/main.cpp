// quellory: the desktop game. Parses the command line, opens the window and plays.
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <SDL.h>

#include "game_loop.h"
#include "platform/store/save_lock.h"
#include "platform/store/store.h"
#include "render/render_scale.h"
#include "script.h"
#include "script_host.h"
#include "services/settings.h"
#include "state/journal.h"
#include "state/save_keys.h"

// The version comes from the project's CMake file alone.
#ifndef QUELLORY_VERSION
#error "QUELLORY_VERSION is set by apps/desktop/CMakeLists.txt"
#endif

namespace {

// The first part of what --help prints; the runner's commands and the window's own follow it. The
// text and the chain of option tests in main are kept in step by hand, so an option added to one
// needs adding to the other.
const char* kHelp = R"(usage: quellory [options]

Keep a whale shark in an aquarium.

options:
  --fullscreen | --windowed   start full screen or in a window (default: a 1280x720 window)
  --data-dir DIR              keep the save in DIR/save.sqlite3 (default: the XDG data folder)
  --lang NAME                 Japanese or English (default: from the locale)
  --script FILE               play a script of the runner's commands in the window (the
                              clock moving with its 1/60 s frames, most frames not drawn),
                              then go on playing unless the script quits; adds the commands
                              screenshot, window, mouse, key, expect-paused, expect-card,
                              expect-held-reminders, expect-view, expect-still-layer,
                              expect-ui-layer, pad, expect-focus and expect-pads (listed below)
  --content DIR               play the scenes of another content folder
  --render-scale auto|S       the 3D scene's share of the window's resolution, 0.5 to 1.0,
                              or auto to fit the frame to the display's refresh rate
                              (at half, see-through parts drawn more simply if need be)
                              (default: "render_scale" in settings.json, else auto; a
                              script plays at 1.0 unless this says otherwise)
  --export-save FILE          write a copy of the save to the new FILE and exit (safe while
                              the game runs)
  --export-journal FILE.csv   write the shark's history to the new FILE as CSV (a header
                              line, dates in local time) for spreadsheets, and exit (safe
                              while the game runs)
  --import-save FILE          take the saved game of FILE (its known values only) into a
                              fresh save, keep the current save beside it as a backup, and
                              exit (the game must not be running)
  --bench-frames N            after the script, run N frames and print the timing lines:
                              frames N median_ms X p99_ms Y max_ms Z peak_rss_mb M
                              passes_ms opaque A water B particles C upscale U ui D draw_calls K triangles T
  --bench-blank               with --bench-frames: also N frames that only clear and
                              swap, in turns with them; prints blank_median_ms and ratio,
                              the CPU time per frame of each kind, and the render scale
  --no-still-layer            draw every part every frame (to compare pictures)
  --seed N                    the world's random seed (default: from the clock), so two runs
                              of one script draw the same pictures
  --help, --version

keys: F11 full screen, F12 screenshot, Esc closes the window in front (or opens the menu),
      Tab and Shift+Tab move between buttons, Enter or Space presses the focused one.
pad:  any game controller SDL knows, plugged in at any time: the D-pad and left stick move
      the focus ring, A presses, B is Esc, Start opens the menu; over the aquarium the left
      stick moves a pointer that A taps with and the right stick turns the view; in the
      feeding scene the left stick steers the shark.

Closing the window sends the game to the background, then quits: the reminders after one
day and after two and a half days are handed to the desktop's user service manager
(systemd-run --user), or shown by the game while it runs where there is none. The
"Reminders" switch on the menu's music page, or "reminders": "off" in settings.json,
turns them off.
)";

// The first of the three variables that is set and not empty decides alone. Two letters are
// compared, so ja_JP.UTF-8 gives Japanese, while LC_ALL=fr_FR gives English even when LANG is
// ja_JP.UTF-8.
std::string language_from_locale() {
  for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* s = std::getenv(v);
    if (s && *s) return std::strncmp(s, "ja", 2) == 0 ? "Japanese" : "English";
  }
  return "English";
}

// Short and lower-case spellings become the full names; other text comes back unchanged, so
// Japanese and English pass straight through and an unknown name reaches opt.language as typed.
std::string language_name(std::string s) {
  if (s == "ja" || s == "jp" || s == "japanese") return "Japanese";
  if (s == "en" || s == "english") return "English";
  return s;
}

// Reads the history from a copy of the save, so a running game's file is never
// touched, and writes it to a new file; an existing file is never replaced.
bool export_journal(const std::string& save, const std::string& to, std::string* why) {
  std::error_code ec;
  // The process id in the name keeps two exports running at once off each other's copy. With ec
  // given, a missing temporary folder does not throw: the path comes back empty and the copy is
  // made in the current folder.
  const std::string copy = (std::filesystem::temp_directory_path(ec) /
                            ("quellory-journal-" + std::to_string(::getpid()) + ".sqlite3"))
                               .string();
  // SQLite may keep a write-ahead log and its shared-memory index beside a database, under the
  // same name with these endings, so they are removed with the copy. Removing a file that is not
  // there merely fails, which is ignored.
  auto remove_copy = [&] {
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((copy + suffix).c_str());
  };
  remove_copy();
  if (!q::export_save(save, copy, why)) return false;
  std::vector<q::JournalRow> rows;
  {
    // The inner scope lets go of the store before remove_copy deletes its files; rows is declared
    // outside so that it outlives the store.
    std::string notice;
    auto s = q::SqliteStore::open(copy, &notice);
    rows = s->journal();
  }
  remove_copy();
  const std::string csv = q::journal::to_csv(rows);
  // The x makes fopen fail with EEXIST when the file exists, in one step with creating it, so no
  // other program can slip a file in between a check and the open.
  std::FILE* f = std::fopen(to.c_str(), "wx");
  if (!f) {
    *why = errno == EEXIST ? to + " already exists; choose a new file name"
                           : "cannot write " + to + ": " + std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(csv.data(), 1, csv.size(), f) == csv.size();
  // fclose stands first so the file is closed even after a short write. It also flushes what stdio
  // still holds, so a full disk may show up only here, after fwrite reported success.
  if (std::fclose(f) != 0 || !written) {
    *why = "could not write all of " + to + ": " + std::strerror(errno);
    // Half a file could pass for a whole history, and would make the next try with the same name
    // stop at the exclusive open.
    std::remove(to.c_str());
    return false;
  }
  return true;
}

}  // namespace

// Parses the options, fills in the defaults, then does one job: an export, an import, or the game.
// Returns 2 for a bad command line, an unreadable script or a save lock it could not take, 1 when
// the work itself fails, and otherwise 0 or the status of the script or the interactive run.
int main(int argc, char** argv) {
  // Under a file-size limit a write that would grow a file past it fails with EFBIG,
  // which the save meets as a full disk; the default action would kill the game.
  std::signal(SIGXFSZ, SIG_IGN);
  q::desk::Game::note_process_start();
  q::desk::GameOptions opt;
  std::string script, lang, export_to, import_from, journal_to;
  long bench = 0;
  bool bench_blank = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Moves i on to the argument after the option, so the loop does not read it again as an
    // option. It is taken as it stands, even if it starts with dashes; only a missing one is
    // refused.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        std::cerr << "quellory: " << a << " needs a value (try --help)\n";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      std::cout
          << kHelp << "\nscript " << q::kScriptCommandsHelp << "\ncommands only the window has:\n"
          << "  screenshot FILE                   the next drawn frame as a PNG\n"
             "  window minimise|restore|focus-lost|focus-gained|close   a window event, as the desktop sends it\n"
             "  window size W H                   a resize to W x H points (the window manager decides)\n"
             "  mouse down|move|up X Y            a left-button mouse event at pixel (X, Y), as the desktop sends it\n"
             "  key esc|tab|shift-tab|enter|space a key press, as the desktop sends it; also backspace, delete,\n"
             "                                    left, right, home, end, and ctrl-a, with ctrl- and shift- before\n"
             "  pad connect | pad disconnect      plug a virtual game controller in or out; while it is in, the\n"
             "                                    pad's buttons and axes are played through it as a device's\n"
             "  pad button NAME                   a game controller's button (SDL's names: a, b, start, dpup ...)\n"
             "  pad axis NAME VALUE               a stick's axis (leftx, lefty, rightx, righty) at -1..1, +y down\n"
             "  expect-paused true|false          whether the app is in the background\n"
             "  expect-card true|false            whether a house card or the share dialog is up\n"
             "  expect-held-reminders N           the game itself holds N reminders (no service manager)\n"
             "  expect-view OBJECT                the last frame was drawn through that object's camera\n"
             "  expect-still-layer                the scene drawn over the still layer matches it drawn\n"
             "                                    part by part (within 1/255 but for a few edge pixels),\n"
             "                                    and the layer was kept, not drawn again\n"
             "  expect-ui-layer                   the UI put down from its layer matches it drawn element\n"
             "                                    by element (the same way), and the layer was kept\n"
             "  expect-focus OBJECT|none          the focus ring (Tab, the D-pad) is on that object's button\n"
             "  expect-pads N                     the window has N game controllers open\n";
      return 0;
    } else if (a == "--version") {
      std::cout << "quellory " << QUELLORY_VERSION << "\n";
      return 0;
    } else if (a == "--fullscreen") {
      opt.fullscreen = true;
      // Kept apart from the value so that an explicit --windowed can be told from no choice at
      // all.
      opt.fullscreen_given = true;
    } else if (a == "--windowed") {
      opt.fullscreen = false;
      opt.fullscreen_given = true;
    } else if (a == "--data-dir") {
      if (!value(opt.data_dir)) return 2;
    } else if (a == "--lang") {
      if (!value(lang)) return 2;
    } else if (a == "--render-scale") {
      if (!value(opt.render_scale)) return 2;
      std::string fault;
      // Called for its verdict alone: the text itself goes on in opt.render_scale, and a bad value
      // ends the run before a window opens.
      q::desk::RenderScale::parse(opt.render_scale, &fault);
      if (!fault.empty()) {
        std::cerr << "quellory: " << fault.substr(0, fault.find(';')) << " (try --help)\n";
        return 2;
      }
    } else if (a == "--no-still-layer") {
      opt.still_layer = false;
    } else if (a == "--seed") {
      if (!value(v)) return 2;
      char* end = nullptr;
      // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would
      // refuse a good seed.
      errno = 0;
      const unsigned long long n = std::strtoull(v.c_str(), &end, 10);
      // The digit test is needed because strtoull takes blanks and signs: -1 would come back as
      // 18446744073709551615. 12x stops with end at the x and is refused, as are 0 and
      // 18446744073709551616, which overflows.
      if (v.empty() || !std::isdigit(static_cast<unsigned char>(v[0])) || !end || *end || errno == ERANGE || n == 0) {
        std::cerr << "quellory: --seed wants a whole number from 1 up\n";
        return 2;
      }
      opt.seed = n;
    } else if (a == "--content") {
      if (!value(opt.content_dir)) return 2;
    } else if (a == "--export-save") {
      if (!value(export_to)) return 2;
    } else if (a == "--export-journal") {
      if (!value(journal_to)) return 2;
    } else if (a == "--import-save") {
      if (!value(import_from)) return 2;
    } else if (a == "--script") {
      if (!value(script)) return 2;
    } else if (a == "--bench-blank") {
      bench_blank = true;
    } else if (a == "--bench-frames") {
      if (!value(v)) return 2;
      char* end = nullptr;
      bench = std::strtol(v.c_str(), &end, 10);
      // No errno is needed: strtol clamps an overflowing number to the largest or smallest long,
      // which falls outside the range. Empty text gives 0 and is refused too. The upper limit also
      // lets bench fit the int that game.bench is given.
      if (!end || *end || bench < 1 || bench > 1000000) {
        std::cerr << "quellory: --bench-frames wants a whole number from 1 to 1000000\n";
        return 2;
      }
    } else {
      std::cerr << "quellory: unknown option " << a << " (try --help)\n";
      return 2;
    }
  }
  // A script's pictures must not depend on how fast the machine draws.
  if (!script.empty() && opt.render_scale.empty()) opt.render_scale = "1";
  // Content: the installed folder beside the binary (bin/../share/quellory/content),
  // else the build's own folder.
  if (opt.content_dir.empty()) {
    std::error_code ec;
    // /proc/self/exe links to the running binary, so the search does not depend on the current
    // folder or PATH. For /opt/q/bin/quellory the two parent steps give /opt/q, and the folder
    // looked for is /opt/q/share/quellory/content.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    auto installed = exe.parent_path().parent_path() / "share/quellory/content";
    // ec still holds the outcome of read_symlink here and is tested before exists overwrites it.
    // If there is no scenes folder, content_dir stays empty.
    if (!ec && std::filesystem::exists(installed / "scenes", ec)) opt.content_dir = installed.string();
  }
  if (opt.data_dir.empty()) opt.data_dir = std::filesystem::path(q::default_save_path()).parent_path().string();
  // Once, here: the save, its lock and the photos all build on it, and a relative one
  // would be taken relative again by whatever joins it to a path of its own.
  opt.data_dir = q::desk::absolute_folder(opt.data_dir);
  opt.language = lang.empty() ? language_from_locale() : language_name(lang);

  std::ifstream script_in;
  // Opened before the save is locked or a window appears, so a mistyped name costs nothing but
  // exit status 2.
  if (!script.empty()) {
    script_in.open(script);
    if (!script_in) {
      std::cerr << "quellory: cannot read script " << script << "\n";
      return 2;
    }
  }

  const std::string save_path = opt.data_dir + "/save.sqlite3";
  std::string why;
  // The one-shot jobs are tried in this order and each returns, so with several given only the
  // first runs. The exports do not take the save lock here, which lets them start beside a running
  // game; the import needs it.
  if (!export_to.empty()) {
    if (!q::export_save(save_path, export_to, &why)) {
      std::cerr << "quellory: " << why << "\n";
      return 1;
    }
    std::cout << "quellory: the save was copied to " << export_to << "\n";
    return 0;
  }
  if (!journal_to.empty()) {
    if (!export_journal(save_path, journal_to, &why)) {
      std::cerr << "quellory: " << why << "\n";
      return 1;
    }
    std::cout << "quellory: the shark's history was written to " << journal_to << "\n";
    return 0;
  }
  if (!import_from.empty()) {
    const auto lock = q::SaveLock::take(save_path, &why);
    std::string kept;
    std::vector<std::string> notes;
    // Without the lock import_save is not called, and why holds the reason from take; that case
    // returns 2, a failed import 1.
    if (!lock || !q::import_save(save_path, import_from, q::key::known(), &kept, &notes, &why)) {
      std::cerr << "quellory: " << why << "\n";
      return lock ? 1 : 2;
    }
    for (const std::string& n : notes) std::cout << "quellory: " << n << "\n";
    std::cout << "quellory: the saved game of " << import_from << " is now the save"
              << (kept.empty() ? std::string() : "; the one before is kept as " + kept) << "\n";
    return 0;
  }
  // One game per save: a second window would overwrite the first one's progress.
  const auto save_lock = q::SaveLock::take(save_path, &why);
  if (!save_lock) {
    std::cerr << "quellory: " << why << "\n";
    // A player who started it from a menu has no terminal; a script run has one.
    if (script.empty()) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Quellory", why.c_str(), nullptr);
    return 2;
  }
  q::desk::Game::install_signal_handlers();
  q::desk::Game game;
  if (!game.open(opt, &why)) {
    std::cerr << "quellory: " << why << "\n";
    return 1;
  }
  int status = 0;
  if (!script.empty()) {
    status = q::desk::play_desktop_script(game, script_in);
    // A script that ended the app (or failed) ends the run; otherwise play on.
    if (status != 0 || !game.app()) {
      // A script that ended the app with success still gets its benchmark; a failed one goes
      // straight to the end with its status.
      if (bench > 0 && status == 0) game.bench(static_cast<int>(bench), bench_blank);
      game.end_app(false);
      return status;
    }
  } else if (!game.launch(&why)) {
    std::cerr << "quellory: " << why << "\n";
    return 1;
  }
  // bench is above 0 only if --bench-frames was given, as the parser refuses 0. Such a run ends
  // here and does not reach the interactive loop.
  if (bench > 0) {
    game.bench(static_cast<int>(bench), bench_blank);
    std::cerr << "first_frame_ms " << game.first_frame_ms() << " first_game_frame_ms " << game.first_game_frame_ms()
              << "\n";
    // A signal during the run is the player leaving; otherwise the run just ends.
    if (game.quit_requested())
      game.leave();
    else
      game.end_app(true);
    return 0;
  }
  return game.run_interactive();
}
