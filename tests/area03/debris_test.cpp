// The debris of a beaten drop-in actor, routine by routine, over every module that carries
// each routine, each module loaded alone: the debris burst (area03, area11, area07), the
// debris step (area03, area11, area07) and the landing burst (area03, area11), with their
// exports. The fragment tables are overlay data: each test lays out the fragments' matrix
// pointers itself.
#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "guest/area03/debris.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/resident/scene_draw_services.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/support/export_checks.h"
#include "tests/support/seed_draws.h"

namespace psxhost {
namespace {

using area03::debris_rec;

struct Carrier {
    const char* module;
    int32_t shift;           // added to area03's routine addresses
    uint32_t table;          // fragment 0
    uint32_t count;          // fragments a burst starts
    uint32_t first_model;    // fragment i shows first_model + i
    uint16_t in_flight;      // the active word a burst writes
    uint32_t landing_fx;     // the landing burst's effect definition (0: not carried)
};
const Carrier kArea03 = {"area03", 0, area03::gv_debris, 7, 150, 1, area03::gv_landing_fx};
const Carrier kArea11 = {"area11", -0xCBC, 0x80141908, 7, 143, 1, 0x801411D0};
const Carrier kArea07 = {"area07", -0x658, 0x80142008, 6, 114, 2, 0};

std::string carrier_name(const testing::TestParamInfo<Carrier>& info) { return info.param.module; }
void PrintTo(const Carrier& c, std::ostream* os) { *os << c.module; }

constexpr uint32_t kMatrices = 0x801E8000;    // the fragments' matrix_rec, 32 bytes apart
constexpr uint32_t kOt0 = gv_main + main_rec::buf + frame_buf_rec::ot;

using seeddraws::advance;
// The seed that gives the draw r (high byte) at its n-th advance.
uint16_t seed_for(uint8_t r, int n) { return seeddraws::rewind(static_cast<uint16_t>(r << 8 | 0x5A), n); }
int16_t quarter(int32_t v) { return static_cast<int16_t>(v / 4); }   // toward zero, as the guest's shift after + 3

class Debris : public HostTest, public testing::WithParamInterface<Carrier> {
protected:
    void SetUp() override {
        h.load(std::string(PSX_MODULE_DIR) + "/" + GetParam().module + ".so");
        svc = install_actor_services(h);
        for (uint32_t i = 0; i < GetParam().count; ++i) h.write32(rec(i) + debris_rec::matrix, kMatrices + 32 * i);
        actor = actor_slot(4);
    }
    uint32_t at(uint32_t area03_address) const {
        return static_cast<uint32_t>(static_cast<int64_t>(area03_address) + GetParam().shift);
    }
    uint32_t burst() const { return at(area03::debris_burst); }
    uint32_t step() const { return at(area03::debris_step); }
    uint32_t landing() const { return at(area03::landing_burst); }
    uint32_t rec(uint32_t i) const { return GetParam().table + debris_rec::size * i; }
    int16_t s16(uint32_t a) { return static_cast<int16_t>(h.read16(a)); }
    int32_t s32(uint32_t a) { return static_cast<int32_t>(h.read32(a)); }
    void set_pos(int32_t x, int32_t y, int32_t z) {
        h.write32(actor + actor_rec::pos, static_cast<uint32_t>(x));
        h.write32(actor + actor_rec::pos + 4, static_cast<uint32_t>(y));
        h.write32(actor + actor_rec::pos + 8, static_cast<uint32_t>(z));
    }
    void set_home_y(int16_t y) { h.write16(actor + actor_rec::home + 2, static_cast<uint16_t>(y)); }
    // Fragment i in flight at (x, y, z) with velocity (vx, vy, vz); every other one idle.
    void only(uint32_t i, int32_t x, int32_t y, int32_t z, int16_t vx, int16_t vy, int16_t vz) {
        for (uint32_t k = 0; k < GetParam().count; ++k) h.write16(rec(k) + debris_rec::active, 0);
        const uint32_t f = rec(i);
        h.write32(f + debris_rec::pos, static_cast<uint32_t>(x));
        h.write32(f + debris_rec::pos + 4, static_cast<uint32_t>(y));
        h.write32(f + debris_rec::pos + 8, static_cast<uint32_t>(z));
        h.write16(f + debris_rec::vel, static_cast<uint16_t>(vx));
        h.write16(f + debris_rec::vel + 2, static_cast<uint16_t>(vy));
        h.write16(f + debris_rec::vel + 4, static_cast<uint16_t>(vz));
        for (uint32_t k = 0; k < 6; ++k) h.write16(f + debris_rec::spin + 2 * k, 0);   // spins and angles
        h.write16(f + debris_rec::active, 1);
    }
    std::vector<uint32_t> sounds() const {
        std::vector<uint32_t> s;
        for (const auto& c : svc->of(res_play_actor_sound)) s.push_back(c.args[1]);
        return s;
    }
    // The s-registers and the stack pointer are what they were before the call.
    void call_keeping_registers(uint32_t pc) {
        for (unsigned r = reg::s0; r <= reg::s7; ++r) h.set_reg(r, 0x5E000000u + r);
        h.call(pc, {actor});
        for (unsigned r = reg::s0; r <= reg::s7; ++r) EXPECT_EQ(h.reg(r), 0x5E000000u + r) << "s" << (r - reg::s0);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
    std::shared_ptr<ActorService> svc;
    uint32_t actor = 0;
};

// ---- the debris burst (area03, area11, area07) ----

class DebrisBurst : public Debris {};

// Every fragment from the nine draws in their order: gv_rand_seed for vel x; gv_rand_seed2
// for pos x, y and z; gv_rand_seed for vel z, vel y and the three spins.
TEST_P(DebrisBurst, StartsEveryFragmentAroundTheActorFromNineDraws) {
    const Carrier& c = GetParam();
    set_pos(0x00012345, -3000, -70000);
    for (uint32_t i = 0; i < c.count; ++i) {
        h.fill(rec(i) + 0x5C, 0x28, 0xEE);            // model words, motion fields and the active word
    }
    uint16_t s1 = 0x1234, s2 = 0xBEEF;
    h.write16(gv_rand_seed, s1);
    h.write16(gv_rand_seed2, s2);
    call_keeping_registers(burst());

    const auto models = svc->of(res_set_object_model);
    const auto links = svc->of(res_link_object_model);
    ASSERT_EQ(models.size(), c.count);
    ASSERT_EQ(links.size(), c.count);
    for (uint32_t i = 0; i < c.count; ++i) {
        SCOPED_TRACE(i);
        const uint32_t f = rec(i);
        EXPECT_EQ(models[i].args[0], f);
        EXPECT_EQ(models[i].args[1], c.first_model + i);
        EXPECT_EQ(links[i].args[0], f);
        EXPECT_EQ(links[i].args[1], c.first_model + i);
        int r[9];
        for (int k = 0; k < 9; ++k) {
            uint16_t& s = (k >= 1 && k <= 3) ? s2 : s1;
            s = advance(s);
            r[k] = s >> 8;
        }
        EXPECT_EQ(s16(f + debris_rec::vel), quarter(r[0] - 128));
        EXPECT_EQ(s32(f + debris_rec::pos), 0x00012345 + r[1] - 128);
        EXPECT_EQ(s32(f + debris_rec::pos + 4), -3000 - r[2]);
        EXPECT_EQ(s32(f + debris_rec::pos + 8), -70000 + r[3] - 128);
        EXPECT_EQ(s16(f + debris_rec::vel + 4), quarter(r[4] - 128));
        EXPECT_EQ(s16(f + debris_rec::vel + 2), quarter(-r[5]) - 64);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(s16(f + debris_rec::spin + 2 * k), (r[6 + k] % 6) * 4096 / 360) << k;
        for (int k = 0; k < 3; ++k) EXPECT_EQ(s16(f + debris_rec::angles + 2 * k), 0) << k;
        EXPECT_EQ(h.read16(f + debris_rec::active), c.in_flight);
        EXPECT_EQ(h.read16(f + debris_rec::model_64), 4096u);
        EXPECT_EQ(h.read16(f + debris_rec::model_5c), 0u);
        EXPECT_EQ(h.read16(f + debris_rec::model_60), 0u);
        EXPECT_EQ(h.read16(f + debris_rec::model_62), 0u);
        EXPECT_EQ(h.read16(f + debris_rec::model_66), 3u);
        EXPECT_EQ(h.read32(f + debris_rec::matrix), kMatrices + 32 * i) << "the matrix pointer is the overlay's";
    }
    EXPECT_EQ(h.read16(gv_rand_seed), s1) << "six advances a fragment";
    EXPECT_EQ(h.read16(gv_rand_seed2), s2) << "three advances a fragment";
    EXPECT_EQ(h.read16(rec(c.count) + debris_rec::model_64), 0u) << "nothing past the last fragment";
}

// Each draw at the edges of its range, by the seed that gives fragment 0's draw that value.
TEST_P(DebrisBurst, DrawsAtTheEdgesOfTheirRanges) {
    enum Field { VelX, PosX, PosY, PosZ, VelZ, VelY, SpinX, SpinY, SpinZ };
    struct Case {
        Field field;
        uint8_t r;
        int32_t value;      // fragment 0's field (positions relative to the actor)
    };
    const Case cases[] = {
        {VelX, 0, -32},   {VelX, 1, -31},   {VelX, 124, -1},  {VelX, 125, 0},   {VelX, 127, 0},  {VelX, 128, 0},
        {VelX, 131, 0},   {VelX, 132, 1},   {VelX, 255, 31},  {VelZ, 0, -32},   {VelZ, 125, 0},  {VelZ, 255, 31},
        {VelY, 0, -64},   {VelY, 3, -64},   {VelY, 4, -65},   {VelY, 251, -126}, {VelY, 252, -127},
        {VelY, 255, -127}, {PosX, 0, -128}, {PosX, 128, 0},   {PosX, 255, 127}, {PosY, 0, 0},    {PosY, 255, -255},
        {PosZ, 0, -128},  {PosZ, 255, 127}, {SpinX, 0, 0},    {SpinX, 1, 11},   {SpinX, 2, 22},  {SpinX, 3, 34},
        {SpinX, 4, 45},   {SpinX, 5, 56},   {SpinX, 6, 0},    {SpinX, 251, 56}, {SpinX, 252, 0}, {SpinX, 255, 34},
        {SpinY, 5, 56},   {SpinZ, 5, 56},   {SpinZ, 6, 0},
    };
    set_pos(1000, -500, -2000);
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "field " << k.field << " r " << int(k.r));
        // The field's draw is the n-th advance of its seed for fragment 0.
        const bool second = k.field == PosX || k.field == PosY || k.field == PosZ;
        const int n[] = {1, 1, 2, 3, 2, 3, 4, 5, 6};
        h.write16(second ? gv_rand_seed2 : gv_rand_seed, seed_for(k.r, n[k.field]));
        h.call(burst(), {actor});
        const uint32_t f = rec(0);
        switch (k.field) {
        case VelX: EXPECT_EQ(s16(f + debris_rec::vel), k.value); break;
        case VelY: EXPECT_EQ(s16(f + debris_rec::vel + 2), k.value); break;
        case VelZ: EXPECT_EQ(s16(f + debris_rec::vel + 4), k.value); break;
        case PosX: EXPECT_EQ(s32(f + debris_rec::pos) - 1000, k.value); break;
        case PosY: EXPECT_EQ(s32(f + debris_rec::pos + 4) + 500, k.value); break;
        case PosZ: EXPECT_EQ(s32(f + debris_rec::pos + 8) + 2000, k.value); break;
        case SpinX: EXPECT_EQ(s16(f + debris_rec::spin), k.value); break;
        case SpinY: EXPECT_EQ(s16(f + debris_rec::spin + 2), k.value); break;
        case SpinZ: EXPECT_EQ(s16(f + debris_rec::spin + 4), k.value); break;
        }
    }
}

// The divisions leave hi and lo as the guest's do: those of the last fragment's z spin, the
// multiply of k * 4096 by 0xB60B60B7.
TEST_P(DebrisBurst, LeavesHiAndLoOfTheLastSpinsDivision) {
    const Carrier& c = GetParam();
    const uint8_t rs[] = {0, 5, 250};
    for (uint8_t r : rs) {
        SCOPED_TRACE(int(r));
        h.write16(gv_rand_seed, seed_for(r, 6 * static_cast<int>(c.count)));
        h.call(burst(), {actor});
        const int64_t p = static_cast<int64_t>((r % 6) * 4096) * static_cast<int32_t>(0xB60B60B7u);
        EXPECT_EQ(h.cpu().hi, static_cast<uint32_t>(static_cast<uint64_t>(p) >> 32));
        EXPECT_EQ(h.cpu().lo, static_cast<uint32_t>(p));
        EXPECT_EQ(s16(rec(c.count - 1) + debris_rec::spin + 4), (r % 6) * 4096 / 360);
    }
}

// A burst restarts every fragment, those still in flight from an earlier one too: the
// table is one for every actor.
TEST_P(DebrisBurst, RestartsFragmentsStillInFlight) {
    const Carrier& c = GetParam();
    set_pos(0, 0, 0);
    h.call(burst(), {actor});
    for (uint32_t i = 0; i < c.count; ++i) {
        h.write16(rec(i) + debris_rec::angles, 1234);
        h.write32(rec(i) + debris_rec::pos + 4, 99999);
    }
    const uint32_t other = actor_slot(9);
    h.write32(other + actor_rec::pos + 4, static_cast<uint32_t>(-8000));
    h.call(burst(), {other});
    for (uint32_t i = 0; i < c.count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s16(rec(i) + debris_rec::angles), 0);
        EXPECT_LE(s32(rec(i) + debris_rec::pos + 4), -8000);
        EXPECT_GE(s32(rec(i) + debris_rec::pos + 4), -8255);
        EXPECT_EQ(h.read16(rec(i) + debris_rec::active), c.in_flight);
    }
    EXPECT_EQ(svc->of(res_set_object_model).size(), 2 * c.count);
}

