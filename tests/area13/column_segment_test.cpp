// area13's column segment: its exports, the facing from the base, the next state from the
// column's mode, and the update routine's set-up, suspend and hit tests and state blocks, each
// by a table of cases.
#include <cstdint>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area13/column_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace a13test;

namespace {

class ColumnSegment : public ColumnTest {
protected:
    void SetUp() override {
        ColumnTest::SetUp();
        base = place_base(1, 3);
        seg = place_segment(4, 1, 3, 3);
        // The segment's own routines of the other family answer at once.
        for (uint32_t pc : {segment_defeat, segment_hit_test, segment_shot})
            h.stand_in(pc, [](Host& host) { host.ret(0); }, "segment routine");
    }
    void run() {
        forget();
        h.call(segment_update, {seg});
    }
    uint16_t frame() { return h.read16(seg + actor_rec::anim_frame); }
    uint8_t anim() { return h.read8(seg + actor_rec::anim); }
    uint8_t seg_state() { return h.read8(seg + actor_rec::state); }
    uint32_t base = 0, seg = 0;
};

TEST_F(ColumnSegment, ExportsItsRoutinesWithTheirResumePoints) {
    expect_exports(*module, {segment_update,
                             {0x8013E388, 0x8013E3DC, 0x8013E3F0, 0x8013E3F8, 0x8013E488, 0x8013E490, 0x8013E4C8,
                              0x8013E4D4, 0x8013E4DC, 0x8013E4F8, 0x8013E508, 0x8013E42C, 0x8013E454, 0x8013E47C,
                              0x8013E4AC, 0x8013E500}});
    expect_exports(*module, {segment_face, {0x8013E29C, 0x8013E2A8}});
    expect_exports(*module, {segment_follow_mode, {}});
    expect_refused_entry(h, segment_update, 0x8013E2C0, segment_update);
    expect_refused_entry(h, 0x8013E388, 0x8013E38C, 0x8013E388);
    expect_refused_entry(h, segment_face, 0x8013E230, segment_face);
    expect_refused_entry(h, 0x8013E29C, 0x8013E22C, 0x8013E29C);
    expect_refused_entry(h, segment_follow_mode, 0x8013E1A4, segment_follow_mode);
    expect_body_entry(0x8013E388, 0x8013E500, true);
}

// The facing: base angle2 + spin on the side of flags bit 19, base angle2 - (spin - 4096) on
// the other, less 4096 x the truncated quotient; then the cosine and the sine of it.
TEST_F(ColumnSegment, FacingTurnsWithTheBaseAndTheSpinOnEachSide) {
    struct Case {
        bool odd;
        int16_t base_angle;
        int32_t spin;
        int16_t facing;
    };
    const Case cases[] = {
        {true, 100, 300, 400},       {false, 100, 300, 3896},   {true, 4000, 300, 204},
        {false, 4000, 300, 3700},    {true, 3795, 300, 4095},   {true, 3796, 300, 0},
        {false, 100, 0, 100},        {false, 100, 101, 4095},   {true, -1204, 300, -904},
        {false, -5000, 4096, -904},  {true, 0, -4096, -4096 + 4096 * 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.odd ? "odd" : "even") << " base " << c.base_angle << " spin " << c.spin);
        h.write32(seg + actor_rec::flags, c.odd ? 0x80000u : 0u);
        set16(base + actor_rec::angle2, c.base_angle);
        set_col(column_rec::spin, c.spin);
        forget();
        h.call(segment_face, {seg, base});
        EXPECT_EQ(s16(seg + actor_rec::angle2), c.facing);
        EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_cos, res_sin}));
        const auto cos = h.calls_to(res_cos), sin = h.calls_to(res_sin);
        EXPECT_EQ(static_cast<int32_t>(cos[0].a[0]), c.facing);
        EXPECT_EQ(static_cast<int32_t>(sin[0].a[0]), c.facing);
        EXPECT_EQ(h.read16(seg + actor_rec::work_vec), cos[0].v0 & 0xFFFF);
        EXPECT_EQ(h.read16(seg + actor_rec::work_vec + 4), sin[0].v0 & 0xFFFF);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// The next state from the column's mode, for segment 7.
