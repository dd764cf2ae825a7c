// The desktop services.
//   1. spawning xdg-open
//   2. the services, one small class each
//   3. overlays: drawing and the pointer
#include "services/desktop_services.h"

#include <spawn.h>
#include <sys/wait.h>

#include <epoxy/gl.h>
#include <libnotify/notify.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>

#define STB_IMAGE_IMPLEMENTATION
#include "stb.h"

#include "platform/core/log.h"
#include "render/gl_util.h"
#include "render/text.h"
#include "render/ui_draw.h"
#include "services/cloud_file.h"
#include "services/settings.h"
#include "services/texts.h"
#include "services/user_timers.h"

extern char** environ;

namespace q::desk {

namespace {

// ---- 1. spawning xdg-open ----

bool spawn_open(const std::string& target, pid_t* started = nullptr) {
  if (target.empty()) return false;
  // Found in the absolute PATH entries only, never in the folder the game runs in.
  std::string prog = find_on_path("xdg-open");
  std::vector<char*> argv = {prog.data(), const_cast<char*>(target.c_str()), nullptr};
  pid_t pid = 0;
  int rc = prog.empty() ? ENOENT : posix_spawn(&pid, prog.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    log_line("browser", "xdg-open could not be started; install xdg-utils to open links and folders");
    return false;
  }
  if (started) *started = pid;
  return true;
}

bool default_route() {
  std::ifstream in("/proc/net/route");
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    char iface[64] = {0};
    unsigned dest = 1;
    if (std::sscanf(line.c_str(), "%63s %x", iface, &dest) == 2 && dest == 0 && std::string(iface) != "lo") return true;
  }
  return false;
}

const glm::vec4 kDeep{0.043f, 0.239f, 0.431f, 0.92f};
const glm::vec4 kCoral{1.0f, 0.541f, 0.396f, 1};
const glm::vec4 kText{0.96f, 0.95f, 0.91f, 1};

}  // namespace