// ---- the debris step (area03, area11, area07) ----

class DebrisStep : public Debris {};

// A fragment lands in the first frame its y word (grown downward) passes the actor's home
// y, compared as signed words: equal is still in flight.
TEST_P(DebrisStep, LandsOnceItsYPassesTheHomeHeight) {
    struct Case {
        int32_t y;           // before the step
        int16_t vy;          // velocity y before the step
        int16_t home;        // the actor's home y
        bool lands;
        int16_t vy_after;
    };
    const Case cases[] = {
        {-300, 100, -200, false, 107},     // -200: equal, in flight
        {-300, 101, -200, true, 108},      // -199: one past, lands
        {-300, -64, -200, false, -57},     // rising
        {-195, -10, -200, false, -3},      // rises back above home
        {-205, 0, -200, false, 7},
        {-201, 2, -200, true, 9},
        {0x0000FFFF, 0, -1, true, 7},      // low half -1 = home, but the word is greater
        {static_cast<int32_t>(0xFFFF0064), 0, 50, false, 7},   // low half 100, the word far above
        {-400, 0x7FFC, -32768, true, -32765},   // the gravity step keeps 16 bits
        {-32768 - 10, 10, -32768, false, 17},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.y << " + " << k.vy << " vs " << k.home);
        h.clear_records();
        svc->calls.clear();
        svc->model_draws.clear();
        svc->effects->spawned.clear();
        svc->stage->calls.clear();
        set_home_y(k.home);
        only(2, 10, k.y, -20, 3, k.vy, -4);
        h.call(step(), {actor});
        const uint32_t f = rec(2);
        EXPECT_EQ(s32(f + debris_rec::pos + 4), k.y + k.vy) << "a landing leaves the position";
        EXPECT_EQ(s32(f + debris_rec::pos), 13);
        EXPECT_EQ(s32(f + debris_rec::pos + 8), -24);
        EXPECT_EQ(s16(f + debris_rec::vel + 2), k.vy_after);
        EXPECT_EQ(h.read16(f + debris_rec::active), k.lands ? 0u : 1u);
        EXPECT_EQ(sounds(), k.lands ? std::vector<uint32_t>{110} : std::vector<uint32_t>{});
        EXPECT_EQ(svc->of(res_test_point_culled).size(), k.lands ? 0u : 1u) << "a landed fragment is not drawn";
        EXPECT_EQ(svc->model_draws.size(), k.lands ? 0u : 1u);
        ASSERT_EQ(svc->effects->spawned.size(), 1u);
        EXPECT_EQ(svc->effects->spawned[0].kind, k.lands ? 0x102u : 7u);
    }
}

