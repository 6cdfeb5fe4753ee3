// Stand-ins for the playfield module's guest routines of the object, ship, HUD, loop-B and
// end-of-play code that the root, the mode menu, the input decoder, the play start,
// gameplay loop A and its player step call and that the module does not carry yet, and
// the module's data file (the model pack at gv_model_pack) as a synthetic pack. Each stand-in is registered only
// while no loaded module exports its pc, so the module's own routine takes over once it is
// translated.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/file_load.h"
#include "host/host.h"

namespace psxhost {

// What the stand-ins do (playfield records of guest/playfield/records.h):
//   func_8013AE1C  a0 = slot n: slot state := 0, ship n's weapon := 0, lives := 3,
//                  score := 0 (in this order); v0 = 3
//   func_8013A6CC  the chase targets: entry 0 and 1 name the positions of the ships of the
//                  slots in play in slot order; the entries left over repeat the last one
//                  (gv_default_target when no slot is in play)
//   func_8013A548, func_8013B92C
//                  the object and marker passes: counted only (no object is ever spawned)
//   func_8013B890  marker kind := 0 for entries 4, 3, 2, 1, 0
//   func_8013B4B4  play_rec: script := gv_spawn_script, spawn_dir := (0, 0x1000, 0),
//                  wait := 0, level := 0, level_text := gv_level_text, start_delay := 300
//   func_8013B530  nothing while both slot states are 0; else start_delay, then wait,
//                  counts down by one; once both are over it counts a script step (the
//                  script's commands are not carried out: nothing spawns)
//   func_8013B14C  scores above 99,999,999 are set to it (slot 0, then slot 1); the best
//                  score is raised to slot 0's and then to slot 1's score (unsigned)
//   func_8013C7F0  the four gv_edge_warn timers := 0
//   func_8013C810  on even main_rec.frame_count, each positive timer (top, bottom, left,
//                  right) counts down by one; no packets are built
//   func_8013CBF0  nothing while time_left < 0 or start_delay > 0; else t = time_left is
//                  recorded (the time shown) and t > 0 stores t - 1; t = 0 stores -1, gives
//                  every slot in play one more life and sets both slot states to 0
//   func_8013E700  gv_end_count := 0, gv_end_sound := -1, gv_end_count_b := 0
//   func_8013E71C  the end-of-play step: time_left above 0 := 0; c = gv_end_count + 1; on
//                  the first call (count 0) res_start_sound(0, 0x50) with the handle kept
//                  in gv_end_sound, then func_80136000 (guest calls, in this order); at
//                  c = 119 res_stop_sound(0x50, handle) unless the handle is -1, then
//                  res_play_sound(0x6C). Variant 3: up to c = 479 the tally is reset; from
//                  480 on the count stays 479 and a tally step runs, which reports done
//                  after `tally_frames` steps; done answers 1. Other variants: 1 once c
//                  exceeds 420, or once it exceeds 150 in a frame in which pad 1 newly
//                  presses START, CROSS or CIRCLE; otherwise the count is stored and v0 = 0
//   func_8013E874  a0 = slot, a1 = motor, a2 = level, a3 = frames: with the slot's
//                  vibration on, motor m's byte := a2 and its time := a3 (m 0 or 1)
//   func_8013E8D0  for slot 0 and 1: vibration off clears both motor bytes; else each motor
//                  time above 0 (s16) counts down, one at 0 or below clears its motor byte
//   func_8013DB7C  gameplay loop B: play_rec.variant := 1, counted; returns at once
//   func_8013AE64  a0 = slot: an entry of its ship: no spare ship (lives as s16 <= 0) puts
//                  the slot out (state 0); else lives - 1, weapon 0, ship at (500, 300, 984)
//                  for slot 0 and (-500, -60, 984) otherwise, up (0, 4096, 0), dir
//                  (0, 0, -4096), state 2, entry phase 0
//   func_8013AFC0  a0 = slot: one fly-in frame: phase 0 eases x to 0 by 16 (phase 1 once it
//                  stays); phase 1 eases x to -512 (slot 0) or 512, y to 984, z to 0xA40 by
//                  16 and dir to (0, -4096, 0), up to (0, 0, 4096) by 63, and z at 0xA40
//                  makes the slot play (state 3) with 180 guard frames; the ship's draw is
//                  counted in ship_draws (no resident model call is made)
//   func_8013AF14  a0 = ship: its draw counted in ship_draws
//   func_8013BAC0  the marker pick-up test: counted only
// The guest calls of the end-of-play step return to pc 0x8013E720, where a second stand-in
// carries on.
struct PlayfieldStandins {
    std::map<uint32_t, uint32_t> calls;       // stand-in pc -> times entered
    std::vector<int32_t> times_shown;         // t of every time panel that drew
    uint32_t tally_frames = 1;                // tally steps until the tally reports done
    uint32_t tally_steps = 0;
    uint32_t tally_resets = 0;
    uint32_t script_steps = 0;                // spawn-script steps past the delays
    uint32_t ship_draws[2] = {0, 0};          // ship draws of the fly-in and the ship draw
    uint32_t count(uint32_t pc) const {
        auto it = calls.find(pc);
        return it == calls.end() ? 0 : it->second;
    }
};
std::shared_ptr<PlayfieldStandins> install_playfield_standins(Host& h);

// A synthetic model pack: a table of 13 u32 entries (entry n's low halfword = the word
// offset of item n; entry 0 is 0), then items 1..12, each 4-byte aligned:
//   1, 2, 3, 5, 7   model data of the resident format (32 bytes of a pattern per item)
//   4, 6, 8         key blocks: u32 n (key_counts), n keys {u16 first, s16 last}, then 16
//                   bytes of model data
//   9, 10           second format: a 24-byte header whose u16 at +0x10 and +0x14 are the
//                   word offsets 8 and 10, then 32 bytes
//   11, 12          instance model data (32 bytes)
struct ModelPack {
    std::vector<uint8_t> bytes;
    uint32_t item[13] = {};                   // guest address of item n (placed at `base`)
};
ModelPack make_model_pack(const uint32_t key_counts[3], uint32_t base = 0x80154000);
// The pack as the file the loader places at its base when a load by `name` is over.
void provide_model_pack(LoadService& loads, const std::string& name, const ModelPack& pack,
                        uint32_t base = 0x80154000);

}  // namespace psxhost
