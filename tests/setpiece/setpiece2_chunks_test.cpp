// setpiece2's chunk step and draw (guest 0x8013DF68): the three modes of a thrown chunk
// (launch damping, aim at the player, dash), its bursts at the burst level, by time and on
// contact, the one scene query, the trail on odd timers, the body it asks for and its draw.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/resident/model_draw_services.h"
#include "host/resident/resident.h"
#include "tests/setpiece/setpiece2_fixture.h"

namespace sp2test {
namespace {

constexpr uint32_t kChunks = 0x8013DF68, kBodyRequest = 0x8013D500, kSceneQuery = 0x8013DB04;
constexpr uint32_t kChunkModel = 0x800F4C40;
constexpr uint32_t kOt0 = gv_main + main_rec::buf + frame_buf_rec::ot;
constexpr int16_t kBurstY = -0x1020;
using C = sp2_chunk_rec;
const uint32_t kOwner = sp2_main_object;
const uint32_t kQueryDone = sp2_ctrl + sp2_ctrl_rec::query_done;

class Stage2Chunks : public Stage2Test {
protected:
    void SetUp() override {
        Stage2Test::SetUp();
        install_3d_services(h);
        models = install_model_draw_services(h);
        for (uint32_t i = 0; i < sp2_chunk_count; ++i) h.fill(sp2_chunk(i), C::size, 0);
        for (uint32_t i = 0; i < 4; ++i) h.write32(sp2_chunk_scale + 4 * i, i < 3 ? 0x2000 : 0x55);
        h.write8(kQueryDone, 1);
        put_player(0, 0, 0);
    }
    void chunk(uint32_t i, uint8_t mode, uint8_t timer, const Xyz& pos, const Xyz& vel, uint32_t body = 0) {
        const uint32_t c = sp2_chunk(i);
        h.write32(c + C::body, body);
        put(c + C::pos, pos);
        h.write8(c + C::state, 1);
        h.write8(c + C::timer, timer);
        put(c + C::vel, vel);
        h.write8(c + C::mode, mode);
    }
    void step() {
        h.clear_records();
        sp->calls.clear();
        fx->spawned.clear();
        audio->played.clear();
        bodies->queries.clear();
        models->draws.clear();
        models->draw_matrices.clear();
        h.call(kChunks, {kOwner});
    }
    uint8_t mode(uint32_t i) { return h.read8(sp2_chunk(i) + C::mode); }
    uint8_t timer(uint32_t i) { return h.read8(sp2_chunk(i) + C::timer); }
    std::vector<uint32_t> effect_kinds() const {
        std::vector<uint32_t> k;
        for (const auto& e : fx->spawned) k.push_back(e.kind);
        return k;
    }
    std::shared_ptr<ModelDrawService> models;
};

TEST_F(Stage2Chunks, NoChunkInUseCostsNothing) {
    step();
    EXPECT_TRUE(h.call_sequence().empty());
    EXPECT_TRUE(h.writes_in(0x80000000, kDefaultStackTop - 128).empty());
}

TEST_F(Stage2Chunks, TheLaunchDampsTowardZero) {
    struct Case {
        Xyz vel, damped;
    };
    const Case cases[] = {
        {{16, 16, 16}, {14, 12, 14}},
        {{-1, -1, -1}, {0, 0, 0}},
        {{-9, -5, -9}, {-7, -3, -7}},
        {{-32768, 32767, 100}, {-28672, 24575, 87}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vel);
        chunk(3, sp2_chunk_launch, 10, {0, -6000, 0}, c.vel);
        step();
        EXPECT_EQ(get(sp2_chunk(3) + C::vel), c.damped);
        EXPECT_EQ(get(sp2_chunk(3) + C::pos), (Xyz{c.damped.x, static_cast<int16_t>(-6000 + c.damped.y), c.damped.z}));
        EXPECT_EQ(mode(3), sp2_chunk_launch);
    }
}

TEST_F(Stage2Chunks, TheTrailFollowsTheOddTimersOfTheLaunchAndTheAim) {
    put_player(5000, -6000, 0);
    chunk(0, sp2_chunk_launch, 16, {0, -6000, 0}, {0, 0, 0});
    psxhost::Recorded<int> trails{"the trails of the frames"}, timers{"the timers of the frames"};
    for (int frame = 0; frame < 36; ++frame) {
        step();
        timers.push_back(timer(0));
        const std::vector<uint32_t> kinds = effect_kinds();
        trails.push_back(static_cast<int>(std::count(kinds.begin(), kinds.end(), 5u)));
    }
    // Launch 15..0 (0 reloads to 18 for the aim), aim 17..0 (0 reloads to 180 for the dash).
    for (int f = 0; f < 36; ++f) {
        const int t = f < 15 ? 15 - f : f == 15 ? 18 : f < 33 ? 33 - f : f == 33 ? 180 : 213 - f;
        EXPECT_EQ(timers[f], t) << f;
        EXPECT_EQ(trails[f], t % 2) << f;
    }
}

TEST_F(Stage2Chunks, TheAimHomesAt256thsAndTheDashFliesAt128ths) {
    struct Case {
        Xyz to_player;
        Xyz aim, dash;
    };
    const Case cases[] = {
        {{3000, 0, 0}, {16, 0, 0}, {32, 0, 0}},
        {{-3000, 0, 0}, {-16, 0, 0}, {-32, 0, 0}},
        {{300, 0, -400}, {9, 0, -12}, {19, 0, -25}},     // (2457, 0, -3276): quotients toward zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to_player);
        chunk(5, sp2_chunk_aim, 2, {1000, -6000, 1000}, {0, 0, 0});
        put_player(1000 + c.to_player.x, -6000 + c.to_player.y, 1000 + c.to_player.z);
        step();
        EXPECT_EQ(get(sp2_chunk(5) + C::vel), c.aim);
        EXPECT_EQ(mode(5), sp2_chunk_aim);
        EXPECT_EQ(effect_kinds(), (std::vector<uint32_t>{5})) << "timer 1: a trail";
        const CallRecord n = h.calls_to(res_normalize_vector).at(0);
        EXPECT_EQ(n.arg(0), n.sp + 0x30);
        EXPECT_EQ(n.arg(1), n.sp + 0x30);
        const Xyz at = get(sp2_chunk(5) + C::pos);
        put_player(at.x + c.to_player.x, at.y + c.to_player.y, at.z + c.to_player.z);
        step();                                          // timer 1 -> 0: the dash
        EXPECT_EQ(get(sp2_chunk(5) + C::vel), c.dash);
        EXPECT_EQ(mode(5), sp2_chunk_dash);
        EXPECT_EQ(timer(5), 180u);
        EXPECT_EQ(effect_kinds(), (std::vector<uint32_t>{0x27}));
        EXPECT_EQ(fx->spawned[0].point, sp2_chunk(5) + C::pos);
        EXPECT_EQ(get(sp2_chunk(5) + C::pos),
                  (Xyz{static_cast<int16_t>(at.x + c.dash.x), at.y, static_cast<int16_t>(at.z + c.dash.z)}))
            << "it moves at the dash speed in the same frame";
    }
}

TEST_F(Stage2Chunks, ADashingChunkBurstsByTimeLevelOrContact) {
    constexpr uint32_t kBody = 0x80182000;
    struct Case {
        const char* what;
        uint8_t timer;
        int16_t y;
        uint32_t body, kind;
        bool bursts;
    };
    const Case cases[] = {
        {"time runs out", 1, -6000, 0, 0, true},
        {"time left", 2, -6000, 0, 0, false},
        {"at the burst level", 50, kBurstY, 0, 0, true},
        {"just above it", 50, kBurstY - 1, 0, 0, false},
        {"below it", 50, 100, 0, 0, true},
        {"touched (6)", 50, -6000, kBody, 6, true},
        {"shot (10)", 50, -6000, kBody, 10, true},
        {"hit (11)", 50, -6000, kBody, 11, true},
        {"another kind (5)", 50, -6000, kBody, 5, false},
        {"another kind (12)", 50, -6000, kBody, 12, false},
        {"no body, a stale kind", 50, -6000, 0, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.write32(kBody + body_rec::link, c.kind << 28 | 0x123);
        chunk(2, sp2_chunk_dash, c.timer, {700, c.y, -800}, {3, 5, -7}, c.body);
        step();
        EXPECT_EQ(h.read8(sp2_chunk(2) + C::state), c.bursts ? 0u : 1u);
        if (c.bursts) {
            EXPECT_EQ(get(sp2_chunk(2) + C::pos), (Xyz{700, kBurstY, -800})) << "not moved after the burst";
            EXPECT_EQ(fx->spawned, (std::vector<EffectService::Effect>{{0x102, 700, kBurstY, -800}}));
            EXPECT_EQ(sp->of(res_shake_camera).at(0).args[0], 0u);
            EXPECT_EQ(audio->played, (std::vector<uint32_t>{0x4D}));
            EXPECT_TRUE(h.calls_to(kBodyRequest).empty());
            EXPECT_TRUE(models->draws.empty());
            EXPECT_EQ(h.read32(sp2_chunk(2) + C::body), c.body) << "the body word keeps its value";
        } else {
            EXPECT_EQ(get(sp2_chunk(2) + C::pos), (Xyz{703, static_cast<int16_t>(c.y + 5), -807}));
            EXPECT_EQ(models->draws.size(), 1u);
        }
    }
}

TEST_F(Stage2Chunks, ABurstMakesTheSceneQueryOnceWhenTheDrawAllows) {
    struct Case {
        uint8_t done;
        uint8_t high;          // upper byte of the drawn seed
        bool queried;
    };
    const Case cases[] = {{0, 0x00, true}, {0, 0x01, false}, {0, 0xFE, true}, {1, 0x00, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.done) << " " << int(c.high));
        h.write8(kQueryDone, c.done);
        const uint16_t s = seed_giving(1, c.high);
        set_seed(s);
        chunk(1, sp2_chunk_dash, 1, {10, -6000, 20}, {0, 0, 0});
        step();
        EXPECT_EQ(seed(), c.done ? s : advance(s));
        EXPECT_EQ(h.calls_to(kSceneQuery).size(), c.queried ? 1u : 0u);
        if (c.queried) {
            EXPECT_EQ(h.calls_to(kSceneQuery)[0].arg(0), sp2_chunk(1) + C::pos);
        }
        EXPECT_EQ(h.read8(kQueryDone), c.done || c.queried ? 1u : 0u);
    }
}

TEST_F(Stage2Chunks, AnotherModeOnlyMovesAndItsTimerWraps) {
    chunk(6, 3, 0, {1, 2, 3}, {10, 20, 30});
    step();
    EXPECT_EQ(timer(6), 255u);
    EXPECT_EQ(get(sp2_chunk(6) + C::pos), (Xyz{11, 22, 33}));
    EXPECT_EQ(effect_kinds(), (std::vector<uint32_t>{5}));
    EXPECT_EQ(h.calls_to(kBodyRequest).size(), 1u);
}

TEST_F(Stage2Chunks, EveryChunkInUseAsksForItsBodyAndIsDrawnAlongItsVelocity) {
    h.write32(gv_main + main_rec::buf_index, 1);
    chunk(7, sp2_chunk_launch, 9, {100, -5000, 200}, {80, 0, 0});
    chunk(4, sp2_chunk_launch, 9, {-100, -4500, -200}, {0, 0, -80});
    step();
    const auto requests = h.calls_to(kBodyRequest);
    ASSERT_EQ(requests.size(), 2u);
    for (unsigned k = 0; k < 2; ++k) {
        const uint32_t entry = sp2_chunk(k == 0 ? 7 : 4);
        EXPECT_EQ((std::vector<uint32_t>{requests[k].arg(0), requests[k].arg(1), requests[k].arg(2), requests[k].arg(3)}),
                  (std::vector<uint32_t>{entry, kOwner, 0x50, 0x200}));
    }
    // Drawn from entry 7 down, each at its moved point.
    const auto shadows = sp->of(res_draw_shadow);
    ASSERT_EQ(shadows.size(), 2u);
    EXPECT_EQ(shadows[0].points[0], (StageService::Point{170, -5000, 200}));
    EXPECT_EQ(shadows[1].points[0], (StageService::Point{-100, -4500, -270}));
    EXPECT_EQ((std::vector<uint32_t>{shadows[0].args[1], shadows[0].args[2], shadows[0].args[3]}),
              (std::vector<uint32_t>{static_cast<uint32_t>(-0x1010), 0x80, 0}));
    const uint32_t sp_frame = shadows[0].args[0] - 0x38;
    EXPECT_EQ(h.read32(sp_frame + 0x38 + 12), 0u) << "the shadow point's fourth word is 0";
    ASSERT_EQ(models->draw_matrices.size(), 2u);
    EXPECT_EQ(models->draw_matrices[0].record, kChunkModel);
    EXPECT_EQ(models->draw_matrices[0].view, gv_model_view);
    EXPECT_EQ(models->draw_matrices[0].m.t[0], 170);
    EXPECT_EQ(models->draw_matrices[0].m.t[1], -5000);
    EXPECT_EQ(models->draw_matrices[1].m.t[2], -270);
    ASSERT_EQ(models->draws.size(), 2u);
    EXPECT_EQ(models->draws[0].ot, kOt0 + frame_buf_rec::size);
    EXPECT_EQ(models->draws[0].view, gv_model_view);
    EXPECT_EQ(models->draws[0].record, kChunkModel);
    std::vector<uint32_t> oriented;
    for (const CallRecord& c : h.calls_to(res_make_model_matrix)) oriented.push_back(c.arg(0));
    EXPECT_EQ(oriented, (std::vector<uint32_t>{sp2_chunk(7) + C::vel, sp2_chunk(4) + C::vel}));
    for (const CallRecord& c : h.calls_to(res_scale_matrix)) {
        EXPECT_EQ(h.read32(c.arg(1)), 0x2000u);
        EXPECT_EQ(h.read32(c.arg(1) + 12), 0x55u) << "all four words are copied";
    }
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(Stage2Chunks, ResumesAfterTheLastDraw) {
    h.set_reg(reg::s1, 0);
    resume(0x8013E428, 128, 0x78);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

}  // namespace
}  // namespace sp2test
