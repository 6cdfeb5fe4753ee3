// The main actor's update routine 0x8013EDBC: the frame's fixed calls, the ten state blocks
// through ov16_state_table and their edge cases.
#include <cstdint>
#include <vector>

#include "tests/area16/hover_fixture.h"

using namespace psxhost;
using namespace a16test;

namespace {

using HoverRoot = HoverTest;

const std::vector<uint32_t> kRootWrappers = {
    0x8013EDEC, 0x8013EE08, 0x8013EE10, 0x8013EE18, 0x8013EE4C, 0x8013EE5C, 0x8013EEB4, 0x8013EEBC, 0x8013EED8, 0x8013EEE0,
    0x8013EEEC, 0x8013EF34, 0x8013EF3C, 0x8013EF48, 0x8013EF50, 0x8013EF80, 0x8013EF88, 0x8013EF90, 0x8013EF98, 0x8013EFA4,
    0x8013EFAC, 0x8013EFB4, 0x8013EFC0, 0x8013F00C, 0x8013F014, 0x8013F020, 0x8013F028, 0x8013F030, 0x8013F038, 0x8013F040,
    0x8013F04C, 0x8013F058, 0x8013F0C8, 0x8013F0D0, 0x8013F0DC, 0x8013F0E8, 0x8013F144, 0x8013F150, 0x8013F158, 0x8013F160,
    0x8013F168, 0x8013F174, 0x8013F1A4, 0x8013F1AC, 0x8013F1B8, 0x8013F1E8, 0x8013F1F4, 0x8013F2B8, 0x8013F2C0, 0x8013F2CC,
    0x8013F2DC, 0x8013F2E4, 0x8013F2F0, 0x8013F320, 0x8013F348, 0x8013F350,
};

TEST_F(HoverRoot, ExportsItsStatesAndReturnPoints) {
    EXPECT_EQ(kRootWrappers.size(), 56u);
    const ExportedRoutine root{a16_root, kRootWrappers};
    expect_exports(*module, root);
    expect_refusals(h, root);
}

// The calls of every frame around the block: begin-frame with the radius, model points,
// contact, and last the damage effects; the set-up only while bit 3 is clear.
TEST_F(HoverRoot, FrameOrderAndSetUpOnce) {
    h.write32(actor + actor_rec::flags, 0);
    put3(actor + actor_rec::pos, 0, 0, 0);
    svc->answer(res_test_player_near, {0, 0});
    run(a16_root);
    EXPECT_EQ(flags() & 0x8, 0x8u);
    EXPECT_EQ(state(), 1u);
    std::vector<uint32_t> own;
    for (uint32_t pc : seq())
        if (pc == a16_set_up || pc == res_actor_begin_frame || pc == a16_model_points || pc == a16_contact ||
            pc == res_test_player_near || pc == a16_damage)
            own.push_back(pc);
    EXPECT_EQ(own, (std::vector<uint32_t>{a16_set_up, res_actor_begin_frame, a16_model_points, a16_contact,
                                          res_test_player_near, a16_damage}));
    EXPECT_EQ(h.calls_to(res_actor_begin_frame).at(0).arg(1), 300u);
    h.clear_records();
    run(a16_root);
    EXPECT_TRUE(h.calls_to(a16_set_up).empty());
}

// A state of 0 or above 10 runs no block; a table word that is no block leaves through the pc.
TEST_F(HoverRoot, StatesOutsideTheTable) {
    for (uint8_t st : {0, 11, 255}) {
        ready(st, 0, 0);
        h.clear_records();
        run(a16_root);
        EXPECT_EQ(seq(), (std::vector<uint32_t>{res_actor_begin_frame, a16_model_points, res_make_model_matrix_b,
                                                res_prepare_model, res_get_model_point, res_get_model_point,
                                                res_get_model_point, res_get_model_point, res_get_model_point,
                                                a16_contact, a16_damage}));
    }
    const uint32_t elsewhere = 0x80123450;
    h.write32(ov16_state_table + 4 * 2, elsewhere);
    h.stand_in(elsewhere, [](Host& host) {
        const uint32_t sp = host.reg(reg::sp);
        host.set_reg(reg::s0, host.read32(sp + 32));  // the root's epilogue, in its place
        host.set_reg(reg::sp, sp + 40);
        host.jump(host.read32(sp + 36));
    }, "elsewhere");
    ready(3, 1, 0);
    h.clear_records();
    run(a16_root);
    EXPECT_EQ(h.calls_to(elsewhere).size(), 1u);
    EXPECT_TRUE(h.calls_to(a16_hover).empty());
}

// Waiting: the rise needs the player near and strictly higher (smaller y).
TEST_F(HoverRoot, WaitsForAPlayerNearAndHigher) {
    struct Case {
        uint32_t near;
        int32_t player_y;
        bool rises;
    };
    const Case cases[] = {{1, -501, true}, {1, -500, false}, {0, -9000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player_y);
        ready(1, 0, first_of(0) + 5);
        put3(actor + actor_rec::pos, 70, -500, 80);
        set_player(0, c.player_y, 0);
        svc->answer(res_test_player_near, {c.near});
        h.clear_records();
        run(a16_root);
        const auto near = h.calls_to(res_test_player_near).at(0);
        EXPECT_EQ((std::vector<uint32_t>{near.arg(0), near.arg(1), near.arg(2)}), (std::vector<uint32_t>{70, 80, 0x800}));
        EXPECT_EQ(state(), c.rises ? 2u : 1u);
        if (!c.rises) continue;
        EXPECT_EQ(h.read8(actor + actor_rec::res_param2), 15u);
        EXPECT_EQ(s16(actor + actor_rec::vel + 2), -112);
        EXPECT_EQ(frame(), first_of(0));
        EXPECT_EQ(h.calls_to(res_start_loop_sound).size(), 1u);
    }
}

// The rise: 16 frames, 952 up; the 16th enters state 3 with animation 1, the sound off, 159.
TEST_F(HoverRoot, RiseTakesSixteenFrames) {
    ready(2, 0, first_of(0));
    h.write8(actor + actor_rec::sound, 5);
    set16(actor + actor_rec::vel + 2, -112);
    put3(actor + actor_rec::pos, 0, 0, 0);
    int frames = 0;
    while (state() == 2 && frames < 30) {
        run(a16_root);
        ++frames;
    }
    EXPECT_EQ(frames, 16);
    EXPECT_EQ(pos(1), -952);
    EXPECT_EQ(anim(), 1u);
    EXPECT_EQ(frame(), first_of(1));
    EXPECT_EQ(h.calls_to(res_stop_loop_sound).at(0).arg(0), 5u);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{159}));
    EXPECT_EQ(h.calls_to(res_step_actor_anim_to).at(0).arg(1), last_of(0));
}

