// The file loader, the start of CD-ROM access and the path builder over the CD-ROM library
// and the register-level drive on a synthetic ISO 9660 disc: plain files of every size class
// into given areas and heap blocks, pack entries with the table cache and the heap's fatal
// stop; the retries and a failed read placed and read again over test-local stand-ins of the
// library's routines (pending_callees), which answer at the steps those cases choose.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "guest/region/cdrom.h"
#include "guest/region/console.h"
#include "guest/region/game_services.h"
#include "guest/region/system.h"
#include "guest/region/time.h"
#include "host/hardware/disc_drive.h"
#include "cd_fixture.h"
#include "host/testing/iso9660.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kName = 0x80180000, kName2 = 0x80180100, kDest = 0x80190000;
constexpr uint32_t kSp = kDefaultStackTop - loader_frame::bytes;   // the loader's frame
constexpr uint32_t kRecord = kSp + loader_frame::file;
constexpr uint32_t kStatus = kSp + loader_frame::status;
constexpr uint32_t kBuffer = kSp + loader_frame::sector;
constexpr char kPrefix[] = "\\GAME\\";

// The disc behind the stand-ins: files by path at their first sectors.
struct TestDisc {
    struct File {
        uint32_t sector;
        Bytes bytes;
    };
    std::map<std::string, File> files;
    uint32_t lookup_misses = 0;      // the next lookups fail
    uint32_t command_refusals = 0;   // the next drive commands are refused
    uint32_t read_refusals = 0;      // the next read starts are refused
    std::deque<int32_t> answers;     // the wait's answers in order (0: the read's end; negative: failed); then 0
    uint32_t target = 0;             // the position of command 2
    uint32_t count = 0, buffer = 0;  // the read started
    bool reading = false;

    Bytes sector(uint32_t n) const {
        Bytes s(cd_sector_bytes, 0);
        for (const auto& [name, f] : files) {
            if (n < f.sector) continue;
            const size_t off = size_t{n - f.sector} * cd_sector_bytes;
            if (off >= f.bytes.size()) continue;
            for (size_t i = 0; i < cd_sector_bytes && off + i < f.bytes.size(); ++i) s[i] = f.bytes[off + i];
        }
        return s;
    }
};

uint8_t bcd(uint32_t v) { return static_cast<uint8_t>((v / 10) << 4 | (v % 10)); }
uint32_t unbcd(uint32_t b) { return (b >> 4) * 10 + (b & 15); }

// The loader's own calls of a library routine (the library calls some of them itself).
constexpr uint32_t kLoaderFirst = rg_load_file, kLoaderEnd = rg_lz_unpack;
psxhost::Recorded<CallRecord> loader_calls(const Host& h, uint32_t pc) {
    psxhost::Recorded<CallRecord> v{psxhost::selection_name("the loader's calls to", pc)};
    for (const CallRecord& c : h.calls_to(pc))
        if (c.ra >= kLoaderFirst && c.ra < kLoaderEnd) v.push_back(c);
    return v;
}

// The loader over the CD-ROM library itself and the register-level drive: the files in the
// directory GAME of a synthetic ISO 9660 disc, laid out again whenever a test adds one (the
// lookup's caches then made stale, as a lid opening leaves them).
class RegionLoader : public CdHost {
protected:
    std::map<std::string, Bytes> files;   // by name in GAME

    void SetUp() override {
        CdHost::SetUp();
        set_up_cd_dma();
        hook_drive();
        h.log_writes(false);
        h.set_cycles_per_vblank(25000);
        h.set_step_limit(40'000'000);
        drive->ack_cycles = 2000;
        drive->complete_cycles = 10000;
        h.set_reg(reg::gp, region_gp);
        h.call(rg_heap_init);
        Bytes prefix(path_prefix_bytes, 0);
        for (size_t i = 0; kPrefix[i] != 0; ++i) prefix[i] = static_cast<uint8_t>(kPrefix[i]);
        h.write_bytes(gv_path_prefix, prefix.data(), prefix.size());
        h.write_string(gv_stop_format, "load: %s\n");
        lay_out();
        h.clear_records();
    }
    void lay_out() {
        IsoImage iso;
        iso.add_directory("\\GAME");
        for (const auto& [name, bytes] : files) iso.add_file(std::string(kPrefix) + name, bytes);
        iso.lay_out();
        disc = std::make_shared<DiscDrive>();
        disc->read_start_cycles = disc->sector_cycles = 8000;
        drive->disc = disc;
        iso.place(*disc);
        h.write32(gv_cd_path_table_stamp, 0xFFFFFFFF);
    }

