// The movie player's motion-decoder driver, run from the movieplayer module against the
// host's motion decoder and DMA channels: the transfers and busy waits with their time-out
// recovery (0x801363A4 .. 0x80136600) and the reset, table, start and installer entries
// (0x80136000 .. 0x801362B4).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "guest/movieplayer/records.h"
#include "guest/resident.h"
#include "host/hardware/motion_decoder.h"
#include "host/resident/movie_services.h"
#include "host/testing/psxhost_gtest.h"
#include "host/standins/movieplayer.h"

namespace psxhost {
namespace {

constexpr uint32_t kBlock = 0x80180000;     // an input block
constexpr uint32_t kOut = 0x80190000;       // an output area
constexpr uint32_t kTable = 0x801A0000;     // 32 table words
constexpr uint32_t kRoutine = 0x80050000;
constexpr uint32_t kWaitCount = kDefaultStackTop - 32 + 16;   // a wait's countdown word, called directly
constexpr uint32_t kQuantWord = 0x40000001, kScaleWord = 0x60000000;

using IoWrite = std::pair<uint32_t, uint32_t>;

class DecoderDriver : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/movieplayer.so");
        fresh();
        h.write_string(gv_dec_name_in_wait, "in");
        h.write_string(gv_dec_name_out_wait, "out");
        h.write_string(gv_dec_msg_timeout, "timeout %s");
        h.write_string(gv_dec_msg_bad_mode, "mode %d");
        h.write32(gv_dec_quant_block, kQuantWord);
        h.write32(gv_dec_scale_block, kScaleWord);
        for (uint32_t i = 0; i < 32; ++i) {
            h.write32(gv_dec_quant_words + 4 * i, 0x5100 + i);
            h.write32(gv_dec_scale_words + 4 * i, 0x5C00 + i);
        }
    }
    // A new decoder, services and records (for each case of a table).
    void fresh() {
        h.clear_records();
        dec = install_motion_decoder(h);
        write_decoder_pointer_words(h, dec->regs);
        svc = install_movie_services(h);
        h.stand_in_value(res_reset_callbacks, 0, "res_reset_callbacks");
    }
    // Guest writes to the I/O range, in order.
    std::vector<IoWrite> io_writes() const {
        std::vector<IoWrite> v;
        for (const WriteRecord& w : h.writes_in(kIoBase, kIoEnd)) v.emplace_back(w.addr, w.value);
        return v;
    }
    std::vector<uint32_t> params(uint32_t first, uint32_t n) const {
        std::vector<uint32_t> v;
        for (uint32_t i = 0; i < n; ++i) v.push_back(first + i);
        return v;
    }
    // The register sequence of the reset in mode 1 and of the recovery.
    std::vector<IoWrite> reset_writes() const {
        return {{io_dec_ctrl, dec_ctrl_reset}, {io_dma0_ctrl, 0}, {io_dma1_ctrl, 0}, {io_dec_ctrl, dec_ctrl_requests_on}};
    }

    std::shared_ptr<MotionDecoder> dec;
    std::shared_ptr<MovieServices> svc;
};

// ---- waits ----