// The landing effect lies at the fragment's x and z, 50 above the home height; the landing
// frame neither turns nor draws the fragment and leaves no trail.
TEST_P(DebrisStep, LandingEffectSitsFiftyAboveTheHome) {
    set_home_y(-32750);
    set_pos(0, 0, 0);
    only(5, 0x00017FF0, -32760, static_cast<int32_t>(0xFFFE8001), 0x20, 20, -2);
    h.write16(rec(5) + debris_rec::spin, 11);
    h.write16(rec(5) + debris_rec::angles, 100);
    call_keeping_registers(step());
    ASSERT_EQ(svc->effects->spawned.size(), 1u);
    const auto& e = svc->effects->spawned[0];
    EXPECT_EQ(e.kind, 0x102u);
    EXPECT_EQ(e.x, static_cast<int16_t>(0x8010)) << "the new x word's low half";
    EXPECT_EQ(e.y, static_cast<int16_t>(-32750 - 50)) << "16 bits";
    EXPECT_EQ(e.z, static_cast<int16_t>(0x7FFF));
    EXPECT_EQ(s16(rec(5) + debris_rec::angles), 100);
    EXPECT_TRUE(svc->stage->of(res_emit_at_point).empty());
    EXPECT_EQ(svc->of(res_play_actor_sound).at(0).args[0], actor);
}

