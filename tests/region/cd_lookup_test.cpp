// The CD-ROM library's directory and path lookup over a synthetic ISO 9660 disc: paths
// walked through the path table, files found in a directory's first sector, the two caches,
// the failures and their messages, and the limits of the names and records.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "guest/region/cdrom.h"
#include "cd_fixture.h"
#include "host/testing/iso9660.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;

constexpr uint32_t kRecord = 0x80160000;   // the caller's cd_file_rec
constexpr uint32_t kPath = 0x80160100;

// The lookup's routines, 0x8011F344 up to the read engine.
constexpr uint32_t kLookupFirst = rg_cd_lookup, kLookupEnd = 0x8011FCB4;

// The lookup over the library's own reads (the sector reader's position command, read start
// and wait) with the drive at register level behind them, on short drive timings and short
// blanks. A sector made unreadable ends the drive's reads there (a data-end answer each
// time), so the read engine gives the read up at its time limit and the wait answers -1.
class CdLookup : public CdHost {
protected:
    IsoImage iso;

    void SetUp() override {
        CdHost::SetUp();
        set_up_cd_dma();
        hook_drive();
        h.log_writes(false);
        h.set_cycles_per_vblank(25000);
        h.set_step_limit(40'000'000);
        drive->ack_cycles = 2000;
        drive->complete_cycles = 10000;
        disc->read_start_cycles = disc->sector_cycles = 8000;
        h.on_vblank([this] {
            if (close_lid_at != 0 && h.vblanks() >= close_lid_at) {
                drive->close_lid();
                close_lid_at = 0;
            }
            if (drive->lid_open && close_lid_at == 0) close_lid_at = h.vblanks() + 20;
        });
        h.write32(gv_cd_debug_level, 1);
    }
    uint64_t close_lid_at = 0;            // the lid, once opened, closes 20 blanks later

    // The sectors read since the mark: the positions of the reader's command 2, each read
    // started in mode 0x80.
    size_t log_mark = 0;
    void mark_reads() {
        log_mark = drive->log.size();
        h.clear_records();
    }
    std::vector<uint32_t> sectors_read() const {
        std::vector<uint32_t> v;
        for (size_t i = log_mark; i < drive->log.size(); ++i) {
            const CdDriveCommand& c = drive->log[i];
            if (c.code == cd_cmd_set_pos) v.push_back(cd_sector_of({c.params[0], c.params[1], c.params[2]}));
        }
        for (const CallRecord& r : h.calls_to(rg_cd_read_start)) EXPECT_EQ(r.a[2], 0x80u);
        return v;
    }
    void make_unreadable(uint32_t sector) { drive->end_sector = sector; }
    void make_readable() { drive->end_sector = 0; }

    // The usual disc: a root file, a directory with several names, a subdirectory, a chain
    // of seven directories, a directory of two sectors.
    void standard_tree() {
        iso.add_file("\\SYSTEM.CNF", file_pattern(300, 1));
        iso.add_directory("\\DATA");
        iso.add_file("\\DATA\\MENU.TIM", file_pattern(5000, 2));
        iso.add_file("\\DATA\\LONGNAME.BIN", file_pattern(2048, 3));
        iso.add_file("\\DATA\\A.B", file_pattern(10, 4));
        iso.add_directory("\\DATA\\SUB");
        iso.add_file("\\DATA\\SUB\\INNER.DAT", file_pattern(100, 5));
        std::string d;
        for (int i = 1; i <= 7; ++i) {
            d += "\\D" + std::to_string(i);
            iso.add_directory(d);
            if (i == 6) iso.add_file(d + "\\LEAF.DAT", file_pattern(64, 6));
        }
        iso.add_file(d + "\\DEEP.DAT", file_pattern(64, 7));
        iso.add_directory("\\BIG");
        for (int i = 0; i < 60; ++i) iso.add_file("\\BIG\\F" + std::to_string(100 + i) + ".DAT", file_pattern(8, 8));
        iso.add_file("\\BIG\\ZZLATE.DAT", file_pattern(8, 9));   // sorted last: in the second sector
    }
    void place() {
        iso.lay_out();
        iso.place(*disc);
    }