    // A file of GAME (the sector is the image's choice here).
    void add(const std::string& name, uint32_t /*sector*/, Bytes bytes) {
        files[name] = std::move(bytes);
        lay_out();
    }
    // Names as the program gives them, with the version.
    uint32_t load(const std::string& name, uint32_t dest) {
        h.write_string(kName, name + ";1");
        return h.call(rg_load_file, {kName, dest});
    }
    uint32_t load_entry(const std::string& pack, uint8_t entry, uint32_t dest, uint32_t at = kName) {
        h.write8(at, 0);
        h.write8(at + 1, entry);
        h.write_string(at + 2, pack + ";1");
        return h.call(rg_load_file, {at, dest});
    }
    // The sectors the drive was placed at by the loader, in order.
    psxhost::Recorded<uint32_t> placed() const {
        psxhost::Recorded<uint32_t> v{"the positions set"};
        for (const CallRecord& c : loader_calls(h, rg_cd_command_acked)) {
            EXPECT_EQ(c.a[0], cd_cmd_set_pos);
            EXPECT_EQ(c.a[2], 0u);
            v.push_back(c.a[1]);
        }
        return v;
    }
    // The reads the loader started: (sectors, buffer).
    psxhost::Recorded<std::pair<uint32_t, uint32_t>> reads() const {
        psxhost::Recorded<std::pair<uint32_t, uint32_t>> v{"the reads started"};
        for (const CallRecord& c : loader_calls(h, rg_cd_read_start)) {
            EXPECT_EQ(c.a[2], cd_read_mode);
            v.push_back({c.a[0], c.a[1]});
        }
        return v;
    }
};

// The retries, over test-local stand-ins of the library's routines: the cases need a lookup
// that misses and then finds the same file, a position command and a read start refused once,
// and a wait that answers a failure at a chosen step, which the library over a synthetic disc
// gives only through its own retries and time limits, not at those points.
class RegionLoaderScripted : public RegionHost {
protected:
    TestDisc disc;

    void SetUp() override {
        RegionHost::SetUp();
        h.set_reg(reg::gp, region_gp);
        h.call(rg_heap_init);
        Bytes prefix(path_prefix_bytes, 0);
        for (size_t i = 0; kPrefix[i] != 0; ++i) prefix[i] = static_cast<uint8_t>(kPrefix[i]);
        h.write_bytes(gv_path_prefix, prefix.data(), prefix.size());
        h.write_string(gv_stop_format, "load: %s\n");
        pending_callees(h);
        h.clear_records();
    }

