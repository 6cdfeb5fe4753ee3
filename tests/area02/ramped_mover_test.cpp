// area02's ramped mover through the host's actor library: the set-up, the ramped motion of
// state 1, the contact reactions by body class, and the kind over real frames.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "guest/area02/sentry.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/support/export_checks.h"

using namespace psxhost;

namespace {

constexpr uint32_t kFlagsSetUp = 8;

class RampedMover : public HostTest {
protected:
    void SetUp() override {
        module = &h.load(PSX_MODULE_DIR "/area02.so");
        svc = install_actor_services(h);
        anims = svc->anim_table({{40, 49}, {50, 59}, {60, 69}, {70, 79}});
    }
    // A mover in table entry 0; flags bit 3 set skips the set-up.
    uint32_t place(uint8_t state, uint32_t flags = kFlagsSetUp) {
        actor = svc->place(0, ramped_mover_root, {.state = state, .x = 1000, .y = -300, .z = 2000,
                                                   .anim_table = anims, .flags = flags});
        return actor;
    }
    // The body of id `id` with its first class word; the actor linked to it with `kind`.
    uint32_t link_body(unsigned kind, uint32_t id, uint16_t cls, uint32_t other_bits = 0) {
        svc->stage->body_class[id] = cls;
        h.write32(actor + actor_rec::link, (kind << 28) | other_bits | id);
        return svc->bodies->base + svc->bodies->stride * id;
    }
    void set_body_pos(uint32_t body, int32_t x, int32_t y, int32_t z) {
        h.write32(body + body_rec::pos, static_cast<uint32_t>(x));
        h.write32(body + body_rec::pos + 4, static_cast<uint32_t>(y));
        h.write32(body + body_rec::pos + 8, static_cast<uint32_t>(z));
    }
    void set_pos(int32_t x, int32_t y, int32_t z) {
        h.write32(actor + actor_rec::pos, static_cast<uint32_t>(x));
        h.write32(actor + actor_rec::pos + 4, static_cast<uint32_t>(y));
        h.write32(actor + actor_rec::pos + 8, static_cast<uint32_t>(z));
    }
    void frame() {
        svc->calls.clear();
        svc->stage->calls.clear();
        h.clear_records();
        svc->run_frame();
    }
    size_t count(uint32_t pc) const { return h.calls_to(pc).size(); }
    uint32_t half(uint32_t off) { return h.read16(actor + off); }
    uint32_t byte(uint32_t off) { return h.read8(actor + off); }