bool is_web_link(const std::string& url) {
  auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  const std::string head = lower(url.substr(0, 8));
  const size_t host = head.rfind("http://", 0) == 0 ? 7 : head.rfind("https://", 0) == 0 ? 8 : 0;
  if (host == 0 || host >= url.size()) return false;
  // A host must follow, and nothing a command line or a terminal could take for more.
  if (url[host] == '/' || url[host] == '-') return false;
  return std::none_of(url.begin(), url.end(),
                      [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
}

// ---- 2. the services ----

struct DesktopServices::Impl {
  std::string data_dir;
  std::string language;
  Settings settings;
  Services bundle;
  std::deque<std::function<void()>> due;  // answers for the next update
  float time = 0;
  int reach_override = -1;
  bool paused = false;

  // Overlays.
  struct Card {
    enum Kind { Interstitial, Rewarded, Video, Interstitial2 } kind;
    float opened = 0;
    // A card in place of a rewarded ad: the reward is reported only once it has
    // been up for the whole countdown.
    bool rewarded = false;
    bool earned = false;
  };
  float reward_seconds = 15;
  std::function<bool()> reward_pending;
  std::vector<Card> cards;
  bool banner = false;
  struct Share {
    bool open = false;
    std::string caption, link, image;
    unsigned tex = 0;
    int w = 0, h = 0;
    float opened = 0;
  } share;
  std::string notice;
  float notice_until = 0;
  std::string capture_path;
  // Fade: out, load, in.
  float fade = 0, fade_speed = 0;
  std::string fade_scene;
  SceneFade::Loader loader;
  // Buttons of the overlays as drawn last frame.
  struct Hit {
    glm::vec2 c, half;
    std::function<void()> act;
  };
  std::vector<Hit> hits;
  int pressed = -1;

  std::string resolve(const std::string& p) const {
    if (p.empty() || p[0] == '/') return p;
    return data_dir + "/" + p;
  }

  // ---- the banner network ----
  struct Banner final : AdBanner {
    Impl& d;
    explicit Banner(Impl& i) : d(i) {}
    Events ev;
    enum { none, loading, loaded, shown } state = none;
    int generation = 0;
    void set_events(Events e) override { ev = std::move(e); }
    void request_banner(const AdRequest&) override { d.banner = true; }
    void destroy_banner() override { d.banner = false; }
    void load_interstitial(const AdRequest&) override {
      state = loading;
      int g = ++generation;
      // The house card is always there; it "loads" on the next frame.
      d.due.push_back([this, g] {
        if (g != generation || state != loading) return;
        state = loaded;
        if (ev.interstitial_loaded) ev.interstitial_loaded();
      });
    }
    void destroy_interstitial() override {
      ++generation;
      state = none;
    }
    bool interstitial_loaded() const override { return state == loaded; }
    void show_interstitial() override {
      if (state != loaded) return;
      state = shown;
      d.open_card(Card::Interstitial);
    }
    void closed() {
      if (state != shown) return;
      state = none;
      d.due.push_back([this] {
        if (ev.interstitial_closed) ev.interstitial_closed();
      });
    }
    bool finish(bool ok) {
      if (state != loading) return false;
      state = ok ? loaded : none;
      auto& f = ok ? ev.interstitial_loaded : ev.interstitial_failed;
      if (f) f();
      return true;
    }
  } ads{*this};

  // ---- the second network: events as strings to a named receiver ----
  struct Network2 final : AdNetwork2 {
    Impl& d;
    explicit Network2(Impl& i) : d(i) {}
    EventSink sink;
    std::string receiver;
    bool inter_ready = false, reward_ready = false;
    void set_event_sink(EventSink s) override { sink = std::move(s); }
    void start() override {}
    void set_receiver(const std::string& n) override { receiver = n; }
    void emit_later(const std::string& ev) {
      d.due.push_back([this, ev] { emit(ev); });
    }
    bool emit(const std::string& ev) {
      if (!sink || receiver.empty()) return false;
      sink(receiver, ev);
      return true;
    }
    // The house card is always there: a load is ready at once, and each load shows once.
    void load(bool& ready, const char* loaded) {
      ready = true;
      emit_later(loaded);
    }
    void show(bool& ready, Card::Kind card, const char* displayed) {
      if (!ready) return;
      ready = false;
      d.open_card(card);
      emit_later(displayed);
    }
    void preload_interstitial() override { load(inter_ready, "LOADEDINTER"); }
    void show_interstitial() override {
      // With a reward waiting on it, the card takes the time the network's ad would:
      // "DISPLAYEDINTER" (which pays the reward) comes when its countdown has run out.
      if (inter_ready && d.reward_pending && d.reward_pending()) {
        inter_ready = false;
        d.open_card(Card::Interstitial2, true);
        return;
      }
      show(inter_ready, Card::Interstitial2, "DISPLAYEDINTER");
    }
    void load_rewarded() override { load(reward_ready, "LOADEDREWARDED"); }
    void show_rewarded() override { show(reward_ready, Card::Rewarded, "DISPLAYEDREWARDED"); }
  } ads2{*this};

  struct Video final : VideoAds {
    Impl& d;
    explicit Video(Impl& i) : d(i) {}
    void show_direct_play() override { d.open_card(Card::Video); }
  } video{*this};

  struct Notify final : Notifications {
    Impl& d;
    explicit Notify(Impl& i) : d(i) {}
    struct Pending {
      Notification n;
      double due;
    };
    std::vector<Pending> pending;
    bool ready = false, failed = false;
    UserTimers timers;
    // Reminders go to the desktop's service manager, so they come also after the game
    // has closed; without one the game holds them while it runs.
    void schedule(const Notification& n) override {
      if (!d.settings.reminders_on()) return;
      if (timers.schedule(n.id, n.delay_seconds, n.title, n.message)) return;
      pending.push_back({n, d.time + n.delay_seconds});
    }
    void cancel_all() override {
      pending.clear();
      timers.cancel_all();
    }
    void update() {
      for (auto it = pending.begin(); it != pending.end();) {
        if (it->due > d.time) {
          ++it;
          continue;
        }
        show(it->n);
        it = pending.erase(it);
      }
    }
    void show(const Notification& n) {
      if (failed) return;
      if (!ready) ready = notify_init("Quellory");
      if (!ready) {
        failed = true;
        log_line("notify", "no notification service on this desktop; notifications are skipped");
        return;
      }
      NotifyNotification* nn = notify_notification_new(n.title.c_str(), n.message.c_str(), "quellory");
      GError* err = nullptr;
      if (!notify_notification_show(nn, &err)) {
        failed = true;
        log_line("notify", "the notification could not be shown; later ones are skipped");
        if (err) g_error_free(err);
      }
      g_object_unref(G_OBJECT(nn));
    }
    ~Notify() override {
      if (ready) notify_uninit();
    }
  } notifications{*this};

  struct ShareDlg final : ShareSheet {
    Impl& d;
    explicit ShareDlg(Impl& i) : d(i) {}
    void open(const std::string& caption, const std::string& link, const std::string& image) override {
      d.open_share(caption, link, image);
    }
  } share_sheet{*this};

  // A link that cannot be opened here says so in one line: no link set, or no
  // browser (xdg-open missing, or ending in failure).
  std::function<void(const std::string& text_key)> tell;
  std::vector<pid_t> opening;  // xdg-open runs for links, watched for a failure

  struct Browse final : Browser {
    Impl& d;
    explicit Browse(Impl& i) : d(i) {}
    void open(const std::string& url) override {
      if (url.empty()) {
        if (d.tell) d.tell("no_link");
        return;
      }
      // Links only to the web: anything else handed to xdg-open (a path, file:, a
      // program's own scheme) would open or run something on this machine.
      if (!is_web_link(url)) {
        log_line("browser", "only http:// and https:// links are opened");
        return;
      }
      pid_t pid = 0;
      if (spawn_open(url, &pid))
        d.opening.push_back(pid);
      else if (d.tell)
        d.tell("no_browser");
    }
    // Only a PNG that is a regular file directly in the data folder, by its full path,
    // so a name from the save can never open anything else or pass as an option.
    void open_file(const std::string& path) override {
      namespace fs = std::filesystem;
      std::error_code ec;
      const fs::path p = fs::weakly_canonical(fs::path(d.resolve(path)), ec);
      const fs::path folder = fs::weakly_canonical(fs::path(d.data_dir), ec);
      if (ec || p.extension() != ".png" || p.parent_path() != folder ||
          !fs::is_regular_file(fs::symlink_status(p, ec))) {
        log_line("browser", "only the game's own photos are opened; " + path + " is not one");
        return;
      }
      spawn_open(p.string());
    }
  } browser{*this};

  void reap_children() {
    int status = 0;
    for (pid_t pid; (pid = waitpid(-1, &status, WNOHANG)) > 0;) {
      auto it = std::find(opening.begin(), opening.end(), pid);
      if (it == opening.end()) continue;
      opening.erase(it);
      if ((!WIFEXITED(status) || WEXITSTATUS(status) != 0) && tell) tell("no_browser");
    }
  }

  struct Fade final : SceneFade {
    Impl& d;
    explicit Fade(Impl& i) : d(i) {}
    void set_loader(Loader l) override { d.loader = std::move(l); }
    void fade_and_load(const std::string& scene, float seconds) override {
      d.fade_scene = scene;
      d.fade_speed = 1.0f / std::max(0.05f, seconds);
      if (seconds <= 0) {
        d.fade = 1;
      }
    }
  } fade_svc{*this};

  // The store is read on a worker thread so a large or slow file never stalls a
  // frame; the answer is handed to the game from update(), on the main thread. The
  // worker owns nothing of the game's: quitting never waits for it, and a worker still
  // reading then just ends with the process.
  struct Cloud final : CloudQuery {
    Impl& d;
    explicit Cloud(Impl& i) : d(i) {}
    using Answer = CloudAnswer;
    struct Slot {
      std::mutex m;
      bool ready = false;
      Answer answer;
    };
    struct Asked {
      std::shared_ptr<Slot> slot;
      Done done;
    };
    std::vector<Asked> asked;
    void find(const CloudQueryRequest& q, Done done) override {
      auto slot = std::make_shared<Slot>();
      std::thread([slot, file = d.data_dir + "/cloud.json", q] {
        Answer a = read_cloud_file(file, q);
        std::lock_guard<std::mutex> lock(slot->m);
        slot->answer = std::move(a);
        slot->ready = true;
      }).detach();
      asked.push_back({std::move(slot), std::move(done)});
    }
    // Answers that are ready, in the order asked; a handler's new query waits for a later frame.
    void update() {
      std::vector<Asked> ready;
      for (auto it = asked.begin(); it != asked.end();) {
        std::unique_lock<std::mutex> lock(it->slot->m);
        if (it->slot->ready) {
          lock.unlock();
          ready.push_back(std::move(*it));
          it = asked.erase(it);
        } else {
          ++it;
        }
      }
      for (auto& r : ready) {
        Answer a = std::move(r.slot->answer);
        if (!a.why.empty()) log_line("cloud", a.why);
        if (r.done) r.done(a.records, a.error);
      }
    }
  } cloud{*this};

  // The language the settings page picked, else the one of --lang or the locale.
  struct Lang final : SystemLanguage {
    Impl& d;
    std::string n;
    explicit Lang(Impl& i) : d(i) {}
    std::string name() const override {
      const std::string l = d.settings.language();
      return l == "system" ? n : l;
    }
  } lang{*this};

  struct Reach final : Reachability {
    Impl& d;
    explicit Reach(Impl& i) : d(i) {}
    bool internet_reachable() const override { return d.reach_override >= 0 ? d.reach_override == 1 : default_route(); }
  } reach{*this};

  struct Touch final : MultiTouch {
    bool on = true;
    void set_enabled(bool e) override { on = e; }
  } touch;

  struct Capture final : ScreenCapture {
    Impl& d;
    explicit Capture(Impl& i) : d(i) {}
    void capture(const std::string& path) override { d.capture_path = d.resolve(path); }
    bool exists(const std::string& path) const override {
      std::error_code ec;
      return std::filesystem::exists(d.resolve(path), ec);
    }
    std::string folder() const override { return d.data_dir; }
  } capture{*this};

  // The links the game's buttons open, from the settings file.
  struct Links final : BuildSettings {
    Impl& d;
    explicit Links(Impl& i) : d(i) {}
    std::string get(const std::string& key) const override { return d.settings.get(key); }
    void put(const std::string& key, const std::string& value) override {
      d.settings.values[key] = value;
      d.settings.save();
      ++d.settings_changes;
    }
  } links{*this};

  int settings_changes = 0;

  explicit Impl(const Settings& s) : settings(s) {}

  void open_card(Card::Kind k, bool rewarded = false) { cards.push_back({k, time, rewarded}); }

  // The reward of a card whose countdown has run out.
  void count_down() {
    for (Card& c : cards)
      if (c.rewarded && !c.earned && time - c.opened >= reward_seconds) {
        c.earned = true;
        ads2.emit_later("DISPLAYEDINTER");
      }
  }

  void close_card() {
    if (cards.empty()) return;
    Card c = cards.back();
    cards.pop_back();
    switch (c.kind) {
      case Card::Interstitial: ads.closed(); break;
      case Card::Interstitial2:
        if (c.rewarded && !c.earned) {
          // Closed before the end: the rewarded ad was left, so no reward follows. The
          // house card is always there for the next time.
          ads2.emit_later("HIDDENREWARDED");
          ads2.inter_ready = true;
        } else {
          ads2.emit_later("HIDDENINTER");
        }
        break;
      case Card::Rewarded:
        ads2.emit_later("REWARDAPPROVEDINFO");
        ads2.emit_later("HIDDENREWARDED");
        break;
      case Card::Video: break;
    }
  }

  void open_share(const std::string& caption, const std::string& link, const std::string& image) {
    close_share();
    share.open = true;
    share.caption = caption;
    share.link = link;
    share.image = resolve(image);
    share.opened = time;
    share.tex = png_texture(share.image, &share.w, &share.h);
    if (share.tex == 0) log_line("share", "the picture " + share.image + " could not be read");
  }

  void close_share() {
    if (share.tex) glDeleteTextures(1, &share.tex);
    share = {};
  }
};

DesktopServices::DesktopServices(const Settings& settings, std::string data_dir, std::string language)
    : impl_(std::make_unique<Impl>(settings)) {
  Impl& d = *impl_;
  d.data_dir = std::move(data_dir);
  d.lang.n = std::move(language);
  d.reward_seconds = settings.reward_card_seconds();
  d.tell = [this](const std::string& key) { notice(say(key), 5); };
  Services& s = d.bundle;
  s.ads = &d.ads;
  s.ads2 = &d.ads2;
  s.video = &d.video;
  s.notifications = &d.notifications;
  s.share = &d.share_sheet;
  s.browser = &d.browser;
  s.fade = &d.fade_svc;
  s.cloud = &d.cloud;
  s.language = &d.lang;
  s.reachability = &d.reach;
  s.multitouch = &d.touch;
  s.capture = &d.capture;
  s.settings = &d.links;
}

DesktopServices::~DesktopServices() { impl_->close_share(); }

void DesktopServices::set_texts(const DesktopTexts* texts) { texts_ = texts; }

std::string DesktopServices::say(const std::string& key) const {
  return texts_ ? texts_->get(key, impl_->lang.is_japanese()) : key;
}

Services& DesktopServices::services() { return impl_->bundle; }
const Settings& DesktopServices::settings() const { return impl_->settings; }
int DesktopServices::settings_changes() const { return impl_->settings_changes; }
void DesktopServices::put_setting(const std::string& key, const std::string& value) { impl_->links.put(key, value); }
const std::string& DesktopServices::data_dir() const { return impl_->data_dir; }

void DesktopServices::update(float dt) {
  Impl& d = *impl_;
  d.time += dt;
  d.reap_children();
  // Answers asked for last frame; answers they ask for wait for the next one.
  auto now = std::move(d.due);
  d.due.clear();
  for (auto& f : now) f();
  d.count_down();
  d.cloud.update();
  d.notifications.update();
  // The fade: out, then the load, then back in.
  if (!d.fade_scene.empty()) {
    d.fade = std::min(1.0f, d.fade + dt * d.fade_speed);
    if (d.fade >= 1.0f) {
      std::string scene = std::move(d.fade_scene);
      d.fade_scene.clear();
      if (d.loader) d.loader(scene);
    }
  } else if (d.fade > 0) {
    d.fade = std::max(0.0f, d.fade - dt * std::max(1.0f, d.fade_speed));
  }
}

void DesktopServices::app_paused(bool paused) { impl_->paused = paused; }

void DesktopServices::set_reward_pending(std::function<bool()> pending) { impl_->reward_pending = std::move(pending); }

bool DesktopServices::modal() const { return !impl_->cards.empty() || impl_->share.open; }

bool DesktopServices::escape() {
  Impl& d = *impl_;
  if (d.share.open) {
    d.close_share();
    return true;
  }
  if (!d.cards.empty() && d.time - d.cards.back().opened >= 2.0f) {
    d.close_card();
    return true;
  }
  return !d.cards.empty();
}

bool DesktopServices::pointer(bool down, glm::vec2 px) {
  Impl& d = *impl_;
  if (!modal()) return false;
  int hit = -1;
  for (size_t i = 0; i < d.hits.size(); ++i) {
    glm::vec2 q = glm::abs(px - d.hits[i].c);
    if (q.x <= d.hits[i].half.x && q.y <= d.hits[i].half.y) hit = static_cast<int>(i);
  }
  if (down) {
    d.pressed = hit;
  } else {
    if (hit >= 0 && hit == d.pressed) {
      auto act = d.hits[static_cast<size_t>(hit)].act;
      d.pressed = -1;
      act();
    }
    d.pressed = -1;
  }
  return true;
}

void DesktopServices::notice(const std::string& line, float seconds) {
  impl_->notice = line;
  impl_->notice_until = impl_->time + seconds;
}

bool DesktopServices::take_capture_request(std::string* path) {
  if (impl_->capture_path.empty()) return false;
  *path = std::move(impl_->capture_path);
  impl_->capture_path.clear();
  return true;
}

bool DesktopServices::emit_ad2(const std::string& event) { return impl_->ads2.emit(event); }
bool DesktopServices::finish_interstitial_load(bool ok) { return impl_->ads.finish(ok); }
void DesktopServices::set_reachable_override(int s) { impl_->reach_override = s; }
int DesktopServices::held_reminders() const { return static_cast<int>(impl_->notifications.pending.size()); }

// ---- 3. overlays ----

void DesktopServices::draw(UiPainter& ui, TextCache& text, int w, int h) {
  Impl& d = *impl_;
  d.hits.clear();
  // The same fit as the game's canvas: the 1280x720 layout inside both the width and the height.
  const float k = std::min(w / 1280.0f, h / 720.0f);
  const glm::vec2 mid(w * 0.5f, h * 0.5f);
  auto button = [&](glm::vec2 c, glm::vec2 half, const std::string& label, glm::vec4 col, std::function<void()> act) {
    bool down = d.pressed == static_cast<int>(d.hits.size());
    glm::vec4 top = down ? glm::vec4(glm::vec3(col) * 0.82f, col.w) : col;
    ui.box(c + glm::vec2(0, down ? -1.5f * k : 0), half * (down ? 0.96f : 1.0f), std::min(16 * k, half.y), top,
           glm::vec4(glm::vec3(top) * 0.92f, top.w), glm::vec4(glm::mix(glm::vec3(col), glm::vec3(1), 0.5f), 1),
           1.5f * k);
    ui.text_at(label, c, static_cast<int>(24 * k), kText, 4, text);
    d.hits.push_back({c, half, std::move(act)});
  };

  if (d.banner && d.cards.empty()) {
    // The house banner: a slim card at the bottom edge.
    glm::vec2 c(mid.x, 30 * k);
    ui.box(c, {234 * k, 25 * k}, 12 * k, {0.08f, 0.33f, 0.52f, 0.9f}, {0.05f, 0.26f, 0.45f, 0.9f},
           {0.7f, 0.9f, 1, 0.6f}, 1.2f * k);
    ui.text_at(say("banner"), c, static_cast<int>(22 * k), {0.96f, 0.95f, 0.91f, 0.95f}, 4, text);
  }

  if (d.fade > 0) ui.full_screen({0.043f, 0.239f, 0.431f, std::clamp(d.fade, 0.0f, 1.0f)});

  if (!d.cards.empty()) {
    const Impl::Card& c = d.cards.back();
    float age = d.time - c.opened;
    float u = std::min(1.0f, age / 0.25f);
    ui.full_screen({0.02f, 0.12f, 0.24f, 0.75f * u});
    glm::vec2 half(420 * k * (0.94f + 0.06f * u), 250 * k * (0.94f + 0.06f * u));
    ui.box(mid, half, 24 * k, {0.08f, 0.36f, 0.58f, 0.97f * u}, {0.04f, 0.22f, 0.42f, 0.97f * u},
           {0.7f, 0.9f, 1, 0.7f * u}, 2 * k);
    std::string title = c.rewarded                       ? say("card_reward_title")
                        : c.kind == Impl::Card::Video    ? say("card_video_title")
                        : c.kind == Impl::Card::Rewarded ? say("card_gift_title")
                                                         : say("card_title");
    ui.text_at(title, mid + glm::vec2(0, 120 * k), static_cast<int>(44 * k), kText, 4, text);
    ui.text_at(say("card_line1"), mid + glm::vec2(0, 40 * k), static_cast<int>(22 * k), {0.9f, 0.94f, 0.96f, u}, 4,
               text);
    ui.text_at(say("card_line2"), mid + glm::vec2(0, 4 * k), static_cast<int>(22 * k), {0.9f, 0.94f, 0.96f, u}, 4,
               text);
    if (c.rewarded) {
      // The countdown: the seconds left in a soft ring, a gold line that fills, and
      // what the wait is for beneath it.
      const float left = std::max(0.0f, d.reward_seconds - age);
      const glm::vec2 ring = mid + glm::vec2(0, -58 * k);
      const glm::vec4 gold(1.0f, 0.835f, 0.31f, u), dim(0.043f, 0.239f, 0.431f, 0.6f * u);
      if (!c.earned)
        ui.box(ring, {32 * k, 32 * k}, 32 * k, dim, dim, glm::vec4(glm::vec3(gold), 0.5f * u), 2.5f * k, 1);
      const float share = c.earned ? 1.0f : std::clamp(age / d.reward_seconds, 0.0f, 1.0f);
      const float bar = 300 * k;
      const glm::vec2 line = ring + glm::vec2(0, -50 * k);
      ui.box(line, {bar * 0.5f, 3 * k}, 3 * k, dim, dim, dim, 0, 1);
      if (share > 0.02f)
        ui.box(line + glm::vec2(-bar * 0.5f * (1 - share), 0), {bar * share * 0.5f, 3 * k}, 3 * k, gold, gold, gold, 0,
               1);
      if (c.earned) {
        ui.text_at(say("card_reward_done"), ring, static_cast<int>(24 * k), gold, 4, text);
      } else {
        ui.text_at(std::to_string(static_cast<int>(std::ceil(left))), ring, static_cast<int>(32 * k), gold, 4, text);
        ui.text_at(say("card_reward_wait"), ring + glm::vec2(0, -80 * k), static_cast<int>(20 * k),
                   {0.9f, 0.94f, 0.96f, 0.85f * u}, 4, text);
      }
    }
    if (age >= 2.0f) {
      button(mid + glm::vec2(0, (c.rewarded ? -190 : -150) * k), {110 * k, 32 * k}, say("close"), kCoral,
             [&d] { d.close_card(); });
    } else if (!c.rewarded) {
      int left = static_cast<int>(std::ceil(2.0f - age));
      ui.text_at(std::to_string(left), mid + glm::vec2(0, -150 * k), static_cast<int>(28 * k),
                 {0.9f, 0.94f, 0.96f, 0.7f}, 4, text);
    }
  }

  if (d.share.open) {
    float u = std::min(1.0f, (d.time - d.share.opened) / 0.25f);
    ui.full_screen({0.02f, 0.12f, 0.24f, 0.6f * u});
    glm::vec2 half(460 * k, 300 * k);
    ui.box(mid, half, 24 * k, {0.08f, 0.36f, 0.58f, 0.97f}, {0.04f, 0.22f, 0.42f, 0.97f}, {0.7f, 0.9f, 1, 0.7f}, 2 * k);
    ui.text_at(d.share.caption, mid + glm::vec2(0, 250 * k), static_cast<int>(34 * k), kText, 4, text);
    if (d.share.tex) {
      float ph = 170 * k, pw = ph * d.share.w / std::max(1, d.share.h);
      ui.box(mid + glm::vec2(0, 50 * k), {pw + 6 * k, ph + 6 * k}, 8 * k, {0.9f, 0.95f, 0.96f, 1},
             {0.9f, 0.95f, 0.96f, 1}, {0.9f, 0.95f, 0.96f, 1}, 0);
      ui.image(d.share.tex, mid + glm::vec2(0, 50 * k), {pw, ph});
    }
    std::string folder = std::filesystem::path(d.share.image).parent_path().string();
    std::string link = d.share.link;
    // Without a link set for the build, the dialog shows none and offers none.
    const bool linked = !link.empty();
    if (linked)
      ui.text_at(d.share.link, mid + glm::vec2(0, -150 * k), static_cast<int>(22 * k), {0.85f, 0.93f, 1, 1}, 4, text);
    button(mid + glm::vec2(linked ? -290 * k : -150 * k, -230 * k), {130 * k, 32 * k}, say("open_folder"),
           {0.16f, 0.5f, 0.7f, 1}, [&d, folder] {
             if (!spawn_open(folder) && d.tell) d.tell("no_browser");
           });
    if (linked)
      button(mid + glm::vec2(0, -230 * k), {130 * k, 32 * k}, say("open_link"), {0.16f, 0.5f, 0.7f, 1},
             [&d, link] { d.browser.open(link); });
    button(mid + glm::vec2(linked ? 290 * k : 150 * k, -230 * k), {130 * k, 32 * k}, say("close"), kCoral,
           [&d] { d.close_share(); });
  }

  if (!d.notice.empty() && d.time < d.notice_until) {
    float a = std::min(1.0f, (d.notice_until - d.time) / 0.6f);
    int px = static_cast<int>(22 * k);
    // A long notice (a save's path) wraps inside the window instead of running off it.
    const int wrap = std::max(200, static_cast<int>(static_cast<float>(w) - 120 * k));
    float tw = std::min(static_cast<float>(text.measure(d.notice, px)), static_cast<float>(wrap));
    const float th = static_cast<float>(text.get(d.notice, px, true, wrap, 0).h);
    const float half_h = std::max(24 * k, th * 0.5f + 10 * k);
    // At the bottom centre, above the house banner while it shows: the top centre holds
    // the shark's name plate and the top corners the panels a player reads.
    const float above = d.banner && d.cards.empty() ? 63 * k : 20 * k;
    glm::vec2 c(mid.x, above + half_h);
    ui.box(c, {tw * 0.5f + 24 * k, half_h}, 16 * k, {kDeep.x, kDeep.y, kDeep.z, 0.9f * a},
           {kDeep.x, kDeep.y, kDeep.z, 0.9f * a}, {0.7f, 0.9f, 1, 0.6f * a}, 1.5f * k);
    ui.text_at(d.notice, c, px, {0.96f, 0.95f, 0.91f, a}, 4, text, wrap);
  }
}

}  // namespace q::desk