    // Stand-ins for the CD-ROM library's routines, built by their own helpers: the start and
    // debug level answer 1 and 0; the lookup fills the record from the disc; command 2 sets the
    // position; a read started delivers its sectors from there when the wait reports its end.
    void pending_callees(Host& host) {
        host.stand_in_value(rg_cd_start, 1, "cd_start");
        host.stand_in_value(rg_cd_set_debug_level, 0, "cd_debug_level");
        host.stand_in(rg_cd_lookup, [this](Host& x) {
            if (disc.lookup_misses > 0) {
                --disc.lookup_misses;
                x.ret(0);
                return;
            }
            const auto it = disc.files.find(x.read_string(x.arg(1)));
            if (it == disc.files.end()) {
                x.ret(0);
                return;
            }
            const uint32_t rec = x.arg(0);
            const uint32_t s = it->second.sector + 150;
            x.write8(rec + 0, bcd(s / 75 / 60));
            x.write8(rec + 1, bcd(s / 75 % 60));
            x.write8(rec + 2, bcd(s % 75));
            x.write32(rec + cd_file_rec::size, static_cast<uint32_t>(it->second.bytes.size()));
            x.ret(0x80133000);
        }, "cd_lookup");
        host.stand_in(rg_cd_command_acked, [this](Host& x) {
            if (disc.command_refusals > 0) {
                --disc.command_refusals;
                x.ret(0);
                return;
            }
            if (x.arg(0) == cd_cmd_set_pos) {
                const uint32_t p = x.arg(1);
                disc.target = (unbcd(x.read8(p)) * 60 + unbcd(x.read8(p + 1))) * 75 + unbcd(x.read8(p + 2)) - 150;
            }
            x.ret(1);
        }, "cd_command");
        host.stand_in(rg_cd_read_start, [this](Host& x) {
            if (disc.read_refusals > 0) {
                --disc.read_refusals;
                x.ret(0);
                return;
            }
            disc.count = x.arg(0);
            disc.buffer = x.arg(1);
            disc.reading = true;
            x.ret(1);
        }, "cd_read");
        host.stand_in(rg_cd_read_wait, [this](Host& x) {
            const int32_t a = disc.answers.empty() ? 0 : disc.answers.front();
            if (!disc.answers.empty()) disc.answers.pop_front();
            if (a != 0) {                                 // sectors left, or failed
                if (a < 0) disc.reading = false;
                x.ret(static_cast<uint32_t>(a));
                return;
            }
            if (disc.reading) {
                for (uint32_t k = 0; k < disc.count; ++k) {
                    const Bytes s = disc.sector(disc.target + k);
                    x.write_bytes(disc.buffer + k * cd_sector_bytes, s.data(), s.size());
                }
                disc.reading = false;
            }
            x.ret(0);
        }, "cd_read_wait");
        host.stand_in(rg_cd_sector_to_pos, [](Host& x) {
            const uint32_t n = x.arg(0) + 150, p = x.arg(1);
            x.write8(p + 0, bcd(n / 75 / 60));
            x.write8(p + 1, bcd(n / 75 % 60));
            x.write8(p + 2, bcd(n % 75));
            x.ret(p);
        }, "cd_sector_to_pos");
        host.stand_in(rg_cd_pos_to_sector, [](Host& x) {
            const uint32_t p = x.arg(0);
            x.ret((unbcd(x.read8(p)) * 60 + unbcd(x.read8(p + 1))) * 75 + unbcd(x.read8(p + 2)) - 150);
        }, "cd_pos_to_sector");
    }

    void add(const std::string& name, uint32_t sector, Bytes bytes) {
        disc.files[std::string(kPrefix) + name] = TestDisc::File{sector, std::move(bytes)};
    }
    uint32_t load(const std::string& name, uint32_t dest) {
        h.write_string(kName, name);
        return h.call(rg_load_file, {kName, dest});
    }
    uint32_t load_entry(const std::string& pack, uint8_t entry, uint32_t dest, uint32_t at = kName) {
        h.write8(at, 0);
        h.write8(at + 1, entry);
        h.write_string(at + 2, pack);
        return h.call(rg_load_file, {at, dest});
    }
    // The sectors the drive was placed at, in order.
    psxhost::Recorded<uint32_t> placed() const {
        psxhost::Recorded<uint32_t> v{"the positions set"};
        for (const CallRecord& c : h.calls_to(rg_cd_command_acked)) {
            EXPECT_EQ(c.a[0], cd_cmd_set_pos);
            EXPECT_EQ(c.a[2], 0u);
            v.push_back(c.a[1]);
        }
        return v;
    }
    // The reads started: (sectors, buffer).
    psxhost::Recorded<std::pair<uint32_t, uint32_t>> reads() const {
        psxhost::Recorded<std::pair<uint32_t, uint32_t>> v{"the reads started"};
        for (const CallRecord& c : h.calls_to(rg_cd_read_start)) {
            EXPECT_EQ(c.a[2], cd_read_mode);
            v.push_back({c.a[0], c.a[1]});
        }
        return v;
    }
};