    // Bytes of a laid-out sector changed, and the image placed again.
    void patch(uint32_t sector, uint32_t offset, const std::vector<uint8_t>& b) {
        std::copy(b.begin(), b.end(), iso.sector(sector).begin() + offset);
        iso.place(*disc);
    }

    uint32_t lookup(const std::string& path) {
        h.write_string(kPath, path);
        return h.call(rg_cd_lookup, {kRecord, kPath});
    }
    uint32_t cache_entry(uint32_t i) const { return gv_cd_dir_cache + i * cd_file_rec::bytes; }
    uint32_t path_entry(uint32_t i) const { return gv_cd_path_table + i * cd_dir_rec::bytes; }

    // The caller's record holds the entry of `path` under the recorded `name`.
    void expect_record(const std::string& path, const std::string& name) {
        const IsoImage::Entry& e = iso.entry(path);
        const std::array<uint8_t, 3> pos = cd_pos_of(e.sector);
        for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(h.read8(kRecord + i), pos[i]) << "pos byte " << i;
        EXPECT_EQ(h.read8(kRecord + 3), 0u);
        EXPECT_EQ(h.read32(kRecord + cd_file_rec::size), e.size);
        EXPECT_EQ(h.read_string(kRecord + cd_file_rec::name, 16), name);
    }
    // The lookup's own prints (the library's other routines print their own messages).
    psxhost::Recorded<CallRecord> lookup_print_calls() const {
        psxhost::Recorded<CallRecord> v{"the lookup's print calls"};
        for (const CallRecord& c : h.calls_to(rg_print))
            if (c.ra >= kLookupFirst && c.ra < kLookupEnd) v.push_back(c);
        return v;
    }
    psxhost::Recorded<Print> lookup_prints() const {
        psxhost::Recorded<Print> v{"the lookup's prints"};
        for (const CallRecord& c : lookup_print_calls()) v.push_back(Print{c.a[0], c.a[1], c.a[2]});
        return v;
    }
    std::vector<uint32_t> formats() const {
        std::vector<uint32_t> v;
        for (const Print& p : lookup_prints()) v.push_back(p.format);
        return v;
    }
};

TEST_F(CdLookup, ExportsEachRoutineAlone) {
    const Module& m = *h.modules().front();
    for (uint32_t pc : {rg_cd_lookup, rg_cd_name_matches, rg_cd_read_path_table, rg_cd_find_dir, rg_cd_read_dir,
                        rg_cd_read_sectors}) {
        expect_exports(m, {pc, {}});
        expect_refused_entry(h, pc, pc + 2, pc);
    }
}

TEST_F(CdLookup, FindsFilesAndDirectoriesByPath) {
    standard_tree();
    place();
    struct Case {
        const char* path;
        const char* entry;   // the entry found
        const char* name;    // as cached
    };
    const Case cases[] = {
        {"\\SYSTEM.CNF;1", "\\SYSTEM.CNF", "SYSTEM.CNF;1"},
        {"\\DATA\\MENU.TIM;1", "\\DATA\\MENU.TIM", "MENU.TIM;1"},
        {"\\DATA\\LONGNAME.BIN", "\\DATA\\LONGNAME.BIN", "LONGNAME.BIN;1"},     // 12 characters decide
        {"\\DATA\\LONGNAME.BIN;7", "\\DATA\\LONGNAME.BIN", "LONGNAME.BIN;1"},   // the suffix lies past them
        {"\\DATA\\SUB", "\\DATA\\SUB", "SUB"},                                 // a directory's own record
        {"\\DATA\\SUB\\INNER.DAT;1", "\\DATA\\SUB\\INNER.DAT", "INNER.DAT;1"},
        {"\\DATA\\.", "\\DATA", "."},                                          // the directory itself
        {"\\DATA\\..", "\\", ".."},                                            // its parent
        {"\\\\SYSTEM.CNF;1", "\\SYSTEM.CNF", "SYSTEM.CNF;1"},                   // the empty name finds the root again
        {"\\D1\\D2\\D3\\D4\\D5\\D6\\LEAF.DAT;1", "\\D1\\D2\\D3\\D4\\D5\\D6\\LEAF.DAT", "LEAF.DAT;1"},   // six names
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        h.write32(kRecord + cd_file_rec::size, 0xEEEEEEEE);
        const uint32_t v0 = lookup(c.path);
        ASSERT_NE(v0, 0u);
        EXPECT_EQ((v0 - gv_cd_dir_cache) % cd_file_rec::bytes, 0u);
        EXPECT_EQ(h.read_string(v0 + cd_file_rec::name, 16), c.name) << "the answer is the cache entry";
        if (std::string(c.name) == "SUB") {
            EXPECT_EQ(iso.entry(c.entry).size, kSectorBytes);
        }
        expect_record(c.entry, c.name);
        EXPECT_TRUE(lookup_prints().empty());
    }
}

