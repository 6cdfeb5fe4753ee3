// The fixture of setpiece3's tests: the module loaded into the reference host with the
// resident stand-ins its routines call (effects, sounds, bodies, camera, 3D and model helpers,
// the status query and the byte fill), helpers for the records' halfword points and the
// shared random seed, the overlay image's tables that the routines read (placement points,
// cut offsets), and a synthetic resource pack with entries 0 and 1.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece3/records.h"
#include "host/resident/audio_services.h"
#include "host/resident/effect_services.h"
#include "host/hardware/gte_slots.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"
#include "host/resident/runtime_services.h"
#include "host/resident/scene_body_services.h"
#include "host/resident/scene_draw_services.h"
#include "host/resident/stage_services.h"
#include "tests/setpiece/setpiece_test_helpers.h"

namespace sp3test {

using namespace psxhost;

using stagetest::Xyz;
inline StageService::Point point(const Xyz& p) { return {p.x, p.y, p.z}; }

using stagetest::advance;
using stagetest::seed_giving;

// ---- the module's roots and the routines the tests enter ----
constexpr uint32_t kModeInit = 0x8013DA10;
constexpr uint32_t kCamera = 0x8013E4B4;
constexpr uint32_t kLateCamera = 0x8013E8A8;
constexpr uint32_t kTrigger = 0x8013EA24;
constexpr uint32_t kClosing = 0x8013EA9C;
constexpr uint32_t kSetPhase = 0x8013F398;
constexpr uint32_t kStartAction = 0x8013F3A4;
constexpr uint32_t kStepAnim = 0x8013F3DC;
constexpr uint32_t kModelDraw = 0x8013DB94;
constexpr uint32_t kModelPass = 0x8013DDC4;
constexpr uint32_t kVolley = 0x8013DFB0;
constexpr uint32_t kResetBomb = 0x8013E020;
constexpr uint32_t kLaunch = 0x8013E044;
constexpr uint32_t kBombStep = 0x8013E120;
constexpr uint32_t kResetStreaks = 0x8013EE9C;
constexpr uint32_t kStreakBurst = 0x8013EEC0;
constexpr uint32_t kStreakPass = 0x8013F06C;
constexpr uint32_t kResetShards = 0x801407BC;
constexpr uint32_t kShieldBurst = 0x80140F68;
constexpr uint32_t kColourDraw = 0x8013D0A0;   // the scene library's colour draw

// ---- the overlay image's tables as the tests lay them out ----
// Placement points: spot n at (1000 n - 3000, -2560 - 10 n, 500 - 250 n).
inline Xyz spot_point(uint32_t n) {
    return {static_cast<int16_t>(1000 * static_cast<int>(n) - 3000), static_cast<int16_t>(-2560 - 10 * static_cast<int>(n)),
            static_cast<int16_t>(500 - 250 * static_cast<int>(n))};
}
// Eye offsets of the closing cuts: entry i at (300 i, -200 i - 100, -400 i).
inline Xyz cut_offset(uint32_t i) {
    return {static_cast<int16_t>(300 * i), static_cast<int16_t>(-200 * static_cast<int>(i) - 100), static_cast<int16_t>(-400 * static_cast<int>(i))};
}

// ---- a synthetic resource pack at main_rec.res_pack: entries 0 and 1 ----
constexpr uint32_t kPack = 0x80170000;
constexpr uint32_t kPackTableOff = 0x40;
constexpr uint32_t pack_entry(uint32_t n) { return kPack + kPackTableOff + stage_pack_entry::size * n; }
constexpr uint32_t pack_model(uint32_t n) { return kPack + 0x1000 + 0x100 * n; }
constexpr uint32_t pack_anims(uint32_t n) { return kPack + 0x3000 + 0x100 * n; }
constexpr uint32_t kPackAnimCount = 12;
// First and last frame of action k of entry n; action 9 of each entry has equal frames.
constexpr uint16_t anim_first(uint32_t n, uint32_t k) { return static_cast<uint16_t>(100 * n + 10 * k); }
constexpr uint16_t anim_last(uint32_t n, uint32_t k) { return static_cast<uint16_t>(100 * n + 10 * k + (k == 9 ? 0 : 3)); }
// The colour block of entry 1 (u16 count at +8, the colour words from +12).
constexpr uint32_t kColourBlock = kPack + 0x3000 + 0x100;
constexpr uint32_t kObjMatrix = 0x80171000;     // the object's matrix_rec

class Stage3Test : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/setpiece3.so");
        install_3d_services(h);
        install_scene_math_services(h);
        rt = install_runtime_services(h);     // res_query_status, res_memset
        bodies = install_scene_body_services(h);
        draw = install_scene_draw_services(h);
        models = install_model_services(h);
        fx = install_effect_services(h);
        audio = install_audio_services(h);
        sp = install_stage_services(h, bodies);
        write_image();
    }

    // The tables of the overlay image the routines read.
    void write_image() {
        for (uint32_t n = 0; n < sp3_spot_count; ++n) put(sp3_spot(n), spot_point(n));
        for (uint32_t i = 0; i < 3; ++i) put(gv_sp3_cut_offsets + sp3_cut_offset_size * i, cut_offset(i));
    }
    // The pack: entries 0 and 1, each with its model resource and an animation block of
    // kPackAnimCount actions.
    void lay_out_pack() {
        h.write32(gv_main + main_rec::res_pack, kPack);
        h.write32(kPack + res_pack_table_off, kPackTableOff);
        for (uint32_t n = 0; n < 2; ++n) {
            const uint32_t e = pack_entry(n);
            h.fill(e, stage_pack_entry::size, 0);
            h.write32(e + stage_pack_entry::model_off, pack_model(n) - kPack);
            h.write32(e + stage_pack_entry::anim_off, pack_anims(n) - kPack);
            h.write16(pack_anims(n) + stage_anim_block::count, kPackAnimCount);
            for (uint32_t k = 0; k < kPackAnimCount; ++k) {
                const uint32_t a = pack_anims(n) + stage_anim_block::entries + 4 * k;
                h.write16(a + stage_anim_block::first_frame, anim_first(n, k));
                h.write16(a + stage_anim_block::last_frame, anim_last(n, k));
            }
        }
    }
    // The view: no rotation, translated by (tx, ty, tz) (by default 1000 units ahead), the
    // projection distance `proj` (by default 1000), no screen offset.
    void set_view(int32_t tx = 0, int32_t ty = 0, int32_t tz = 1000, uint32_t proj = 1000) {
        MatrixValue view;
        view.t[0] = tx;
        view.t[1] = ty;
        view.t[2] = tz;
        write_matrix(h, gv_view_matrix, view);
        psx_cpu_ctx* ctx = &h.cpu();
        gte_slots::write_ctrl(ctx, stagetest::gtec::h, proj);
        gte_slots::write_ctrl(ctx, stagetest::gtec::ofx, 0);
        gte_slots::write_ctrl(ctx, stagetest::gtec::ofy, 0);
    }
    // The object's animation table bound directly (what the pack binding leaves).
    void bind_actions(uint32_t entry) {
        h.write32(gv_sp3_obj + sp3_obj_rec::anim_table, pack_anims(entry) + stage_anim_block::entries);
    }

    void put(uint32_t at, const Xyz& p) {
        h.write16(at, static_cast<uint16_t>(p.x));
        h.write16(at + 2, static_cast<uint16_t>(p.y));
        h.write16(at + 4, static_cast<uint16_t>(p.z));
    }
    Xyz get(uint32_t at) {
        return {static_cast<int16_t>(h.read16(at)), static_cast<int16_t>(h.read16(at + 2)),
                static_cast<int16_t>(h.read16(at + 4))};
    }
    void put32(uint32_t at, int32_t x, int32_t y, int32_t z) {
        h.write32(at, static_cast<uint32_t>(x));
        h.write32(at + 4, static_cast<uint32_t>(y));
        h.write32(at + 8, static_cast<uint32_t>(z));
    }
    void put_player(int32_t x, int32_t y, int32_t z) { put32(gv_player + actor_rec::pos, x, y, z); }
    void put_object(int32_t x, int32_t y, int32_t z) { put32(gv_sp3_obj + sp3_obj_rec::pos, x, y, z); }
    int16_t s16(uint32_t at) { return static_cast<int16_t>(h.read16(at)); }
    int32_t s32(uint32_t at) { return static_cast<int32_t>(h.read32(at)); }
    uint8_t ctl8(uint32_t field) { return static_cast<uint8_t>(h.read8(gv_sp3_ctl + field)); }
    uint16_t ctl16(uint32_t field) { return static_cast<uint16_t>(h.read16(gv_sp3_ctl + field)); }
    uint32_t obj(uint32_t field) const { return gv_sp3_obj + field; }
    uint16_t seed() { return static_cast<uint16_t>(h.read16(gv_rand_seed)); }
    void set_seed(uint16_t s) { h.write16(gv_rand_seed, s); }

    // Runs a resume entry inside the routine's frame (see stagetest::resume_in_frame).
    uint32_t resume(uint32_t entry, uint32_t frame, uint32_t ra_at) { return stagetest::resume_in_frame(h, entry, frame, ra_at); }

    // The guest calls into `pc`, in order.
    psxhost::Recorded<CallRecord> calls(uint32_t pc) const { return h.calls_to(pc); }
    // The order in which the routines of `pcs` were called.
    psxhost::Recorded<uint32_t> order_of(const std::vector<uint32_t>& pcs) const {
        psxhost::Recorded<uint32_t> r{"the calls among those watched"};
        for (const CallRecord& c : h.calls()) {
            if (std::find(pcs.begin(), pcs.end(), c.pc) != pcs.end()) r.push_back(c.pc);
        }
        return r;
    }

    std::shared_ptr<RuntimeServices> rt;
    std::shared_ptr<SceneBodyService> bodies;
    std::shared_ptr<SceneDrawService> draw;
    std::shared_ptr<ModelService> models;
    std::shared_ptr<EffectService> fx;
    std::shared_ptr<AudioService> audio;
    std::shared_ptr<StageService> sp;
};

}  // namespace sp3test
