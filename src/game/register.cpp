/*
 * Fills the registry that ties a component's text name to its C++ type. The platform's own
 * components go in first, then the game's, grouped roughly by scene or purpose. GameApp's
 * constructor calls this before it creates the content library and the world, so the names are in
 * place before the first scene loads. A new component needs its header included above and an add
 * line below.
 */
#include "game/register.h"

#include "aquarium/ClickCall.h"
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
#include "aquarium/tuto.h"
#include "aquarium/ukiagari.h"
#include "aquarium/yubisashi.h"
#include "audio/bgm_no.h"
#include "audio/bgm_no2.h"
#include "audio/ochi_sound_saisei.h"
#include "audio/sound_h_onof.h"
#include "audio/sound_onoff.h"
#include "cameras/CameraAxis.h"
#include "cameras/camera_dor.h"
#include "cameras/com_m.h"
#include "cameras/sanpo_camera.h"
#include "capture/CaptureAndShareImage.h"
#include "capture/cap_b.h"
#include "clocks/tes_timer3.h"
#include "clocks/tes_timer4.h"
#include "creatures/k_ai1.h"
#include "creatures/kani_ai.h"
#include "creatures/sakana_ai.h"
#include "creatures/title_swim.h"
#include "feeding/esa_m.h"
#include "feeding/esa_m_c.h"
#include "feeding/jinbei.h"
#include "naming/f_name.h"
#include "naming/k_name.h"
#include "naming/name_d.h"
#include "naming/name_p2.h"
#include "naming/nikki.h"
#include "platform/content/content.h"
#include "shop/VideoAdPlacement.h"
#include "shop/bg_kounyu_b.h"
#include "shop/kansyou_modori.h"
#include "shop/label_m.h"
#include "shop/n_kounyu.h"
#include "shop/pane_off.h"
#include "shop/push_ui.h"
#include "shop/push_ui2.h"
#include "shop/store_c.h"
#include "shop/store_mc.h"
#include "shop/store_o.h"
#include "shop/store_tsugi.h"
#include "state/ad_display.h"
#include "state/auto_p.h"
#include "state/label_onaka.h"
#include "state/loadseane.h"
#include "state/notification_scheduler.h"
#include "state/reminders_onoff.h"
#include "state/score.h"
#include "state/score_label.h"
#include "state/score_label3.h"
#include "state/setting_choice.h"

namespace q {

// Called from the GameApp constructor, so building a second GameApp in the same process runs
// through the whole list again.
void register_all_components() {
  register_platform_components();
  // Each add takes the type as a template argument and the name as a string. The compiler checks
  // the type but not the string, which repeats the class name letter for letter.
  Registry& r = registry();
  r.add<score>("score");
  r.add<NotificationScheduler>("NotificationScheduler");
  r.add<AdDisplayScript>("AdDisplayScript");
  // Odd spellings are part of the name: correcting the string alone would break lookups that use
  // the present one.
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
  // The feeding scene: food, the swimming food and crabs, the shark and its camera.
  r.add<esa_m>("esa_m");
  // At its start the pellet looks for the esa_m registered above; without one it can still be
  // eaten, but no meal is credited and no pellet returns.
  r.add<esa_m_c>("esa_m_c");
  r.add<jinbei>("jinbei");
  // Shares a header with jinbei but needs its own entry, since it sits on the eating collider and
  // links back to the body through its "jinbei" field.
  r.add<jinbei2>("jinbei2");
  r.add<sanpo_camera>("sanpo_camera");
  // The wander machine that the next two derive from. sakana_ai adds its own per-frame update for
  // the school, while sakana_ai2 overrides only the start and the trigger and swims with this
  // one's update.
  r.add<sakana_oyogi>("sakana_oyogi");
  r.add<sakana_ai>("sakana_ai");
  r.add<sakana_ai2>("sakana_ai2");
  r.add<kani_ai>("kani_ai");
  // Naming, ranking, music and sound, photos.
  r.add<k_name>("k_name");
  r.add<f_name>("f_name");
  r.add<name_p2>("name_p2");
  r.add<name_d>("name_d");
  r.add<bgm_no>("bgm_no");
  // A digit at the end makes a separate class with its own entry, as with push_ui and push_ui2.
  r.add<bgm_no2>("bgm_no2");
  r.add<sound_h_onof>("sound_h_onof");
  r.add<sound_onoff>("sound_onoff");
  r.add<ochi_sound_saisei>("ochi_sound_saisei");
  r.add<cap_b>("cap_b");
  r.add<CaptureAndShareImage>("CaptureAndShareImage");

  // Menus and windows.
  r.add<push_ui2>("push_ui2");
  r.add<nikki>("nikki");
  // No include above bears this name or that of nikki_photo; both types arrive through another
  // header, as jinbei2 does through jinbei.h.
  r.add<nikki_b>("nikki_b");
  r.add<nikki_photo>("nikki_photo");
  r.add<VideoAdPlacement>("VideoAdPlacement");
  r.add<kansyou_modori>("kansyou_modori");

  // Shop: lists, purchases, price labels.
  r.add<store_o>("store_o");
  r.add<store_c>("store_c");
  r.add<store_mc>("store_mc");
  r.add<n_kounyu>("n_kounyu");
  r.add<label_m>("label_m");
  r.add<store_tsugi>("store_tsugi");
  r.add<bg_kounyu_b>("bg_kounyu_b");
  r.add<pane_off>("pane_off");
  // Scenery.
  r.add<title_swim>("title_swim");

  // Reminders: the switch on the music page.
  r.add<reminders_onoff>("reminders_onoff");
  r.add<setting_choice>("setting_choice");

  // The tutorial's prompts.
  r.add<tuto>("tuto");
  r.add<yubisashi>("yubisashi");
  r.add<ClickCall>("ClickCall");
}

}  // namespace q
