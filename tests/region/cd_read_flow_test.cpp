// The read engine over the whole library with the drive itself behind the registers: the
// caller's position command, the start, the wait; the drive's sector interrupts served by
// the library's handler through the interrupt service, the sectors moved on DMA channel 3,
// with and without the background-DMA option; a stalled read restarted, a read that cannot
// finish given up at the time limit. The runs take whole sectors (mode 0x20: 2340 bytes from
// the header on, one transfer a sector) or, in the callers' mode 0x80, each sector's header
// checked against the position expected and its 2048 data bytes (two transfers a sector); a
// sector whose header names another position restarts the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "cd_fixture.h"
#include "guest/region/cdrom.h"

namespace {

using namespace region;
using namespace region_test;

constexpr uint32_t kDest = 0x80180000, kParams = 0x80170F40, kBuf = 0x80170F80;
constexpr uint32_t kFirst = 24, kSectors = 4;
constexpr uint32_t kMode = 0x20, kSectorBytes = 2340;
constexpr uint32_t kDataMode = 0x80;   // the callers' mode: the data of each sector

class CdReadFlow : public CdHost {
protected:
    void SetUp() override {
        CdHost::SetUp();
        set_up_cd_dma();
        hook_drive();
        h.set_cycles_per_vblank(100000);
        h.set_step_limit(60'000'000);
        bytes.resize((kSectors + 8) * 2048);
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 13 + i / 2048);
        disc->add_file("DATA.BIN", kFirst, bytes);
    }

    // The code of the last command written to the drive, or -1 when none was (a run stopped
    // before its first command).
    int last_code() const {
        const auto codes = drive->codes();
        return codes.empty() ? -1 : codes.back();
    }

    // Command 2 with the run's first position, then the start and the wait.
    uint32_t read(uint32_t flags, uint32_t mode = kMode) {
        h.write32(gv_cd_read_flags, flags);
        const std::array<uint8_t, 3> pos = cd_pos_of(kFirst);
        h.write_bytes(kParams, pos.data(), 3);
        h.write8(kParams + 3, 0);
        EXPECT_EQ(h.call(rg_cd_command_acked, {cd_cmd_set_pos, kParams, 0}), 1u);
        EXPECT_EQ(h.call(rg_cd_read_start, {kSectors, kDest, mode}), 1u);
        return h.call(rg_cd_read_wait, {0, kBuf});
    }

    int32_t word(uint32_t a) { return static_cast<int32_t>(h.read32(a)); }
    void clear_dest(uint32_t n) { h.write_bytes(kDest, std::vector<uint8_t>(n, 0).data(), n); }
    // Each sector of the run in its place: its position at the head, its data after the 12
    // header bytes.
    void expect_run() {
        for (uint32_t i = 0; i < kSectors; ++i) {
            SCOPED_TRACE(i);
            const std::array<uint8_t, 3> pos = cd_pos_of(kFirst + i);
            EXPECT_EQ(h.read_bytes(kDest + kSectorBytes * i, 3), std::vector<uint8_t>(pos.begin(), pos.end()));
            EXPECT_EQ(h.read_bytes(kDest + kSectorBytes * i + 12, 2048),
                      std::vector<uint8_t>(bytes.begin() + 2048 * i, bytes.begin() + 2048 * (i + 1)));
        }
    }
    // The run's data, sector after sector, and nothing past it.
    void expect_data() {
        EXPECT_EQ(h.read_bytes(kDest, kSectors * 2048),
                  std::vector<uint8_t>(bytes.begin(), bytes.begin() + kSectors * 2048));
        EXPECT_EQ(h.read32(kDest + kSectors * 2048), 0u) << "nothing past the run";
    }
    uint32_t reads_sent() const {
        const auto codes = drive->codes();
        return static_cast<uint32_t>(std::count(codes.begin(), codes.end(), 6));
    }
    std::vector<uint8_t> bytes;
};

// A run read whole and closed with its pause, with the waited transfers and in the
// background; the library's callbacks are back as they were.
TEST_F(CdReadFlow, ARunIsReadWholeAndClosed) {
    for (uint32_t flags : {0u, 1u}) {
        SCOPED_TRACE(flags);
        drive->log.clear();
        clear_dest(kSectors * kSectorBytes + 16);
        EXPECT_EQ(read(flags), 0u);
        expect_run();
        EXPECT_EQ(h.read32(kDest + kSectors * kSectorBytes), 0u) << "nothing past the run";
        EXPECT_EQ(drive->codes(), flags == 0 ? (std::vector<uint8_t>{2, 0x0E, 6, 9}) : (std::vector<uint8_t>{2, 6, 9}))
            << "the mode is sent once";
        EXPECT_EQ(word(gv_cd_read_left), 0);
        EXPECT_EQ(word(gv_cd_read_pausing), 0);
        EXPECT_EQ(h.read32(gv_cd_ready_callback), 0u);
        EXPECT_EQ(h.read32(gv_cd_done_callback), 0u);
    }
}

