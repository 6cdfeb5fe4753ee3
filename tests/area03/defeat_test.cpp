// area03's defeat of a drop-in actor: the defeat start on its own, then whole defeats over
// real frames by the frame driver. The actor's root stands in for the stepped path of the
// breaking state: the defeat start once the stricken state is over, then every frame the
// debris step followed by the poll of the actor's timer, and the removal when it has run out.
// The fragments' matrix pointers are laid out as the overlay holds them.
#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "guest/area03/debris.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/resident/scene_draw_services.h"
#include "host/testing/gpu_packets.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/support/export_checks.h"

namespace psxhost {
namespace {

using area03::debris_rec;

constexpr uint32_t kMatrices = 0x801E8000;    // the fragments' matrix_rec, 32 bytes apart
constexpr uint32_t kRoot = 0x801E0000;        // the actor's root (a stand-in)
constexpr uint32_t kAfterStep = 0x801E0010;   // where the root goes on after the debris step
constexpr uint32_t kAfterPoll = 0x801E0020;   // ... and after its timer poll
constexpr uint8_t kStricken = 12, kBreaking = 13;

uint32_t rec(uint32_t i) { return area03::gv_debris + debris_rec::size * i; }

class Defeat : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/area03.so");
        svc = install_actor_services(h);
        for (uint32_t i = 0; i < area03::debris_count; ++i) {
            h.write32(rec(i) + debris_rec::matrix, kMatrices + 32 * i);
            write_matrix(h, kMatrices + 32 * i, MatrixValue{});
        }
    }
    int16_t s16(uint32_t a) { return static_cast<int16_t>(h.read16(a)); }
    int32_t s32(uint32_t a) { return static_cast<int32_t>(h.read32(a)); }
    std::vector<uint32_t> sounds() const {
        std::vector<uint32_t> s;
        for (const auto& c : svc->of(res_play_actor_sound)) s.push_back(c.args[1]);
        return s;
    }
    // An actor at (x, y, z) with its home at the same point, stricken (state 12) and put into
    // the frame driver's table with the stand-in root: the defeat start when it is stricken;
    // in state 13 the debris step, then res_run_actor_timer (actor, -1), and on 0
    // res_remove_actor (actor, 1). In state 13 the root keeps the actor in s0, as the kind's
    // root does, counts the steps after which s0 came back changed, and hands its caller's s0
    // back when it leaves.
    uint32_t stricken_actor(unsigned slot, int32_t x, int32_t y, int32_t z) {
        const uint32_t a = svc->place(slot, kRoot, {kStricken, x, y, z});
        h.write16(a + actor_rec::home, static_cast<uint16_t>(x));
        h.write16(a + actor_rec::home + 2, static_cast<uint16_t>(y));
        h.write16(a + actor_rec::home + 4, static_cast<uint16_t>(z));
        return a;
    }
    void install_root() {
        h.stand_in(kRoot, [this](Host& host) {
            const uint32_t a = host.arg(0);
            if (host.read8(a + actor_rec::state) != kBreaking) {
                host.jump(area03::defeat_start);
                return;
            }
            caller_s0 = host.reg(reg::s0);
            host.set_reg(reg::s0, a);
            return_to = host.reg(reg::ra);
            host.set_reg(reg::ra, kAfterStep);
            host.jump(area03::debris_step);
        }, "drop-in root");
        h.stand_in(kAfterStep, [this](Host& host) {
            steps[host.reg(reg::s0)]++;
            host.set_reg(reg::a0, host.reg(reg::s0));
            host.set_reg(reg::a1, 0xFFFFFFFF);
            host.set_reg(reg::ra, kAfterPoll);
            host.jump(res_run_actor_timer);
        }, "drop-in root: after the debris step");
        h.stand_in(kAfterPoll, [this](Host& host) {
            const uint32_t a = host.reg(reg::s0);
            host.set_reg(reg::s0, caller_s0);
            host.set_reg(reg::ra, return_to);
            if (host.reg(reg::v0) != 0) {
                host.jump(return_to);
                return;
            }
            host.set_reg(reg::a0, a);
            host.set_reg(reg::a1, 1);
            host.jump(res_remove_actor);
        }, "drop-in root: after the poll");
    }
    // The fragments whose marker the frame's ordering table holds.
    std::vector<uint32_t> drawn_now() {
        std::vector<uint32_t> d;
        for (const GpuPrim& p : walk_frame(h, h.read32(gv_main + main_rec::buf_index) & 1)) {
            d.push_back(0x80000000u | p.words.at(0));
        }
        std::sort(d.begin(), d.end());
        return d;
    }
    std::shared_ptr<ActorService> svc;
    uint32_t return_to = 0;
    uint32_t caller_s0 = 0;
    std::map<uint32_t, unsigned> steps;   // by actor: debris steps after which s0 was the actor
};

