// The triggered machine actor kind in every module that carries it whole (area03, area05,
// area06, area12, each loaded alone): its update routine and run effect by tables of cases,
// and the event-1 cycle over real frames by the actor library's frame driver.
#include <cstdint>
#include <utility>
#include <vector>

#include "guest/area03/machine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area/area_copies.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace areatest;

namespace {

constexpr uint32_t kBit3 = 1u << 3, kBit12 = 1u << 12;
constexpr uint8_t kResting = 1, kStarting = 2, kRunning = 3, kStopping = 4;

class Machine : public CarrierTest {
protected:
    void SetUp() override {
        CarrierTest::SetUp();
        table = svc->anim_table({{5, 6}, {10, 14}, {20, 29}, {30, 33}});
        actor = svc->place(0, at(machine_root), {.anim_table = table});
    }
    // An actor set up and in `state` with animation `anim` at `frame`.
    void in_state(uint8_t state, uint8_t anim, uint16_t frame) {
        h.write32(actor + actor_rec::flags, kBit3);
        h.write8(actor + actor_rec::state, state);
        h.write8(actor + actor_rec::anim, anim);
        h.write16(actor + actor_rec::anim_frame, frame);
        h.write8(actor + actor_rec::sound, 0xFF);
    }
    std::vector<uint32_t> models() const {
        std::vector<uint32_t> m;
        for (const auto& c : svc->of(res_set_object_model)) m.push_back(c.args[1]);
        return m;
    }
    // The resident routines the machine called, in order, but res_actor_begin_frame.
    std::vector<uint32_t> calls() const {
        std::vector<uint32_t> pcs;
        for (uint32_t pc : h.call_sequence())
            if (pc != res_actor_begin_frame) pcs.push_back(pc);
        return pcs;
    }
    uint8_t byte(uint32_t off) { return h.read8(actor + off); }
    uint16_t half(uint32_t off) { return h.read16(actor + off); }
    uint32_t table = 0, actor = 0;
};

TEST_P(Machine, SetUpRestsTheMachineAndAnEventOneOnTheSameFrameStartsItAtOnce) {
    struct Case {
        uint8_t event;
        uint8_t state, anim;
        uint16_t frame;
        std::vector<uint32_t> models, sounds;
    };
    const Case cases[] = {
        {0, kResting, 0, 5, {132}, {}},
        {2, kResting, 0, 5, {132}, {}},
        {1, kStarting, 1, 10, {132, 132}, {92}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.event));
        h.clear_records();
        svc->calls.clear();
        h.write32(actor + actor_rec::flags, kBit12 | 0x40000000u);
        h.write8(actor + actor_rec::state, 9);
        h.write8(actor + actor_rec::anim, 7);
        h.write8(actor + actor_rec::sound, 3);
        h.write16(actor + actor_rec::shadow_size, 44);
        h.write16(actor + actor_rec::wait, 1234);
        h.write8(actor + actor_rec::event, c.event);
        h.call(at(machine_root), {actor});
        EXPECT_EQ(half(actor_rec::radius), 250u);
        EXPECT_EQ(half(actor_rec::height), 512u);
        EXPECT_EQ(byte(actor_rec::sound), 0xFFu);
        EXPECT_EQ(half(actor_rec::shadow_size), 0u);
        EXPECT_EQ(half(actor_rec::wait), 0u);
        EXPECT_EQ(h.read32(actor + actor_rec::flags), kBit3 | 0x40000000u);
        EXPECT_EQ(byte(actor_rec::state), c.state);
        EXPECT_EQ(byte(actor_rec::anim), c.anim);
        EXPECT_EQ(half(actor_rec::anim_frame), c.frame);
        EXPECT_EQ(byte(actor_rec::event), 0u);
        EXPECT_EQ(models(), c.models);
        EXPECT_EQ(sounds(), c.sounds);
        std::vector<uint32_t> want = {res_enter_actor_state, res_set_object_model};
        if (c.event == 1) want.insert(want.end(), {res_apply_actor_param, res_set_object_model, res_play_actor_sound});
        EXPECT_EQ(calls(), want);
        const auto begin = svc->of(res_actor_begin_frame);
        ASSERT_EQ(begin.size(), 1u);
        EXPECT_EQ(begin[0].args[0], actor);
        EXPECT_EQ(begin[0].args[1], 250u);
    }
}