TEST_F(CdLookup, RefusedPathsLeaveTheRecordAlone) {
    standard_tree();
    place();
    enum Arg { none, path, name };
    struct Case {
        const char* path;
        uint32_t format;   // 0: no message
        Arg a1;
        std::string printed;   // the name printed, for a1 = name
        uint32_t a2;
    };
    const Case cases[] = {
        {"SYSTEM.CNF;1", 0, none, "", 0},                      // no leading backslash
        {"", 0, none, "", 0},
        {"\\", txt_cd_dir_not_found, path, "", 0},              // nothing after the root
        {"\\DATA\\", txt_cd_file_not_found, name, "", 0},       // the empty file name
        {"\\DATA\\menu.tim;1", txt_cd_file_not_found, name, "menu.tim;1", 0},   // case counts
        {"\\DATA\\A.B", txt_cd_file_not_found, name, "A.B", 0},   // the terminator meets the semicolon
        {"\\NODIR\\A.B;1", txt_cd_dir_not_found, path, "", 0},
        {"\\D1\\D2\\NODIR\\LEAF.DAT;1", txt_cd_dir_not_found, path, "", 0},
        {"\\data\\MENU.TIM;1", txt_cd_dir_not_found, path, "", 0},   // directory names in full, case counts
        {"\\D1\\D2\\D3\\D4\\D5\\D6\\D7\\DEEP.DAT;1", txt_cd_path_too_deep, path, "", 8},   // seven names
        {"\\BIG\\ZZLATE.DAT;1", txt_cd_file_not_found, name, "ZZLATE.DAT;1", 0},   // in the second sector
    };
    h.write_bytes(kRecord, std::vector<uint8_t>(24, 0xEE).data(), 24);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        h.clear_records();
        EXPECT_EQ(lookup(c.path), 0u);
        const auto prints = lookup_prints();
        if (c.format == 0) {
            EXPECT_TRUE(prints.empty());
        } else {
            ASSERT_EQ(prints.size(), 1u);
            EXPECT_EQ(prints[0].format, c.format);
            if (c.a1 == path) {
            EXPECT_EQ(prints[0].a1, kPath);
        }
            if (c.a1 == name) {
            EXPECT_EQ(h.read_string(prints[0].a1, 64), c.printed);
        }
            if (c.format == txt_cd_path_too_deep) {
            EXPECT_EQ(prints[0].a2, c.a2);
        }
        }
        EXPECT_EQ(h.read_bytes(kRecord, 24), std::vector<uint8_t>(24, 0xEE));
    }
    // Level 0: the same failures print nothing.
    h.write32(gv_cd_debug_level, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        h.clear_records();
        EXPECT_EQ(lookup(c.path), 0u);
        EXPECT_TRUE(lookup_prints().empty());
    }
}