TEST_F(ColumnSegment, FollowsTheColumnsModeIntoItsNextState) {
    struct Case {
        int32_t mode;
        uint8_t state, anim;
        uint16_t frame;
    };
    const Case cases[] = {
        {0, 3, 2, 30}, {1, 4, 3, 47}, {2, 5, 3, 47}, {3, 9, 1, 25}, {-1, 9, 1, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        h.write8(seg + actor_rec::timer, 7);
        h.write8(seg + actor_rec::state, 9);
        h.write8(seg + actor_rec::anim, 1);
        h.write16(seg + actor_rec::anim_frame, 25);
        set_col(column_rec::mode, c.mode);
        h.call(segment_follow_mode, {seg});
        EXPECT_EQ(seg_state(), c.state);
        EXPECT_EQ(anim(), c.anim);
        EXPECT_EQ(frame(), c.frame);
    }
    // the 16-bit sum: first frame 0xFFFE of animation 3 plus number 7
    h.write16(segment_anims + 12, 0xFFFE);
    set_col(column_rec::mode, 1);
    h.call(segment_follow_mode, {seg});
    EXPECT_EQ(frame(), 5u);
}

// The set-up on the first call: the kind's fields, bit 12 cleared, bit 21 set, bit 19 the
// number's bit 0; the facing; state 1 on animation 0; then the frame in the same call.
TEST_F(ColumnSegment, SetUpWritesTheKindAndTurnsToTheBaseInTheFirstCall) {
    struct Case {
        uint8_t number;
        uint32_t flags_before, flags_after;
    };
    const Case cases[] = {
        {2, 0x00081000u | kStanding, 0x00200008u | kStanding},
        {3, 0x80001000u, 0x80280008u},
        {0, 0x00000000u, 0x00200008u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.number));
        seg = place_segment(4, 1, c.number, 0, false);
        h.write32(seg + actor_rec::flags, c.flags_before);
        h.write8(base + actor_rec::state, 1);
        set16(base + actor_rec::angle2, 1000);
        set_col(column_rec::spin, 100);
        run();
        EXPECT_EQ(s16(seg + actor_rec::turn_rate), 22);
        EXPECT_EQ(h.read8(seg + actor_rec::res_param2), 16u);
        EXPECT_EQ(h.read8(seg + actor_rec::hit_timer), 12u);
        EXPECT_EQ(s16(seg + actor_rec::radius), 140);
        EXPECT_EQ(s16(seg + actor_rec::height), 280);
        EXPECT_EQ(s16(seg + actor_rec::shadow_size), 0);
        EXPECT_EQ(h.read8(seg + actor_rec::res_param3), 0u);
        EXPECT_EQ(h.read32(seg + actor_rec::flags), c.flags_after);
        EXPECT_EQ(s16(seg + actor_rec::angle2), (c.number & 1) ? 1100 : 1000 - 100 + 4096 - 4096);
        EXPECT_EQ(seg_state(), 1u) << "the base is not yet in state 2";
        EXPECT_EQ(anim(), 0u);
        EXPECT_EQ(frame(), 10u);
        EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{segment_face, res_cos, res_sin, res_actor_begin_frame,
                                                            segment_hit_test}));
        expect_calls(h.calls_to(res_actor_begin_frame), {{res_actor_begin_frame, {seg, 140}}});
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// Suspend and the reported hit are tested before begin-frame: suspend ends the call, a hit
// bit runs the defeat instead of the frame; a first call with the bit set is set up first.
TEST_F(ColumnSegment, SuspendEndsTheCallAndAReportedHitDefeatsBeforeBeginFrame) {
    struct Case {
        const char* what;
        bool set_up;
        uint8_t suspend;
        bool hit;
        std::vector<uint32_t> calls;
    };
    const Case cases[] = {
        {"suspended", true, 1, false, {}},
        {"suspended with a hit waiting", true, 0x80, true, {}},
        {"hit", true, 0, true, {segment_defeat}},
        {"hit on the first call", false, 0, true, {segment_face, res_cos, res_sin, segment_defeat}},
        {"neither", true, 0, false, {res_actor_begin_frame, segment_hit_test, segment_face, res_cos, res_sin, segment_shot}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seg = place_segment(4, 1, 3, 3, c.set_up);
        h.write8(seg + actor_rec::suspend, c.suspend);
        if (c.hit) h.write32(seg + actor_rec::flags, h.read32(seg + actor_rec::flags) | kHitBit);
        set_col(column_rec::mode, 0);
        run();
        EXPECT_EQ(h.call_sequence(), c.calls);
        if (!c.set_up) {
            EXPECT_EQ(seg_state(), 1u);
        }
        EXPECT_EQ((h.read32(seg + actor_rec::flags) & kHitBit) != 0, c.hit) << "bit 20 is never cleared here";
    }
}

// The two wait blocks follow the base's state.
TEST_F(ColumnSegment, WaitBlocksFollowTheBaseIntoStatesTwoAndThree) {
    struct Case {
        uint8_t state, base_state;
        uint8_t state_after, anim_after;
        uint16_t frame_after;
    };
    const Case cases[] = {
        {1, 1, 1, 0, 15}, {1, 2, 2, 1, 20}, {1, 3, 1, 0, 15},
        {2, 2, 2, 0, 15}, {2, 3, 3, 2, 30}, {2, 4, 2, 0, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.state) << " base " << int(c.base_state));
        seg = place_segment(4, 1, 3, c.state);
        h.write16(seg + actor_rec::anim_frame, 15);
        h.write8(base + actor_rec::state, c.base_state);
        run();
        EXPECT_EQ(seg_state(), c.state_after);
        EXPECT_EQ(anim(), c.anim_after);
        EXPECT_EQ(frame(), c.frame_after);
        EXPECT_TRUE(h.calls_to(segment_shot).empty());
    }
}