TEST_F(Defeat, ExportsTheDefeatStartWithItsResumes) {
    expect_exports(*h.modules().back(), {area03::defeat_start, {0x8013F86C, 0x8013F878, 0x8013F884, 0x8013F88C,
                                                                0x8013F898, 0x8013F8AC}});
}

// The defeat start puts the actor into state 13 before the burst runs, then arms the 60
// frames, enters the state, reports the defeat, plays sound 77 and spawns the effect at the
// actor's position halves, sign-extended.
TEST_F(Defeat, StartBreaksTheActorApart) {
    const uint32_t a = actor_slot(5);
    h.write8(a + actor_rec::state, kStricken);
    h.write8(a + actor_rec::res_param2, 0x31);
    h.write32(a + actor_rec::pos, 0x0001FF38);        // low half -200
    h.write32(a + actor_rec::pos + 4, 0xFFFF7FFF);    // 32767
    h.write32(a + actor_rec::pos + 8, 0x00008000);    // -32768
    h.set_reg(reg::s0, 0x5E5E0000);
    h.set_reg(reg::s1, 0x5E5E0001);
    h.call(area03::defeat_start, {a});
    EXPECT_EQ(h.reg(reg::s0), 0x5E5E0000u);
    EXPECT_EQ(h.reg(reg::s1), 0x5E5E0001u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);

    EXPECT_EQ(h.read8(a + actor_rec::state), kBreaking);
    EXPECT_EQ(h.read8(a + actor_rec::res_param2), 0u);
    EXPECT_EQ(h.read8(a + actor_rec::hit_count), 60u) << "the timer armed for 60 frames";
    EXPECT_EQ(sounds(), std::vector<uint32_t>{77});

    const std::vector<uint32_t> order = {area03::debris_burst, res_run_actor_timer, res_enter_actor_state,
                                         res_note_actor_defeat, res_play_actor_sound, res_spawn_effect_xyz};
    std::vector<uint32_t> seen;
    for (uint32_t pc : h.call_sequence()) {
        if (std::find(order.begin(), order.end(), pc) != order.end()) seen.push_back(pc);
    }
    EXPECT_EQ(seen, order);
    for (uint32_t pc : {area03::debris_burst, res_enter_actor_state, res_note_actor_defeat}) {
        ASSERT_EQ(h.calls_to(pc).size(), 1u);
        EXPECT_EQ(h.calls_to(pc)[0].arg(0), a);
    }
    const auto timer = h.calls_to(res_run_actor_timer).at(0);
    EXPECT_EQ(timer.arg(0), a);
    EXPECT_EQ(timer.arg(1), 60u);

    // The state is 13 when the burst is called; res_param2 is cleared before the state is entered.
    const auto state_writes = h.writes_in(a + actor_rec::state, a + actor_rec::state + 1);
    ASSERT_EQ(state_writes.size(), 1u);
    EXPECT_EQ(state_writes[0].value, kBreaking);
    EXPECT_LT(state_writes[0].seq, h.calls_to(area03::debris_burst)[0].seq);
    const auto param_writes = h.writes_in(a + actor_rec::res_param2, a + actor_rec::res_param2 + 1);
    ASSERT_EQ(param_writes.size(), 1u);
    EXPECT_GT(param_writes[0].seq, timer.seq);
    EXPECT_LT(param_writes[0].seq, h.calls_to(res_enter_actor_state)[0].seq);

    const auto fx = h.calls_to(res_spawn_effect_xyz);
    ASSERT_EQ(fx.size(), 1u);
    EXPECT_EQ(fx[0].arg(0), 0xFFFFFF38u);
    EXPECT_EQ(fx[0].arg(1), 0x00007FFFu);
    EXPECT_EQ(fx[0].arg(2), 0xFFFF8000u);

    for (uint32_t i = 0; i < area03::debris_count; ++i) EXPECT_EQ(h.read16(rec(i) + debris_rec::active), 1u) << i;
}

