/*
 * Requests an interstitial and a banner from the ad service and shows the interstitial on demand.
 * Creation registers the callbacks before it makes the first two requests. A closed interstitial
 * is replaced at once, while the reload handler first waits for a connection. Both handlers set
 * is_close_interstitial, which tells RequestInterstitial to destroy the old interstitial before
 * loading the next.
 */
#include "state/ad_display.h"

namespace q {

AdRequest AdDisplayScript::make_request() const { return AdRequest{{"SIMULATOR", "自分のiPhoneのUDID"}}; }

void AdDisplayScript::on_create() {
  reShowCount = 0;
  // The network calls back later; a handle keeps a destroyed component from being reached.
  Ref<AdDisplayScript> self = ref_to(this);
  world().services().ads->set_events(AdBanner::Events{
      [] {},
      [self] {
        if (self) self->HandleAdReLoad();
      },
      [self] {
        if (self) self->HandleAdClosed();
      },
  });
  RequestInterstitial();
  RequestBanner();
}

void AdDisplayScript::RequestInterstitial() {
  AdBanner& ads = *world().services().ads;
  // The flag is cleared again below, so a further request does not destroy anything until a
  // handler has set it again.
  if (is_close_interstitial) ads.destroy_interstitial();
  request = make_request();
  ads.load_interstitial(request);
  has_interstitial = true;
  is_close_interstitial = false;
}

void AdDisplayScript::RequestBanner() {
  request = make_request();
  world().services().ads->request_banner(request);
  has_banner = true;
}

void AdDisplayScript::dest() {
  world().services().ads->destroy_banner();
  has_banner = false;
}

void AdDisplayScript::InterstitialShow() {
  AdBanner& ads = *world().services().ads;
  if (ads.interstitial_loaded()) {
    ads.show_interstitial();
    reShowCount = 0;
  } else if (reShowCount <= 9) {
    // Each retry raises the counter, from 0 up to 10, so an interstitial that stays unloaded is
    // checked eleven times, the last about a second after the first.
    invoke("InterstitialShow", 0.1f);
    ++reShowCount;
  } else {
    reShowCount = 0;  // about a second of waiting: give up this time
  }
}

void AdDisplayScript::HandleAdClosed() {
  is_close_interstitial = true;
  RequestInterstitial();
}

void AdDisplayScript::HandleAdReLoad() {
  is_close_interstitial = true;
  start_sequence("_waitConnect", _waitConnect());
}

Task AdDisplayScript::_waitConnect() {
  for (;;) {
    // The wait comes before the check, so even with a connection the next request is 30 seconds
    // away, which spaces out repeated failures.
    co_await seconds(30.0f);
    if (world().services().reachability->internet_reachable()) {
      RequestInterstitial();
      co_return;
    }
  }
}

void AdDisplayScript::describe(TypeBuilder<AdDisplayScript>& t) {
  t.readonly("interstitial", [](const AdDisplayScript& a) { return a.has_interstitial ? "created" : "none"; })
      .field("is_close_interstitial", &AdDisplayScript::is_close_interstitial)
      .field("reShowCount", &AdDisplayScript::reShowCount)
      .readonly("bannerView", [](const AdDisplayScript& a) { return a.has_banner ? "created" : "none"; })
      .method("RequestInterstitial", &AdDisplayScript::RequestInterstitial)
      .method("RequestBanner", &AdDisplayScript::RequestBanner)
      .method("dest", &AdDisplayScript::dest)
      .method("InterstitialShow", &AdDisplayScript::InterstitialShow)
      .method("HandleAdClosed", &AdDisplayScript::HandleAdClosed)
      .method("HandleAdReLoad", &AdDisplayScript::HandleAdReLoad);
}

}  // namespace q
