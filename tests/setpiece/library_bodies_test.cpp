// The set-piece scene library's collision-body request, vibration requests and random scene
// query, run in the reference host from every overlay that carries them (setpiece1 to
// setpiece3 all three, setpiece4 the vibrations and the query), each at its own addresses:
// bodies made and linked as the player comes within 384 units in x and z, the fields they
// get, the vibration each routine asks for, the query kind drawn from the player, the seed
// and the two counters, and the routines resumed after their guest calls.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/scene_body_services.h"
#include "library_copies.h"

namespace {

using namespace psxhost;
using namespace libtest;

// Distances from a routine's start.
constexpr uint32_t kBodyOutOfRange = 0x7C, kBodyAlloc = 0x84, kAfterAlloc = 0x8C, kBodyFill = 0x98,
                   kAfterLink = 0xF4;
constexpr uint32_t kRequestResume = 0x1C, kVibrationResume = 0x18, kQueryResume = 0x84;

constexpr uint32_t kHolder = 0x80170000;   // holder record {u32 body, s16 x, y, z}
constexpr uint32_t kOwner = 0x80170100;
constexpr uint32_t kPoint = 0x80170200;
constexpr uint32_t kPlayerX = gv_player + actor_rec::pos, kPlayerY = kPlayerX + 4, kPlayerZ = kPlayerX + 8;

class BodyServicesTest : public LibraryCopyTest {
protected:
    void SetUp() override {
        load_copy();
        svc = install_scene_body_services(h);
    }