TEST_P(Machine, OnlyEventOneStartsTheMachineInAnyStateAndEveryCodeIsCleared) {
    struct Case {
        uint8_t state, event;
        bool starts;
    };
    const Case cases[] = {
        {kResting, 1, true},   {kResting, 0, false},  {kResting, 2, false}, {kResting, 0xFF, false},
        {kStarting, 1, true},  {kRunning, 1, true},   {kStopping, 1, true}, {0, 1, true},
        {kRunning, 3, false},  {7, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << int(c.state) << " event " << int(c.event));
        h.clear_records();
        svc->calls.clear();
        in_state(c.state, 3, 31);
        h.write16(actor + actor_rec::wait, 50);
        h.write8(actor + actor_rec::event, c.event);
        h.call(at(machine_root), {actor});
        EXPECT_EQ(byte(actor_rec::event), 0u);
        if (c.starts) {
            EXPECT_EQ(byte(actor_rec::state), kStarting);
            EXPECT_EQ(byte(actor_rec::anim), 1u);
            EXPECT_EQ(half(actor_rec::anim_frame), 10u);
            EXPECT_EQ(calls(), (std::vector<uint32_t>{res_apply_actor_param, res_set_object_model, res_play_actor_sound}));
            EXPECT_EQ(models(), (std::vector<uint32_t>{132}));
            EXPECT_EQ(sounds(), (std::vector<uint32_t>{92}));
            EXPECT_EQ(svc->of(res_apply_actor_param)[0].args[0], actor);
            EXPECT_EQ(half(actor_rec::wait), 50u) << "the wait is set only when the run begins";
        } else {
            EXPECT_EQ(byte(actor_rec::state), c.state);
            EXPECT_TRUE(models().empty());
        }
    }
}

// States 2 and 4 wait for the current animation's last frame, compared unsigned.
TEST_P(Machine, StartingAndStoppingEndAtTheLastFrameOfTheCurrentAnimationOrBeyond) {
    struct Case {
        uint8_t state, anim;
        uint16_t last, frame;
        bool ends;
    };
    const Case cases[] = {
        {kStarting, 1, 14, 13, false}, {kStarting, 1, 14, 14, true}, {kStarting, 1, 14, 15, true},
        {kStarting, 3, 33, 32, false},   // the animation as stored, not the state's
        {kStarting, 3, 33, 33, true},
        {kStarting, 1, 0x7FFF, 0x8000, true},    // unsigned: 0x8000 lies beyond
        {kStarting, 1, 0x8000, 0x7FFF, false},
        {kStopping, 3, 33, 32, false}, {kStopping, 3, 33, 33, true}, {kStopping, 3, 33, 0xFFFF, true},
        {kStopping, 1, 0x8000, 0x7FFF, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << int(c.state) << " last " << c.last << " frame " << c.frame);
        h.clear_records();
        svc->calls.clear();
        svc->effects->spawned_b.clear();
        h.write16(table + 4 * c.anim + 2, c.last);
        in_state(c.state, c.anim, c.frame);
        h.write8(actor + actor_rec::sound, 0xFF);
        h.write16(actor + actor_rec::wait, 7);
        svc->next_loop_handle = 0x141;
        h.call(at(machine_root), {actor});
        h.write16(table + 4 * c.anim + 2, c.anim == 1 ? 14 : 33);
        if (!c.ends) {
            EXPECT_EQ(byte(actor_rec::state), c.state);
            EXPECT_EQ(half(actor_rec::anim_frame), c.frame);
            EXPECT_TRUE(calls().empty());
            continue;
        }
        if (c.state == kStarting) {
            EXPECT_EQ(byte(actor_rec::state), kRunning);
            EXPECT_EQ(byte(actor_rec::anim), 2u);
            EXPECT_EQ(half(actor_rec::anim_frame), 20u);
            EXPECT_EQ(half(actor_rec::wait), 300u);
            EXPECT_EQ(calls(), (std::vector<uint32_t>{at(machine_loop_start), res_start_loop_sound, at(machine_run_effect),
                                                      res_memset, res_spawn_effect_b}));
            EXPECT_EQ(byte(actor_rec::sound), 0x41u) << "the handle's low byte";
            EXPECT_EQ(svc->effects->spawned_b.size(), 1u);
        } else {
            EXPECT_EQ(byte(actor_rec::state), kResting);
            EXPECT_EQ(byte(actor_rec::anim), 0u);
            EXPECT_EQ(half(actor_rec::anim_frame), 5u);
            EXPECT_EQ(calls(), (std::vector<uint32_t>{res_set_object_model, res_enter_actor_state}));
            EXPECT_EQ(models(), (std::vector<uint32_t>{25}));
        }
    }
}