// Each angle advances by its spin and is kept below a turn by a remainder toward zero.
TEST_P(DebrisStep, AnglesTurnByTheirSpinsWithinATurn) {
    struct Case {
        int16_t angle, spin, after;
    };
    const Case cases[] = {
        {0, 0, 0},        {0, 11, 11},        {4039, 56, 4095},   {4040, 56, 0},   {4090, 11, 5},
        {4095, 56, 55},   {-10, 0, -10},      {-4100, 4, 0}, {-4100, 0, -4}, {-1, 56, 55},
    };
    set_home_y(1000);
    const uint32_t last = GetParam().count - 1;           // the table's last fragment
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.angle << " + " << k.spin);
        for (uint32_t axis = 0; axis < 3; ++axis) {
            only(last, 0, 0, 0, 0, 0, 0);
            h.write16(rec(last) + debris_rec::angles + 2 * axis, static_cast<uint16_t>(k.angle));
            h.write16(rec(last) + debris_rec::spin + 2 * axis, static_cast<uint16_t>(k.spin));
            h.call(step(), {actor});
            for (uint32_t o = 0; o < 3; ++o)
                EXPECT_EQ(s16(rec(last) + debris_rec::angles + 2 * o), o == axis ? k.after : 0) << "axis " << axis << " " << o;
        }
    }
}

