// area05's pushing object: its exports, the set-up, the frame head (hit hold-off, push ramp,
// sound stop, dispatch), every state's case, the blast and push, the contact reaction, the
// part-hit check, the idle entry and the flinch end.
#include <cstdint>
#include <vector>

#include "tests/area05/pusher_fixture.h"
#include "tests/support/export_checks.h"

namespace area05test {
namespace {

constexpr uint32_t kPlayerDx = gv_player + actor_rec::delta;
constexpr uint32_t kPlayerDz = gv_player + actor_rec::delta + 8;
constexpr uint32_t kSceneId = gv_main + main_rec::scene_id;
constexpr uint32_t kUntouched = 0x5A5A5A5A;

class Pusher : public PusherTest {
protected:
    // One frame of the pushing object in `state` (set up), with the countdown at `timer`.
    void frame_in(uint8_t state, uint8_t anim, int offset, uint8_t timer = 5) {
        place_pusher(false, state, anim, offset);
        h.write8(pusher + actor_rec::hit_count, timer);
        h.call(push_root, {pusher});
    }
    uint32_t state() { return byte(pusher, actor_rec::state); }
    uint32_t anim() { return byte(pusher, actor_rec::anim); }
    int offset() { return h.read16(pusher + actor_rec::anim_frame) - 100 * static_cast<int>(anim()); }
};

TEST_F(Pusher, ExportsItsRoutinesWithTheirResumePoints) {
    expect_exports(*module, {push_blast, {0x8013E590, 0x8013E618, 0x8013E638, 0x8013E64C, 0x8013E668}});
    expect_exports(*module, {push_contact, {0x8013E6B8, 0x8013E6E0, 0x8013E6EC, 0x8013E6F8, 0x8013E704, 0x8013E73C, 0x8013E758}});
    expect_exports(*module, {push_part_hit_check, {0x8013E7D8}});
    expect_exports(*module, {push_idle_entry, {0x8013E838}});
    expect_exports(*module, {push_flinch_end, {0x8013E870, 0x8013E894}});
    expect_exports(*module, {push_setup, {0x8013E920, 0x8013E934, 0x8013E948, 0x8013E958, 0x8013E988, 0x8013E9B4,
                                          0x8013E9BC, 0x8013E9C8}});
    expect_exports(*module, {push_root, {0x8013EA0C, 0x8013EA28, 0x8013EAF0, 0x8013EB28, 0x8013EB44, 0x8013EB74, 0x8013EB7C,
                                         0x8013EBB4, 0x8013EBBC, 0x8013EBD8, 0x8013EBE4, 0x8013EBF4, 0x8013EBFC, 0x8013EC04,
                                         0x8013EC18, 0x8013EC3C, 0x8013ECFC, 0x8013ED04, 0x8013ED0C, 0x8013ED18, 0x8013ED74,
                                         0x8013EDAC, 0x8013EDC8, 0x8013EDD0, 0x8013EE08, 0x8013EE10, 0x8013EE18, 0x8013EE78,
                                         0x8013EE80, 0x8013EE9C}});
}

// The set-up frame goes on with the whole frame: state 1 steps animation 4 to its end.
TEST_F(Pusher, SetUpSpawnsThePartsClearsTheWordsAndRegistersThePoolRoutine) {
    for (uint16_t spawn_param : {0, 7}) {
        SCOPED_TRACE(spawn_param);
        h.clear_records();
        svc->calls.clear();
        place_pusher(true, 0, 0, 0);
        h.write16(pusher + actor_rec::spawn_param, spawn_param);
        h.write32(pusher + actor_rec::flags, 0x9001u);
        h.write8(pusher + actor_rec::sound, 4);
        h.write16(pusher + actor_rec::speed, 30);
        for (uint32_t w : {gv_part_hit_mask, gv_part_strike_sel, gv_part_hit_wait}) h.write32(w, 3);
        h.set_reg(reg::s0, 0x50);
        h.set_reg(reg::s1, 0x51);
        h.call(push_root, {pusher});
        EXPECT_EQ(h.read32(pusher + actor_rec::flags), 0x2009u) << "bits 12 and 15 cleared, 13 and 3 set";
        EXPECT_EQ(get16(pusher + actor_rec::shadow_size), 350);
        EXPECT_EQ(get16(pusher + actor_rec::radius), 300);
        EXPECT_EQ(get16(pusher + actor_rec::height), 780);
        EXPECT_EQ(get16(pusher + actor_rec::hit_class), 0);
        EXPECT_EQ(h.read16(pusher + actor_rec::hit_class_b), 0xC100u);
        EXPECT_EQ(byte(pusher, actor_rec::hit_timer), 36u);
        EXPECT_EQ(static_cast<int8_t>(byte(pusher, actor_rec::sound)), -1);
        EXPECT_EQ(get16(pusher + actor_rec::speed), 0) << "no push step in the set-up frame";
        EXPECT_EQ(word(pusher + actor_rec::attach), svc->attach_base);
        EXPECT_EQ(word(pusher + actor_rec::attach_b), svc->attach_base + 0x80);
        expect_calls(h.calls_to(res_attach_actor_object), {{res_attach_actor_object, {pusher, 10, 120}},
                                                           {res_attach_actor_object, {pusher, 9, 111}}});
        expect_calls(h.calls_to(res_spawn_object), {{res_spawn_object, {kPartKind, 0, kPushSlot}},
                                                    {res_spawn_object, {kPartKind, 0, kPushSlot}}});
        for (uint32_t w : {gv_part_hit_mask, gv_part_strike_sel, gv_part_hit_wait}) EXPECT_EQ(word(w), 0u);
        EXPECT_EQ(h.calls_to(res_actor_init_free).size(), spawn_param ? 1u : 0u);
        EXPECT_EQ(state(), 1u);
        EXPECT_EQ(anim(), 4u);
        EXPECT_EQ(h.read16(pusher + actor_rec::anim_frame), 460u) << "last - 1, stepped to the last";
        EXPECT_EQ(arg_list(res_set_object_model, 1), (std::vector<uint32_t>{120}));
        EXPECT_EQ(h.calls_to(debris_clear).size(), 1u);
        expect_calls(h.calls_to(res_register_routine), {{res_register_routine, {debris_routine}}});
        std::vector<uint32_t> sequence = {push_setup, res_attach_actor_object, res_attach_actor_object, res_spawn_object,
                                          res_spawn_object};
        if (spawn_param) sequence.push_back(res_actor_init_free);
        for (uint32_t pc : {res_set_object_model, debris_clear, res_register_routine, res_actor_begin_frame,
                            res_step_actor_anim_to})
            sequence.push_back(pc);
        EXPECT_EQ(h.call_sequence(), sequence);
        EXPECT_EQ(h.reg(reg::s0), 0x50u);
        EXPECT_EQ(h.reg(reg::s1), 0x51u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(Pusher, FrameHeadCountsDownTheHitHoldOff) {
    for (uint32_t wait : {0u, 1u, 10u}) {
        h.write32(gv_part_hit_wait, wait);
        frame_in(0, 0, 0);
        EXPECT_EQ(word(gv_part_hit_wait), wait ? wait - 1 : 0u) << wait;
    }
}

// The push ramp: 10 less per frame, the player's displacement from the new value.
TEST_F(Pusher, PushRampWritesThePlayersDisplacement) {
    struct Case {
        uint16_t scene;
        int16_t speed;
        uint32_t dx, dz;
    };
    for (const Case& c : {Case{9, 120, static_cast<uint32_t>(-55), static_cast<uint32_t>(-65)},
                          Case{9, 10, 0, static_cast<uint32_t>(-10)},
                          Case{9, 21, static_cast<uint32_t>(-5), static_cast<uint32_t>(-15)},
                          Case{3, 120, kUntouched, 110}, Case{3, 10, kUntouched, 0},
                          Case{3, 0, kUntouched, kUntouched}}) {
        SCOPED_TRACE(c.speed);
        h.write16(kSceneId, c.scene);
        h.write32(kPlayerDx, kUntouched);
        h.write32(kPlayerDz, kUntouched);
        place_pusher(false, 0, 0, 0);
        set16(pusher + actor_rec::speed, c.speed);
        h.call(push_root, {pusher});
        EXPECT_EQ(get16(pusher + actor_rec::speed), c.speed ? c.speed - 10 : 0);
        EXPECT_EQ(word(kPlayerDx), c.dx);
        EXPECT_EQ(word(kPlayerDz), c.dz);
    }
}

// The frame the ramp reaches 0 stops a running sound; no sound, or a ramp still running, stops none.
TEST_F(Pusher, RampEndStopsTheLoopSound) {
    struct Case {
        int16_t speed;
        int8_t sound;
        bool stop;
    };
    for (const Case& c : {Case{10, 5, true}, Case{10, -1, false}, Case{20, 5, false}, Case{0, 5, false}}) {
        SCOPED_TRACE(c.speed);
        h.clear_records();
        place_pusher(false, 0, 0, 0);
        set16(pusher + actor_rec::speed, c.speed);
        h.write8(pusher + actor_rec::sound, static_cast<uint8_t>(c.sound));
        h.call(push_root, {pusher});
        const auto stops = h.calls_to(res_stop_loop_sound);
        ASSERT_EQ(stops.size(), c.stop ? 1u : 0u);
        if (c.stop) {
            EXPECT_EQ(static_cast<int32_t>(stops[0].a[0]), 5);
        }
        EXPECT_EQ(static_cast<int8_t>(byte(pusher, actor_rec::sound)), c.stop ? -1 : c.sound);
    }
}

TEST_F(Pusher, StateOutsideOneToNineRunsOnlyTheFrameHead) {
    for (uint8_t s : {0, 10, 255}) {
        h.clear_records();
        frame_in(s, 0, 0);
        EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_actor_begin_frame})) << int(s);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(Pusher, AsleepWakesOnEventOneOnly) {
    for (uint8_t event : {0, 2, 4, 1}) {
        SCOPED_TRACE(int(event));
        h.clear_records();
        place_pusher(false, 1, 4, 10);
        h.write8(pusher + actor_rec::event, event);
        h.call(push_root, {pusher});
        EXPECT_EQ(arg_list(res_step_actor_anim_to, 1), (std::vector<uint32_t>{460}));
        if (event == 1) {
            EXPECT_EQ(state(), 2u);
            EXPECT_EQ(anim(), 0u);
            EXPECT_EQ(h.read16(pusher + actor_rec::anim_frame), 0u);
            EXPECT_EQ(arg_list(res_set_object_model, 1), (std::vector<uint32_t>{78}));
            EXPECT_EQ(byte(pusher, actor_rec::event), 0u);
        } else {
            EXPECT_EQ(state(), 1u);
            EXPECT_EQ(byte(pusher, actor_rec::event), event) << "not cleared";
            EXPECT_TRUE(h.calls_to(res_set_object_model).empty());
        }
    }
}

TEST_F(Pusher, WakingEndsPastLastMinusTwo) {
    for (int off : {58, 59, 60}) {
        h.clear_records();
        frame_in(2, 0, off);
        EXPECT_EQ(state(), off > 58 ? 3u : 2u) << off;
        EXPECT_EQ(arg_list(res_run_actor_timer, 1), off > 58 ? std::vector<uint32_t>{10} : std::vector<uint32_t>{});
    }
}

// Awake until the countdown ends; then the idle entry: state 4, animation 1, 30 + (seed >> 10).
TEST_F(Pusher, AwakeEntersIdleWithARandomCountdown) {
    frame_in(3, 0, 60, 5);
    EXPECT_EQ(state(), 3u);
    EXPECT_TRUE(h.calls_to(push_idle_entry).empty());
    struct Case {
        uint16_t seed, next;
        uint32_t timer;
    };
    for (const Case& c : {Case{0, 1, 30}, Case{seeddraws::rewind(0xFFFF, 1), 0xFFFF, 93},
                          Case{seeddraws::rewind(0xFC00, 1), 0xFC00, 93}, Case{seeddraws::rewind(0x03FF, 1), 0x03FF, 30}}) {
        SCOPED_TRACE(c.next);
        h.clear_records();
        h.write16(gv_rand_seed, c.seed);
        frame_in(3, 0, 60, 1);
        EXPECT_EQ(h.calls_to(push_idle_entry).size(), 1u);
        EXPECT_EQ(state(), 4u);
        EXPECT_EQ(anim(), 1u);
        EXPECT_EQ(offset(), 0);
        EXPECT_EQ(h.read16(gv_rand_seed), c.next);
        EXPECT_EQ(arg_list(res_run_actor_timer, 1), (std::vector<uint32_t>{static_cast<uint32_t>(-1), c.timer}));
    }
}

// Idle: the blast, the part-hit check, then the double strike when the countdown ends.
TEST_F(Pusher, IdleBlastsThenStartsTheDoubleStrike) {
    h.write32(gv_part_strike_sel, 7);
    frame_in(4, 1, 3, 5);
    EXPECT_EQ(h.calls_to(push_blast).size(), 1u);
    EXPECT_EQ(h.calls_to(push_part_hit_check).size(), 1u);
    EXPECT_EQ(state(), 4u);
    frame_in(4, 1, 3, 1);
    EXPECT_EQ(state(), 8u);
    EXPECT_EQ(anim(), 5u);
    EXPECT_EQ(offset(), 0);
    EXPECT_EQ(word(gv_part_strike_sel), 0u);
}

// A mask of exactly 1 or 2 starts the flinch and ends the case; 0 and 3 start none.
TEST_F(Pusher, PartHitCheckStartsTheFlinchOfThePartHit) {
    struct Case {
        uint32_t mask;
        uint32_t flinch_anim;  // 0: none
    };
    for (const Case& c : {Case{1, 2}, Case{2, 3}, Case{0, 0}, Case{3, 0}}) {
        SCOPED_TRACE(c.mask);
        h.clear_records();
        h.write32(gv_part_hit_mask, c.mask);
        frame_in(4, 1, 3, 1);
        EXPECT_EQ(word(gv_part_hit_mask), c.mask) << "the check leaves the mask";
        if (c.flinch_anim) {
            EXPECT_EQ(state(), 5u);
            EXPECT_EQ(anim(), c.flinch_anim);
            EXPECT_EQ(offset(), 0);
            EXPECT_EQ(arg_list(res_play_actor_sound, 1), (std::vector<uint32_t>{182}));
            EXPECT_TRUE(h.calls_to(res_run_actor_timer).empty()) << "the case ends there";
            EXPECT_EQ(h.calls_to(push_part_hit_check)[0].v0, 1u);
        } else {
            EXPECT_EQ(state(), 8u) << "on to the countdown's end";
            EXPECT_EQ(h.calls_to(push_part_hit_check)[0].v0, 0u);
        }
    }
}

// The flinch: both bits fast-forward animations 2 and 3 by 3 frames, switching to 8 and 7 at
// first + 31; the animation's end runs the flinch end, which clears the mask.
TEST_F(Pusher, FlinchFastForwardsWhenBothPartsAreHit) {
    struct Case {
        uint8_t anim;
        int off;
        uint32_t mask;
        uint8_t anim_after;
        int off_after;
    };
    for (const Case& c : {Case{2, 10, 3, 2, 13}, Case{3, 27, 3, 3, 30}, Case{2, 28, 3, 8, 0}, Case{3, 28, 3, 7, 0},
                          Case{2, 10, 1, 2, 10}, Case{3, 10, 2, 3, 10}, Case{7, 10, 3, 7, 10}, Case{8, 10, 3, 8, 10}}) {
        SCOPED_TRACE(testing::Message() << int(c.anim) << " " << c.off);
        h.write32(gv_part_hit_mask, c.mask);
        frame_in(5, c.anim, c.off);
        EXPECT_EQ(anim(), c.anim_after);
        EXPECT_EQ(offset(), c.off_after);
        EXPECT_EQ(state(), 5u);
        EXPECT_EQ(word(gv_part_hit_mask), c.mask);
    }
}

TEST_F(Pusher, FlinchEndReturnsToIdleOrFinishes) {
    struct Case {
        uint8_t anim;
        int off;
        uint32_t state_after;
    };
    for (const Case& c : {Case{2, 60, 4}, Case{3, 61, 4}, Case{7, 60, 9}, Case{8, 60, 9}, Case{2, 59, 5}}) {
        SCOPED_TRACE(testing::Message() << int(c.anim) << " " << c.off);
        h.clear_records();
        h.write32(gv_part_hit_mask, 1);
        frame_in(5, c.anim, c.off);
        EXPECT_EQ(state(), c.state_after);
        EXPECT_EQ(word(gv_part_hit_mask), c.state_after == 5 ? 1u : 0u);
        if (c.state_after == 9) {
            EXPECT_EQ(anim(), 9u);
            EXPECT_EQ(offset(), 0);
            EXPECT_EQ(arg_list(res_run_actor_timer, 1), (std::vector<uint32_t>{60}));
        }
        if (c.state_after == 4) {
            EXPECT_EQ(anim(), 1u);
        }
    }
}

// The contact case: the contact reaction, then the single strike by the frame's parity.
TEST_F(Pusher, ContactCaseStartsTheSingleStrikeByFrameParity) {
    frame_in(6, 4, 0, 5);
    EXPECT_EQ(h.calls_to(push_contact).size(), 1u);
    EXPECT_EQ(state(), 6u);
    for (uint32_t frame : {7u, 8u}) {
        h.write32(gv_main + main_rec::frame_count, frame);
        frame_in(6, 4, 0, 1);
        EXPECT_EQ(state(), 7u);
        EXPECT_EQ(anim(), frame & 1 ? 10u : 11u);
        EXPECT_EQ(offset(), 0);
        EXPECT_EQ(word(gv_part_strike_sel), frame & 1);
    }
}

TEST_F(Pusher, ContactReactionOnLinkKindEleven) {
    constexpr uint32_t kBody = 0x80161000;
    svc->stage->named_bodies[0x123] = kBody;
    h.write32(kBody, 0x11111);
    h.write32(kBody + 4, static_cast<uint32_t>(-40));
    h.write32(kBody + 8, 0x2222);
    struct Case {
        uint32_t kind;
        uint8_t hit_timer;
        std::vector<uint32_t> sounds;
    };
    for (const Case& c : {Case{11, 5, {183, 182}}, Case{11, 0, {183, 184}}, Case{6, 0, {}}}) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << int(c.hit_timer));
        h.clear_records();
        svc->calls.clear();
        place_pusher(false, 6, 1, 7);
        h.write32(pusher + actor_rec::link, c.kind << 28 | 0x5000 | 0x123);
        h.write8(pusher + actor_rec::hit_timer, c.hit_timer);
        h.write8(pusher + actor_rec::hit_mark, 0);
        h.call(push_contact, {pusher});
        EXPECT_EQ(arg_list(res_play_actor_sound, 1), c.sounds);
        if (c.sounds.empty()) {
            EXPECT_TRUE(h.calls_to(res_find_body).empty());
            EXPECT_EQ(byte(pusher, actor_rec::hit_mark), 0u);
            continue;
        }
        EXPECT_EQ(arg_list(res_find_body, 0), (std::vector<uint32_t>{0x123, 0x123}));
        const auto hits = svc->of(res_spawn_hit_effect);
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(hits[0].points[0], (ActorService::Point{0x1111, -40, 0x2222})) << "the body's low halves";
        expect_calls(h.calls_to(res_test_body_contact), {{res_test_body_contact, {pusher, kBody}}});
        EXPECT_EQ(byte(pusher, actor_rec::hit_mark), 20u);
        EXPECT_EQ(state(), c.hit_timer ? 6u : 6u);
        EXPECT_EQ(anim(), c.hit_timer ? 1u : 4u);
        EXPECT_EQ(offset(), c.hit_timer ? 7 : 0);
        EXPECT_EQ(arg_list(res_set_object_model, 1), c.hit_timer ? std::vector<uint32_t>{} : std::vector<uint32_t>{120});
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// The single strike: sound 26 at offset 27 (no blast), the blast at 16 and 17, the part-hit
// check every frame, the idle entry at the animation's end.
TEST_F(Pusher, SingleStrikeSoundBlastAndEnd) {
    struct Case {
        int off;
        bool sound, blast;
        uint32_t state_after;
    };
    for (const Case& c : {Case{27, true, false, 7}, Case{16, false, true, 7}, Case{17, false, true, 7},
                          Case{18, false, false, 7}, Case{15, false, false, 7}, Case{60, false, false, 4}}) {
        SCOPED_TRACE(c.off);
        h.clear_records();
        frame_in(7, 10, c.off);
        EXPECT_EQ(arg_list(res_play_actor_sound, 1), c.sound ? std::vector<uint32_t>{26} : std::vector<uint32_t>{});
        EXPECT_EQ(h.calls_to(push_blast).size(), c.blast ? 1u : 0u);
        EXPECT_EQ(h.calls_to(push_part_hit_check).size(), 1u);
        EXPECT_EQ(state(), c.state_after);
    }
    h.write32(gv_part_hit_mask, 2);
    frame_in(7, 10, 60);
    EXPECT_EQ(state(), 5u) << "a hit part's flinch before the end";
}

// The double strike: animation 5 (part 0) turns into 6 (part 1), whose end is the idle entry.
TEST_F(Pusher, DoubleStrikeHandsOverToTheSecondPart) {
    frame_in(8, 5, 30);
    EXPECT_EQ(h.calls_to(push_blast).size(), 1u);
    EXPECT_EQ(anim(), 5u);
    frame_in(8, 5, 60);
    EXPECT_EQ(state(), 8u);
    EXPECT_EQ(anim(), 6u);
    EXPECT_EQ(offset(), 0);
    EXPECT_EQ(word(gv_part_strike_sel), 1u);
    frame_in(8, 6, 60);
    EXPECT_EQ(state(), 4u);
    EXPECT_EQ(anim(), 1u);
    h.write32(gv_part_hit_mask, 1);
    frame_in(8, 5, 60);
    EXPECT_EQ(state(), 5u);
}

TEST_F(Pusher, FinishedHoldsItsAnimationAndMarksAuxCount) {
    frame_in(9, 9, 20);
    EXPECT_EQ(arg_list(res_step_actor_anim_to, 1), (std::vector<uint32_t>{960}));
    EXPECT_EQ(h.read16(pusher + actor_rec::aux_count), 1u);
    EXPECT_EQ(state(), 9u);
}

// The blast: the view test only while no push runs, two groups 710 above, a push only
// without a running sound.
TEST_F(Pusher, BlastSpawnsTwoGroupsAndStartsAPush) {
    struct Case {
        uint16_t scene;
        int16_t speed;
        uint32_t seen;
        int8_t sound;
        bool view_test, blast, push;
    };
    for (const Case& c : {Case{3, 0, 0, -1, true, false, false}, Case{3, 0, 1, -1, true, true, true},
                          Case{9, 0, 1, -1, true, true, true}, Case{3, 0, 1, 4, true, true, false},
                          Case{3, 50, 0, -1, false, true, true}, Case{9, 50, 0, 4, false, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.scene << " " << c.speed << " " << c.seen << " " << int(c.sound));
        h.clear_records();
        svc->calls.clear();
        svc->stage->calls.clear();
        h.write16(kSceneId, c.scene);
        svc->answer(res_test_player_in_view, {c.seen});
        place_pusher(false, 4, 1, 0);
        set16(pusher + actor_rec::work_vec, 4096);
        set16(pusher + actor_rec::work_vec + 4, -2048);
        set16(pusher + actor_rec::speed, c.speed);
        h.write8(pusher + actor_rec::sound, static_cast<uint8_t>(c.sound));
        h.call(push_blast, {pusher});
        if (c.view_test)
            expect_calls(h.calls_to(res_test_player_in_view), {{res_test_player_in_view, {pusher, 90, 0xB50, 0x400}}});
        else
            EXPECT_TRUE(h.calls_to(res_test_player_in_view).empty());
        const auto groups = svc->stage->of(res_spawn_effect_group);
        ASSERT_EQ(groups.size(), c.blast ? 2u : 0u);
        for (const auto& g : groups) {
            EXPECT_EQ(g.args[0], c.scene == 9 ? 201u : 200u);
            EXPECT_EQ(g.args[2], effect_group_params);
            EXPECT_EQ(g.args[3], 0u);
            EXPECT_EQ(g.points[0], (StageService::Point{1000 + 60, -200 - 710, 3000 - 30}));
        }
        EXPECT_EQ(h.calls_to(res_start_loop_sound).size(), c.push ? 1u : 0u);
        if (c.push) {
            expect_calls(h.calls_to(res_start_loop_sound), {{res_start_loop_sound, {0x7065, 0x1000, pusher + actor_rec::pos}}});
            EXPECT_EQ(get16(pusher + actor_rec::speed), 120);
            EXPECT_EQ(static_cast<int8_t>(byte(pusher, actor_rec::sound)), static_cast<int8_t>(h.calls_to(res_start_loop_sound)[0].v0));
        } else {
            EXPECT_EQ(get16(pusher + actor_rec::speed), c.speed);
            EXPECT_EQ(static_cast<int8_t>(byte(pusher, actor_rec::sound)), c.sound);
        }
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

}  // namespace
}  // namespace area05test
