// area04's contact-opened gate: its body placement, the closed state's contact test, the
// frame routine's set-up and states, and a gate's whole cycle over real frames of the actor
// library's frame driver.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "guest/area04/platform.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/area04/area04_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area04;

namespace {

constexpr uint32_t kTimer = actor_rec::hit_count;   // res_run_actor_timer's countdown
constexpr uint32_t kLink = ov_gate_body + body_rec::link;

class Gate : public area04test::Area04Test {
protected:
    void SetUp() override {
        Area04Test::SetUp();
        anims = svc->anim_table({{5, 6}, {10, 30}, {40, 50}});
        actor = svc->place(4, gate_update, {.state = 1, .x = 1000, .y = -200, .z = 3000, .anim_table = anims});
        set16(actor + actor_rec::work_vec, 4096);
        set16(actor + actor_rec::work_vec + 4, 0);
    }
    uint32_t run(uint32_t routine) { return h.call(routine, {actor}); }
    int32_t body_word(uint32_t field) { return static_cast<int32_t>(h.read32(ov_gate_body + field)); }
    uint8_t state() { return h.read8(actor + actor_rec::state); }
    uint8_t anim() { return h.read8(actor + actor_rec::anim); }
    uint16_t frame() { return h.read16(actor + actor_rec::anim_frame); }
    void contact(uint32_t kind) { h.write32(kLink, (kind << 28) | 0x0ABCDEF); }
    // The gate set up (one call in state 0), then put in `s` with the records dropped.
    void set_up(uint8_t s) {
        h.write8(actor + actor_rec::state, 0);
        run(gate_update);
        h.write8(actor + actor_rec::state, s);
        forget();
    }
    void forget() {
        svc->calls.clear();
        svc->bodies->links.clear();
        svc->audio->played.clear();
        h.clear_records();
    }
    psxhost::Recorded<uint32_t> seq() const { return h.call_sequence(); }
    size_t count(uint32_t pc) const { return h.calls_to(pc).size(); }

