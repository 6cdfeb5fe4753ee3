// The fixture of setpiece3's tests of the phase machine's routines: the module loaded into
// the reference host with the resident stand-ins those routines call, helpers for the
// records' halfword points and the shared seed, the step table as the image holds it, and a
// synthetic resource pack with entries 0 and 1. Module routines that another part of the
// module provides are stood in for by what they do while the module does not export them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "guest/stage3/records.h"
#include "host/audio_services.h"
#include "host/effect_services.h"
#include "host/psxhost_gtest.h"
#include "host/runtime_services.h"
#include "host/scene_body_services.h"
#include "host/scene_draw_services.h"
#include "host/stage_services.h"
#include "tests/stage/stage_test_helpers.h"

namespace sp3test {

using namespace psxhost;
using stagetest::advance;
using stagetest::seed_giving;
using stagetest::Xyz;

// ---- routines of the module ----
constexpr uint32_t kTask = 0x80142B54;
constexpr uint32_t kRelease = 0x8013F370;
constexpr uint32_t kSetPhase = 0x8013F398;       // a0 = phase
constexpr uint32_t kBindEntry = 0x8013D000;
constexpr uint32_t kFreeShots = 0x8013FFFC;
constexpr uint32_t kShotStart = 0x80140020;
constexpr uint32_t kVibrate = 0x80140794;
constexpr uint32_t kSpawnShards = 0x801407E4;    // a0 = point, a1 = count
constexpr uint32_t kSecondForm = 0x80140E70;
constexpr uint32_t kShieldBreak = 0x80140F08;

// The task's step table as the image holds it: steps 0..5.
constexpr uint32_t kStepCases[6] = {0x80142BB0, 0x80142C14, 0x80142C2C, 0x80142C94, 0x80142CB0, 0x80142CB0};

// ---- a synthetic resource pack at main_rec.res_pack: entries 0 and 1 ----
constexpr uint32_t kPack = 0x80170000;
constexpr uint32_t kPackTableOff = 0x40;
constexpr uint32_t pack_entry(uint32_t n) { return kPack + kPackTableOff + stage_pack_entry::size * n; }
constexpr uint32_t pack_model(uint32_t n) { return kPack + 0x1000 + 0x100 * n; }
constexpr uint32_t pack_anims(uint32_t n) { return kPack + 0x3000 + 0x100 * n; }
constexpr uint32_t kPackAnimCount = 8;

class Stage3Test : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/setpiece3.so");
        install_scene_math_services(h);
        rt = install_runtime_services(h);
        bodies = install_scene_body_services(h);
        draw = install_scene_draw_services(h);
        fx = install_effect_services(h);
        audio = install_audio_services(h);
        sp = install_stage_services(h, bodies);
        for (uint32_t i = 0; i < 6; ++i) h.write32(gv_sp3_step_table + 4 * i, kStepCases[i]);
        if (!exported(kSetPhase)) {
            h.stand_in(
                kSetPhase,
                [](Host& host) {
                    host.write8(gv_sp3_ctl + sp3_ctl_rec::phase, host.arg(0) & 0xFF);
                    host.ret(0);
                },
                "func_8013F398");
        }
        if (!exported(kSpawnShards)) h.stand_in_value(kSpawnShards, 0, "func_801407E4");
    }

    bool exported(uint32_t pc) const {
        for (const auto& m : h.modules()) {
            if (std::binary_search(m->plain.begin(), m->plain.end(), pc) ||
                std::binary_search(m->wrappers.begin(), m->wrappers.end(), pc))
                return true;
        }
        return false;
    }

    // Entries 0 and 1: a model block and kPackAnimCount animations each.
    void lay_out_pack() {
        h.write32(gv_main + main_rec::res_pack, kPack);
        h.write32(kPack + res_pack_table_off, kPackTableOff);
        for (uint32_t n = 0; n < 2; ++n) {
            const uint32_t e = pack_entry(n);
            h.fill(e, stage_pack_entry::size, 0);
            h.write32(e + stage_pack_entry::model_off, pack_model(n) - kPack);
            h.write32(e + stage_pack_entry::anim_off, pack_anims(n) - kPack);
            h.write16(pack_anims(n) + stage_anim_block::count, kPackAnimCount);
        }
    }

    void put(uint32_t at, const Xyz& p) {
        h.write16(at, static_cast<uint16_t>(p.x));
        h.write16(at + 2, static_cast<uint16_t>(p.y));
        h.write16(at + 4, static_cast<uint16_t>(p.z));
    }
    int16_t s16(uint32_t at) { return static_cast<int16_t>(h.read16(at)); }
    int32_t s32(uint32_t at) { return static_cast<int32_t>(h.read32(at)); }
    uint16_t seed() { return static_cast<uint16_t>(h.read16(gv_rand_seed)); }
    void set_seed(uint16_t s) { h.write16(gv_rand_seed, s); }
    uint8_t ctl8(uint32_t field) { return static_cast<uint8_t>(h.read8(gv_sp3_ctl + field)); }

    std::shared_ptr<RuntimeServices> rt;
    std::shared_ptr<SceneBodyService> bodies;
    std::shared_ptr<SceneDrawService> draw;
    std::shared_ptr<EffectService> fx;
    std::shared_ptr<AudioService> audio;
    std::shared_ptr<StageService> sp;
};

}  // namespace sp3test
