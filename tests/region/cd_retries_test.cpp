// The CD-ROM library's commands with retries (0x8011D710, 0x8011D84C, 0x8011D980), the sector
// transfers on DMA channel 3 (0x8011F00C, 0x8011F10C) with the wait for their end
// (0x8011EEA4), the channel-3 handler, the audio volumes (0x8011EA2C) and their front ends,
// against the drive at register level, channel 3 and the interrupt service.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "cd_fixture.h"
#include "host/testing/guest_data.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;
namespace img = region_image;

constexpr uint32_t kDone = 0x80050000;       // the caller's done callback (a stand-in)
constexpr uint32_t kNewer = 0x80050100;      // a callback some other code installs meanwhile
constexpr uint32_t kHandler = 0x80050200;    // a channel-3 handler (a stand-in)
constexpr uint32_t kParams = 0x80060000;     // a parameter block: 0x00 0x02 0x16 (a position) ...
constexpr uint32_t kResponse = 0x80060010;   // a response buffer
constexpr uint32_t kDest = 0x80070000;       // where sector words go
constexpr uint32_t kIndexScratch = 0x1F802000, kRequestScratch = 0x1F802004;   // scripted drive registers
constexpr uint32_t kFail = 0xFFFFFFFF;

CdInterrupt error_answer(uint8_t status = 0x03) { return CdInterrupt{5, {status, 0x40}}; }

class CdRetries : public CdHost {
protected:
    void SetUp() override {
        CdHost::SetUp();
        set_up_cd_dma();
        hook_drive();
        h.stand_in_value(kDone, 0, "done callback");
        h.stand_in_value(kNewer, 0, "newer callback");
        h.stand_in_value(kHandler, 0, "channel-3 handler");
        h.write32(gv_cd_done_callback, kDone);
        h.write32(gv_cd_ready_callback, 0);
        GuestData(h, kParams).u8(0x00).u8(0x02).u8(0x16).u8(0x80);
    }
    void fail(uint8_t code, int n, uint8_t status = 0x03) {
        for (int i = 0; i < n; ++i) drive->answers[code].push_back({error_answer(status)});
    }
    void needs_pos(uint8_t code, bool on) { h.write32(gv_cd_cmd_needs_pos + 4 * code, on ? 1 : 0); }
    size_t log_mark = 0, done_mark = 0;
    void mark() {
        log_mark = drive->log.size();
        done_mark = h.calls_to(kDone).size();
    }
    std::vector<uint8_t> codes() const {
        std::vector<uint8_t> v;
        for (size_t i = log_mark; i < drive->log.size(); ++i) v.push_back(drive->log[i].code);
        return v;
    }
    size_t done_calls() const { return h.calls_to(kDone).size() - done_mark; }
    uint32_t wait_done() { return h.call(rg_cd_wait_done, {0, 0}); }
    // The drive registers a transfer reads and writes, moved to scripted I/O: the index
    // register reads `index` in turn; sector words counted up from `first`.
    void scripted_drive(std::vector<uint32_t> index, uint32_t first) {
        h.write32(gv_cd_reg_index, kIndexScratch);
        h.write32(gv_cd_reg_intr, kRequestScratch);
        h.script_io(kIndexScratch, std::move(index));
        next_word = first;
        cd_dma->data = [this] { return next_word++; };
    }
    uint32_t next_word = 0;
    psxhost::Recorded<uint32_t> io_writes(uint32_t addr) const {
        psxhost::Recorded<uint32_t> v{psxhost::selection_name("the writes of", addr)};
        for (const WriteRecord& w : h.writes_in(addr, addr + 1)) v.push_back(w.value);
        return v;
    }
};

TEST_F(CdRetries, ExportsEachRoutineAsAPlainEntry) {
    const Module& m = *h.modules().front();
    const uint32_t routines[] = {
        rg_cd_command_acked, rg_cd_command_sent, rg_cd_command_done, rg_cd_volumes_front, rg_cd_dma_read,
        rg_cd_dma_begin,     rg_cd_dma_handler,  rg_cd_dma_wait,     rg_cd_set_volumes,   rg_cd_dma_end_wait,
        rg_cd_dma_sector,    rg_cd_dma_sector_chopped,
    };
    for (uint32_t pc : routines) {
        expect_exports(m, {pc, {}});
        expect_refusals(h, {pc, {}});
    }
}