    const Module* module = nullptr;
    std::shared_ptr<ActorService> svc;
    uint32_t anims = 0, actor = 0;
};

TEST_F(RampedMover, ExportsItsEntriesAndReturnPoints) {
    expect_exports(*module, {ramped_mover_contact, {0x80140DE0, 0x80140E24, 0x80140E2C, 0x80140E3C, 0x80140E80}});
    expect_exports(*module, {ramped_mover_root, {0x80140F38, 0x80140F58, 0x80140F70, 0x80140F88, 0x80140F90}});
}

TEST_F(RampedMover, BodiesResumeOnlyAtTheBlocksTheirReturnPointsReach) {
    struct Case {
        uint32_t wrapper, pc;
        bool accepted;
    };
    const Case cases[] = {
        {0x80140F38, 0x80140E94, false}, {0x80140F38, 0x80140EBC, false}, {0x80140F38, 0x80140F2C, false},
        {0x80140F38, 0x80140F38, true},  {0x80140F38, 0x80140F48, true},  {0x80140F38, 0x80140F80, true},
        {0x80140F38, 0x80140F90, true},  {0x80140F38, 0x80140F3C, false},
        {0x80140DE0, 0x80140DAC, false}, {0x80140DE0, 0x80140DD4, false}, {0x80140DE0, 0x80140DE0, true},
        {0x80140DE0, 0x80140DF8, true},  {0x80140DE0, 0x80140E34, true},  {0x80140DE0, 0x80140E80, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.wrapper << " at " << c.pc);
        expect_body_entry(c.wrapper, c.pc, c.accepted);
    }
}

TEST_F(RampedMover, SetUpRunsOnceBeforeTheFirstBeginFrameAndKeepsOtherFlags) {
    struct Case {
        uint32_t flags, after;
    };
    const Case cases[] = {
        {0x00000000, 0x00000008},
        {0x00001000, 0x00000008},   // bit 12 cleared
        {0xFFFFFFF7, 0xFFFFEFFF},   // every other bit kept
        {0x80100040, 0x80100048},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags);
        place(0, c.flags);
        h.write8(actor + actor_rec::anim, 3);
        frame();
        EXPECT_EQ(h.read32(actor + actor_rec::flags), c.after);
        EXPECT_EQ(half(actor_rec::turn_rate), 91u);
        EXPECT_EQ(half(actor_rec::shadow_size), 220u);
        EXPECT_EQ(half(actor_rec::radius), 220u);
        EXPECT_EQ(half(actor_rec::height), 430u);
        EXPECT_EQ(byte(actor_rec::res_param2), 13u);
        EXPECT_EQ(byte(actor_rec::hit_timer), 30u);
        EXPECT_EQ(byte(actor_rec::anim2), 1u);
        EXPECT_EQ(byte(actor_rec::res_param3), 1u);
        EXPECT_EQ(half(actor_rec::hit_class), 0u);
        EXPECT_EQ(half(actor_rec::hit_class_b), 0x8101u);
        EXPECT_EQ(byte(actor_rec::res_param1), 10u);
        EXPECT_EQ(byte(actor_rec::anim), 0u);
        EXPECT_EQ(half(actor_rec::anim_frame), 40u) << "the first frame of animation 0";
        EXPECT_EQ(byte(actor_rec::state), 0u) << "the set-up leaves the state alone";
        const auto begin = svc->of(res_actor_begin_frame);
        ASSERT_EQ(begin.size(), 1u);
        EXPECT_EQ(begin[0].args[1], 220u) << "the radius the set-up wrote";
    }
    // Set up already: nothing of the table is written again.
    place(0, kFlagsSetUp);
    h.write16(actor + actor_rec::radius, 77);
    frame();
    EXPECT_EQ(half(actor_rec::turn_rate), 0u);
    EXPECT_EQ(half(actor_rec::radius), 77u);
    EXPECT_EQ(svc->of(res_actor_begin_frame).at(0).args[1], 77u);
    EXPECT_EQ(h.read32(actor + actor_rec::flags), kFlagsSetUp);
}

TEST_F(RampedMover, OnlyStateOneRampsPreparesAndMovesUnlessTheMoveResultHolds) {
    struct Case {
        uint8_t state;
        int16_t move_result;
        uint32_t ramp;          // v0 of res_ramp_actor_speed
        int32_t speed;          // a1 of res_actor_prepare_move
        bool moves;
    };
    const Case cases[] = {
        {1, 0, 18, 18, true},
        {1, 0, 0x00012345, 0x2345, true},          // the low 16 bits ...
        {1, 0, 0x0000FFFE, -2, true},              // ... sign-extended
        {1, 1, 16, 16, false},
        {1, -1, 16, 16, false},
        {0, 0, 0, 0, false},
        {2, 0, 0, 0, false},
        {255, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << int(c.state) << " move_result " << c.move_result);
        place(c.state);
        h.write16(actor + actor_rec::move_result, static_cast<uint16_t>(c.move_result));
        svc->answer(res_ramp_actor_speed, {c.ramp});
        svc->answer(res_actor_prepare_move, {1});       // its result is not what decides
        frame();
        const auto ramp = svc->of(res_ramp_actor_speed);
        const auto prep = svc->of(res_actor_prepare_move);
        if (c.state == 1) {
            ASSERT_EQ(ramp.size(), 1u);
            EXPECT_EQ(ramp[0].args[1], 18u);
            EXPECT_EQ(ramp[0].args[2], 2u);
            EXPECT_EQ(ramp[0].args[3], 0u);
            ASSERT_EQ(prep.size(), 1u);
            EXPECT_EQ(static_cast<int32_t>(prep[0].args[1]), c.speed);
            EXPECT_EQ(prep[0].args[2], 0u);
            EXPECT_EQ(prep[0].args[3], 0u);
        } else {
            EXPECT_TRUE(ramp.empty());
            EXPECT_TRUE(prep.empty());
            svc->answers.clear();
        }
        EXPECT_EQ(svc->of(res_move_actor).size(), c.moves ? 1u : 0u);
        EXPECT_EQ(count(ramped_mover_contact), 1u) << "the contact reaction in every state";
        EXPECT_EQ(byte(actor_rec::state), c.state);
    }
}

