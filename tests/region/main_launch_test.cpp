// launch_rec, the parameter block main reads at start-up and writes at exit: which blocks are
// taken, what a damaged or foreign one still gives, blocks whose values the game cannot use,
// and the block main writes back (main over stand-ins, main_fixture.h).
#include <gtest/gtest.h>

#include "main_fixture.h"

namespace {

using namespace region;
using namespace region_test;
using namespace main_image;

class MainLaunch : public MainHost {
protected:
    // The saved values main holds when its first attract run starts.
    struct Saved {
        uint32_t options;
        uint16_t param30, param16, param18;
        std::vector<uint16_t> chars, best_ko;
        bool operator==(const Saved&) const = default;
    };
    Saved at_run{};
    void SetUp() override {
        MainHost::SetUp();
        answer(rg_match, "match", [this](psxhost::Host&) {
            at_run = saved();
            h.ret(next(attract_codes, attract_i));
        });
    }
    Saved saved() {
        Saved s{h.read32(gv_options), u16(gv_param30), u16(gv_param16), u16(gv_param18), {}, {}};
        for (uint32_t i = 0; i < 20; ++i) {
            s.chars.push_back(u16(gv_unlocked_chars + 2 * i));
            s.best_ko.push_back(u16(gv_best_ko + 2 * i));
        }
        return s;
    }
    static Saved from(const Launch& l) {
        Saved s{static_cast<uint32_t>(l.flags) | static_cast<uint32_t>(l.values) << 16, l.param30, l.param16, l.param18,
                {}, {}};
        for (uint32_t i = 0; i < 20; ++i) {
            s.chars.push_back(l.chars[i]);
            s.best_ko.push_back(l.best_ko[i]);
        }
        return s;
    }
    static Saved defaults(uint32_t options) {
        Launch l;
        Saved s = from(l);
        s.options = options;
        return s;
    }
    static Launch played() {
        Launch l;
        l.flags = 0x0005;
        l.values = 0x0004;
        l.param16 = 3100;
        l.param18 = 71;
        l.param30 = 7;
        const uint16_t chars[7] = {3, 7, 11, 2, 9, 0, 19};
        for (uint32_t i = 0; i < 20; ++i) {
            l.chars[i] = i < 7 ? chars[i] : 0;
            l.best_ko[i] = static_cast<uint16_t>(i < 7 ? 0x0100 + 3 * i : 1024);
        }
        return l;
    }
};

// Which blocks count: the checksum over +0x02..+0x81 and the tag decide; a damaged or
// foreign block still gives the flags, with 0x10000 for flags bit 1.
TEST_F(MainLaunch, ReadsTheBlockOnlyWhenItsChecksumAndTagHold) {
    struct Case {
        const char* what;
        std::function<void()> write;
        Saved want;
    };
    const Launch p = played();
    Launch two = p;
    two.flags = 0x0002;
    Launch one = p;
    one.flags = 0x0001;
    const Case cases[] = {
        {"a block main wrote", [&] { write_launch(h, p); }, from(p)},
        {"a damaged block, flags 2", [&] { write_launch(h, two); h.write8(launch_block + 0x40, 1); }, defaults(0x00010002)},
        {"a damaged block, flags 1", [&] { write_launch(h, one); h.write8(launch_block + 0x81, 9); }, defaults(0x00000001)},
        {"a damaged checksum", [&] { write_launch(h, p); h.write16(launch_block + launch_rec::checksum, 0); }, defaults(0x00000005)},
        {"another program's tag", [&] { write_launch(h, two, "OTHER"); }, defaults(0x00010002)},
        {"a tag longer than the program's", [&] { write_launch(h, p, "REGIONv1X"); }, defaults(0x00000005)},
        {"all zeros", [&] { h.fill(launch_block, launch_rec::size, 0); }, defaults(0)},
        {"bytes after the tag's end are not compared",
         [&] {
             write_launch(h, p);
             h.write8(launch_block + launch_rec::tag + 10, 0x33);
             h.write16(launch_block + launch_rec::checksum,
                       static_cast<uint16_t>(h.read16(launch_block + launch_rec::checksum) - 0x33));
         },
         from(p)},
        {"a change that keeps the sum",
         [&] {
             write_launch(h, p);
             h.write16(launch_block + 0x16, 5);    // reserved
             h.write16(launch_block + 0x72, 0xFFFB);
         },
         from(p)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.write();
        h.write32(gv_options, 0xDEADBEEF);
        run_main();
        EXPECT_EQ(at_run, c.want);
    }
}

// A valid block whose values the game cannot use counts as damaged: the draw of the attract
// loop needs four different characters among the entries in use, each a roster character.
TEST_F(MainLaunch, AValidBlockWithUnusableValuesCountsAsDamaged) {
    struct Case {
        const char* what;
        uint16_t param30;
        std::vector<uint16_t> chars;
        bool taken;
    };
    const Case cases[] = {
        {"twenty entries", 20, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, true},
        {"twenty-one entries", 21, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, false},
        {"no entry", 0, {0, 1, 2, 3}, false},
        {"four different", 4, {5, 6, 7, 8}, true},
        {"three different", 4, {5, 6, 7, 5}, false},
        {"one entry", 1, {5}, false},
        {"character 19", 4, {19, 6, 7, 8}, true},
        {"character 20", 4, {20, 6, 7, 8}, false},
        {"a negative character", 4, {5, 6, 0xFFFF, 8}, false},
        {"character 20 beyond the entries in use", 4, {5, 6, 7, 8, 20}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Launch l = played();
        l.flags = 0x0002;
        l.param30 = c.param30;
        for (uint32_t i = 0; i < 20; ++i) l.chars[i] = i < c.chars.size() ? c.chars[i] : 0;
        write_launch(h, l);
        run_main();
        EXPECT_EQ(at_run, c.taken ? from(l) : defaults(0x00010002));
    }
}

// The block written at exit: flags, tag padded with zeros, values, both lists, zero reserved
// bytes and a checksum that makes the area sum to 0; a start on it finds every value again.
TEST_F(MainLaunch, WritesTheBlockBackAsItWillReadIt) {
    const Launch p = played();
    write_launch(h, p);
    h.fill(launch_block + launch_rec::size, 0x10, 0x77);   // beyond the block
    run_main();
    const std::vector<uint8_t> written = h.read_bytes(launch_block, launch_rec::size);
    write_launch(h, p);
    EXPECT_EQ(written, h.read_bytes(launch_block, launch_rec::size));
    EXPECT_EQ(block_sum(h), 0);
    EXPECT_EQ(h.read8(launch_block + launch_rec::size), 0x77);

    // the values a run changed go out; a foreign block comes back as the program's own
    h.fill(launch_block, launch_rec::size, 0);
    h.write16(launch_block, 0x0002);
    answer(rg_match, "match", [this](psxhost::Host& hh) {
        hh.write16(gv_param18, 88);
        hh.write16(gv_unlocked_chars + 10, 15);
        hh.write16(gv_best_ko + 10, 0x0203);
        hh.ret(0xFFFFFFFF);
    });
    run_main();
    Launch want;
    want.flags = 0x0002;
    want.values = 0x0001;
    want.param18 = 88;
    want.chars[5] = 15;
    want.best_ko[5] = 0x0203;
    const std::vector<uint8_t> got = h.read_bytes(launch_block, launch_rec::size);
    write_launch(h, want);
    EXPECT_EQ(got, h.read_bytes(launch_block, launch_rec::size));

    answer(rg_match, "match", [this](psxhost::Host&) { at_run = saved(); h.ret(0xFFFFFFFF); });
    run_main();
    EXPECT_EQ(at_run, from(want));
}

// The block is written once the previous callback is back and before the root counters stop.
TEST_F(MainLaunch, WritesTheBlockBetweenTheCallbackAndTheCounters) {
    run_main();
    const auto vs = h.calls_to(rg_set_vsync4_front);
    const auto counters = h.calls_to(rg_rcnt_irq_off);
    ASSERT_EQ(vs.size(), 2u);
    ASSERT_FALSE(counters.empty());
    const auto w = h.writes_in(launch_block, launch_block + launch_rec::size);
    ASSERT_FALSE(w.empty());
    EXPECT_GT(w.front().seq, vs[1].seq);
    EXPECT_LT(w.back().seq, counters.front().seq);
    EXPECT_EQ(vs[1].arg(0), kPrevCallback);
}

}  // namespace
