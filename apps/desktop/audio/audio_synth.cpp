// Clip voices and the music sequencer.
//   1. oscillators and envelopes
//   2. clips
//   3. music: instruments, the four pieces, the streaming sequencer
#include "audio/audio_synth.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace q::desk {

namespace {

constexpr float kTau = 6.28318530718f;
constexpr float kRate = static_cast<float>(kAudioRate);

// ---- 1. oscillators and envelopes ----

float hz_of(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

// A xorshift generator whose low 24 bits are scaled to about -1..1. The fixed seed makes a clip
// come out the same each time; a state of 0 would stay 0 for good.
struct Noise {
  uint32_t s = 0x12345678u;
  float next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return (s & 0xffffff) / static_cast<float>(0x7fffff) - 1.0f;
  }
};

// phase counts cycles, not radians, and only its fraction matters. An unknown kind falls through
// to the sine.
float wave(const std::string& kind, float phase, Noise& n) {
  float p = phase - std::floor(phase);
  if (kind == "triangle") return 4.0f * std::abs(p - 0.5f) - 1.0f;
  if (kind == "square") return (p < 0.5f ? 0.6f : -0.6f);
  if (kind == "noise") return n.next() * 0.7f;
  return std::sin(p * kTau);
}

std::vector<int16_t> to_stereo(const std::vector<float>& mono, float gain) {
  std::vector<int16_t> out(mono.size() * 2);
  for (size_t i = 0; i < mono.size(); ++i) {
    float v = std::tanh(mono[i] * gain) * 0.9f;
    auto s = static_cast<int16_t>(std::lround(v * 32767.0f));
    out[2 * i] = out[2 * i + 1] = s;
  }
  return out;
}

// A bell: a few inharmonic partials, higher ones dying faster.
float bell(float t, float f, float tau) {
  // Lets a caller delay a note by passing t minus an offset; the note is silent until then.
  if (t < 0) return 0;
  // A 4 ms ramp, so the note does not start on a click.
  float a = std::min(1.0f, t / 0.004f);
  return a * (std::sin(kTau * f * t) * std::exp(-t / tau) +
              0.35f * std::sin(kTau * f * 2.76f * t) * std::exp(-t / (tau * 0.4f)) +
              0.15f * std::sin(kTau * f * 5.4f * t) * std::exp(-t / (tau * 0.2f)));
}

// ---- 2. clips ----

std::vector<float> clip_tap(float len) {
  // A water plip: a small drop whose pitch falls fast, and a tiny second bloop.
  std::vector<float> v(static_cast<size_t>(len * kRate));
  float ph = 0, ph2 = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    float t = i / kRate;
    float f = 520.0f + 900.0f * std::exp(-t / 0.018f);
    // The pitch moves, so the phase is summed sample by sample, in cycles; sin(f * t) with a
    // changing f would sound the wrong pitch. Here f falls from 1420 Hz towards 520 Hz.
    ph += f / kRate;
    float s = std::sin(ph * kTau) * std::exp(-t / 0.06f) * std::min(1.0f, t / 0.002f);
    // The second bloop starts 70 ms in and keeps its own phase, so it begins at zero.
    float t2 = t - 0.07f;
    if (t2 > 0) {
      ph2 += (700.0f + 500.0f * std::exp(-t2 / 0.012f)) / kRate;
      s += 0.35f * std::sin(ph2 * kTau) * std::exp(-t2 / 0.04f) * std::min(1.0f, t2 / 0.002f);
    }
    v[i] = s * 0.8f;
  }
  return v;
}

