// The resident sound routines as the screens call them: audio started and stopped, one-shot
// sounds played with the results a test scripts, values read back about a sound, the audio
// parameter set and the select hook run. Every call is recorded.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "host/core/host.h"

namespace psxhost {

struct AudioService {
    uint32_t inits = 0;                     // res_audio_init calls
    Record<uint32_t> stops{"audio stops"};  // a0 of every res_audio_stop call

    Record<uint32_t> played{"sounds played"};  // a0 (sound id) of every res_play_sound call
    std::deque<uint32_t> play_results;         // v0 of the next plays, used in order
    uint32_t play_otherwise = 0;               // v0 once the script is used up

    // res_get_sound_info: the two words written for a sound id.
    struct SoundInfo {
        uint32_t value_a = 0, value_b = 0;
    };
    std::function<SoundInfo(uint32_t id)> sound_info = [](uint32_t id) {
        return SoundInfo{0x1000 + id, 0x2000 + id};
    };
    Record<uint32_t> info_ids{"sound info queries"};  // a0 of every res_get_sound_info call

    struct Param {
        uint32_t a0 = 0, a1 = 0;
    };
    Record<Param> params{"audio parameters"};            // every res_set_audio_param call
    Record<uint32_t> select_hooks{"select hook calls"};  // a0 of every res_run_select_hook call
    // Looping sounds: res_start_sound hands out handles next_handle, next_handle + 1, ...
    struct Loop {
        uint32_t mode = 0, id = 0, handle = 0;
    };
    Record<Loop> loops_started{"looping sounds started"};  // every res_start_sound call
    Record<Loop> loops_stopped{"looping sounds stopped"};  // every res_stop_sound call (mode 0)
    // res_adjust_sound: every call's sound id, handle, value and scale, in order.
    struct Adjust {
        uint32_t id = 0, handle = 0, value = 0, scale = 0;
    };
    Record<Adjust> adjusts{"sound adjustments"};
    // The next handle res_start_sound hands out: 1 at first; a test sets it to hand out the
    // handle it chooses, 0 and negative values included (the routines take a negative
    // handle as no sound, so 0 is the smallest handle of a running one).
    uint32_t next_handle = 1;
    // res_audio_query: a0 of every call; v0 of the next calls in order, then
    // `query_otherwise`.
    Record<uint32_t> queries{"audio queries"};
    std::deque<uint32_t> query_results;
    uint32_t query_otherwise = 0;
    // res_set_sound_params: every call's handle and two values, in order.
    struct SoundParams {
        uint32_t handle = 0, a = 0, b = 0;
    };
    Record<SoundParams> sound_params{"sound parameters"};
    // res_start_record_sound: the scene entry of every call, in order; v0 of the next calls
    // in order, then `record_otherwise`.
    Record<uint32_t> record_sounds{"record sounds"};
    std::deque<uint32_t> record_results;
    uint32_t record_otherwise = 0;
    // res_audio_fade: a0, a1 of every call, in order.
    Record<std::array<uint32_t, 2>> audio_fades{"audio fades"};
    // Handles started and not stopped since.
    std::vector<uint32_t> running() const {
        std::vector<uint32_t> r;
        for (const Loop& l : loops_started) {
            bool stopped = false;
            for (const Loop& s : loops_stopped) stopped = stopped || (s.handle == l.handle && s.id == l.id);
            if (!stopped) r.push_back(l.handle);
        }
        return r;
    }
};

// Registers stand-ins for
//   res_audio_init       counted; v0 = 0
//   res_audio_stop       a0 = mode: recorded; v0 = 0
//   res_play_sound       a0 = sound id: recorded; v0 = the next scripted result, else
//                        `play_otherwise`
//   res_get_sound_info   a0 = sound id, a1 = address of value_a, a2 = address of value_b:
//                        both words written (guest writes, value_a first) with
//                        `sound_info(id)`; v0 = 0
//   res_set_audio_param  a0, a1: recorded; v0 = 0
//   res_run_select_hook  a0: recorded; v0 = 0
//   res_start_sound      a0 = mode, a1 = sound id: a looping sound, recorded with the
//                        handle it gets; v0 = that handle
//   res_stop_sound       a0 = sound id, a1 = handle: recorded; v0 = 0
//   res_adjust_sound     a0 = sound id, a1 = handle, a2 = value, a3 = scale: recorded; v0 = 0
//   res_audio_query      a0: recorded; v0 = the next scripted result, else `query_otherwise`
//   res_set_sound_params a0 = handle, a1, a2: recorded; v0 = 0
//   res_audio_fade       a0, a1: recorded; v0 = 0
// (both at the placeholder addresses of their unset rows in guest/resident.tsv)
//   res_start_record_sound  a0 = scene entry: recorded; v0 = the next scripted result, else
//                        `record_otherwise`
std::shared_ptr<AudioService> install_audio_services(Host& h);

}  // namespace psxhost
