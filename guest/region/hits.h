// The fighters' glove passes of the region program (region_main): glove contact, the hit
// test with the punch strength, the punch's resolution with the knock-down and the hit's
// feedback, the recovery pass with the referee's count, and the count clock. They are
// blocks of the per-frame update (guest/region/players.h, 0x80108594); here are the
// routines they call, the tables they read and the values they use.
#pragma once

#include <cstdint>

#include "guest/region/body.h"
#include "guest/region/game_services.h"
#include "guest/region/gte.h"
#include "guest/region/players.h"
#include "guest/region/render.h"
#include "guest/region/motion.h"
#include "guest/region/sound_services.h"
#include "guest/region/vector.h"

namespace region {

// ---- routines of other parts of the program the passes call (the vector routines are
// named in vector.h, the punch push and gv_recoil in motion.h, the effect spawners in body.h) ----

// ---- words and tables ----
constexpr uint32_t gv_count_sounds = 0x8012C9DC;     // u16[8]: the count calls, less 16
constexpr uint32_t gv_clash_sounds = 0x8012C9EC;     // u16[8]: the clash sounds, less 8
constexpr uint32_t gv_follow_sounds = 0x8012C9FC;    // u16[8]: the sounds after a heavy hit, less 16

// Scene flag bits the passes read or write (gv_scene_flags), beside players.h's scene_bit.
namespace hit_bit {
constexpr uint16_t statistics = 0x10;                // hits go to the statistics; no follow-up sound
constexpr uint16_t down0 = 0x40;                     // << k: player k is down
constexpr uint16_t down_any = 0xC0;
constexpr uint16_t fast_recovery = 0x1C0;            // a player down, or the fight bit
constexpr uint16_t count_mask = 0xF00;               // & count_mask == scene_bit::count: the count runs
constexpr uint16_t call_mask = 0xD20;                // & call_mask == scene_bit::lying: the count calls sound
constexpr uint16_t counted_out0 = 0x4000;            // << k: player k was counted out
}  // namespace hit_bit

// ---- glove contact ----
constexpr int16_t clash_reach = 20;                  // gloves nearer than this clash
constexpr int16_t clash_cooldown_frames = 19;
constexpr int16_t clash_vib_max = 4;
constexpr int16_t clash_sound_closing = 16;          // a closing of this or more sounds

// ---- hit test and punch strength ----
constexpr int16_t hit_reach = 38;
constexpr int16_t hit_lock_frames = 3;

// ---- punch resolution ----
constexpr int16_t score_limit = 16384;               // gv_round_score stays within -16384..16384
constexpr int16_t shake_force_min = 301;
constexpr int16_t shake_time_max = 90;               // a hit raises shake_time at most to here
constexpr int16_t down_depth_max = 32767;            // down_depth holds here, never wraps

// ---- knock-down ----
constexpr int16_t down_frames = 660;                 // frame and gv_down_count at a knock-down
constexpr int16_t exertion_max = 0x6000;
constexpr int16_t launch_max = 28;
constexpr int16_t knockdown_sound = 12;

// ---- feedback ----
constexpr int16_t hit_sound = 4;                     // 4 or 5
constexpr int16_t heavy_sound = 6;
constexpr int16_t heavy_force = 1025;
constexpr int16_t effect_intensity_max = 255;        // the large effect's intensity holds here

// ---- recovery and count ----
constexpr int16_t count_out_display = 0x093C;        // number 9 for 60 frames
constexpr int16_t count_first_call = 540;            // calls come below this clock value
constexpr int16_t count_interval = 60;

}  // namespace region