    uint32_t anims = 0, actor = 0;
};

TEST_F(Gate, ExportsEveryRoutineWithItsReturnPoints) {
    const ExportedRoutine routines[] = {
        {gate_place_body, {0x8013D7C0, 0x8013D7E8}},
        {gate_closed_step, {0x8013D830, 0x8013D83C, 0x8013D860, 0x8013D868, 0x8013D874}},
        {gate_update,
         {0x8013D8E0, 0x8013D8EC, 0x8013D8F4, 0x8013D908, 0x8013D974, 0x8013D9C4, 0x8013D9D8, 0x8013D9F4, 0x8013DA20,
          0x8013DA28, 0x8013DA88}},
    };
    for (const ExportedRoutine& r : routines) expect_exports(*module, r);
}

// A body takes its routine from the first return point on, never the start nor the blocks
// only the start reaches.
TEST_F(Gate, BodiesTakeOnlyTheBlocksFromTheirFirstReturnPoint) {
    const struct {
        uint32_t wrapper, pc;
        bool accepted;
    } cases[] = {
        {0x8013D7C0, gate_place_body, false}, {0x8013D7C0, 0x8013D7E8, true},
        {0x8013D830, gate_closed_step, false}, {0x8013D830, 0x8013D824, false}, {0x8013D830, 0x8013D874, true},
        {0x8013D8E0, gate_update, false},     {0x8013D8E0, 0x8013D8A8, false}, {0x8013D8E0, 0x8013D92C, true},
        {0x8013D8E0, 0x8013DA8C, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(hex8(c.pc));
        expect_body_entry(c.wrapper, c.pc, c.accepted);
    }
}

// The body 25/64 of the direction ahead (the shift rounding down), its marker 718 above its
// base; both registered.
TEST_F(Gate, BodyStandsAheadAlongTheDirectionWithItsMarkerAtTheMiddle) {
    struct Case {
        int16_t wx, wz;
        int32_t x, y, z;
        int32_t bx, bz;
        int16_t mx, my, mz;
    };
    const Case cases[] = {
        {4096, 0, 1000, -200, 3000, 2600, 3000, 2600, -918, 3000},
        {-4096, 0, 1000, -200, 3000, -600, 3000, -600, -918, 3000},
        {-1, 0, 1000, -200, 3000, 999, 3000, 999, -918, 3000},
        {0, 2896, 0x12340, -32600, -5, 0x12340, 1126, 0x2340, static_cast<int16_t>(-32600 - 718 + 65536), 1126},
        {-32768, -32768, 0, 0, 0, -12800, -12800, -12800, -718, -12800},
    };
    h.write32(kLink, 0x5A5A5A5A);
    h.write32(ov_gate_body + 0x10, 0x77777777);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wx << " " << c.wz);
        forget();
        set16(actor + actor_rec::work_vec, c.wx);
        set16(actor + actor_rec::work_vec + 2, 0x4444);   // not read
        set16(actor + actor_rec::work_vec + 4, c.wz);
        h.write32(actor + actor_rec::pos, static_cast<uint32_t>(c.x));
        h.write32(actor + actor_rec::pos + 4, static_cast<uint32_t>(c.y));
        h.write32(actor + actor_rec::pos + 8, static_cast<uint32_t>(c.z));
        h.set_reg(reg::s0, 0x5050);
        h.set_reg(reg::s1, 0x5151);
        run(gate_place_body);
        EXPECT_EQ(body_word(body_rec::pos), c.bx);
        EXPECT_EQ(body_word(body_rec::pos + 4), c.y);
        EXPECT_EQ(body_word(body_rec::pos + 8), c.bz);
        EXPECT_EQ(get16(ov_gate_body + body_rec::radius), 700);
        EXPECT_EQ(get16(ov_gate_body + body_rec::height), 1436);
        EXPECT_EQ(h.read16(ov_gate_body + body_rec::class_a), 0u);
        EXPECT_EQ(h.read16(ov_gate_body + body_rec::class_b), 0xC000u);
        EXPECT_EQ(h.read32(kLink), 0x5A5A5A5Au) << "the link word is the collision pass's";
        EXPECT_EQ(h.read32(ov_gate_body + 0x10), 0x77777777u);
        EXPECT_EQ(get16(ov_gate_marker), c.mx);
        EXPECT_EQ(get16(ov_gate_marker + 2), c.my);
        EXPECT_EQ(get16(ov_gate_marker + 4), c.mz);
        ASSERT_EQ(svc->bodies->links.size(), 1u);
        EXPECT_EQ(svc->bodies->links[0].list, gate_body_list);
        EXPECT_EQ(svc->bodies->links[0].body, ov_gate_body);
        EXPECT_EQ(svc->bodies->links[0].owner, actor);
        EXPECT_EQ(seq(), (std::vector<uint32_t>{res_link_body, res_add_point_marker}));
        EXPECT_EQ(h.calls_to(res_add_point_marker)[0].a[0], ov_gate_marker);
        EXPECT_EQ(h.reg(reg::s0), 0x5050u);
        EXPECT_EQ(h.reg(reg::s1), 0x5151u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(Gate, ClosedStateOpensOnlyOnLinkKindEleven) {
    for (uint32_t kind : {0u, 6u, 10u, 12u, 15u}) {
        SCOPED_TRACE(kind);
        set_up(1);
        contact(kind);
        run(gate_closed_step);
        EXPECT_TRUE(seq().empty());
        EXPECT_EQ(state(), 1u);
    }
    set_up(1);
    h.write8(actor + actor_rec::sound, 0xFE);
    contact(11);
    run(gate_closed_step);
    EXPECT_EQ(seq(), (std::vector<uint32_t>{res_unlink_body, res_remove_point_marker, res_play_sound, res_play_sound,
                                            res_stop_loop_sound}));
    EXPECT_EQ(h.calls_to(res_unlink_body)[0].a[0], ov_gate_body);
    EXPECT_EQ(h.calls_to(res_remove_point_marker)[0].a[0], ov_gate_marker);
    EXPECT_EQ(svc->audio->played, (std::vector<uint32_t>{gate_open_sound, gate_move_sound}));
    EXPECT_EQ(h.calls_to(res_stop_loop_sound)[0].a[0], 0xFFFFFFFEu) << "the handle sign-extended";
    EXPECT_EQ(h.read8(actor + actor_rec::sound), 0xFEu) << "the handle is kept";
    EXPECT_EQ(state(), 2u);
    EXPECT_EQ(anim(), 1u);
    EXPECT_EQ(frame(), 10u);
    EXPECT_TRUE(svc->bodies->list(gate_body_list).empty());
    EXPECT_TRUE(svc->bodies->markers.empty());
}

TEST_F(Gate, SetUpThenTheStoredStateInTheSameCall) {
    h.write32(actor + actor_rec::flags, 0x1001);
    h.write8(actor + actor_rec::state, 0);
    h.write8(actor + actor_rec::anim, 2);
    set16(actor + actor_rec::shadow_size, 9);
    run(gate_update);
    EXPECT_EQ(get16(actor + actor_rec::radius), 1);
    EXPECT_EQ(get16(actor + actor_rec::height), -100);
    EXPECT_EQ(h.read8(actor + actor_rec::res_param2), 25u);
    EXPECT_EQ(get16(actor + actor_rec::shadow_size), 0);
    EXPECT_EQ(h.read32(actor + actor_rec::flags), 0x209u);
    EXPECT_EQ(anim(), 0u);
    EXPECT_EQ(frame(), 5u);
    EXPECT_EQ(state(), 0u) << "the set-up writes no state";
    EXPECT_EQ(seq(), (std::vector<uint32_t>{res_actor_init_linked, res_actor_init_free, gate_place_body, res_link_body,
                                            res_add_point_marker, res_start_loop_sound}));
    const auto loop = svc->of(res_start_loop_sound);
    EXPECT_EQ(loop[0].args[0], gate_sound);
    EXPECT_EQ(loop[0].args[1], gate_sound_range);
    EXPECT_EQ(loop[0].args[2], ov_gate_body);
    ASSERT_EQ(loop[0].points.size(), 1u);
    EXPECT_EQ(loop[0].points[0].x, 2600) << "the sound sounds at the body";
    EXPECT_EQ(h.read8(actor + actor_rec::sound), 1u);
    EXPECT_EQ(svc->bodies->list(gate_body_list), (std::vector<uint32_t>{ov_gate_body}));
    forget();
    run(gate_update);
    EXPECT_TRUE(seq().empty()) << "set up once; state 0 does nothing";

    // a fresh gate in state 1 whose body is already touched opens in its first call
    h.write32(actor + actor_rec::flags, 0);
    h.write8(actor + actor_rec::state, 1);
    contact(11);
    forget();
    run(gate_update);
    EXPECT_EQ(state(), 2u);
    EXPECT_EQ(h.calls_to(res_stop_loop_sound)[0].a[0], 2u) << "the handle just started";
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(Gate, StatesZeroAndFiveUpDoNothing) {
    for (uint8_t s : {0, 5, 6, 255}) {
        SCOPED_TRACE(s);
        set_up(s);
        contact(11);
        run(gate_update);
        EXPECT_TRUE(seq().empty());
        EXPECT_EQ(state(), s);
    }
}

TEST_F(Gate, OpeningWaitsForTheLastFrameOfItsAnimation) {
    struct Case {
        uint16_t frame;
        bool open;
    };
    for (const Case& c : {Case{29, false}, Case{0, false}, Case{30, true}, Case{0xFFFF, true}}) {
        SCOPED_TRACE(c.frame);
        set_up(2);
        h.write8(actor + actor_rec::anim, 1);
        h.write16(actor + actor_rec::anim_frame, c.frame);
        run(gate_update);
        EXPECT_EQ(state(), c.open ? 3u : 2u);
        EXPECT_EQ(frame(), c.open ? 40u : c.frame) << "never advanced by the gate";
        EXPECT_EQ(anim(), c.open ? 2u : 1u);
        EXPECT_EQ(h.read8(actor + kTimer), c.open ? 240u : 0u);
        EXPECT_EQ(count(res_run_actor_timer), c.open ? 1u : 0u);
    }
}

TEST_F(Gate, OpenUntilTheTimeIsOverAndThePlayerIsAway) {
    set_up(3);
    h.write8(actor + kTimer, 2);
    svc->otherwise[res_test_player_near] = 0;
    run(gate_update);
    EXPECT_EQ(count(res_test_player_near), 0u) << "no range test while the time runs";
    EXPECT_EQ(state(), 3u);
    svc->answer(res_test_player_near, {1, 0x80});
    run(gate_update);
    run(gate_update);
    EXPECT_EQ(state(), 3u) << "a near player keeps it open";
    const auto tests = svc->of(res_test_player_near);
    ASSERT_EQ(tests.size(), 2u);
    EXPECT_EQ(tests[0].args[0], 2600u) << "from the body, not the actor";
    EXPECT_EQ(tests[0].args[1], 3000u);
    EXPECT_EQ(tests[0].args[2], gate_keep_range);

    // the player away: closing, the body placed again from where the actor now stands
    h.write32(actor + actor_rec::pos, 5000);
    set16(actor + actor_rec::work_vec, 0);
    set16(actor + actor_rec::work_vec + 4, -4096);
    forget();
    run(gate_update);
    EXPECT_EQ(state(), 4u);
    EXPECT_EQ(anim(), 1u);
    EXPECT_EQ(frame(), 28u);
    EXPECT_EQ(seq(), (std::vector<uint32_t>{res_run_actor_timer, res_test_player_near, gate_place_body, res_link_body,
                                            res_add_point_marker, res_play_sound}));
    EXPECT_EQ(body_word(body_rec::pos), 5000);
    EXPECT_EQ(body_word(body_rec::pos + 8), 3000 - 1600);
    EXPECT_EQ(svc->audio->played, (std::vector<uint32_t>{gate_move_sound}));
}

// Each call takes 2 off the frame (16 bits) and closes at or below animation 1's first.
TEST_F(Gate, ClosingStepsTheFrameDownToTheFirst) {
    struct Case {
        uint16_t first, from;
        std::vector<uint16_t> frames;   // after each call
        bool closes;                    // on the last call
    };
    const Case cases[] = {
        {10, 16, {14, 12, 10}, true},
        {10, 15, {13, 11, 9}, true},
        {10, 11, {9}, true},
        {0, 1, {0xFFFF, 0xFFFD}, false},   // wraps and goes on from 0xFFFF
        {0xFFFE, 0xFFFF, {0xFFFD}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        set_up(4);
        h.write16(anims + 4, c.first);
        h.write8(actor + actor_rec::anim, 1);
        h.write16(actor + actor_rec::anim_frame, c.from);
        h.write8(actor + actor_rec::sound, 7);
        for (size_t i = 0; i < c.frames.size(); ++i) {
            EXPECT_EQ(state(), 4u);
            run(gate_update);
            const bool closed = c.closes && i + 1 == c.frames.size();
            EXPECT_EQ(frame(), closed ? 5u : c.frames[i]) << "closed: animation 0's first frame";
            EXPECT_EQ(count(res_start_loop_sound), closed ? 1u : 0u);
        }
        EXPECT_EQ(state(), c.closes ? 1u : 4u);
        EXPECT_EQ(anim(), c.closes ? 0u : 1u);
        const auto loops = svc->of(res_start_loop_sound);
        EXPECT_EQ(h.read8(actor + actor_rec::sound), c.closes ? loops.back().v0 & 0xFF : 7u) << "the new handle";
    }
}

// A gate's whole cycle, frame by frame, with the resident animation step holding at each
// animation's last frame (it also adds 1 while the gate closes).
TEST_F(Gate, WholeCycleOverFrames) {
    svc->anim_step = ActorService::AnimStep::Hold;
    svc->otherwise[res_test_player_near] = 1;
    svc->run_frames(3);
    EXPECT_EQ(state(), 1u);
    EXPECT_EQ(svc->bodies->list(gate_body_list), (std::vector<uint32_t>{ov_gate_body}));
    EXPECT_EQ(svc->bodies->markers, (std::vector<uint32_t>{ov_gate_marker}));
    contact(6);
    svc->run_frame();
    EXPECT_EQ(state(), 1u);
    contact(11);
    svc->run_frame();
    EXPECT_EQ(state(), 2u);
    EXPECT_TRUE(svc->bodies->list(gate_body_list).empty());
    h.write32(kLink, 0);
    svc->run_frames(19);   // the resident step: 11 after the contact's frame, then up to 30
    EXPECT_EQ(state(), 2u);
    svc->run_frame();
    EXPECT_EQ(state(), 3u);
    svc->run_frames(240);
    EXPECT_EQ(state(), 3u);
    EXPECT_EQ(count(res_test_player_near), 1u) << "tested from the frame the time ran out";
    svc->run_frames(10);
    EXPECT_EQ(state(), 3u) << "the player near";
    svc->otherwise[res_test_player_near] = 0;
    svc->run_frame();
    EXPECT_EQ(state(), 4u);
    EXPECT_EQ(svc->bodies->list(gate_body_list), (std::vector<uint32_t>{ov_gate_body}));
    EXPECT_EQ(svc->bodies->markers, (std::vector<uint32_t>{ov_gate_marker}));
    // closing: the gate's -2 and the resident step's +1 each frame, from 28 + 1 down to 12 - 2
    svc->run_frames(17);
    EXPECT_EQ(state(), 4u);
    svc->run_frame();
    EXPECT_EQ(state(), 1u);
    EXPECT_EQ(svc->of(res_start_loop_sound).size(), 2u);
    EXPECT_EQ(h.read8(actor + actor_rec::sound), 2u);
    contact(11);
    svc->run_frame();
    EXPECT_EQ(state(), 2u) << "and it opens again";
    EXPECT_EQ(svc->of(res_stop_loop_sound).back().args[0], 2u);
}

}  // namespace
