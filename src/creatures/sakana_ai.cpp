// The swimming food. Sections: the wander machine; the small fish and its school;
// the squid and the shrimp; registration.
#include "creatures/sakana_ai.h"

#include <array>

#include "feeding/esa_m.h"
#include "feeding/jinbei.h"
#include "state/scene_names.h"

namespace q {

// ---- the wander machine ----

void sakana_oyogi::begin_wander() {
  f_move_off_f();
  // hit_col supplies only the z of new targets; if the lookup finds nothing, start_move() uses
  // kPlaneZ.
  if (Object* o = world().find(name::fish_bounds)) hit_col = o->ref();
  esa_m = ref_to(q::esa_m::of(world()));
}

// Every start and restart of wandering passes through here. k_move 0 is the one value at which the
// loop draws a target.
void sakana_oyogi::f_move_off_f() {
  k_move = 0;
  master_move = true;
  // A loop still running chooses the next target in its next frame; another copy
  // would only wait beside it, resumed every frame for as long as the scene lasts.
  if (loops_ == 0) start_sequence("move_modo", move_modo(0));
}

// Polls once a frame and draws a target when k_move is 0. start_move() leaves it at 1, so the loop
// then idles until the leg's timer, an arrival or a wall contact sets it back to 0.
Task sakana_oyogi::move_modo(float time) {
  struct Counted {  // this loop in loops_ until it stops choosing, or is stopped
    int* n;
    explicit Counted(int& c) : n(&c) { ++*n; }
    // Covers a sequence destroyed in mid-wait; end() clears n, so the count drops once whichever
    // way the loop finishes.
    ~Counted() { end(); }
    void end() {
      if (n != nullptr) --*n;
      n = nullptr;
    }
  } counted(loops_);
  co_await seconds(time);
  for (;;) {
    if (!master_move) {
      // Leaves the count before the last wait. A restart during that frame then finds loops_ at 0
      // and starts a new loop instead of relying on this one, which is about to return.
      counted.end();
      co_await next_frame();
      co_return;
    }
    if (k_move == 0) start_move();
    co_await next_frame();
  }
}

void sakana_oyogi::start_move() {
  k_move = 3;
  Random& r = world().random();
  ran_target_pos_x = r.range(-12.3f, 12.3f);
  ran_target_pos_y = r.range(-4.5f, 0.39f);
  ran_target_pos_z = hit_col ? hit_col->position().z : kPlaneZ;
  target_pos = Vec3(ran_target_pos_x, ran_target_pos_y, ran_target_pos_z);
  r_ran_pw = r.range(r_ran_pw_s, r_ran_pw_e);
  t_pw = t_ran_pw = r.range(t_ran_pw_s, t_ran_pw_e);
  ran_time = r.range(2.0f, 3.0f);
  // The longest a leg can last; retarget() cancels this call when the leg ends sooner.
  invoke("k_move_f", ran_time);
  // 1 keeps the loop from drawing again and lets swim() drive the body.
  k_move = 1;
  rot_start = kSteerToTarget;
  // Armed once the new target is in place. retarget() clears it, so one arrival cannot trigger
  // again before the next target is drawn.
  autocancel = true;
}

void sakana_oyogi::k_move_f() {
  k_move = 0;
  f_move_off_f();
}

// Halts the swim. The pending k_move_f has to go first, since it would switch master_move back on;
// k_move 2 suits neither the loop, which waits for 0, nor swim(), which drives at 1.
// f_move_off_f() or nige_f2() resumes.
void sakana_oyogi::cancel_f() {
  cancel_invoke("k_move_f");
  master_move = false;
  rot_start = kSteerNone;
  k_move = 2;
  if (rb) rb->set_velocity(Vec3(0, 0, 0));
}

void sakana_oyogi::col_t() {
  if (SphereCollider* c = object().get<SphereCollider>()) c->is_trigger = false;
}

void sakana_oyogi::nige_f2() { f_move_off_f(); }

// Ends the leg early. Without the cancel, the old timer would fire during the next leg and cut it
// short.
void sakana_oyogi::retarget() {
  autocancel = false;
  cancel_invoke("k_move_f");
  k_move = 0;
  f_move_off_f();
}

void sakana_oyogi::on_update() { swim(); }

void sakana_oyogi::swim() {
  Object& self = object();
  dis_ochi = distance(self.position(), target_pos);
  // Tested before the thrust below: on arrival k_move becomes 0, so this frame writes no new
  // velocity.
  if (dis_ochi < kArrival && autocancel) retarget();
  // Thrust follows the nose, not the target, so the path curves while the rotation below catches
  // up.
  if (k_move == 1 && rb) rb->set_velocity(self.forward() * t_pw);
  if (rot_start == kSteerToTarget) {
    const Vec3 to = target_pos - self.position();
    // A zero vector has no direction to look along, so the heading stays as it is when the fish
    // sits on its target.
    if (magnitude(to) > 1e-6f)
      self.set_rotation(slerp(self.rotation(), look_rotation(to), world().delta_time() * r_ran_pw));
  }
  const Vec3 p = self.position();
  // Holds the fish in the plane even when its nose, and so its velocity, points partly along z.
  self.set_position(Vec3(p.x, p.y, kPlaneZ));
}

void sakana_oyogi::on_collision_enter(const Collision& contact) {
  if (!contact.other) return;
  const std::string& n = contact.other->name();
  if (n == "c_kabe1" || n == "c_soko") retarget();
}

// The tag alone decides the result: true comes back even if no jinbei is found to call eat_f() on.
bool sakana_oyogi::feed_shark(Object& other) {
  if (other.tag() != "Player") return false;
  if (jinbei* j = jinbei2::of(other)) j->eat_f();
  return true;
}

// ---- the small fish and its school ----

namespace {

// Member pointers let one loop serve the separately named zako, okure and yichi fields; rate and
// offset are their starting values.
struct Follower {
  Ref<Object> sakana_ai::*obj;
  float sakana_ai::*okure;
  float sakana_ai::*yichi;
  float rate, offset;
};

constexpr std::array<Follower, 7> kSchool = {{
    {&sakana_ai::zako1, &sakana_ai::okure1, &sakana_ai::yichi1, 8, 0.1f},
    {&sakana_ai::zako2, &sakana_ai::okure2, &sakana_ai::yichi2, 7, -0.1f},
    {&sakana_ai::zako3, &sakana_ai::okure3, &sakana_ai::yichi3, 6, 0.05f},
    {&sakana_ai::zako4, &sakana_ai::okure4, &sakana_ai::yichi4, 5, -0.05f},
    {&sakana_ai::zako5, &sakana_ai::okure5, &sakana_ai::yichi5, 4, 0.01f},
    {&sakana_ai::zako6, &sakana_ai::okure6, &sakana_ai::yichi6, 8.5f, -0.01f},
    {&sakana_ai::zako7, &sakana_ai::okure7, &sakana_ai::yichi7, 9, 0.03f},
}};

}  // namespace

void sakana_ai::on_start() {
  rb = ref_to(object().get<Rigidbody>());
  // Set before begin_wander(), because start_move() draws its turn rate and speed from these
  // ranges.
  r_ran_pw_s = 8;
  r_ran_pw_e = 9;
  t_ran_pw_s = 4;
  t_ran_pw_e = 3;
  begin_wander();
  // The followers start on the fish, so the school does not stream in from afar.
  const Vec3 here = object().position();
  for (const Follower& f : kSchool) {
    // With no template all seven refs stay empty, and the later loops skip them.
    Object* z = zako ? world().spawn(zako, here + Vec3(0, f.offset, 0), object().rotation()) : nullptr;
    this->*f.obj = z ? z->ref() : Ref<Object>();
    this->*f.yichi = f.offset;
    this->*f.okure = f.rate;
  }
}

void sakana_ai::on_update() {
  Object& self = object();
  const float dt = world().delta_time();
  const Vec3 p = self.position();
  const Quat r = self.rotation();
  for (const Follower& f : kSchool)
    if (Object* z = (this->*f.obj).get()) {
      // The share of the gap closed this frame: at 0.02 s, rate 4 gives 0.08 and rate 9 gives
      // 0.18, so low-rate followers trail further behind and the school stretches out.
      const float k = dt * (this->*f.okure);
      z->set_position(lerp(z->position(), Vec3(p.x, p.y + this->*f.yichi, p.z), k));
      z->set_rotation(slerp(z->rotation(), r, k));
    }
  swim();
}

void sakana_ai::on_trigger_enter(Object& other) {
  // The doomed test must come first, as feed_shark() already makes the shark eat; a second contact
  // while destruction is pending would feed it again.
  if (object().doomed() || !feed_shark(other)) return;
  const std::string& n = object().name();
  if (esa_m) {
    // Matches the whole name, suffix included. A fish under another name is still eaten, but esa_m
    // is not told.
    if (n == "koza(Clone)") esa_m->esa4_umidashi(1, 500);
    if (n == "koza2(Clone)") esa_m->esa4_umidashi(2, 500);
  }
  // The followers were spawned as objects of their own, so they are destroyed here along with the
  // fish they trail.
  for (const Follower& f : kSchool)
    if (Object* z = (this->*f.obj).get()) world().destroy(z);
  world().destroy(&object());
}

void sakana_ai::describe(TypeBuilder<sakana_ai>& t) {
  t.field("zako", &sakana_ai::zako)
      .field("zako1", &sakana_ai::zako1)
      .field("zako2", &sakana_ai::zako2)
      .field("zako3", &sakana_ai::zako3)
      .field("zako4", &sakana_ai::zako4)
      .field("zako5", &sakana_ai::zako5)
      .field("zako6", &sakana_ai::zako6)
      .field("zako7", &sakana_ai::zako7)
      .field("okure1", &sakana_ai::okure1)
      .field("okure2", &sakana_ai::okure2)
      .field("okure3", &sakana_ai::okure3)
      .field("okure4", &sakana_ai::okure4)
      .field("okure5", &sakana_ai::okure5)
      .field("okure6", &sakana_ai::okure6)
      .field("okure7", &sakana_ai::okure7)
      .field("yichi1", &sakana_ai::yichi1)
      .field("yichi2", &sakana_ai::yichi2)
      .field("yichi3", &sakana_ai::yichi3)
      .field("yichi4", &sakana_ai::yichi4)
      .field("yichi5", &sakana_ai::yichi5)
      .field("yichi6", &sakana_ai::yichi6)
      .field("yichi7", &sakana_ai::yichi7);
}

// ---- the squid and the shrimp ----

void sakana_ai2::on_start() {
  rb = ref_to(object().get<Rigidbody>());
  // The tag selects the turn and speed ranges; with any other tag the fields keep the values they
  // already hold.
  const std::string& tag = object().tag();
  if (tag == "tomo1") {
    r_ran_pw_s = 0.8f;
    r_ran_pw_e = 0.9f;
    t_ran_pw_s = 0.4f;
    t_ran_pw_e = 0.3f;
  } else if (tag == "tomo2") {
    r_ran_pw_s = 2;
    r_ran_pw_e = 3;
    t_ran_pw_s = 1;
    t_ran_pw_e = 2;
  }
  begin_wander();
}

void sakana_ai2::on_trigger_enter(Object& other) {
  if (object().doomed() || !feed_shark(other)) return;
  const std::string& tag = object().tag();
  const bool squid = tag == "tomo1", shrimp = tag == "tomo2";
  if (!squid && !shrimp) return;  // eaten at, never eaten up
  // Kinds 3 and 4 follow the small fish's 1 and 2 in the same call.
  if (esa_m) esa_m->esa4_umidashi(squid ? 3 : 4, squid ? 200 : 300);
  world().destroy(&object());
}

// ---- registration ----

void sakana_oyogi::describe(TypeBuilder<sakana_oyogi>& t) {
  t.field("rb", &sakana_oyogi::rb)
      .field("r_ran_pw", &sakana_oyogi::r_ran_pw)
      .field("r_ran_pw_s", &sakana_oyogi::r_ran_pw_s)
      .field("r_ran_pw_e", &sakana_oyogi::r_ran_pw_e)
      .field("t_pw", &sakana_oyogi::t_pw)
      .field("t_ran_pw", &sakana_oyogi::t_ran_pw)
      .field("t_ran_pw_s", &sakana_oyogi::t_ran_pw_s)
      .field("t_ran_pw_e", &sakana_oyogi::t_ran_pw_e)
      .field("master_move", &sakana_oyogi::master_move)
      .field("ran_time", &sakana_oyogi::ran_time)
      .field("k_move", &sakana_oyogi::k_move)
      .field("ran_target_pos_x", &sakana_oyogi::ran_target_pos_x)
      .field("ran_target_pos_y", &sakana_oyogi::ran_target_pos_y)
      .field("ran_target_pos_z", &sakana_oyogi::ran_target_pos_z)
      .field("target_pos", &sakana_oyogi::target_pos)
      .field("rot_start", &sakana_oyogi::rot_start)
      .field("hit_col", &sakana_oyogi::hit_col)
      .field("dis_ochi", &sakana_oyogi::dis_ochi)
      .field("autocancel", &sakana_oyogi::autocancel);
  // k_move_f has to be registered under this exact name, because start_move() schedules it by
  // string.
  t.method("f_move_off_f", &sakana_oyogi::f_move_off_f)
      .method("start_move", &sakana_oyogi::start_move)
      .method("k_move_f", &sakana_oyogi::k_move_f)
      .method("cancel_f", &sakana_oyogi::cancel_f)
      .method("col_t", &sakana_oyogi::col_t)
      .method("nige_f2", &sakana_oyogi::nige_f2);
}

}  // namespace q
