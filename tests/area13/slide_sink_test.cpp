// area13's slide task (0x80140BF4), sinking platform task (0x80140D4C) with its box test
// over gv_object_slots (0x80141034), and match-sound task (0x801410F4).
#include "tests/area13/task_fixture.h"

using namespace psxhost;
using namespace a13test;

namespace {

class Slide : public A13TaskTest {
protected:
    void SetUp() override {
        A13TaskTest::SetUp();
        t = task(3);
        set16(t + task_rec::entry, 4);
        set16(t + task_rec::step, 1);
        e = set_entry(4, 0, 0, 0, 0, 0, 100, 2);
        set16(e + scene_entry_rec::cur_pos + 4, 1000);   // rest z
    }
    uint32_t t = 0, e = 0;
};

TEST_F(Slide, TheOffsetAdvancesBySpanOverDurationAndStopsAtTheSpan) {
    struct Case {
        const char* what;
        int16_t half_span, duration, offset;
        std::vector<int16_t> offsets;   // after each call; the last call ends the slide
    };
    const Case cases[] = {
        {"speed 25: the span itself goes on", 100, 8, 0, {25, 50, 75, 100, 125, 150, 175, 200, 200}},
        {"speed 66", 100, 3, 0, {66, 132, 198, 200}},
        {"speed above the span", 100, 1, 1, {200}},
        {"negative span", -50, 5, 0, {-100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set16(t + task_rec::step, 1);
        set16(t + task_rec::timer, c.offset);
        set16(t + task_rec::arg, c.duration);
        set16(e + scene_entry_rec::base_vec + 4, c.half_span);
        const size_t sounds = svc->audio->played.size();
        for (size_t k = 0; k < c.offsets.size(); ++k) {
            SCOPED_TRACE(k);
            run(slide, t);
            EXPECT_EQ(get16(t + task_rec::timer), c.offsets[k]);
            EXPECT_EQ(get16(e + 4), 1000 + c.offsets[k]);
            EXPECT_EQ(get16(model(2) + scene_model_rec::pos + 4), 1000 + c.offsets[k]);
            const bool last = k + 1 == c.offsets.size();
            EXPECT_EQ(step_of(t), last ? 2 : 1);
            EXPECT_EQ(svc->audio->played.size(), sounds + (last ? 1 : 0));
        }
        EXPECT_EQ(svc->audio->played.back(), 0x80u);
    }
}

TEST_F(Slide, ADurationOf0MovesBackByOneAndOtherStepsDoNothing) {
    set16(t + task_rec::arg, 0);
    set16(t + task_rec::timer, 10);
    set16(e + scene_entry_rec::model, -1);
    set16(model(2) + scene_model_rec::pos + 4, 0x1234);
    run(slide, t);
    EXPECT_EQ(get16(t + task_rec::timer), 9) << "200 / 0 gives the divide's -1";
    EXPECT_EQ(get16(e + 4), 1009);
    EXPECT_EQ(get16(model(2) + scene_model_rec::pos + 4), 0x1234) << "no model";
    for (int16_t step : {0, 2, -1}) {
        set16(t + task_rec::step, step);
        mark_writes();
        run(slide, t);
        EXPECT_EQ(writes_outside_stack(), 0u) << step;
    }
    EXPECT_TRUE(svc->audio->played.empty());
}

// ---- the sinking platform ----

uint32_t object_slot(unsigned k) { return gv_object_slots + object_slot_rec::size * k; }

class Sinking : public A13TaskTest {
protected:
    void SetUp() override {
        A13TaskTest::SetUp();
        t = task(6);
        set16(t + task_rec::entry, 7);
        set16(t + task_rec::link, 1);        // delay
        set16(t + task_rec::arg_0a, 4);      // acceleration
        set16(t + task_rec::arg, 30);        // depth
        set16(t + task_rec::arg_0e, 500);    // release distance
        e = set_entry(7, 1000, -200, 2000, 64, 48, 32, 3);
        set16(e + scene_entry_rec::cur_pos + 2, -200);   // rest height
        set16(model(3) + scene_model_rec::value_16, -1);
        for (unsigned k = 0; k < 8; ++k) h.write8(object_slot(k) + object_slot_rec::kind, 0);
        set_player(1000, -200, 2000);
    }
    void place_object(unsigned k, uint8_t kind, int32_t x, int32_t y, int32_t z) {
        const uint32_t o = object_slot(k);
        h.write8(o + object_slot_rec::kind, kind);
        h.write32(o + object_slot_rec::pos, static_cast<uint32_t>(x));
        h.write32(o + object_slot_rec::pos + 4, static_cast<uint32_t>(y));
        h.write32(o + object_slot_rec::pos + 8, static_cast<uint32_t>(z));
    }
    int16_t shown() { return get16(e + 2); }
    int16_t model_y() { return get16(model(3) + scene_model_rec::pos + 2); }
    uint32_t t = 0, e = 0;
};

TEST_F(Sinking, TheBoxTestFindsAnObjectOfKind4InsideTheBox) {
    struct Case {
        const char* what;
        uint8_t kind;
        int32_t dx, y, dz;
        uint32_t found;
    };
    // The box: |dx| < 64, |dz| < 32, -200 - 48 - 16 = -264 <= y < -200.
    const Case cases[] = {
        {"inside", 4, 0, -230, 0, 1},
        {"x last inside", 4, 63, -230, 0, 1},
        {"x at the half extent", 4, 64, -230, 0, 0},
        {"x below, last inside", 4, -63, -230, 0, 1},
        {"x below at the half extent", 4, -64, -230, 0, 0},
        {"z last inside", 4, 0, -230, -31, 1},
        {"z at the half extent", 4, 0, -230, 32, 0},
        {"y at the entry's height", 4, 0, -200, 0, 0},
        {"y last inside", 4, 0, -201, 0, 1},
        {"y at the box bottom", 4, 0, -264, 0, 1},
        {"y below the box", 4, 0, -265, 0, 0},
        {"another kind", 3, 0, -230, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place_object(5, c.kind, 1000 + c.dx, c.y, 2000 + c.dz);
        h.set_reg(reg::t1, 0x5151);
        EXPECT_EQ(h.call(box_test, {e}), c.found);
        EXPECT_EQ(h.reg(reg::t1), 0x5151u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop) << "no frame";
    }
    place_object(5, 0, 0, 0, 0);
    place_object(0, 4, 0, -230, 0);       // outside
    place_object(7, 4, 1000, -230, 2000); // the last record
    EXPECT_EQ(h.call(box_test, {e}), 1u);
}

TEST_F(Sinking, ATouchOrAnObjectStartsTheDelay) {
    struct Case {
        const char* what;
        int16_t touch;
        bool object;
        int16_t step;
    };
    const Case cases[] = {{"nothing", 2, false, 0}, {"touched", 7, false, 1}, {"object in the box", -1, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set16(t + task_rec::step, 0);
        set16(t + task_rec::timer, 9);
        set16(kPlayerTouch, c.touch);
        place_object(2, c.object ? 4 : 0, 1000, -230, 2000);
        run(sinking, t);
        EXPECT_EQ(step_of(t), c.step);
        EXPECT_EQ(get16(t + task_rec::timer), c.step ? 0 : 9);
    }
}

TEST_F(Sinking, TheDelayEndsPastItsLength) {
    for (int16_t length : {0, -1, 2}) {
        SCOPED_TRACE(length);
        set16(t + task_rec::link, length);
        set16(t + task_rec::step, 1);
        set16(t + task_rec::timer, 0);
        set16(t + task_rec::work + 2, 77);
        int calls = 0;
        while (step_of(t) == 1 && calls < 10) {
            run(sinking, t);
            ++calls;
        }
        EXPECT_EQ(calls, length > 0 ? length + 1 : 1);
        EXPECT_EQ(step_of(t), 2);
        EXPECT_EQ(get16(t + task_rec::timer), 0);
        EXPECT_EQ(get16(t + task_rec::work + 2), 0);
    }
    EXPECT_EQ(count(res_spawn_effect), 0u) << "the vanishing variant sinks in silence";
    EXPECT_EQ(count(res_play_sound), 0u);
}

TEST_F(Sinking, TheVanishingVariantSinksAndReappearsAtRestMarked) {
    set16(t + task_rec::step, 2);
    for (int16_t sunk : {4, 12, 24}) {
        run(sinking, t);
        EXPECT_EQ(shown(), -200 + sunk);
        EXPECT_EQ(model_y(), -200 + sunk);
        EXPECT_EQ(step_of(t), 2);
    }
    set16(e + scene_entry_rec::flags, 0x0001);
    run(sinking, t);
    EXPECT_EQ(get16(t + task_rec::work + 2), 40);
    EXPECT_EQ(step_of(t), 3);
    EXPECT_EQ(get16(t + task_rec::timer), 0);
    EXPECT_EQ(shown(), -200) << "at rest at once";
    EXPECT_EQ(model_y(), -200);
    EXPECT_EQ(h.read16(e + scene_entry_rec::flags), 0x8001u);
    EXPECT_EQ(get16(model(3) + scene_model_rec::value_16), 0);

    set_player(1000, -200, 2500);   // 500 away: not beyond
    run(sinking, t);
    EXPECT_EQ(step_of(t), 3);
    EXPECT_EQ(last_arg(res_sqrt, 0), 500u * 500u);
    set_player(1000, -200, 2000 + 501);
    run(sinking, t);
    EXPECT_EQ(step_of(t), 0);
    EXPECT_EQ(h.read16(e + scene_entry_rec::flags), 0x0001u);
    EXPECT_EQ(get16(model(3) + scene_model_rec::value_16), -1);
    EXPECT_EQ(shown(), -200);
}

TEST_F(Sinking, TheStayingVariantBurstsSinksToItsDepthAndRisesOnRelease) {
    set16(t + task_rec::arg_10, 1);
    set16(t + task_rec::step, 1);
    set16(t + task_rec::timer, 1);
    run(sinking, t);
    EXPECT_EQ(step_of(t), 2);
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_spawn_effect, res_start_entry_effect, res_emit_effect, res_play_sound}));
    EXPECT_EQ(last_arg(res_spawn_effect, 0), 0x100u);
    EXPECT_EQ(last_arg(res_spawn_effect, 1), e);
    EXPECT_EQ(last_arg(res_start_entry_effect, 0), e);
    const CallRecord emit = h.calls_to(res_emit_effect).back();
    EXPECT_EQ((std::vector<uint32_t>{emit.arg(0), emit.arg(1), emit.arg(2), emit.arg(3), emit.arg(4)}),
              (std::vector<uint32_t>{e, 0x800B1D24u, 1, 0, 0}));
    EXPECT_EQ(last_arg(res_play_sound, 0), 0x72u);

    for (int k = 0; k < 4; ++k) run(sinking, t);
    EXPECT_EQ(step_of(t), 3);
    EXPECT_EQ(shown(), -200 + 30) << "the depth, not the sunk 40";
    EXPECT_EQ(model_y(), -200 + 30);
    EXPECT_EQ(get16(model(3) + scene_model_rec::value_16), -1) << "no model word";
    EXPECT_EQ(h.read16(e + scene_entry_rec::flags), 0u);

    set_player(1000, -170 + 501, 2000);   // measured from the bottom height
    run(sinking, t);
    EXPECT_EQ(step_of(t), 0);
    EXPECT_EQ(shown(), -200);
    EXPECT_EQ(model_y(), -200);
}

TEST_F(Sinking, WithoutAModelOnlyTheEntryMovesAndOtherStepsDoNothing) {
    set16(e + scene_entry_rec::model, -1);
    set16(model(3) + scene_model_rec::pos + 2, 0x4444);
    set16(t + task_rec::step, 2);
    run(sinking, t);
    EXPECT_EQ(shown(), -196);
    for (int k = 0; k < 3; ++k) run(sinking, t);
    EXPECT_EQ(step_of(t), 3);
    EXPECT_EQ(h.read16(e + scene_entry_rec::flags) & 0x8000, 0x8000u);
    set_player(5000, 5000, 5000);
    run(sinking, t);
    EXPECT_EQ(step_of(t), 0);
    set16(t + task_rec::arg_10, 1);
    set16(t + task_rec::step, 3);
    run(sinking, t);
    EXPECT_EQ(step_of(t), 0);
    EXPECT_EQ(get16(model(3) + scene_model_rec::pos + 2), 0x4444);
    EXPECT_EQ(get16(model(3) + scene_model_rec::value_16), -1);
    for (int16_t step : {4, -1}) {
        set16(t + task_rec::step, step);
        mark_writes();
        run(sinking, t);
        EXPECT_EQ(writes_outside_stack(), 0u) << step;
    }
}

// ---- the match sound ----

TEST_F(Slide, TheMatchSoundPlaysOnEveryCallThatFindsTheValue) {
    set16(t + task_rec::link, -1);
    set16(e + scene_entry_rec::path_count, 0xFFFF);
    for (int k = 0; k < 3; ++k) run(match_sound, t);
    ASSERT_EQ(count(res_play_sound_at), 3u);
    EXPECT_EQ(last_arg(res_play_sound_at, 0), 0xAEu);
    EXPECT_EQ(last_arg(res_play_sound_at, 1), e);
    set16(e + scene_entry_rec::path_count, 1);
    mark_writes();
    run(match_sound, t);
    EXPECT_EQ(count(res_play_sound_at), 3u);
    EXPECT_EQ(writes_outside_stack(), 0u);
}

}  // namespace
