// The small scene props: bought marks, jellyfish colours, the bowl's point, the
// self-removing effects, floating text, signs in two languages, the floor light.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "aquarium/Particle_destroy.h"
#include "aquarium/ScoreTextScript.h"
#include "aquarium/UISpriteLocalize.h"
#include "aquarium/aquarium_fixture.h"
#include "aquarium/bg_hyouji.h"
#include "aquarium/kurage_col.h"
#include "aquarium/owan.h"
#include "aquarium/projector.h"
#include "aquarium/sumi.h"
#include "platform/anim/animator.h"
#include "platform/media/particles.h"
#include "platform/media/render.h"

namespace q::test {
namespace {

// Builds each prop by hand in a launched world: a bare object gets the component under test, its
// public references are filled, game time is advanced, and the visible result is checked. The
// components take their input from the shared record, the language service or the world's clock,
// so a test sets these before running the frames that react to them. Each test gets a fresh
// fixture, so record flags and objects never carry over from one to the next.
class Props : public ::testing::Test {
 protected:
  void SetUp() override { a.launch(); }
  Object& make(const std::string& name) { return a.world().create(name); }
  Aquarium a;
};

TEST_F(Props, BoughtMarksFollowTheRecord) {
  score& s = a.rec();
  // Index i belongs to pair i + 1: bg[2] = 1 shows k_3 and hides k_3_2, while bg[0], left unset,
  // hides k_1 and shows k_1_2.
  s.state().bg[2] = 1;
  s.state().bg[4] = -1;
  Object& list = make("bg_list");
  std::vector<Object*> marks;
  for (int i = 0; i < 18; ++i) marks.push_back(&make("mark"));
  // Objects start active, and a flag of 0 or 1 would show one of the two, so both still hidden
  // means the pair was not touched.
  marks[8]->set_active(false);  // bg5's pair, which a negative flag leaves alone
  marks[9]->set_active(false);
  bg_hyouji* b = list.add<bg_hyouji>();
  Ref<Object>* pairs[] = {&b->k_1, &b->k_1_2, &b->k_2, &b->k_2_2, &b->k_3, &b->k_3_2,
                          &b->k_4, &b->k_4_2, &b->k_5, &b->k_5_2, &b->k_6, &b->k_6_2,
                          &b->k_7, &b->k_7_2, &b->k_8, &b->k_8_2, &b->k_9, &b->k_9_2};
  for (int i = 0; i < 18; ++i) *pairs[i] = marks[i]->ref();
  a.frames(1);
  EXPECT_TRUE(b->k_3->active_self());
  EXPECT_FALSE(b->k_3_2->active_self());
  EXPECT_FALSE(b->k_1->active_self());
  EXPECT_TRUE(b->k_1_2->active_self());
  EXPECT_FALSE(b->k_5->active_self());
  EXPECT_FALSE(b->k_5_2->active_self());

  struct Case {
    const char* name;
    int flag;
    bool price_shown, mark_shown;
  } cases[] = {{"kura2n", 0, true, false}, {"kura2n", 1, false, true}, {"kura2n", 2, false, true},
               {"kura8n", 2, false, true}, {"kura9n", 2, true, true},  {"kura2", 1, true, true}};
  // The three records get the same flag, so only the button's name decides the result. A flag of 2
  // counts as bought for kura2n and kura8n but matches nothing for kura9n. Both objects still
  // shown means sumi left them alone, as it also does for a name without the final n.
  for (const Case& c : cases) {
    *s.kurage_pn(2) = *s.kurage_pn(8) = *s.kurage_pn(9) = c.flag;
    Object& button = make(c.name);
    Object& price = make("price");
    Object& bought = make("bought");
    sumi* m = button.add<sumi>();
    m->nedan = price.ref();
    m->sumi_g = bought.ref();
    a.frames(1);
    EXPECT_EQ(price.active_self(), c.price_shown) << c.name << " " << c.flag;
    EXPECT_EQ(bought.active_self(), c.mark_shown) << c.name << " " << c.flag;
  }
}

TEST_F(Props, JellyfishColourStateByIndexAndItsPulse) {
  Object& jelly = make("jelly");
  Animator* anim = jelly.add<Animator>();
  anim->states = {"kura_c0", "kura_c2", "kura_c3", "kura_c4", "kura_c6", "kura_c8"};
  kurage_col* k = jelly.add<kurage_col>();
  a.frames(1);
  EXPECT_EQ(anim->current_state(), "kura_c0");
  const std::pair<int, const char*> table[] = {{1, "kura_c2"}, {2, "kura_c3"}, {3, "kura_c4"}, {4, "kura_c0"},
                                               {5, "kura_c6"}, {6, "kura_c0"}, {7, "kura_c8"}, {8, "kura_c0"}};
  // Index 4 follows 3, so the animator must really leave kura_c4 for kura_c0; the same goes for 6
  // and 8.
  for (auto [n, state] : table) {
    k->col_kensaku2(n);
    EXPECT_EQ(anim->current_state(), state) << n;
  }
  // While the record's pulse is on, the colour is played again every 2 s.
  a.rec().state().sui1_bg = 3;
  a.rec().state().kurage_col = true;
  a.run(2.1);
  EXPECT_TRUE(k->col_henka);
  EXPECT_EQ(anim->current_state(), "kura_c4");
  // Put back by hand, so that kura_c4 afterwards can only come from a second replay, not from the
  // first one lasting.
  anim->play("kura_c0");
  a.run(2.0);
  EXPECT_EQ(anim->current_state(), "kura_c4");
}

TEST_F(Props, BowlPicksItsPointByHundreds) {
  Object& bowl = make("bowl");
  owan* o = bowl.add<owan>();
  Ref<Object>* points[] = {&o->pos1, &o->pos2, &o->pos3, &o->pos4, &o->pos5, &o->pos6, &o->pos7, &o->pos8, &o->pos9};
  for (int i = 0; i < 9; ++i) {
    Object& p = make("p");
    // The x coordinate names the point, 1 to 9, so a returned position tells which one was picked.
    p.set_position(Vec3(static_cast<float>(i + 1), 0, 0));
    *points[i] = p.ref();
  }
  // Each call lands on one of the nine points, drawn evenly: all of them over many
  // calls, a fair share each.
  std::map<float, int> picked;
  constexpr int kCalls = 270;
  for (int i = 0; i < kCalls; ++i) {
    Vec3 got = o->owan_pos();
    EXPECT_EQ(o->pos, got);
    ASSERT_EQ(got.y, 0.0f);
    ASSERT_EQ(got.x, std::round(got.x));
    ASSERT_GE(got.x, 1.0f);
    ASSERT_LE(got.x, 9.0f);
    ++picked[got.x];
  }
  // A point never picked has no entry, and the loop below would pass over it.
  ASSERT_EQ(picked.size(), 9u);
  // An even draw gives 270 / 9 = 30 each; half of that, 15, is the least accepted.
  for (auto [x, n] : picked) EXPECT_GE(n, kCalls / 9 / 2) << "point " << x;
}

TEST_F(Props, ParticleEffectGoesWhenItStopsUnlessItLoops) {
  Object& once = make("once");
  ParticleSystem* p = once.add<ParticleSystem>();
  p->duration = 0.5f;
  once.add<Particle_destroy>();
  Object& loop = make("loop");
  ParticleSystem* l = loop.add<ParticleSystem>();
  l->looping = true;
  l->duration = 0.5f;
  loop.add<Particle_destroy>();
  a.run(0.4);
  // Looked up by name, since the reference is no longer valid once the effect has removed itself.
  EXPECT_TRUE(a.active("once"));
  a.run(0.2);
  EXPECT_FALSE(a.active("once"));
  a.run(3.0);
  EXPECT_TRUE(a.active("loop"));
}

TEST_F(Props, FloatingTextRisesAndFadesInItsSecond) {
  Object& t = make("floating_text");
  TextMesh* mesh = t.add<TextMesh>();
  t.add<ScoreTextScript>();
  a.run(0.4);
  // Alpha starts above 1, which still draws as opaque, so the visible fade begins only when it
  // falls below 1.
  EXPECT_GT(mesh->color.a, 1.0f);  // still fully opaque
  a.run(0.35);
  EXPECT_NEAR(mesh->color.a, 0.5f, 0.05f);  // halfway through the fade at 0.75 s
  EXPECT_TRUE(a.active("floating_text"));
  EXPECT_NEAR(t.position().y, 0.5f * 0.75f, 0.02f);
  a.run(0.3);
  EXPECT_FALSE(a.active("floating_text"));
}

TEST_F(Props, SignsShowTheSystemLanguageWheneverTheyAppear) {
  for (const char* lang : {"Japanese", "English", "japanese", "Japanese (Japan)"}) {
    a.services.language.set(lang);
    Object& sign = make("sign");
    // Inactive while the component is added and wired, because switching the sign on is what makes
    // it choose.
    sign.set_active(false);
    Object& ja = make("ja");
    Object& en = make("en");
    UISpriteLocalize* u = sign.add<UISpriteLocalize>();
    u->objJPN = ja.ref();
    u->objENG = en.ref();
    sign.set_active(true);
    // The match is exact: a different case or a longer name gets the English sign.
    const bool japanese = std::string(lang) == "Japanese";
    EXPECT_EQ(ja.active_self(), japanese) << lang;
    EXPECT_EQ(en.active_self(), !japanese) << lang;
  }
}

TEST_F(Props, FloorLightDriftsDiagonally) {
  Object& light = make("light");
  Projector* p = light.add<Projector>();
  p->texture_width = 128;
  projector* s = light.add<projector>();
  a.run(2.0);
  // The offset follows the world's total time, about 2 x 0.02 = 0.04 here, on both axes.
  const float t = a.world().time();
  EXPECT_FLOAT_EQ(s->scrollSpeed, 0.02f);
  EXPECT_EQ(s->textureWidth, 128);
  EXPECT_FLOAT_EQ(p->texture_offset.x, t * 0.02f);
  EXPECT_FLOAT_EQ(p->texture_offset.y, t * 0.02f);
}

}  // namespace
}  // namespace q::test
