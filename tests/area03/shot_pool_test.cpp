// area03's shot pool: the record start, the launch from an actor's attach points, the
// registered mover with its contact step, and shots over real frames through the resident
// frame driver.
#include <algorithm>
#include <cstdint>
#include <ostream>
#include <vector>

#include "guest/area03/shots.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/area/area_copies.h"
#include "tests/support/export_checks.h"

using namespace psxhost;

namespace {

constexpr uint32_t kOwnerIndex = 3;
const uint32_t kOwner = actor_slot(kOwnerIndex);
// The actor's two attach records (s16 x, y, z at each start).
constexpr uint32_t kFirstPoint = 0x80150000;
constexpr uint32_t kSecondPoint = 0x80150020;

struct Shot {
    int16_t x = 0, y = 0, z = 0;
    int16_t vx = 0, vy = 0, vz = 0;
    uint8_t life = 0;
    uint8_t param = kOwnerIndex;
    uint8_t contact = 0;
};

class ShotPool : public HostTest {
protected:
    void SetUp() override {
        mod = &h.load(areatest::module_path("area03"));
        svc = install_actor_services(h);
    }
    static uint32_t rec(uint32_t i) { return gv_shots + shot_rec::size * i; }
    void put(uint32_t i, const Shot& s) {
        const int16_t v[] = {s.x, s.y, s.z, 0x0606, s.vx, s.vy, s.vz, 0x0E0E};
        for (uint32_t k = 0; k < 8; ++k) h.write16(rec(i) + 2 * k, static_cast<uint16_t>(v[k]));
        h.write8(rec(i) + shot_rec::life, s.life);
        h.write8(rec(i) + 0x11, 0x11);
        h.write8(rec(i) + shot_rec::param, s.param);
        h.write8(rec(i) + shot_rec::contact, s.contact);
    }
    int16_t half(uint32_t a) { return static_cast<int16_t>(h.read16(a)); }
    Shot get(uint32_t i) {
        const uint32_t r = rec(i);
        return {half(r), half(r + 2), half(r + 4), half(r + 8), half(r + 10), half(r + 12),
                static_cast<uint8_t>(h.read8(r + shot_rec::life)), static_cast<uint8_t>(h.read8(r + shot_rec::param)),
                static_cast<uint8_t>(h.read8(r + shot_rec::contact))};
    }
    // The bytes no routine touches kept as put() wrote them.
    void expect_untouched(uint32_t i) {
        EXPECT_EQ(h.read16(rec(i) + 6), 0x0606u);
        EXPECT_EQ(h.read16(rec(i) + 14), 0x0E0Eu);
        EXPECT_EQ(h.read8(rec(i) + 0x11), 0x11u);
    }
    void set_points(int16_t x0, int16_t y0, int16_t z0, int16_t x1, int16_t y1, int16_t z1) {
        h.write16(kFirstPoint, static_cast<uint16_t>(x0));
        h.write16(kFirstPoint + 2, static_cast<uint16_t>(y0));
        h.write16(kFirstPoint + 4, static_cast<uint16_t>(z0));
        h.write16(kSecondPoint, static_cast<uint16_t>(x1));
        h.write16(kSecondPoint + 2, static_cast<uint16_t>(y1));
        h.write16(kSecondPoint + 4, static_cast<uint16_t>(z1));
        h.write32(kOwner + actor_rec::attach, kFirstPoint);
        h.write32(kOwner + actor_rec::attach_b, kSecondPoint);
        h.write8(kOwner + actor_rec::index, kOwnerIndex);
    }
    psxhost::Recorded<ActorService::Call> emits() const { return svc->of(res_emit_at_point_v); }
    const Module* mod = nullptr;
    std::shared_ptr<ActorService> svc;
};

bool operator==(const Shot& a, const Shot& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.vx == b.vx && a.vy == b.vy && a.vz == b.vz && a.life == b.life &&
           a.param == b.param && a.contact == b.contact;
}
void PrintTo(const Shot& s, std::ostream* os) {
    *os << "{pos " << s.x << "," << s.y << "," << s.z << " vel " << s.vx << "," << s.vy << "," << s.vz << " life "
        << int{s.life} << " param " << int{s.param} << " contact " << int{s.contact} << "}";
}

TEST_F(ShotPool, ExportTheirResumePoints) {
    expect_exports(*mod, {shot_start, {0x8013EF88}});
    expect_exports(*mod, {shot_launch, {0x8013F68C, 0x8013F704}});
    expect_exports(*mod, {shot_mover, {0x8013F138, 0x8013F150}});
}

// The multi-entry bodies resume at their return points and the block starts after them (the
// mover's loop head among them), never at a routine's start or inside a block.
TEST_F(ShotPool, BodiesResumeOnlyAtTheirOwnBlockStarts) {
    struct Case {
        uint32_t wrapper, pc;
        bool accepted;
    };
    const Case cases[] = {
        {0x8013F138, 0x8013F150, true},  {0x8013F150, 0x8013F0EC, true},  {0x8013F138, 0x8013F15C, true},
        {0x8013F138, shot_mover, false}, {0x8013F138, 0x8013F0F0, false}, {0x8013F0B8, 0x8013F060, true},
        {0x8013F060, 0x8013F080, true},  {0x8013F060, shot_contact, false}, {0x8013F060, 0x8013F064, false},
        {0x8013EF88, 0x8013EFEC, true},  {0x8013EF88, shot_start, false},  {0x8013F68C, 0x8013F6F0, true},
        {0x8013F68C, shot_launch, false}, {0x8013F68C, 0x8013F690, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.wrapper << " at " << c.pc);
        expect_body_entry(c.wrapper, c.pc, c.accepted);
    }
}

// ---- the record start ----

TEST_F(ShotPool, StartFillsTheHighestFreeRecordInItsStoreOrder) {
    const uint32_t point = 0x80150100, vel = 0x80150108;
    const int16_t p[] = {-5, 32767, -32768}, v[] = {64, -1, -64};
    for (uint32_t k = 0; k < 3; ++k) {
        h.write16(point + 2 * k, static_cast<uint16_t>(p[k]));
        h.write16(vel + 2 * k, static_cast<uint16_t>(v[k]));
    }
    for (uint32_t i = 0; i < shot_count; ++i) put(i, {.life = 2});
    put(3, {.x = 9, .life = 0});
    put(5, {.x = 9, .life = 0});
    h.set_reg(reg::s0, 0x100);
    h.set_reg(reg::s1, 0x101);
    h.set_reg(reg::s2, 0x102);
    h.set_reg(reg::s3, 0x103);
    h.clear_records();
    EXPECT_EQ(h.call(shot_start, {point, vel, 0xFFFFFF85u, 0x101}), rec(5)) << "v0: the record";
    EXPECT_EQ(get(5), (Shot{-5, 32767, -32768, 64, -1, -64, 8, 0x85, 0x01}));
    expect_untouched(5);
    EXPECT_EQ(get(3).life, 0) << "the lower free record stays free";
    std::vector<uint32_t> order;
    for (const WriteRecord& w : h.writes_in(gv_shots, gv_shots + shot_count * shot_rec::size))
        order.push_back(w.addr - rec(5));
    EXPECT_EQ(order, (std::vector<uint32_t>{0, 2, 4, 8, 10, 16, 18, 19, 12}));
    EXPECT_EQ(h.reg(reg::s0), 0x100u);
    EXPECT_EQ(h.reg(reg::s1), 0x101u);
    EXPECT_EQ(h.reg(reg::s2), 0x102u);
    EXPECT_EQ(h.reg(reg::s3), 0x103u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(ShotPool, StartWithEveryRecordLiveWritesNothing) {
    const uint32_t point = 0x80150100;
    for (uint32_t i = 0; i < shot_count; ++i) put(i, {.x = static_cast<int16_t>(i), .life = 1});
    h.clear_records();
    EXPECT_EQ(h.call(shot_start, {point, point, 1, 1}), 0xFFFFFFFCu) << "v0 as the full search leaves it";
    EXPECT_TRUE(h.writes_in(gv_shots, gv_shots + shot_count * shot_rec::size).empty());
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// ---- the launch ----

// The direction from the second attach point to the first, normalised by the resident
// routine and divided by 64 toward zero; the shot starts at the first point.
TEST_F(ShotPool, LaunchStartsAShotAtTheFirstPointAwayFromTheSecond) {
    struct Case {
        const char* what;
        int16_t p0[3], p1[3];
        int16_t vel[3];
    };
    const Case cases[] = {
        {"straight along +z", {100, -200, 300}, {100, -200, -700}, {0, 0, 64}},
        {"straight along -x", {-100, 0, 0}, {900, 0, 0}, {-64, 0, 0}},
        {"upward (y grows down)", {0, -500, 0}, {0, 500, 0}, {0, -64, 0}},
        {"diagonal in x and z", {1000, 0, 1000}, {0, 0, 0}, {45, 0, 45}},   // 2896 / 64
        {"differences wrap at 16 bits", {-30000, 0, 0}, {30000, 0, 0}, {64, 0, 0}},   // 5536
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        svc->calls.clear();
        for (uint32_t i = 0; i < shot_count; ++i) put(i, {.life = 0});
        set_points(c.p0[0], c.p0[1], c.p0[2], c.p1[0], c.p1[1], c.p1[2]);
        h.set_reg(reg::s0, 0x100);
        h.set_reg(reg::s1, 0x101);
        h.call(shot_launch, {kOwner});
        const auto norm = h.calls_to(res_normalize_vector);
        ASSERT_EQ(norm.size(), 1u);
        EXPECT_EQ(norm[0].a[0], norm[0].a[1]) << "in place";
        EXPECT_EQ(norm[0].a[0], kDefaultStackTop - 40 + 16) << "the vector in the frame";
        EXPECT_EQ(get(7), (Shot{c.p0[0], c.p0[1], c.p0[2], c.vel[0], c.vel[1], c.vel[2], 8, kOwnerIndex, 1}));
        EXPECT_EQ(h.reg(reg::s0), 0x100u);
        EXPECT_EQ(h.reg(reg::s1), 0x101u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// The unit vector as the resident routine leaves it, divided by 64 toward zero.
TEST_F(ShotPool, LaunchDividesEachUnitComponentBy64TowardZero) {
    struct Case {
        int16_t unit;
        int16_t vel;
    };
    const Case cases[] = {{4096, 64}, {-4096, -64}, {64, 1}, {63, 0}, {1, 0}, {0, 0},
                          {-1, 0},   {-63, 0},     {-64, -1}, {-65, -1}, {-127, -1}, {-128, -2}};
    set_points(10, 20, 30, 0, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        // The same component on all three axes, whatever the vector was.
        h.stand_in(
            res_normalize_vector,
            [u = c.unit](Host& host) {
                for (uint32_t k = 0; k < 3; ++k) host.write16(host.arg(1) + 2 * k, static_cast<uint16_t>(u));
                host.ret(0);
            },
            "res_normalize_vector");
        put(7, {.life = 0});
        h.call(shot_launch, {kOwner});
        const Shot s = get(7);
        EXPECT_EQ(s.vx, c.vel);
        EXPECT_EQ(s.vy, c.vel);
        EXPECT_EQ(s.vz, c.vel);
    }
}

// Contact flag 0 exactly in animation 5; the owner byte is the actor's +0xCB as it is.
TEST_F(ShotPool, LaunchFlagsContactOutsideAnimation5AndCopiesTheOwnerByte) {
    struct Case {
        uint8_t anim;
        uint8_t index;
        uint8_t contact;
    };
    const Case cases[] = {{5, kOwnerIndex, 0}, {4, kOwnerIndex, 1}, {6, kOwnerIndex, 1}, {0, kOwnerIndex, 1},
                          {0x85, kOwnerIndex, 1}, {5, 0xFE, 0}, {9, 0x80, 1}};
    set_points(0, 0, 100, 0, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "anim " << int{c.anim} << " index " << int{c.index});
        put(7, {.life = 0});
        h.write8(kOwner + actor_rec::anim, c.anim);
        h.write8(kOwner + actor_rec::index, c.index);
        h.call(shot_launch, {kOwner});
        EXPECT_EQ(get(7).contact, c.contact);
        EXPECT_EQ(get(7).param, c.index);
    }
}

TEST_F(ShotPool, LaunchWithEveryRecordLiveOverwritesNoShot) {
    set_points(0, 0, 100, 0, 0, 0);
    for (uint32_t i = 0; i < shot_count; ++i) put(i, {.x = static_cast<int16_t>(i), .life = 8});
    h.clear_records();
    h.call(shot_launch, {kOwner});
    EXPECT_TRUE(h.writes_in(gv_shots, gv_shots + shot_count * shot_rec::size).empty());
    EXPECT_EQ(h.calls_to(res_normalize_vector).size(), 1u) << "the direction is still worked out";
}

// ---- the mover ----

TEST_F(ShotPool, MoverWithEveryRecordFreeMakesNoCall) {
    for (uint32_t i = 0; i < shot_count; ++i) put(i, {.x = 1, .vx = 3, .contact = 1});
    h.clear_records();
    h.call(shot_mover);
    EXPECT_TRUE(h.call_sequence().empty());
    EXPECT_TRUE(h.writes_in(gv_shots, gv_shots + shot_count * shot_rec::size).empty());
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// Each live record: life - 1, position + velocity (16-bit sums), its effect at the new
// position with vel y and vel z zero-extended.
TEST_F(ShotPool, MoverMovesEachLiveShotAndShowsItsEffectThere) {
    struct Case {
        const char* what;
        Shot before, after;
    };
    const Case cases[] = {
        {"a new shot", {.x = 10, .y = -20, .z = 30, .vx = 64, .vy = -1, .vz = -64, .life = 8},
         {.x = 74, .y = -21, .z = -34, .vx = 64, .vy = -1, .vz = -64, .life = 7}},
        {"its last frame", {.x = 0, .y = 0, .z = 0, .vx = 1, .vy = 2, .vz = 3, .life = 1},
         {.x = 1, .y = 2, .z = 3, .vx = 1, .vy = 2, .vz = 3, .life = 0}},
        {"sums wrap", {.x = 32767, .y = -32768, .z = 100, .vx = 1, .vy = -1, .vz = 0, .life = 3},
         {.x = -32768, .y = 32767, .z = 100, .vx = 1, .vy = -1, .vz = 0, .life = 2}},
        {"a life of 0x80 counts down", {.x = 5, .vx = 1, .life = 0x80}, {.x = 6, .vx = 1, .life = 0x7F}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        svc->calls.clear();
        put(4, c.before);
        h.set_reg(reg::s0, 0x100);
        h.set_reg(reg::s1, 0x101);
        h.call(shot_mover);
        EXPECT_EQ(get(4), c.after);
        expect_untouched(4);
        const auto e = emits();
        ASSERT_EQ(e.size(), 1u);
        EXPECT_EQ(e[0].args[0], rec(4));
        EXPECT_EQ(e[0].args[1], static_cast<uint16_t>(c.after.vy));
        EXPECT_EQ(e[0].args[2], static_cast<uint16_t>(c.after.vz));
        EXPECT_EQ(e[0].points[0], (ActorService::Point{c.after.x, c.after.y, c.after.z}));
        EXPECT_TRUE(h.calls_to(res_test_player_near).empty()) << "no contact flag";
        EXPECT_EQ(h.reg(reg::s0), 0x100u);
        EXPECT_EQ(h.reg(reg::s1), 0x101u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        put(4, {});
    }
}

// Records 7 down to 0 in one call; each record's effect, then its contact step when flagged.
TEST_F(ShotPool, MoverRunsTheRecordsFromTheLastDownWithTheirContactSteps) {
    put(0, {.x = 100, .vx = 1, .life = 2, .contact = 1});
    put(6, {.x = 600, .vx = 1, .life = 2, .contact = 0});
    put(7, {.x = 700, .vx = 1, .life = 2, .contact = 1});
    svc->otherwise[res_test_player_near] = 0;
    h.call(shot_mover);
    std::vector<uint32_t> seq;
    for (uint32_t pc : h.call_sequence())
        if (pc != shot_mover) seq.push_back(pc);
    EXPECT_EQ(seq, (std::vector<uint32_t>{res_emit_at_point_v, shot_contact, res_test_player_near,
                                          res_emit_at_point_v, res_emit_at_point_v, shot_contact,
                                          res_test_player_near}));
    std::vector<int32_t> xs;
    for (const auto& c : emits()) xs.push_back(c.points[0].x);
    EXPECT_EQ(xs, (std::vector<int32_t>{701, 601, 101}));
    expect_calls(h.calls_to(shot_contact), {{shot_contact, {rec(7)}}, {shot_contact, {rec(0)}}});
}

// A flagged shot near the player gives its owner a sphere where the shot has moved to.
TEST_F(ShotPool, MoverGivesTheOwnerOfAFlaggedShotASphereNearThePlayer) {
    h.write32(gv_player + actor_rec::pos + 4, 0);
    svc->otherwise[res_test_player_near] = 1;
    put(2, {.x = 50, .y = -150, .z = 60, .vx = 10, .vy = 20, .vz = 30, .life = 5, .contact = 1});
    put(1, {.x = 50, .y = -150, .z = 60, .vx = 10, .vy = 20, .vz = 30, .life = 5, .contact = 0});
    h.call(shot_mover);
    ASSERT_EQ(svc->spheres.size(), 1u);
    EXPECT_EQ(svc->spheres[0].actor, kOwner);
    EXPECT_EQ(svc->spheres[0].at, (ActorService::Point{60, -130, 90}));
    expect_calls(h.calls_to(res_test_player_near), {{res_test_player_near, {60, 90, 200}}});
}

// ---- over real frames ----

// The pool reset registers the mover with the resident program, which calls it every frame:
// an actor launching once per frame keeps eight shots alive, each flying eight frames and
// freeing its record for the launch after; a second launch within a frame finds no record.
TEST_F(ShotPool, ShotsFlyEightFramesThroughTheRegisteredMover) {
    for (uint32_t i = 0; i < shot_count; ++i) put(i, {.x = 1, .life = 9});
    h.call(shot_pool_reset);
    ASSERT_EQ(svc->registered, (std::vector<uint32_t>{shot_mover}));
    set_points(0, -100, 0, 0, -100, -1000);   // shots along +z, 64 a frame
    h.write8(kOwner + actor_rec::anim, 6);     // with contact steps
    h.write32(gv_player + actor_rec::pos + 4, 0);
    svc->otherwise[res_test_player_near] = 1;

    // Frame f: a launch, then the resident frame. The shot of frame k takes record 7 - k % 8.
    for (int f = 0; f < 10; ++f) {
        SCOPED_TRACE(f);
        h.call(shot_launch, {kOwner});
        svc->run_frame();
        for (int k = std::max(0, f - 7); k <= f; ++k) {
            const Shot s = get(7 - k % 8);
            EXPECT_EQ(s.life, 8 - (f - k + 1)) << "shot of frame " << k;
            EXPECT_EQ(s.z, 64 * (f - k + 1)) << "shot of frame " << k;
        }
    }
    // After frame 9 the shot of frame 2 (record 5) is spent: the next launch takes its record,
    // the one after it finds none.
    svc->spheres.clear();
    svc->calls.clear();
    h.call(shot_launch, {kOwner});
    EXPECT_EQ(get(5).life, 8);
    EXPECT_EQ(get(5).z, 0);
    h.clear_records();
    h.call(shot_launch, {kOwner});
    EXPECT_TRUE(h.writes_in(gv_shots, gv_shots + shot_count * shot_rec::size).empty()) << "lost";
    svc->run_frame();
    EXPECT_EQ(get(5).z, 64);
    // That frame: eight shots, each with its effect and its owner's sphere.
    EXPECT_EQ(emits().size(), 8u);
    EXPECT_EQ(svc->spheres.size(), 8u);
    for (const auto& sp : svc->spheres) EXPECT_EQ(sp.actor, kOwner);
    // Eight more frames empty the pool; then frames make no call of the mover's.
    svc->run_frames(8);
    for (uint32_t i = 0; i < shot_count; ++i) EXPECT_EQ(get(i).life, 0) << i;
    svc->calls.clear();
    svc->run_frame();
    EXPECT_TRUE(emits().empty());
}

}  // namespace