TEST_F(RampedMover, ContactReactionByLinkKindAndBodyClass) {
    enum class Reaction { None, Rest, Burst };
    struct Case {
        unsigned kind;
        uint32_t other_bits;    // link bits 12-27
        uint16_t cls;
        Reaction reaction;
    };
    const Case cases[] = {
        {0xB, 0, 0x0800, Reaction::Rest},
        {0xB, 0, 0x08FF, Reaction::Rest},          // any low byte
        {0xB, 0x0FFFF000, 0x0812, Reaction::Rest}, // bits 12-27 are not the id
        {0xB, 0, 0x0000, Reaction::Burst},
        {0xB, 0, 0x0900, Reaction::Burst},
        {0xB, 0, 0x07FF, Reaction::Burst},
        {0xB, 0, 0x8800, Reaction::Burst},         // the whole high byte counts
        {0x6, 0, 0x0800, Reaction::None},
        {0xA, 0, 0x0800, Reaction::None},
        {0xC, 0, 0x0800, Reaction::None},
        {0x0, 0, 0x0800, Reaction::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "kind " << c.kind << " class " << c.cls);
        place(3);
        h.write8(actor + actor_rec::anim, 2);
        h.write8(actor + actor_rec::anim2, 3);
        h.write16(actor + actor_rec::anim_frame, 65);
        const uint32_t body = link_body(c.kind, 5, c.cls, c.other_bits);
        set_body_pos(body, 1100, -350, 1900);
        frame();
        const auto finds = svc->stage->of(res_find_body);
        const auto bursts = svc->of(res_spawn_actor_burst_b);
        const size_t idle = svc->of(res_return_actor_idle).size(), reset = svc->of(res_reset_actor_action).size();
        switch (c.reaction) {
        case Reaction::None:
            EXPECT_TRUE(finds.empty());
            EXPECT_EQ(idle + reset + bursts.size() + svc->of(res_play_actor_sound).size(), 0u);
            EXPECT_EQ(byte(actor_rec::anim), 2u);
            break;
        case Reaction::Rest:
            ASSERT_EQ(finds.size(), 1u);
            EXPECT_EQ(finds[0].args[0], 5u) << "the link's low 12 bits";
            EXPECT_EQ(byte(actor_rec::anim), 3u);
            EXPECT_EQ(byte(actor_rec::anim_prev), 2u);
            EXPECT_EQ(half(actor_rec::anim_frame), 70u) << "the first frame of animation anim2";
            EXPECT_EQ(idle, 1u);
            EXPECT_EQ(reset, 1u);
            EXPECT_TRUE(svc->of(res_play_actor_sound).empty());
            EXPECT_TRUE(bursts.empty());
            break;
        case Reaction::Burst:
            ASSERT_EQ(finds.size(), 1u);
            EXPECT_EQ(byte(actor_rec::anim), 2u);
            EXPECT_EQ(byte(actor_rec::anim_prev), 0u);
            EXPECT_EQ(half(actor_rec::anim_frame), 65u);
            EXPECT_EQ(idle + reset, 0u);
            ASSERT_EQ(svc->of(res_play_actor_sound).size(), 1u);
            EXPECT_EQ(svc->of(res_play_actor_sound)[0].args[1], 0x67u);
            ASSERT_EQ(bursts.size(), 1u);
            EXPECT_EQ(bursts[0].args[0], actor);
            EXPECT_EQ(bursts[0].points[0], (ActorService::Point{100, 50, -100})) << "body - actor, but actor - body in y";
            break;
        }
        EXPECT_EQ(h.read32(actor + actor_rec::link), (c.kind << 28) | c.other_bits | 5u) << "the link stays";
        if (c.reaction == Reaction::Rest) {
            const auto seq = h.call_sequence();
            const auto idle_at = std::find(seq.begin(), seq.end(), res_return_actor_idle);
            ASSERT_NE(idle_at, seq.end());
            ASSERT_NE(idle_at + 1, seq.end());
            EXPECT_EQ(*(idle_at + 1), res_reset_actor_action) << "idle, then the action reset";
        }
    }
}

