// The CD-ROM drive's interrupts: the core (0x8011DB74) taking one interrupt of the drive at
// register level into the library's results, and the handler of source 2 (0x8011F204)
// running it with the callbacks until none is left.
#include <gtest/gtest.h>

#include "cd_fixture.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;

constexpr uint32_t kReadyCb = 0x80050000, kDoneCb = 0x80050100;   // the tests' callbacks (stand-ins)

class CdInterrupts : public CdHost {
protected:
    void SetUp() override {
        CdHost::SetUp();
        drive->gap_cycles = 0;   // an interrupt given is current at once
    }
    std::vector<uint8_t> bytes(uint32_t addr) { return h.read_bytes(addr, 8); }
    uint8_t done() { return static_cast<uint8_t>(h.read8(gv_cd_done_result)); }
    uint8_t ready() { return static_cast<uint8_t>(h.read8(gv_cd_ready_result)); }
    uint8_t end() { return static_cast<uint8_t>(h.read8(gv_cd_end_result)); }
    void callbacks() {
        h.stand_in_value(kReadyCb, 0, "ready callback");
        h.stand_in_value(kDoneCb, 0, "done callback");
        h.write32(gv_cd_ready_callback, kReadyCb);
        h.write32(gv_cd_done_callback, kDoneCb);
    }
    // The results as the idle library holds them, last command `cmd`.
    void idle(uint8_t cmd) {
        h.write8(gv_cd_done_result, 0);
        h.write8(gv_cd_ready_result, 0);
        h.write8(gv_cd_end_result, 0);
        h.write8(gv_cd_last_command, cmd);
        h.write32(gv_cd_status, 0x02);
    }
};

TEST_F(CdInterrupts, ExportsTheCoreAndTheHandlerAlone) {
    const Module& m = *h.modules().front();
    for (uint32_t pc : {rg_cd_intr_core, rg_cd_intr_handler}) expect_exports(m, {pc, {}});
    // The type blocks are resume points of the core, entered through it.
    for (uint32_t pc : {cd_core_data_ready, cd_core_complete, cd_core_acknowledge, cd_core_data_end, cd_core_error})
        EXPECT_EQ(h.owner_of(pc), rg_cd_intr_core);
}