// A fragment in flight is drawn with its own matrix and trails an effect and a point
// emission at its position's low halves; the model goes into the ordering table of the
// buffer being built.
TEST_P(DebrisStep, DrawsEachFragmentInFlightAndTrailsIt) {
    const Carrier& c = GetParam();
    set_home_y(32000);
    h.write32(gv_main + main_rec::buf_index, 1);
    for (uint32_t i = 0; i < c.count; ++i) {
        const uint32_t f = rec(i);
        h.fill(f + debris_rec::spin, 12, 0);            // spins and angles
        h.write32(f + debris_rec::pos, 0x00010000u + 100 * i);
        h.write32(f + debris_rec::pos + 4, static_cast<uint32_t>(-1000));
        h.write32(f + debris_rec::pos + 8, 7);
        h.write16(f + debris_rec::vel, 1);
        h.write16(f + debris_rec::vel + 2, static_cast<uint16_t>(-20));
        h.write16(f + debris_rec::vel + 4, static_cast<uint16_t>(-8));
        h.write16(f + debris_rec::spin + 2, 1024);     // a quarter turn about y
        h.write16(f + debris_rec::active, i == 3 ? 0 : (i == 4 ? 0xFFFF : 1));
    }
    call_keeping_registers(step());
    std::vector<uint32_t> drawn;
    for (const auto& d : svc->model_draws) {
        EXPECT_EQ(d.ot, kOt0 + frame_buf_rec::size);
        EXPECT_EQ(d.view, gv_model_view);
        drawn.push_back(d.record);
    }
    std::vector<uint32_t> want;
    for (uint32_t i = 0; i < c.count; ++i) {
        if (i != 3) want.push_back(rec(i));
    }
    EXPECT_EQ(drawn, want) << "an idle fragment is skipped, any other value is in flight";
    const auto mats = svc->of(res_make_rot_matrix_d);
    const auto trails = svc->stage->of(res_emit_at_point);
    ASSERT_EQ(mats.size(), want.size());
    ASSERT_EQ(trails.size(), want.size());
    ASSERT_EQ(svc->effects->spawned.size(), want.size());
    ASSERT_EQ(svc->scene_draw->prepared.size(), want.size());
    ASSERT_EQ(svc->scene_draw->updated.size(), want.size());
    for (size_t n = 0; n < want.size(); ++n) {
        const uint32_t f = want[n];
        const uint32_t i = (f - c.table) / debris_rec::size;
        SCOPED_TRACE(i);
        EXPECT_EQ(mats[n].args[0], f + debris_rec::angles);
        EXPECT_EQ(mats[n].args[1], kMatrices + 32 * i);
        EXPECT_EQ(read_matrix(h, kMatrices + 32 * i).m[2], 4096) << "turned a quarter about y";
        EXPECT_EQ(svc->scene_draw->prepared[n].record, f);
        EXPECT_EQ(svc->scene_draw->prepared[n].mode, 3u);
        EXPECT_EQ(svc->scene_draw->updated[n], f);
        const StageService::Point p{static_cast<int16_t>(100 * i + 1), -1020, -1};
        EXPECT_EQ(svc->effects->spawned[n].kind, 7u);
        EXPECT_EQ((StageService::Point{svc->effects->spawned[n].x, svc->effects->spawned[n].y, svc->effects->spawned[n].z}), p);
        EXPECT_EQ(trails[n].points.at(0), p);
    }
    EXPECT_TRUE(sounds().empty());
}

