// The disc and file services over the whole library, with both region modules: the interrupt
// service running (the drive's source 2 and the DMA interrupt delivered as kernel exceptions),
// the drive at register level over a synthetic ISO 9660 disc, every CD-ROM and file routine
// itself. The library started through func_80111DA8 (the lid shown open, one attempt failed by
// an error answer), the heap, files loaded from the root and a subdirectory into heap blocks
// and given areas, pack entries (the table read, kept, replaced, read again), an LZ item
// unpacked and the display cleared, with and without the background-DMA option; then the
// faults: a stalled read and a wrong sector restarted by the read engine, a lid opening that
// makes the next lookup read the path table again, a missing file looked up until the run's
// step limit, a bad free ending at the fault store. Each at two paces of the drive: a sector
// every 20000 cycles (the first due with the read command's acknowledgement) and every 40000.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "cd_fixture.h"
#include "guest/region/cdrom.h"
#include "guest/region/game_services.h"
#include "guest/region/gpu.h"
#include "guest/region/system.h"
#include "host/hardware/sound_chip.h"
#include "host/testing/iso9660.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kName = 0x80180000, kArea = 0x80190000, kOut = 0x801A8000;
constexpr uint32_t kFrame = 100000;                   // cycles per vertical blank

Bytes pattern(size_t n, uint8_t seed) {               // every sector differs
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 7 + i / 2048 * 31 + seed);
    return b;
}
// A pack: its table of {offset, size} entries in the first sector, the items after it.
Bytes pack(const std::vector<std::pair<uint32_t, uint32_t>>& entries, size_t bytes, uint8_t seed) {
    Bytes b = pattern(bytes, seed);
    std::fill(b.begin(), b.begin() + 2048, 0);
    for (size_t e = 0; e < entries.size(); ++e)
        for (int k = 0; k < 4; ++k) {
            b[8 * e + k] = static_cast<uint8_t>(entries[e].first >> (8 * k));
            b[8 * e + 4 + k] = static_cast<uint8_t>(entries[e].second >> (8 * k));
        }
    return b;
}
// An LZ block: a group of eight literals, then a reference 8 back copying 192 bytes (the
// literals 24 times over).
const Bytes kUnpacked = [] {
    Bytes b;
    for (int i = 0; i < 200; ++i) b.push_back(static_cast<uint8_t>("disc-lz!"[i % 8]));
    return b;
}();
Bytes lz_item() {
    Bytes b = {200, 0, 0, 0, 0xDE, 0xAD, 0xBE, 0xEF, 0x00};
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<uint8_t>("disc-lz!"[i]));
    for (uint8_t t : {0x80, 0xF8, 0xBF}) b.push_back(t);   // flags: a reference first; back 8, 191 + 1 bytes
    b.resize(b.size() + 8, 0);
    return b;
}

const Bytes kRoot = pattern(2 * 2048 + 300, 1), kSub = pattern(4 * 2048, 2);
const Bytes kPackA = pack({{2048, 100}, {2 * 2048 + 100, 3000}, {4 * 2048, 2048}}, 5 * 2048, 3);
const Bytes kPackB = pack({{2048, 10}}, 2 * 2048, 4);

class CdFlow : public CdHost, public testing::WithParamInterface<uint64_t> {
protected:
    IsoImage iso;
    std::shared_ptr<SoundChip> chip;
    size_t log_mark = 0, sector_mark = 0;
    uint64_t close_lid_at = 0;                        // a blank that closes the lid (0: none)

    void SetUp() override {
        set_up({"region_extra"});
        h.log_writes(false);
        set_up_graphics();
        chip = install_sound_chip(h);
        set_up_cd();                                  // the service started
        set_up_cd_dma();
        h.cpu().cop0[PSX_COP0_STATUS] = 0x00000401;
        ASSERT_EQ(h.call(rg_gpu_reset, {0}), 1u);     // the GPU library on a version-2 GPU
        h.set_cycles_per_vblank(kFrame);
        h.set_step_limit(20'000'000);
        disc->read_start_cycles = disc->sector_cycles = GetParam();
        h.on_vblank([this] {
            if (close_lid_at != 0 && h.vblanks() >= close_lid_at) {
                drive->close_lid();
                close_lid_at = 0;
            }
        });

        iso.add_directory("\\DATA");
        iso.add_file("\\ROOT.BIN", kRoot);
        iso.add_file("\\DATA\\SUB.BIN", kSub);
        iso.add_file("\\DATA\\A.PAK", kPackA);
        iso.add_file("\\DATA\\B.PAK", kPackB);
        iso.add_file("\\DATA\\ITEM.LZ", lz_item());
        iso.lay_out();
        iso.place(*disc);

        Bytes prefix(path_prefix_bytes, 0);
        prefix[0] = '\\';
        h.write_bytes(gv_path_prefix, prefix.data(), prefix.size());
        h.write_string(gv_stop_format, "load: %s\n");
    }