TEST_F(CdInterrupts, EachTypeFilesItsResultAndResponse) {
    struct Case {
        const char* what;
        uint8_t cmd;             // the last command
        CdInterrupt irq;
        uint32_t answer;         // the core's v0
        uint8_t done, ready, end;
        uint32_t status;         // gv_cd_status after it
        std::vector<uint32_t> buffers;   // the response buffers that got the bytes
    };
    const std::vector<Case> cases = {
        {"ack, one answer", 0x01, {3, {0x02, 0x33}}, 2, 2, 0, 0, 0x02, {gv_cd_done_response}},
        {"ack, completion to come", 0x09, {3, {0x22}}, 1, 3, 0, 0, 0x22, {gv_cd_done_response}},
        {"ack with an error bit", 0x01, {3, {0x03, 0x20}}, 2, 5, 0, 0, 0x03, {gv_cd_done_response}},
        {"ack with the lid bit", 0x0E, {3, {0x10}}, 2, 5, 0, 0, 0x10, {gv_cd_done_response}},
        {"ack: bit 5 alone is no error", 0x06, {3, {0x22}}, 2, 2, 0, 0, 0x22, {gv_cd_done_response}},
        {"completed", 0x09, {2, {0x02}}, 2, 2, 0, 0, 0x02, {gv_cd_done_response}},
        {"completed with an error bit", 0x0A, {2, {0x06}}, 2, 5, 0, 0, 0x06, {gv_cd_done_response}},
        {"data ready", 0x06, {1, {0x22}}, 4, 0, 1, 0, 0x22, {gv_cd_ready_response}},
        {"data ready, error, one byte", 0x06, {1, {0x09}}, 4, 0, 1, 0, 0x09, {gv_cd_ready_response}},
        {"data ready, error, two bytes", 0x06, {1, {0x09, 0x00}}, 4, 0, 5, 0, 0x09, {gv_cd_ready_response}},
        {"data end", 0x06, {4, {0x02, 0x44}}, 4, 0, 4, 4, 0x02, {gv_cd_end_response, gv_cd_ready_response}},
        {"error", 0x06, {5, {0x03, 0x40}}, 6, 5, 5, 0, 0x03, {gv_cd_done_response, gv_cd_ready_response}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        idle(c.cmd);
        for (uint32_t b : {gv_cd_done_response, gv_cd_ready_response, gv_cd_end_response}) h.fill(b, 8, 0xEE);
        drive->interrupt(h, c.irq);
        EXPECT_EQ(h.call(rg_cd_intr_core), c.answer);
        EXPECT_EQ(done(), c.done);
        EXPECT_EQ(ready(), c.ready);
        EXPECT_EQ(end(), c.end);
        EXPECT_EQ(h.read32(gv_cd_status), c.status);
        EXPECT_EQ(h.read32(gv_cd_status_detail), c.irq.bytes.size() > 1 ? c.irq.bytes[1] : 0u);
        std::vector<uint8_t> want = c.irq.bytes;
        want.resize(8, 0);
        for (uint32_t b : {gv_cd_done_response, gv_cd_ready_response, gv_cd_end_response}) {
            const bool got = std::find(c.buffers.begin(), c.buffers.end(), b) != c.buffers.end();
            EXPECT_EQ(bytes(b), got ? want : std::vector<uint8_t>(8, 0xEE)) << std::hex << b;
        }
        EXPECT_EQ(drive->current(), nullptr) << "acknowledged";
        EXPECT_EQ(drive->enable, 7);
        EXPECT_EQ(drive->bank, c.irq.type == 1 ? 0 : 1) << "a data-ready interrupt leaves bank 0";
    }
}

TEST_F(CdInterrupts, ADataReadyInterruptWithdrawsTheDataRequest) {
    disc->add_file("A", 0, std::vector<uint8_t>(kSectorBytes, 7));
    idle(0x06);
    h.write8(kCdRegisters, 0);
    h.write8(kCdRegisters + 3, 0x80);   // an earlier request; nothing delivered yet
    drive->interrupt(h, {1, {0x22}});
    EXPECT_EQ(h.call(rg_cd_intr_core), 4u);
    EXPECT_EQ(drive->data_left(), 0u);
    EXPECT_EQ(drive->requests, 1u);
}

TEST_F(CdInterrupts, WithNothingPendingOnlyBankOneIsSelected) {
    idle(0x01);
    h.write8(kCdRegisters, 2);
    EXPECT_EQ(h.call(rg_cd_intr_core), 0u);
    EXPECT_EQ(drive->bank, 1);
    EXPECT_EQ(done(), 0);
    EXPECT_EQ(drive->acknowledged, 0u);
    EXPECT_TRUE(h.writes_in(gv_cd_done_callback, gv_cd_ident_text).empty());
}

// An acknowledgement of a command whose table word says it reports no status.
TEST_F(CdInterrupts, AnAcknowledgementWithoutStatusLeavesItAndIsNoError) {
    idle(0x01);
    h.write32(gv_cd_status, 0x22);
    h.write32(gv_cd_cmd_ack_status + 4 * 0x01, 0);
    drive->interrupt(h, {3, {0x13, 0x99}});
    EXPECT_EQ(h.call(rg_cd_intr_core), 2u);
    EXPECT_EQ(done(), 2);
    EXPECT_EQ(h.read32(gv_cd_status), 0x22u);
    EXPECT_EQ(h.read32(gv_cd_lid_open_count), 0u);
}

TEST_F(CdInterrupts, TheLidCountRisesWhenBitFourNewlyShows) {
    idle(0x01);
    const std::vector<std::pair<uint8_t, uint32_t>> steps = {{0x02, 0}, {0x10, 1}, {0x12, 1}, {0x02, 1}, {0x11, 2}};
    for (const auto& [status, count] : steps) {
        SCOPED_TRACE(unsigned{status});
        drive->interrupt(h, {2, {status}});
        h.call(rg_cd_intr_core);
        EXPECT_EQ(h.read32(gv_cd_lid_open_count), count);
    }
}

// The type is taken once two readings in a row agree; a differing reading is followed by a
// fresh one as the type.
TEST_F(CdInterrupts, TheTypeSettlesOnTwoReadingsInARow) {
    struct Case {
        std::vector<uint8_t> reads;   // the readings the drive gives before its own
        uint32_t answer;
        uint8_t done, ready;
    };
    const std::vector<Case> cases = {
        {{3, 3}, 2, 2, 0},
        {{3, 1, 2, 2}, 2, 2, 0},          // 3 then 1 differ; 2 is the type, 2 agrees: completed
        {{3, 1, 4, 4}, 4, 0, 4},          // 3 and 1 differ; 4 is the type, 4 agrees: data end
        {{3, 1, 0, 0}, 0, 0, 0},          // settles at 0: the odd-type path
    };
    for (const Case& c : cases) {
        idle(0x01);
        drive->interrupt(h, {3, {0x02}});
        drive->type_reads = std::deque<uint8_t>(c.reads.begin(), c.reads.end());
        EXPECT_EQ(h.call(rg_cd_intr_core), c.answer);
        EXPECT_EQ(done(), c.done);
        EXPECT_EQ(ready(), c.ready);
        EXPECT_TRUE(drive->type_reads.empty());
    }
}

TEST_F(CdInterrupts, AtMostEightResponseBytesAreRead) {
    idle(0x01);
    drive->interrupt(h, {2, {0x02, 1, 2, 3, 4, 5, 6, 7, 8, 9}});
    h.call(rg_cd_intr_core);
    EXPECT_EQ(bytes(gv_cd_done_response), (std::vector<uint8_t>{0x02, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(CdInterrupts, ErrorsAndOddTypesAreReported) {
    struct Case {
        uint8_t type;
        int32_t level;
        std::vector<uint32_t> formats;   // printed, in order
        bool banner;                     // the odd-type string on the console
    };
    const std::vector<Case> cases = {
        {5, 2, {}, false},
        {5, 3, {txt_cd_error_banner, txt_cd_error}, false},
        {6, 0, {txt_cd_odd_intr}, true},
        {7, 3, {txt_cd_odd_intr}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << unsigned{c.type} << " level " << c.level);
        idle(0x0E);
        h.write32(gv_cd_debug_level, static_cast<uint32_t>(c.level));
        const size_t before = h.calls_to(rg_print).size();
        const std::string console_before = console();
        drive->interrupt(h, {c.type, {0x03, 0x40}});
        EXPECT_EQ(h.call(rg_cd_intr_core), c.type == 5 ? 6u : 0u);
        const auto prints = h.calls_to(rg_print);
        std::vector<uint32_t> formats;
        for (size_t i = before; i < prints.size(); ++i) formats.push_back(prints[i].a[0]);
        EXPECT_EQ(formats, c.formats);
        if (c.type == 5 && c.level >= 3) {
            EXPECT_EQ(prints.back().a[1], h.read32(gv_cd_command_names + 4 * 0x0E));
            EXPECT_EQ(prints.back().a[2], 0x03u);
            EXPECT_EQ(prints.back().a[3], 0x40u);
        }
        if (c.type != 5) {
            EXPECT_EQ(prints.back().a[1], c.type);
        }
        EXPECT_EQ(console().find("cd: odd interrupt", console_before.size()) != std::string::npos, c.banner);
        EXPECT_EQ(drive->current(), nullptr) << "acknowledged all the same";
    }
}

// The dispatch takes the block from the table word of the type, guest data: a word naming
// another type's block runs that block for this interrupt, and a word naming none of the
// five leaves the core as an indirect jump, here to code that goes on in the completion block.
TEST_F(CdInterrupts, TheDispatchFollowsTheTableWord) {
    constexpr uint32_t elsewhere = 0x80050200;
    uint32_t type_seen = 0;
    h.stand_in(elsewhere, [&](Host& host) {
        type_seen = host.reg(reg::s0);
        host.jump(cd_core_complete);
    }, "elsewhere");
    struct Case {
        const char* what;
        CdInterrupt irq;
        uint32_t word;           // the table word of the interrupt's type
        uint32_t answer;
        uint8_t done, ready, end;
        bool left;               // the core left to the word
    };
    const std::vector<Case> cases = {
        {"a completion through the data end's block", {2, {0x02}}, cd_core_data_end, 4, 0, 4, 4, false},
        {"a data end through the completion's block", {4, {0x02}}, cd_core_complete, 2, 2, 0, 0, false},
        {"an acknowledgement through the error's block", {3, {0x02}}, cd_core_error, 6, 5, 5, 0, false},
        {"a word of no block", {3, {0x02}}, elsewhere, 2, 2, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        idle(0x01);
        h.clear_records();
        type_seen = 0;
        const uint32_t word_at = gv_cd_intr_blocks + 4 * (c.irq.type - 1u);
        const uint32_t kept = h.read32(word_at);
        h.write32(word_at, c.word);
        drive->interrupt(h, c.irq);
        EXPECT_EQ(h.call(rg_cd_intr_core), c.answer);
        EXPECT_EQ(done(), c.done);
        EXPECT_EQ(ready(), c.ready);
        EXPECT_EQ(end(), c.end);
        EXPECT_EQ(type_seen, c.left ? c.irq.type : 0u) << "left to the word, with the type in s0";
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        h.write32(word_at, kept);
    }
}

// ---- the handler ----

TEST_F(CdInterrupts, TheHandlerRunsTheCallbacksOfEachInterruptAndPutsTheBankBack) {
    struct Case {
        const char* what;
        std::vector<CdInterrupt> irqs;
        uint8_t cmd;
        std::vector<std::pair<uint32_t, uint32_t>> calls;   // callback, a0
    };
    const std::vector<Case> cases = {
        {"ack then completion", {{3, {0x02}}, {2, {0x02}}}, 0x09, {{kDoneCb, 2}}},
        {"one answer", {{3, {0x02}}}, 0x01, {{kDoneCb, 2}}},
        {"two sectors", {{1, {0x22}}, {1, {0x22}}}, 0x06, {{kReadyCb, 1}, {kReadyCb, 1}}},
        {"error: ready first", {{5, {0x03, 0x20}}}, 0x06, {{kReadyCb, 5}, {kDoneCb, 5}}},
        {"data end", {{4, {0x02}}}, 0x06, {{kReadyCb, 4}}},
        {"nothing pending", {}, 0x01, {}},
    };
    callbacks();
    drive->gap_cycles = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        idle(c.cmd);
        h.write8(kCdRegisters, 2);
        for (const CdInterrupt& irq : c.irqs) drive->interrupt(h, irq);
        const uint64_t from = h.calls().size() ? h.calls().back().seq : 0;
        h.call(rg_cd_intr_handler);
        std::vector<std::pair<uint32_t, uint32_t>> calls;
        for (const CallRecord& r : h.calls()) {
            if (r.seq > from && (r.pc == kReadyCb || r.pc == kDoneCb)) {
                calls.emplace_back(r.pc, r.a[0]);
                EXPECT_EQ(r.a[1], r.pc == kReadyCb ? gv_cd_ready_response : gv_cd_done_response);
            }
        }
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(drive->bank, 2) << "the interrupted code's bank";
        EXPECT_EQ(drive->queued(), 0u);
    }
}

TEST_F(CdInterrupts, ACallbackWordOfZeroIsSkipped) {
    callbacks();
    h.write32(gv_cd_ready_callback, 0);
    idle(0x06);
    drive->interrupt(h, {5, {0x03, 0x20}});
    h.call(rg_cd_intr_handler);
    EXPECT_TRUE(h.calls_to(kReadyCb).empty());
    ASSERT_EQ(h.calls_to(kDoneCb).size(), 1u);
    h.write32(gv_cd_done_callback, 0);
    h.write32(gv_cd_ready_callback, kReadyCb);
    drive->interrupt(h, {2, {0x02}});
    h.call(rg_cd_intr_handler);
    EXPECT_EQ(h.calls_to(kDoneCb).size(), 1u);
    EXPECT_TRUE(h.calls_to(kReadyCb).empty());
}

}  // namespace
