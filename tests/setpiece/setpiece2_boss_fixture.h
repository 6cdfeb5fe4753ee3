// The fixture of the tests of setpiece2's main object routines (the sequencer at 0x80140D60
// and its helpers): the mode initialised on the synthetic pack (so the main object has its
// animation table, body and start values), the sequencer's jump table as the image holds it,
// the resident 3D helpers, and the module's other routines the sequencer calls. Those the
// module does not carry yet answer as a plain return; their calls are in the host's call log
// either way.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/resident/model_draw_services.h"
#include "host/resident/resident.h"
#include "tests/setpiece/setpiece2_fixture.h"

namespace sp2test {

constexpr uint32_t kObj = sp2_main_object;
using O = sp2_object_rec;
using C = sp2_ctrl_rec;

// The jump table of the sequencer as the image holds it (states 0..23; the tail alone for the
// values no code stores).
constexpr uint32_t kTail = 0x80142B68;
constexpr uint32_t kStateCases[sp2_states] = {
    0x80141B48, kTail,      0x80141C24, 0x80141EDC, 0x80141F54, kTail,      kTail,      kTail,
    0x80141F74, 0x80142168, 0x8014246C, 0x80142640, 0x80142674, 0x80142770, 0x8014286C, 0x80142920,
    0x801429D4, kTail,      kTail,      kTail,      0x80141128, 0x80141310, 0x80141480, 0x801415D4};

// The module's routines the sequencer and its helpers call, by their guest addresses.
constexpr uint32_t kRangeTest = 0x80140794, kTargetStep = 0x801407FC;
constexpr uint32_t kEnterClimb = 0x8014097C, kEnterReturn = 0x80140A18;
constexpr uint32_t kMouthBurst = 0x80140A90, kSideBursts = 0x80140BF0;
constexpr uint32_t kParticlesBurst = 0x8013D554, kParticlesStep = 0x8013D6BC;
constexpr uint32_t kVibStrong = 0x8013DA8C, kVibWeak = 0x8013DAB4, kVibMedium = 0x8013DADC;
constexpr uint32_t kLoopAStart = 0x8013DBA8, kLoopAStop = 0x8013DBD0;
constexpr uint32_t kLoopBStart = 0x8013DC10, kLoopBStop = 0x8013DC38;
constexpr uint32_t kSparkGroups = 0x8013DE24, kChunkStart = 0x8013DE7C, kChunksStep = 0x8013DF68;
constexpr uint32_t kFlash = 0x8013E464, kSparksSet = 0x8013E53C, kSparksStep = 0x8013E6E4;
constexpr uint32_t kModelPass = 0x8013EBC8, kFragmentsLaunch = 0x8013ED18, kFragmentsStep = 0x8013EE1C;
constexpr uint32_t kBombReset = 0x8013F190, kBombStart = 0x8013F1B4, kBombStep = 0x8013F240;
constexpr uint32_t kMinesRelease = 0x8013F6EC, kMinesStep = 0x8013F8B8;
constexpr uint32_t kModuleCallees[] = {
    kParticlesBurst, kParticlesStep, kVibStrong, kVibWeak, kVibMedium, kLoopAStart, kLoopAStop, kLoopBStart,
    kLoopBStop, kSparkGroups, kChunkStart, kChunksStep, kFlash, kSparksSet, kSparksStep, kModelPass,
    kFragmentsLaunch, kFragmentsStep, kBombReset, kBombStart, kBombStep, kMinesRelease, kMinesStep};

constexpr Xyz kBossPlace{0, -4096, 5120};
constexpr Xyz kPlaces[kPackEntries] = {kBossPlace, {0, -4224, 5120}, {0, 0, 0}, {0, 0, 0}};

constexpr uint32_t kSequencerCode = 0x80140760;   // the main sequencer's helpers, then its body, up to the data

class BossTest : public Stage2Test {
protected:
    void SetUp() override {
        Stage2Test::SetUp();
        install_3d_services(h);                        // res_sin, res_cos, res_sqrt, the matrices
        install_scene_math_services(h);                // res_normalize_vector, res_apply_matrix
        install_model_draw_services(h);                // res_make_draw_matrix of the chunks' draw
        for (uint32_t pc : kModuleCallees)
            if (!exported(pc)) h.stand_in_value(pc, 0, "module routine");
        lay_out_pack({sp2_main_kind, 0, 0, 0}, kPlaces);
        for (uint32_t s = 0; s < sp2_states; ++s) h.write32(gv_sp2_state_table + 4 * s, kStateCases[s]);
        rt->answers[0] = {0};
        h.call(kModeInit);
        h.clear_records();
        sp->calls.clear();
    }

    // One frame of the sequencer.
    void frame() { h.call(kSequencer); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    uint8_t state() { return h.read8(kObj + O::state); }
    void set_state(uint8_t s) { h.write8(kObj + O::state, s); }
    void set_pos(int32_t x, int32_t y, int32_t z) {
        h.write32(kObj + O::pos_x, static_cast<uint32_t>(x));
        h.write32(kObj + O::pos_y, static_cast<uint32_t>(y));
        h.write32(kObj + O::pos_z, static_cast<uint32_t>(z));
    }
    int32_t pos_x() { return s32(kObj + O::pos_x); }
    int32_t pos_y() { return s32(kObj + O::pos_y); }
    int32_t pos_z() { return s32(kObj + O::pos_z); }
    Xyz target() { return get(kObj + O::target); }
    Xyz goal() { return get(kObj + O::goal); }
    void set_target(const Xyz& p) { put(kObj + O::target, p); }
    void set_goal(const Xyz& p) { put(kObj + O::goal, p); }
    void set_dir(const Xyz& d) { put(kObj + O::dir, d); }
    Xyz dir() { return get(kObj + O::dir); }
    int16_t vel_y() { return s16(kObj + O::vel + 2); }
    void set_vel(int16_t x, int16_t y, int16_t z) { put(kObj + O::vel, {x, y, z}); }

    uint8_t ctrl8(uint32_t f) { return h.read8(sp2_ctrl + f); }
    int16_t ctrl16(uint32_t f) { return s16(sp2_ctrl + f); }
    void set_ctrl8(uint32_t f, uint8_t v) { h.write8(sp2_ctrl + f, v); }
    void set_ctrl16(uint32_t f, int16_t v) { h.write16(sp2_ctrl + f, static_cast<uint16_t>(v)); }

    // The ids of the one-shot sounds played, in order.
    // A call the main sequencer or its helpers made, not the mode's other routines it runs.
    static bool by_sequencer(const CallRecord& c) { return c.ra >= kSequencerCode && c.ra < sp2_chunk_scale; }
    // The sounds the main sequencer played itself, in order.
    psxhost::Recorded<uint32_t> sounds() {
        psxhost::Recorded<uint32_t> ids{"the sequencer's sounds"};
        for (const CallRecord& c : h.calls_to(res_play_sound))
            if (by_sequencer(c)) ids.push_back(c.arg(0));
        return ids;
    }
    // First argument of every call of a routine, in order.
    psxhost::Recorded<uint32_t> firsts(uint32_t pc) {
        psxhost::Recorded<uint32_t> v{psxhost::selection_name("first arguments of the calls to", pc)};
        for (const CallRecord& c : h.calls_to(pc)) v.push_back(c.arg(0));
        return v;
    }
    size_t count(uint32_t pc) { return h.calls_to(pc).size(); }
};

}  // namespace sp2test