// Settling ends at the animation's end with state 4 and res_apply_actor_param.
TEST_F(HoverRoot, SettleEndsWithTheAnimation) {
    for (uint16_t f : {static_cast<uint16_t>(last_of(1) - 2), static_cast<uint16_t>(last_of(1) - 1)}) {
        ready(3, 1, f);
        h.clear_records();
        run(a16_root);
        const bool over = f + 1 >= last_of(1);
        EXPECT_EQ(state(), over ? 4u : 3u);
        EXPECT_EQ(h.calls_to(res_apply_actor_param).size(), over ? 1u : 0u);
    }
}

// Launching ends only with the timer out and animation 2 over, both.
TEST_F(HoverRoot, LaunchNeedsTimerAndAnimation) {
    struct Case {
        uint8_t timer;
        uint16_t frame;
        bool ends;
    };
    const Case cases[] = {{0, last_of(2), true}, {2, last_of(2), false}, {0, static_cast<uint16_t>(first_of(2) + 1), false}};
    for (const Case& c : cases) {
        ready(4, 2, c.frame);
        h.write8(actor + actor_rec::hit_count, c.timer);
        run(a16_root);
        EXPECT_EQ(state(), c.ends ? 5u : 4u);
        if (c.ends) {
            EXPECT_EQ(frame(), first_of(3));
        }
    }
}

// State 5 hands over to a leg in the same frame; state 6's end picks 8 or 5 by flags bit 6, and
// state 7's 9 or 6, with the sound off and 159.
TEST_F(HoverRoot, LegAnimationsByTheLegsKind) {
    route_point(0, 0, 0, 0);
    route_point(1, 1000, 0, 0);
    h.write16(actor + actor_rec::spawn_param, 2);
    ready(5, 3, first_of(3));
    svc->answer(res_test_player_near, {0});
    run(a16_root);
    EXPECT_EQ(state(), 6u);
    EXPECT_EQ(anim(), 4u);
    for (uint32_t bit6 : {0x40u, 0u}) {
        ready(6, bit6 ? 7 : 4, last_of(bit6 ? 7 : 4));
        h.write32(actor + actor_rec::flags, 0x8 | bit6);
        run(a16_root);
        EXPECT_EQ(state(), 7u);
        EXPECT_EQ(anim(), bit6 ? 8u : 5u);
        EXPECT_EQ(frame(), first_of(anim()));
        svc->answer(res_actor_test_area, {0, 1});
        h.clear_records();
        svc->calls.clear();
        run(a16_root);
        EXPECT_EQ(state(), 7u) << "the glide moved on";
        run(a16_root);
        EXPECT_EQ(state(), 8u);
        EXPECT_EQ(anim(), bit6 ? 9u : 6u);
        EXPECT_EQ(sounds(), (std::vector<uint32_t>{159}));
        EXPECT_EQ(h.calls_to(a16_loop_off).size(), 1u);
    }
}