std::vector<float> clip_chime(float len, bool rising) {
  // A bubble chime: two bell notes a fifth apart, with a bubbly sweep under them.
  std::vector<float> v(static_cast<size_t>(len * kRate));
  // MIDI notes seven semitones apart: 76 up to 83 when rising, 71 down to 64 when not.
  float n1 = rising ? 76 : 71, n2 = rising ? 83 : 64;
  float ph = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    float t = i / kRate;
    float s = 0.5f * bell(t, hz_of(n1), 0.25f) + 0.45f * bell(t - 0.07f, hz_of(n2), 0.3f);
    // Sweeps 300 to 1200 Hz in 120 ms when rising, 900 to 400 Hz in 150 ms when falling, then
    // holds.
    float f = rising ? 300.0f + 900.0f * std::min(1.0f, t / 0.12f) : 900.0f - 500.0f * std::min(1.0f, t / 0.15f);
    ph += f / kRate;
    s += 0.12f * std::sin(ph * kTau) * std::exp(-t / 0.05f);
    v[i] = s;
  }
  return v;
}

std::vector<float> clip_done(float len) {
  // "That counted": two soft bell notes a major third apart, quieter than a window's chime.
  std::vector<float> v(static_cast<size_t>(len * kRate));
  for (size_t i = 0; i < v.size(); ++i) {
    float t = i / kRate;
    // The second bell enters after 110 ms, over the first one's tail.
    v[i] = 0.3f * bell(t, hz_of(79), 0.3f) + 0.28f * bell(t - 0.11f, hz_of(83), 0.4f);
  }
  return v;
}

std::vector<float> clip_heart(float len) {
  // A happy chirp: two quick rising whistles.
  std::vector<float> v(static_cast<size_t>(len * kRate));
  float ph = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    float t = i / kRate;
    // Time within the current 130 ms slot; n is the slot, and anything after the second one is
    // silent.
    float local = std::fmod(t, 0.13f);
    int n = static_cast<int>(t / 0.13f);
    if (n > 1) {
      v[i] = 0;
      continue;
    }
    // The first whistle climbs from 850 to 1750 Hz, the second from 1000 to 1900 Hz.
    float f = (n ? 1000.0f : 850.0f) + 900.0f * (local / 0.13f);
    ph += f / kRate;
    // Half a sine over 120 ms, squared below: both ends reach zero, which leaves a 10 ms gap
    // between the whistles and no click.
    float env = std::sin(std::min(1.0f, local / 0.12f) * 3.14159f);
    v[i] = 0.45f * std::sin(ph * kTau) * env * env;
  }
  return v;
}

std::vector<float> clip_coin(float len) {
  std::vector<float> v(static_cast<size_t>(len * kRate));
  for (size_t i = 0; i < v.size(); ++i) {
    float t = i / kRate;
    // Two short high bells 55 ms apart; the second is higher and rings a little longer.
    v[i] = 0.45f * bell(t, 1975.5f, 0.06f) + 0.35f * bell(t - 0.055f, 2637.0f, 0.09f);
  }
  return v;
}

std::vector<float> clip_gulp(float len) {
  // A soft gulp: a low falling "bloop" with a breath of noise.
  std::vector<float> v(static_cast<size_t>(len * kRate));
  Noise nz;
  float ph = 0, lp = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    float t = i / kRate;
    float f = 90.0f + 170.0f * std::exp(-t / 0.08f);
    ph += f / kRate;
    float env = std::min(1.0f, t / 0.01f) * std::exp(-t / 0.12f);
    // A one-pole low-pass: lp moves 5% of the way to each new noise value, which leaves only the
    // dull, low part.
    lp += (nz.next() - lp) * 0.05f;
    v[i] = (0.8f * std::sin(ph * kTau) + 0.6f * lp) * env;
  }
  return v;
}

