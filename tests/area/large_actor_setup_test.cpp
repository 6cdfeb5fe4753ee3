// The large actor's set-up, wake test, wake point and defeat event.
#include <cstdint>

#include "tests/area/large_actor_fixture.h"

using namespace psxhost;

namespace {

class LargeSetup : public LargeActorTest {};

TEST_F(LargeSetup, SetUpWritesTheKindAndResetsTheWorkWords) {
    struct Case {
        uint32_t flags, flags_after;
        uint16_t spawn_param;
    };
    const Case cases[] = {
        {0xFFFFFFFF, 0xFDFFEFFF, 0},
        {0x00000000, 0x01202000, 1},
        {0x02001000, 0x01202000, 0x8000},
        {0x00000008, 0x01202008, 0xFFFF},
    };
    const uint32_t anims = svc->anim_table({{17, 40}, {50, 60}});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags << " spawn " << c.spawn_param);
        svc->calls.clear();
        h.clear_records();
        uint32_t a = svc->place(1, large_actor_root, {.state = 6, .anim_table = anims, .flags = c.flags});
        h.write16(a + actor_rec::spawn_param, c.spawn_param);
        h.write16(a + actor_rec::hit_class, 0x1234);
        h.write8(a + actor_rec::res_param2, 9);
        h.write8(a + actor_rec::anim, 1);
        h.write8(a + actor_rec::fx_link, 3);
        work(5, 6, 0, 8);
        EXPECT_EQ(h.call(large_setup, {a}), 0x5Au) << "v0 as the pool set-up left it";

        EXPECT_EQ(h.read32(a + actor_rec::flags), c.flags_after);
        EXPECT_EQ(h.read16(a + actor_rec::shadow_size), 250u);
        EXPECT_EQ(h.read16(a + actor_rec::turn_rate), 91u);
        EXPECT_EQ(h.read8(a + actor_rec::hit_timer), 20u);
        EXPECT_EQ(h.read16(a + actor_rec::radius), 200u);
        EXPECT_EQ(h.read16(a + actor_rec::height), 700u);
        EXPECT_EQ(h.read8(a + actor_rec::res_param1), 8u);
        EXPECT_EQ(h.read16(a + actor_rec::hit_class_b), 0xC000u);
        EXPECT_EQ(h.read16(a + actor_rec::hit_class), 0x1234u);
        EXPECT_EQ(h.read8(a + actor_rec::res_param2), 0u);
        EXPECT_EQ(h.read8(a + actor_rec::sound), 0xFFu);
        EXPECT_EQ(h.read8(a + actor_rec::state), 6u) << "the state stays as placed";
        EXPECT_EQ(h.read8(a + actor_rec::anim), 0u);
        EXPECT_EQ(h.read16(a + actor_rec::anim_frame), 17u);
        EXPECT_EQ(h.read8(a + actor_rec::fx_link), 0u);

        auto objects = svc->of(res_attach_actor_object);
        ASSERT_EQ(objects.size(), 2u);
        EXPECT_EQ((std::vector<uint32_t>{objects[0].args[1], objects[0].args[2], objects[1].args[1], objects[1].args[2]}),
                  (std::vector<uint32_t>{18, 309, 18, 302}));
        EXPECT_EQ(h.read32(a + actor_rec::attach), objects[0].v0);
        EXPECT_EQ(h.read32(a + actor_rec::attach_b), objects[1].v0);
        EXPECT_EQ((std::vector<uint32_t>{h.read32(ov_phase), h.read32(ov_charge_timer), h.read32(ov_hit_flag),
                                         h.read32(ov_charged_flag)}),
                  (std::vector<uint32_t>{0, 0, 1, 0}));

        std::vector<uint32_t> order;
        for (const CallRecord& r : h.calls()) order.push_back(r.pc);
        std::vector<uint32_t> want = {res_attach_actor_object, res_attach_actor_object,
                                      res_enter_actor_state};
        if (c.spawn_param) {
            want.push_back(res_actor_init_linked);
            want.push_back(res_actor_init_free);
        }
        want.push_back(fx_pool_setup);
        EXPECT_EQ(order, want);
        if (c.spawn_param) {
            EXPECT_EQ(h.calls_to(res_actor_init_linked)[0].arg(1), 0u);
            EXPECT_EQ(h.calls_to(res_actor_init_free)[0].arg(1), 1u);
        }
    }
}

