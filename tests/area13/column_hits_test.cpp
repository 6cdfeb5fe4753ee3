// area13's column segment hits, defeat and shots: the hit test over its guards and both
// kinds of hit, the defeat sequence, the shot emission along the facing, the shot start into
// the pool, and the pool's per-frame routine, each by a table of cases.
#include <cstdint>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "tests/area13/column_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace a13test;

namespace {

constexpr uint32_t kBody = 0x801E0000;                 // the body in contact
constexpr uint32_t kBodyId = 0x123;

class ColumnHits : public ColumnTest {
protected:
    void SetUp() override {
        ColumnTest::SetUp();
        seg = place_segment(4, 1, 5, 3);
        svc->stage->named_bodies[kBodyId] = kBody;
        svc->stage->body_contact = [this](uint32_t, uint32_t) {
            h.write8(seg + actor_rec::hit_timer, timer_after_contact);
            return 0u;
        };
    }
    // A contact of link kind `kind` with the body of class `cls`, 300 right of, 50 above and
    // 40 behind the segment (whose x word carries a high half).
    void touch(uint32_t kind, uint16_t cls = 0x0100) {
        h.write32(seg + actor_rec::link, (kind << 28) | 0x0ABC000u | kBodyId);
        h.write16(kBody + body_rec::class_a, cls);
        put3(seg + actor_rec::pos, 0x30000 + 1000, -2000, 3000);
        put3(kBody + body_rec::pos, 1300, -2050, 2960);
    }
    uint32_t seg = 0;
    uint8_t timer_after_contact = 5;
};

TEST_F(ColumnHits, ExportsItsRoutinesWithTheirResumePoints) {
    expect_exports(*module, {segment_hit_test, {0x8013E09C, 0x8013E0BC, 0x8013E0D8, 0x8013E168, 0x8013E174, 0x8013E180}});
    expect_exports(*module, {segment_defeat, {0x8013DE8C, 0x8013DED8, 0x8013DEE4, 0x8013DEEC, 0x8013DEF8}});
    expect_exports(*module, {segment_shot, {0x8013E010}});
    expect_exports(*module, {column_shot_start, {0x8013DC9C}});
    expect_exports(*module, {column_shot_mover, {0x8013DE44, 0x8013DE4C}});
    expect_refused_entry(h, segment_hit_test, 0x8013E024, segment_hit_test);
    expect_refused_entry(h, 0x8013E09C, 0x8013E0A0, 0x8013E09C);
    expect_refused_entry(h, segment_defeat, 0x8013DE70, segment_defeat);
    expect_refused_entry(h, 0x8013DE8C, 0x8013DE90, 0x8013DE8C);
    expect_refused_entry(h, segment_shot, 0x8013DF44, segment_shot);
    expect_refused_entry(h, 0x8013E010, 0x8013DF40, 0x8013E010);
    expect_refused_entry(h, column_shot_start, 0x8013DC7C, column_shot_start);
    expect_refused_entry(h, 0x8013DC9C, 0x8013DCA0, 0x8013DC9C);
    expect_refused_entry(h, column_shot_mover, 0x8013DDDC, column_shot_mover);
    // the mover's body resumes at the loop's blocks too
    for (uint32_t pc : {0x8013DDF8u, 0x8013DE08u, 0x8013DE44u, 0x8013DE4Cu, 0x8013DE58u}) expect_body_entry(0x8013DE44, pc, true);
    expect_body_entry(0x8013DE44, column_shot_mover, false);
}

// The hit test's guards, the struck and the destroying hit and what every hit writes.
TEST_F(ColumnHits, HitTestTurnsALinkKindElevenContactIntoAHitOnTheColumn) {
    struct Case {
        const char* what;
        uint8_t state;
        int32_t hit_wait, mode;
        uint32_t kind;
        uint16_t cls;
        uint8_t timer_after;            // hit_timer as the contact test leaves it
        uint8_t count;                  // gv_spawn_count before
        int32_t mode_after;             // -1: no hit
        uint8_t count_after;
    };
    const Case cases[] = {
        {"state 1", 1, 0, 0, 11, 0x0100, 5, 3, -1, 3},
        {"state 2", 2, 0, 0, 11, 0x0100, 5, 3, -1, 3},
        {"state 3 struck", 3, 0, 0, 11, 0x0100, 5, 3, 1, 3},
        {"state 4 struck again", 4, 0, 1, 11, 0x0100, 5, 3, 1, 3},
        {"state 5", 5, 0, 0, 11, 0x0100, 1, 3, 1, 3},
        {"state 0", 0, 0, 0, 11, 0x0100, 1, 3, 1, 3},
        {"hit wait 1", 3, 1, 0, 11, 0x0100, 5, 3, -1, 3},
        {"hit wait -1", 3, -1, 0, 11, 0x0100, 5, 3, -1, 3},
        {"mode 2", 3, 0, 2, 11, 0x0100, 0, 3, -1, 3},
        {"mode 3", 3, 0, 3, 11, 0x0100, 5, 3, 1, 3},
        {"link kind 10", 3, 0, 0, 10, 0x0100, 5, 3, -1, 3},
        {"link kind 12", 3, 0, 0, 12, 0x0100, 5, 3, -1, 3},
        {"class 0x0D00", 3, 0, 0, 11, 0x0D00, 5, 3, -1, 3},
        {"class 0x0DFF", 3, 0, 0, 11, 0x0DFF, 5, 3, -1, 3},
        {"class 0x0C00", 3, 0, 0, 11, 0x0C00, 5, 3, 1, 3},
        {"class 0x8D00", 3, 0, 0, 11, 0x8D00, 5, 3, 1, 3},
        {"destroyed", 3, 0, 0, 11, 0x0100, 0, 3, 2, 2},
        {"the last segment", 3, 0, 1, 11, 0x0100, 0, 1, 2, 0},
        {"none counted: stays 0", 3, 0, 0, 11, 0x0100, 0, 0, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.write8(seg + actor_rec::state, c.state);
        h.write8(seg + actor_rec::hit_timer, 9);
        h.write8(seg + actor_rec::hit_mark, 0);
        timer_after_contact = c.timer_after;
        h.write8(gv_spawn_count, c.count);
        set_col(column_rec::mode, c.mode);
        set_col(column_rec::hit_wait, c.hit_wait);
        set_col(column_rec::hit_signal, 0);
        set_col(column_rec::hit_index, 77);
        set_col(column_rec::drop_speed, 12);
        set_col(column_rec::drop_y, 34);
        touch(c.kind, c.cls);
        forget();
        h.call(segment_hit_test, {seg});
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        EXPECT_EQ(spawn_count(), c.count_after);
        if (c.mode_after < 0) {
            EXPECT_EQ(col(column_rec::mode), c.mode);
            EXPECT_EQ(col(column_rec::hit_wait), c.hit_wait);
            EXPECT_EQ(col(column_rec::hit_signal), 0);
            EXPECT_TRUE(sounds().empty());
            EXPECT_TRUE(h.calls_to(res_spawn_actor_burst).empty());
            continue;
        }
        const bool destroyed = c.mode_after == 2;
        EXPECT_EQ(col(column_rec::mode), c.mode_after);
        EXPECT_EQ(col(column_rec::hit_wait), 20);
        EXPECT_EQ(col(column_rec::hit_signal), 1);
        EXPECT_EQ(col(column_rec::hit_index), 5) << "the struck segment's number";
        EXPECT_EQ(col(column_rec::drop_speed), destroyed ? 0 : 12);
        EXPECT_EQ(col(column_rec::drop_y), destroyed ? 0 : 34);
        EXPECT_EQ(h.read8(seg + actor_rec::hit_mark), 20u);
        std::vector<uint32_t> want{res_find_body, res_test_body_contact};
        if (destroyed) want.push_back(res_apply_body_contact);
        for (uint32_t pc : {res_spawn_actor_burst, res_play_actor_sound, res_play_actor_sound}) want.push_back(pc);
        EXPECT_EQ(h.call_sequence(), want);
        expect_calls(h.calls_to(res_find_body), {{res_find_body, {kBodyId}}});
        expect_calls(h.calls_to(res_test_body_contact), {{res_test_body_contact, {seg, kBody}}});
        if (destroyed) expect_calls(h.calls_to(res_apply_body_contact), {{res_apply_body_contact, {seg, kBody}}});
        expect_calls(h.calls_to(res_spawn_actor_burst), {{res_spawn_actor_burst, {seg, 300, static_cast<uint32_t>(-50),
                                                                                  static_cast<uint32_t>(-40)}}});
        EXPECT_EQ(sounds(), (std::vector<uint32_t>{21, 177}));
    }
}

// Two segments touching in one frame: the first hit's wait keeps the second out.
TEST_F(ColumnHits, TheFirstHitOfAFrameKeepsTheOthersOut) {
    const uint32_t other = place_segment(6, 1, 2, 3);
    h.write32(other + actor_rec::link, 0xB0000000u | kBodyId);
    touch(11);
    h.call(segment_hit_test, {seg});
    forget();
    h.call(segment_hit_test, {other});
    EXPECT_TRUE(h.calls_to(res_find_body).empty());
    EXPECT_EQ(col(column_rec::hit_index), 5);
}

// The body's position minus the segment's, each difference of the low halves in 16 bits.
TEST_F(ColumnHits, BurstOffsetsAreSixteenBitDifferencesOfTheLowHalves) {
    touch(11);
    put3(kBody + body_rec::pos, 1000 + 40000, 0x50000 - 2000, 3000 - 40000);
    h.call(segment_hit_test, {seg});
    expect_calls(h.calls_to(res_spawn_actor_burst),
                 {{res_spawn_actor_burst, {seg, static_cast<uint32_t>(-25536), 0, 25536}}});
}

// The defeat: the effect at the low halves of the position, 0 in the fourth halfword, sound
// 77, the defeat noted, the segment removed with 1.
TEST_F(ColumnHits, DefeatShowsTheEffectAndRemovesTheSegment) {
    put3(seg + actor_rec::pos, 0x12345, -2000, 0x7FFF0);
    for (uint32_t at = kDefaultStackTop - 64; at < kDefaultStackTop; at += 4) h.write32(at, 0xFFFFFFFF);
    h.call(segment_defeat, {seg});
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_memset, res_emit_effect_at, res_play_actor_sound,
                                                        res_note_actor_defeat, res_remove_actor}));
    const auto emit = h.calls_to(res_emit_effect_at);
    EXPECT_EQ(emit[0].a[1], segment_defeat_effect);
    EXPECT_EQ(s16(emit[0].a[0]), 0x2345);
    EXPECT_EQ(s16(emit[0].a[0] + 2), -2000);
    EXPECT_EQ(s16(emit[0].a[0] + 4), -16);
    EXPECT_EQ(h.read16(emit[0].a[0] + 6), 0u) << "the cleared buffer's fourth halfword";
    expect_calls(h.calls_to(res_memset), {{res_memset, {kDefaultStackTop - 40 + 16, 0, 8}}});
    EXPECT_EQ(sounds(), std::vector<uint32_t>{77});
    expect_calls(h.calls_to(res_note_actor_defeat), {{res_note_actor_defeat, {seg}}});
    expect_calls(h.calls_to(res_remove_actor), {{res_remove_actor, {seg, 1}}});
    EXPECT_EQ(svc->removed, std::vector<uint32_t>{seg});
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// The shot along the facing, into the highest free record with 6 frames and the segment's
// own index as owner.
TEST_F(ColumnHits, ShotStartsAheadAndAboveAndMovesAlongTheFacing) {
    struct Case {
        int16_t fx, fz;
        std::vector<int16_t> words;     // x, y, z, vx, vy, vz
    };
    const Case cases[] = {
        {4096, 0, {1170, -2090, 3000, 85, 0, 0}},
        {-4096, 0, {830, -2090, 3000, -85, 0, 0}},
        {0, 4096, {1000, -2090, 3170, 0, 0, 85}},
        {0, -4096, {1000, -2090, 2830, 0, 0, -85}},
        {2896, 2896, {1120, -2090, 3120, 60, 0, 60}},
        {-1, 47, {999, -2090, 3001, 0, 0, 0}},
        {-48, 48, {998, -2090, 3001, -1, 0, 1}},
        {-49, -95, {997, -2090, 2996, -1, 0, -1}},
    };
    unsigned record = 31;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fx << ", " << c.fz);
        put3(seg + actor_rec::pos, 0x70000 + 1000, -2000, 3000);
        set16(seg + actor_rec::work_vec, c.fx);
        set16(seg + actor_rec::work_vec + 4, c.fz);
        forget();
        h.call(segment_shot, {seg});
        EXPECT_EQ(shot_words(record), c.words);
        EXPECT_EQ(shot_life(record), 6);
        EXPECT_EQ(h.read8(shot(record) + 0x12), 4u) << "the segment's own table index";
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        --record;
    }
}