// Braking ends at the animation's end in state 4; hurt ends with a new leg and 60 frames of
// immunity.
TEST_F(HoverRoot, BrakeAndHurtEnds) {
    ready(8, 6, last_of(6));
    run(a16_root);
    EXPECT_EQ(state(), 4u);
    EXPECT_EQ(anim(), 2u);
    route_point(0, 0, 0, 0);
    route_point(1, 1000, 0, 0);
    h.write16(actor + actor_rec::spawn_param, 2);
    ready(9, 11, last_of(11));
    h.clear_records();
    run(a16_root);
    EXPECT_EQ(state(), 6u);
    EXPECT_EQ(h.read8(actor + actor_rec::timer), 60u);
    EXPECT_TRUE(h.calls_to(a16_hover).empty()) << "no hover while hurt";
}

// Dying: flags bits 22/23, the angles wrapped, the first four frames looped, the pair on a
// quarter of the frames; at the timer's end the removal in its order.
TEST_F(HoverRoot, DyingFrame) {
    struct Case {
        int16_t d4, d6;
        int16_t d4_after, d6_after;
        uint16_t frame, frame_after;
    };
    const Case cases[] = {
        {4094, -4095, 1, -4090, static_cast<uint16_t>(first_of(1) + 4), first_of(1)},
        {0, 0, 3, 5, static_cast<uint16_t>(first_of(1) + 3), static_cast<uint16_t>(first_of(1) + 3)},
        {-10, 4091, -7, 0, first_of(1), first_of(1)},
    };
    for (const Case& c : cases) {
        ready(10, 1, c.frame, 0);
        h.write32(actor + actor_rec::flags, 0x00800008);
        h.write8(actor + actor_rec::hit_count, 5);
        set16(actor + actor_rec::work_d4, c.d4);
        set16(actor + actor_rec::work_d4 + 2, c.d6);
        run(a16_root);
        EXPECT_EQ(flags(), 0x00400008u);
        EXPECT_EQ(s16(actor + actor_rec::work_d4), c.d4_after);
        EXPECT_EQ(s16(actor + actor_rec::work_d4 + 2), c.d6_after);
        EXPECT_EQ(frame(), c.frame_after);
    }
    // the pair by bits 8 and 9 of the advanced seed
    for (uint16_t seed : {0, 1}) {
        ready(10, 1, first_of(1), 0);
        h.write8(actor + actor_rec::hit_count, 5);
        h.write16(gv_rand_seed, seed);
        h.clear_records();
        run(a16_root);
        const bool pair = (((seed * 5 + 1) & 0xFFFF) & 0x300) == 0;
        EXPECT_EQ(h.calls_to(a16_side_pair).size(), pair ? 1u : 0u) << seed;
    }
    ready(10, 1, first_of(1), 0);
    put3(actor + actor_rec::pos, 1000, -2000, 3000);
    h.write8(actor + actor_rec::hit_count, 1);
    h.clear_records();
    run(a16_root);
    // from the removal on, in this order
    std::vector<uint32_t> end;
    bool removed = false;
    for (uint32_t pc : seq()) {
        removed = removed || pc == res_remove_actor;
        if (removed && (pc == res_remove_actor || pc == res_note_actor_defeat || pc == res_play_actor_sound ||
                        pc == res_start_point_effect || pc == res_emit_effect || pc == a16_damage))
            end.push_back(pc);
    }
    EXPECT_EQ(end, (std::vector<uint32_t>{res_remove_actor, res_note_actor_defeat, res_play_actor_sound,
                                          res_start_point_effect, res_emit_effect, a16_damage}));
    EXPECT_EQ(sounds().back(), 110u);
    const auto pe = svc->stage->of(res_start_point_effect).at(0);
    EXPECT_EQ(pe.points[0], (StageService::Point{1000, -2200, 3000}));
    EXPECT_EQ((std::vector<uint32_t>{pe.args[1], pe.args[2], pe.args[3]}), (std::vector<uint32_t>{0, 800, 8}));
    const auto em = svc->stage->of(res_emit_effect).back();
    EXPECT_EQ(em.points[0], (StageService::Point{1000, -2328, 3000}));
    EXPECT_EQ((std::vector<uint32_t>{em.args[1], em.args[2], em.args[3], em.args[4]}),
              (std::vector<uint32_t>{0x800B1C28, 1, 8, 0}));
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{actor}));
}

}  // namespace
