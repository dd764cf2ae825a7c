// The scene view.
//   1. cameras and the floor light
//   2. models and their poses
//   3. particles (stateless: each particle's path is a function of its index and time)
//   4. world texts
//   5. the UI tree
#include "render/scene_view.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animator.h"
#include "platform/core/world.h"
#include "platform/media/camera.h"
#include "platform/media/particles.h"
#include "platform/media/render.h"
#include "platform/ui/ui.h"

namespace q::desk {

namespace {

constexpr float kPi = 3.14159265f;

glm::vec4 vec(Color c) { return {c.r, c.g, c.b, c.a}; }

// Starts at the object itself and climbs through its parents, so the nearest live Animator wins.
// One that is not live is passed over and the climb goes on. With nullptr the pose code uses speed
// 1 and no animator states.
Animator* animator_for(Object* o) {
  for (; o; o = o->parent())
    if (Animator* a = o->get<Animator>(); a && a->live()) return a;
  return nullptr;
}

// Exponential approach, so the result does not depend on frame rate: two steps of dt/2 land where
// one step of dt does. At rate 3 and dt 1/60 it covers 1 - e^-0.05, about 4.9% of the gap; at dt 0
// it returns cur.
float ease(float cur, float target, float rate, float dt) {
  return cur + (target - cur) * (1.0f - std::exp(-rate * dt));
}

// Hashes an index and a salt to a number from 0 to 1, both ends included. The same pair gives the
// same number on every call, which lets a particle keep its path from frame to frame with nothing
// stored. The products wrap as unsigned arithmetic, and 24 bits fit a float exactly.
float rnd(uint32_t i, uint32_t salt) {
  uint32_t h = i * 2654435761u ^ (salt * 40503u + 0x9e3779b9u);
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return (h & 0xffffff) / static_cast<float>(0xffffff);
}

}  // namespace

// Refills the whole list from the world's present state. Poses, window fades and the frame count
// carry over between calls, so it is meant to run once per drawn frame: dt drives the easing, and
// a window missing from one call fades in anew on the next.
void SceneView::build(World& world, float dt, glm::vec2 pointer, DrawList& out) {
  ++frame_;
  out.cameras.clear();
  out.items.clear();
  out.particles.clear();
  out.texts.clear();
  out.ui.clear();
  out.time = world.time();
  out.caustics = false;
  const float now = world.time();

  // ---- 1. cameras and the floor light ----
  // The screen shows the camera on top: the near view's camera outranks the main one
  // while it is on, and a full-screen camera on top hides the others entirely.
  if (Camera* cam = Camera::top(world)) {
    DrawCamera dc;
    dc.id = cam->object().serial();
    dc.position = cam->object().position();
    dc.rotation = cam->object().rotation();
    dc.fov = cam->fov;
    dc.near = cam->near_clip;
    dc.far = cam->far_clip;
    out.cameras.push_back(dc);
  }
  for (Projector* p : world.find_components<Projector>())
    if (p->live()) {
      out.caustics = true;
      out.caustic_offset = {p->texture_offset.x, p->texture_offset.y};
    }

  // ---- 2. models and poses ----
  for (q::Renderer* r : world.find_components<q::Renderer>()) {
    if (!r->live() || r->model.empty()) continue;
    Object& o = r->object();
    DrawItem it;
    it.model = r->model;
    it.world = o.local_to_world();
    it.colour = vec(r->color);
    // Keeps the alpha of a part marked transparent just under 1, so it can be told from a solid
    // one even at full opacity.
    if (r->transparent) it.colour.w = std::min(it.colour.w, 0.999f);
    it.tex_offset = {r->texture_offset.x, r->texture_offset.y};
    it.id = o.serial();

    Track& t = poses_[o.serial()];
    glm::vec3 pos = o.position();
    glm::vec3 fwd = o.forward();
    // Heading about the vertical axis: 0 along +z, growing towards +x.
    float yaw = std::atan2(fwd.x, fwd.z);
    // Divides the speed below, so it must not reach zero.
    float scale = std::max(1e-3f, o.lossy_scale().z);
    // Starting from the present position and heading makes the first measured speed and turn zero
    // instead of a jump from the defaults. The phase taken from the serial keeps neighbours from
    // swimming in step.
    if (t.fresh) {
      t.fresh = false;
      t.last_pos = pos;
      t.last_yaw = yaw;
      t.born = now;
      t.pose.phase = static_cast<float>(o.serial() % 17);
    }
    t.seen_frame = frame_;
    // A paused world has dt 0, which would divide by zero; speed and turn then hold their last
    // values.
    if (dt > 0) {
      float sp = glm::length(pos - t.last_pos) / dt / scale;  // body lengths per second
      // The raw difference jumps when the heading crosses ±pi: from 3.1 to -3.1 it is -6.2, which
      // the loops below bring to about +0.08, the short way round.
      float dy = yaw - t.last_yaw;
      while (dy > kPi) dy -= 2 * kPi;
      while (dy < -kPi) dy += 2 * kPi;
      // The cap at 3 keeps an object that was moved in one jump from thrashing.
      t.speed = ease(t.speed, std::min(sp, 3.0f), 3.0f, dt);
      // A turn of 1.5 radians per second counts as full, so 0.75 to one side gives a target of
      // 0.5.
      t.turn = ease(t.turn, std::clamp(dy / dt / 1.5f, -1.0f, 1.0f), 4.0f, dt);
    }
    // Updated even when dt is 0, so a move made during a pause does not show up as speed
    // afterwards.
    t.last_pos = pos;
    t.last_yaw = yaw;

    Animator* a = animator_for(&o);
    float anim_speed = a ? a->speed() : 1.0f;
    bool dead = a && a->shows(AnimPose::dead);
    if (a) {
      // Pulses last a tenth of a second; hold their look a little longer. A droop
      // outweighs liveliness.
      if (a->shows(AnimPose::droop))
        t.droop_until = now + 2.0f;
      else if (a->shows(AnimPose::lively))
        t.lively_until = now + 1.5f;
      if (a->shows(AnimPose::wobble)) t.wobble_until = now + 1.0f;
      if (a->shows(AnimPose::mouth)) t.mouth_until = now + 0.6f;
    }
    const float lively = now < t.lively_until ? 1.0f : 0.0f;
    const float droop = now < t.droop_until && !dead ? 1.0f : 0.0f;
    Pose& p = t.pose;
    // Radians of swim wave per second, before the animator's factor: 2.2 at rest, 9.7 at speed 1.5
    // or more, 2.5 extra when lively, and 45% less when drooping.
    float wave_speed = (2.2f + 5.0f * std::min(t.speed, 1.5f) + 2.5f * lively) * (1.0f - 0.45f * droop) *
                       std::clamp(anim_speed, 0.2f, 2.0f);
    // Replaces the animator's speed factor too, leaving a faint slow wave.
    if (dead) wave_speed = 0.4f;
    // The phase is summed step by step instead of computed as time times speed, so a change of
    // speed bends the wave smoothly without a jump.
    p.phase += wave_speed * dt;
    // Takes off 150 whole turns, about 942.5, so the wave looks the same while the number stays
    // small enough for float precision.
    if (p.phase > 1000) p.phase -= 2 * kPi * 150;
    p.amplitude = ease(p.amplitude,
                       dead ? 0.005f : (0.035f + 0.03f * std::min(t.speed, 1.5f) + 0.02f * lively) * (1 - 0.4f * droop),
                       2.0f, dt);
    p.bend = ease(p.bend, dead ? 0.0f : t.turn * 0.8f, 3.0f, dt);
    p.droop = ease(p.droop, droop, 1.5f, dt);
    // Less motion: a startled shark does not shake; it still swims.
    p.wobble = ease(p.wobble, now < t.wobble_until && !calm_ ? 1.0f : 0.0f, 6.0f, dt);
    // The slow rate makes the roll take about 2.9 seconds to get 90% of the way.
    p.roll = ease(p.roll, dead ? 1.0f : 0.0f, 0.8f, dt);
    p.mouth = ease(p.mouth, now < t.mouth_until ? 1.0f : 0.0f, 8.0f, dt);
    // The serial shifts each object's beat so that they do not pulse together.
    p.pulse = std::sin(now * 1.7f * std::clamp(anim_speed, 0.2f, 3.0f) + static_cast<float>(o.serial()));
    p.age = now - t.born;
    it.pose = p;
    out.items.push_back(std::move(it));
  }
  // Forget the poses of objects that are gone.
  if (frame_ % 300 == 0)
    for (auto i = poses_.begin(); i != poses_.end();)
      i = frame_ - i->second.seen_frame > 300 ? poses_.erase(i) : std::next(i);

  // ---- 3. particles ----
  for (ParticleSystem* ps : world.find_components<ParticleSystem>()) {
    if (!ps->live() || !ps->is_playing()) continue;
    Object& o = ps->object();
    glm::vec3 origin = o.position();
    float scale = std::max(0.05f, o.lossy_scale().x);
    float t = ps->time();
    const ParticleLook look = ps->look;
    glm::vec4 col = vec(ps->color);
    // Each look: how many live at once, how long each lives, how it moves.
    int shape = 0, count = 14;
    float life = 1.2f;
    switch (look) {
      case ParticleLook::bubbles: shape = 1, count = 12, life = 2.5f; break;
      case ParticleLook::hearts: shape = 3, count = 6, life = 1.4f; break;
      case ParticleLook::sparkles: shape = 2, count = 12, life = 0.9f; break;
      case ParticleLook::splash: shape = 0, count = 16, life = 0.9f; break;
      case ParticleLook::spray: shape = 0, count = 20, life = 1.6f; break;
      case ParticleLook::dots: break;
    }
    // Hearts, for example, go from 6 to 3 and live 2.24 seconds instead of 1.4, so they drift more
    // slowly.
    if (calm_) count = std::max(3, count / 2), life *= 1.6f;
    // Water effects leave in one soft burst, every drop gone before the system stops.
    const bool droplets = look == ParticleLook::splash, mist = look == ParticleLook::spray;
    float duration = std::max(0.1f, ps->duration);
    // Looping systems space births so that one lifetime holds count of them: bubbles get 2.5 / 12,
    // about 0.21 seconds. Others release count particles in every 0.4 of the duration.
    float interval = (ps->looping ? life : duration * 0.4f) / count;
    // A looping system runs through three lifetimes of slots, of which about a third are alive at
    // a time: bubbles have 36 slots over 7.5 seconds, each shown for 2.5, so about 12 are visible.
    for (int i = 0; i < count * 3; ++i) {
      float birth = i * interval;
      if ((droplets || mist) && !ps->looping) {
        if (i >= count * 2) break;
        // Births scatter over the time left after one lifetime, 0.25 seconds at most. With
        // duration 1.0 and life 0.9 the window is 0.1; when the duration is no longer than the
        // life, all start at 0.
        birth = std::min(0.25f, std::max(0.0f, duration - life)) * rnd(i, 4);
      }
      float age = t - birth;
      // The full cycle is added before birth is subtracted because fmod keeps the sign of its
      // operand, and a negative age would hide the particle.
      if (ps->looping) age = std::fmod(t + (count * 3 * interval) - birth, count * 3 * interval);
      if (age < 0 || age > life) continue;
      float u = age / life;
      float r1 = rnd(i, 1), r2 = rnd(i, 2), r3 = rnd(i, 3);
      glm::vec3 p = origin;
      float size = 0.15f;
      // Zero at birth and at death, so nothing pops in or out.
      float alpha = std::sin(u * kPi);
      if (shape == 1) {  // rise with a wobble
        // The climb uses age in seconds, not the share of life, so a longer life carries a bubble
        // higher instead of slowing it.
        p += glm::vec3((r1 - 0.5f) * 0.6f + 0.08f * std::sin(age * 5 + r2 * 6), age * (0.6f + 0.4f * r3),
                       (r2 - 0.5f) * 0.6f) *
             scale;
        size = (0.06f + 0.08f * r3) * scale;
      } else if (shape == 3) {  // hearts float up and spread
        p += glm::vec3((r1 - 0.5f) * 0.8f * u, u * 1.2f, (r2 - 0.5f) * 0.3f) * scale;
        // Grows from 60% to full size in the first quarter of its life.
        size = (0.25f + 0.1f * r3) * scale * (0.6f + 0.4f * std::min(1.0f, u * 4));
      } else if (droplets) {  // from a ring round the shark, up in low arcs and back onto the water
        float a = r1 * 2 * kPi;
        // The squared term slows the spread: three quarters of the way is covered at half life.
        float dist = 0.3f + 0.15f * r2 + (0.25f + 0.45f * r3) * (1 - (1 - u) * (1 - u));
        // 4u(1-u) is an arc worth 0 at both ends and 1 in the middle, so a drop peaks at 0.3 to
        // 0.7 of the scale and lands at the height it left.
        p += glm::vec3(std::cos(a) * dist, (0.3f + 0.4f * r2) * 4 * u * (1 - u), std::sin(a) * dist) * scale;
        size = (0.11f + 0.07f * r3) * (1 - 0.3f * u) * scale;
        alpha = std::pow(std::sin(u * kPi), 0.7f) * 0.85f;
      } else if (mist) {  // a faint veil of spray over the ring, drifting out and thinning
        float a = r1 * 2 * kPi;
        float dist = 0.45f + 0.15f * r2 + 0.3f * u * (0.5f + 0.5f * r3);
        p += glm::vec3(std::cos(a) * dist, 0.05f + 0.2f * u * (0.4f + 0.6f * r2), std::sin(a) * dist) * scale;
        size = (0.25f + 0.15f * r3) * (0.7f + 0.6f * u) * scale;
        alpha = std::sin(u * kPi) * 0.4f;
      } else {  // bursts outward and settle
        float a = r1 * 2 * kPi, el = (r2 - 0.3f);
        float dist = (1 - (1 - u) * (1 - u)) * (0.6f + 0.5f * r3);
        // For shape 0 the added term peaks at a third of the life, is back to zero at two thirds
        // and ends 0.4 below; other shapes only lift gently.
        p += glm::vec3(std::cos(a) * dist, el * dist + (shape == 0 ? 0.8f * u - 1.2f * u * u : 0.2f * u),
                       std::sin(a) * dist) *
             scale;
        size = (shape == 2 ? 0.18f : 0.08f + 0.05f * r3) * scale;
      }
      glm::vec4 c = col;
      // Exact white with full alpha stands for no chosen colour and gets the look's own tint; any
      // other colour is kept.
      if (shape == 3 && col == glm::vec4(1)) c = {1.0f, 0.5f, 0.64f, 1};
      if (shape == 2 && col == glm::vec4(1)) c = {1.0f, 0.84f, 0.31f, 1};
      if (shape == 1 && col == glm::vec4(1)) c = {0.88f, 0.97f, 1.0f, 0.9f};
      c.w *= alpha;
      out.particles.push_back({p, size, c, shape});
    }
  }

  // ---- 4. world texts ----
  for (TextMesh* tm : world.find_components<TextMesh>()) {
    if (!tm->live() || tm->text.empty()) continue;
    DrawText3D t;
    t.text = tm->text;
    t.world = tm->object().local_to_world();
    t.size = tm->size * std::max(0.05f, tm->object().lossy_scale().y);
    t.colour = vec(tm->color);
    t.colour.w = std::clamp(t.colour.w, 0.0f, 1.0f);
    out.texts.push_back(t);
  }

  // ---- 5. the UI tree ----
  const Object* veil = ui::front_modal(world);
  for (Canvas* canvas : ui::canvases(world)) {
    const float k = ui::canvas_scale(world, *canvas);
    // Holds what stays the same for one canvas, while node passes down what changes with depth:
    // placement and opacity.
    struct Walk {
      SceneView* self;
      DrawList& out;
      float k;
      glm::vec2 pointer_canvas;
      float now;
      const Object* veil;  // the front modal window: a soft dark veil goes just before it
      ui::Box screen;
      // Parents are pushed before their children and siblings in order, so the list runs from back
      // to front. The root keeps the placement it is given.
      void node(Object& o, ui::Placed at, float alpha, bool root) {
        // Leaving before the track is touched lets its frame stamp go stale, which is what makes a
        // reopened window fade in again.
        if (!o.active()) return;
        if (!root) at = ui::place(o, at.box, at.scale);
        // Windows open and close with a short scale-and-fade.
        Track& tr = self->poses_[o.serial()];
        // Born again whenever it was not shown last frame, so a reopened window fades in.
        if (tr.fresh || tr.seen_frame + 1 < self->frame_) tr.born = now;
        tr.fresh = false;
        tr.seen_frame = self->frame_;
        // Looks only at the node's own Animator, not its parents', so a window animates once and
        // its contents follow through the placement and alpha handed down.
        if (Animator* a = o.get<Animator>(); a && a->live()) {
          float grow = 1;
          // Every window closes through its state "close", the one state name the
          // game and the view share.
          if (a->current_state() == "close") {
            // Halfway, at 0.15 seconds, the window is at half opacity and 0.96 of its size.
            float u = std::clamp(a->state_time() / 0.3f, 0.0f, 1.0f);
            alpha *= 1 - u;
            grow = self->calm_ ? 1.0f : 1 - 0.08f * u;
          } else {
            float u = std::clamp((now - tr.born) / 0.22f, 0.0f, 1.0f);
            // Eases out: at 0.11 of the 0.22 seconds it is already 75% opaque and at 0.98 of its
            // size.
            u = 1 - (1 - u) * (1 - u);
            alpha *= u;
            grow = self->calm_ ? 1.0f : 0.92f + 0.08f * u;
          }
          // About the box's centre, so the subtree keeps its place inside it.
          const glm::vec2 c = at.box.centre(), half = at.box.size() * 0.5f * grow;
          at.box = ui::Box{c - half, c + half};
          at.scale *= grow;
        }
        // Skips the whole subtree once it has faded out. The track is already stamped, so the
        // window does not count as reopened on the next frame.
        if (alpha <= 0.001f) return;
        if (&o == veil) {
          // Over the scene, the HUD and the popups; it fades with its window.
          UiRect r;
          r.kind = UiRect::Kind::Panel;
          r.centre = screen.centre();
          // Two units beyond the screen on each side, so no edge shows through.
          r.size = screen.size() + glm::vec2(4, 4);
          r.scale = k;
          r.radius = 0;
          r.colour = {0.02f, 0.09f, 0.17f, 0.5f * alpha};
          out.ui.push_back(r);
        }
        const glm::vec2 centre = at.box.centre();
        const float scale = at.scale.x;
        // Each drawable component yields one rectangle, in component order; other kinds yield
        // none.
        for (const auto& c : o.components()) {
          if (c->doomed() || !c->enabled()) continue;
          UiRect r;
          r.centre = centre;
          r.scale = k;
          if (auto* p = dynamic_cast<Panel*>(c.get())) {
            r.kind = UiRect::Kind::Panel;
            r.size = ui::component_size(o, at, p->size);
            r.colour = vec(p->color);
            r.radius = p->corner_radius * scale;
          } else if (auto* im = dynamic_cast<Image*>(c.get())) {
            r.kind = UiRect::Kind::Image;
            r.size = ui::component_size(o, at, im->size);
            r.colour = vec(im->color);
            r.image = im->sprite;
          } else if (auto* b = dynamic_cast<Button*>(c.get())) {
            r.kind = UiRect::Kind::Button;
            r.size = ui::component_size(o, at, b->size);
            r.colour = vec(b->color);
            r.pressed = b->pressed();
            r.disabled = !b->interactable;
            r.focused = b == self->focus_;
            glm::vec2 d = glm::abs(pointer_canvas - centre);
            r.hovered = d.x <= r.size.x / 2 && d.y <= r.size.y / 2;
            // Capped at half the height, where the ends become full half circles.
            r.radius = std::min(16.0f * scale, r.size.y / 2);
          } else if (auto* bar = dynamic_cast<Bar*>(c.get())) {
            r.kind = UiRect::Kind::Bar;
            r.size = ui::component_size(o, at, bar->dimensions);
            r.colour = vec(bar->color);
            r.background = vec(bar->background);
            r.fill = bar->value();
            r.radius = r.size.y / 2;
          } else if (auto* ti = dynamic_cast<TextInput*>(c.get())) {
            r.kind = UiRect::Kind::Field;
            r.size = ui::component_size(o, at, ti->size);
            r.colour = vec(ti->color);
            // What an input method is still composing shows at the caret.
            const std::string& typed = ti->text();
            // A caret beyond the text would make substr throw.
            const size_t caret = std::min(ti->caret(), typed.size());
            const std::string composing = ti->focused ? ti->composing : std::string();
            // A field with its own label sends neither text nor caret from here.
            r.text = ti->label ? std::string() : typed.substr(0, caret) + composing + typed.substr(caret);
            if (!ti->label && ti->focused) {
              // The caret sits after the composed part: "abc" with the caret at 1 and "xy" being
              // composed shows "axybc" and caret 3.
              r.caret = static_cast<int>(caret + composing.size());
              if (composing.empty() && ti->has_selection()) {
                // The anchor may lie on either side of the caret, so the ends are put in order.
                r.sel_from = static_cast<int>(std::min(ti->caret(), ti->anchor()));
                r.sel_to = static_cast<int>(std::max(ti->caret(), ti->anchor()));
              }
            }
            r.placeholder = ti->text().empty() && ti->composing.empty() ? ti->placeholder : std::string();
            r.focused = ti->focused;
            r.radius = std::min(12.0f * scale, r.size.y / 2);
            // Half the field's height, up to 28: a height of 40 gives 20, before the scales.
            r.font_px = std::min(28.0f, ti->size.y * 0.5f) * scale * self->text_scale_;
          } else if (auto* l = dynamic_cast<Label*>(c.get())) {
            if (l->text.empty()) continue;
            r.kind = UiRect::Kind::Text;
            r.size = ui::component_size(o, at, l->size);
            r.colour = vec(l->color);
            r.text = l->text;
            r.font_px = l->font_size * scale * self->text_scale_;
            r.align = static_cast<int>(l->align);
            r.size_group = l->size_group;
          } else {
            continue;
          }
          r.colour.w *= alpha;
          r.background.w *= alpha;
          out.ui.push_back(std::move(r));
        }
        // Placement and alpha go by value, so one child's animation does not reach its siblings.
        for (Object* ch : o.children()) node(*ch, at, alpha, false);
      }
    };
    const glm::vec2 pc = ui::screen_to_canvas(world, *canvas, pointer);
    Walk w{this, out, k, pc, now, veil, ui::canvas_box(world, *canvas)};
    const Vec3 cs = canvas->object().local_scale();
    // The canvas object fills the whole canvas box and brings in its own local scale as the
    // starting scale of the tree.
    w.node(canvas->object(), ui::Placed{ui::canvas_box(world, *canvas), glm::vec2(cs.x, cs.y)}, 1.0f, true);
  }
}

}  // namespace q::desk
