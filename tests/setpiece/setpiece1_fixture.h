// The fixture of setpiece1's behaviour tests: the module loaded into the reference host with
// the resident stand-ins its behaviours call (effects, sounds, bodies, 3D helpers), and small
// helpers for the records' halfword points and the shared random seed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece1/records.h"
#include "host/resident/audio_services.h"
#include "host/resident/effect_services.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/runtime_services.h"
#include "host/resident/scene_body_services.h"
#include "host/resident/stage_services.h"
#include "tests/setpiece/setpiece_test_helpers.h"

namespace sp1test {

using namespace psxhost;

using stagetest::Xyz;
inline StageService::Point point(const Xyz& p) { return {p.x, p.y, p.z}; }

using stagetest::advance;
using stagetest::seed_giving;

// The overlay's jump tables as its image holds them, each word a case block's guest pc.
constexpr uint32_t kFigureCases[7] = {0x8013FB7C, 0x8013FCA4, 0x8013FD94, 0x8013FFA0,   // the figure step's
                                      0x8013FFC8, 0x801400DC, 0x80140100};              // states 0..6
// The main sequencer's states 0..14 (states 5 and 9 go to the common tail).
constexpr uint32_t kSeqCases[stage_seq_states] = {
    0x80140B94, 0x80140AF4, 0x80140D6C, 0x80140DE8, 0x8014103C, 0x80141708, 0x801410A4, 0x80141240,
    0x80141354, 0x80141708, 0x80141370, 0x801413EC, 0x80141408, 0x80141440, 0x801415E4,
};
// The second sequencer's states 0..10 (states 8 and 9 share a handler).
constexpr uint32_t kSeq2Cases[11] = {0x80142CB0, 0x80142D30, 0x80142E6C, 0x80142F14, 0x80142F50, 0x80142FBC,
                                     0x80143040, 0x80143070, 0x801430A0, 0x801430A0, 0x80143834};
// The scene-exit task's steps 0..5 (steps 0..2 start it).
constexpr uint32_t kExitStart = 0x801456C4, kExitWait = 0x801456D8, kExitPoll = 0x80145708, kExitIdle = 0x8014573C;
constexpr uint32_t kExitCases[6] = {kExitStart, kExitStart, kExitStart, kExitWait, kExitPoll, kExitIdle};

class Stage1Test : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/setpiece1.so");
        install_scene_math_services(h);
        rt = install_runtime_services(h);     // res_memset
        bodies = install_scene_body_services(h);
        fx = install_effect_services(h);
        audio = install_audio_services(h);
        sp = install_stage_services(h, bodies);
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
    // Writes one of the jump tables above into the overlay image.
    template <size_t N>
    void write_cases(uint32_t table, const uint32_t (&cases)[N]) {
        for (size_t i = 0; i < N; ++i) h.write32(table + 4 * static_cast<uint32_t>(i), cases[i]);
    }
    int16_t s16(uint32_t at) { return static_cast<int16_t>(h.read16(at)); }
    uint16_t seed() { return static_cast<uint16_t>(h.read16(gv_rand_seed)); }
    void set_seed(uint16_t s) { h.write16(gv_rand_seed, s); }

    // Runs a resume entry inside the routine's frame (see stagetest::resume_in_frame).
    uint32_t resume(uint32_t entry, uint32_t frame, uint32_t ra_at) { return stagetest::resume_in_frame(h, entry, frame, ra_at); }

    std::shared_ptr<RuntimeServices> rt;
    std::shared_ptr<SceneBodyService> bodies;
    std::shared_ptr<EffectService> fx;
    std::shared_ptr<AudioService> audio;
    std::shared_ptr<StageService> sp;
};

}  // namespace sp1test
