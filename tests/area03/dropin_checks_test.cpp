// area03's drop-in actor: the suspend, hit and contact check, the removal with the count of
// awake instances, and the animation start with its attach-point selectors.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/resident/stage_services.h"
#include "tests/area03/dropin_fixture.h"
#include "tests/support/export_checks.h"

namespace area03test {
namespace {

constexpr uint32_t kHit = 1u << 20;
constexpr uint32_t kFirst = gv_attach_slots, kSecond = gv_attach_slots + attach_point_rec::size;

class DropinChecksTest : public DropinTest {
protected:
    void SetUp() override {
        DropinTest::SetUp();
        stand_in_parts();
        place(4);
        h.write32(actor + actor_rec::attach, kFirst);
        h.write32(actor + actor_rec::attach_b, kSecond);
        for (uint32_t a = kFirst; a < kFirst + attach_slot_size; a += 4) h.write32(a, 0x5A5A5A5A);
        h.write8(actor + actor_rec::hit_timer, 20);
        h.write8(actor + actor_rec::anim_prev, 0xEE);
        h.write8(actor + actor_rec::work_dd, 1);
        h.write8(actor + actor_rec::anim2, 4);
        h.stand_in_value(dropin_remove, 0, "remove");
    }
    uint32_t check() { return h.call(dropin_checks, {actor}); }
    // The selectors: second select_a, first select_a, first select_b, second select_b.
    std::vector<uint32_t> selectors() {
        return {h.read16(kSecond + attach_point_rec::select_a), h.read16(kFirst + attach_point_rec::select_a),
                h.read16(kFirst + attach_point_rec::select_b), h.read16(kSecond + attach_point_rec::select_b)};
    }
};

const std::vector<uint32_t> kUntouched = {0x5A5A, 0x5A5A, 0x5A5A, 0x5A5A};

TEST_F(DropinChecksTest, ExportsTheRoutinesWithTheirReturnPoints) {
    expect_exports(*module, {dropin_checks,
                             {0x8013F8E8, 0x8013F908, 0x8013F964, 0x8013F9A8, 0x8013F9C0, 0x8013F9CC, 0x8013F9E8,
                              0x8013FA18, 0x8013FA50, 0x8013FA60, 0x8013FAAC, 0x8013FAB4}});
    expect_exports(*module, {dropin_remove, {0x8013F834, 0x8013F840}});
    expect_exports(*module, {dropin_anim_start, {}});
}

// The multi-entry bodies resume at their return points, their cases and the block starts
// after them, never at a routine's start or inside a block.
TEST_F(DropinChecksTest, BodiesResumeOnlyAtTheirOwnBlockStarts) {
    struct Case { uint32_t wrapper, pc; bool accepted; };
    const Case cases[] = {
        {0x8013FD84, 0x8013FE5C, true},  {0x8013FE5C, 0x801401E4, true},  {0x8013FD68, 0x8013FD78, true},
        {0x8013FD68, dropin_root, false}, {0x8013FD68, 0x8013FD6C, false}, {0x8013FD68, 0x801401E8, false},
        {0x8013FCEC, 0x8013FD0C, true},  {0x8013FCEC, dropin_setup, false}, {0x8013FCEC, 0x8013FCF0, false},
        {0x8013FB80, 0x8013FBCC, true},  {0x8013FB80, dropin_sphere, false}, {0x8013FB80, 0x8013FB84, false},
        {0x8013F908, 0x8013F938, true},  {0x8013F8E8, dropin_checks, false}, {0x8013F8E8, 0x8013F90C, false},
        {0x8013F834, 0x8013F840, true},  {0x8013F834, dropin_remove, false}, {0x8013F834, 0x8013F838, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(hex8(c.wrapper) + " at " + hex8(c.pc));
        expect_body_entry(c.wrapper, c.pc, c.accepted);
    }
}

// ---- suspended ----

TEST_F(DropinChecksTest, SuspendedFramesNoteTheAnimationToResumeWith) {
    struct Case { const char* name; uint8_t strength; uint32_t near; uint32_t want; size_t tests;
                  std::vector<uint32_t> sel; };
    const Case cases[] = {
        {"no strength", 0, 1, 9, 0, kUntouched},
        {"near", 20, 1, 5, 1, {16, 16, 203, 197}},
        {"far", 1, 0, 8, 1, kUntouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint32_t a = kFirst; a < kFirst + attach_slot_size; a += 4) h.write32(a, 0x5A5A5A5A);
        h.write8(actor + actor_rec::suspend, 1);
        h.write8(actor + actor_rec::hit_timer, c.strength);
        h.write32(actor + actor_rec::flags, 8 | kHit);
        h.write32(actor + actor_rec::pos, 0xFFFF0010);
        h.write32(actor + actor_rec::pos + 8, 0x00020030);
        svc->answers.clear();
        svc->answer(res_test_player_near, {c.near});
        EXPECT_EQ(check(), 1u);
        EXPECT_EQ(count(kLoopStop), 1u);
        EXPECT_EQ(byte(actor_rec::anim_prev), c.want);
        EXPECT_EQ(selectors(), c.sel);
        ASSERT_EQ(count(res_test_player_near), c.tests);
        if (c.tests) {
            const auto near = h.calls_to(res_test_player_near)[0];
            EXPECT_EQ(near.arg(0), 0xFFFF0010u) << "the whole pos words";
            EXPECT_EQ(near.arg(1), 0x00020030u);
            EXPECT_EQ(near.arg(2), 1000u);
        }
        EXPECT_EQ(h.read32(actor + actor_rec::flags), 8 | kHit) << "a hit waits";
        EXPECT_EQ(count(dropin_remove), 0u);
        h.clear_records();
    }
}

TEST_F(DropinChecksTest, ASuspendedActorMoreThan0x600BelowHomeIsRemoved) {
    struct Case { int32_t y; size_t removals; };   // home y -500
    const Case cases[] = {{-500 + 0x600, 0}, {-500 + 0x601, 1}, {-100000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.y));
        h.clear_records();
        h.write8(actor + actor_rec::suspend, 3);
        h.write32(actor + actor_rec::pos + 4, static_cast<uint32_t>(c.y));
        EXPECT_EQ(check(), 1u);
        EXPECT_EQ(count(dropin_remove), c.removals);
    }
}

// ---- hits ----

TEST_F(DropinChecksTest, AHitStartsTheStreamTheVolleyOrTheStagger) {
    struct Case { const char* name; uint8_t strength, state; uint32_t near;
                  uint32_t want_state; int want_anim; uint32_t want_dd; size_t starts, timers; };
    const Case cases[] = {
        {"near", 20, 4, 1, 10, 5, 1, 1, 0},
        {"far", 1, 7, 0, 9, 8, 0, 0, 0},
        {"spent", 0, 4, 1, 12, 9, 0, 0, 1},
        {"near while hidden", 20, 1, 1, 10, 5, 1, 1, 0},
        {"spent while breaking", 0, 13, 0, 12, 9, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.clear_records();
        svc->calls.clear();
        h.write8(actor + actor_rec::state, c.state);
        h.write8(actor + actor_rec::suspend, 0);
        h.write8(actor + actor_rec::hit_timer, c.strength);
        h.write8(actor + actor_rec::work_dd, 1);
        h.write32(actor + actor_rec::flags, 0x80000008 | kHit);
        svc->answers.clear();
        svc->answer(res_test_player_near, {c.near});
        EXPECT_EQ(check(), 0u);
        EXPECT_EQ(h.read32(actor + actor_rec::flags), 0x80000008u);
        EXPECT_EQ(state(), c.want_state);
        EXPECT_EQ(anim(), static_cast<uint32_t>(c.want_anim));
        EXPECT_EQ(frame_no(), 100u * c.want_anim);
        EXPECT_EQ(byte(actor_rec::work_dd), c.want_dd);
        EXPECT_EQ(count(res_test_player_near), c.strength ? 1u : 0u);
        ASSERT_EQ(count(kLoopStart), c.starts);
        if (c.starts) { EXPECT_EQ(h.calls_to(kLoopStart)[0].arg(1), 0x65u); }
        ASSERT_EQ(svc->of(res_run_actor_timer).size(), c.timers);
        if (c.timers) { EXPECT_EQ(svc->of(res_run_actor_timer)[0].args[1], 30u); }
    }
}

// ---- contact with a body ----

TEST_F(DropinChecksTest, RestsOnABodyOfLinkKind0xBUnlessItsClassOrKindForbids) {
    struct Case { const char* name; uint8_t dd; uint32_t kind_bits; uint16_t cls; uint32_t body_kind;
                  uint32_t want; };
    const Case cases[] = {
        {"rests", 1, 0xB, 0x0C00, 0, 1},
        {"disarmed", 0, 0xB, 0x0C00, 0, 0},
        {"other link kind", 1, 0xA, 0x0C00, 0, 0},
        {"class 0x0Dxx", 1, 0xB, 0x0DFF, 0, 0},
        {"class 0x0E00", 1, 0xB, 0x0E00, 0, 1},
        {"body kind 2", 1, 0xB, 0x0C00, 2, 0},
        {"body kind 3", 1, 0xB, 0x0C00, 3, 1},
    };
    auto stage = svc->stage;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.clear_records();
        h.write8(actor + actor_rec::work_dd, c.dd);
        h.write32(actor + actor_rec::link, (c.kind_bits << 28) | 0x0AB0003);
        set_anim(10, 4);
        stage->body_class[3] = c.cls;
        const uint32_t kind = c.body_kind;
        stage->body_kind = [kind](uint32_t) { return kind; };
        EXPECT_EQ(check(), c.want);
        EXPECT_EQ(count(res_return_actor_idle), c.want);
        EXPECT_EQ(count(res_reset_actor_action), c.want);
        if (c.want) {
            EXPECT_EQ(byte(actor_rec::anim_prev), 10u);
            EXPECT_EQ(anim(), 4u);
            EXPECT_EQ(frame_no(), 400u);
            EXPECT_EQ(state(), 4u);
        } else {
            EXPECT_EQ(anim(), 10u);
        }
        if (c.dd && c.kind_bits == 0xB) {
            ASSERT_EQ(count(res_find_body), 1u);
            EXPECT_EQ(h.calls_to(res_find_body)[0].arg(0), 3u) << "bits 0-11 of the link";
            EXPECT_EQ(h.calls_to(res_get_body_kind)[0].arg(0), 3u);
        }
    }
}

// ---- the removal ----

TEST_F(DropinChecksTest, RemovalCountsDownAndTheLastPostsEvent15) {
    struct Case { uint32_t awake; uint32_t want; size_t events; };
    const Case cases[] = {{2, 1, 0}, {1, 0, 1}, {0, 0, 0}, {0x80000000, 0x7FFFFFFF, 0}};
    h.remove_stand_in(dropin_remove);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.awake));
        h.clear_records();
        svc->calls.clear();
        svc->stage->calls.clear();
        h.write32(gv_awake_count, c.awake);
        h.call(dropin_remove, {actor});
        EXPECT_EQ(h.read32(gv_awake_count), c.want);
        const auto events = h.calls_to(res_post_event);
        ASSERT_EQ(events.size(), c.events);
        if (c.events) {
            EXPECT_EQ(events[0].arg(0), 15u);
            EXPECT_EQ(events[0].arg(1), 30u);
            EXPECT_EQ(events[0].arg(2), 0u);
        }
        ASSERT_EQ(svc->removed.size(), 1u);
        EXPECT_EQ(svc->removed[0], actor);
        EXPECT_EQ(svc->of(res_remove_actor)[0].args[1], 1u);
        svc->removed.clear();
    }
}

