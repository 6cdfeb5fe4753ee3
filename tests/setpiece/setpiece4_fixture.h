// setpiece4 loaded into the reference host with the resident routines its set-piece mode
// reaches stood in: the 3D helpers (sine, cosine, square root, s16 normalise), the view
// loads into the host's GTE, the body pool and lists with vibration and scene queries, and
// every other resident call answered with 0 and recorded (read back with calls_to). A test
// stands in the module's own routines it does not want to run with isolate().
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece4/records.h"
#include "host/hardware/gte_slots.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"
#include "host/resident/scene_body_services.h"
#include "host/resident/scene_draw_services.h"
#include "host/resident/view_services.h"
#include "tests/setpiece/setpiece_test_helpers.h"

namespace sp4test {

using namespace psxhost;

// ---- setpiece4's routines ----
constexpr uint32_t vibration_strong = 0x8013D000;
constexpr uint32_t scene_query = 0x8013D078;
constexpr uint32_t bind_pack_entry = 0x8013D10C;
constexpr uint32_t mode_setup = 0x8013D1AC;
constexpr uint32_t part_draw = 0x8013D324;
constexpr uint32_t entity_draw = 0x8013D43C;
constexpr uint32_t viewpoint = 0x8013D57C;
constexpr uint32_t chain_body = 0x8013D708;
constexpr uint32_t stop_effect = 0x8013D804;
constexpr uint32_t start_effect = 0x8013D810;
constexpr uint32_t ring_effect = 0x8013D860;
constexpr uint32_t empty_chains = 0x8013DE14;
constexpr uint32_t start_chain = 0x8013DE38;
constexpr uint32_t chain_pass = 0x8013DEEC;
constexpr uint32_t empty_particles = 0x8013E4D8;
constexpr uint32_t arc_start = 0x8013E500;
constexpr uint32_t particle_step = 0x8013E650;
constexpr uint32_t stop_projectiles = 0x8013E8C0;
constexpr uint32_t launch = 0x8013E8E4;
constexpr uint32_t projectile_pass = 0x8013E97C;
constexpr uint32_t screen_overlay = 0x8013EE04;
constexpr uint32_t empty_panel = 0x8013F4F0;
constexpr uint32_t push_step = 0x8013F520;
constexpr uint32_t push_start = 0x8013F694;
constexpr uint32_t typing_panel = 0x8013F848;
constexpr uint32_t wake = 0x8013FC74;
constexpr uint32_t idle_pass = 0x8013FC8C;
constexpr uint32_t per_frame = 0x8013FD74;
constexpr uint32_t pool_step = 0x80140F78;    // the bouncing particle pool, once a frame
constexpr uint32_t pool_burst = 0x80141418;   // a0-a2 = x, y, z

constexpr uint32_t kPlayerPos = gv_player + actor_rec::pos;
constexpr uint32_t kPlayerDelta = gv_player + 0x30;
constexpr uint32_t kMode = sp4_mode;
constexpr uint32_t kCallerRegs[] = {0x5050, 0x5151, 0x5252, 0x5353, 0x5454, 0x5555, 0x5656, 0x5757, 0x5E5E};
constexpr unsigned kSaved[] = {reg::s0, reg::s1, reg::s2, reg::s3, reg::s4, reg::s5, reg::s6, reg::s7, reg::fp};

namespace gtec {
constexpr uint8_t rbk = 13, gbk = 14, bbk = 15, lcm = 16, ofx = 24, ofy = 25, h = 26;
}

using stagetest::advance;

class Stage4Test : public HostTest {
protected:
    std::shared_ptr<SceneBodyService> bodies;

    void SetUp() override {
        h.load(PSX_MODULE_DIR "/setpiece4.so");
        install_3d_services(h);
        install_scene_math_services(h);
        install_view_loads(h);
        bodies = install_scene_body_services(h);
        for (uint32_t pc : {res_play_sound, res_shake_camera, res_spawn_effect, res_emit_effect, res_spawn_effect_group,
                            res_spawn_puffs, res_emit_from_table, res_draw_shadow, res_draw_scene_part,
                            res_ease_camera_eye, res_ease_camera_target, res_get_body_kind, res_find_body,
                            res_draw_ring_effect}) {
            h.stand_in_value(pc, 0);
        }
        // The view: identity, no translation; projection distance 1000, offset (160, 120).
        write_matrix(h, gv_view_matrix, MatrixValue{});
        set_screen(160, 120, 1000);
    }

    void set_screen(int32_t ofx, int32_t ofy, uint32_t dist) {
        psx_cpu_ctx* ctx = &h.cpu();
        gte_slots::write_ctrl(ctx, gtec::ofx, static_cast<uint32_t>(ofx << 16));
        gte_slots::write_ctrl(ctx, gtec::ofy, static_cast<uint32_t>(ofy << 16));
        gte_slots::write_ctrl(ctx, gtec::h, dist);
    }

    // The module's routines at pcs answered with 0 and recorded instead of run.
    void isolate(std::initializer_list<uint32_t> pcs) {
        for (uint32_t pc : pcs) h.stand_in_value(pc, 0);
    }

    void set_player(int32_t x, int32_t y, int32_t z) {
        h.write32(kPlayerPos + 0, static_cast<uint32_t>(x));
        h.write32(kPlayerPos + 4, static_cast<uint32_t>(y));
        h.write32(kPlayerPos + 8, static_cast<uint32_t>(z));
    }
    void set_entity(uint32_t i, int32_t x, int32_t y, int32_t z) {
        h.write32(sp4_entity(i) + sp4_entity_rec::pos_x, static_cast<uint32_t>(x));
        h.write32(sp4_entity(i) + sp4_entity_rec::pos_y, static_cast<uint32_t>(y));
        h.write32(sp4_entity(i) + sp4_entity_rec::pos_z, static_cast<uint32_t>(z));
    }
    int16_t s16(uint32_t addr) { return static_cast<int16_t>(h.read16(addr)); }
    int32_t s32(uint32_t addr) { return static_cast<int32_t>(h.read32(addr)); }

    // The guest calls in order, their pcs only.
    psxhost::Recorded<uint32_t> call_pcs() const {
        psxhost::Recorded<uint32_t> out{"callees"};
        for (const CallRecord& c : h.calls()) out.push_back(c.pc);
        return out;
    }

    void set_callee_saved() {
        for (size_t i = 0; i < 9; ++i) h.set_reg(kSaved[i], kCallerRegs[i]);
    }
    void expect_callee_saved() {
        for (size_t i = 0; i < 9; ++i) EXPECT_EQ(h.reg(kSaved[i]), kCallerRegs[i]) << "register " << kSaved[i];
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }

    // Runs a resume entry as the host does after the routine's guest call: sp at the
    // routine's frame of `frame` bytes, whose saved ra (at sp + ra_at) returns to the test.
    uint32_t resume(uint32_t entry, uint32_t frame, uint32_t ra_at) {
        return stagetest::resume_in_frame(h, entry, frame, ra_at);
    }
};

}  // namespace sp4test