// A fragment the culling test rejects keeps moving and turning, and can land, but is not
// drawn and leaves no trail that frame.
TEST_P(DebrisStep, ACulledFragmentMovesButIsNotDrawn) {
    struct Case {
        int32_t y;
        bool lands;
    };
    const Case cases[] = {{-500, false}, {-105, false}, {-104, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.y);
        svc->calls.clear();
        svc->model_draws.clear();
        svc->effects->spawned.clear();
        svc->stage->calls.clear();
        svc->answer(res_test_point_culled, {1});
        set_home_y(-100);
        only(1, 0, k.y, 0, 2, 5, 2);
        h.write16(rec(1) + debris_rec::spin + 4, 45);
        h.call(step(), {actor});
        EXPECT_EQ(s32(rec(1) + debris_rec::pos + 4), k.y + 5);
        EXPECT_EQ(s16(rec(1) + debris_rec::angles + 4), k.lands ? 0 : 45);
        EXPECT_TRUE(svc->model_draws.empty());
        EXPECT_TRUE(svc->stage->of(res_emit_at_point).empty());
        EXPECT_EQ(svc->effects->spawned.size(), k.lands ? 1u : 0u);
        EXPECT_EQ(h.read16(rec(1) + debris_rec::active), k.lands ? 0u : 1u);
        if (!k.lands) {
            const auto culled = svc->of(res_test_point_culled);
            ASSERT_EQ(culled.size(), 1u);
            EXPECT_EQ(culled[0].args[0], rec(1) + debris_rec::pos);
            EXPECT_EQ(culled[0].args[1], 0u);
            EXPECT_EQ(culled[0].args[2], 0u);
        }
    }
}