// The attempts of the acknowledged command: a status refresh when the lid shows open (not for
// command 1), the position first for a marked command with a block, up to four attempts. The
// caller's done callback hears only the command itself.
TEST_F(CdRetries, AttemptsRefreshPositionAndRetry) {
    struct Case {
        const char* what;
        uint32_t code, block;
        std::function<void()> script;
        uint32_t result;
        std::vector<uint8_t> codes;
        size_t done_calls;
    };
    const Case cases[] = {
        {"answered", 0x0C, 0, [] {}, 1, {0x0C}, 1},
        {"lid shown: the status first", 0x0C, 0, [&] { h.write32(gv_cd_status, 0x12); }, 1, {0x01, 0x0C}, 1},
        {"command 1 with the lid shown: no refresh", 0x01, 0, [&] { h.write32(gv_cd_status, 0x12); }, 1, {0x01}, 1},
        {"marked, with a block: the position first", 0x0E, kParams, [&] { needs_pos(0x0E, true); }, 1, {0x02, 0x0E}, 1},
        {"marked, no block: no position", 0x0C, 0, [&] { needs_pos(0x0C, true); }, 1, {0x0C}, 1},
        {"a block, not marked: no position", 0x0E, kParams, [] {}, 1, {0x0E}, 1},
        {"three failures, the fourth attempt answered", 0x0C, 0, [&] { fail(0x0C, 3); }, 1,
         {0x0C, 0x0C, 0x0C, 0x0C}, 4},
        {"four failures", 0x0C, 0, [&] { fail(0x0C, 4); }, 0, {0x0C, 0x0C, 0x0C, 0x0C}, 4},
        {"the position fails four times: the command never sent", 0x0E, kParams,
         [&] { needs_pos(0x0E, true); fail(0x02, 4); }, 0, {0x02, 0x02, 0x02, 0x02}, 0},
        {"the lid shown after every failure: a refresh every attempt", 0x0C, 0,
         [&] { h.write32(gv_cd_status, 0x12); fail(0x0C, 4, 0x13); }, 0,
         {0x01, 0x0C, 0x01, 0x0C, 0x01, 0x0C, 0x01, 0x0C}, 4},
        {"parameter bytes missing: nothing written", 0x0E, 0, [] {}, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.write32(gv_cd_status, 0x02);
        needs_pos(0x0C, false);
        needs_pos(0x0E, false);
        h.write32(gv_cd_done_callback, kDone);
        mark();
        c.script();
        EXPECT_EQ(h.call(rg_cd_command_acked, {0xFF00 | c.code, c.block, kResponse}), c.result);
        EXPECT_EQ(codes(), c.codes);
        EXPECT_EQ(done_calls(), c.done_calls);
        EXPECT_EQ(h.read32(gv_cd_done_callback), kDone);
        if (c.codes.size() == 2 && c.codes[0] == 0x02 && codes() == c.codes) {   // other commands: failed above
            EXPECT_EQ(drive->log[log_mark].params, (std::vector<uint8_t>{0x00, 0x02, 0x16}));
            EXPECT_EQ(drive->log[log_mark + 1].params, (std::vector<uint8_t>{0x00}));
        }
    }
}

// The written command returns before any answer, which then reaches the restored callback;
// the completed command waits for the completion, and a failed completion ends the attempts.
TEST_F(CdRetries, WrittenAndCompletedVariants) {
    struct Case {
        const char* what;
        uint32_t routine, code, block;
        std::function<void()> script;
        uint32_t result;
        std::vector<uint8_t> codes;
    };
    const Case cases[] = {
        {"written", rg_cd_command_sent, 0x0C, 0, [] {}, 1, {0x0C}},
        {"written, position first", rg_cd_command_sent, 0x0E, kParams, [&] { needs_pos(0x0E, true); }, 1,
         {0x02, 0x0E}},
        {"written, the position fails four times", rg_cd_command_sent, 0x0E, kParams,
         [&] { needs_pos(0x0E, true); fail(0x02, 4); }, 0, {0x02, 0x02, 0x02, 0x02}},
        {"written, parameter bytes missing", rg_cd_command_sent, 0x0E, 0, [] {}, 0, {}},
        {"written, the lid shown: the status first", rg_cd_command_sent, 0x0C, 0,
         [&] { h.write32(gv_cd_status, 0x12); }, 1, {0x01, 0x0C}},
        {"completed", rg_cd_command_done, 0x09, 0, [] {}, 1, {0x09}},
        {"completion failed: no further attempt", rg_cd_command_done, 0x09, 0,
         [&] { drive->answers[0x09].push_back({CdInterrupt{3, {0x22}}, CdInterrupt{5, {0x03, 0x40}, 60000}}); }, 0,
         {0x09}},
        {"completed, four failures", rg_cd_command_done, 0x0C, 0, [&] { fail(0x0C, 4); }, 0,
         {0x0C, 0x0C, 0x0C, 0x0C}},
        {"completed, the lid shown and the position first", rg_cd_command_done, 0x0E, kParams,
         [&] { h.write32(gv_cd_status, 0x12); needs_pos(0x0E, true); }, 1, {0x01, 0x02, 0x0E}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        needs_pos(0x0E, false);
        h.write32(gv_cd_status, 0x02);
        h.write32(gv_cd_done_callback, kDone);
        h.fill(kResponse, 8, 0xEE);
        mark();
        c.script();
        EXPECT_EQ(h.call(c.routine, {c.code, c.block, kResponse}), c.result);
        EXPECT_EQ(codes(), c.codes);
        EXPECT_EQ(h.read32(gv_cd_done_callback), kDone);
        if (c.routine == rg_cd_command_sent && c.result == 1) {
            EXPECT_EQ(h.read8(gv_cd_done_result), 0u) << "written, not yet answered";
            const size_t heard = done_calls();
            EXPECT_EQ(wait_done(), 2u);
            EXPECT_EQ(done_calls(), heard + 1) << "the answer reaches the restored callback";
        }
        if (c.routine == rg_cd_command_done && c.result == 1) {
            EXPECT_EQ(h.read_bytes(kResponse, 8), (std::vector<uint8_t>{0x02, 0, 0, 0, 0, 0, 0, 0}))
                << "the completion's response";
        }
        wait_done();   // the drive quiet before the next case
    }
}

// The callback found at entry is put back when the entry gives up, over one that other code
// installed while the attempts ran.
TEST_F(CdRetries, GivingUpPutsTheSavedCallbackBackOverANewerOne) {
    h.stand_in(kDone, [](Host& host) {
        host.write32(gv_cd_done_callback, kNewer);
        host.ret(0);
    }, "done callback installing another");
    fail(0x0C, 4);
    EXPECT_EQ(h.call(rg_cd_command_acked, {0x0C, 0, 0}), 0u);
    EXPECT_EQ(h.calls_to(kDone).size(), 4u) << "each attempt sends its command with the saved callback";
    EXPECT_EQ(h.calls_to(kNewer).size(), 0u);
    EXPECT_EQ(h.read32(gv_cd_done_callback), kDone) << "the newer one installed at the last failure replaced";
}

// A transfer asks for sector data, sets the bus, enables channel 3 beside the other channels,
// waits for the drive's data bit and moves the words: the waited one to the end, with the bus
// delay 0x1323 while the words move; the chopped one returning while it runs.
TEST_F(CdRetries, TransfersMoveTheWordsTheDriveDelivers) {
    struct Case {
        uint32_t routine;        // a front end
        uint32_t words;
        uint32_t control, config;
        std::vector<uint32_t> delays;
        bool busy_after;
    };
    const Case cases[] = {
        {rg_cd_dma_read, 3, kCdDmaBurst, 0x00020943, {0x1323, 0x1325}, false},
        {rg_cd_dma_read, 0x249, kCdDmaBurst, 0x00020943, {0x1323, 0x1325}, false},
        {rg_cd_dma_begin, 0x200, kCdDmaChopped, 0x21020843, {0x1325}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.routine << " " << c.words);
        h.write32(img::io_dma_ctrl, 0x00000800);
        bus->writes.clear();
        const size_t index_writes = io_writes(kIndexScratch).size();
        const size_t request_writes = io_writes(kRequestScratch).size();
        scripted_drive({0x00, 0x20, 0x40}, 0x5000);
        EXPECT_EQ(h.call(c.routine, {kDest, c.words}), 1u);
        EXPECT_EQ(io_writes(kIndexScratch).size(), index_writes + 1);
        EXPECT_EQ(io_writes(kIndexScratch).back(), 0u) << "bank 0";
        EXPECT_EQ(io_writes(kRequestScratch).size(), request_writes + 1);
        EXPECT_EQ(io_writes(kRequestScratch).back(), 0x80u) << "sector data asked for";
        EXPECT_EQ(dma_control->value, 0x00008800u) << "channel 3 enabled, channel 2 kept";
        ASSERT_FALSE(cd_dma->runs.empty());
        const CdDmaRun& run = cd_dma->runs.back();
        EXPECT_EQ(run.madr, kDest);
        EXPECT_EQ(run.bcr, 0x10000 | c.words);
        EXPECT_EQ(run.chcr, c.control);
        EXPECT_EQ(run.words, c.words);
        EXPECT_EQ(h.read32(kDest), 0x5000u);
        EXPECT_EQ(h.read32(kDest + 4 * (c.words - 1)), 0x5000 + c.words - 1);
        EXPECT_EQ(bus->values(kCdBusConfig), (std::vector<uint32_t>{c.config}));
        EXPECT_EQ(bus->values(kCommonDelay), c.delays);
        EXPECT_EQ(bus->at(kCommonDelay, run.start), c.delays.front());
        EXPECT_EQ(cd_dma->busy(), c.busy_after);
        if (c.busy_after) {
            EXPECT_EQ(h.read32(kDefaultStackTop - 24 - 8), kCdDmaChopped) << "the control read once more";
            cd_dma->finish(h);
        }
    }
}

// The front ends answer 1 when the transfer routine answers 0; the transfer routines
// themselves answer 0.
TEST_F(CdRetries, TransferRoutinesAnswerZero) {
    h.write32(img::io_dma_ctrl, 0);
    for (uint32_t routine : {rg_cd_dma_sector, rg_cd_dma_sector_chopped}) {
        SCOPED_TRACE(testing::Message() << std::hex << routine);
        scripted_drive({0x40}, 0);
        EXPECT_EQ(h.call(routine, {kDest, 1}), 0u);
        cd_dma->finish(h);
    }
}

// The channel-3 handler set through the front end runs from the DMA interrupt at a transfer's
// end; the wait polls (1 while it runs) or waits for that end (0).
TEST_F(CdRetries, HandlerRunsAtTheEndOfATransferAndTheWaitSeesIt) {
    EXPECT_EQ(h.call(rg_cd_dma_handler, {kHandler}), 0u);
    EXPECT_EQ(h.call(rg_cd_dma_handler, {kHandler}), kHandler) << "the previous handler";
    scripted_drive({0x40}, 0);
    cd_dma->chopped_cycles = 50000;
    EXPECT_EQ(h.call(rg_cd_dma_begin, {kDest, 0x200}), 1u);
    EXPECT_EQ(h.call(rg_cd_dma_wait, {1}), 1u) << "running";
    EXPECT_EQ(h.read32(gv_cd_wait_deadline), blanks() + cd_wait_blanks);
    EXPECT_EQ(h.read32(gv_cd_wait_polls), 1u);
    EXPECT_EQ(h.read32(gv_cd_wait_label), txt_cd_label_dma);
    EXPECT_TRUE(h.calls_to(kHandler).empty());
    EXPECT_EQ(h.call(rg_cd_dma_wait, {0}), 0u) << "waited for the end";
    EXPECT_EQ(h.calls_to(kHandler).size(), 1u);
    EXPECT_EQ(h.call(rg_cd_dma_wait, {1}), 0u) << "nothing running";
    EXPECT_EQ(h.read32(gv_cd_wait_polls), 1u);
}

// A transfer that never ends: the wait gives up after 960 blanks with the library's time-out
// message and the abort.
TEST_F(CdRetries, WaitTimesOutOnATransferThatNeverEnds) {
    h.set_cycles_per_vblank(20000);
    h.set_step_limit(40000000);
    h.log_calls(false);
    scripted_drive({0x40}, 0);
    cd_dma->hold_busy = true;
    h.call(rg_cd_dma_begin, {kDest, 0x200});
    h.write8(gv_cd_done_result, 0);
    h.write8(gv_cd_last_command, 0x06);
    const uint32_t start = blanks();
    EXPECT_EQ(h.call(rg_cd_dma_end_wait, {0}), kFail);
    EXPECT_GT(blanks(), start + cd_wait_blanks);
    EXPECT_NE(console().find("cd timeout: Transfer:(ReadData) NoIntr NoIntr"), std::string::npos) << console();
    EXPECT_EQ(h.read8(gv_cd_done_result), 2u) << "the abort put the results idle";
}

// A transfer that ends in the pass in which the deadline has passed is reported as ended, not
// as a time-out: the busy bit is looked at before the deadline.
TEST_F(CdRetries, TransferEndingAsTheDeadlinePassesIsNotATimeOut) {
    scripted_drive({0x40}, 0);
    cd_dma->hold_busy = true;
    h.call(rg_cd_dma_begin, {kDest, 0x200});
    h.schedule(h.cycles() + 5000, [this] {
        h.write32(gv_vsync_count, h.read32(gv_cd_wait_deadline) + 1);
        cd_dma->finish(h);
    });
    EXPECT_EQ(h.call(rg_cd_dma_end_wait, {0}), 0u);
    EXPECT_EQ(console().find("cd timeout"), std::string::npos);
}

// The volume setter writes the block's four bytes to the drive and applies them; bank 3 stays
// selected.
TEST_F(CdRetries, VolumesGoToTheDriveAndAreApplied) {
    struct Case {
        uint32_t routine, result;
        std::array<uint8_t, 4> block;
    };
    const Case cases[] = {{rg_cd_set_volumes, 0, {0x80, 0x00, 0x80, 0x00}}, {rg_cd_volumes_front, 1, {0x11, 0x22, 0x33, 0x44}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.routine);
        h.write_bytes(kParams, c.block.data(), 4);
        const uint32_t applies = drive->volume_applies;
        EXPECT_EQ(h.call(c.routine, {kParams}), c.result);
        EXPECT_EQ(drive->applied, c.block);
        EXPECT_EQ(drive->volume_applies, applies + 1);
        EXPECT_EQ(drive->bank, 3u);
    }
}

// With the drive itself behind the registers: a read's first sector, announced by its
// data-ready interrupt, moved by the waited transfer through channel 3 in order.
TEST_F(CdRetries, WaitedTransferMovesTheSectorTheDriveRead) {
    std::vector<uint8_t> bytes(2 * 2048);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 2048);
    disc->add_file("DATA.BIN", 24, bytes);
    const std::array<uint8_t, 3> pos = cd_pos_of(24);
    GuestData(h, kParams).u8(pos[0]).u8(pos[1]).u8(pos[2]).u8(0);
    h.write32(gv_cd_done_callback, 0);
    EXPECT_EQ(h.call(rg_cd_command, {0x02, kParams, 0, 0}), 0u);
    EXPECT_EQ(h.call(rg_cd_command, {0x06, 0, 0, 0}), 0u);
    EXPECT_EQ(h.call(rg_cd_wait_data, {0, 0}), 1u) << "a sector's data ready";
    EXPECT_EQ(h.call(rg_cd_dma_read, {kDest, 512}), 1u);
    EXPECT_EQ(h.read_bytes(kDest, 2048), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 2048));
    EXPECT_EQ(drive->requests, 1u);
    h.call(rg_cd_command, {0x09, 0, 0, 0});   // the read paused
    wait_done();
}

}  // namespace
