// The sound driver's master volume, global settings, master fades and audio inputs, and the
// game's sound services over the driver: music, sound effects by game sound number, the
// timed event sound slots and the timed sound events (region_main, gp = 0x80135888).
#pragma once

#include <cstdint>

#include "guest/region/sound.h"
#include "guest/region/time.h"

namespace region {

// ---- driver: master volume and global settings ----
constexpr uint32_t rg_snd_bank_volume = 0x8012813C;    // a0 = bank id, a1 = volume; v0 = old or -1
constexpr uint32_t rg_snd_set_mono = 0x80127D88;       // a0 = mono flag
constexpr uint32_t rg_snd_tick_rate = 0x80127D94;      // a0 = 0: 60 Hz, 1: 50 Hz
constexpr uint32_t rg_snd_tick_rate_60 = 0x80127DBC;   // continuation: v1 = gv_snd_state
constexpr uint32_t rg_snd_tick_rate_50 = 0x80127DC8;   // continuation: v1 = gv_snd_state, v0 = 50
constexpr uint32_t rg_snd_status_mask = 0x80127DD0;    // a0 = kind 0, 1, 2; v0 = 24-bit mask
constexpr uint32_t snd_status_bank_voices = 0, snd_status_seq_voices = 1, snd_status_fx_tracks = 2;
constexpr uint32_t snd_master_level_high = 0x80;       // a level with this bit gives (x << 7) + 0x7FFF
constexpr uint32_t snd_bank_id_mask = 0xFF80;          // ids outside 0..127
constexpr uint32_t snd_bank_table_walk = 24;           // channel entries the bank volume rewrites
constexpr uint32_t snd_tick_rate_ntsc = 60, snd_tick_rate_pal = 50;

// ---- driver: master fades ----
constexpr uint32_t rg_snd_fade_in = 0x801282E0;        // a0 = length, a1 = target; v0 = 0 or -1
constexpr uint32_t rg_snd_fade_out = 0x80128380;       // a0 = length; v0 = 0 or -1
constexpr uint32_t snd_fade_len_limit = 256;           // lengths from here are refused (signed)
constexpr uint32_t snd_fade_level_limit = 128;         // fade-in targets from here are refused

// ---- driver: audio inputs ----
constexpr uint32_t rg_snd_input_on = 0x801283EC;       // a0 = on, a1 = CD (else external)
constexpr uint32_t rg_snd_input_on_ext = 0x8012841C;   // continuations, v0 = 0x80170000 or a1 << 16
constexpr uint32_t rg_snd_input_off = 0x80128438;
constexpr uint32_t rg_snd_input_off_ext = 0x8012845C;
constexpr uint32_t rg_snd_input_reverb = 0x80128478;
constexpr uint32_t rg_snd_input_reverb_ext = 0x801284A8;
constexpr uint32_t rg_snd_input_reverb_off = 0x801284C4;
constexpr uint32_t rg_snd_input_reverb_off_ext = 0x801284E8;
constexpr uint32_t rg_snd_cd_volume = 0x80128504;      // a0 = left, a1 = right (signed bytes)
constexpr uint32_t rg_snd_ext_volume = 0x80128560;
constexpr uint32_t snd_words_hi = 0x80170000;          // the continuations reach gv_spu_regs at -4020
constexpr int16_t spu_cd_vol_l = 0x1B0, spu_cd_vol_r = 0x1B2, spu_ext_vol_l = 0x1B4, spu_ext_vol_r = 0x1B6;
constexpr uint16_t spu_control_cd_on = 1, spu_control_ext_on = 2, spu_control_cd_reverb = 4,
                   spu_control_ext_reverb = 8;

// ---- game: timed event sound slots ----
constexpr uint32_t rg_event_slots_reset = 0x80110378;
constexpr uint32_t rg_event_slots_stop = 0x801103D0;
constexpr uint32_t rg_event_set_step = 0x80110460;     // a0 = step
constexpr uint32_t gv_event_level = region_gp + 416;   // s16, 0..1536
constexpr uint32_t gv_event_step = region_gp + 422;    // s16: 0 = ease toward the target
constexpr uint32_t gv_event_slots = region_gp + 428;   // s16 x 3: < 0 wait, else the sound's track
constexpr uint32_t event_slot_count = 3;
constexpr uint32_t event_slot_spacing = 60;            // slot i waits NOT (60 i) calls
constexpr uint32_t snd_cut_at_once = 0x8000;           // bit 15 of a stop's sound number
constexpr uint32_t snd_factor_full = 4096;

// ---- game: timed sound events ----
constexpr uint32_t rg_timed_events = 0x8010D7D8;       // loads the step, runs on into 0x8010D7E0
constexpr uint32_t rg_timed_events_body = 0x8010D7E0;
constexpr uint32_t event_sound = 14;
constexpr int16_t event_level_max = 1536;
constexpr uint32_t event_third_base = 3968;            // third value: 3968 + a random byte
constexpr uint32_t event_volume_floor = 512;

// ---- game: music and sound effects ----
constexpr uint32_t rg_music_play = 0x80111760;         // a0 = tune (negative: stop)
constexpr uint32_t rg_sound_play = 0x80111F1C;         // a0 = game sound number
constexpr uint32_t rg_sound_play_levels = 0x80111F84;  // a0 = number, a1 = left, a2 = right, a3 = third
constexpr uint32_t rg_sound_stop_all = 0x80112050;
constexpr uint32_t rg_sound_apply_output = 0x80112070; // loads gv_options, runs on into 0x80112074
constexpr uint32_t rg_sound_set_output = 0x80112074;   // a0 = the options word
constexpr uint32_t rg_music_fade = 0x80112098;         // a0 = frames
constexpr uint32_t rg_music_reset = 0x801120EC;
constexpr uint32_t rg_music_fade_step = 0x80112108;    // loads the fade step, runs on into 0x80112110
constexpr uint32_t rg_music_fade_step_body = 0x80112110;
constexpr uint32_t gv_options = region_gp + 212;       // u32: bit 0 = stereo
constexpr uint32_t gv_seq_file = region_gp + 396;      // u32 -> the sound data file
constexpr uint32_t gv_music_track = region_gp + 400;   // s16: -1 = none
constexpr uint32_t gv_tune = region_gp + 402;          // s16: -1 = none
constexpr uint32_t gv_se_bank = region_gp + 406;       // s16
constexpr uint32_t gv_music_bank = region_gp + 408;    // s16
constexpr uint32_t gv_music_fade = region_gp + 410;    // s16: added to gv_music_vol each frame
constexpr uint32_t gv_music_vol = region_gp + 412;     // s16: 0..0x1C00, >> 7 for the driver
constexpr uint32_t gv_sound_table = 0x8012E7B8;        // u16 x 24: program << 8 | tone; bit 15 = none
constexpr uint32_t game_sound_count = 24;
constexpr uint32_t options_stereo = 1;
constexpr int16_t music_vol_start = 0x1C00;
constexpr int16_t music_vol_top = 0x1BFF;              // a rising fade stops here
constexpr uint32_t music_vol_shift = 7;
constexpr uint32_t seq_file_first_tune = 8;            // byte of tune 0's offset word

}  // namespace region