// A whole defeat: the stricken actor breaks apart in one frame, the seven fragments rise,
// fall and are drawn every frame until each lands below the home height, and once the 60
// frames of state 13 have run out the actor is removed and nothing moves the debris again.
TEST_F(Defeat, SevenFragmentsFlyFallAndLandOverRealFrames) {
    install_root();
    const uint32_t a = stricken_actor(2, 1500, -300, -2500);
    h.write16(gv_rand_seed, 0x4D2E);
    h.write16(gv_rand_seed2, 0x0913);

    svc->run_frame();                                 // frame 1: the defeat start
    EXPECT_EQ(h.read8(a + actor_rec::state), kBreaking);
    EXPECT_EQ(sounds(), std::vector<uint32_t>{77});
    EXPECT_TRUE(drawn_now().empty()) << "the burst draws nothing";

    // The launch, and the frame each fragment must land in: y += vel y, then vel y += 7,
    // until y passes the home height -300 (y grows downward).
    struct Flight {
        int32_t x, y, z;
        int16_t vx, vy, vz;
        unsigned lands = 0;
    };
    std::vector<Flight> f(area03::debris_count);
    for (uint32_t i = 0; i < f.size(); ++i) {
        f[i] = {s32(rec(i) + debris_rec::pos), s32(rec(i) + debris_rec::pos + 4), s32(rec(i) + debris_rec::pos + 8),
                s16(rec(i) + debris_rec::vel), s16(rec(i) + debris_rec::vel + 2), s16(rec(i) + debris_rec::vel + 4)};
        EXPECT_LE(f[i].y, -300);
        EXPECT_LT(f[i].vy, 0) << "every fragment starts upward";
        int32_t y = f[i].y, vy = f[i].vy;
        for (unsigned frame = 2; f[i].lands == 0; ++frame) {
            y += vy;
            vy += 7;
            if (y > -300) f[i].lands = frame;
        }
    }

    std::vector<unsigned> landed_in(f.size(), 0);
    for (unsigned frame = 2; frame <= 61; ++frame) {
        SCOPED_TRACE(frame);
        const size_t landings_before = svc->effects->spawned.size();
        svc->run_frame();
        std::vector<uint32_t> want;
        for (uint32_t i = 0; i < f.size(); ++i) {
            if (frame < f[i].lands) want.push_back(rec(i));
            if (frame == f[i].lands) {
                EXPECT_EQ(landed_in[i], 0u);
                landed_in[i] = frame;
            }
        }
        EXPECT_EQ(drawn_now(), want);
        for (size_t n = landings_before; n < svc->effects->spawned.size(); ++n) {
            const auto& e = svc->effects->spawned[n];
            if (e.kind != 0x102) continue;
            EXPECT_EQ(e.y, -350) << "50 above the home height";
        }
        EXPECT_EQ(h.read8(a + actor_rec::hit_count), 61u - frame);
    }
    for (uint32_t i = 0; i < f.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(h.read16(rec(i) + debris_rec::active), 0u);
        EXPECT_LT(f[i].lands, 61u) << "lands within the 60 frames";
        const int32_t flights = static_cast<int32_t>(f[i].lands) - 1;
        EXPECT_EQ(s32(rec(i) + debris_rec::pos), f[i].x + flights * f[i].vx);
        EXPECT_EQ(s32(rec(i) + debris_rec::pos + 8), f[i].z + flights * f[i].vz);
    }
    unsigned turned = 0;
    for (uint32_t i = 0; i < f.size(); ++i) {
        const MatrixValue m = read_matrix(h, kMatrices + 32 * i);
        if (!std::equal(m.m, m.m + 9, MatrixValue{}.m)) ++turned;
    }
    EXPECT_GT(turned, 0u) << "the fragments' own matrices were filled";
    size_t landings = 0, trails = 0;
    for (const auto& e : svc->effects->spawned) (e.kind == 0x102 ? landings : trails)++;
    EXPECT_EQ(landings, 7u);
    EXPECT_EQ(trails, svc->model_draws.size()) << "every drawn fragment trails";
    EXPECT_EQ(svc->stage->of(res_emit_at_point).size(), trails);
    const auto heard = sounds();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), 110u), 7);
    EXPECT_EQ(steps[a], 60u) << "the actor's s0 survives every debris step";

    ASSERT_EQ(svc->removed, std::vector<uint32_t>{a}) << "removed in frame 61";
    const size_t culls = svc->of(res_test_point_culled).size();
    svc->run_frames(3);
    EXPECT_EQ(steps[a], 60u);
    EXPECT_EQ(svc->of(res_test_point_culled).size(), culls);
}

// The table is one for every drop-in actor: a second defeat restarts the first one's
// fragments around the second actor, and while both actors are in state 13 each steps the
// whole table, so the fragments move twice a frame.
TEST_F(Defeat, TwoActorsShareOneTable) {
    install_root();
    const uint32_t first = stricken_actor(1, 0, -300, 0);
    svc->run_frame();
    svc->run_frame();
    ASSERT_GT(h.read16(rec(0) + debris_rec::active), 0u);
    const uint32_t second = stricken_actor(3, 20000, -300, 20000);
    svc->run_frame();                                 // the first steps, then the second breaks apart
    for (uint32_t i = 0; i < area03::debris_count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(s32(rec(i) + debris_rec::pos), 20000 - 128);
        EXPECT_EQ(s16(rec(i) + debris_rec::angles), 0) << "restarted";
    }
    const int32_t y0 = s32(rec(0) + debris_rec::pos + 4);
    const int16_t vy0 = s16(rec(0) + debris_rec::vel + 2);
    svc->run_frame();
    EXPECT_EQ(s32(rec(0) + debris_rec::pos + 4), y0 + vy0 + (vy0 + 7)) << "stepped by both actors";
    EXPECT_EQ(s16(rec(0) + debris_rec::vel + 2), vy0 + 14);
    EXPECT_EQ(steps[first], 3u);
    EXPECT_EQ(steps[second], 1u);
}

}  // namespace
}  // namespace psxhost
