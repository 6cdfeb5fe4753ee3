// The fixture of setpiece1's main sequencer tests: the module in the reference host with the
// resident stand-ins, and recording stand-ins for the routines of the mode's other parts that
// the sequencer calls (entity behaviours, particles, vibrations, the second sequencer), so
// that a frame runs the sequencer's own code over a control block and objects a test lays
// out: every object standing with its hits, an animation table whose animation n runs from
// frame 100 n to 100 n + 9, and pack entry 7's table for object 0.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/resident/gpu_setup.h"
#include "host/resident/resident.h"
#include "host/resident/runtime_services.h"
#include "setpiece1_fixture.h"

namespace sp1test {

constexpr uint32_t main_sequencer = 0x80140A60;
constexpr uint32_t second_sequencer = 0x80142C40, second_setup = 0x80141F70, bind_pack_entry = 0x8013D000,
                   particles_burst = 0x8013D4A4, particles_step = 0x8013D60C, vibration_strong = 0x8013D9DC,
                   vibration_weak = 0x8013DA04, obj_draw = 0x8013DD44, launch_obj = 0x8013F78C,
                   trail_start = 0x8013E4D0, trails_step = 0x8013E564, effects_step = 0x8013E22C,
                   shot_start = 0x8013E81C, shots_step = 0x8013E8D4, debris_start = 0x8013F0A4,
                   debris_step = 0x8013F198, figures_wake = 0x8013F930, figures_advance = 0x8013F964,
                   figures_step = 0x8013FAA4, push_back = 0x8013F598, row_cycle = 0x8014063C,
                   first_row_copy = 0x80140498;

constexpr uint32_t kAnims = 0x80170000;    // animation n: frames 100 n .. 100 n + 9
constexpr uint32_t kAnims7 = 0x80170200;   // pack entry 7's table: entry 0 from frame 700
constexpr uint32_t kPackets = 0x80180000;
constexpr uint32_t kScratch = 0x1F800000;
constexpr Xyz kPlayer{0x100, -0x2000, 0x800};

inline constexpr uint32_t ctl(uint32_t field) { return seq_ctl + field; }

class MainSequencerTest : public Stage1Test {
protected:
    void SetUp() override {
        Stage1Test::SetUp();
        install_3d_services(h);
        gpu = install_gpu_setup(h);
        for (uint32_t pc : {second_sequencer, second_setup, particles_burst, particles_step, vibration_strong,
                            vibration_weak, obj_draw, launch_obj, trail_start, trails_step, effects_step, shot_start,
                            shots_step, debris_start, debris_step, figures_wake, figures_advance, figures_step,
                            push_back}) {
            h.stand_in_value(pc, 0, "callee");
        }
        h.stand_in(
            bind_pack_entry, [](Host& host) { host.guest_write(host.arg(2), 4, kAnims7); }, "bind_pack_entry");
        for (uint32_t n = 0; n < 16; ++n) {
            h.write16(kAnims + 4 * n, static_cast<uint16_t>(100 * n));
            h.write16(kAnims + 4 * n + 2, static_cast<uint16_t>(100 * n + 9));
        }
        h.write16(kAnims7, 700);
        h.write16(kAnims7 + 2, 709);
        write_cases(gv_stage_seq_cases, kSeqCases);
        h.write32(gv_main + main_rec::packet_ptr, kPackets);
        h.fill(seq_ctl, seq_ctl_rec::size, 0);
        h.write32(ctl(seq_ctl_rec::anim_table), kAnims);
        h.write8(ctl(seq_ctl_rec::anim_running), 1);
        h.write16(ctl(seq_ctl_rec::anim_frame), 3);
        for (uint32_t i = 0; i < stage_obj_count; ++i) {
            h.write8(stage_obj(i) + stage_obj_rec::status, stage_obj_standing);
            h.write8(stage_obj(i) + stage_obj_rec::hits_left, i == 3 || i == 4 ? 2 : 6);
            h.write32(stage_obj(i) + stage_obj_rec::anim_table, kAnims);
        }
        put(stage_unit(0) + stage_unit_rec::point, {0x180, -0x3334, 0x10B8});
        put(stage_unit(1) + stage_unit_rec::point, {-0x180, -0x3334, 0x10B8});
        h.write32(gv_player + actor_rec::pos, static_cast<uint32_t>(kPlayer.x));
        h.write32(gv_player + actor_rec::pos + 4, static_cast<uint32_t>(kPlayer.y));
        h.write32(gv_player + actor_rec::pos + 8, static_cast<uint32_t>(kPlayer.z));
        set_active(0);
    }

    void set_active(uint32_t slot) {
        h.write8(ctl(seq_ctl_rec::active_slot), static_cast<uint8_t>(slot));
        h.write32(ctl(seq_ctl_rec::active_part), stage_obj(3 + slot));
    }
    void set_state(uint8_t state, int16_t timer) {
        h.write8(ctl(seq_ctl_rec::state), state);
        h.write16(ctl(seq_ctl_rec::timer), static_cast<uint16_t>(timer));
    }
    // Makes animation n current and still running (or over when `running` is 0 after the
    // frame's step: the frame stands on its last frame and steps past it).
    void set_anim(uint16_t n, bool running) {
        h.write16(ctl(seq_ctl_rec::anim), n);
        h.write16(ctl(seq_ctl_rec::anim_frame), static_cast<uint16_t>(100 * n + (running ? 2 : 9)));
        h.write8(ctl(seq_ctl_rec::anim_running), running ? 1 : 0);
    }

    // One frame of the sequencer, every record cleared first.
    void run() {
        h.clear_records();
        sp->calls.clear();
        audio->played.clear();
        fx->spawned.clear();
        bodies->queries.clear();
        gpu->copies.clear();
        h.call(main_sequencer);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }

    uint8_t state() { return static_cast<uint8_t>(h.read8(ctl(seq_ctl_rec::state))); }
    int16_t timer() { return s16(ctl(seq_ctl_rec::timer)); }
    uint32_t anim() { return h.read16(ctl(seq_ctl_rec::anim)); }
    size_t count(uint32_t pc) { return h.calls_to(pc).size(); }
    psxhost::Recorded<uint32_t> args0(uint32_t pc) {
        psxhost::Recorded<uint32_t> out{psxhost::selection_name("first arguments of the calls to", pc)};
        for (const CallRecord& c : h.calls_to(pc)) out.push_back(c.a[0]);
        return out;
    }
    std::vector<uint32_t> effect_kinds() {
        std::vector<uint32_t> out;
        for (const auto& e : fx->spawned) out.push_back(e.kind);
        return out;
    }

    std::shared_ptr<GpuSetupService> gpu;
};

}  // namespace sp1test
