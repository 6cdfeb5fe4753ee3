// Entry pcs of setpiece3's routines that other routine files of the module call: one name per
// routine, in address order, with the arguments and result as the callers use them.
#pragma once

#include <cstdint>

// ---- the scene library's copy (slot_b/setpiece3/scene_library.cpp) and the sound slot ----
constexpr uint32_t bind_pack_entry = 0x8013D000;   // a0 = pack entry, a1 = record, a2 = its anim_table word
constexpr uint32_t colour_draw = 0x8013D0A0;       // a0 = ordering table, a1 = view, a2 = record, a3 = tint
constexpr uint32_t body_near_player = 0x8013D1FC;  // a0 = holder, a1 = owner, a2 = radius, a3 / sp+16 = first / second class word
constexpr uint32_t request_body = 0x8013D310;      // a0 = holder, a1 = owner, a2 = radius, a3 = second class word
constexpr uint32_t reset_particles = 0x8013D33C;   // every particle freed
constexpr uint32_t particles_burst = 0x8013D364;   // a0 = point: all 80 particles seeded around it
constexpr uint32_t particles_step = 0x8013D4CC;    // the live particles moved and drawn
constexpr uint32_t strong_vibration = 0x8013D89C;  // controller vibration (1, 200, 10)
constexpr uint32_t weak_vibration = 0x8013D8C4;    // controller vibration (1, 60, 2)
constexpr uint32_t scene_query = 0x8013D914;       // a0 = point: res_scene_query of a random kind
constexpr uint32_t reset_sound = 0x8013D9A8;       // the looping-sound handle := -1
constexpr uint32_t loop_sound_start = 0x8013D9B8;  // a0 = sound: started, its handle kept
constexpr uint32_t loop_sound_stop = 0x8013D9E0;   // a0 = sound: stopped while a handle is kept

// ---- the mode's own routines ----
constexpr uint32_t model_pass = 0x8013DDC4;        // a0 = object: scale, bob and tint, then the model draw
constexpr uint32_t volley = 0x8013DFB0;            // a0 = point: 32 effect groups at it
constexpr uint32_t reset_bomb = 0x8013E020;        // the bomb freed
constexpr uint32_t bomb_launch = 0x8013E044;       // a0 = launch point; lost while the bomb is out
constexpr uint32_t bomb_pass = 0x8013E120;         // the bomb's frame
constexpr uint32_t closing_frame = 0x8013EA9C;     // a0 = camera: one frame of the closing sequence
constexpr uint32_t reset_streaks = 0x8013EE9C;     // every streak idle
constexpr uint32_t streak_burst = 0x8013EEC0;      // a0 = object, a1 = 1 wide or 0 small
constexpr uint32_t streak_pass = 0x8013F06C;       // a0 = object: the streaks moved and drawn
constexpr uint32_t set_phase = 0x8013F398;         // a0 = phase
constexpr uint32_t start_action = 0x8013F3A4;      // a0 = object, a1 = action (nothing if it already is)
constexpr uint32_t anim_step = 0x8013F3DC;         // a0 = object: one animation step
constexpr uint32_t shot_start = 0x80140020;        // v0 = 0 started, 1 all four busy
constexpr uint32_t shots_step = 0x801400F4;        // the shots' frame
constexpr uint32_t shield_vibration = 0x80140794;  // controller vibration (1, 170, 6)
constexpr uint32_t reset_shards = 0x801407BC;      // every shard freed
constexpr uint32_t spawn_shards = 0x801407E4;      // a0 = point, a1 = shards wanted
constexpr uint32_t shards_step = 0x801409D4;       // the shards moved and drawn
constexpr uint32_t second_form_setup = 0x80140E70; // the object set up for the late phases
constexpr uint32_t shield_break = 0x80140F08;      // a0 = object, a1 = point
constexpr uint32_t shield_raise = 0x80140F68;      // a0 = object, a1 = point
constexpr uint32_t late_phases = 0x80140FFC;       // the frame of phases 20 and above
