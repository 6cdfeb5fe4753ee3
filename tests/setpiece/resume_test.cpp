// setpiece1's behaviours stopped by the time slice before every block they reach and
// resumed there (through their wrappers or their plain routine, as the host resumes them):
// each scenario writes the same values and makes the same calls as when it runs straight.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/hardware/gte_slots.h"
#include "host/resident/resident.h"
#include "host/resident/scene_draw_services.h"
#include "host/resident/view_services.h"
#include "setpiece1_fixture.h"

namespace {

using namespace sp1test;

constexpr uint32_t kTable = 0x80170000, kRear = 0x80170100, kOrigin = 0x80170110, kTarget = 0x80170120,
                   kPoints = 0x80170200;
constexpr uint32_t fig(uint32_t k) { return stage_figure(k); }
constexpr uint32_t shot(uint32_t i) { return gv_stage_shots + stage_shot_rec::size * i; }
constexpr uint32_t debris(uint32_t i) { return gv_stage_debris + stage_debris_rec::size * i; }
constexpr uint32_t trail(uint32_t i) { return gv_stage_trails + stage_trail_rec::size * i; }
constexpr uint32_t spark(uint32_t i) { return gv_stage_effects + stage_effect_rec::size * i; }

struct Scenario {
    std::string name;
    uint32_t lo, hi;                         // the code whose every block start stops once each time
    std::function<void(Stage1Test&, Host&)> run;
};

class Resume : public Stage1Test, public testing::WithParamInterface<Scenario> {
protected:
    void SetUp() override {
        Stage1Test::SetUp();
        install_3d_services(h);
        install_view_loads(h);
        gte_slots::write_ctrl(&h.cpu(), 26, 256);
        h.stand_in(0x8013D1FC, [](Host& host) { host.ret(host.arg(0) == stage_figure(1) ? 1 : 0); }, "model_draw");
        h.stand_in_value(0x80142528, 0, "impact_burst");
        h.stand_in_value(0x801406F8, 0, "select_ctl_anim");
    }
    // The guest state every scenario starts from.
    void prepare() {
        h.fill(gv_stage_pack_models, 0x80145684 - gv_stage_pack_models, 0);
        write_cases(gv_stage_figure_cases, kFigureCases);
        h.write16(kTable, 10);
        h.write16(kTable + 2, 12);
        h.write16(kTable + 4, 20);
        h.write16(kTable + 6, 22);
        for (uint32_t k = 0; k < 2; ++k) {
            h.write32(fig(k) + stage_figure_rec::anim_table, kTable);
            h.write32(fig(k) + stage_figure_rec::pos + 4, static_cast<uint32_t>(-0x3300));
            h.write32(fig(k) + stage_figure_rec::pos + 8, 0xBD2);
        }
        for (uint32_t i = 0; i < 9; ++i) h.write16(gv_view_matrix + 2 * i, i % 4 == 0 ? 4096 : 0);
        h.write32(gv_player + actor_rec::pos, 300);
        h.write32(gv_player + actor_rec::pos + 4, static_cast<uint32_t>(-12800));
        h.write32(gv_player + actor_rec::pos + 8, 3000);
        set_seed(0x2345);
        h.write16(gv_rand_seed2, 0x0101);
        h.write32(gv_main + main_rec::buf_index, 0);          // the same buffer and cursor on every run
        h.write32(gv_main + main_rec::packet_ptr, 0x80180000);
        h.fill(0x800EC3D0, 4 * 4096, 0);
        bodies->reset();
        h.clear_records();
    }
    psxhost::Recorded<WriteRecord> run_once(bool sliced) {
        prepare();
        if (sliced) {
            for (uint32_t pc = GetParam().lo; pc < GetParam().hi; pc += 4) h.stop_at_block(pc, true);
        }
        GetParam().run(*this, h);
        return h.writes();
    }
};

TEST_P(Resume, StoppedAtEveryBlockEndsTheSame) {
    const auto plain = run_once(false);
    const auto calls = h.call_sequence();
    const uint64_t slices = h.counters().slices;
    const auto sliced = run_once(true);
    EXPECT_GT(h.counters().slices, slices);
    ASSERT_EQ(sliced.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(sliced[i].norm, plain[i].norm) << i;
        EXPECT_EQ(sliced[i].value, plain[i].value) << i;
    }
    EXPECT_EQ(h.call_sequence(), calls);
}

// The scenarios: chosen states that take each routine through most of its blocks.
const Scenario kScenarios[] = {
    {"figures", 0x8013FAA4, 0x80140498,
     [](Stage1Test&, Host& h) {
         const uint8_t states[][2] = {{0, 4}, {1, 3}, {2, 5}, {6, 2}, {7, 1}};
         const uint16_t timers[][2] = {{9, 80}, {0, 0}, {7, 60}, {3, 31}, {2, 4}};
         for (size_t i = 0; i < std::size(states); ++i) {
             for (uint32_t k = 0; k < 2; ++k) {
                 h.write8(fig(k) + stage_figure_rec::state, states[i][k]);
                 h.write16(fig(k) + stage_figure_rec::timer, timers[i][k]);
                 h.write32(fig(k) + stage_figure_rec::pos, static_cast<uint32_t>(k == 0 ? -1900 : 900));
             }
             h.call(0x8013FAA4);
         }
     }},
    {"shots", 0x8013E8D4, 0x8013F080,
     [](Stage1Test&, Host& h) {
         h.write8(seq_ctl + seq_ctl_rec::mode, 1);
         h.write16(kRear, 0);
         h.write16(kOrigin + 4, 100);
         const uint8_t states[4] = {1, 2, 3, 2};
         for (uint32_t i = 0; i < 4; ++i) {
             h.write8(shot(i) + stage_shot_rec::state, states[i]);
             h.write8(shot(i) + stage_shot_rec::kind, i == 3 ? 1 : 0);
             h.write16(shot(i) + stage_shot_rec::timer, i == 0 ? 1 : 5);
             h.write32(shot(i) + stage_shot_rec::rear, kRear);
             h.write32(shot(i) + stage_shot_rec::origin, kOrigin);
             h.write16(shot(i) + stage_shot_rec::head + 2, static_cast<uint16_t>(i == 1 ? -12300 : -12290));
             h.write16(shot(i) + stage_shot_rec::vel + 2, static_cast<uint16_t>(-7));
         }
         for (int n = 0; n < 3; ++n) h.call(0x8013E8D4);
     }},
    {"debris", 0x8013F198, 0x8013F598,
     [](Stage1Test&, Host& h) {
         const uint8_t states[5] = {1, 2, 3, 4, 3};
         const int16_t ys[5] = {-16850, -12300, -12320, -14000, -12320};
         for (uint32_t i = 0; i < 5; ++i) {
             h.write8(debris(i) + stage_debris_rec::state, states[i]);
             h.write16(debris(i) + stage_debris_rec::pos + 2, static_cast<uint16_t>(ys[i]));
             h.write16(debris(i) + stage_debris_rec::vel + 2, static_cast<uint16_t>(i == 0 ? -100 : 130));
             h.write16(debris(i) + stage_debris_rec::timer, i == 2 ? 1 : 5);
         }
         for (int n = 0; n < 2; ++n) h.call(0x8013F198);
     }},
    {"trails", 0x8013E564, 0x8013E7F8,
     [](Stage1Test&, Host& h) {
         const uint8_t counts[4] = {3, 7, 11, 1};
         for (uint32_t i = 0; i < 4; ++i) {
             h.write8(trail(i) + stage_trail_rec::count, counts[i]);
             h.write32(trail(i) + stage_trail_rec::target, kTarget);
             h.write16(trail(i) + stage_trail_rec::seed, static_cast<uint16_t>(0x100 * i));
         }
         h.write16(kTarget, static_cast<uint16_t>(-700));
         h.call(0x8013E564);
     }},
    {"sparks", 0x8013E22C, 0x8013E4A8,
     [](Stage1Test&, Host& h) {
         for (uint32_t i = 0; i < 6; ++i) {
             h.write16(spark(i) + 4, static_cast<uint16_t>(i == 2 ? 2 : 400 + 8 * i));
             h.write8(spark(i) + stage_effect_rec::life, static_cast<uint8_t>(i + 1));
             h.write8(spark(i) + stage_effect_rec::delay, i == 4 ? 1 : 0);
             h.write16(spark(i) + stage_effect_rec::vel, 3);
         }
         for (int n = 0; n < 2; ++n) h.call(0x8013E22C);
     }},
    {"objects", 0x8013DD44, 0x8013E070,
     [](Stage1Test&, Host& h) {
         h.write8(seq_ctl + seq_ctl_rec::recoil_step, 0xE8);
         h.write8(seq_ctl + seq_ctl_rec::recoil_accel, 0xE8);
         h.write8(seq_ctl + seq_ctl_rec::recoil_axis, 1);
         for (uint32_t i = 0; i < stage_obj_count; ++i) {
             h.write32(stage_obj(i) + stage_obj_rec::model_points, kPoints);
             h.write8(stage_obj(i) + stage_obj_rec::hits_left, static_cast<uint8_t>(i % 3));
         }
         for (uint32_t i = 0; i < stage_obj_count; ++i) {
             h.write8(seq_ctl + seq_ctl_rec::flash_timer, i % 2);
             h.write8(seq_ctl + seq_ctl_rec::flash_kind, static_cast<uint8_t>(i % 3));
             h.write16(seq_ctl + seq_ctl_rec::frame_tick, static_cast<uint16_t>(3 * i + 5));
             h.call(0x8013DD44, {stage_obj(i)});
         }
     }},
    {"knock-back", 0x8013F598, 0x8013F75C,
     [](Stage1Test&, Host& h) {
         h.write32(stage_obj(0) + stage_obj_rec::pos_x, 0);
         h.write32(stage_obj(0) + stage_obj_rec::pos_z, 2500);
         for (int n = 0; n < 22; ++n) h.call(0x8013F598, {stage_obj(0)});
     }},
    {"starters", 0x8013E098, 0x8013FAA4,
     [](Stage1Test&, Host& h) {
         h.call(0x8013E4D0, {kTarget, kTarget});
         h.call(0x8013E81C, {stage_obj(3), 0});
         h.call(0x8013F0A4, {stage_obj(3)});
         h.call(0x8013F78C, {stage_obj(1), 30, 0xFFFFFF6C, 0xFFFFFFE2});
         h.call(0x8013F9FC);
         h.call(0x8013F930);
         h.write8(fig(0) + stage_figure_rec::state, 3);
         h.call(0x8013F964);
         h.write8(seq_ctl + seq_ctl_rec::mode, 1);
         h.write8(fig(1) + stage_figure_rec::state, 3);
         h.call(0x8013F964);
     }},
};

std::string scenario_name(const testing::TestParamInfo<Scenario>& info) {
    std::string n;
    for (char c : info.param.name) n += c == '-' ? '_' : c;
    return n;
}

INSTANTIATE_TEST_SUITE_P(Behaviours, Resume, testing::ValuesIn(kScenarios), scenario_name);

}  // namespace