std::vector<float> clip_splash(float len) {
  // A soft splash at the surface: a rounded "plop", a hush of water that darkens as it
  // falls back, and a few small bubbles rising in pitch.
  std::vector<float> v(static_cast<size_t>(len * kRate));
  Noise nz;
  float ph = 0, lp = 0, lp2 = 0;
  struct Bubble {
    float at, hz, amp;
  };
  const Bubble bubbles[] = {{0.07f, 720, 0.16f}, {0.13f, 980, 0.11f}, {0.21f, 840, 0.09f}, {0.32f, 1150, 0.06f}};
  // One running phase per bubble; its size and the loop bound below must match the bubbles table.
  float bph[4] = {0, 0, 0, 0};
  for (size_t i = 0; i < v.size(); ++i) {
    float t = i / kRate;
    ph += (150.0f + 230.0f * std::exp(-t / 0.03f)) / kRate;
    float s = 0.45f * std::sin(ph * kTau) * std::min(1.0f, t / 0.006f) * std::exp(-t / 0.07f);
    // Two gentle low-passes over the noise; the cutoff falls with time.
    float k = 0.02f + 0.16f * std::exp(-t / 0.1f);
    // k falls from 0.18 towards 0.02, so less and less treble gets through; the second pass
    // steepens the cut.
    lp += (nz.next() - lp) * k;
    lp2 += (lp - lp2) * k;
    s += 0.9f * lp2 * std::min(1.0f, t / 0.012f) * (0.75f * std::exp(-t / 0.1f) + 0.25f * std::exp(-t / 0.35f));
    for (int b = 0; b < 4; ++b) {
      float tb = t - bubbles[b].at;
      if (tb < 0) continue;
      // Each bubble's pitch climbs by 70% in its first 50 ms, the first one from 720 to 1224 Hz.
      bph[b] += bubbles[b].hz * (1.0f + 0.7f * std::min(1.0f, tb / 0.05f)) / kRate;
      s += bubbles[b].amp * std::sin(bph[b] * kTau) * std::min(1.0f, tb / 0.003f) * std::exp(-tb / 0.035f);
    }
    v[i] = s;
  }
  return v;
}

std::vector<float> clip_generic(const nlohmann::json& s, float len) {
  // A missing or non-numeric setting takes its default. The contains check must come first, since
  // indexing a const json object with an absent key is undefined.
  auto num = [&](const char* k, float d) { return s.contains(k) && s[k].is_number() ? s[k].get<float>() : d; };
  std::string kind = s.contains("wave") && s["wave"].is_string() ? s["wave"].get<std::string>() : "sine";
  // pitch_end defaults to pitch, which gives a steady tone. The floors on attack and decay keep
  // the envelope from dividing by zero.
  float f0 = num("pitch", 660), f1 = num("pitch_end", f0), att = std::max(0.001f, num("attack", 0.01f)),
        dec = std::max(0.01f, num("decay", 0.3f)), vol = num("volume", 0.8f);
  std::vector<float> v(static_cast<size_t>(len * kRate));
  Noise nz;
  float ph = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    float t = i / kRate;
    float f = f0 + (f1 - f0) * std::min(1.0f, t / len);
    ph += f / kRate;
    // The time constant is 0.4 of decay, so the level is down to about 8% (e to the -2.5) one
    // decay after the attack ends.
    float env = std::min(1.0f, t / att) * std::exp(-std::max(0.0f, t - att) / (dec * 0.4f));
    v[i] = wave(kind, ph, nz) * env * vol * 0.6f;
  }
  return v;
}

}  // namespace

std::vector<int16_t> synth_clip(const std::string& name, const nlohmann::json& settings) {
  float len = settings.contains("length") && settings["length"].is_number() ? settings["length"].get<float>() : 0.4f;
  // Bounds the buffer to roughly 2205..441000 frames before anything is allocated, and keeps the
  // length above zero for the divisions by it.
  len = std::clamp(len, 0.05f, 10.0f);
  std::vector<float> v;
  if (name == "tap")
    v = clip_tap(len);
  else if (name == "open")
    v = clip_chime(len, true);
  else if (name == "close")
    v = clip_chime(len, false);
  else if (name == "heart")
    v = clip_heart(len);
  else if (name == "done")
    v = clip_done(len);
  else if (name == "coin")
    v = clip_coin(len);
  else if (name == "gulp")
    v = clip_gulp(len);
  else if (name == "splash")
    v = clip_splash(len);
  else
    v = clip_generic(settings, len);
  // A short fade at the end so no clip ends on a click.
  size_t fade = std::min(v.size(), static_cast<size_t>(0.01f * kRate));
  // Walks back from the last sample, which is scaled to 0, over about 441 samples (10 ms).
  for (size_t i = 0; i < fade; ++i) v[v.size() - 1 - i] *= static_cast<float>(i) / fade;
  return to_stereo(v, 1.0f);
}

