// The plume pool as area03 carries it (six records at gv_plumes) and as area05 carries it
// (twelve records of its own, 0x8F0 bytes lower): each carrier loaded alone, one table of
// cases per routine over both; the registered routine also over frames of the actor
// library's frame driver.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "guest/area03/emplace.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/support/export_checks.h"

using namespace psxhost;

namespace {

struct Carrier {
    const char* module;
    uint32_t shift;      // area03's address of a pool routine less this
    uint32_t plumes;
    uint32_t count;
};
void PrintTo(const Carrier& c, std::ostream* os) { *os << c.module; }

const Carrier kCarriers[] = {{"area03", 0, gv_plumes, 6}, {"area05", 0x8F0, 0x801431B0, 12}};

constexpr uint32_t kFrameCount = gv_main + main_rec::frame_count;

class PlumePool : public HostTest, public testing::WithParamInterface<Carrier> {
protected:
    void SetUp() override {
        mod = &h.load(std::string(PSX_MODULE_DIR) + "/" + GetParam().module + ".so");
        svc = install_actor_services(h);
        // The life each record has at its res_run_pool_entry call.
        h.stand_in(
            res_run_pool_entry,
            [this](Host& host) {
                runs.push_back({host.arg(0), host.arg(1), host.arg(2), host.read32(host.arg(0) + plume_rec::life)});
                host.ret(0);
            },
            "res_run_pool_entry");
    }
    uint32_t at(uint32_t area03_address) const { return area03_address - GetParam().shift; }
    uint32_t rec(unsigned i) const { return GetParam().plumes + plume_rec::size * i; }
    uint32_t last() const { return GetParam().count - 1; }
    void set_lives(const std::vector<uint32_t>& lives) {
        for (unsigned i = 0; i < GetParam().count; ++i) h.write32(rec(i) + plume_rec::life, i < lives.size() ? lives[i] : 0);
    }
    std::vector<uint32_t> lives() {
        std::vector<uint32_t> v;
        for (unsigned i = 0; i < GetParam().count; ++i) v.push_back(h.read32(rec(i) + plume_rec::life));
        return v;
    }
    // Eight bytes at `a`, as bytes.
    std::vector<uint8_t> bytes(uint32_t a, unsigned n = 8) {
        std::vector<uint8_t> v;
        for (unsigned i = 0; i < n; ++i) v.push_back(h.read8(a + i));
        return v;
    }
    void put_bytes(uint32_t a, const std::vector<uint8_t>& v) {
        for (unsigned i = 0; i < v.size(); ++i) h.write8(a + i, v[i]);
    }
    struct Run {
        uint32_t origin, target, frame, life;
        bool operator==(const Run& o) const {
            return origin == o.origin && target == o.target && frame == o.frame && life == o.life;
        }
    };
    const Module* mod = nullptr;
    std::shared_ptr<ActorService> svc;
    psxhost::Recorded<Run> runs{"the calls of res_run_pool_entry"};
};

TEST_P(PlumePool, ExportsTheirReturnPoints) {
    expect_exports(*mod, {at(plume_setup), {at(0x80140228)}});
    expect_exports(*mod, {at(plume_search), {}});
    expect_exports(*mod, {at(plume_start), {at(0x80140290)}});
    expect_exports(*mod, {at(plume_routine), {at(0x8014035C)}});
}

TEST_P(PlumePool, BodiesResumeOnlyAtTheirReturnPointsAndTheBlocksAfter) {
    struct Case {
        uint32_t wrapper, pc;
        bool accepted;
    };
    const Case cases[] = {
        {0x80140228, 0x80140228, true},  {0x80140228, 0x8014020C, false}, {0x80140228, 0x801401F4, false},
        {0x80140290, 0x801402A0, true},  {0x80140290, 0x801402FC, true},  {0x80140290, 0x80140274, false},
        {0x8014035C, 0x80140338, true},  {0x8014035C, 0x80140348, true},  {0x8014035C, 0x80140368, true},
        {0x8014035C, 0x80140310, false}, {0x8014035C, 0x80140340, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(hex8(c.pc));
        expect_body_entry(at(c.wrapper), at(c.pc), c.accepted);
    }
}

TEST_P(PlumePool, SetUpFreesEveryRecordFromTheLastAndRegistersThePoolRoutine) {
    for (unsigned i = 0; i < GetParam().count; ++i) {
        h.write32(rec(i), 0x11111111 * (i + 1));
        h.write32(rec(i) + plume_rec::life, i + 1);
    }
    h.set_reg(reg::a0, 0xDEAD);
    EXPECT_EQ(h.call(at(plume_setup), {0xDEAD}), 1u) << "the registration's answer";
    std::vector<uint32_t> freed;
    for (const WriteRecord& w : h.writes_in(rec(0), rec(GetParam().count))) {
        EXPECT_EQ(w.value, 0u);
        EXPECT_EQ(w.width, 4);
        freed.push_back(w.addr);
    }
    std::vector<uint32_t> want;
    for (int i = static_cast<int>(last()); i >= 0; --i) want.push_back(rec(i) + plume_rec::life);
    EXPECT_EQ(freed, want);
    EXPECT_EQ(h.read32(rec(0)), 0x11111111u) << "the points stay";
    EXPECT_EQ(svc->registered, (std::vector<uint32_t>{at(plume_routine)}));
    // A second set-up (a second emplacement) frees records started since.
    set_lives({3, 0, 2});
    EXPECT_EQ(h.call(at(plume_setup)), 0u) << "already registered";
    EXPECT_EQ(lives(), std::vector<uint32_t>(GetParam().count, 0));
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_P(PlumePool, SearchFindsTheHighestFreeRecord) {
    const uint32_t n = GetParam().count;
    struct Case {
        const char* what;
        std::vector<uint32_t> lives;    // from record 0; the rest 0
        int32_t found;
    };
    std::vector<uint32_t> all_live(n, 1), only_0(n, 1), top_live(n, 0), big(n, 0x80000000);
    only_0[0] = 0;
    top_live[n - 1] = 3;
    big[1] = 0;
    const Case cases[] = {
        {"all free", {}, static_cast<int32_t>(n - 1)},
        {"the last live", top_live, static_cast<int32_t>(n - 2)},
        {"only record 0 free", only_0, 0},
        {"a negative life is live", big, 1},
        {"all live", all_live, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_lives(c.lives);
        h.clear_records();
        EXPECT_EQ(static_cast<int32_t>(h.call(at(plume_search))), c.found);
        EXPECT_TRUE(h.writes().empty()) << "reads only";
    }
}

TEST_P(PlumePool, StartsFillFromTheTopUntilThePoolIsFullAndCopyBothPointsAsTheyLie) {
    const uint32_t from = 0x80170001, to = 0x80170102;   // neither word aligned
    const std::vector<uint8_t> a = {1, 2, 3, 4, 5, 6, 0xAA, 0xBB}, b = {9, 8, 7, 6, 5, 4, 0xCC, 0xDD};
    put_bytes(from, a);
    put_bytes(to, b);
    set_lives({});
    for (int i = static_cast<int>(last()); i >= 0; --i) {
        SCOPED_TRACE(i);
        h.clear_records();
        EXPECT_EQ(h.call(at(plume_start), {from, to}), 3u);
        EXPECT_EQ(bytes(rec(i)), a) << "the origin with its fourth halfword";
        EXPECT_EQ(bytes(rec(i) + plume_rec::target), b);
        EXPECT_EQ(h.read32(rec(i) + plume_rec::life), 3u);
        for (const WriteRecord& w : h.writes())
            if (w.addr < kDefaultStackTop - 64) {
                EXPECT_TRUE(w.addr >= rec(i) && w.addr < rec(i + 1)) << hex8(w.addr);
            }
    }
    // Full: -1, nothing written.
    h.clear_records();
    EXPECT_EQ(static_cast<int32_t>(h.call(at(plume_start), {from, to})), -1);
    EXPECT_TRUE(h.writes_in(rec(0), rec(GetParam().count)).empty());
    // The top record expires: the next start takes it again, lower ones free or not.
    h.write32(rec(last()) + plume_rec::life, 0);
    h.write32(rec(0) + plume_rec::life, 0);
    EXPECT_EQ(h.call(at(plume_start), {to, from}), 3u);
    EXPECT_EQ(bytes(rec(last())), b);
    EXPECT_EQ(h.read32(rec(0) + plume_rec::life), 0u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_P(PlumePool, TheRoutineLowersEachLiveRecordBeforeRunningItFromTheTopDown) {
    const uint32_t n = GetParam().count;
    struct Case {
        const char* what;
        std::vector<uint32_t> lives;
        uint32_t frame_count;
        std::vector<unsigned> run;      // records run, in order
        uint32_t frame_arg;
    };
    const Case cases[] = {
        {"none live", {}, 7, {}, 0},
        {"life 1 and 3", {1, 0, 3}, 0x12345, {2, 0}, 0x2345},
        {"the frame's low half zero-extended", {0, 2}, 0xFFFF, {1}, 0xFFFF},
        {"a large life", {0x80000000}, 1, {0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_lives(c.lives);
        h.write32(kFrameCount, c.frame_count);
        runs.clear();
        h.set_reg(reg::s0, 0x100);
        h.set_reg(reg::s1, 0x101);
        h.set_reg(reg::s2, 0x102);
        h.call(at(plume_routine));
        std::vector<Run> want;
        for (unsigned i : c.run) want.push_back({rec(i), rec(i) + 8, c.frame_arg, c.lives[i] - 1});
        EXPECT_EQ(runs.size(), want.size());
        for (size_t k = 0; k < runs.size() && k < want.size(); ++k) EXPECT_TRUE(runs[k] == want[k]) << k;
        for (unsigned i = 0; i < n; ++i) {
            const uint32_t before = i < c.lives.size() ? c.lives[i] : 0;
            EXPECT_EQ(h.read32(rec(i) + plume_rec::life), before == 0 ? 0 : before - 1) << i;
        }
        EXPECT_EQ(h.reg(reg::s0), 0x100u);
        EXPECT_EQ(h.reg(reg::s1), 0x101u);
        EXPECT_EQ(h.reg(reg::s2), 0x102u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// Over frames: a started record runs on the next three frames, with life 2, 1, 0, and is
// free on the fourth; a start while the pool routine runs takes the record it frees.
TEST_P(PlumePool, ARecordRunsOnTheNextThreeFramesOfTheDriver) {
    h.call(at(plume_setup));
    const uint32_t p = 0x80170000;
    h.write32(p, 0x00020001);
    h.write32(p + 4, 0x00000003);
    EXPECT_EQ(h.call(at(plume_start), {p, p}), 3u);
    svc->run_frame();
    EXPECT_EQ(h.call(at(plume_start), {p, p}), 3u) << "a second record, one frame later";
    svc->run_frames(4);
    ASSERT_EQ(runs.size(), 6u);
    const uint32_t top = rec(last()), next = rec(last() - 1);
    const std::vector<std::pair<uint32_t, uint32_t>> want = {{top, 2}, {top, 1}, {next, 2}, {top, 0}, {next, 1}, {next, 0}};
    for (size_t k = 0; k < want.size(); ++k) {
        EXPECT_EQ(runs[k].origin, want[k].first) << k;
        EXPECT_EQ(runs[k].target, want[k].first + 8) << k;
        EXPECT_EQ(runs[k].life, want[k].second) << k;
    }
    EXPECT_EQ(runs[0].frame, 0u);
    EXPECT_EQ(runs.back().frame, 3u) << "the frame counter of the run";
    EXPECT_EQ(lives(), std::vector<uint32_t>(GetParam().count, 0));
    EXPECT_EQ(static_cast<int32_t>(h.call(at(plume_search))), static_cast<int32_t>(last()));
}

INSTANTIATE_TEST_SUITE_P(Carriers, PlumePool, testing::ValuesIn(kCarriers),
                         [](const testing::TestParamInfo<Carrier>& i) { return std::string(i.param.module); });

}  // namespace