TEST_F(LargeSetup, WakeTestNeedsTheStatusAndThePlayerNearHome) {
    struct Case {
        uint32_t on, b, near;
        bool asked, woke;
    };
    const Case cases[] = {
        {0, 0, 1, false, false},
        {1, 1, 1, false, false},
        {2, 0, 0, true, false},
        {1, 0, 1, true, true},
        {1, 0, 0xFFFFFFFF, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.on << c.b << c.near);
        svc->calls.clear();
        h.clear_records();
        status_on = c.on;
        status_b = c.b;
        svc->answers.clear();
        svc->answer(res_test_player_near, {c.near});
        work(0, 0, 1, 0);
        h.write32(ov_effect_point, 0);
        h.write16(ov_effect_point + 4, 0);
        uint32_t a = actor(1, 2, first(2) + 9);
        h.write32(a + actor_rec::pos, 0x12345);
        h.write32(a + actor_rec::pos + 4, static_cast<uint32_t>(-8));
        h.write32(a + actor_rec::pos + 8, 0x7FFF0010);
        h.write16(a + actor_rec::home, static_cast<uint16_t>(-5));
        h.write16(a + actor_rec::home + 4, 700);
        h.write16(a + actor_rec::range, 0x9000);
        h.call(large_wake_test, {a});

        auto near = h.calls_to(res_test_player_near);
        ASSERT_EQ(near.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(near[0].arg(0), 0xFFFFFFFBu);
            EXPECT_EQ(near[0].arg(1), 700u);
            EXPECT_EQ(near[0].arg(2), 0xFFFF9000u);
        }
        EXPECT_EQ(h.read8(a + actor_rec::state), c.woke ? 11u : 1u);
        EXPECT_EQ(timer_calls(), c.woke ? std::vector<int32_t>{60} : std::vector<int32_t>{});
        EXPECT_EQ(h.read32(ov_phase), c.woke ? 2u : 0u);
        const std::vector<int16_t> point = {sread16(ov_effect_point), sread16(ov_effect_point + 2),
                                            sread16(ov_effect_point + 4)};
        const std::vector<int16_t> want = c.woke ? std::vector<int16_t>{0x2345, -8, 0x10} : std::vector<int16_t>(3, 0);
        EXPECT_EQ(point, want);
        EXPECT_EQ(h.read8(a + actor_rec::anim), 2u) << "the animation is kept";
        EXPECT_EQ(h.read16(a + actor_rec::anim_frame), first(2) + 9u);
    }
}

TEST_F(LargeSetup, WakePointIsALeafOnV0AndV1) {
    uint32_t a = actor(1);
    h.write32(a + actor_rec::pos, 0xFFFF8001);
    h.write32(a + actor_rec::pos + 4, 0x10000);
    h.write32(a + actor_rec::pos + 8, 0x7FFF);
    h.set_reg(reg::a1, 0xA1);
    h.set_reg(reg::t0, 0x70);
    h.call(large_mark_wake_point, {a, 0xA1});
    EXPECT_EQ((std::vector<int16_t>{sread16(ov_effect_point), sread16(ov_effect_point + 2), sread16(ov_effect_point + 4)}),
              (std::vector<int16_t>{-32767, 0, 0x7FFF}));
    EXPECT_EQ(h.reg(reg::v0), ov_effect_point);
    EXPECT_EQ(h.reg(reg::a1), 0xA1u);
    EXPECT_EQ(h.reg(reg::t0), 0x70u);
    EXPECT_EQ(h.writes().size(), 3u);
}

TEST_F(LargeSetup, DefeatEventPassesOnlyItsOwnArgumentsAndReturnsTheAnswer) {
    h.stand_in_value(res_post_event, 0xCAFE, "res_post_event");
    EXPECT_EQ(h.call(large_defeat_event, {gv_actor_table, 0x77, 0x66, 0x55}), 0xCAFEu);
    auto ev = h.calls_to(res_post_event);
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ((std::vector<uint32_t>{ev[0].arg(0), ev[0].arg(1), ev[0].arg(2)}), (std::vector<uint32_t>{5, 1, 0}));
}

TEST_F(LargeSetup, SetUpBodyResumesAtThePlacementBlock) {
    expect_refused(0x80140AB0, 0x80140A18, 0x80140AB0);
    expect_refused(0x80140EF4, 0x80140EE0, 0x80140EF4);
    expect_refused(0x80140F74, 0x80140F5C, 0x80140F74);

    // With pc 0x80140B04 a wrapper runs that block: a1 := 0 and res_actor_init_linked with
    // the a0 it finds.
    h.set_reg(reg::a0, 0x800E6A44);
    h.set_reg(reg::a1, 0x99);
    h.cpu().pc = 0x80140B04;
    h.export_at(0x80140B2C)(&h.cpu());
    EXPECT_EQ(h.cpu().pc, res_actor_init_linked);
    EXPECT_EQ(h.reg(reg::a0), 0x800E6A44u);
    EXPECT_EQ(h.reg(reg::a1), 0u);
    EXPECT_EQ(h.reg(reg::ra), 0x80140B0Cu);
}

}  // namespace