// Matches exactly five characters: "bgm_3" gives 3, while "bgm_5" and "bgm_10" give 0.
// AudioOut::sync relies on 0 to treat a clip as an effect.
int music_track_of(const std::string& clip) {
  if (clip.size() == 5 && clip.rfind("bgm_", 0) == 0 && clip[4] >= '1' && clip[4] <= '4') return clip[4] - '0';
  return 0;
}

// ---- 3. music ----

namespace {

// A new instrument needs a case in both voice_sample and voice_life; without one it is silent and
// kept for 3 seconds.
enum class Inst { Pad, Box, Marimba, Piano, Bass, Glass };

// Struck instruments pass a length of 0, as their decay is built into voice_sample.
struct Note {
  double start;  // seconds into the loop
  float midi;
  float length;  // held seconds (pads, piano)
  float vel;
  Inst inst;
  float pan;  // -1..1
};

// Playing voices point into notes, so the vector must not change once MusicGen has been built.
struct Piece {
  double loop = 60;
  std::vector<Note> notes;  // sorted by start
};

// Hashes two numbers into a repeatable pseudo-random one, so a track has the same notes on every
// run. Unsigned overflow wraps and is part of the mixing.
uint32_t mix(uint32_t a, uint32_t b) {
  uint32_t h = a * 0x9e3779b1u ^ (b + 0x7f4a7c15u);
  h ^= h >> 16;
  h *= 0x85ebca6bu;
  h ^= h >> 13;
  return h;
}

// Chords as semitones over a root (MIDI); a scale for the melodies.
struct Song {
  float bpm;
  int beats;  // per bar
  int bars;
  float root;
  std::vector<std::vector<int>> chords;  // one per bar, cycling
  std::vector<int> scale;
};

// Picks a song table by track, writes the notes bar by bar in that track's pattern, then sorts
// them. Any track but 1 to 3 gets the last piece.
Piece compose(int track) {
  Piece p;
  Song s;
  switch (track) {
    case 1:  // ambient pads in C: long chords, sparse glassy bells
      s = {56, 4, 16, 48, {{0, 7, 11, 16}, {-3, 4, 7, 12}, {-7, 4, 9, 16}, {-5, 2, 7, 14}}, {0, 2, 4, 7, 9}};
      break;
    case 2:  // music box in F, three to a bar
      s = {96,
           3,
           32,
           53,
           {{0, 4, 7}, {-3, 0, 4}, {-7, -3, 0}, {-5, -1, 2}, {0, 4, 7}, {-3, 0, 4}, {2, 5, 9}, {-5, -1, 2}},
           {0, 2, 4, 5, 7, 9, 11}};
      break;
    case 3:  // slow marimba in D
      s = {80, 4, 24, 50, {{0, 4, 7}, {-3, 0, 4}, {-7, -3, 0}, {-5, -1, 2}}, {0, 2, 4, 7, 9}};
      break;
    default:  // a warm night piece in E flat
      s = {66,
           4,
           18,
           51,
           {{0, 4, 7, 11}, {-3, 0, 3, 7}, {-4, 0, 3, 7}, {-2, 2, 5, 9}, {-7, -3, 0, 4}, {-5, -1, 2, 5}},
           {0, 2, 3, 5, 7, 9, 10}};
      break;
  }
  // Track 1 at 56 bpm has beats of 1.07 s and bars of 4.29 s, so its 16 bars loop after about 68.6
  // s.
  const double beat = 60.0 / s.bpm, bar = beat * s.beats;
  p.loop = bar * s.bars;
  auto add = [&](double t, float m, float len, float vel, Inst i, float pan) {
    p.notes.push_back({t, m, len, vel, i, pan});
  };
  for (int b = 0; b < s.bars; ++b) {
    const auto& ch = s.chords[b % s.chords.size()];
    double t0 = b * bar;
    // Salt tells the notes of one bar apart. An odd salt takes a scale tone; an even one takes a
    // chord tone, where % 12 + 12 lifts negative offsets: -3 becomes 9.
    auto melody_note = [&](int salt, int octave) {
      uint32_t h = mix(static_cast<uint32_t>(track * 1000 + b), static_cast<uint32_t>(salt));
      int deg = s.scale[h % s.scale.size()];
      // Lean on chord tones on strong beats.
      if ((salt % 2) == 0) deg = ch[(h >> 8) % ch.size()] % 12 + 12;
      return s.root + 12.0f * octave + static_cast<float>(deg);
    };
    switch (track) {
      case 1:
        for (size_t k = 0; k < ch.size(); ++k)
          add(t0 + k * 0.05, s.root + 12 + ch[k], static_cast<float>(bar) + 0.5f, 0.16f, Inst::Pad,
              (k % 2 ? 0.4f : -0.4f));
        // The chord's pads above last half a second past the bar, so one chord melts into the next
        // over this low note.
        add(t0, s.root - 12 + ch[0], static_cast<float>(bar), 0.18f, Inst::Pad, 0);
        // Three places for a bell, at 0.5, 1.8 and 3.1 beats, each used in about one bar of three.
        for (int k = 0; k < 3; ++k)
          if (mix(b, k) % 3 == 0)
            add(t0 + beat * (k * 1.3 + 0.5), melody_note(k * 2, 2), 0, 0.10f, Inst::Glass, (k - 1) * 0.5f);
        break;
      case 2:
        add(t0, s.root - 12 + ch[0], 0, 0.25f, Inst::Bass, 0);
        for (int k = 0; k < s.beats; ++k) {
          add(t0 + k * beat, melody_note(k * 2, 1), 0, 0.30f, Inst::Box, 0.2f);
          // About half the gaps between beats get a softer note; its odd salt makes it a scale
          // tone.
          if (mix(b, k + 9) % 2) add(t0 + (k + 0.5) * beat, melody_note(k * 2 + 1, 1), 0, 0.18f, Inst::Box, -0.2f);
        }
        add(t0 + beat, s.root + ch[1], 0, 0.12f, Inst::Box, -0.5f);
        add(t0 + 2 * beat, s.root + ch[2], 0, 0.12f, Inst::Box, 0.5f);
        break;
      case 3:
        add(t0, s.root - 12 + ch[0], 0, 0.28f, Inst::Bass, 0);
        for (int k = 0; k < s.beats * 2; ++k) {
          // Plays chord notes 0, 1, 2, 1 in eighths; the second half of the bar repeats that an
          // octave higher.
          int idx = (k % 4 == 3) ? 1 : static_cast<int>(k % 4 % ch.size());
          add(t0 + k * beat * 0.5, s.root + 12 + ch[idx] + (k >= 4 ? 12 : 0), 0, k % 2 ? 0.14f : 0.2f, Inst::Marimba,
              (k % 2 ? 0.35f : -0.35f));
        }
        if (b % 2 == 1) add(t0 + beat * 2.5, melody_note(3, 2), 0, 0.16f, Inst::Marimba, 0);
        break;
      default:
        add(t0, s.root - 12 + ch[0], 0, 0.3f, Inst::Bass, 0);
        // The fifth above the bass note, halfway through the third beat.
        add(t0 + beat * 2.5, s.root - 12 + ch[0] + 7, 0, 0.18f, Inst::Bass, 0);
        for (size_t k = 0; k < ch.size(); ++k)
          add(t0 + beat * 0.02 * k, s.root + 12 + ch[k], static_cast<float>(beat * 3), 0.09f, Inst::Piano,
              (k % 2 ? 0.3f : -0.3f));
        // Two melody places, at 1.5 and 3 beats, each filled about three times in four.
        for (int k = 0; k < 2; ++k)
          if (mix(b, k + 20) % 4 != 0)
            add(t0 + beat * (1.5 + k * 1.5), melody_note(k * 2, 2), static_cast<float>(beat), 0.13f, Inst::Piano, 0.1f);
        break;
    }
  }
  // render walks the notes with a single index, so they must be in time order; rolled chords and
  // off-beats are added out of order.
  std::sort(p.notes.begin(), p.notes.end(), [](const Note& a, const Note& b) { return a.start < b.start; });
  return p;
}

// note is borrowed from a Piece. Only the pad uses ph and ph2; the other instruments work from t
// alone.
struct Voice {
  const Note* note = nullptr;
  double t = 0;  // seconds since it started
  float f = 0;
  float ph = 0, ph2 = 0;
  float gl = 1, gr = 1;
};

// Returns one sample and leaves t for render to advance. The pad moves its phases here, so call it
// exactly once per output sample.
float voice_sample(Voice& v) {
  const Note& n = *v.note;
  float t = static_cast<float>(v.t);
  float f = v.f;
  float out = 0;
  switch (n.inst) {
    case Inst::Pad: {
      float a = std::min(1.0f, t / 1.6f);
      float r = t > n.length ? std::exp(-(t - n.length) / 1.2f) : 1.0f;
      float vib = 1.0f + 0.002f * std::sin(t * 4.0f);
      v.ph += f * vib / kRate;
      // The second oscillator is 0.3% sharp, so the two beat slowly against each other: about 0.8
      // times a second at 262 Hz.
      v.ph2 += f * 1.003f / kRate;
      float s = std::sin(v.ph * kTau) + 0.3f * std::sin(v.ph * 2 * kTau) + 0.6f * std::sin(v.ph2 * kTau);
      // Squaring the 1.6 s ramp makes the pad swell in gently.
      out = s * a * a * r * 0.5f;
      break;
    }
    case Inst::Box: out = bell(t, f, 0.7f); break;
    case Inst::Glass: out = bell(t, f, 1.6f) * 0.8f; break;
    case Inst::Marimba: {
      float a = std::min(1.0f, t / 0.003f);
      // The overtone two octaves up dies in a few hundredths of a second and gives the knock of
      // the mallet.
      out = a * (std::sin(kTau * f * t) * std::exp(-t / 0.45f) +
                 0.25f * std::sin(kTau * f * 4.0f * t) * std::exp(-t / 0.05f));
      break;
    }
    case Inst::Piano: {
      float a = std::min(1.0f, t / 0.01f);
      float r = t > n.length ? std::exp(-(t - n.length) / 0.5f) : 1.0f;
      // Depth of the phase modulation below: it falls from 1.35 towards 0.15, so a note starts
      // bright and mellows.
      float idx = 1.2f * std::exp(-t / 0.4f) + 0.15f;
      out = a * r * std::exp(-t / 2.2f) * std::sin(kTau * f * t + idx * std::sin(kTau * f * t));
      break;
    }
    case Inst::Bass: {
      float a = std::min(1.0f, t / 0.02f);
      out = a * std::exp(-t / 1.1f) * (std::sin(kTau * f * t) + 0.2f * std::sin(2 * kTau * f * t));
      break;
    }
  }
  return out * n.vel;
}

// Seconds after which render drops a voice. Each must outlast the decay in voice_sample, or the
// tail is cut audibly: a pad is below 1% six seconds after its release starts.
float voice_life(const Note& n) {
  switch (n.inst) {
    case Inst::Pad: return n.length + 6.0f;
    case Inst::Piano: return n.length + 3.0f;
    case Inst::Glass: return 7.0f;
    case Inst::Box: return 4.0f;
    case Inst::Marimba: return 2.5f;
    case Inst::Bass: return 5.0f;
  }
  return 3.0f;
}

}  // namespace