    // func_80111DA8 with the lid shown open and the first attempt's command 0x0A answered
    // with an error; the heap emptied.
    void start_library() {
        drive->lid_flag = true;
        drive->answers[0x0A].push_back({CdInterrupt{5, {0x03, 0x40}}});
        h.write32(gv_pack_table, 0x1234);
        h.call(rg_cd_access_start);
        h.call(rg_heap_init);
    }
    void mark() {
        log_mark = drive->log.size();
        sector_mark = drive->sectors.size();
    }
    size_t sent(uint8_t code) const {
        size_t n = 0;
        for (size_t i = log_mark; i < drive->log.size(); ++i) n += drive->log[i].code == code;
        return n;
    }
    bool read_sector(uint32_t s) const {
        return std::find(drive->sectors.begin() + static_cast<std::ptrdiff_t>(sector_mark), drive->sectors.end(), s) !=
               drive->sectors.end();
    }
    uint32_t load(const std::string& name, uint32_t dest) {
        h.write_string(kName, name);
        return h.call(rg_load_file, {kName, dest});
    }
    uint32_t load_entry(const std::string& pack_name, uint8_t entry, uint32_t dest) {
        h.write8(kName, 0);
        h.write8(kName + 1, entry);
        h.write_string(kName + 2, pack_name);
        return h.call(rg_load_file, {kName, dest});
    }
    void expect_loaded(uint32_t at, const Bytes& want) {
        EXPECT_EQ(h.read_bytes(at, static_cast<uint32_t>(want.size())), want);
        EXPECT_EQ(h.read32(gv_last_file_size), want.size());
    }
    void expect_clean() {
        EXPECT_FALSE(h.stopped()) << h.stop_reason();
        EXPECT_TRUE(h.faults().empty()) << h.faults().front();
    }
};

TEST_P(CdFlow, TheLibraryStartsAndFilesAreLoadedUnpackedAndShown) {
    mark();
    start_library();
    EXPECT_EQ(sent(0x0A), 2u) << "the failed attempt, then the one that started";
    EXPECT_EQ(sent(0x01), 3u) << "twice while the lid showed open, once after";
    EXPECT_EQ(h.read32(gv_pack_table), 0u);
    EXPECT_EQ(h.read32(gv_cd_done_callback), rg_cd_done_event);
    EXPECT_EQ(console().find("CD start failed"), std::string::npos);
    for (uint32_t option : {0u, 1u}) {
        SCOPED_TRACE(option);
        h.call(rg_cd_set_read_flags, {option});

        // The root: into a heap block; a subdirectory: into a given area, nothing past it.
        const uint32_t dma_done = static_cast<uint32_t>(h.call_count(rg_cd_read_dma_done));
        const uint32_t block = load("ROOT.BIN;1", 0);
        ASSERT_NE(block, 0u);
        expect_loaded(block, kRoot);
        h.fill(kArea, kSub.size() + 4, 0xEE);
        EXPECT_EQ(load("DATA\\SUB.BIN;1", kArea), kArea);
        expect_loaded(kArea, kSub);
        EXPECT_EQ(h.read8(kArea + static_cast<uint32_t>(kSub.size())), 0xEEu);
        EXPECT_EQ(h.call_count(rg_cd_read_dma_done) > dma_done, option == 1) << "the transfers' completions";

        // Pack entries: the table read once per pack, kept for the next entry, replaced by
        // another pack's, read again on the way back.
        struct Step {
            const char* pack;
            uint8_t entry;
            bool table_read;
            const Bytes* bytes;
            uint32_t offset, size;
        };
        const Step steps[] = {
            {"DATA\\A.PAK;1", 0, option == 0, &kPackA, 2048, 100},   // the second round finds A held
            {"DATA\\A.PAK;1", 1, false, &kPackA, 2 * 2048 + 100, 3000},
            {"DATA\\B.PAK;1", 0, true, &kPackB, 2048, 10},
            {"DATA\\A.PAK;1", 2, true, &kPackA, 4 * 2048, 2048},
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(testing::Message() << s.pack << " " << int(s.entry));
            mark();
            const uint64_t lookups = h.call_count(rg_cd_lookup);
            h.fill(kArea, 4096, 0xEE);
            EXPECT_EQ(load_entry(s.pack, s.entry, kArea), kArea);
            EXPECT_EQ(h.call_count(rg_cd_lookup) - lookups, s.table_read ? 1u : 0u);
            // The entry's bytes start in the sector that holds its offset (the loader reads
            // from that sector on).
            const uint32_t from = s.offset / 2048 * 2048;
            expect_loaded(kArea, Bytes(s.bytes->begin() + from, s.bytes->begin() + from + s.size));
            EXPECT_EQ(h.read8(kArea + s.size), 0xEEu);
            const std::string path = std::string("\\") + s.pack;
            EXPECT_EQ(read_sector(iso.entry(path.substr(0, path.size() - 2)).sector), s.table_read);
        }

        // An LZ item into a heap block, unpacked into a given area.
        const uint32_t item = load("DATA\\ITEM.LZ;1", 0);
        h.fill(kOut, kUnpacked.size() + 4, 0xEE);
        EXPECT_EQ(h.call(rg_lz_unpack, {item, kOut}), kOut);
        EXPECT_EQ(h.read_bytes(kOut, static_cast<uint32_t>(kUnpacked.size())), kUnpacked);
        EXPECT_EQ(h.read8(kOut + static_cast<uint32_t>(kUnpacked.size())), 0xEEu);

        // The display cleared.
        gpu->vram->set(0, 0, 0x7FFF);
        gpu->vram->set(319, 239, 0x7FFF);
        gpu->display_off = false;
        h.call(rg_clear_display);
        EXPECT_EQ(gpu->vram->at(0, 0), 0);
        EXPECT_EQ(gpu->vram->at(319, 239), 0);
        EXPECT_TRUE(gpu->display_off);
        expect_clean();
    }
}