TEST_F(DropinChecksTest, TwoRemovalsFromOnePostTheEventOnceAndLeaveZero) {
    h.remove_stand_in(dropin_remove);
    h.write32(gv_awake_count, 1);
    h.call(dropin_remove, {actor});
    h.call(dropin_remove, {actor});
    EXPECT_EQ(h.read32(gv_awake_count), 0u);
    EXPECT_EQ(count(res_post_event), 1u);
    EXPECT_EQ(svc->removed.size(), 2u);
}

// ---- the animation start ----

TEST_F(DropinChecksTest, AnimationStartWritesTheSelectorsOfAnimations5_8And9) {
    struct Case { uint32_t n; uint32_t want_anim; std::vector<uint32_t> sel; };
    const Case cases[] = {
        {5, 5, {16, 16, 203, 197}}, {8, 8, {17, 17, 229, 0xFFFF}}, {9, 9, {7, 7, 93, 94}},
        {0, 0, kUntouched},         {4, 4, kUntouched},            {6, 6, kUntouched},
        {7, 7, kUntouched},         {10, 10, kUntouched},          {0x108, 8, kUntouched},
        {0xFFFFFFF9, 0xF9, kUntouched},
    };
    auto frames = dropin_frames();
    frames.resize(256, {0xAAAA, 0xBBBB});
    anims = svc->anim_table(frames);
    h.write32(actor + actor_rec::anim_table, anims);
    for (const Case& c : cases) {
        SCOPED_TRACE(hex8(c.n));
        for (uint32_t a = kFirst; a < kFirst + attach_slot_size; a += 4) h.write32(a, 0x5A5A5A5A);
        h.call(dropin_anim_start, {actor, c.n});
        EXPECT_EQ(anim(), c.want_anim);
        EXPECT_EQ(frame_no(), c.want_anim < 13 ? 100 * c.want_anim : 0xAAAAu);
        EXPECT_EQ(selectors(), c.sel);
        EXPECT_EQ(h.read16(kFirst), 0x5A5Au) << "the points stay";
    }
}

}  // namespace
}  // namespace area03test
