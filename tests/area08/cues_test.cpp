// The 20-state actor's animation unwind, frame cue and sight trigger.
#include <cstdint>
#include <vector>

#include "guest/area08/burst08.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area08/burst08_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace area08;
using namespace burst08test;

namespace {

class Cues : public Burst08Test {
protected:
    void SetUp() override {
        Burst08Test::SetUp();
        // Entry 1 runs 100..140 (half 20), entry 2 is a one-frame animation at 50, entry 3
        // 300..340.
        anims = svc->anim_table({{0, 40}, {100, 140}, {50, 50}, {300, 340}, {400, 440}});
        h.write32(actor + actor_rec::anim_table, anims);
        sight(0);
    }
    void sight(uint32_t v0) { h.stand_in_value(res_test_player_in_view, v0, "res_test_player_in_view"); }
    // The frames the unwind leaves, call by call, until the animation changes.
    std::vector<uint32_t> unwind_frames(uint8_t a, uint16_t f, uint32_t to) {
        set_anim(a, f);
        std::vector<uint32_t> v;
        for (int i = 0; i < 40 && anim() == a; ++i) {
            run(anim_unwind, {to});
            v.push_back(frame());
        }
        return v;
    }
};

TEST_F(Cues, ExportsEachRoutineWithItsReturnPoints) {
    const ExportedRoutine routines[] = {
        {anim_unwind, {}},
        {sight_trigger, {0x8013DABC, 0x8013DB10}},
        {frame_cue, {0x8013DD44, 0x8013DD4C}},
    };
    for (const ExportedRoutine& r : routines) expect_exports(*module, r);
}

TEST_F(Cues, UnwindForwardPastTheMiddleBackwardBefore) {
    const struct {
        uint8_t anim;
        uint16_t frame;
        std::vector<uint32_t> frames;   // the last is the new animation's first frame
    } cases[] = {
        {1, 121, {123, 125, 127, 129, 131, 133, 135, 137, 139, 300}},
        {1, 120, {117, 114, 111, 108, 105, 102, 300}},
        {1, 104, {101, 300}},
        {1, 103, {300}},
        {1, 99, {300}},
        {1, 138, {300}},
        {2, 50, {300}},
        {2, 51, {300}},
        {1, 0xFFFF, {1, 300}},   // f + 2 wraps to 1, below the last frame
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.anim) << " " << c.frame);
        EXPECT_EQ(unwind_frames(c.anim, c.frame, 3), c.frames);
        EXPECT_EQ(anim(), 3);
    }
}

TEST_F(Cues, UnwindStartsTheLowByteOfA1) {
    set_anim(2, 50);
    run(anim_unwind, {259});
    EXPECT_EQ(anim(), 3);
    EXPECT_EQ(frame(), 300);
    h.clear_records();
    set_anim(1, 130);
    run(anim_unwind, {0x404});
    EXPECT_EQ(anim(), 1) << "not at its end yet";
    EXPECT_TRUE(h.call_sequence().empty());
}

TEST_F(Cues, FrameCueAtEitherOffsetOnce) {
    const struct {
        uint16_t frame;
        uint32_t a1, a2;
        bool cue;
    } cases[] = {
        {116, 16, 56, true}, {156, 16, 56, true}, {117, 16, 56, false}, {115, 16, 56, false},
        {136, 16, 56, false}, {116, 16, 16, true}, {100, 0, 56, true}, {99, static_cast<uint32_t>(-1), 5, true},
    };
    set_anim(1, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame << " " << c.a1 << " " << c.a2);
        h.write16(actor + actor_rec::anim_frame, c.frame);
        forget();
        run(frame_cue, {c.a1, c.a2});
        EXPECT_EQ(sounds(), c.cue ? std::vector<uint32_t>{67} : std::vector<uint32_t>{});
        const auto shake = h.calls_to(res_shake_camera);
        ASSERT_EQ(shake.size(), c.cue ? 1u : 0u);
        if (c.cue) {
            EXPECT_EQ(shake[0].arg(0), 0u);
        }
    }
}

TEST_F(Cues, SightTriggerSwitchesToState5WhenSeen) {
    const struct {
        uint32_t seen;
        uint16_t frame;
        uint32_t v0;
        uint8_t state, anim;
        uint16_t after;
    } cases[] = {
        {0, 140, 0, 1, 1, 140},
        {1, 120, 1, 5, 1, 120},
        {0x80000000u, 140, 1, 5, 3, 300},
        {1, 141, 1, 5, 1, 141},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seen << " " << c.frame);
        sight(c.seen);
        h.write8(actor + actor_rec::state, 1);
        set_anim(1, c.frame);
        set16(actor + actor_rec::move_result, 9);
        forget();
        EXPECT_EQ(run(sight_trigger), c.v0);
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(anim(), c.anim);
        EXPECT_EQ(frame(), c.after);
        EXPECT_EQ(s16(actor + actor_rec::move_result), c.v0 ? 0 : 9);
        EXPECT_EQ(sounds(), c.v0 ? std::vector<uint32_t>{180} : std::vector<uint32_t>{});
        const auto v = h.calls_to(res_test_player_in_view);
        ASSERT_EQ(v.size(), 1u);
        EXPECT_EQ(v[0].arg(0), actor);
        EXPECT_EQ(v[0].arg(1), 90u);
        EXPECT_EQ(v[0].arg(2), 2896u);
        EXPECT_EQ(v[0].arg(3), 768u);
        if (!c.v0) {
            EXPECT_TRUE(h.writes_in(actor, actor + actor_rec::size).empty());
        }
    }
}

}  // namespace