TEST_P(Machine, RunningCountsTheWaitDownAndAtZeroStopsTheLoopSound) {
    struct Case {
        int16_t wait, after;
        bool stops;
    };
    const Case cases[] = {{300, 299, false}, {1, 0, false}, {0, 0, true}, {-1, -2, false}, {-32768, 32767, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wait);
        h.clear_records();
        svc->calls.clear();
        in_state(kRunning, 2, 25);
        h.write8(actor + actor_rec::sound, 6);
        h.write16(actor + actor_rec::wait, static_cast<uint16_t>(c.wait));
        h.call(at(machine_root), {actor});
        EXPECT_EQ(static_cast<int16_t>(half(actor_rec::wait)), c.after);
        if (c.stops) {
            EXPECT_EQ(byte(actor_rec::state), kStopping);
            EXPECT_EQ(byte(actor_rec::anim), 3u);
            EXPECT_EQ(half(actor_rec::anim_frame), 30u);
            EXPECT_EQ(byte(actor_rec::sound), 0xFFu);
            EXPECT_EQ(calls(), (std::vector<uint32_t>{at(machine_loop_stop), res_stop_loop_sound, res_play_actor_sound}));
            EXPECT_EQ(svc->of(res_stop_loop_sound)[0].args[0], 6u);
            EXPECT_EQ(sounds(), (std::vector<uint32_t>{94}));
        } else {
            EXPECT_EQ(byte(actor_rec::state), kRunning);
            EXPECT_EQ(byte(actor_rec::sound), 6u);
            EXPECT_TRUE(calls().empty());
        }
    }
}

TEST_P(Machine, OtherStatesDoNothingAfterTheBeginFrame) {
    for (uint8_t state : {0, 1, 5, 0x80, 0xFF}) {
        SCOPED_TRACE(static_cast<int>(state));
        h.clear_records();
        in_state(state, 2, 40);
        h.write16(actor + actor_rec::wait, 0);
        h.call(at(machine_root), {actor});
        EXPECT_EQ(byte(actor_rec::state), state);
        EXPECT_EQ(half(actor_rec::anim_frame), 40u);
        EXPECT_TRUE(calls().empty());
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_P(Machine, TheRunEffectHandsAZeroPaddedCopyOfThePositionsLowHalves) {
    struct Case {
        int32_t x, y, z;
    };
    const Case cases[] = {{0x12340005, -1, 0x7FFF}, {-70000, 0x8000, -2}, {0, 0, 0}};
    const uint32_t sp = kDefaultStackTop - 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        h.clear_records();
        svc->effects->spawned_b.clear();
        h.fill(sp, 40, 0xEE);                         // stale stack bytes: the memset clears the pad
        set_pos(actor, c.x, c.y, c.z);
        h.set_reg(reg::a1, 0x5151);
        h.set_reg(reg::a2, 0x5252);
        h.call(at(machine_run_effect), {actor});
        const auto memset = h.calls_to(res_memset);
        ASSERT_EQ(memset.size(), 1u);
        EXPECT_EQ(memset[0].a[0], sp + 24);
        EXPECT_EQ(memset[0].a[1], 0u);
        EXPECT_EQ(memset[0].a[2], 8u);
        const auto spawn = h.calls_to(res_spawn_effect_b);
        ASSERT_EQ(spawn.size(), 1u);
        EXPECT_EQ(spawn[0].a[0], sp + 16);
        EXPECT_EQ(spawn[0].a[1], 0u) << "a1 and a2 as res_memset left them";
        EXPECT_EQ(spawn[0].a[2], 8u);
        ASSERT_EQ(svc->effects->spawned_b.size(), 1u);
        const auto& e = svc->effects->spawned_b[0];
        EXPECT_EQ(e, (EffectService::EffectB{static_cast<int16_t>(c.x), static_cast<int16_t>(c.y),
                                             static_cast<int16_t>(c.z), 0, static_cast<uint16_t>(c.z)}));
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_P(Machine, TheFourRoutinesAreExportedWithTheirReturnPoints) {
    const Module& m = *h.modules().front();
    std::vector<uint32_t> root_res;
    for (uint32_t a : {0x8013E7E8u, 0x8013E7F4u, 0x8013E830u, 0x8013E83Cu, 0x8013E848u, 0x8013E858u, 0x8013E8D4u,
                       0x8013E8DCu, 0x8013E91Cu, 0x8013E928u, 0x8013E974u, 0x8013E97Cu})
        root_res.push_back(at(a));
    expect_exports(m, {at(machine_root), root_res});
    expect_exports(m, {at(machine_loop_start), {at(0x8013E6A0)}});
    expect_exports(m, {at(machine_loop_stop), {at(0x8013E6E0)}});
    expect_exports(m, {at(machine_run_effect), {at(0x8013E718), at(0x8013E764)}});
}

// The event-1 cycle over real frames: the resident animation step holds each animation at its
// last frame; event 1 arrives before the third frame.
TEST_P(Machine, OverRealFramesEventOneRunsTheWholeCycleOnce) {
    svc->anim_step = ActorService::AnimStep::Hold;
    psxhost::Recorded<std::pair<uint8_t, unsigned>> runs{"the runs of states"};    // (state, frames in a row)
    for (unsigned f = 0; f < 330; ++f) {
        if (f == 2) h.write8(actor + actor_rec::event, 1);
        if (f == 200) h.write8(actor + actor_rec::event, 4);   // ignored while running
        svc->run_frame();
        const uint8_t s = byte(actor_rec::state);
        if (runs.empty() || runs.back().first != s) runs.push_back({s, 0});
        ++runs.back().second;
        if (s == kRunning) EXPECT_EQ(byte(actor_rec::sound), 1u) << "frame " << f;
        else EXPECT_EQ(byte(actor_rec::sound), 0xFFu) << "frame " << f;
    }
    // starting: frames 10 to 14 after the start, the fifth call finds 14; running: 300 calls
    // counting the wait down and the one finding it at 0; stopping: 30 to 33
    EXPECT_EQ(runs, (std::vector<std::pair<uint8_t, unsigned>>{{1, 2}, {2, 4}, {3, 301}, {4, 3}, {1, 20}}));
    const auto start = svc->of(res_start_loop_sound);
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0].args[0], machine_loop_code);
    EXPECT_EQ(start[0].args[1], 0x1000u);
    EXPECT_EQ(start[0].args[2], actor + actor_rec::pos);
    const auto stop = svc->of(res_stop_loop_sound);
    ASSERT_EQ(stop.size(), 1u);
    EXPECT_EQ(stop[0].args[0], 1u);
    EXPECT_EQ(svc->effects->spawned_b.size(), 1u);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{92, 94}));
    EXPECT_EQ(models(), (std::vector<uint32_t>{132, 132, 25}));
    EXPECT_EQ(svc->of(res_enter_actor_state).size(), 2u);
    EXPECT_EQ(half(actor_rec::anim_frame), 6u) << "resting, held at animation 0's last frame";
}