// The callers' mode: the header of each sector into the check, its data after the last
// sector's; each transfer is requested (the header, then the data from where it ended).
TEST_F(CdReadFlow, TheCallersModeTakesTheDataOfEachSector) {
    for (uint32_t flags : {0u, 1u}) {
        SCOPED_TRACE(flags);
        drive->log.clear();
        const uint32_t requests = drive->requests;
        clear_dest(kSectors * 2048 + 16);
        EXPECT_EQ(read(flags, kDataMode), 0u);
        expect_data();
        EXPECT_EQ(reads_sent(), 1u);
        EXPECT_EQ(last_code(), 9);
        EXPECT_EQ(drive->mode, kDataMode | kMode) << "sectors from their header on";
        EXPECT_EQ(drive->requests - requests, 2 * kSectors);
        EXPECT_EQ(word(gv_cd_read_left), 0);
        EXPECT_EQ(h.read32(gv_cd_ready_callback), 0u);
    }
}

// A sector whose header carries another position (the first or the last of the run) fails
// the check: the run is read again from its first sector and arrives whole.
TEST_F(CdReadFlow, AWrongHeaderRestartsTheRun) {
    for (uint32_t at : {0u, kSectors - 1}) {
        for (uint32_t flags : {0u, 1u}) {
            SCOPED_TRACE(testing::Message() << "sector " << at << " flags " << flags);
            drive->log.clear();
            drive->reads.push_back({kNever, at, kNever});
            clear_dest(kSectors * 2048 + 16);
            EXPECT_EQ(read(flags, kDataMode), 0u);
            expect_data();
            EXPECT_EQ(reads_sent(), 2u) << "read once more";
            EXPECT_EQ(last_code(), 9);
        }
    }
}

// A stalled read (the drive silent after two sectors) restarts the run from its first
// sector; the destination holds the run when the wait returns.
TEST_F(CdReadFlow, AStalledReadIsRestarted) {
    struct Case {
        const char* name;
        CdReadScript script;
        uint32_t flags;
    };
    const Case cases[] = {
        {"waited transfers", {2, kNever, kNever}, 0},
        {"background", {2, kNever, kNever}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drive->log.clear();
        drive->reads.push_back(c.script);
        clear_dest(kSectors * kSectorBytes);
        EXPECT_EQ(read(c.flags), 0u);
        expect_run();
        const auto codes = drive->codes();
        EXPECT_EQ(std::count(codes.begin(), codes.end(), 6), 2) << "read once more";
        EXPECT_EQ(last_code(), 9);
    }
}

// The lid opens while the wait checks for a stall (at its blank-count call): the run fails and
// its restart halts on the open lid. That pass answers the sectors it saw left, not -1 as if
// the read were given up; later passes restart the run until the lid, closed 20 blanks later,
// lets it through, and the wait ends with the run whole.
TEST_F(CdReadFlow, ARunFailingDuringTheStallCheckIsNotGivenUp) {
    struct Case {
        const char* what;
        uint32_t flags;
        uint32_t how;            // the wait's a0: 0 wait, 1 look once (then wait)
    };
    const Case cases[] = {
        {"waited transfers, waiting", 0, 0},
        {"background, waiting", 1, 0},
        {"waited transfers, looking once", 0, 1},
    };
    bool armed = false;
    uint64_t close_at = 0;
    h.on_dispatch([&](uint32_t pc) {
        if (armed && pc == rg_frame_sync && h.reg(psxhost::reg::ra) == 0x801205B8) {
            armed = false;
            drive->open_lid(h);
            close_at = h.vblanks() + 20;
        }
    });
    h.on_vblank([&] {
        if (close_at != 0 && h.vblanks() >= close_at) {
            drive->close_lid();
            close_at = 0;
        }
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drive->log.clear();
        clear_dest(kSectors * kSectorBytes);
        h.write32(gv_cd_read_flags, c.flags);
        const std::array<uint8_t, 3> pos = cd_pos_of(kFirst);
        h.write_bytes(kParams, pos.data(), 3);
        ASSERT_EQ(h.call(rg_cd_command_acked, {cd_cmd_set_pos, kParams, 0}), 1u);
        ASSERT_EQ(h.call(rg_cd_read_start, {kSectors, kDest, kMode}), 1u);
        const uint32_t start = blanks();
        armed = true;
        if (c.how != 0) {
            EXPECT_EQ(h.call(rg_cd_read_wait, {c.how, kBuf}), kSectors) << "the sectors seen left";
        }
        EXPECT_EQ(h.call(rg_cd_read_wait, {0, kBuf}), 0u);
        EXPECT_FALSE(armed) << "the lid opened during the stall check";
        EXPECT_LT(blanks(), start + 1200) << "within the time limit";
        expect_run();
        EXPECT_GE(reads_sent(), 2u) << "read again once the lid closed";
        EXPECT_EQ(last_code(), 9);
    }
}

// A read that cannot finish (the drive silent from its first sector, again at every restart)
// is given up after 1200 blanks: the wait answers -1 with the read stopped.
TEST_F(CdReadFlow, AReadThatCannotFinishIsGivenUp) {
    h.log_calls(false);   // 1200 blanks of polling: millions of calls and writes, none looked at
    h.log_writes(false);
    for (int i = 0; i < 40; ++i) drive->reads.push_back({0, kNever, kNever});
    h.write32(gv_cd_done_callback, 0);
    const uint32_t start = blanks();
    EXPECT_EQ(read(0), 0xFFFFFFFFu);
    EXPECT_GT(blanks(), start + 1200);
    EXPECT_EQ(word(gv_cd_read_left), 0);
    EXPECT_EQ(h.read32(gv_cd_ready_callback), 0u);
    EXPECT_EQ(last_code(), 9) << "the stop's closing pause";
    EXPECT_FALSE(drive->reading);
}

}  // namespace