TEST_F(CdLookup, ReadsTheDiscOnlyWhenACacheIsStale) {
    standard_tree();
    place();
    const uint32_t data = iso.entry("\\DATA").sector, root = iso.entry("\\").sector;
    const uint32_t data_number = iso.entry("\\DATA").number;
    struct Step {
        const char* path;
        uint32_t lid_openings;   // added before the lookup
        std::vector<uint32_t> reads;
        uint32_t cached;         // directory number cached afterwards
    };
    const Step steps[] = {
        {"\\DATA\\MENU.TIM;1", 0, {kIsoVolumeSector, kIsoPathTableSector, data}, data_number},
        {"\\DATA\\A.B;1", 0, {}, data_number},                                  // both caches current
        {"\\DATA\\SUB\\INNER.DAT;1", 0, {iso.entry("\\DATA\\SUB").sector}, iso.entry("\\DATA\\SUB").number},
        {"\\SYSTEM.CNF;1", 0, {root}, 1},
        {"\\SYSTEM.CNF;1", 1, {kIsoVolumeSector, kIsoPathTableSector, root}, 1},   // the lid was opened
        {"\\SYSTEM.CNF;1", 0, {}, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.path);
        h.write32(gv_cd_lid_open_count, h.read32(gv_cd_lid_open_count) + s.lid_openings);
        mark_reads();
        EXPECT_NE(lookup(s.path), 0u);
        EXPECT_EQ(sectors_read(), s.reads);
        EXPECT_EQ(h.read32(gv_cd_cached_dir), s.cached);
        EXPECT_EQ(h.read32(gv_cd_path_table_stamp), h.read32(gv_cd_lid_open_count));
    }
}

TEST_F(CdLookup, FailedReadsKeepTheCaches) {
    standard_tree();
    place();
    const uint32_t data = iso.entry("\\DATA").sector;
    struct Case {
        const char* what;
        uint32_t unreadable;            // or 0
        bool foreign;                   // the descriptor's identifier differs
        std::vector<uint32_t> formats;
        uint32_t a1;                    // of the first message, where it has one
    };
    const Case cases[] = {
        {"volume descriptor", kIsoVolumeSector, false, {txt_cd_volume_unread}, 0},
        {"identifier", 0, true, {txt_cd_volume_foreign}, 0},
        {"path table", kIsoPathTableSector, false, {txt_cd_path_table_unread}, kIsoPathTableSector},
        {"directory", data, false, {txt_cd_dir_sector_unread, txt_cd_dir_unread}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The root cached, then the lid opened where the path table is to be read again.
        h.write32(gv_cd_path_table_stamp, 0xFFFFFFFF);
        ASSERT_NE(lookup("\\SYSTEM.CNF;1"), 0u);
        const uint32_t stamp = c.formats[0] == txt_cd_dir_sector_unread ? h.read32(gv_cd_lid_open_count) : 0xFFFFFFFF;
        h.write32(gv_cd_path_table_stamp, stamp);
        const std::vector<uint8_t> tables = h.read_bytes(gv_cd_dir_cache, gv_cd_sector_buf - gv_cd_dir_cache);
        if (c.foreign) patch(kIsoVolumeSector, 1, {'X'});
        if (c.unreadable) make_unreadable(c.unreadable);
        h.clear_records();
        EXPECT_EQ(lookup("\\DATA\\MENU.TIM;1"), 0u);
        EXPECT_EQ(formats(), c.formats);
        if (c.a1) {
            EXPECT_EQ(lookup_prints()[0].a1, c.a1);
        }
        EXPECT_EQ(h.read32(gv_cd_path_table_stamp), stamp) << "the stamp as it was";
        EXPECT_EQ(h.read32(gv_cd_cached_dir), 1u) << "the root stays cached";
        EXPECT_EQ(h.read_bytes(gv_cd_dir_cache, gv_cd_sector_buf - gv_cd_dir_cache), tables);
        // Once the disc reads again, the next lookup tries again.
        make_readable();
        patch(kIsoVolumeSector, 1, {'C'});
        EXPECT_NE(lookup("\\DATA\\MENU.TIM;1"), 0u);
        expect_record("\\DATA\\MENU.TIM", "MENU.TIM;1");
    }
}

}  // namespace