struct MusicGen::Impl {
  // Held by the audio thread for each block it renders and by start/stop on the main
  // thread: the mixer opens its own device, so SDL's legacy audio lock guards nothing.
  std::mutex m;
  // Written only by the constructor, which is why loop_seconds can read it without the lock.
  Piece pieces[4];
  // 0 means silence. It keeps its value during a fade-out, when MusicGen::track_ is already 0.
  int track = 0;
  double pos = 0;  // seconds into the loop
  size_t next = 0;
  std::vector<Voice> voices;
  float fade = 0;  // current gain, eased
  float target = 0;
};

MusicGen::MusicGen() : impl_(new Impl) {
  for (int k = 0; k < 4; ++k) impl_->pieces[k] = compose(k + 1);
}

MusicGen::~MusicGen() { delete impl_; }

double MusicGen::loop_seconds(int track) const { return impl_->pieces[std::clamp(track, 1, 4) - 1].loop; }

// Cuts whatever was ringing and begins at zero gain, so the new piece fades in. track_ is the main
// thread's own copy, read by track() without the lock.
void MusicGen::start(int track) {
  Impl& d = *impl_;
  std::lock_guard<std::mutex> lock(d.m);
  d.track = std::clamp(track, 1, 4);
  d.pos = 0;
  d.next = 0;
  d.voices.clear();
  d.fade = 0;
  d.target = 1;
  track_ = d.track;
}