// The shot start: the highest free record, the owner's low byte; a full pool is left alone.
TEST_F(ColumnHits, ShotStartTakesTheHighestFreeRecordOrNone) {
    const uint32_t point = 0x801E1000, vel = 0x801E1010;
    const int16_t p[] = {11, -22, 33}, v[] = {-4, 5, -6};
    for (unsigned k = 0; k < 3; ++k) {
        set16(point + 2 * k, p[k]);
        set16(vel + 2 * k, v[k]);
    }
    for (unsigned i = 0; i < 32; ++i) h.write8(shot(i) + 0x10, i == 0 || i == 17 ? 0 : 1);
    h.call(column_shot_start, {point, vel, static_cast<uint32_t>(-3)});
    EXPECT_EQ(shot_words(17), (std::vector<int16_t>{11, -22, 33, -4, 5, -6}));
    EXPECT_EQ(shot_life(17), 6);
    EXPECT_EQ(h.read8(shot(17) + 0x12), 0xFDu);
    EXPECT_EQ(shot_life(0), 0);
    // all 32 live: nothing written
    h.write8(shot(0) + 0x10, 0x80);
    h.clear_records();
    h.call(column_shot_start, {point, vel, 4});
    EXPECT_TRUE(h.writes_in(a13_shot_pool, a13_shot_pool + 32 * kShotStride).empty());
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// The pool's routine: each live record from 31 down loses a frame, moves, is shown and tested.
TEST_F(ColumnHits, ShotRoutineMovesShowsAndTestsEveryLiveShot) {
    struct Shot {
        unsigned i;
        int8_t life;
        int16_t x, y, z, vx, vy, vz;
    };
    const Shot shots[] = {
        {2, 6, 100, -200, 300, 85, 0, -85},
        {9, 1, 0x7FF0, 0, -0x7FF0, 0x20, 0, -0x20},
        {30, -128, -5, 6, 7, 1, 2, 3},
    };
    for (const Shot& s : shots) {
        const int16_t w[] = {s.x, s.y, s.z, 0, s.vx, s.vy, s.vz, 0};
        for (unsigned k = 0; k < 8; ++k) set16(shot(s.i) + 2 * k, w[k]);
        h.write8(shot(s.i) + 0x10, static_cast<uint8_t>(s.life));
        h.write8(shot(s.i) + 0x12, 4);
    }
    h.call(column_shot_mover);
    EXPECT_EQ(shot_words(2), (std::vector<int16_t>{185, -200, 215, 85, 0, -85}));
    EXPECT_EQ(shot_words(9), (std::vector<int16_t>{static_cast<int16_t>(0x8010), 0, static_cast<int16_t>(-0x8010), 0x20, 0, -0x20}));
    EXPECT_EQ(shot_words(30), (std::vector<int16_t>{-4, 8, 10, 1, 2, 3}));
    EXPECT_EQ(shot_life(2), 5);
    EXPECT_EQ(shot_life(9), 0);
    EXPECT_EQ(shot_life(30), 127);
    EXPECT_EQ(args_of(res_emit_at_point), (std::vector<uint32_t>{shot(30), shot(9), shot(2)})) << "from the last record down";
    EXPECT_EQ(args_of(area13_shots::contact), (std::vector<uint32_t>{shot(30), shot(9), shot(2)}));
    EXPECT_EQ(h.call_sequence().size(), 3u * 3) << "emit, contact and its player test for each";
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);

    // the next call: the spent record is free, the others go on
    forget();
    h.call(column_shot_mover);
    EXPECT_EQ(args_of(res_emit_at_point), (std::vector<uint32_t>{shot(30), shot(2)}));
    EXPECT_EQ(shot_words(9)[0], static_cast<int16_t>(0x8010));
}