namespace {

TEST_F(CdLookup, LevelTwoReportsEachTableAndRecord) {
    iso.add_file("\\ROOT.DAT", file_pattern(10, 1));
    iso.add_directory("\\DATA");
    iso.add_file("\\DATA\\MENU.TIM", file_pattern(5000, 2));
    place();
    h.write32(gv_cd_debug_level, 2);
    ASSERT_NE(lookup("\\DATA\\MENU.TIM;1"), 0u);
    const auto prints = lookup_print_calls();
    const IsoImage::Entry& root = iso.entry("\\");
    const IsoImage::Entry& data = iso.entry("\\DATA");
    const IsoImage::Entry& menu = iso.entry("\\DATA\\MENU.TIM");
    const std::vector<uint32_t> expected = {txt_cd_path_table_read, txt_cd_path_table_entry, txt_cd_path_table_entry,
                                            txt_cd_path_table_count, txt_cd_dir_read, txt_cd_dir_entry,
                                            txt_cd_dir_entry, txt_cd_dir_entry, txt_cd_dir_count,
                                            txt_cd_file_search, txt_cd_file_found};
    ASSERT_EQ(formats(), expected);
    // The path table's entries: sector, number, parent, name.
    EXPECT_EQ((std::vector<uint32_t>{prints[1].a[1], prints[1].a[2], prints[1].a[3]}),
              (std::vector<uint32_t>{root.sector, 1, 1}));
    EXPECT_EQ(h.read_string(prints[1].stack[0]), "");
    EXPECT_EQ((std::vector<uint32_t>{prints[2].a[1], prints[2].a[2], prints[2].a[3]}),
              (std::vector<uint32_t>{data.sector, 2, 1}));
    EXPECT_EQ(h.read_string(prints[2].stack[0]), "DATA");
    EXPECT_EQ(prints[3].a[1], 2u);
    // The directory's records: minute, second, frame, size, name.
    const std::array<uint8_t, 3> pos = cd_pos_of(menu.sector);
    EXPECT_EQ((std::vector<uint32_t>{prints[7].a[1], prints[7].a[2], prints[7].a[3], prints[7].stack[0]}),
              (std::vector<uint32_t>{pos[0], pos[1], pos[2], 5000}));
    EXPECT_EQ(h.read_string(prints[7].stack[1]), "MENU.TIM;1");
    EXPECT_EQ(h.read_string(prints[5].stack[1]), ".");
    EXPECT_EQ(h.read_string(prints[6].stack[1]), "..");
    EXPECT_EQ(prints[8].a[1], 3u);
    EXPECT_EQ(prints[9].a[1], prints[10].a[1]) << "both name the wanted file";
}

// Names longer than their buffers are cut: a path component to the 31 characters of the
// name buffer, a directory identifier to the 31 of its entry, a file identifier to the 15
// of its record; nothing past a buffer is written.
TEST_F(CdLookup, LongNamesAreCutToTheirBuffers) {
    const std::string d31(31, 'D'), d40 = std::string(31, 'E') + "123456789";
    iso.add_directory("\\" + d31);
    iso.add_file("\\" + d31 + "\\F.DAT", file_pattern(10, 1));
    iso.add_directory("\\" + d40);
    iso.add_file("\\" + d40 + "\\G.DAT", file_pattern(10, 2));
    iso.add_directory("\\" + d40 + "\\AFTER");   // the entry after the long one
    iso.add_file("\\" + d40 + "\\ABCDEFGHIJK.B", file_pattern(10, 3));      // 15 with ";1": whole
    iso.add_file("\\" + d40 + "\\ABCDEFGHIJ.BCD", file_pattern(20, 4));    // 16: cut to 15
    iso.add_file("\\" + d40 + "\\ZYXWVUTSRQPONMLK.BIN", file_pattern(30, 5));   // 22: cut to 15
    place();
    struct Case {
        std::string path, entry, name;
    };
    const Case cases[] = {
        {"\\" + d31 + "\\F.DAT;1", "\\" + d31 + "\\F.DAT", "F.DAT;1"},                 // 31: the whole name
        {"\\" + d31 + "D\\F.DAT;1", "\\" + d31 + "\\F.DAT", "F.DAT;1"},                // 32: the first 31
        {"\\" + d40 + "\\G.DAT;1", "\\" + d40 + "\\G.DAT", "G.DAT;1"},                 // 40 on both sides
        {"\\" + d40 + "\\ABCDEFGHIJK.B;1", "\\" + d40 + "\\ABCDEFGHIJK.B", "ABCDEFGHIJK.B;1"},
        {"\\" + d40 + "\\ABCDEFGHIJ.BCD", "\\" + d40 + "\\ABCDEFGHIJ.BCD", "ABCDEFGHIJ.BCD;"},
        {"\\" + d40 + "\\ZYXWVUTSRQPO", "\\" + d40 + "\\ZYXWVUTSRQPONMLK.BIN", "ZYXWVUTSRQPONML"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_NE(lookup(c.path), 0u);
        expect_record(c.entry, c.name);
    }
    // The long directory's entry holds 31 characters, the entry after it is whole.
    const uint32_t n = iso.entry("\\" + d40).number;
    EXPECT_EQ(h.read_string(path_entry(n - 1) + cd_dir_rec::name), d40.substr(0, 31));
    EXPECT_EQ(h.read32(path_entry(n) + cd_dir_rec::number), n + 1);
    EXPECT_EQ(h.read_string(path_entry(n) + cd_dir_rec::name), "AFTER");
}

// A path table or directory record that runs past the sector ends the parse: the record
// ending at the sector's last byte is taken, one byte more is not.
TEST_F(CdLookup, ARecordPastTheSectorEndsTheParse) {
    iso.add_directory("\\DATA");
    iso.add_file("\\DATA\\MENU.TIM", file_pattern(100, 1));
    place();
    struct Case {
        bool path_table;
        uint32_t length;   // of the last record, at its offset
        uint32_t parsed;   // entries taken
        uint32_t before = 102;   // the length of the directory record before the last
    };
    const Case cases[] = {
        {true, 2048 - 1882 - 8, 11},   // 8 + L reaches the sector's end exactly
        {true, 2048 - 1882 - 8 + 2, 10},
        {false, 2048 - 1920, 11},      // R reaches the sector's end exactly
        {false, 2048 - 1920 + 1, 10},  // R one past
        {false, 60, 10},               // R inside, but 33 + N past
        {false, 28, 10, 202},          // R inside, but the 33 fixed bytes past
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path_table << " " << c.length);
        iso.lay_out();
        if (c.path_table) {
            // The root (10 bytes), then nine records of L = 200 (208 bytes each) up to 1882.
            std::vector<uint8_t>& t = iso.sector(kIsoPathTableSector);
            const std::vector<uint8_t> keep(t.begin(), t.begin() + 10);
            std::fill(t.begin(), t.end(), 0);
            std::copy(keep.begin(), keep.end(), t.begin());
            size_t at = 10;
            for (int i = 0; i < 9; ++i, at += 208) {
                t[at] = 200;
                t[at + 6] = 1;
                std::fill(t.begin() + at + 8, t.begin() + at + 208, 'A' + i);
            }
            t[at] = static_cast<uint8_t>(c.length);
            t[at + 6] = 1;
            std::fill(t.begin() + at + 8, t.begin() + std::min<size_t>(2048, at + 8 + c.length), 'Z');
        } else {
            // ".", "..", then seven records of R = 250 (N = 12) up to 1818, and one of R = 102
            // up to 1920 (or 202 up to 2020); the last record after it.
            std::vector<uint8_t>& d = iso.sector(iso.entry("\\DATA").sector);
            std::fill(d.begin() + 68, d.end(), 0);
            size_t at = 68;
            auto rec = [&](size_t r, size_t n, char fill) {
                d[at] = static_cast<uint8_t>(r);
                if (at + 33 <= kSectorBytes) {   // a record cut by the sector's end keeps what fits
                    d[at + 32] = static_cast<uint8_t>(n);
                    std::fill(d.begin() + at + 33, d.begin() + std::min<size_t>(kSectorBytes, at + 33 + n), fill);
                }
                at += r;
            };
            for (int i = 0; i < 7; ++i) rec(250, 12, static_cast<char>('A' + i));
            rec(c.before, 12, 'G');
            if (c.length == 60) rec(60, 100, 'L');
            else rec(c.length, 12, 'L');
        }
        iso.place(*disc);
        h.write32(gv_cd_path_table_stamp, 0xFFFFFFFF);
        h.write32(gv_cd_cached_dir, 0);
        lookup("\\DATA\\X");
        if (c.path_table) {
            EXPECT_EQ(h.read32(path_entry(c.parsed - 1) + cd_dir_rec::number), c.parsed);
            EXPECT_EQ(h.read32(path_entry(c.parsed) + cd_dir_rec::parent), 0u) << "the end mark after the last";
        } else {
            EXPECT_EQ(h.read8(cache_entry(c.parsed - 1) + cd_file_rec::name), static_cast<uint32_t>(c.parsed == 11 ? 'L' : 'G'));
            EXPECT_EQ(h.read8(cache_entry(c.parsed) + cd_file_rec::name), 0u) << "the end mark after the last";
        }
    }
}

// Only the first 128 directories of the path table are walked.
TEST_F(CdLookup, TheFirst128DirectoriesAreWalked) {
    struct Case {
        uint32_t subdirectories;
        bool last_found;
    };
    const Case cases[] = {{127, true}, {128, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subdirectories);
        iso = IsoImage();
        auto dir = [](uint32_t i) { return "\\D" + std::to_string(1000 + i).substr(1); };
        for (uint32_t i = 0; i < c.subdirectories; ++i) iso.add_directory(dir(i));
        const std::string last = dir(c.subdirectories - 1);
        iso.add_file(last + "\\F.DAT", file_pattern(10, 1));
        place();
        h.write32(gv_cd_path_table_stamp, 0xFFFFFFFF);
        h.clear_records();
        const uint32_t v0 = lookup(last + "\\F.DAT;1");
        EXPECT_EQ(v0 != 0, c.last_found);
        if (!c.last_found) {
            EXPECT_EQ(formats(), std::vector<uint32_t>{txt_cd_dir_not_found});
        }
    }
}

}  // namespace