TEST_F(RampedMover, BurstDifferencesWrapIn16Bits) {
    struct Case {
        int32_t ax, ay, az, bx, by, bz;
        int16_t dx, dy, dz;
    };
    const Case cases[] = {
        {0x0000FFF0, 0, 0, 0x00000010, 0, 0, 0x20, 0, 0},             // low halves 0xFFF0 -> 0x0010
        {0, 0x10, 0, 0, 0x0000FFF0, 0, 0, 0x20, 0},                   // y: actor - body
        {0, 0, 0x7FFF0000, 0, 0, 0x00000005, 0, 0, 5},                // the high halves are not read
        {-0x8000, 0, 0, 0x7FFF, 0, 0, -1, 0, 0},                      // 0x7FFF - 0x8000 wraps
        {0x7FFF, -0x8000, 0x8000, -0x8000, 0x7FFF, 0, 1, 1, -0x8000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.ax << " " << c.ay << " " << c.az);
        place(0);
        set_pos(c.ax, c.ay, c.az);
        const uint32_t body = link_body(0xB, 2, 0x0100);
        set_body_pos(body, c.bx, c.by, c.bz);
        frame();
        const auto bursts = svc->of(res_spawn_actor_burst_b);
        ASSERT_EQ(bursts.size(), 1u);
        EXPECT_EQ(static_cast<int32_t>(bursts[0].args[1]), c.dx) << "passed sign-extended";
        EXPECT_EQ(static_cast<int32_t>(bursts[0].args[2]), c.dy);
        EXPECT_EQ(static_cast<int32_t>(bursts[0].args[3]), c.dz);
    }
}

TEST_F(RampedMover, WholeFlowSetsUpRampsStopsAndReactsToContacts) {
    place(1, 0x1000);
    set_pos(4000, -300, 500);
    svc->answer(res_ramp_actor_speed, {2, 4, 6, 8});
    frame();                                                  // set-up and the first step
    EXPECT_EQ(h.read32(actor + actor_rec::flags), kFlagsSetUp);
    EXPECT_EQ(svc->of(res_actor_prepare_move).at(0).args[1], 2u);
    EXPECT_EQ(svc->of(res_move_actor).size(), 1u);
    const std::vector<uint32_t> order = {res_actor_begin_frame, res_ramp_actor_speed, res_actor_prepare_move,
                                         res_move_actor, ramped_mover_contact};
    EXPECT_EQ(h.call_sequence(), order);

    frame();
    EXPECT_EQ(svc->of(res_actor_prepare_move).at(0).args[1], 4u);
    h.write16(actor + actor_rec::move_result, 1);              // the move reports it is held
    frame();
    EXPECT_EQ(svc->of(res_actor_prepare_move).at(0).args[1], 6u);
    EXPECT_TRUE(svc->of(res_move_actor).empty());
    EXPECT_EQ(count(ramped_mover_contact), 1u);
    h.write16(actor + actor_rec::move_result, 0);

    // A body of another class touches it: a sound and a burst toward it, on every frame the
    // resident program leaves the link.
    h.write32(actor + actor_rec::link, 7);
    svc->stage->body_class[7] = 0x0300;
    set_body_pos(svc->bodies->base + svc->bodies->stride * 7, 4100, -500, 450);
    for (int i = 0; i < 2; ++i) {
        svc->report(actor, {.link_kind = 0xB});
        frame();
        ASSERT_EQ(svc->of(res_spawn_actor_burst_b).size(), 1u);
        EXPECT_EQ(svc->of(res_spawn_actor_burst_b)[0].points[0], (ActorService::Point{100, 200, -50}));
        EXPECT_EQ(svc->of(res_play_actor_sound).at(0).args[1], 0x67u);
        EXPECT_EQ(svc->of(res_move_actor).size(), 1u) << "still moving in state 1";
    }
    // A body of class 0x08xx: back to animation anim2 (1) and to rest.
    svc->stage->body_class[7] = 0x0844;
    svc->report(actor, {.link_kind = 0xB});
    frame();
    EXPECT_EQ(byte(actor_rec::anim), 1u);
    EXPECT_EQ(byte(actor_rec::anim_prev), 0u);
    EXPECT_EQ(half(actor_rec::anim_frame), 50u);
    EXPECT_EQ(svc->of(res_return_actor_idle).size(), 1u);
    EXPECT_EQ(svc->of(res_reset_actor_action).size(), 1u);
    EXPECT_TRUE(svc->of(res_spawn_actor_burst_b).empty());
    // The resident program changes the state: the mover stands, the reaction still runs.
    h.write8(actor + actor_rec::state, 2);
    svc->report(actor, {.link_kind = 6});
    frame();
    EXPECT_TRUE(svc->of(res_ramp_actor_speed).empty());
    EXPECT_TRUE(svc->of(res_move_actor).empty());
    EXPECT_TRUE(svc->stage->of(res_find_body).empty()) << "a link of kind 6 names no body here";
    EXPECT_EQ(count(ramped_mover_contact), 1u);
    EXPECT_TRUE(svc->of(res_play_actor_sound).empty());
}

}  // namespace
