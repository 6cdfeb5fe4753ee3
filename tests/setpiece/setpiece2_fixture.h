// The fixture of setpiece2's tests: the module loaded into the reference host with the
// resident stand-ins its routines call (effects, sounds, bodies, markers, camera, 3D
// helpers), small helpers for the records' halfword points and the shared random seed, the
// overlay's jump-table words as its image holds them, and a synthetic resource pack.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece2/records.h"
#include "host/resident/audio_services.h"
#include "host/resident/effect_services.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/runtime_services.h"
#include "host/resident/scene_body_services.h"
#include "host/resident/scene_draw_services.h"
#include "host/resident/stage_services.h"
#include "tests/setpiece/setpiece_test_helpers.h"

namespace sp2test {

using namespace psxhost;

using stagetest::Xyz;
inline StageService::Point point(const Xyz& p) { return {p.x, p.y, p.z}; }

using stagetest::advance;
using stagetest::seed_giving;

// ---- the module's roots and the routines of the main sequencer the others call ----
constexpr uint32_t kModeInit = 0x8013DC68;
constexpr uint32_t kExitTask = 0x8013D014;
constexpr uint32_t kTaskRestart = 0x8013D000;
constexpr uint32_t kCamera = 0x801402D8;
constexpr uint32_t kSequencer = 0x80140D60;
constexpr uint32_t kStartAnim = 0x80140948;      // a0 = object, a1 = animation
constexpr uint32_t kFightStart = 0x80140760;

// The scene-exit task's step table (0x8013D1A0) as the image holds it: steps 0..5.
constexpr uint32_t kExitSteps = 0x8013D1A0;
constexpr uint32_t kExitCases[6] = {0x8013D070, 0x8013D098, 0x8013D0C4, 0x8013D0F0, 0x8013D124, 0x8013D160};

// ---- a synthetic resource pack at main_rec.res_pack: entries 0..3 ----
constexpr uint32_t kPack = 0x80170000;
constexpr uint32_t kPackTableOff = 0x40;
constexpr uint32_t kPackEntries = 4;
constexpr uint32_t pack_entry(uint32_t n) { return kPack + kPackTableOff + stage_pack_entry::size * n; }
constexpr uint32_t pack_model(uint32_t n) { return kPack + 0x1000 + 0x100 * n; }
constexpr uint32_t pack_anims(uint32_t n) { return kPack + 0x3000 + 0x100 * n; }
constexpr uint32_t kPackAnimCount = 8;
// First and last frame of animation k of entry n.
constexpr uint16_t anim_first(uint32_t n, uint32_t k) { return static_cast<uint16_t>(100 * n + 10 * k); }
constexpr uint16_t anim_last(uint32_t n, uint32_t k) { return static_cast<uint16_t>(100 * n + 10 * k + 7); }

class Stage2Test : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/setpiece2.so");
        install_scene_math_services(h);
        rt = install_runtime_services(h);     // res_query_status, res_memset
        bodies = install_scene_body_services(h);
        draw = install_scene_draw_services(h);
        fx = install_effect_services(h);
        audio = install_audio_services(h);
        sp = install_stage_services(h, bodies);
    }

    bool exported(uint32_t pc) const {
        for (const auto& m : h.modules()) {
            if (std::binary_search(m->plain.begin(), m->plain.end(), pc) ||
                std::binary_search(m->wrappers.begin(), m->wrappers.end(), pc))
                return true;
        }
        return false;
    }
    // The main sequencer's animation start, as it behaves, while the module does not carry it:
    // a new animation number gives anim, anim_new 1 and the animation's first frame.
    void stand_in_start_anim() {
        if (exported(kStartAnim)) return;
        h.stand_in(
            kStartAnim,
            [](Host& host) {
                const uint32_t obj = host.arg(0), anim = host.arg(1) & 0xFFFF;
                if (host.read16(obj + sp2_object_rec::anim) != anim) {
                    host.write16(obj + sp2_object_rec::anim, anim);
                    host.write8(obj + sp2_object_rec::anim_new, 1);
                    const uint32_t table = host.read32(obj + sp2_object_rec::anim_table);
                    host.write16(obj + sp2_object_rec::anim_frame, host.read16(table + 4 * anim));
                }
                host.ret(0);
            },
            "func_80140948");
    }

    // Lays out the pack: entry n of kind kinds[n] at placement places[n], its model block and
    // an animation block of kPackAnimCount entries.
    void lay_out_pack(const uint16_t (&kinds)[kPackEntries], const Xyz (&places)[kPackEntries]) {
        h.write32(gv_main + main_rec::res_pack, kPack);
        h.write32(kPack + res_pack_table_off, kPackTableOff);
        for (uint32_t n = 0; n < kPackEntries; ++n) {
            const uint32_t e = pack_entry(n);
            h.fill(e, stage_pack_entry::size, 0);
            h.write16(e + stage_pack_entry::kind, kinds[n]);
            put(e + stage_pack_entry::pos, places[n]);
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
    void write_exit_steps() {
        for (uint32_t i = 0; i < 6; ++i) h.write32(kExitSteps + 4 * i, kExitCases[i]);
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
    void put_player(int32_t x, int32_t y, int32_t z) {
        const uint32_t p = gv_player + actor_rec::pos;
        h.write32(p, static_cast<uint32_t>(x));
        h.write32(p + 4, static_cast<uint32_t>(y));
        h.write32(p + 8, static_cast<uint32_t>(z));
    }
    int16_t s16(uint32_t at) { return static_cast<int16_t>(h.read16(at)); }
    int32_t s32(uint32_t at) { return static_cast<int32_t>(h.read32(at)); }
    uint16_t seed() { return static_cast<uint16_t>(h.read16(gv_rand_seed)); }
    void set_seed(uint16_t s) { h.write16(gv_rand_seed, s); }

    // Runs a resume entry inside the routine's frame (see stagetest::resume_in_frame).
    uint32_t resume(uint32_t entry, uint32_t frame, uint32_t ra_at) { return stagetest::resume_in_frame(h, entry, frame, ra_at); }

    std::shared_ptr<RuntimeServices> rt;
    std::shared_ptr<SceneBodyService> bodies;
    std::shared_ptr<SceneDrawService> draw;
    std::shared_ptr<EffectService> fx;
    std::shared_ptr<AudioService> audio;
    std::shared_ptr<StageService> sp;
};

}  // namespace sp2test
