#include "game/register.h"

#include "aquarium/Particle_destroy.h"
#include "aquarium/ScoreTextScript.h"
#include "aquarium/UISpriteLocalize.h"
#include "aquarium/anim_delete.h"
#include "aquarium/bg_hyouji.h"
#include "aquarium/coin.h"
#include "aquarium/haichi.h"
#include "aquarium/hukidashi.h"
#include "aquarium/jikan_kesu.h"
#include "aquarium/kurage_col.h"
#include "aquarium/owan.h"
#include "aquarium/projector.h"
#include "aquarium/suimen.h"
#include "aquarium/sumi.h"
#include "aquarium/swichi_store.h"
#include "aquarium/ukiagari.h"
#include "cameras/CameraAxis.h"
#include "cameras/camera_dor.h"
#include "cameras/com_m.h"
#include "capture/ad_display.h"
#include "clocks/tes_timer3.h"
#include "clocks/tes_timer4.h"
#include "creatures/k_ai1.h"
#include "creatures/title_swim.h"
#include "platform/content/content.h"
#include "shop/push_ui.h"
#include "state/auto_p.h"
#include "state/label_onaka.h"
#include "state/loadseane.h"
#include "state/notification_scheduler.h"
#include "state/score.h"
#include "state/score_label.h"
#include "state/score_label3.h"

namespace q {

void register_all_components() {
  register_platform_components();
  Registry& r = registry();
  r.add<score>("score");
  r.add<NotificationScheduler>("NotificationScheduler");
  r.add<AdDisplayScript>("AdDisplayScript");
  r.add<loadseane>("loadseane");
  r.add<push_ui>("push_ui");
  r.add<k_ai1>("k_ai1");
  r.add<haichi>("haichi");
  r.add<suimen>("suimen");
  r.add<hukidashi>("hukidashi");
  r.add<projector>("projector");
  r.add<kurage_col>("kurage_col");
  r.add<bg_hyouji>("bg_hyouji");
  r.add<sumi>("sumi");
  r.add<owan>("owan");
  r.add<coin>("coin");
  r.add<anim_delete>("anim_delete");
  r.add<Particle_destroy>("Particle_destroy");
  r.add<ScoreTextScript>("ScoreTextScript");
  r.add<UISpriteLocalize>("UISpriteLocalize");
  r.add<swichi_store>("swichi_store");
  r.add<ukiagari>("ukiagari");
  r.add<jikan_kesu>("jikan_kesu");
  r.add<score_label>("score_label");
  r.add<label_onaka>("label_onaka");
  r.add<score_label3>("score_label3");
  r.add<auto_p>("auto_p");
  r.add<tes_timer3>("tes_timer3");
  r.add<tes_timer4>("tes_timer4");
  r.add<CameraAxis>("CameraAxis");
  r.add<camera_dor>("camera_dor");
  r.add<com_m>("com_m");
  // Scenery.
  r.add<title_swim>("title_swim");
}

}  // namespace q
