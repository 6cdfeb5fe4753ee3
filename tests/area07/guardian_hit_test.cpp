// The guardian's hit reaction, with its exports.
#include "tests/area07/guardian_fx_fixture.h"
#include "tests/support/export_checks.h"

namespace area07test {
namespace {

using namespace area07;
using Point = psxhost::ActorService::Point;

constexpr uint32_t kBody = 0x801E4000;               // the body that hit, id 0x123

class GuardianHit : public GuardianFxTest {
protected:
    void SetUp() override {
        GuardianFxTest::SetUp();
        svc->stage->named_bodies[0x123] = kBody;
        set_anims({{0, 0}, {12, 20}, {30, 40}});
    }
    void hit(uint32_t link, uint8_t hit_timer, uint8_t state) {
        h.write32(guardian + actor_rec::link, link);
        h.write8(guardian + actor_rec::hit_timer, hit_timer);
        h.write8(guardian + actor_rec::state, state);
    }
    void body_at(int32_t x, int32_t y, int32_t z) {
        h.write32(kBody + body_rec::pos, static_cast<uint32_t>(x));
        h.write32(kBody + body_rec::pos + 4, static_cast<uint32_t>(y));
        h.write32(kBody + body_rec::pos + 8, static_cast<uint32_t>(z));
    }
    void player_at(int32_t x, int32_t z) {
        h.write32(gv_player + actor_rec::pos, static_cast<uint32_t>(x));
        h.write32(gv_player + actor_rec::pos + 8, static_cast<uint32_t>(z));
    }
};

// No hit kind, no hit_timer or the recoil jump: nothing asked, nothing written.
TEST_F(GuardianHit, IgnoredWithoutAHitToTake) {
    struct Case {
        uint32_t link;
        uint8_t hit_timer, state;
    };
    const Case cases[] = {{0xA0000123, 5, 4}, {0xC0000123, 5, 4}, {0x00000123, 5, 4}, {0xB0000123, 0, 4},
                          {0xB0000123, 5, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.link << " " << int{c.hit_timer} << " " << int{c.state});
        forget();
        hit(c.link, c.hit_timer, c.state);
        call_keeping(hit_reaction);
        EXPECT_TRUE(callees().empty());
        EXPECT_TRUE(h.writes_in(guardian, guardian + actor_rec::size).empty());
    }
}

// Kind 2, or the cone test answering 0: the sound and the burst toward the body, the
// guardian untouched; a kind-2 body is not put to the cone test.
TEST_F(GuardianHit, TurnedAsideByTheBodyKindOrTheCone) {
    struct Case {
        uint32_t kind;
        uint32_t in_view;
        bool asks_view;
        int32_t bx, by, bz;
        int32_t gx, gy, gz;
        Point burst;
    };
    const Case cases[] = {
        {2, 1, false, 1100, -300, 900, 1000, -200, 1000, {100, 100, -100}},
        {0, 0, true, 1100, -300, 900, 1000, -200, 1000, {100, 100, -100}},
        {5, 0, true, 0x7FFF, 0, -0x8000, -0x7FFF, 0, 0x7FFF, {-2, 0, 1}},   // differences wrap in 16 bits
        {2, 0, false, 0x00010005, 0x00020000, 0, 5, 7, 0x00030000, {0, 7, 0}},   // low halves only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " view " << c.in_view);
        forget();
        svc->answers.clear();
        hit(0xB0000000 | 0x5123, 3, 4);                // bits 12-27 beside the id are ignored
        svc->stage->body_kind = [k = c.kind](uint32_t id) { return id == 0x123 ? k : 99u; };
        svc->answer(res_test_other_in_view, {c.in_view});
        body_at(c.bx, c.by, c.bz);
        set_pos(c.gx, c.gy, c.gz);
        call_keeping(hit_reaction);
        EXPECT_EQ(h.calls_to(res_find_body).at(0).a[0], 0x123u);
        EXPECT_EQ(h.calls_to(res_get_body_kind).at(0).a[0], 0x123u);
        const auto view = svc->of(res_test_other_in_view);
        ASSERT_EQ(view.size(), c.asks_view ? 1u : 0u);
        if (c.asks_view) {
            EXPECT_EQ(view[0].args[0], guardian);
            EXPECT_EQ(view[0].args[1], 0xB4u);
            EXPECT_EQ(view[0].args[2], 0u);
            EXPECT_EQ(view[0].args[3], 0u);
        }
        EXPECT_EQ(svc->audio->played, (std::vector<uint32_t>{0x67}));
        const auto burst = svc->of(res_spawn_actor_burst_b);
        ASSERT_EQ(burst.size(), 1u);
        EXPECT_EQ(burst[0].args[0], guardian);
        EXPECT_EQ(burst[0].points.at(0), c.burst);
        EXPECT_TRUE(h.writes_in(guardian, guardian + actor_rec::size).empty());
    }
}

// The guardian takes the hit: recoil (state 20, anim2 from its first frame) or, with no
// hit_timer left after the resident calls, dying (state 5, 30-frame timer, no suspension);
// then the heading turned at once away from the player.
TEST_F(GuardianHit, TakesTheHitRecoilingOrDying) {
    struct Case {
        uint8_t timer_after;  // hit_timer as the resident calls leave it
        int32_t gx, gz, px, pz;
        int16_t dx, dz;
    };
    const Case cases[] = {
        {4, 1000, 2000, 1500, 1000, -500, 1000},
        {0, 1000, 2000, 1500, 1000, -500, 1000},
        {1, -0x7FFF, 0x7FFF, 0x7FFF, -0x7FFF, 2, -2},      // wraps in 16 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.timer_after});
        forget();
        hit(0xB0000123, 7, 9);
        h.write8(guardian + actor_rec::anim2, 2);
        h.write8(guardian + actor_rec::anim, 1);
        h.write8(guardian + actor_rec::timer, 50);
        h.write8(guardian + actor_rec::suspend, 1);
        h.write8(guardian + actor_rec::sound, 3);
        set16(guardian + actor_rec::turn_rate, 1);
        set_pos(c.gx, 0, c.gz);
        player_at(c.px, c.pz);
        svc->answer(res_test_other_in_view, {1});
        const uint8_t left = c.timer_after;
        h.stand_in(res_reset_actor_action, [this, left](psxhost::Host& host) {
            host.write8(guardian + actor_rec::hit_timer, left);   // the resident program lowers it
            host.ret(0);
        }, "res_reset_actor_action");
        call_keeping(hit_reaction);
        EXPECT_EQ(h.read8(guardian + actor_rec::timer), 0u);
        EXPECT_EQ(get16(guardian + actor_rec::turn_rate), 0x5B);
        EXPECT_EQ(h.read8(guardian + actor_rec::sound), 0xFFu) << "the looping sound stopped";
        const bool dying = left == 0;
        std::vector<uint32_t> want{res_find_body, res_get_body_kind, res_test_other_in_view, res_return_actor_idle,
                                   res_reset_actor_action, loop_sound_stop, res_stop_loop_sound};
        if (dying) want.push_back(res_run_actor_timer);
        want.push_back(res_turn_actor_toward);
        EXPECT_EQ(callees(), want);
        if (dying) {
            EXPECT_EQ(h.read8(guardian + actor_rec::state), 5u);
            EXPECT_EQ(h.calls_to(res_run_actor_timer).at(0).a[1], 30u);
            EXPECT_EQ(h.read8(guardian + actor_rec::suspend), 0u);
            EXPECT_EQ(h.read8(guardian + actor_rec::anim), 1u);
        } else {
            EXPECT_EQ(h.read8(guardian + actor_rec::state), 20u);
            EXPECT_EQ(h.read8(guardian + actor_rec::anim), 2u);
            EXPECT_EQ(h.read8(guardian + actor_rec::anim_prev), 2u);
            EXPECT_EQ(h.read16(guardian + actor_rec::anim_frame), 30u);
            EXPECT_EQ(h.read8(guardian + actor_rec::suspend), 1u) << "only the dying branch clears it";
        }
        const auto turn = svc->of(res_turn_actor_toward);
        ASSERT_EQ(turn.size(), 1u);
        EXPECT_EQ(turn[0].args[1], static_cast<uint32_t>(int32_t{c.dx}));
        EXPECT_EQ(turn[0].args[2], static_cast<uint32_t>(int32_t{c.dz}));
        EXPECT_EQ(turn[0].args[3], 0u);
        EXPECT_EQ(turn[0].args[4], 0x1000u);
        EXPECT_EQ(h.read32(guardian + actor_rec::link), 0xB0000123u) << "the link word is not written";
        EXPECT_TRUE(svc->audio->played.empty());
    }
}

TEST_F(GuardianHit, ExportsTheRoutineWithItsResumes) {
    psxhost::expect_exports(*module, {hit_reaction, {0x8013F508, 0x8013F518, 0x8013F534, 0x8013F54C, 0x8013F554,
                                                     0x8013F55C, 0x8013F5B0, 0x8013F5F8, 0x8013F608, 0x8013F64C}});
}

}  // namespace
}  // namespace area07test