// Only sets the goal; render carries out the fade and then clears the track.
void MusicGen::stop() {
  std::lock_guard<std::mutex> lock(impl_->m);
  impl_->target = 0;
  track_ = 0;
}

void MusicGen::render(int16_t* out, int frames) {
  Impl& d = *impl_;
  std::lock_guard<std::mutex> lock(d.m);
  // Read once per block, so a new volume takes hold from the next one.
  const float vol = volume_.load();
  if (!d.track) {
    std::fill(out, out + frames * 2, 0);
    return;
  }
  const Piece& p = d.pieces[d.track - 1];
  const double dt = 1.0 / kRate;
  for (int i = 0; i < frames; ++i) {
    // Trigger the notes the play head passes; the loop wraps and ringing voices carry on.
    while (d.next < p.notes.size() && p.notes[d.next].start <= d.pos) {
      const Note& n = p.notes[d.next++];
      Voice v;
      v.note = &n;
      v.f = hz_of(n.midi);
      float pan = std::clamp(n.pan, -1.0f, 1.0f);
      // Equal-power panning: the squares of both gains add up to 1. Centre gives 0.707 each, and
      // -1 gives left only.
      v.gl = std::sqrt(0.5f * (1 - pan));
      v.gr = std::sqrt(0.5f * (1 + pan));
      // Caps the work per sample. A note over the limit is lost, not delayed, since next has
      // already moved on.
      if (d.voices.size() < 48) d.voices.push_back(v);
    }
    float l = 0, r = 0;
    for (Voice& v : d.voices) {
      float s = voice_sample(v);
      l += s * v.gl;
      r += s * v.gr;
      v.t += dt;
    }
    // Eases towards the target with a time constant of 12500 samples (0.28 s); a fade from full
    // gain to 0.001 takes about 2 s.
    d.fade += (d.target - d.fade) * 0.00008f;
    float g = d.fade * vol * 0.9f;
    out[2 * i] = static_cast<int16_t>(std::lround(std::tanh(l * g) * 30000.0f));
    out[2 * i + 1] = static_cast<int16_t>(std::lround(std::tanh(r * g) * 30000.0f));
    d.pos += dt;
    if (d.pos >= p.loop) {
      // Subtracting the loop, rather than setting 0, keeps the remainder so the timing does not
      // drift.
      d.pos -= p.loop;
      d.next = 0;
    }
  }
  // Finished voices go once per block, outside the loop that walks them.
  d.voices.erase(std::remove_if(d.voices.begin(), d.voices.end(),
                                [](const Voice& v) { return v.t > voice_life(*v.note); }),
                 d.voices.end());
  // The target check keeps a track that has just started, with its fade still near 0, from being
  // taken for one that has ended.
  if (d.target == 0 && d.fade < 0.001f) {
    d.track = 0;
    d.voices.clear();
  }
}

}  // namespace q::desk
