/*
 * Takes pictures of the screen through the capture service and waits for each file to appear
 * before noting it in the journal. There are two paths: Shoot() is guarded by isShoot, ends in the
 * share sheet and hands control back through finish(), while level_photo() leaves that flag alone
 * and shares nothing. Both ask for a path built from GetImgPath() and CreateScreenshotsFileName(),
 * then test once per frame whether the file exists, giving up after wait_limit seconds.
 */
#include "capture/CaptureAndShareImage.h"

#include "platform/clock/clock.h"
#include "platform/core/log.h"
#include "platform/services/services.h"
#include "state/aquarium_control.h"
#include "state/journal.h"

namespace q {

namespace {
constexpr float kNoticeSeconds = 3.0f;
}

void CaptureAndShareImage::on_start() { haichi = ref_to(object().get<AquariumControl>()); }

// Without a capture service the folder part is empty and only the slash remains.
std::string CaptureAndShareImage::GetImgPath() const {
  ScreenCapture* c = world().links().services ? world().services().capture : nullptr;
  return (c ? c->folder() : std::string()) + "/";
}

// The local time to the millisecond, 24-hour clock, so names sort by time; a name
// that is taken gets a counter instead of overwriting the older picture.
std::string CaptureAndShareImage::CreateScreenshotsFileName() const {
  const std::string stem = format_compact(world().clock().now());
  ScreenCapture* c = world().links().services ? world().services().capture : nullptr;
  std::string name = stem + EXTENSION;
  // The counter starts at 2: if the stem's plain name exists, the next tries end in "_2.png", then
  // "_3.png". Without a capture service nothing is checked and the plain name is used.
  for (int n = 2; c && c->exists(GetImgPath() + name); ++n) name = stem + "_" + std::to_string(n) + EXTENSION;
  return name;
}

// isShoot goes up before the sequence starts, so a second call does nothing until finish() clears
// it. fileName must also be set first, because the sequence builds its path from it.
void CaptureAndShareImage::Shoot() {
  if (isShoot) return;
  isShoot = true;
  fileName = CreateScreenshotsFileName();
  start_sequence("CaptureImageWriteWaiting", CaptureImageWriteWaiting());
}

// Both ways out of this sequence go through finish(); a new exit that skipped it would leave
// isShoot set and block later shots.
Task CaptureAndShareImage::CaptureImageWriteWaiting() {
  co_await end_of_frame();
  Services* s = world().links().services;
  const std::string path = GetImgPath() + fileName;
  if (s && s->capture) s->capture->capture(path);
  co_await end_of_frame();
  const double asked = world().time_precise();
  // A missing service also keeps this loop going, so that case too is reported only after the full
  // wait_limit.
  while (!(s && s->capture && s->capture->exists(path))) {
    if (world().time_precise() - asked >= wait_limit) {
      log_line("capture", s && s->capture ? "the photo " + path + " was not written within " +
                                                std::to_string(static_cast<int>(wait_limit)) +
                                                " s; check that the data folder is writable and has room"
                                          : std::string("there is no screen capture service; no photo was taken"));
      if (Object* o = shot_failed.get()) {
        o->set_active(true);
        // A hide still pending from an earlier failure would cut the new notice short.
        cancel_invoke("shot_failed_f");
        invoke("shot_failed_f", kNoticeSeconds);
      }
      finish();
      co_return;
    }
    co_await end_of_frame();
  }
  // Reached only once the file exists, so neither the journal nor the share sheet is given a
  // picture that was not written.
  journal::note(world(), journal::kPhoto, 0.0, path);
  if (s && s->share) s->share->open("Quellory", s->settings ? s->settings->get("link_web_page") : std::string(), path);
  finish();
}

void CaptureAndShareImage::level_photo(std::function<void()> then) { start_sequence(LevelPhoto(std::move(then))); }

// The frame is asked for now; `then` (the level-up window) comes only after the next
// frame has been drawn, so the window is never in the picture.
Task CaptureAndShareImage::LevelPhoto(std::function<void()> then) {
  Services* s = world().links().services;
  // With no capture service the callback still runs, so the caller is not left waiting for a
  // photo.
  if (!s || !s->capture) {
    if (then) then();
    co_return;
  }
  const std::string path = GetImgPath() + CreateScreenshotsFileName();
  s->capture->capture(path);
  co_await end_of_frame();
  co_await end_of_frame();
  // The callback does not wait for the file: a slow or failed write delays only the journal note.
  if (then) then();
  const double asked = world().time_precise();
  while (!s->capture->exists(path)) {
    if (world().time_precise() - asked >= wait_limit) {
      log_line("capture",
               "the level-up photo " + path + " was not written; check that the data folder is writable and has room");
      co_return;
    }
    co_await end_of_frame();
  }
  journal::note(world(), journal::kPhoto, 0.0, path);
}

void CaptureAndShareImage::finish() {
  if (AquariumControl* h = haichi.get()) h->call("cap_t");
  isShoot = false;
}

void CaptureAndShareImage::shot_failed_f() {
  if (Object* o = shot_failed.get()) o->set_active(false);
}

void CaptureAndShareImage::describe(TypeBuilder<CaptureAndShareImage>& t) {
  t.field("fileName", &CaptureAndShareImage::fileName)
      .field("isShoot", &CaptureAndShareImage::isShoot)
      .field("wait_limit", &CaptureAndShareImage::wait_limit)
      .field("shot_failed", &CaptureAndShareImage::shot_failed);
  t.method("Shoot", &CaptureAndShareImage::Shoot).method("shot_failed_f", &CaptureAndShareImage::shot_failed_f);
}

}  // namespace q