namespace {

// The path table's stamp takes the lid count read after the path table was read: an opening
// of the lid during that read is not noticed by later lookups.
TEST_F(CdLookup, ALidOpeningDuringThePathTableReadIsMissed) {
    standard_tree();
    place();
    drive->reads.push_back({});                     // the volume descriptor
    drive->reads.push_back({kNever, kNever, 0});    // the lid opens before the path table's sector
    ASSERT_NE(lookup("\\DATA\\MENU.TIM;1"), 0u);
    EXPECT_EQ(h.read32(gv_cd_path_table_stamp), 1u);
    mark_reads();
    ASSERT_NE(lookup("\\SYSTEM.CNF;1"), 0u);
    EXPECT_EQ(sectors_read(), std::vector<uint32_t>{iso.entry("\\").sector}) << "no new path table read";
}

// A directory sector holding more than 64 records: the first 64 are cached, without an end
// mark, and the search stops after them. Records of 30 bytes: each one's length byte N and
// identifier (+32, +33) are the next record's sector bytes, which spell a name of two letters
// and an X.
TEST_F(CdLookup, TheFirst64RecordsOfADirectoryAreSearched) {
    iso.add_directory("\\DATA");
    place();
    std::vector<uint8_t>& d = iso.sector(iso.entry("\\DATA").sector);
    std::fill(d.begin() + 68, d.end(), 0);
    auto name = [](uint32_t k) { return std::string{static_cast<char>('A' + k / 26), static_cast<char>('A' + k % 26), 'X'}; };
    for (uint32_t k = 2; k < 68; ++k) {
        const size_t at = 68 + (k - 2) * 30;
        d[at] = 30;
        d[at + 2] = 3;
        const std::string n = name(k);   // the name of record k - 1
        std::copy(n.begin(), n.end(), d.begin() + at + 3);
        d[at + 10] = static_cast<uint8_t>(k);
    }
    iso.place(*disc);
    struct Case {
        uint32_t record;   // whose name is wanted
        bool found;
    };
    const Case cases[] = {{63, true}, {64, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        h.clear_records();
        const uint32_t v0 = lookup("\\DATA\\" + name(c.record + 1));
        EXPECT_EQ(v0, c.found ? cache_entry(c.record) : 0u);
        EXPECT_EQ(h.calls_to(rg_cd_name_matches).size(), c.found ? c.record + 1 : 64u);
    }
    EXPECT_EQ(h.read_string(cache_entry(63) + cd_file_rec::name), name(64));
    EXPECT_NE(h.read8(gv_cd_path_table + cd_file_rec::name), 0u) << "no end mark written past the cache";
}

}  // namespace
