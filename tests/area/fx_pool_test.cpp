// area01's effect pool in the reference host: the set-up placing the pool by the area's actor
// count, the free-record search (also area17's copy), the start of a record and the walker
// ageing records and running their kind routines through ov_fx_routines.
#include <cstdint>
#include <string>
#include <vector>

#include "fx_fixture.h"

namespace fxtest {
namespace {

// ---- set-up ----

TEST_F(AreaFxTest, SetUpPlacesThePoolInTheTableTailByActorCount) {
    struct Case {
        int16_t n;
        uint32_t pool;
        int32_t count;
    };
    const Case cases[] = {
        {0, 0x800E6960, 32},    // 182 records would fit: capped
        {13, 0x800E74F4, 32},   // 34: capped
        {14, 0x800E75D8, 22},
        {15, 0x800E76BC, 11},
        {16, 0x800E77A0, 0},    // no room: empty
        {-1, 0x800E687C, 0},    // outside the table: empty
        {17, 0x800E7884, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        actors->set_actor_count(c.n);
        h.write32(ov_fx_count, 0x55);
        h.clear_records();
        h.call(fx_pool_setup);
        EXPECT_EQ(h.read32(ov_fx_pool), c.pool);
        EXPECT_EQ(static_cast<int32_t>(h.read32(ov_fx_count)), c.count);
        const auto stores = h.writes_in(gv_actor_table - 0x200, gv_actor_table + 0x1000);
        EXPECT_EQ(stores.size(), 3u * static_cast<uint32_t>(c.count)) << "life, partner and owner of each record only";
        for (int32_t i = 0; i < c.count; ++i) {
            EXPECT_EQ(h.read8(rec(i) + fx_rec::life), 0u);
            EXPECT_EQ(h.read8(rec(i) + fx_rec::partner), 0u);
            EXPECT_EQ(h.read8(rec(i) + fx_rec::owner), 0xFFu);
        }
        expect_calls(h.calls_to(res_register_routine), {{res_register_routine, {fx_walker}}});
    }
}

TEST_F(AreaFxTest, SetUpFreesFromTheLastRecordAndHandsBackTheRegistration) {
    actors->set_actor_count(15);
    for (uint32_t i = 0; i < 11; ++i) h.write8(actor_slot(15) + 20 * i + fx_rec::life, 5);
    EXPECT_EQ(h.call(fx_pool_setup), 1u);                     // newly registered
    const auto stores = h.writes_in(actor_slot(15), actor_slot(16));
    ASSERT_EQ(stores.size(), 33u);
    EXPECT_EQ(stores.front().addr, actor_slot(15) + 200 + fx_rec::life);   // record 10 first
    EXPECT_EQ(stores.back().addr, actor_slot(15) + fx_rec::owner);         // record 0 last
    EXPECT_EQ(h.call(fx_pool_setup), 0u);                     // a second set-up: already registered
    EXPECT_EQ(actors->registered, (std::vector<uint32_t>{fx_walker}));
}

// ---- the free-record search, in area01 and in area17 (its own pool words) ----

struct SearchInstance {
    const char* module;
    uint32_t code, count, pool;
};
const SearchInstance kSearches[] = {
    {"/area01.so", 0x8013D4F8, ov_fx_count, ov_fx_pool},
    {"/area17.so", 0x8013D8A4, 0x8013F8B0, 0x8013F8B4},
};

class FxSearch : public HostTest, public testing::WithParamInterface<SearchInstance> {};

TEST_P(FxSearch, FindsTheLowestFreeRecordInsideTheCount) {
    const SearchInstance& m = GetParam();
    h.load(std::string(PSX_MODULE_DIR) + m.module);
    constexpr uint32_t base = 0x801E0000;
    struct Case {
        const char* what;
        int32_t count;
        std::vector<uint8_t> lives;
        uint32_t want;
    };
    const Case cases[] = {
        {"first free", 3, {0, 0, 0}, 0},
        {"lowest free after live ones", 4, {8, 0x90, 0, 0}, 2},
        {"all live", 3, {1, 16, 0x80}, 0xFFFFFFFF},
        {"a free record past the count", 2, {3, 3, 0}, 0xFFFFFFFF},
        {"last inside", 32, std::vector<uint8_t>(31, 7), 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.write32(m.count, static_cast<uint32_t>(c.count));
        h.write32(m.pool, base);
        h.fill(base, 20 * 33, 0);
        for (size_t i = 0; i < c.lives.size(); ++i) h.write8(base + 20 * static_cast<uint32_t>(i) + 16, c.lives[i]);
        h.set_reg(reg::t0, 0x1234);
        EXPECT_EQ(h.call(m.code), c.want);
        EXPECT_EQ(h.reg(reg::t0), 0x1234u);
    }
    // An empty or negative count answers at once: the pool word (pointing nowhere) is not read.
    for (int32_t count : {0, -1}) {
        h.write32(m.count, static_cast<uint32_t>(count));
        h.write32(m.pool, 0x7F000000);
        EXPECT_EQ(h.call(m.code), 0xFFFFFFFFu);
    }
}

INSTANTIATE_TEST_SUITE_P(Instances, FxSearch, testing::ValuesIn(kSearches),
                         [](const testing::TestParamInfo<SearchInstance>& i) {
                             return std::string(i.param.module).substr(1, 6);
                         });

// ---- start of a record ----

TEST_F(AreaFxTest, StartFillsTheLowestFreeRecordByKind) {
    pool(actor_slot(14), 22);
    struct Case {
        uint32_t kind;
        uint8_t life, kind_byte;
    };
    const Case cases[] = {{0, 8, 0}, {1, 8, 1}, {2, 16, 2}, {0x102, 8, 2}, {0xFFFFFF02, 8, 2}};
    int32_t index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const Vec a{-5, 300, 0x7FFF, 0x1111}, b{1, -2, 3, 0x2222};
        EXPECT_EQ(start(c.kind, 0x1203, a, b, 0xABCDEF07), static_cast<uint32_t>(index));
        EXPECT_EQ(h.read8(rec(index) + fx_rec::life), c.life);
        EXPECT_EQ(h.read8(rec(index) + fx_rec::kind), c.kind_byte);
        EXPECT_EQ(h.read8(rec(index) + fx_rec::owner), 0x03u);
        EXPECT_EQ(h.read8(rec(index) + fx_rec::partner), 0x07u);
        EXPECT_EQ(h.read_bytes(rec(index), 16), (std::vector<uint8_t>{0xFB, 0xFF, 0x2C, 0x01, 0xFF, 0x7F, 0x11, 0x11,
                                                                      0x01, 0x00, 0xFE, 0xFF, 0x03, 0x00, 0x22, 0x22}));
        ++index;
    }
    h.write8(rec(1) + fx_rec::life, 0);                 // an expired record is taken first
    EXPECT_EQ(start(1, 0, {}, {}, 0), 1u);
}

TEST_F(AreaFxTest, StartCopiesVectorsFromAnyAlignment) {
    pool(actor_slot(15), 11);
    const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    h.write_bytes(kScratch + 1, bytes.data(), bytes.size());
    EXPECT_EQ(h.call(fx_start_record, {0, 2, kScratch + 1, kScratch + 3, 0}), 0u);
    EXPECT_EQ(h.read_bytes(rec(0), 16), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(h.call(fx_start_record, {0, 2, kScratch + 5, kScratch + 5, 0}), 1u);   // both from one source
    EXPECT_EQ(h.read_bytes(rec(1), 16), (std::vector<uint8_t>{5, 6, 7, 8, 9, 10, 11, 12, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST_F(AreaFxTest, StartIntoAFullPoolWritesNothing) {
    pool(actor_slot(15), 11);
    for (int32_t i = 0; i < 11; ++i) h.write8(rec(i) + fx_rec::life, 1);
    h.clear_records();
    EXPECT_EQ(start(2, 1, {1, 2, 3}, {4, 5, 6}, 3), 0xFFFFFFFFu);
    EXPECT_TRUE(h.writes_in(actor_slot(0), actor_slot(16)).empty());
    pool(actor_slot(16), 0);
    EXPECT_EQ(start(0, 1, {}, {}, 0), 0xFFFFFFFFu);
}

// ---- the walker ----

class FxWalker : public AreaFxTest {
protected:
    static constexpr uint32_t kStandIns[3] = {0x80190000, 0x80190100, 0x80190200};
    void SetUp() override {
        AreaFxTest::SetUp();
        for (uint32_t k = 0; k < 3; ++k) {
            h.write32(ov_fx_routines + 4 * k, kStandIns[k]);
            h.stand_in(kStandIns[k], [this, k](Host& host) { ran.push_back({k, host.arg(0)}); });
        }
        pool(actor_slot(14), 22);
        actors->place(3, 0x80190300);
    }
    struct Ran {
        uint32_t kind, record;
        bool operator==(const Ran& o) const { return kind == o.kind && record == o.record; }
    };
    std::vector<Ran> ran;
};

TEST_F(FxWalker, AgesLiveRecordsAndRunsTheirKindWhileLifeRemains) {
    set(0, {}, {}, 2, 0, 3, 1);      // one more call, then free
    set(1, {}, {}, 1, 0, 3, 2);      // freed by this call: not run
    set(2, {}, {}, 0, 0, 3, 0);      // free: untouched
    set(5, {}, {}, 16, 0, 3, 0);
    set(21, {}, {}, 0x7F, 0, 3, 2);  // the last record of the pool
    set(22, {}, {}, 4, 0, 3, 1);     // past the count: not a record
    h.call(fx_walker);
    EXPECT_EQ(ran, (std::vector<Ran>{{1, rec(0)}, {0, rec(5)}, {2, rec(21)}}));
    EXPECT_EQ(h.read8(rec(0) + fx_rec::life), 1u);
    EXPECT_EQ(h.read8(rec(1) + fx_rec::life), 0u);
    EXPECT_EQ(h.read8(rec(2) + fx_rec::life), 0u);
    EXPECT_EQ(h.read8(rec(5) + fx_rec::life), 15u);
    EXPECT_EQ(h.read8(rec(21) + fx_rec::life), 0x7Eu);
    EXPECT_EQ(h.read8(rec(22) + fx_rec::life), 4u);
    // Every kind call came back into the walker at its return point.
    size_t resumed = 0;
    for (uint32_t e : h.entries()) resumed += e == fx_walker_resume;
    EXPECT_EQ(resumed, 3u);
    ran.clear();
    h.call(fx_walker);
    EXPECT_EQ(ran, (std::vector<Ran>{{0, rec(5)}, {2, rec(21)}}));   // record 0 freed on its second call
}

TEST_F(FxWalker, AHeldOwnerAgesItsRecordsWithoutRunningThem) {
    actors->place(5, 0x80190300, {.flags = 4});
    set(0, {}, {}, 3, 0, 5, 0);
    set(1, {}, {}, 3, 0, 3, 0);
    h.call(fx_walker);
    EXPECT_EQ(ran, (std::vector<Ran>{{0, rec(1)}}));
    EXPECT_EQ(h.read8(rec(0) + fx_rec::life), 2u);
    h.write32(actor_slot(5) + actor_rec::flags, 0xFFFFFFFB);   // every other bit: runs again
    ran.clear();
    h.call(fx_walker);
    EXPECT_EQ(ran, (std::vector<Ran>{{0, rec(0)}, {0, rec(1)}}));
}

// Owner and kind are signed bytes: owner -1 is the table entry just below the actor table,
// kind -1 the word just below ov_fx_routines.
TEST_F(FxWalker, OwnerAndKindAreSignExtended) {
    constexpr uint32_t kBelow = 0x80190400;
    h.write32(ov_fx_routines - 4, kBelow);
    h.stand_in(kBelow, [this](Host& host) { ran.push_back({0xFFFFFFFF, host.arg(0)}); });
    const uint32_t owner_flags = gv_actor_table - actor_rec::size + actor_rec::flags;
    set(0, {}, {}, 3, 0, -1, -1);
    h.write32(owner_flags, 4);                       // entry -1 held: aged only
    h.call(fx_walker);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(h.read8(rec(0) + fx_rec::life), 2u);
    h.write32(owner_flags, 0);
    h.call(fx_walker);
    EXPECT_EQ(ran, (std::vector<Ran>{{0xFFFFFFFF, rec(0)}}));
}

TEST_F(FxWalker, ReadsTheCountAgainAfterEveryRecord) {
    set(0, {}, {}, 3, 0, 3, 1);
    set(1, {}, {}, 3, 0, 3, 1);
    // The kind routine of record 0 shrinks the pool to one record: record 1 is not reached.
    h.stand_in(kStandIns[1], [this](Host& host) {
        ran.push_back({1, host.arg(0)});
        host.write32(ov_fx_count, 1);
    });
    h.call(fx_walker);
    EXPECT_EQ(ran, (std::vector<Ran>{{1, rec(0)}}));
    EXPECT_EQ(h.read8(rec(1) + fx_rec::life), 3u);
}

TEST_F(FxWalker, AnEmptyPoolReturnsAtOnce) {
    for (int32_t count : {0, -5}) {
        h.write32(ov_fx_count, static_cast<uint32_t>(count));
        h.write32(ov_fx_pool, 0x7F000000);               // pointing nowhere: not read
        h.clear_records();
        h.call(fx_walker);
        EXPECT_TRUE(h.writes_in(0x80000000, 0x801E0000).empty());
        EXPECT_TRUE(ran.empty());
    }
}

}  // namespace
}  // namespace fxtest