// The active and strike blocks: facing and a shot every frame, the strike's animation
// stepped to its last frame, the next state from a mode each block does not hold.
TEST_F(ColumnSegment, ActiveAndStrikeBlocksFaceShootAndFollowTheMode) {
    struct Case {
        uint8_t state;
        int32_t mode;
        uint8_t state_after;
        bool follows;
    };
    const Case cases[] = {
        {3, 0, 3, false}, {3, 1, 4, true}, {3, 2, 5, true}, {3, 7, 3, true},
        {4, 1, 4, false}, {4, 0, 3, true}, {4, 2, 5, true}, {4, 7, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.state) << " mode " << c.mode);
        seg = place_segment(4, 1, 3, c.state);
        h.write8(seg + actor_rec::anim, 3);
        set_col(column_rec::mode, c.mode);
        run();
        EXPECT_EQ(seg_state(), c.state_after);
        std::vector<uint32_t> want{res_actor_begin_frame, segment_hit_test};
        if (c.state == 4) want.push_back(res_step_actor_anim_to);
        for (uint32_t pc : {segment_face, res_cos, res_sin, segment_shot}) want.push_back(pc);
        if (c.follows) want.push_back(segment_follow_mode);
        EXPECT_EQ(h.call_sequence(), want);
        if (c.state == 4) expect_calls(h.calls_to(res_step_actor_anim_to), {{res_step_actor_anim_to, {seg, 49}}});
        expect_calls(h.calls_to(segment_face), {{segment_face, {seg, base}}});
    }
}

// The drop: a shot, no facing; segments numbered above the struck one ride the fall; mode 0
// ends it.
TEST_F(ColumnSegment, DropBlockRidesTheFallAboveTheStruckSegment) {
    struct Case {
        int32_t hit_index;
        int32_t mode;
        int32_t y_after;
        uint8_t state_after;
    };
    const Case cases[] = {
        {2, 2, -1000 + 140, 5},   // numbered 3, above segment 2
        {3, 2, -7777, 5},         // the struck segment itself
        {4, 2, -7777, 5},
        {-1, 2, -1000 + 140, 5},  // signed: below every number
        {2, 0, -1000 + 140, 3},
        {3, 0, -7777, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hit_index << " mode " << c.mode);
        seg = place_segment(4, 1, 3, 5);
        h.write32(seg + kPosY, static_cast<uint32_t>(-7777));
        set16(seg + kHomeY, -1000);
        set_col(column_rec::hit_index, c.hit_index);
        set_col(column_rec::drop_y, 140);
        set_col(column_rec::mode, c.mode);
        run();
        EXPECT_EQ(s32(seg + kPosY), c.y_after);
        EXPECT_EQ(seg_state(), c.state_after);
        if (c.state_after == 3) {
            EXPECT_EQ(anim(), 2u);
            EXPECT_EQ(frame(), 30u);
        }
        EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_actor_begin_frame, segment_hit_test, segment_shot}));
    }
}

// State 0 and states above 5 run no block; a table word that is no block leaves to the host.
TEST_F(ColumnSegment, StatesOutsideTheTableRunNoBlockAndForeignWordsLeave) {
    for (uint8_t st : {0, 6, 255}) {
        SCOPED_TRACE(int(st));
        seg = place_segment(4, 1, 3, st);
        run();
        EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_actor_begin_frame, segment_hit_test}));
    }
    constexpr uint32_t kForeign = 0x80170000;
    h.ends_run_at(kForeign, "foreign case");
    h.write32(segment_state_table + 4 * 4, kForeign);
    seg = place_segment(4, 1, 3, 5);
    run();
    EXPECT_EQ(h.calls_to(kForeign).size(), 1u);
    EXPECT_TRUE(h.calls_to(segment_shot).empty());
}

}  // namespace