TEST_F(RegionLoader, ExportsOnePlainRoutineEach) {
    const Module& m = *h.modules().front();
    for (uint32_t pc : {rg_load_file, rg_cd_access_start, rg_build_path}) {
        expect_exports(m, {pc, {}});
        expect_refusals(h, {pc, {}});
    }
}

TEST_F(RegionLoader, AccessStartStartsTheLibraryAndEmptiesThePackTable) {
    install_sound_chip(h);                        // the start's audio path
    h.write32(gv_pack_table, 0x1234);
    h.call(rg_cd_access_start);
    psxhost::Recorded<CallRecord> own{"the start's calls"};   // its own calls
    for (const CallRecord& c : h.calls())
        if (c.ra >= rg_cd_access_start && c.ra < rg_heap_free) own.push_back(c);
    expect_calls(own, {{rg_cd_start}, {rg_cd_set_debug_level, {0}}});
    EXPECT_EQ(h.read32(gv_cd_done_callback), rg_cd_done_event) << "the library started";
    EXPECT_EQ(h.read32(gv_pack_table), 0u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// The path: the 17 bytes of the prefix, then the name; v0 = the path also for a null name.
TEST_F(RegionLoader, BuildPathPutsThePrefixBeforeTheName) {
    h.fill(gv_file_path, 64, 0xEE);
    h.write_string(kName, "SOUND.DAT");
    EXPECT_EQ(h.call(rg_build_path, {kName}), gv_file_path);
    EXPECT_EQ(h.read_string(gv_file_path), "\\GAME\\SOUND.DAT");
    EXPECT_EQ(h.read8(gv_file_path + 16), 0u) << "all 17 bytes of the prefix";
    h.fill(gv_file_path, 64, 0xEE);
    EXPECT_EQ(h.call(rg_build_path, {0}), gv_file_path);
    EXPECT_EQ(h.read_string(gv_file_path), "\\GAME\\");
    EXPECT_EQ(h.read8(gv_file_path + 17), 0xEEu);
    expect_calls(h.calls_to(rg_str_append), {{rg_str_append, {gv_file_path, kName}}, {rg_str_append, {gv_file_path, 0}}});
}

// Files of every size class into a given area: whole sectors straight in, the rest through
// the buffer from the sector after them; exactly the size is written.
TEST_F(RegionLoader, PlainFileIsReadInWholeSectorsAndTheRest) {
    constexpr uint32_t kFirst = 300;
    struct Case {
        uint32_t size;
        std::vector<std::pair<uint32_t, uint32_t>> reads;
        size_t commands;   // drive placements
    };
    const Case cases[] = {
        {0, {}, 1},
        {1, {{1, kBuffer}}, 1},
        {2047, {{1, kBuffer}}, 1},
        {2048, {{1, kDest}}, 1},
        {4096, {{2, kDest}}, 1},
        {2049, {{1, kDest}, {1, kBuffer}}, 2},
        {3 * 2048 + 2047, {{3, kDest}, {1, kBuffer}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const Bytes bytes = file_pattern(c.size, static_cast<uint8_t>(c.size));
        add("DATA.BIN", kFirst, bytes);
        h.fill(kDest, c.size + 2048, 0xEE);
        h.clear_records();
        EXPECT_EQ(load("DATA.BIN", kDest), kDest);
        EXPECT_EQ(h.read_string(gv_file_path), "\\GAME\\DATA.BIN;1");
        expect_calls(h.calls_to(rg_cd_lookup), {{rg_cd_lookup, {kRecord, gv_file_path}}});
        EXPECT_EQ(reads(), c.reads);
        ASSERT_EQ(placed().size(), c.commands);
        EXPECT_EQ(placed()[0], kRecord);
        EXPECT_EQ(h.read32(gv_last_file_size), c.size);
        EXPECT_EQ(h.read_bytes(kDest, c.size), bytes) << "each sector from its place (every sector differs)";
        EXPECT_EQ(h.read8(kDest + c.size), 0xEEu) << "nothing past the size";
        // The whole sectors are waited for, the last one polled.
        for (const CallRecord& w : loader_calls(h, rg_cd_read_wait)) {
            EXPECT_EQ(w.a[1], kStatus);
            EXPECT_EQ(w.a[0], w.ra > 0x801114A0 || (c.size < 2048) ? 1u : 0u);
        }
        const auto copies = loader_calls(h, rg_copy_from);
        if (c.size % 2048 == 0) {
            EXPECT_TRUE(copies.empty());
        } else {
            ASSERT_EQ(copies.size(), 1u);
            EXPECT_EQ(copies[0].a[0], kBuffer);
            EXPECT_EQ(copies[0].a[1], kDest + c.size / 2048 * 2048);
            EXPECT_EQ(copies[0].a[2], c.size % 2048) << "the rest, not one byte more";
        }
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// With no destination the file goes into a heap block of ((size + 3) & ~3) + 12 bytes, taken
// by first fit; a size of 0 still takes one.
TEST_F(RegionLoader, HeapBlockHoldsTheFileWithRoomToSpare) {
    struct Case {
        uint32_t size;
        uint32_t block;
    };
    const Case cases[] = {{0, 12}, {1, 16}, {4, 16}, {5, 20}, {2048, 2060}, {2049, 2064}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        h.call(rg_heap_init);
        const uint32_t before = h.call(rg_heap_alloc, {8});
        const Bytes bytes = file_pattern(c.size, 3);
        add("HEAP.BIN", 40, bytes);
        const uint32_t v0 = load("HEAP.BIN", 0);
        EXPECT_EQ(v0, before + 16);
        EXPECT_EQ(h.read32(v0 - 8 + region_block_rec::size), c.block);
        EXPECT_EQ(h.read32(before - 8 + region_block_rec::next), v0 - 8);
        EXPECT_EQ(h.read_bytes(v0, c.size), bytes);
    }
}

// Pack entries: the table sector is read once per pack and kept; a plain file leaves the
// cache alone; another pack replaces it; an offset inside a sector loads from that sector.
TEST_F(RegionLoader, PackTableIsReadOncePerPack) {
    auto pack = [](uint32_t seed, std::vector<std::pair<uint32_t, uint32_t>> entries, size_t bytes) {
        Bytes b = file_pattern(bytes, static_cast<uint8_t>(seed));
        for (size_t i = 0; i < 42 * pack_entry::bytes; ++i) b[i] = 0;
        for (size_t e = 0; e < entries.size(); ++e)
            for (int k = 0; k < 4; ++k) {
                b[8 * e + k] = static_cast<uint8_t>(entries[e].first >> (8 * k));
                b[8 * e + 4 + k] = static_cast<uint8_t>(entries[e].second >> (8 * k));
            }
        return b;
    };
    const Bytes a = pack(1, {{2048, 100}, {2 * 2048 + 100, 3000}, {5 * 2048, 2048}}, 6 * 2048);
    const Bytes b = pack(2, {{4096, 10}}, 3 * 2048);
    add("A.PAK", 1000, a);
    add("B.PAK", 2000, b);
    add("PLAIN.BIN", 3000, file_pattern(10, 9));
    struct Step {
        const char* pack;            // null: the plain file
        uint8_t entry;
        bool table_read;
        uint32_t from_sector;        // of the entry's bytes in the pack
        uint32_t size;
    };
    const Step steps[] = {
        {"A.PAK", 0, true, 1, 100},
        {"A.PAK", 1, false, 2, 3000},   // offset 2 x 2048 + 100: from the sector that holds it
        {nullptr, 0, false, 0, 10},
        {"A.PAK", 2, false, 5, 2048},
        {"B.PAK", 0, true, 2, 10},
        {"A.PAK", 0, true, 1, 100},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << (s.pack ? s.pack : "plain") << " " << int(s.entry));
        h.clear_records();
        h.fill(kDest, 8192, 0xEE);
        if (s.pack == nullptr) {
            load("PLAIN.BIN", kDest);
            continue;
        }
        EXPECT_EQ(load_entry(s.pack, s.entry, kDest), kDest);
        const Bytes& p = std::string(s.pack) == "A.PAK" ? a : b;
        EXPECT_EQ(h.read_bytes(kDest, s.size), Bytes(p.begin() + s.from_sector * 2048, p.begin() + s.from_sector * 2048 + s.size));
        EXPECT_EQ(h.read32(gv_last_file_size), s.size);
        EXPECT_EQ(h.read_string(gv_pack_name), std::string(s.pack) + ";1");
        if (s.table_read) {
            expect_calls(h.calls_to(rg_cd_lookup), {{rg_cd_lookup, {gv_pack_file, gv_file_path}}});
            EXPECT_EQ(h.read_string(gv_file_path), std::string(kPrefix) + s.pack + ";1");
            ASSERT_GE(reads().size(), 1u);
            EXPECT_EQ(reads()[0], (std::pair<uint32_t, uint32_t>{1, kBuffer}));
            EXPECT_EQ(placed()[0], gv_pack_file);
            const auto copies = loader_calls(h, rg_copy_from);
            ASSERT_FALSE(copies.empty());
            expect_calls({copies[0]}, {{rg_copy_from, {kBuffer, gv_pack_table, pack_table_bytes}}});
        } else {
            EXPECT_TRUE(h.calls_to(rg_cd_lookup).empty());
            EXPECT_NE(placed()[0], gv_pack_file);
        }
        EXPECT_EQ(h.read_bytes(gv_pack_table, 24), Bytes(p.begin(), p.begin() + 24));
    }
}

// Negative entry fields as the words hold them: an offset divided toward zero (-100 is the
// pack's first sector), a size below 0 reads and writes nothing.
TEST_F(RegionLoader, NegativeEntryFieldsRoundTowardZero) {
    Bytes p = file_pattern(2 * 2048, 6);
    for (size_t i = 0; i < 16; ++i) p[i] = 0;
    const uint32_t words[4] = {static_cast<uint32_t>(-100), 10, 2048, 0xFFFFFFFF};
    for (int w = 0; w < 4; ++w)
        for (int k = 0; k < 4; ++k) p[4 * w + k] = static_cast<uint8_t>(words[w] >> (8 * k));
    add("N.PAK", 50, p);
    h.fill(kDest, 16, 0xEE);
    EXPECT_EQ(load_entry("N.PAK", 0, kDest), kDest);
    EXPECT_EQ(h.read_bytes(kDest, 10), Bytes(p.begin(), p.begin() + 10));
    h.clear_records();
    h.fill(kDest, 16, 0xEE);
    EXPECT_EQ(load_entry("N.PAK", 1, kDest), kDest);
    EXPECT_EQ(h.read32(gv_last_file_size), 0xFFFFFFFFu);
    EXPECT_TRUE(reads().empty());
    EXPECT_EQ(h.read8(kDest), 0xEEu);
}

// Every step is repeated until the library accepts it: the lookup, drive command 2, the
// read start; a poll that answers sectors left polls again.
TEST_F(RegionLoaderScripted, StepsAreRepeatedUntilAccepted) {
    const Bytes bytes = file_pattern(2048 + 5, 4);
    add("RETRY.BIN", 77, bytes);
    disc.lookup_misses = 2;
    disc.command_refusals = 1;
    disc.read_refusals = 1;
    disc.answers = {1};
    h.fill(kDest, 4096, 0xEE);
    EXPECT_EQ(load("RETRY.BIN", kDest), kDest);
    EXPECT_EQ(h.calls_to(rg_cd_lookup).size(), 3u);
    EXPECT_EQ(h.calls_to(rg_cd_command_acked).size(), 3u) << "one refused, then the file and its last sector";
    EXPECT_EQ(h.calls_to(rg_cd_read_start).size(), 3u);
    EXPECT_EQ(h.read_bytes(kDest, bytes.size()), bytes);
}

// A read whose wait answers a failure places the drive at its sector again and reads again,
// for the whole sectors, the last one and a pack's table alike.
TEST_F(RegionLoaderScripted, FailedReadIsPlacedAndReadAgain) {
    const Bytes bytes = file_pattern(2 * 2048 + 7, 5);
    add("FAIL.BIN", 500, bytes);
    constexpr uint32_t C = rg_cd_command_acked, R = rg_cd_read_start, W = rg_cd_read_wait;
    struct Case {
        const char* what;
        std::deque<int32_t> answers;
        std::vector<uint32_t> sequence;   // the drive's routines called, in order
    };
    const Case cases[] = {
        {"the whole sectors", {-1}, {C, R, W, C, R, W, C, R, W}},
        {"the last sector", {0, -1}, {C, R, W, C, R, W, C, R, W}},
        {"the last sector, after sectors left", {0, 1, -1}, {C, R, W, C, R, W, W, C, R, W}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        disc.answers = c.answers;
        h.fill(kDest, 8192, 0xEE);
        h.clear_records();
        EXPECT_EQ(load("FAIL.BIN", kDest), kDest);
        std::vector<uint32_t> seq;
        for (uint32_t pc : h.call_sequence())
            if (pc == C || pc == R || pc == W) seq.push_back(pc);
        EXPECT_EQ(seq, c.sequence);
        EXPECT_EQ(h.read_bytes(kDest, bytes.size()), bytes);
        EXPECT_EQ(h.read8(kDest + static_cast<uint32_t>(bytes.size())), 0xEEu);
    }
    // The table sector of a pack.
    Bytes p(2 * 2048, 0);
    p[0] = 0x00;
    p[1] = 0x08;   // entry 0 at 2048, 4 bytes
    p[4] = 4;
    p[2048] = 'o';
    p[2049] = 'k';
    add("T.PAK", 900, p);
    disc.answers = {-1};
    h.clear_records();
    load_entry("T.PAK", 0, kDest);
    EXPECT_EQ(h.calls_to(rg_cd_command_acked).size(), 3u) << "the table's sector twice, then the entry";
    EXPECT_EQ(h.read8(kDest), 'o');
    EXPECT_EQ(h.read8(kDest + 1), 'k');
}

// No room in the heap: gv_stop_format printed with the path this call built (a plain file or
// an uncached pack) or the caller's pack_name (cached table: it prints as empty), then the
// fatal stop.
TEST_F(RegionLoader, HeapWithNoRoomStopsWithTheName) {
    add("BIG.BIN", 10, file_pattern(100, 1));
    Bytes p(2048 + 100, 0);
    p[1] = 0x08;
    p[4] = 100;
    add("C.PAK", 20, p);
    struct Case {
        const char* what;
        bool pack;
        uint32_t printed;
    };
    const Case cases[] = {
        {"a plain file", false, gv_file_path},
        {"an entry of a new pack", true, gv_file_path},
        {"an entry of the cached pack", true, kName2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.call(rg_heap_init);
        h.call(rg_heap_alloc, {heap_bytes - 16});   // 8 bytes left
        h.clear_records();
        h.stand_in_value(rg_print, 0, "print");
        h.expect_address_errors(true);
        if (c.pack) load_entry("C.PAK", 0, 0, kName2);
        else load("BIG.BIN", 0);
        h.expect_address_errors(false);
        EXPECT_TRUE(h.stopped());
        expect_calls(h.calls_to(rg_print), {{rg_print, {gv_stop_format, c.printed}}});
        ASSERT_FALSE(h.address_errors().empty());
        EXPECT_EQ(h.address_errors().back().addr, fault_store_addr);
        EXPECT_EQ(h.address_errors().back().pc, 0x80111450u);
        EXPECT_EQ(h.read32(gv_last_file_size), 100u);
    }
}

}  // namespace
