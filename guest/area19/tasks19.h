// Guest words of area19's scene task handlers (each called by the resident task runner with
// a0 = task_rec, v0 = 0) and the values the resident program sees.
#pragma once

#include <cstdint>

constexpr uint32_t linked_event_task = 0x8013D9A4;   // event item once the linked task is at step 1
constexpr uint32_t path_gate_task = 0x8013DAFC;      // starts a partner task, waits on path counts
constexpr uint32_t partner_start = 0x8013DC70;       // a0 = task index, a1 = step (leaf)
constexpr uint32_t link_event_task = 0x8013DD08;     // script start chosen by T.link
constexpr uint32_t step_event_task = 0x8013DDD8;     // script start on step 1
constexpr uint32_t raise_event_task = 0x8013DE90;    // script start with a height change
constexpr uint32_t sinking_task = 0x8013DFAC;        // the player's box, then a timed sink
constexpr uint32_t breakable_task = 0x8013E208;      // model states, then the destruction
constexpr uint32_t path_restore_task = 0x8013E3A4;   // step from the saved step, path walked ahead
constexpr uint32_t path_stop_task = 0x8013E4A8;      // stops an entry at a path count
constexpr uint32_t path_walk = 0x8013E54C;           // area19's copy of the path stepper (a0 = scene entry)
constexpr uint32_t path_walk_resume = 0x8013E6E8;    // its return from res_start_record_sound

constexpr uint32_t linked_event_play_state = 3;      // main_rec.play_state after the event item
constexpr int16_t sink_step_units = 32;              // the sinking handler's timer and depth per call
constexpr uint32_t breakable_effect = 0x8013E980;    // the area's effect definition for res_emit_effect_at
constexpr uint32_t breakable_states = 8;             // state list T + 0x08 .. T + 0x16
constexpr uint32_t breakable_sound = 0x6C;           // res_play_sound_at at the destruction
constexpr uint32_t breakable_shake = 2;              // res_shake_camera strength
constexpr uint32_t path_stop_sound = 0x2A;           // res_play_sound at the stop task's mark
