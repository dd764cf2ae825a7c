#pragma once
// The banner-and-interstitial ad component on the "score" object: one bottom banner,
// one interstitial kept loaded, reloaded after each showing or failure, and a show
// that waits briefly for an interstitial still loading.
#include "platform/core/world.h"
#include "platform/services/services.h"

namespace q {

class AdDisplayScript : public Component {
 public:
  bool has_interstitial = false;  // an interstitial has been created (the network holds it)
  AdRequest request;              // the last request built
  bool is_close_interstitial = false;
  int reShowCount = 0;
  bool has_banner = false;  // a banner view has been created

  void on_create() override;
  void RequestInterstitial();
  void RequestBanner();
  void dest();
  void InterstitialShow();
  void HandleAdClosed();
  void HandleAdReLoad();

  static void describe(TypeBuilder<AdDisplayScript>& t);

 private:
  Task _waitConnect();
  AdRequest make_request() const;
};

}  // namespace q