// A shot near the player gives its owner a sphere at the shot through the contact step.
TEST_F(ColumnHits, ShotNearThePlayerGivesItsOwnerASphere) {
    const uint32_t owner = place_segment(7, 1, 0, 3);
    const int16_t w[] = {100, -200, 300, 0, 0, 0, 0, 0};
    for (unsigned k = 0; k < 8; ++k) set16(shot(12) + 2 * k, w[k]);
    h.write8(shot(12) + 0x10, 3);
    h.write8(shot(12) + 0x12, 7);
    h.write32(gv_player + actor_rec::pos + 4, static_cast<uint32_t>(-200 + 125));
    svc->otherwise[res_test_player_near] = 1;
    h.call(column_shot_mover);
    expect_calls(h.calls_to(res_test_player_near), {{res_test_player_near, {100, 300, 200}}});
    ASSERT_EQ(svc->spheres.size(), 1u);
    EXPECT_EQ(svc->spheres[0].actor, owner);
    EXPECT_EQ(svc->spheres[0].radius, 100);
    EXPECT_EQ(svc->spheres[0].at, (ActorService::Point{100, -200, 300}));
    EXPECT_EQ(svc->spheres[0].class_a, 0x201u);
    EXPECT_EQ(svc->spheres[0].class_b, 0x202u);
}

// With every record free the routine only walks the pool.
TEST_F(ColumnHits, ShotRoutineWithAFreePoolCallsNothing) {
    h.call(column_shot_mover);
    EXPECT_TRUE(h.call_sequence().empty());
    EXPECT_TRUE(h.writes_in(a13_shot_pool, a13_shot_pool + 32 * kShotStride).empty());
}

}  // namespace
