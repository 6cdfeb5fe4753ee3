// The model pass (0x80137DF0) run from the intermission module in the reference host: the
// direction and position moves toward the script's goals, the animation frame with its
// follow-on entry, and the resident calls that turn and draw each shown slot.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "draw_fixture.h"

namespace {

using namespace imtest;

constexpr uint32_t model_pass = 0x80137DF0;
constexpr uint32_t kMatrices = 0x80101000;     // the slots' matrix_rec, 32 bytes apart
constexpr uint32_t kAnimTable = 0x80102000;
using field = inter_model_rec;

class ModelSlots : public DrawTest {
protected:
    void reset() override {
        DrawTest::reset();
        h.fill(inter_models, inter_model_rec::size * 6, 0);
        for (uint32_t i = 0; i < 5; ++i) {
            h.write32(slot(i) + field::matrix, kMatrices + 32 * i);
            h.write32(slot(i) + field::anim_table, kAnimTable);
            h.write16(slot(i) + field::dir + 4, 4096);   // facing +z
        }
        // Animation entries: first frame, last frame.
        const int16_t table[][2] = {{0, 3}, {10, 12}, {20, -1}, {30, 0x7FFF}};
        for (uint32_t k = 0; k < 4; ++k) {
            h.write16(kAnimTable + 4 * k, static_cast<uint16_t>(table[k][0]));
            h.write16(kAnimTable + 4 * k + 2, static_cast<uint16_t>(table[k][1]));
        }
    }
    void show(uint32_t i, uint16_t flags = 1) { h.write16(slot(i) + field::flags, flags); }
    void run() {
        models->draws.clear();
        models->model_matrices.clear();
        h.call(model_pass, {inter_models});
    }
    int32_t s32(uint32_t addr) { return static_cast<int32_t>(h.read32(addr)); }
};

// One axis of a move: the value and its goal.
struct Axis {
    int32_t from, goal;
};

TEST_F(ModelSlots, MovesReachTheirGoalsInAsManyCallsAsTheirStepCount) {
    struct Case {
        const char* what;
        std::array<Axis, 3> dir, pos;
        int16_t steps;
        int calls;
    };
    const Case cases[] = {
        {"10 over 3 goes 3, 3, 4; -10 goes -3, -3, -4", {{{0, 10}, {0, -10}, {4096, 4096}}},
         {{{0, 10}, {0, -10}, {7, 7}}}, 3, 5},
        {"one step lands on the goal", {{{-300, 200}, {5, -5}, {100, 4000}}}, {{{123456, -5}, {-70000, 32767}, {0, -32768}}}, 1, 2},
        {"no steps: nothing moves", {{{1, 50}, {2, 60}, {3, 70}}}, {{{4, 80}, {5, 90}, {6, 100}}}, 0, 2},
        {"a negative count: nothing moves", {{{1, 50}, {2, 60}, {3, 70}}}, {{{4, 80}, {5, 90}, {6, 100}}}, -4, 2},
        {"long moves truncate toward zero", {{{-32768, 32767}, {1000, -1000}, {0, 1}}}, {{{2000000, 0}, {-5, 6}, {-1, 1}}}, 7, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        const uint32_t r = slot(2);
        show(2);
        for (uint32_t k = 0; k < 3; ++k) {
            h.write16(r + field::dir + 2 * k, static_cast<uint32_t>(c.dir[k].from));
            h.write16(r + field::dir_goal + 2 * k, static_cast<uint32_t>(c.dir[k].goal));
            h.write32(r + field::pos + 4 * k, static_cast<uint32_t>(c.pos[k].from));
            h.write16(r + field::pos_goal + 2 * k, static_cast<uint32_t>(c.pos[k].goal));
        }
        h.write16(r + field::dir_steps, static_cast<uint16_t>(c.steps));
        h.write16(r + field::pos_steps, static_cast<uint16_t>(c.steps));
        std::array<int32_t, 3> dir{}, pos{};
        for (uint32_t k = 0; k < 3; ++k) {
            dir[k] = static_cast<int16_t>(c.dir[k].from);
            pos[k] = c.pos[k].from;
        }
        int16_t n = c.steps;
        for (int call = 0; call < c.calls; ++call) {
            SCOPED_TRACE(call);
            run();
            if (n > 0) {
                std::array<int32_t, 3> dstep{}, pstep{};
                for (uint32_t k = 0; k < 3; ++k) {
                    dstep[k] = (static_cast<int16_t>(c.dir[k].goal) - dir[k]) / n;
                    pstep[k] = (static_cast<int16_t>(c.pos[k].goal) - pos[k]) / n;
                }
                for (uint32_t k = 0; k < 3; ++k) {
                    dir[k] = static_cast<int16_t>(dir[k] + dstep[k]);
                    pos[k] += pstep[k];
                }
                --n;
            }
            for (uint32_t k = 0; k < 3; ++k) {
                EXPECT_EQ(s16(r + field::dir + 2 * k), dir[k]) << "dir " << k;
                EXPECT_EQ(s32(r + field::pos + 4 * k), pos[k]) << "pos " << k;
            }
            EXPECT_EQ(s16(r + field::dir_steps), n);
            EXPECT_EQ(s16(r + field::pos_steps), n);
        }
        if (c.steps > 0) {
            for (uint32_t k = 0; k < 3; ++k) {
                EXPECT_EQ(s16(r + field::dir + 2 * k), static_cast<int16_t>(c.dir[k].goal)) << "on the goal";
                EXPECT_EQ(s32(r + field::pos + 4 * k), static_cast<int16_t>(c.pos[k].goal)) << "on the goal";
            }
        }
    }
}

TEST_F(ModelSlots, MovesOfTenOverThreeStepsGoThreeThreeFour) {
    const uint32_t r = slot(0);
    show(0);
    h.write16(r + field::dir_goal, 10);
    h.write16(r + field::dir_steps, 3);
    h.write16(r + field::pos_goal, static_cast<uint16_t>(-10));
    h.write16(r + field::pos_steps, 3);
    std::vector<int> dirs, poss;
    for (int i = 0; i < 4; ++i) {
        run();
        dirs.push_back(s16(r + field::dir));
        poss.push_back(s32(r + field::pos));
    }
    EXPECT_EQ(dirs, (std::vector<int>{3, 6, 10, 10}));
    EXPECT_EQ(poss, (std::vector<int>{-3, -6, -10, -10}));
}

TEST_F(ModelSlots, AnimationRunsToItsLastFrameThenLoopsTheFollowOnEntry) {
    struct Case {
        const char* what;
        uint16_t frame, anim, next;
        std::vector<std::pair<uint16_t, uint16_t>> shown;   // (anim, frame) after each call
    };
    const Case cases[] = {
        {"the last frame is shown, then the follow-on's first", 2, 0, 1,
         {{0, 3}, {1, 10}, {1, 11}, {1, 12}, {1, 10}, {1, 11}}},
        {"a follow-on entry that ends at once", 0, 0, 2, {{0, 1}, {0, 2}, {0, 3}, {2, 20}, {2, 20}}},
        {"the frame counts in 16 bits", 0xFFFF, 0, 1, {{0, 0}, {0, 1}}},
        {"a frame above 0x7FFF is past any last frame", 0x7FFF, 3, 0, {{0, 0}, {0, 1}}},
        {"a started animation is drawn from its first frame + 1", 10, 1, 1, {{1, 11}, {1, 12}, {1, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        const uint32_t r = slot(4);
        show(4);
        h.write16(r + field::frame, c.frame);
        h.write16(r + field::anim, c.anim);
        h.write16(r + field::next_anim, c.next);
        for (size_t i = 0; i < c.shown.size(); ++i) {
            SCOPED_TRACE(i);
            run();
            EXPECT_EQ(h.read16(r + field::anim), c.shown[i].first);
            EXPECT_EQ(h.read16(r + field::frame), c.shown[i].second);
            EXPECT_EQ(h.read16(r + field::next_anim), c.next) << "the follow-on stays";
        }
    }
}

TEST_F(ModelSlots, ShownSlotsAreTurnedAndDrawnInOrderHiddenOnesAreLeftAlone) {
    struct Case {
        uint16_t flags[5];
        uint32_t buffer;
    };
    const Case cases[] = {
        {{1, 0, 1, 0xFFFE, 0x8001}, 0},
        {{0, 0, 0, 0, 0}, 1},
        {{1, 1, 1, 1, 1}, 1},
    };
    for (const Case& c : cases) {
        reset();
        h.write32(kBufIndex, c.buffer);
        std::vector<uint32_t> shown;
        for (uint32_t i = 0; i < 5; ++i) {
            show(i, c.flags[i]);
            h.write16(slot(i) + field::dir, static_cast<uint16_t>(300 * i));   // a direction of its own
            h.write16(slot(i) + field::dir_steps, 2);
            h.write16(slot(i) + field::dir_goal, 1000);
            if (c.flags[i] & 1) shown.push_back(slot(i));
        }
        h.clear_records();
        scene->prepared.clear();
        scene->updated.clear();
        run();

        std::vector<uint32_t> expected_calls;
        for (size_t k = 0; k < shown.size(); ++k)
            expected_calls.insert(expected_calls.end(), {res_normalize_vector, res_make_model_matrix_b, res_prepare_model,
                                                         res_update_model, res_draw_model_b});
        EXPECT_EQ(h.call_sequence(), expected_calls);
        ASSERT_EQ(models->draws.size(), shown.size());
        for (size_t k = 0; k < shown.size(); ++k) {
            SCOPED_TRACE(k);
            const uint32_t r = shown[k];
            EXPECT_EQ(models->draws[k].ot, ot_entry(c.buffer, 0));
            EXPECT_EQ(models->draws[k].view, gv_model_view);
            EXPECT_EQ(models->draws[k].record, r);
            EXPECT_EQ(scene->prepared[k].record, r);
            EXPECT_EQ(scene->prepared[k].mode, 1u);
            EXPECT_EQ(scene->updated[k], r);
            // The matrix is made from the moved direction, normalised on the stack.
            const auto& mm = models->model_matrices[k];
            EXPECT_EQ(mm.matrix, h.read32(r + field::matrix));
            int32_t d[3] = {s16(r + field::dir), s16(r + field::dir + 2), s16(r + field::dir + 4)}, u[3];
            unit_vector(d, u);
            EXPECT_EQ(mm.dir[0], u[0]);
            EXPECT_EQ(mm.dir[1], u[1]);
            EXPECT_EQ(mm.dir[2], u[2]);
            EXPECT_EQ(h.calls_to(res_normalize_vector)[k].arg(0), r + field::dir);
        }
        for (uint32_t i = 0; i < 5; ++i) {
            if (c.flags[i] & 1) continue;
            EXPECT_TRUE(h.writes_in(slot(i), slot(i) + field::size).empty()) << "slot " << i << " is hidden";
        }
    }
}

TEST_F(ModelSlots, ExactlyFiveSlotsWhateverFollowsThem) {
    for (uint32_t i = 0; i < 6; ++i) {
        h.write16(slot(i) + field::flags, 1);
        h.write32(slot(i) + field::anim_table, kAnimTable);
        h.write16(slot(i) + field::dir_steps, 5);
        h.write16(slot(i) + field::dir_goal, 500);
    }
    h.clear_records();
    run();
    EXPECT_EQ(models->draws.size(), 5u);
    EXPECT_TRUE(h.writes_in(slot(5), slot(5) + field::size).empty()) << "the sixth block is not a slot";
}

TEST_F(ModelSlots, KeepsTheSavedRegisters) {
    show(1);
    for (unsigned r : {reg::s0, reg::s1, reg::s2, reg::s3}) h.set_reg(r, 0x5000 + r);
    run();
    for (unsigned r : {reg::s0, reg::s1, reg::s2, reg::s3}) EXPECT_EQ(h.reg(r), 0x5000 + r) << r;
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

}  // namespace