// Faults of a read, recovered by the read engine under the loader: the drive silent after
// two sectors, a sector whose header names the next position. The run is read again from its
// first sector; the file arrives whole.
TEST_P(CdFlow, AStalledReadAndAWrongSectorAreReadAgain) {
    struct Case {
        const char* what;
        CdReadScript script;
        uint32_t option;
    };
    const Case cases[] = {
        {"stalled", {2, kNever, kNever}, 0},
        {"stalled, background", {2, kNever, kNever}, 1},
        {"wrong sector", {kNever, 1, kNever}, 0},
        {"wrong sector, background", {kNever, 3, kNever}, 1},
    };
    start_library();
    load("DATA\\SUB.BIN;1", kArea);                 // the lookup's caches hold its directory
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.call(rg_cd_set_read_flags, {c.option});
        drive->reads.push_back(c.script);
        mark();
        h.fill(kArea, kSub.size() + 4, 0xEE);
        EXPECT_EQ(load("DATA\\SUB.BIN;1", kArea), kArea);
        expect_loaded(kArea, kSub);
        EXPECT_EQ(h.read8(kArea + static_cast<uint32_t>(kSub.size())), 0xEEu);
        EXPECT_EQ(sent(0x06), 2u) << "read once more";
        expect_clean();
    }
}

// The lid opens instead of a file's second sector and closes 30 blanks later: the read goes
// on once the drive reports the lid closed and the file arrives whole; the next lookup reads
// the path table again (sector 16 first), a lookup with the lid kept closed does not.
TEST_P(CdFlow, ALidOpeningMakesTheNextLookupReadThePathTableAgain) {
    start_library();
    EXPECT_EQ(load("ROOT.BIN;1", kArea), kArea);    // the path table read once
    load("DATA\\SUB.BIN;1", kArea);                 // its directory cached: the next read is the file's
    drive->reads.push_back({kNever, kNever, 1});
    const uint32_t opened = h.read32(gv_cd_lid_open_count);
    h.on_vblank([this] {
        if (drive->lid_open && close_lid_at == 0) close_lid_at = h.vblanks() + 30;
    });
    EXPECT_EQ(load("DATA\\SUB.BIN;1", kArea), kArea);
    expect_loaded(kArea, kSub);
    EXPECT_GT(h.read32(gv_cd_lid_open_count), opened);
    struct Case {
        const char* file;
        bool table_read;
    };
    const Case cases[] = {{"ROOT.BIN;1", true}, {"DATA\\SUB.BIN;1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        mark();
        load(c.file, kArea);
        EXPECT_EQ(read_sector(kIsoVolumeSector), c.table_read);
        EXPECT_EQ(read_sector(kIsoPathTableSector), c.table_read);
    }
    EXPECT_EQ(h.read32(gv_cd_path_table_stamp), h.read32(gv_cd_lid_open_count));
    expect_loaded(kArea, kSub);
    expect_clean();
}

// A missing file is looked up again and again (the loader does not give up): the run ends
// at its step limit, having read no file sector.
TEST_P(CdFlow, AMissingFileIsLookedUpUntilTheStepLimit) {
    start_library();
    load("DATA\\SUB.BIN;1", kArea);                 // the directory searched is cached
    mark();
    const uint64_t lookups = h.call_count(rg_cd_lookup);
    h.set_step_limit(200'000);
    const auto faults = faults_of([&] { load("DATA\\NONE.BIN;1", kArea); });
    EXPECT_TRUE(h.stopped());
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("runaway"), std::string::npos) << faults[0];
    EXPECT_GT(h.call_count(rg_cd_lookup) - lookups, 2u);
    EXPECT_EQ(sent(0x06), 0u);
}

// Freeing a loaded block twice: the first free unlinks it, the second ends the program at
// the fault store.
TEST_P(CdFlow, ABadFreeEndsAtTheFaultStore) {
    start_library();
    const uint32_t block = load("DATA\\B.PAK;1", 0);
    expect_loaded(block, kPackB);
    h.call(rg_heap_free, {block});
    expect_clean();
    h.expect_address_errors(true);
    h.call(rg_heap_free, {block});
    h.expect_address_errors(false);
    EXPECT_TRUE(h.stopped());
    ASSERT_EQ(h.address_errors().size(), 1u);
    EXPECT_EQ(h.address_errors()[0].addr, fault_store_addr);
}

INSTANTIATE_TEST_SUITE_P(Paces, CdFlow, testing::Values(uint64_t{20000}, uint64_t{40000}));

}  // namespace
