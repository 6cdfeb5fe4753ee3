// area04's large actors, their parts beside the update routines: body slot and shadow,
// random heading and effect bursts, the two set-ups, the release check and teardown, the two
// hit responses and the two body upkeeps.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/area04/large_fixture.h"
#include "tests/support/export_checks.h"
#include "tests/support/seed_draws.h"

namespace area04test {
namespace {

using Point = ActorService::Point;

class LargeParts : public LargeTest {
protected:
    uint32_t seed() { return h.read16(gv_rand_seed); }
};

TEST_F(LargeParts, ExportsTheRoutinesWithTheirReturnPoints) {
    expect_exports(*module, {sentry_bursts, {0x8013EBFC, 0x8013EC4C, 0x8013EC74}});
    expect_exports(*module, {large_shadow, {0x8013ECC8, 0x8013ECE4}});
    expect_exports(*module, {sentry_upkeep, {0x8013EDB4, 0x8013EDC0, 0x8013EE0C}});
    expect_exports(*module, {sentry_hit, {0x8013EE98, 0x8013EEA4, 0x8013EEB0, 0x8013EF64, 0x8013EF70, 0x8013EF7C}});
    expect_exports(*module, {large_link_body, {0x8013F000}});
    expect_exports(*module, {sentry_heading, {0x8013F094, 0x8013F0A0}});
    expect_exports(*module, {sentry_release, {0x8013F1B4, 0x8013F1C0}});
    expect_exports(*module, {sentry_setup, {0x8013F284, 0x8013F298, 0x8013F2AC, 0x8013F2B4}});
    expect_exports(*module, {weight_teardown, {0x8013FCCC, 0x8013FCD8, 0x8013FCE4}});
    expect_exports(*module, {weight_hit, {0x8013FD68, 0x8013FD74, 0x8013FD80, 0x8013FD94, 0x8013FDA0, 0x8013FDB0,
                                          0x8013FDB8}});
    expect_exports(*module, {weight_upkeep, {0x8013FE2C, 0x8013FE78}});
    expect_exports(*module, {weight_setup, {0x8013FF04, 0x8013FF38, 0x8013FF48, 0x8013FF5C, 0x8013FF78}});
    for (uint32_t setter : {weight_mark_rest, weight_mark_unparked, weight_mark_parked})
        expect_exports(*module, {setter, {}});
}

// ---- body slot and shadow ----

TEST_F(LargeParts, BodySlotIsFilledFromTheActorAndLinked) {
    for (uint32_t n : {0u, 4u}) {
        SCOPED_TRACE(n);
        const uint32_t a = place(weight_root, 1);
        h.write32(a + actor_rec::pos, static_cast<uint32_t>(-70000));
        const uint32_t slot = body_slot(n);
        for (uint32_t off = 0; off < 56; off += 4) h.write32(slot + off, 0x5A5A5A5A);
        svc->bodies->links.clear();
        h.call(large_link_body, {a, n});
        EXPECT_EQ(h.read32(a + actor_rec::sphere), slot);
        EXPECT_EQ(s32(slot, 0), -70000);
        EXPECT_EQ(s32(slot, 4), -500);
        EXPECT_EQ(s32(slot, 8), 2000);
        EXPECT_EQ(h.read16(slot + body_rec::radius), 150u);
        EXPECT_EQ(h.read16(slot + body_rec::height), 250u);
        EXPECT_EQ(h.read16(slot + body_rec::class_a), 0u);
        EXPECT_EQ(h.read16(slot + body_rec::class_b), 0xC000u);
        EXPECT_EQ(h.read32(slot + 0x0C), 0x5A5A5A5Au) << "words between the fields are kept";
        EXPECT_EQ(h.read32(slot + body_rec::link), 0x5A5A5A5Au) << "the link word is the collision pass's";
        ASSERT_EQ(svc->bodies->links.size(), 1u);
        EXPECT_EQ(svc->bodies->links[0].list, 4u);
        EXPECT_EQ(svc->bodies->links[0].body, slot);
        EXPECT_EQ(svc->bodies->links[0].owner, a);
    }
}

TEST_F(LargeParts, ShadowLiesOnTheFloorsLowHalf) {
    const uint32_t point = 0x80180000;
    h.write32(point, 5);
    h.write32(point + 4, static_cast<uint32_t>(-300));
    h.write32(point + 8, 7);
    h.write32(gv_sp_ground_word, 0xCAFE0001);
    svc->stage->floor_height = [](int32_t, int32_t, int32_t) { return 0x1234FF00; };
    h.call(large_shadow, {point, 380});
    const auto shadows = svc->stage->of(res_draw_shadow);
    ASSERT_EQ(shadows.size(), 1u);
    EXPECT_EQ(shadows[0].args[0], point);
    EXPECT_EQ(static_cast<int32_t>(shadows[0].args[1]), -256) << "low 16 bits, sign-extended";
    EXPECT_EQ(shadows[0].args[2], 380u);
    EXPECT_EQ(shadows[0].args[3], 0xCAFE0001u);
    EXPECT_EQ(svc->stage->of(res_get_floor_height).at(0).points, (std::vector<Point>{{5, -300, 7}}));
}

// ---- random heading and phase ----

TEST_F(LargeParts, HeadingAndPhaseComeFromTwoDraws) {
    struct Case {
        const char* name;
        uint8_t k1, k2;
        uint16_t first, last;
        uint32_t angle, frame;
    };
    const Case cases[] = {
        {"lowest draws", 0, 0, 100, 130, 0, 100},
        {"k1 255 wraps to 0", 255, 255, 100, 355, 0, 355},
        {"k1 128", 128, 128, 100, 355, 2056, 228},
        {"equal frames", 7, 200, 100, 100, 112, 100},
        {"last below first", 1, 255, 100, 90, 16, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t a = place(sentry_root, 6);
        const uint32_t table = svc->anim_table({{0, 0}, {c.first, c.last}});
        h.write32(a + actor_rec::anim_table, table);
        h.write8(a + actor_rec::anim, 1);
        // The first draw from the seed as it is; the second from the one res_sin leaves.
        h.write16(gv_rand_seed, seeddraws::rewind(static_cast<uint16_t>(c.k1 << 8 | 0x42), 1));
        const uint16_t before_second = seeddraws::rewind(static_cast<uint16_t>(c.k2 << 8 | 0x17), 1);
        h.stand_in(res_sin, [before_second](Host& host) { host.write16(gv_rand_seed, before_second); host.ret(77); });
        h.stand_in(res_cos, [](Host& host) { host.ret(host.arg(0) + 1000); });
        h.call(sentry_heading, {a});
        EXPECT_EQ(h.read16(a + actor_rec::angle2), c.angle);
        EXPECT_EQ(h.read16(a + actor_rec::work_vec), c.angle + 1000) << "cosine of the angle";
        EXPECT_EQ(h.read16(a + actor_rec::work_vec + 4), 77u) << "its sine";
        EXPECT_EQ(h.read16(a + actor_rec::anim_frame), c.frame);
        EXPECT_EQ(h.read16(a + actor_rec::work_vec + 2), 0u) << "work_vec y untouched";
    }
}

TEST_F(LargeParts, BurstsSpawnEightEffectsOnARing) {
    const uint32_t a = place(sentry_root, 9);
    give_body(a, 1, 0x7FFF, 100, -50);
    h.write16(gv_rand_seed, 0x1234);
    h.stand_in(res_cos, [](Host& host) { host.ret(0x1000); });
    h.stand_in(res_sin, [](Host& host) { host.ret(0); });
    h.call(sentry_bursts, {a});
    const auto fx = svc->effects->spawned;
    ASSERT_EQ(fx.size(), 8u);
    uint16_t s = 0x1234;
    for (unsigned i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const uint16_t d1 = seeddraws::advance(s), d2 = seeddraws::advance(d1), d3 = seeddraws::advance(d2);
        s = d3;
        const int32_t r = (d2 >> 10) + 180;
        EXPECT_EQ(fx[i].kind, 0x2Bu);
        EXPECT_EQ(fx[i].x, static_cast<int16_t>(0x7FFF + r)) << "16-bit wrap";
        EXPECT_EQ(fx[i].y, 100 - 7 * (d3 >> 8));
        EXPECT_EQ(fx[i].z, -50);
    }
    EXPECT_EQ(seed(), s) << "24 draws";
}

TEST_F(LargeParts, BurstAnglePassesFourThousandNinetySixUnreduced) {
    const uint32_t a = place(sentry_root, 9);
    give_body(a, 1);
    h.write16(gv_rand_seed, seeddraws::rewind(0xFF00, 1));
    psxhost::Recorded<uint32_t> angles{"the angles handed to res_cos"};
    h.stand_in(res_cos, [&angles](Host& host) { angles.push_back(host.arg(0)); host.ret(0); });
    h.call(sentry_bursts, {a});
    ASSERT_EQ(angles.size(), 8u);
    EXPECT_EQ(angles[0], 4096u);
}

// ---- set-ups ----

TEST_F(LargeParts, SentrySetUpByType) {
    struct Case {
        const char* name;
        uint8_t type;
        uint16_t home;
        int32_t pos;
        uint32_t state, hit_timer, param2;
        uint16_t new_home;
    };
    const Case cases[] = {
        {"lone", 0x2C, 0x0100, -394, 1, 12, 15, 0xFE76},
        {"group", 0x70, 0x0100, -3514, 6, 4, 0, 0xFE76},
        {"lone, wrapped", 0x2C, 0x8100, 32374, 1, 12, 15, 0x7E76},
        {"group, wrapped", 0x70, 0x8100, 29254, 6, 4, 0, 0x7E76},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t a = place(sentry_root, 0, c.type, 1 << 2);
        h.write16(a + kHomeY, c.home);
        h.write16(a + kVelY, 99);
        h.write32(ov_next_body_slot, 2);
        h.write16(a + actor_rec::wait, 5);
        h.call(sentry_setup, {a});
        EXPECT_EQ(h.read16(a + kHomeY), c.new_home);
        EXPECT_EQ(s32(a, kPosY), c.pos);
        EXPECT_EQ(byte(a, actor_rec::state), c.state);
        EXPECT_EQ(byte(a, actor_rec::hit_timer), c.hit_timer);
        EXPECT_EQ(byte(a, actor_rec::res_param2), c.param2);
        EXPECT_EQ(s16(a, actor_rec::turn_rate), 22);
        EXPECT_EQ(s16(a, actor_rec::height), -2800);
        EXPECT_EQ(s16(a, kVelY), 0);
        EXPECT_EQ(s16(a, actor_rec::wait), 0);
        EXPECT_EQ(h.read32(a + actor_rec::flags), 0x2004u);
        EXPECT_EQ(h.read32(a + actor_rec::sphere), body_slot(2));
        EXPECT_EQ(h.read32(ov_next_body_slot), 3u);
        const auto attach = svc->of(res_attach_actor_object);
        ASSERT_FALSE(attach.empty());
        EXPECT_EQ(attach.back().args[1], 11u);
        EXPECT_EQ(attach.back().args[2], 0xFFFFFFFFu);
        EXPECT_EQ(h.read32(a + actor_rec::attach), attach.back().v0);
        EXPECT_EQ(svc->stage->of(res_add_point_marker).back().args[0], attach.back().v0);
    }
}

// Past the five slots the set-up links no body: the record behind the slots holds the group
// words, which the guest would overwrite with a body and link into the collision lists.
TEST_F(LargeParts, SentrySetUpWithEverySlotTakenLinksNoBody) {
    for (uint32_t next : {4u, 5u, 6u}) {
        SCOPED_TRACE(next);
        const uint32_t a = place(sentry_root, 0, 0x70, 0);
        h.write32(a + actor_rec::sphere, 0x12345678);
        h.write32(ov_next_body_slot, next);
        h.write32(ov_sentry_hold, 1);
        h.write32(ov_sentries_aloft, 4);
        svc->bodies->links.clear();
        h.clear_records();
        h.call(sentry_setup, {a});
        const bool room = next < 5;
        EXPECT_EQ(h.read32(a + actor_rec::sphere), room ? body_slot(next) : 0u);
        EXPECT_EQ(h.read32(ov_next_body_slot), room ? next + 1 : next) << "the counter is kept";
        EXPECT_EQ(svc->bodies->links.size(), room ? 1u : 0u);
        EXPECT_EQ(h.read32(ov_sentry_hold), 1u);
        EXPECT_EQ(h.read32(ov_sentries_aloft), 4u);
        EXPECT_EQ(count(res_add_point_marker), 1u) << "the marker all the same";
        EXPECT_EQ(count(sentry_heading), 1u);
    }
}

TEST_F(LargeParts, WeightSetUpStartsAGroupAndSpawnsItsSentries) {
    const uint32_t a = place(weight_root, 0, 0x30, 0);
    h.write8(a + actor_rec::index, 0xFE);
    h.write16(a + kHomeY, 0x0100);
    h.write16(a + kVelY, 77);
    h.write32(ov_sentry_hold, 0);
    h.write32(ov_sentries_aloft, 9);
    h.write32(ov_next_body_slot, 5);
    h.call(weight_setup, {a});
    EXPECT_EQ(h.read32(ov_sentry_hold), 1u);
    EXPECT_EQ(h.read32(ov_sentries_aloft), 4u);
    EXPECT_EQ(h.read32(ov_next_body_slot), 1u);
    EXPECT_EQ(h.read16(a + kHomeY), 0xFF0Cu);
    EXPECT_EQ(s32(a, kPosY), -244);
    EXPECT_EQ(s16(a, kVelY), 77) << "vel y is not the set-up's";
    EXPECT_EQ(s16(a, actor_rec::turn_rate), 91);
    EXPECT_EQ(s16(a, actor_rec::height), -2400);
    EXPECT_EQ(byte(a, actor_rec::hit_timer), 24u);
    EXPECT_EQ(byte(a, actor_rec::res_param2), 12u);
    EXPECT_EQ(byte(a, actor_rec::state), 1u);
    EXPECT_EQ(h.read16(a + actor_rec::anim_frame), 0u);
    EXPECT_EQ(h.read32(a + actor_rec::flags), 0x2000u);
    EXPECT_EQ(h.read32(a + actor_rec::sphere), body_slot(0));
    EXPECT_EQ(h.read16(body_slot(0) + body_rec::radius), 270u);
    EXPECT_EQ(h.read16(body_slot(0) + body_rec::height), 470u);
    EXPECT_EQ(svc->of(res_attach_actor_object).at(0).args[1], 9u);
    EXPECT_EQ(svc->stage->of(res_add_point_marker).at(0).args[0], ov_weight_point);
    const auto spawns = svc->of(res_spawn_object);
    ASSERT_EQ(spawns.size(), 5u);
    for (unsigned i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(spawns[i].args[0], i < 4 ? 0x70u : 0x30u);
        EXPECT_EQ(spawns[i].args[1], 0u);
        EXPECT_EQ(spawns[i].args[2], 0xFFFFFFFEu) << "+0xCB sign-extended";
    }
}

// ---- release check and teardown ----

TEST_F(LargeParts, ReleaseCheckByType) {
    struct Case {
        const char* name;
        uint8_t type, own, named;
        bool released;
    };
    const Case cases[] = {
        {"0x70, entry's timer out", 0x70, 4, 0, true},
        {"0x70, entry's timer running", 0x70, 0, 1, false},
        {"0x2C, own timer out", 0x2C, 0, 1, true},
        {"0x2C, own timer running", 0x2C, 1, 0, false},
        {"0x2D", 0x2D, 0, 0, false},
        {"0x71", 0x71, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t a = place(sentry_root, 1, c.type, 8, 1);
        give_body(a, 2);
        h.write8(a + actor_rec::offset_ca, 3);
        h.write8(a + actor_rec::hit_timer, c.own);
        h.write8(actor_slot(3) + actor_rec::hit_timer, c.named);
        svc->stage->calls.clear();
        h.call(sentry_release, {a});
        const auto unlinks = svc->stage->of(res_unlink_body);
        const auto markers = svc->stage->of(res_remove_point_marker);
        ASSERT_EQ(unlinks.size(), c.released ? 1u : 0u);
        ASSERT_EQ(markers.size(), c.released ? 1u : 0u);
        if (c.released) {
            EXPECT_EQ(unlinks[0].args[0], body_slot(2));
            EXPECT_EQ(markers[0].args[0], h.read32(a + actor_rec::attach));
        }
    }
}

TEST_F(LargeParts, ReleaseCheckNamesEntriesBySignedIndex) {
    // Index -1 names the entry just before the table; its timer byte is read there.
    const uint32_t a = place(sentry_root, 1, 0x70, 8, 1);
    give_body(a, 1);
    h.write8(a + actor_rec::offset_ca, 0xFF);
    h.write8(gv_actor_table - 228 + actor_rec::hit_timer, 0);
    h.call(sentry_release, {a});
    EXPECT_EQ(svc->stage->of(res_unlink_body).size(), 1u);
    h.write8(gv_actor_table - 228 + actor_rec::hit_timer, 3);
    svc->stage->calls.clear();
    h.call(sentry_release, {a});
    EXPECT_TRUE(svc->stage->of(res_unlink_body).empty());
}

// A sentry set up with every slot taken has no body but registered its marker: at its release
// nothing is unlinked (the guest would hand res_unlink_body a null record every frame) and
// the marker is withdrawn.
TEST_F(LargeParts, ReleaseOfASentryWithoutABodyWithdrawsItsMarker) {
    const uint32_t a = place(sentry_root, 0, 0x70, 0, 1);
    h.write32(ov_next_body_slot, 5);
    h.call(sentry_setup, {a});
    ASSERT_EQ(h.read32(a + actor_rec::sphere), 0u);
    const uint32_t marker = h.read32(a + actor_rec::attach);
    ASSERT_EQ(svc->bodies->markers, std::vector<uint32_t>{marker});
    h.write8(a + actor_rec::offset_ca, 3);
    h.write8(actor_slot(3) + actor_rec::hit_timer, 0);
    h.clear_records();
    h.call(sentry_release, {a});
    EXPECT_EQ(count(res_unlink_body), 0u);
    EXPECT_EQ(count(res_remove_point_marker), 1u);
    EXPECT_TRUE(svc->bodies->markers.empty());
}

TEST_F(LargeParts, TeardownAlwaysTearsDown) {
    for (uint8_t state : {1, 4, 6}) {
        SCOPED_TRACE(int{state});
        const uint32_t a = place(weight_root, state, 0x30);
        give_body(a, 0);
        h.write16(a + kVelY, 0xFFF0);
        h.clear_records();
        h.call(weight_teardown, {a});
        ASSERT_EQ(callees(), (std::vector<uint32_t>{res_set_object_model, res_unlink_body,
                                                    res_remove_point_marker}));
        EXPECT_EQ(h.calls_to(res_set_object_model)[0].a[1], 0x82u);
        EXPECT_EQ(h.calls_to(res_unlink_body)[0].a[0], body_slot(0));
        EXPECT_EQ(h.calls_to(res_remove_point_marker)[0].a[0], ov_weight_point);
        EXPECT_EQ(byte(a, actor_rec::state), 6u);
        EXPECT_EQ(s16(a, kVelY), 0);
    }
}

// ---- hit responses ----

class LargeHits : public LargeParts {
protected:
    static constexpr uint32_t kToucher = 0x801D6000;
    uint32_t sentry(uint8_t type) {
        const uint32_t a = place(sentry_root, 1, type);
        give_body(a, 1);
        h.write16(a + actor_rec::anim_frame, 999);
        return a;
    }
};

TEST_F(LargeHits, SentryHitOutcomes) {
    struct Case {
        const char* name;
        uint8_t type, mark;
        uint32_t kind, contact;
        int32_t aloft;
        uint32_t v0, state, anim, frame;
        int32_t aloft_after;
        uint32_t hold_after;
    };
    const Case cases[] = {
        {"marked", 0x70, 5, 11, 1, 3, 0, 1, 0, 999, 3, 0},
        {"kind 10", 0x70, 0, 10, 1, 3, 0, 1, 0, 999, 3, 0},
        {"kind 12", 0x70, 0, 12, 1, 3, 0, 1, 0, 999, 3, 0},
        {"no contact", 0x70, 0, 11, 0, 3, 20, 3, 3, 300, 3, 0},
        {"no contact, lone", 0x2C, 0, 11, 0, 3, 20, 3, 3, 300, 3, 0},
        {"knocked up, the fourth", 0x70, 0, 11, 1, 3, 20, 4, 2, 200, 4, 1},
        {"knocked up, the fifth", 0x70, 0, 11, 1, 4, 20, 4, 2, 200, 5, 0},
        {"lone dies", 0x2C, 0, 11, 1, 3, 20, 8, 0, 999, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t a = sentry(c.type);
        h.write8(a + kHitMark, c.mark);
        h.write8(a + actor_rec::hit_timer, 9);
        h.write32(ov_sentries_aloft, static_cast<uint32_t>(c.aloft));
        h.write32(ov_sentry_hold, 0);
        svc->stage->set_link(h, body_slot(1), c.kind, 0x123, kToucher);
        svc->stage->contact_results = {c.contact};
        forget_calls();
        EXPECT_EQ(h.call(sentry_hit, {a}), c.v0);
        EXPECT_EQ(byte(a, actor_rec::state), c.state);
        EXPECT_EQ(byte(a, actor_rec::anim), c.anim);
        EXPECT_EQ(h.read16(a + actor_rec::anim_frame), c.frame);
        EXPECT_EQ(static_cast<int32_t>(h.read32(ov_sentries_aloft)), c.aloft_after);
        EXPECT_EQ(h.read32(ov_sentry_hold), c.hold_after);
        const bool knocked = c.state == 4;
        EXPECT_EQ(byte(a, actor_rec::hit_timer), knocked ? 4u : 9u);
        EXPECT_EQ(s16(a, kVelY), knocked ? -160 : 0);
        if (c.v0 == 0) {
            EXPECT_TRUE(callees().empty());
            EXPECT_EQ(byte(a, kHitMark), c.mark);
            svc->stage->contact_results.clear();
            continue;
        }
        EXPECT_EQ(byte(a, kHitMark), 20u);
        EXPECT_EQ(callees(), (std::vector<uint32_t>{res_turn_actor_toward, res_find_body,
                                                    res_test_body_contact, res_spawn_hit_effect,
                                                    res_play_actor_sound, res_play_actor_sound}));
        EXPECT_EQ(h.calls_to(res_test_body_contact)[0].a[1], kToucher);
        EXPECT_EQ(h.calls_to(res_play_actor_sound)[1].a[1], 0xB8u);
    }
}

TEST_F(LargeHits, SentryHitFacesThePlayerAndHitsAtItsBody) {
    const uint32_t a = sentry(0x70);
    set_player(1000 + 0x9000, 2000 - 5);
    h.write32(body_slot(1), 0x00012345);
    h.write32(body_slot(1) + 4, static_cast<uint32_t>(-600));
    h.write32(body_slot(1) + 8, 7);
    // Bits 12-27 of the link are not the id's.
    h.write32(body_slot(1) + body_rec::link, 0xBFFFF123);
    svc->stage->named_bodies[0x123] = kToucher;
    svc->stage->contact_results = {0};
    h.call(sentry_hit, {a});
    const auto turn = svc->of(res_turn_actor_toward);
    ASSERT_EQ(turn.size(), 1u);
    EXPECT_EQ(static_cast<int32_t>(turn[0].args[1]), -28672);
    EXPECT_EQ(static_cast<int32_t>(turn[0].args[2]), -5);
    EXPECT_EQ(turn[0].args[3], 0u);
    EXPECT_EQ(turn[0].args[4], 0x1000u);
    EXPECT_EQ(svc->stage->of(res_find_body).at(0).args[0], 0x123u);
    EXPECT_EQ(svc->of(res_spawn_hit_effect).at(0).points, (std::vector<Point>{{0x2345, -600, 7}}));
}

// A sentry without a body takes no hit: the guest would read the link word of a null record.
TEST_F(LargeHits, SentryWithoutABodyTakesNoHit) {
    const uint32_t a = sentry(0x70);
    h.write32(a + actor_rec::sphere, 0);
    h.write32(body_rec::link, 0xB0000123);            // what a null record would read
    EXPECT_EQ(h.call(sentry_hit, {a}), 0u);
    EXPECT_TRUE(callees().empty());
    EXPECT_EQ(byte(a, kHitMark), 0u);
}

TEST_F(LargeHits, WeightHitOutcomes) {
    struct Case {
        const char* name;
        uint8_t mark;
        uint32_t kind, contact, v0;
        std::vector<uint32_t> calls;
    };
    const std::vector<uint32_t> struck = {res_spawn_hit_effect, res_play_actor_sound,
                                          res_play_actor_sound, res_find_body, res_test_body_contact};
    std::vector<uint32_t> destroyed = struck;
    destroyed.insert(destroyed.end(), {weight_debris_burst, weight_teardown, res_set_object_model, res_unlink_body,
                                       res_remove_point_marker});
    const Case cases[] = {
        {"kind 10", 0, 10, 1, 0, {}},
        {"marked", 3, 11, 1, 0, {}},
        {"no contact", 0, 11, 0, 1, struck},
        {"destroyed", 0, 11, 5, 1, destroyed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t a = place(weight_root, 4, 0x30);
        give_body(a, 0);
        h.write8(a + kHitMark, c.mark);
        svc->stage->set_link(h, body_slot(0), c.kind, 0x7FF, kToucher);
        svc->stage->contact_results = {c.contact};
        h.clear_records();
        EXPECT_EQ(h.call(weight_hit, {a}), c.v0);
        EXPECT_EQ(callees(), c.calls);
        EXPECT_EQ(byte(a, kHitMark), c.v0 ? 20u : c.mark);
        EXPECT_EQ(byte(a, actor_rec::state), c.contact && c.v0 ? 6u : 4u);
        if (c.v0) {
            EXPECT_EQ(h.calls_to(res_play_actor_sound)[1].a[1], 0xB9u);
        }
        svc->stage->contact_results.clear();
    }
}

// ---- body upkeeps ----

TEST_F(LargeParts, SentryStrikeSphereOnFiveFramesOfAStrike) {
    struct Case {
        const char* name;
        uint8_t state, anim;
        uint16_t frame;
        uint32_t flags;
        bool sphere;
    };
    const Case cases[] = {
        {"frame first + 16", 2, 1, 116, 8, false}, {"first + 17", 2, 1, 117, 8, true},
        {"first + 21", 2, 1, 121, 8, true},        {"first + 22", 2, 1, 122, 8, false},
        {"state 1", 1, 1, 118, 8, false},          {"flags bit 2", 2, 1, 118, 12, false},
        {"animation 0", 2, 0, 18, 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t a = place(sentry_root, c.state, 0x70, c.flags);
        give_body(a, 1, -5, 300, 40);
        h.write8(a + actor_rec::anim, c.anim);
        h.write16(a + actor_rec::anim_frame, c.frame);
        svc->spheres.clear();
        h.call(sentry_upkeep, {a});
        ASSERT_EQ(svc->spheres.size(), c.sphere ? 1u : 0u);
        if (c.sphere) {
            EXPECT_TRUE(svc->spheres[0].alt);
            EXPECT_EQ(svc->spheres[0].radius, 200);
            EXPECT_EQ(svc->spheres[0].at, (Point{-5, 300, 40}));
            EXPECT_EQ(svc->spheres[0].class_a, 1u);
            EXPECT_EQ(svc->spheres[0].class_b, 0x203u);
            EXPECT_EQ(h.read32(a + actor_rec::sphere), body_slot(1)) << "the sphere is not kept";
        }
    }
}

TEST_F(LargeParts, UpkeepsFollowThePointAndShowTheVolumeFromLevelTwo) {
    struct Case {
        const char* name;
        bool weight;
        int16_t y;
        uint8_t level;
        int32_t body_y;
        uint16_t point_y;
        uint32_t size;
    };
    const Case cases[] = {
        {"sentry, level 1", false, 100, 1, 125, 0, 180},
        {"sentry, level 2", false, -32760, 2, -32735, 0, 180},
        {"weight, level 2", true, 100, 2, 290, 90, 380},
        {"weight, level 3, wrapped point", true, -32760, 3, -32570, 32766, 380},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t a = place(c.weight ? weight_root : sentry_root, 1, 0x70);
        give_body(a, c.weight ? 0 : 2, -7, c.y, 11);
        h.write16(body_slot(c.weight ? 0 : 2) + body_rec::radius, 270);
        h.write16(body_slot(c.weight ? 0 : 2) + body_rec::height, static_cast<uint16_t>(-5));
        h.write8(gv_volume_level, c.level);
        h.write16(ov_weight_point + 2, 0);
        svc->calls.clear();
        svc->stage->calls.clear();
        h.call(c.weight ? weight_upkeep : sentry_upkeep, {a});
        const uint32_t body = body_slot(c.weight ? 0 : 2);
        EXPECT_EQ(s32(body, 0), -7);
        EXPECT_EQ(s32(body, 4), c.body_y);
        EXPECT_EQ(s32(body, 8), 11);
        if (c.weight) {
            EXPECT_EQ(s16(ov_weight_point, 0), -7);
            EXPECT_EQ(h.read16(ov_weight_point + 2), c.point_y);
            EXPECT_EQ(s16(ov_weight_point, 4), 11);
        }
        const auto shadow = svc->stage->of(res_draw_shadow);
        ASSERT_EQ(shadow.size(), 1u);
        EXPECT_EQ(shadow[0].args[0], body);
        EXPECT_EQ(shadow[0].args[2], c.size);
        const auto vol = svc->of(res_draw_volume);
        ASSERT_EQ(vol.size(), c.level >= 2 ? 1u : 0u);
        if (!vol.empty()) {
            EXPECT_EQ(vol[0].points, (std::vector<Point>{{-7, c.body_y, 11}}));
            EXPECT_EQ(vol[0].args[1], 270u);
            EXPECT_EQ(static_cast<int32_t>(vol[0].args[2]), -5);
        }
    }
}

// A sentry without a body has no position to keep: the guest would write the point into a
// null record and draw its shadow.
TEST_F(LargeParts, SentryUpkeepLeavesASentryWithoutABody) {
    const uint32_t a = place(sentry_root, 2, 0x70);
    give_body(a, 1);
    h.write32(a + actor_rec::sphere, 0);
    h.write8(a + actor_rec::anim, 0);
    h.write16(a + actor_rec::anim_frame, 18);
    h.write8(gv_volume_level, 2);
    h.call(sentry_upkeep, {a});
    EXPECT_TRUE(callees().empty());
    EXPECT_TRUE(h.writes_in(0x80000000, 0x80000100).empty());
}

}  // namespace
}  // namespace area04test
