// Two drop-in actors over real frames from area03's roots, every routine of the kind the
// module's own: set up hidden above their homes, woken in turn, dropping together, landing,
// attacking in turn, answering hits with the stream (whose shots the registered mover
// carries) or the volley, stricken, broken into seven fragments that land, and removed, the
// last removal posting event 15. The resident program's part is the host's actor library:
// its proximity test and landing test answer as the test scripts them, and the test lowers
// an actor's strength and moves a dropped actor onto its home as the resident program would.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "guest/area03/debris.h"
#include "guest/area03/shots.h"
#include "host/resident/scene_draw_services.h"
#include "host/resident/stage_services.h"
#include "tests/area03/dropin_fixture.h"

namespace area03test {
namespace {

constexpr uint32_t kMatrices = 0x801E8000;   // the fragments' matrix_rec, 32 bytes apart
constexpr uint32_t kShotMover = 0x8013F0CC;

class DropinFlow : public DropinTest {
protected:
    void SetUp() override {
        DropinTest::SetUp();
        for (uint32_t i = 0; i < area03::debris_count; ++i) {
            h.write32(area03::gv_debris + area03::debris_rec::size * i + area03::debris_rec::matrix, kMatrices + 32 * i);
            write_matrix(h, kMatrices + 32 * i, MatrixValue{});
        }
        // the attach points of both slots: the first 100 units to +x of the second
        for (uint32_t slot = 0; slot < attach_slot_count; ++slot) {
            const uint32_t a = gv_attach_slots + attach_slot_size * slot;
            const int16_t x = static_cast<int16_t>(3000 * slot);
            const int16_t pts[2][3] = {{static_cast<int16_t>(x + 50), -150, 0}, {static_cast<int16_t>(x - 50), -150, 0}};
            for (uint32_t p = 0; p < 2; ++p)
                for (uint32_t k = 0; k < 3; ++k)
                    h.write16(a + attach_point_rec::size * p + 2 * k, static_cast<uint16_t>(pts[p][k]));
        }
        h.write8(gv_spawn_count, 0);
        h.write32(gv_awake_count, 7);
        for (unsigned i = 0; i < 2; ++i) {
            const int16_t hx = static_cast<int16_t>(3000 * i);
            act[i] = svc->place(i, dropin_root, {.state = 0, .x = hx, .y = 0, .z = 0, .anim_table = anims, .flags = 0});
            h.write16(act[i] + actor_rec::home, static_cast<uint16_t>(hx));
        }
        set_player(1500, 0, 2000);   // 2500 from both on the ground plane
        svc->otherwise[res_test_player_near] = 0;
        svc->otherwise[res_test_actor_landed] = 0;
    }
    uint32_t st(unsigned i) { return h.read8(act[i] + actor_rec::state); }
    uint32_t an(unsigned i) { return h.read8(act[i] + actor_rec::anim); }
    // One frame; the states each actor passes are noted (a new entry when it changes).
    void step() {
        svc->run_frame();
        for (unsigned i = 0; i < 2; ++i) {
            if (!svc->live(i)) continue;
            if (seen[i].empty() || seen[i].back() != st(i)) seen[i].push_back(st(i));
        }
    }
    // Frames until `done` holds (at most `limit`); the frames run.
    unsigned until(const std::function<bool()>& done, unsigned limit) {
        unsigned n = 0;
        while (!done() && n < limit) {
            step();
            ++n;
        }
        EXPECT_TRUE(done()) << "not reached in " << limit << " frames";
        return n;
    }
    std::vector<uint32_t> sounds_of(uint32_t actor) const {
        std::vector<uint32_t> v;
        for (const auto& c : svc->of(res_play_actor_sound))
            if (c.args[0] == actor) v.push_back(c.args[1]);
        return v;
    }
    size_t count_of(const std::vector<uint32_t>& v, uint32_t x) const {
        size_t n = 0;
        for (uint32_t y : v) n += y == x;
        return n;
    }
    // The live shots: (index, life, x) of each record with a non-zero life.
    psxhost::Recorded<uint32_t> live_shots() {
        psxhost::Recorded<uint32_t> v{"the live shots"};
        for (uint32_t i = 0; i < shot_count; ++i)
            if (h.read8(gv_shots + shot_rec::size * i + shot_rec::life) != 0) v.push_back(i);
        return v;
    }
    uint32_t act[2] = {};
    std::vector<uint32_t> seen[2];
};

TEST_F(DropinFlow, TwoActorsWakeDropFightAndBreakApart) {
    // ---- set up, hidden 3000 above home ----
    step();
    EXPECT_EQ(h.read8(gv_spawn_count), 2u);
    EXPECT_EQ(h.read32(gv_awake_count), 0u);
    for (unsigned i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(st(i), 1u);
        EXPECT_EQ(h.read32(act[i] + actor_rec::pos + 4), static_cast<uint32_t>(-3000));
        EXPECT_EQ(h.read32(act[i] + actor_rec::attach), gv_attach_slots + attach_slot_size * i);
    }
    EXPECT_EQ(svc->registered, (std::vector<uint32_t>{kShotMover}));

    // ---- the first wakes and waits for the second ----
    svc->answer(res_test_player_near, {1, 0});
    step();
    EXPECT_EQ(st(0), 2u);
    EXPECT_EQ(st(1), 1u);
    EXPECT_EQ(h.read32(gv_awake_count), 1u);
    step();
    step();
    EXPECT_EQ(st(0), 2u) << "waits while the other has not woken";
    svc->answer(res_test_player_near, {1});
    step();
    EXPECT_EQ(st(1), 2u);
    EXPECT_EQ(h.read32(gv_awake_count), 2u);
    step();
    EXPECT_EQ(st(0), 3u);
    EXPECT_EQ(st(1), 3u) << "the group drops together";
    EXPECT_EQ(svc->of(res_apply_actor_param).size(), 2u);

    // ---- falling, then landing on the home points ----
    step();
    step();
    EXPECT_EQ(h.read16(act[0] + actor_rec::vel + 2), 14u) << "7 a frame";
    for (unsigned i = 0; i < 2; ++i) h.write32(act[i] + actor_rec::pos + 4, static_cast<uint32_t>(-10));
    svc->otherwise[res_test_actor_landed] = 1;
    step();
    for (unsigned i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(st(i), 5u);
        EXPECT_EQ(sounds_of(act[i]), (std::vector<uint32_t>{0x4B, 0x8D}));
    }
    EXPECT_EQ(svc->stage->of(res_emit_effect).size(), 2u) << "the landing effects";

    // ---- attacks in turn: the volley first, then the wind-up and the main attack ----
    until([&] { return st(0) == 8 && st(1) == 8; }, 200);
    for (unsigned i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const std::vector<uint32_t> want = {1, 2, 3, 5, 4, 9, 11, 6, 7, 8};
        EXPECT_EQ(seen[i], want);
        EXPECT_EQ(h.read8(act[i] + actor_rec::res_param2), 12u);
        EXPECT_GE(count_of(sounds_of(act[i]), 88), 1u) << "the volley's sound";
    }
    EXPECT_FALSE(svc->spheres.empty()) << "contact spheres while fighting";

    // ---- hits: the near one answered by the stream, the far one by the volley ----
    until([&] { return st(0) == 11 && st(1) == 11; }, 40);
    svc->answer(res_test_player_near, {1, 0});
    svc->report(act[0], {.hit = true});
    svc->report(act[1], {.hit = true});
    step();
    EXPECT_EQ(st(0), 10u);
    EXPECT_EQ(an(0), 5u);
    EXPECT_EQ(st(1), 9u);
    EXPECT_EQ(an(1), 8u);
    ASSERT_EQ(svc->of(res_start_loop_sound).size(), 1u);
    EXPECT_EQ(svc->of(res_start_loop_sound)[0].args[0], 0x7065u);
    // the stream's shots, carried by the registered mover
    ASSERT_FALSE(live_shots().empty());
    const uint32_t shot = gv_shots + shot_rec::size * live_shots().front();
    const int16_t x0 = static_cast<int16_t>(h.read16(shot + shot_rec::pos));
    const int16_t vx = static_cast<int16_t>(h.read16(shot + shot_rec::vel));
    const uint32_t life0 = h.read8(shot + shot_rec::life);
    EXPECT_GT(vx, 0) << "away from the second attach point";
    step();
    EXPECT_EQ(static_cast<int16_t>(h.read16(shot + shot_rec::pos)), static_cast<int16_t>(x0 + vx));
    EXPECT_EQ(h.read8(shot + shot_rec::life), life0 - 1);
    until([&] { return st(0) == 11; }, 40);
    EXPECT_EQ(an(0), 7u);
    EXPECT_EQ(svc->of(res_stop_loop_sound).size(), 1u) << "the stream's sound ends with it";

    // ---- stagger and defeat of the first: seven fragments land, removed, no event ----
    h.write8(act[0] + actor_rec::hit_timer, 0);
    svc->report(act[0], {.hit = true});
    step();
    EXPECT_EQ(st(0), 12u);
    until([&] { return st(0) == 13; }, 40);
    EXPECT_EQ(h.read8(act[0] + actor_rec::res_param2), 0u);
    for (uint32_t i = 0; i < area03::debris_count; ++i)
        EXPECT_EQ(h.read16(area03::gv_debris + area03::debris_rec::size * i + area03::debris_rec::active), 1u);
    until([&] { return !svc->live(0); }, 70);
    EXPECT_EQ(count_of(sounds_of(act[0]), 110), 7u) << "each fragment lands once";
    for (uint32_t i = 0; i < area03::debris_count; ++i)
        EXPECT_EQ(h.read16(area03::gv_debris + area03::debris_rec::size * i + area03::debris_rec::active), 0u);
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{act[0]}));
    EXPECT_EQ(h.read32(gv_awake_count), 1u);
    EXPECT_TRUE(svc->stage->of(res_post_event).empty());

    // ---- the last one: event 15 with its removal ----
    h.write8(act[1] + actor_rec::hit_timer, 0);
    svc->report(act[1], {.hit = true});
    step();
    EXPECT_EQ(st(1), 12u);
    until([&] { return !svc->live(1); }, 120);
    EXPECT_EQ(count_of(sounds_of(act[1]), 110), 7u);
    EXPECT_EQ(svc->removed, (std::vector<uint32_t>{act[0], act[1]}));
    EXPECT_EQ(h.read32(gv_awake_count), 0u);
    const auto events = svc->stage->of(res_post_event);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].args[0], 15u);
    EXPECT_EQ(events[0].args[1], 30u);
    EXPECT_EQ(events[0].args[2], 0u);
}

}  // namespace
}  // namespace area03test