TEST_P(DebrisStep, IdleFragmentsAreLeftAlone) {
    only(0, 5, 6, 7, 1, 1, 1);
    h.write16(rec(0) + debris_rec::active, 0);
    h.clear_records();
    h.call(step(), {actor});
    EXPECT_TRUE(svc->calls.empty());
    EXPECT_TRUE(svc->effects->spawned.empty());
    EXPECT_TRUE(h.writes_in(GetParam().table, GetParam().table + debris_rec::size * 7).empty());
    EXPECT_EQ(s32(rec(0) + debris_rec::pos + 4), 6);
}

// ---- the landing burst (area03, area11) ----

class LandingBurst : public Debris {};

TEST_P(LandingBurst, EmitsTheDefinitionThirtyAboveTheActor) {
    struct Case {
        int32_t x, y, z;
        int16_t px, py, pz;
    };
    const Case cases[] = {
        {100, -200, 300, 100, -230, 300},
        {0x00012345, 0x00010000, -1, 0x2345, -30, -1},
        {0, -32768 + 29, 0, 0, -32768 + 29 - 30 + 65536, 0},   // 16 bits: wraps
        {0, -32768 + 30, 0, 0, -32768, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.x << " " << k.y << " " << k.z);
        svc->stage->calls.clear();
        set_pos(k.x, k.y, k.z);
        h.set_reg(reg::v0, 0xDEAD);
        call_keeping_registers(landing());
        const auto emits = svc->stage->of(res_emit_effect);
        ASSERT_EQ(emits.size(), 1u);
        EXPECT_EQ(emits[0].args[1], GetParam().landing_fx);
        EXPECT_EQ(emits[0].args[2], 1u);
        EXPECT_EQ(emits[0].args[3], 0u);
        EXPECT_EQ(emits[0].args[4], 0u) << "the fifth argument word";
        ASSERT_EQ(emits[0].points.size(), 1u);
        EXPECT_EQ(emits[0].points[0], (StageService::Point{k.px, k.py, k.pz}));
        EXPECT_EQ(emits[0].args[0], kDefaultStackTop - 40 + 24) << "the point in the routine's frame";
    }
}

// ---- exports ----

TEST_P(Debris, ExportsTheRoutinesItCarriesWithTheirResumes) {
    const Module& m = *h.modules().back();
    expect_exports(m, {burst(), {at(0x8013EA40), at(0x8013EA4C)}});
    if (GetParam().landing_fx == 0)
        EXPECT_FALSE(std::binary_search(m.plain.begin(), m.plain.end(), landing()));
    else
        expect_exports(m, {landing(), {at(0x8013E9D0)}});
    expect_exports(m, {step(),
                       {at(0x8013EDA0), at(0x8013EDAC), at(0x8013EE40), at(0x8013EE54), at(0x8013EE60), at(0x8013EE68),
                        at(0x8013EE94), at(0x8013EEA0), at(0x8013EEA8)}});
}

INSTANTIATE_TEST_SUITE_P(Carriers, Debris, testing::Values(kArea03, kArea11, kArea07), carrier_name);
INSTANTIATE_TEST_SUITE_P(Carriers, DebrisBurst, testing::Values(kArea03, kArea11, kArea07), carrier_name);
INSTANTIATE_TEST_SUITE_P(Carriers, DebrisStep, testing::Values(kArea03, kArea11, kArea07), carrier_name);
INSTANTIATE_TEST_SUITE_P(Carriers, LandingBurst, testing::Values(kArea03, kArea11), carrier_name);

}  // namespace
}  // namespace psxhost