    std::shared_ptr<SceneBodyService> svc;
};

// ================= collision bodies =================

class Bodies : public BodyServicesTest {
protected:
    void place_holder(int16_t x, int16_t y, int16_t z, uint32_t body_word = 0) {
        h.write32(kHolder, body_word);
        h.write16(kHolder + 4, static_cast<uint16_t>(x));
        h.write16(kHolder + 6, static_cast<uint16_t>(y));
        h.write16(kHolder + 8, static_cast<uint16_t>(z));
    }
    void place_player(int32_t x, int32_t y, int32_t z) {
        h.write32(kPlayerX, static_cast<uint32_t>(x));
        h.write32(kPlayerY, static_cast<uint32_t>(y));
        h.write32(kPlayerZ, static_cast<uint32_t>(z));
    }
    // The behaviours' form: holder, owner, radius, second class word.
    void request(uint32_t radius = 128, uint32_t second = 0x200) {
        h.call(copy().request, {kHolder, kOwner, radius, second});
    }
};

TEST_P(Bodies, MadeOnlyWithinRangeOfThePlayerInXAndZ) {
    struct Case {
        const char* what;
        int32_t dx, dy, dz;      // player - holder
        bool made;
    };
    const Case cases[] = {
        {"dx 384: 147456, the range itself", 384, 0, 0, true},
        {"dx 384, dz 1: 147457", 384, 0, 1, false},
        {"dx -384", -384, 0, 0, true},
        {"dx -385", -385, 0, 0, false},
        {"dz -384", 0, 0, -384, true},
        {"dz 385", 0, 0, 385, false},
        {"dx 272, dz 271: 147425", 272, 0, 271, true},
        {"dx 272, dz 272: 147968", 272, 0, 272, false},
        {"same x and z, far away in y", 0, -30000, 0, true},
        {"dx 1000", 1000, 0, 0, false},
        // The squares wrap at 32 bits: a player far outside the arena can come out near.
        {"dx 65536: its square's low word is 0", 65536, 0, 0, true},
        {"dx 46341: its square reads negative", 46341, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        svc->reset();
        place_holder(-1000, -200, 3000, 0xDEAD0000);
        place_player(-1000 + c.dx, -200 + c.dy, 3000 + c.dz);
        for (unsigned r = reg::s0; r <= reg::s4; ++r) h.set_reg(r, 0x5000 + r);
        request();
        EXPECT_EQ(h.calls_to(res_alloc_body).size(), c.made ? 1u : 0u);
        if (c.made) {
            EXPECT_EQ(h.read32(kHolder), svc->body(0));
            ASSERT_EQ(svc->links.size(), 1u);
            EXPECT_EQ(svc->links[0].list, 7u);
            EXPECT_EQ(svc->links[0].body, svc->body(0));
            EXPECT_EQ(svc->links[0].owner, kOwner);
        } else {
            EXPECT_EQ(h.read32(kHolder), 0u);
            EXPECT_TRUE(svc->links.empty());
        }
        for (unsigned r = reg::s0; r <= reg::s4; ++r) EXPECT_EQ(h.reg(r), 0x5000 + r) << "s" << r - reg::s0;
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_P(Bodies, APlayerWalkingPastHasBodiesOnlyWhileWithin384Units) {
    place_holder(500, 0, -700);
    psxhost::Recorded<int32_t> near{"the offsets with bodies"};
    for (int32_t dx = -400; dx <= 400; dx += 8) {
        svc->reset();
        place_player(500 + dx, 0, -700);
        request();
        if (h.read32(kHolder) != 0) near.push_back(dx);
    }
    ASSERT_FALSE(near.empty());
    EXPECT_EQ(near.front(), -384);
    EXPECT_EQ(near.back(), 384);
    EXPECT_EQ(near.size(), 97u);   // -384 .. 384 in steps of 8
}

TEST_P(Bodies, TheBodyTakesTheHolderPointAndTheLowHalvesOfTheArguments) {
    struct Case {
        const char* what;
        bool direct;              // the body routine itself, else the request form
        uint32_t radius, first, second;
        uint16_t radius_set, first_set, second_set;
    };
    const Case cases[] = {
        {"request form", false, 128, 0, 0x200, 128, 1, 0x200},
        {"request form, second word above 16 bits", false, 80, 0, 0x10200, 80, 1, 0x200},
        {"direct, first word 0x200", true, 600, 0x200, 0xC000, 600, 0x201, 0xC000},
        {"direct, first word odd, wide arguments", true, 0x12345, 0xFFFF0003, 0xABCD8001, 0x2345, 0x0003, 0x8001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        svc->reset();
        place_holder(-7, -32768, 32767);
        place_player(-7, 0, 32767);
        if (c.direct) {
            h.call(copy().body, {kHolder, kOwner, c.radius, c.first, c.second});
        } else {
            h.call(copy().request, {kHolder, kOwner, c.radius, c.second});
        }
        const uint32_t b = svc->body(0);
        ASSERT_EQ(h.read32(kHolder), b);
        EXPECT_EQ(h.read32(b + body_rec::pos), 0xFFFFFFF9u);
        EXPECT_EQ(h.read32(b + body_rec::pos + 4), 0xFFFF8000u);
        EXPECT_EQ(h.read32(b + body_rec::pos + 8), 32767u);
        EXPECT_EQ(h.read16(b + body_rec::radius), c.radius_set);
        EXPECT_EQ(h.read16(b + body_rec::class_a), c.first_set);
        EXPECT_EQ(h.read16(b + body_rec::class_b), c.second_set);
        // Only those six fields of the body are written, before it is linked.
        const auto writes = h.writes_in(b, b + svc->stride);
        ASSERT_EQ(writes.size(), 6u);
        const uint32_t offsets[] = {body_rec::pos, body_rec::pos + 4, body_rec::pos + 8, body_rec::radius,
                                    body_rec::class_a, body_rec::class_b};
        for (size_t i = 0; i < 6; ++i) EXPECT_EQ(writes[i].norm, b + offsets[i]);
        ASSERT_EQ(h.calls_to(res_link_body).size(), 1u);
        EXPECT_GT(h.calls_to(res_link_body)[0].seq, writes.back().seq);
    }
}

TEST_P(Bodies, WithoutAFreeBodyOrOutOfRangeTheHolderIsLeftWithNone) {
    // No free body: the holder gets 0 and nothing is linked.
    svc->count = 0;
    place_holder(0, 0, 0, 0x80170800);
    place_player(0, 0, 0);
    request();
    EXPECT_EQ(h.calls_to(res_alloc_body).size(), 1u);
    EXPECT_EQ(h.read32(kHolder), 0u);
    EXPECT_TRUE(svc->links.empty());

    // Last frame's body stays as it was when the player has moved away; only the holder
    // forgets it.
    svc->count = 32;
    request();
    const uint32_t old = h.read32(kHolder);
    ASSERT_NE(old, 0u);
    h.clear_records();
    place_player(0, 0, 400);
    request();
    EXPECT_EQ(h.read32(kHolder), 0u);
    EXPECT_TRUE(h.writes_in(old, old + svc->stride).empty());
    EXPECT_TRUE(h.calls_to(res_alloc_body).empty());

    // Each call in range takes a new body: none is freed or unlinked.
    place_player(0, 0, 0);
    request();
    request();
    EXPECT_EQ(svc->list(7), (std::vector<uint32_t>{svc->body(0), svc->body(1), svc->body(2)}));
}

TEST_P(Bodies, TheBodyRoutineResumesOnlyAtTheBlocksItsWrappersReach) {
    struct Case {
        uint32_t pc;     // from the routine's start
        bool accepted;
    };
    const Case cases[] = {
        {kAfterAlloc, true}, {kBodyFill, true}, {kAfterLink, true}, {kBodyOutOfRange, false}, {kBodyAlloc, false},
    };
    for (const Case& c : cases) {
        const uint32_t pc = copy().body + c.pc;
        SCOPED_TRACE(testing::Message() << std::hex << pc);
        expect_body_entry(copy().body + kAfterAlloc, pc, c.accepted);   // its first wrapper
    }
}

TEST_P(Bodies, ResumedAfterEachGuestCall) {
    // After res_alloc_body (v0 = the body): the body is filled and linked.
    place_holder(10, 20, 30);
    const uint32_t sp = kDefaultStackTop - 40;
    h.set_reg(reg::s0, kHolder);
    h.set_reg(reg::s1, 0x0123);        // second class word
    h.set_reg(reg::s2, 0x0400);        // first class word
    h.set_reg(reg::s3, 99);            // radius
    h.set_reg(reg::s4, kOwner);
    h.set_reg(reg::v0, svc->body(5));
    h.write32(sp + 16, 0x1111);        // the caller's s0
    resume(copy().body + kAfterAlloc, 40, 36);
    EXPECT_EQ(h.read32(kHolder), svc->body(5));
    EXPECT_EQ(h.read16(svc->body(5) + body_rec::class_a), 0x0401u);
    EXPECT_EQ(h.read16(svc->body(5) + body_rec::class_b), 0x0123u);
    EXPECT_EQ(h.read16(svc->body(5) + body_rec::radius), 99u);
    ASSERT_EQ(svc->links.size(), 1u);
    EXPECT_EQ(svc->links[0].owner, kOwner);
    EXPECT_EQ(h.reg(reg::s0), 0x1111u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);

    // After res_link_body and after the request form's call: straight back.
    h.clear_records();
    resume(copy().body + kAfterLink, 40, 36);
    resume(copy().request + kRequestResume, 32, 24);
    EXPECT_TRUE(h.calls().empty());
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

INSTANTIATE_TEST_SUITE_P(Copies, Bodies, testing::ValuesIn(copies_with(&LibraryCopy::body)), copy_name);

// ================= vibration requests =================

using Vibrations = BodyServicesTest;

TEST_P(Vibrations, EachAsksForItsOwnVibrationAndHandsBackTheResult) {
    struct Case {
        unsigned routine;
        uint32_t strength, duration;
    };
    const Case cases[] = {{0, 200, 10}, {1, 60, 2}, {2, 120, 2}};
    for (const Case& c : cases) {
        const uint32_t start = copy().vibration[c.routine];
        SCOPED_TRACE(testing::Message() << std::hex << start);
        h.clear_records();
        svc->vibrations.clear();
        svc->vibration_result = 0xBEEF0000 + c.routine;
        EXPECT_EQ(h.call(start, {0xAAAA, 0xBBBB, 0xCCCC, 0xDDDD}), 0xBEEF0000 + c.routine);
        ASSERT_EQ(svc->vibrations.size(), 1u);
        EXPECT_EQ(svc->vibrations[0].port, 1u);
        EXPECT_EQ(svc->vibrations[0].strength, c.strength);
        EXPECT_EQ(svc->vibrations[0].duration, c.duration);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        // Only the return address is written, into the routine's frame.
        ASSERT_EQ(h.writes().size(), 1u);
        EXPECT_EQ(h.writes()[0].norm, kDefaultStackTop - 24 + 16);
    }
}

TEST_P(Vibrations, ResumedThroughTheWrapperOrThePlainRoutineOnlyReturns) {
    for (uint32_t start : copy().vibration) {
        SCOPED_TRACE(testing::Message() << std::hex << start);
        // Through the wrapper, as the host resumes it.
        expect_hands_back(start + kVibrationResume, 0x77);
        // Through the plain routine, entered with the resume pc.
        const uint32_t sp = kDefaultStackTop - 24;
        h.write32(sp + 16, 0x80123450);
        h.set_reg(reg::sp, sp);
        h.cpu().pc = start + kVibrationResume;
        psx_func_fn plain = h.export_at(start);
        ASSERT_NE(plain, nullptr);
        plain(&h.cpu());
        EXPECT_EQ(h.cpu().pc, 0x80123450u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        EXPECT_TRUE(svc->vibrations.empty());
        EXPECT_TRUE(h.calls().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Copies, Vibrations, testing::ValuesIn(copies_with(&LibraryCopy::vibration)), copy_name);

// ================= random scene query =================

using SceneQuery = BodyServicesTest;

TEST_P(SceneQuery, KindComesFromThePlayerTheSeedAndTheTwoCounters) {
    struct Case {
        const char* what;
        int16_t value_e8;
        uint16_t seed;
        uint16_t counter_8154;
        uint8_t counter_8e71;
        uint32_t kind;
        uint16_t seed_after;
    };
    const Case cases[] = {
        {"value 2: no draw", 2, 51, 4, 4, 1, 51},
        {"value -1: no draw", -1, 51, 4, 4, 1, 51},
        {"value 3, seed 0: bit 8 of 1 is clear", 3, 0, 4, 4, 1, 1},
        {"seed 51: n = 256, counters equal", 3, 51, 4, 4, 3, 0x100},
        {"seed 51, counters differ", 3, 51, 260, 4, 6, 0x100},
        {"counter_8154 above 255 never equals the byte", 3, 51, 256, 0, 6, 0x100},
        {"the byte is read unsigned", 3, 51, 0xFF, 0xFF, 3, 0x100},
        {"counter_8154 0xFFFF", 0x7FFF, 51, 0xFFFF, 0xFF, 6, 0x100},
        {"seed 0xFFFF: n = 0x4FFFC, bit 8 set", 3, 0xFFFF, 9, 9, 3, 0xFFFC},
        {"seed 50: n = 251, bit 8 clear", 100, 50, 9, 9, 1, 251},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        svc->queries.clear();
        svc->query_result = 0x5150;
        h.write16(gv_player + player_rec::value_e8, static_cast<uint16_t>(c.value_e8));
        h.write16(gv_rand_seed, c.seed);
        h.write16(gv_main + main_rec::counter_8154, c.counter_8154);
        h.write8(gv_main + main_rec::counter_8e71, c.counter_8e71);
        EXPECT_EQ(h.call(copy().query, {kPoint}), 0x5150u);
        ASSERT_EQ(svc->queries.size(), 1u);
        EXPECT_EQ(svc->queries[0].kind, c.kind);
        EXPECT_EQ(svc->queries[0].point, kPoint);
        EXPECT_EQ(svc->queries[0].a2, 3u);
        EXPECT_EQ(svc->queries[0].a3, 0u);
        EXPECT_EQ(h.read16(gv_rand_seed), c.seed_after);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_P(SceneQuery, ThePointGoesOnUnreadEvenWhenZeroAndTheCallResumes) {
    h.write16(gv_player + player_rec::value_e8, 0);
    h.call(copy().query, {0});
    ASSERT_EQ(svc->queries.size(), 1u);
    EXPECT_EQ(svc->queries[0].point, 0u);

    expect_hands_back(copy().query + kQueryResume, 0x99);
}

INSTANTIATE_TEST_SUITE_P(Copies, SceneQuery, testing::ValuesIn(copies_with(&LibraryCopy::query)), copy_name);

}  // namespace