INSTANTIATE_TEST_SUITE_P(Carriers, Machine,
                         testing::Values(Carrier{"area03", 0}, Carrier{"area05", 0x2828}, Carrier{"area06", 0x5EC},
                                         Carrier{"area12", 0x12B8}),
                         carrier_name);

}  // namespace

namespace {

// area03's bodies resume at the return points and the block starts after them; a set-up
// block, reached only from the plain entry, is refused.
class Area03Bodies : public HostTest {
protected:
    void SetUp() override { h.load(PSX_MODULE_DIR "/area03.so"); }
};

TEST_F(Area03Bodies, ResumeOnlyFromTheReturnPointsOn) {
    struct Case {
        uint32_t wrapper, pc;
        bool accepted;
    };
    const Case cases[] = {
        {0x8013E7E8, 0x8013E79C, false},   // the machine's set-up
        {0x8013E7E8, 0x8013E774, false},   // the plain entry's own start
        {0x8013E7E8, 0x8013E804, true},    // the event test, after the set-up's returns
        {0x8013E7E8, 0x8013E958, true},
        {0x8013E6A0, 0x8013E694, false},   // the start before its call
        {0x8013E6A0, 0x8013E6A4, true},
        {0x8013E6E0, 0x8013E6D8, false},
        {0x8013E718, 0x8013E6F8, false},
        {0x8013E718, 0x8013E764, true},
        {0x8013E434, 0x8013E370, false},   // the orbiting sphere's set-up
        {0x8013E434, 0x8013E428, false},
        {0x8013E434, 0x8013E444, true},
        {0x8013E434, 0x8013E530, true},    // inside the guarded divide
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.wrapper << " at " << c.pc);
        expect_body_entry(c.wrapper, c.pc, c.accepted);
    }
}

}  // namespace