TEST_F(DecoderDriver, WaitsReturnOnceTheirBusyBitClears) {
    // Busy for `polls` re-reads of the register; 0: free at once.
    struct Case {
        uint32_t wait;
        uint32_t polls;
    };
    const Case cases[] = {
        {mv_dec_in_wait, 0}, {mv_dec_in_wait, 1}, {mv_dec_in_wait, 500},
        {mv_dec_out_wait, 0}, {mv_dec_out_wait, 1}, {mv_dec_out_wait, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(hex8(c.wait) + " " + std::to_string(c.polls));
        fresh();
        const bool input = c.wait == mv_dec_in_wait;
        if (c.polls != 0) {
            // The busy bit clears at the `polls`-th re-read: a device stand-in over the register.
            uint32_t reads = 0;
            const uint32_t reg = input ? io_dec_ctrl : io_dma1_ctrl;
            const uint32_t bit = input ? dec_status_busy : dma_ctrl_running;
            h.io_device(reg, 4, [&reads, c, bit](uint32_t, unsigned) { return reads++ < c.polls ? bit : 0u; },
                        nullptr);
            EXPECT_EQ(h.call(c.wait), 0u);
            EXPECT_EQ(reads, c.polls + 1) << "the first read and one per poll";
        } else {
            EXPECT_EQ(h.call(c.wait), 0u);
            EXPECT_EQ(input ? dec->status_reads : dec->control_reads[1], 1u);
        }
        EXPECT_EQ(h.read32(kWaitCount), dec_in_wait_count - c.polls) << "the countdown in the frame";
        EXPECT_TRUE(svc->prints.empty());
        EXPECT_TRUE(io_writes().empty());
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(DecoderDriver, ATransferAfterAWaitThatTimesOutRecoversAndStartsAnyway) {
    // The input wait in front of a send, with the decoder held busy; the output wait in
    // front of an output transfer, with channel 1 running throughout.
    struct Case {
        uint32_t transfer;
        uint32_t wait;
        uint32_t name;
        std::vector<IoWrite> after;   // the transfer's own writes after the recovery
    };
    const Case cases[] = {
        {mv_dec_send, mv_dec_in_wait, gv_dec_name_in_wait,
         {{io_dma_enable, 0x88}, {io_dma0_addr, kBlock + 4}, {io_dma0_block, 0x00010020}, {io_dec_data, 0x30000020},
          {io_dma0_ctrl, dma0_ctrl_start}}},
        {mv_dec_receive, mv_dec_out_wait, gv_dec_name_out_wait,
         {{io_dma_enable, 0x88}, {io_dma1_ctrl, 0}, {io_dma1_addr, kOut}, {io_dma1_block, 0x00010020},
          {io_dma1_ctrl, dma1_ctrl_start}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(hex8(c.transfer));
        fresh();
        h.write32(kBlock, 0x30000020);
        if (c.wait == mv_dec_in_wait) {
            dec->hold_busy = true;
        } else {
            dec->out_cycles = 1ull << 40;
            h.cpu().write32(io_dma_enable, 0x80);
            h.cpu().write32(io_dma1_block, 0x00010020);
            h.cpu().write32(io_dma1_ctrl, dma1_ctrl_start);
            h.clear_records();
        }
        const uint64_t reads_before = c.wait == mv_dec_in_wait ? dec->status_reads : dec->control_reads[1];
        h.call(c.transfer, {c.wait == mv_dec_in_wait ? kBlock : kOut, 32});

        const auto waits = h.calls_to(c.wait);
        ASSERT_EQ(waits.size(), 1u);
        EXPECT_EQ(waits[0].v0, 0xFFFFFFFFu);
        const uint64_t reads = (c.wait == mv_dec_in_wait ? dec->status_reads : dec->control_reads[1]) - reads_before;
        // The first read, 1,048,576 re-reads; the recovery reads channel 1 control once more.
        EXPECT_EQ(reads, 1u + 0x100000u + (c.wait == mv_dec_out_wait ? 1u : 0u));
        ASSERT_EQ(svc->prints.size(), 1u);
        EXPECT_EQ(svc->prints[0].format, gv_dec_msg_timeout);
        EXPECT_EQ(svc->prints[0].args[0], c.name);
        std::vector<IoWrite> expected = reset_writes();
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(io_writes(), expected);
    }
}

TEST_F(DecoderDriver, RecoveryPrintsTheNameAndResetsTheDecoderAndBothChannels) {
    EXPECT_EQ(h.call(mv_dec_recover, {gv_dec_name_out_wait}), 0u);
    ASSERT_EQ(svc->prints.size(), 1u);
    EXPECT_EQ(svc->prints[0].text, "timeout %s");
    EXPECT_EQ(svc->prints[0].args[0], gv_dec_name_out_wait);
    EXPECT_EQ(io_writes(), reset_writes());
    EXPECT_EQ(dec->control_reads[1], 1u) << "channel 1 control read once";
    EXPECT_EQ(dec->requests, dec_ctrl_requests_on);
}

TEST_F(DecoderDriver, StatusReadGivesTheDecoderStatusWord) {
    EXPECT_EQ(h.call(mv_dec_status), 0u);
    dec->hold_busy = true;
    EXPECT_EQ(h.call(mv_dec_status), dec_status_busy);
    EXPECT_EQ(dec->status_reads, 2u);
}

// ---- transfers ----

TEST_F(DecoderDriver, SendMovesWholeBlocksAndWritesTheCommandWordItself) {
    struct Case {
        uint32_t n;
        uint32_t block_ctrl;
        uint32_t moved;
    };
    const Case cases[] = {
        {32, 0x00010020, 32},
        {20, 0x00000020, 0},    // below one block: nothing moves, the command and start still go
        {100, 0x00030020, 96},  // 4 words left behind
        {63, 0x00010020, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        fresh();
        h.write32(kBlock, 0x30000000 | c.n);
        for (uint32_t i = 0; i < c.n; ++i) h.write32(kBlock + 4 + 4 * i, 0x7000 + i);
        h.cpu().write32(io_dma_enable, 0x00770700);   // other channels' bits are kept
        h.clear_records();
        h.call(mv_dec_send, {kBlock, c.n});
        EXPECT_EQ(io_writes(), (std::vector<IoWrite>{{io_dma_enable, 0x00770788},
                                                     {io_dma0_addr, kBlock + 4},
                                                     {io_dma0_block, c.block_ctrl},
                                                     {io_dec_data, 0x30000000 | c.n},
                                                     {io_dma0_ctrl, dma0_ctrl_start}}));
        ASSERT_EQ(dec->commands.size(), 1u);
        EXPECT_EQ(dec->commands[0].params, params(0x7000, c.moved));
        EXPECT_EQ(dec->awaited(), c.n - c.moved);
        EXPECT_EQ(h.calls_to(mv_dec_in_wait).size(), 1u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(DecoderDriver, OutputTransferStopsChannelOneThenProgramsAndStartsIt) {
    dec->out_cycles = 100;
    h.call(mv_dec_receive, {kOut, 100});
    EXPECT_EQ(io_writes(), (std::vector<IoWrite>{{io_dma_enable, 0x88},
                                                 {io_dma1_ctrl, 0},
                                                 {io_dma1_addr, kOut},
                                                 {io_dma1_block, 0x00030020},
                                                 {io_dma1_ctrl, dma1_ctrl_start}}));
    EXPECT_EQ(h.calls_to(mv_dec_out_wait).size(), 1u);
    ASSERT_EQ(dec->runs_of(1).size(), 1u);
    EXPECT_EQ(dec->runs_of(1)[0].words, 96u);
}

// ---- reset, tables, starts, installers ----

TEST_F(DecoderDriver, ResetByModeRegistersTablesAndMessages) {
    struct Case {
        uint32_t mode;
        bool callbacks_reset;
        std::vector<IoWrite> io;
        bool tables_sent;
        bool message;
    };
    const std::vector<IoWrite> mode0 = {{io_dec_ctrl, dec_ctrl_reset},
                                        {io_dma0_ctrl, 0},
                                        {io_dma1_ctrl, 0},
                                        {io_dec_ctrl, dec_ctrl_requests_on},
                                        {io_dma_enable, 0x88},
                                        {io_dma0_addr, gv_dec_quant_words},
                                        {io_dma0_block, 0x00010020},
                                        {io_dec_data, kQuantWord},
                                        {io_dma0_ctrl, dma0_ctrl_start},
                                        {io_dma_enable, 0x88},
                                        {io_dma0_addr, gv_dec_scale_words},
                                        {io_dma0_block, 0x00010020},
                                        {io_dec_data, kScaleWord},
                                        {io_dma0_ctrl, dma0_ctrl_start}};
    const Case cases[] = {
        {0, true, mode0, true, false},
        {1, false, reset_writes(), false, false},
        {2, false, {}, false, true},
        {0xFFFFFFFF, false, {}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        fresh();
        h.call(mv_dec_reset, {c.mode});
        EXPECT_EQ(h.calls_to(res_reset_callbacks).size(), c.callbacks_reset ? 1u : 0u);
        EXPECT_EQ(io_writes(), c.io);
        if (c.tables_sent) {
            ASSERT_EQ(dec->commands.size(), 2u);
            EXPECT_EQ(dec->commands[0].word, kQuantWord);
            EXPECT_EQ(dec->commands[0].params, params(0x5100, 32));
            EXPECT_EQ(dec->commands[1].word, kScaleWord);
            EXPECT_EQ(dec->commands[1].params, params(0x5C00, 32));
            EXPECT_FALSE(dec->busy());
        } else {
            EXPECT_TRUE(dec->commands.empty());
        }
        EXPECT_EQ(dec->control_reads[1], c.mode == 1 ? 1u : 0u) << "mode 1 reads channel 1 control once";
        ASSERT_EQ(svc->prints.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(svc->prints[0].format, gv_dec_msg_bad_mode);
            EXPECT_EQ(svc->prints[0].args[0], c.mode);
        }
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        EXPECT_EQ(h.calls_to(mv_dec_reset_mode).size(), 1u);
    }
}

TEST_F(DecoderDriver, TableReplacementCopiesBothHalvesAndSendsBothBlocks) {
    for (uint32_t i = 0; i < 32; ++i) h.write32(kTable + 4 * i, 0xAB000000 + i);
    h.write32(gv_dec_quant_words - 4 + 0x84, 0xDEAD);   // the word after the tables: the scale block's command
    h.set_reg(reg::s0, 0x5050);
    EXPECT_EQ(h.call(mv_dec_set_quant, {kTable}), kTable);
    EXPECT_EQ(h.reg(reg::s0), 0x5050u);
    for (uint32_t i = 0; i < 16; ++i) {
        EXPECT_EQ(h.read32(gv_dec_quant_words + 4 * i), 0xAB000000 + i);
        EXPECT_EQ(h.read32(gv_dec_quant_words_hi + 4 * i), 0xAB000010 + i);
    }
    EXPECT_EQ(h.read32(gv_dec_scale_block), 0xDEADu) << "nothing written past the 32 words";
    EXPECT_EQ(h.writes_in(gv_dec_quant_words, gv_dec_quant_words + 128).size(), 32u);
    // Both blocks sent: the new tables, then the scale table unchanged.
    ASSERT_EQ(dec->commands.size(), 2u);
    EXPECT_EQ(dec->commands[0].word, kQuantWord);
    EXPECT_EQ(dec->commands[0].params, params(0xAB000000, 32));
    EXPECT_EQ(dec->commands[1].word, 0xDEADu);
    const auto sends = h.calls_to(mv_dec_send);
    ASSERT_EQ(sends.size(), 2u);
    EXPECT_EQ(sends[0].arg(0), gv_dec_quant_block);
    EXPECT_EQ(sends[1].arg(0), gv_dec_scale_block);
    EXPECT_EQ(sends[1].arg(1), 32u);
}

TEST_F(DecoderDriver, DecodeStartSetsTheFormatBitsAndSendsTheBuffer) {
    // Bits 31-28 and 26 and the low half (n = 42) are kept; bit 27 is cleared by flags bit
    // 0 and set without it; bit 25 is set by flags bit 1 and cleared without it.
    struct Case {
        uint32_t start;
        uint32_t flags;
        uint32_t written;
    };
    const Case cases[] = {
        {0x3800002A, 0, 0x3800002A},
        {0x3800002A, 3, 0x3200002A},           // the playback's flags: 24-bit output
        {0x3800002A, 1, 0x3000002A},
        {0x3800002A, 2, 0x3A00002A},
        {0x3800002A, 0xFFFFFFFC, 0x3800002A},  // other bits have no effect
        {0x3200002A, 0, 0x3800002A},
        {0x3200002A, 3, 0x3200002A},
        {0xFC00002A, 3, 0xF600002A},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(hex8(c.start) + " " + std::to_string(c.flags));
        fresh();
        h.write32(kBlock, c.start);
        h.call(mv_dec_start, {kBlock, c.flags});
        EXPECT_EQ(h.read32(kBlock), c.written) << "the buffer keeps the new bits";
        ASSERT_EQ(dec->commands.size(), 1u);
        EXPECT_EQ(dec->commands[0].word, c.written);
        const auto sends = h.calls_to(mv_dec_send);
        ASSERT_EQ(sends.size(), 1u);
        EXPECT_EQ(sends[0].arg(0), kBlock);
        EXPECT_EQ(sends[0].arg(1), 42u);
        EXPECT_EQ(dec->runs_of(0).at(0).words, 32u) << "n rounded down to whole blocks";
    }
}

TEST_F(DecoderDriver, OutputStartPassesItsArgumentsOn) {
    h.call(mv_dec_out_start, {kOut, 2880});
    const auto calls = h.calls_to(mv_dec_receive);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arg(0), kOut);
    EXPECT_EQ(calls[0].arg(1), 2880u);
    EXPECT_EQ(dec->runs_of(1).at(0).words, 2880u);
}

TEST_F(DecoderDriver, InstallersSetTheRoutineOfTheirChannel) {
    struct Case {
        uint32_t pc;
        uint32_t channel;
        uint32_t routine;
    };
    const Case cases[] = {
        {mv_dec_in_callback, 0, kRoutine},
        {mv_dec_out_callback, 1, kRoutine},
        {mv_dec_out_callback, 1, 0},           // removed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(hex8(c.pc) + " " + hex8(c.routine));
        h.call(c.pc, {c.routine});
        EXPECT_EQ(dec->callback_sets.back(), std::make_pair(c.channel, c.routine));
        EXPECT_EQ(dec->callback[c.channel], c.routine);
    }
}

// ---- entries ----

TEST_F(DecoderDriver, EveryEntryIsExportedAndTheWordsBetweenRoutinesAreNot) {
    const std::vector<uint32_t> plain = {0x80136000, 0x801360C0, 0x80136158, 0x801361D4, 0x8013626C, 0x80136290,
                                         0x801362B4, 0x801363A4, 0x80136434, 0x801364C0, 0x80136554, 0x801365E8,
                                         0x80136600};
    const std::vector<uint32_t> wrappers = {0x8013601C, 0x80136024, 0x80136134, 0x80136144, 0x801361C4, 0x801361E4,
                                            0x80136280, 0x801362A4, 0x80136320, 0x80136330, 0x80136394, 0x801363C0,
                                            0x80136450, 0x8013651C, 0x801365B0, 0x8013661C};
    const Module& m = *h.modules().at(0);
    for (uint32_t pc : plain) EXPECT_NE(std::find(m.plain.begin(), m.plain.end(), pc), m.plain.end()) << hex8(pc);
    for (uint32_t pc : wrappers) {
        EXPECT_NE(std::find(m.wrappers.begin(), m.wrappers.end(), pc), m.wrappers.end()) << hex8(pc);
    }
    for (const std::vector<uint32_t>* list : {&m.plain, &m.wrappers}) {
        for (uint32_t pc : *list) {
            EXPECT_FALSE(pc >= mv_untranslated_a && pc < mv_untranslated_a_end) << hex8(pc);
            EXPECT_FALSE(pc >= mv_untranslated_b && pc < mv_untranslated_b_end) << hex8(pc);
        }
    }
}

TEST_F(DecoderDriver, BodiesResumeAtTheirReturnAddressesAndRefuseTheEntry) {
    struct Case {
        uint32_t wrapper;
        uint32_t pc;
        bool accepted;
    };
    const Case cases[] = {
        {0x8013601C, 0x80136024, true},  {0x8013601C, 0x80136000, false},
        {0x80136134, 0x80136144, true},  {0x80136134, 0x801360C0, false},
        {0x801361C4, 0x801361C4, true},  {0x801361C4, 0x801361C8, false},
        {0x80136280, 0x80136280, true},  {0x801362A4, 0x80136290, false},
        {0x80136320, 0x80136394, true},  {0x80136320, 0x801362B4, false},
        {0x801363C0, 0x801363C0, true},  {0x80136450, 0x80136434, false},
        {0x8013651C, 0x801364F0, false},  {0x801365B0, 0x80136554, false},
        {0x8013661C, 0x8013661C, true},  {0x801361E4, 0x801361D4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(hex8(c.wrapper) + " " + hex8(c.pc));
        expect_body_entry(c.wrapper, c.pc, c.accepted);
    }
}

}  // namespace
}  // namespace psxhost
