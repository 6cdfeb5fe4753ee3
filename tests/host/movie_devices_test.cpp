// The host's additions for the movie screen: the motion decoder with DMA channels 0 and 1,
// the DMA callback service, movie files in the disc drive's streams with the stream
// position query, the recorded print, preparation and display services, and the stand-in
// for the movie's decoder-output completion routine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guest/resident.h"
#include "host/hardware/disc_drive.h"
#include "host/hardware/motion_decoder.h"
#include "host/resident/movie_services.h"
#include "host/testing/psxhost_gtest.h"
#include "host/standins/movieplayer.h"

namespace psxhost {
namespace {

constexpr uint32_t kCountLoop = 0x80120200;   // test_scheme: v0 = a0 after a0 passes of three cycles
constexpr uint32_t kDoneRoutine = 0x80110020;
constexpr uint32_t kBlock = 0x80180000;       // an input block
constexpr uint32_t kOut = 0x80190000;         // an output area

class MotionDecoderTest : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_TEST_MODULE_DIR "/test_scheme.so");
        dec = install_motion_decoder(h);
        h.stand_in(kDoneRoutine, [this](Host& host) { ends.push_back(host.arg(0)); }, "done");
    }
    void put(uint32_t addr, uint32_t v) { h.cpu().write32(addr, v); }
    uint32_t get(uint32_t addr) { return h.cpu().read32(addr); }
    bool busy() { return (get(dec->regs.dec_ctrl) & kDecoderBusy) != 0; }
    // Programs channel ch as the driver does: address, block control for n words, start.
    void start_channel(unsigned ch, uint32_t addr, uint32_t n) {
        const DecoderRegs& r = dec->regs;
        put(ch == 0 ? r.dma0_addr : r.dma1_addr, addr);
        put(ch == 0 ? r.dma0_block : r.dma1_block, (n >> 5) << 16 | 0x20);
        put(ch == 0 ? r.dma0_ctrl : r.dma1_ctrl, ch == 0 ? 0x01000201 : 0x01000200);
    }

    std::shared_ptr<MotionDecoder> dec;
    std::vector<uint32_t> ends;   // a0 of each run of the completion routine
};

TEST_F(MotionDecoderTest, ACommandKeepsTheDecoderBusyUntilItsParameterWordsArrive) {
    struct Case {
        uint32_t word;
        uint32_t params;
    };
    const Case cases[] = {
        {0x3000002A, 42},   // decode: bits 15-0
        {0x30000000, 0},
        {0x40000001, 32},   // both quantisation tables
        {0x40000000, 16},   // one
        {0x60000000, 32},   // scale table
        {0x00000005, 0},    // no command: nothing awaited
        {0x80000040, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(hex8(c.word));
        put(dec->regs.dec_ctrl, 0x80000000);
        put(dec->regs.dec_data, c.word);
        EXPECT_EQ(dec->awaited(), c.params);
        for (uint32_t i = 0; i < c.params; ++i) {
            EXPECT_TRUE(busy());
            put(dec->regs.dec_data, 0x100 + i);   // a CPU write while parameters are awaited is one
        }
        EXPECT_FALSE(busy());
        EXPECT_EQ(dec->commands.back().word, c.word);
        EXPECT_EQ(dec->commands.back().params.size(), c.params);
    }
}

TEST_F(MotionDecoderTest, ResetDropsTheCommandAndATestCanHoldTheDecoderBusy) {
    put(dec->regs.dec_data, 0x30000040);
    put(dec->regs.dec_data, 1);
    EXPECT_TRUE(busy());
    put(dec->regs.dec_ctrl, 0x80000000);
    EXPECT_FALSE(busy());
    EXPECT_TRUE(dec->commands.back().dropped);
    EXPECT_EQ(dec->requests, 0u);
    put(dec->regs.dec_ctrl, 0x60000000);
    EXPECT_EQ(dec->requests, 0x60000000u);
    EXPECT_EQ(dec->control_writes, (std::vector<uint32_t>{0x80000000, 0x60000000}));
    EXPECT_EQ(get(dec->regs.dec_ctrl), 0u) << "only bit 29 of the status is modelled";
    dec->hold_busy = true;
    EXPECT_EQ(get(dec->regs.dec_ctrl), kDecoderBusy);
    put(dec->regs.dec_ctrl, 0x80000000);
    EXPECT_TRUE(busy()) << "held through a reset";
}

TEST_F(MotionDecoderTest, ChannelZeroMovesWholeBlocksToTheDecoderOnceEnabled) {
    struct Case {
        uint32_t n;          // words asked for
        uint32_t command;    // parameters the command awaits
        uint32_t moved;
        uint32_t awaited;    // left after the run
        uint32_t surplus;
    };
    const Case cases[] = {
        {32, 32, 32, 0, 0},
        {31, 32, 0, 32, 0},    // block count 0: nothing moves
        {100, 100, 96, 4, 0},  // 4 left: the decoder stays busy
        {64, 40, 64, 0, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        put(dec->regs.dec_ctrl, 0x80000000);
        dec->surplus = 0;
        for (uint32_t i = 0; i < c.n; ++i) h.write32(kBlock + 4 + 4 * i, 0xA000 + i);
        put(dec->regs.dma_control, 0);
        put(dec->regs.dec_data, 0x30000000 | c.command);
        start_channel(0, kBlock + 4, c.n);
        EXPECT_EQ(get(dec->regs.dma0_ctrl), 0x01000201u) << "waits for its enable bit";
        EXPECT_EQ(dec->commands.back().params.size(), 0u);
        put(dec->regs.dma_control, 0x08);
        EXPECT_EQ(get(dec->regs.dma0_ctrl), 0x00000201u) << "ended at once";
        const DecoderCommand& cmd = dec->commands.back();
        ASSERT_EQ(cmd.params.size(), c.moved - c.surplus);
        if (!cmd.params.empty()) {
            EXPECT_EQ(cmd.params.front(), 0xA000u);
            EXPECT_EQ(cmd.params.back(), 0xA000u + c.moved - c.surplus - 1);
        }
        EXPECT_EQ(dec->awaited(), c.awaited);
        EXPECT_EQ(dec->surplus, c.surplus);
        EXPECT_EQ(dec->runs.back().words, c.moved);
    }
}

TEST_F(MotionDecoderTest, ABlockSizeOtherThanThirtyTwoWordsIsAFault) {
    put(dec->regs.dma_control, 0x88);
    put(dec->regs.dma0_block, 0x00010010);
    const auto faults = faults_of([&] { put(dec->regs.dma0_ctrl, 0x01000201); });
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("block size 16"), std::string::npos) << faults[0];
}

TEST_F(MotionDecoderTest, ChannelOneRunsForItsCyclesThenWritesItsPatternAndRunsItsRoutine) {
    dec->out_cycles = 300;
    EXPECT_EQ(h.call(res_set_dma_callback, {1, kDoneRoutine}), 0u);
    put(dec->regs.dma_control, 0x88);
    start_channel(1, kOut, 70);   // two blocks: 64 words
    EXPECT_EQ(get(dec->regs.dma1_ctrl), 0x01000200u);
    EXPECT_EQ(h.read32(kOut), 0u);
    h.call(kCountLoop, {50});     // 150 cycles: still running
    EXPECT_EQ(get(dec->regs.dma1_ctrl) & kChannelRunning, kChannelRunning);
    EXPECT_TRUE(ends.empty());
    h.call(kCountLoop, {100});
    EXPECT_EQ(get(dec->regs.dma1_ctrl), 0x00000200u);
    EXPECT_EQ(ends, (std::vector<uint32_t>{1})) << "run once, as an interrupt routine with a0 = the channel";
    EXPECT_TRUE(h.calls_to(kDoneRoutine).at(0).interrupt);
    EXPECT_EQ(h.read32(kOut), MotionDecoder::output_word(0, 0));
    EXPECT_EQ(h.read32(kOut + 4 * 63), MotionDecoder::output_word(0, 63));
    EXPECT_EQ(h.read32(kOut + 4 * 64), 0u) << "the words past whole blocks are not written";
    EXPECT_TRUE(h.writes_in(kOut, kOut + 0x100).empty()) << "device writes are not guest writes";

    // The next run writes the next pattern; a stop before its end voids it.
    start_channel(1, kOut, 32);
    h.call(kCountLoop, {200});
    EXPECT_EQ(h.read32(kOut), MotionDecoder::output_word(1, 0));
    start_channel(1, kOut + 0x400, 32);
    put(dec->regs.dma1_ctrl, 0);
    h.call(kCountLoop, {200});
    EXPECT_EQ(h.read32(kOut + 0x400), 0u);
    EXPECT_EQ(ends.size(), 2u);
    EXPECT_TRUE(dec->runs_of(1).back().stopped);
}

TEST_F(MotionDecoderTest, AChannelEndWithNoRoutineRunsNothingAndCallbacksAreKeptPerChannel) {
    dec->out_cycles = 30;
    put(dec->regs.dma_control, 0x88);
    start_channel(1, kOut, 32);
    h.call(kCountLoop, {50});
    EXPECT_EQ(h.read32(kOut), MotionDecoder::output_word(0, 0));
    EXPECT_TRUE(ends.empty());

    EXPECT_EQ(h.call(res_set_dma_callback, {0, kDoneRoutine}), 0u);
    EXPECT_EQ(h.call(res_set_dma_callback, {1, 0x80110040}), 0u);
    EXPECT_EQ(h.call(res_set_dma_callback, {1, 0}), 0x80110040u);
    put(dec->regs.dec_data, 0x60000000);
    start_channel(0, kBlock + 4, 32);
    h.call(kCountLoop, {5});
    EXPECT_EQ(ends, (std::vector<uint32_t>{0})) << "channel 0's end runs its routine too";
    h.call(res_reset_callbacks);
    EXPECT_EQ(dec->callback[0], 0u);
    EXPECT_EQ(dec->callback_resets, 1u);
    EXPECT_EQ(dec->callback_sets.size(), 3u);
    EXPECT_FALSE(faults_of([&] { h.call(res_set_dma_callback, {7, kDoneRoutine}); }).empty());
}

// ---- the completion routine ----

class MovieCompletionTest : public MotionDecoderTest {
protected:
    void SetUp() override {
        MotionDecoderTest::SetUp();
        done = install_movie_completion(h, dec);
        h.write32(kMovieRec + 12, kOut);
        h.write32(kMovieRec + 16, kOut + 0x8000);
        // area 0 at (0, 0), area 1 at (0, 240), 48 units wide (two slices), 16 high
        const int16_t areas[8] = {0, 0, 48, 16, 0, 240, 48, 16};
        for (uint32_t i = 0; i < 8; ++i) h.write16(kMovieRec + 24 + 2 * i, static_cast<uint16_t>(areas[i]));
        h.write16(kMovieRec + 44, 0);
        h.write16(kMovieRec + 46, 0);
        h.write16(kMovieRec + 48, 24);
        h.write16(kMovieRec + 50, 16);
    }
    std::shared_ptr<MovieCompletion> done;
};

TEST_F(MovieCompletionTest, SlicesAreArmedAcrossTheAreaAndTheFrameEndSwapsAreas) {
    dec->out_cycles = 100;
    h.call(res_set_dma_callback, {1, kMovieCompletion});
    put(dec->regs.dma_control, 0x88);
    start_channel(1, kOut, 24 * 16 / 2);
    h.call(kCountLoop, {200});
    ASSERT_EQ(done->placed.size(), 2u);
    EXPECT_EQ(done->placed[0].x, 0);
    EXPECT_EQ(done->placed[0].buffer, kOut);
    EXPECT_EQ(done->placed[0].first_word, MotionDecoder::output_word(0, 0));
    EXPECT_EQ(done->placed[1].x, 24);
    EXPECT_EQ(done->placed[1].buffer, kOut + 0x8000) << "the other output buffer";
    EXPECT_EQ(done->placed[1].first_word, MotionDecoder::output_word(1, 0));
    EXPECT_EQ(dec->runs_of(1).at(1).words, 192u);
    EXPECT_EQ(done->frames, 1u);
    EXPECT_EQ(h.read32(kMovieRec + 52), 1u) << "frame_done";
    EXPECT_EQ(h.read32(kMovieRec + 40), 1u) << "area_index";
    EXPECT_EQ(h.read16(kMovieRec + 44), 0u);
    EXPECT_EQ(h.read16(kMovieRec + 46), 240u) << "the slice at area 1's origin";
    EXPECT_EQ(h.read32(kMovieRec + 20), 0u) << "out_index back at 0 after two slices";
    EXPECT_EQ(dec->runs_of(1).size(), 2u) << "no transfer armed after the frame's end";
}

TEST_F(MotionDecoderTest, PointerWordsNameTheRegisters) {
    write_decoder_pointer_words(h, dec->regs);
    EXPECT_EQ(h.read32(0x801367E0), 0x1F801080u);
    EXPECT_EQ(h.read32(0x801367F4), 0x1F801098u);
    EXPECT_EQ(h.read32(0x80136810), 0x1F801820u);
    EXPECT_EQ(h.read32(0x80136814), 0x1F801824u);
    EXPECT_EQ(h.read32(0x80136818), 0x1F8010F0u);
}

// ---- disc: movie files and the stream position ----

constexpr uint32_t kRing = 0x80190000;
constexpr uint32_t kRec = 0x801A0100;
constexpr uint32_t kWords = 0x801A0300;

class MovieStreamTest : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_TEST_MODULE_DIR "/test_scheme.so");
        drive = install_disc_drive(h);
        drive->add_movie_file("MOV", 6000,
                              {{3788, 320, 240, {1, 2, 3}}, {3789, 320, 240, std::vector<uint8_t>(3000, 4)},
                               {3790, 16, 32, {5}}});
        h.call(res_cd_set_stream_ring, {kRing, 32});
        const auto p = cd_pos_of(6000);
        h.write_bytes(kRec, p.data(), 3);
        h.call(res_cd_command, {2, kRec, 0});
        h.call(res_cd_start_stream_read, {0x1E0});
    }
    uint32_t next() { return h.call(res_cd_next_stream_frame, {kWords, kWords + 4}) == 0 ? h.read32(kWords) : 0; }
    std::shared_ptr<DiscDrive> drive;
};

TEST_F(MovieStreamTest, FramesCarryTheMovieHeaderAndTheirCodedData) {
    const uint32_t data = next();
    const uint32_t hdr = h.read32(kWords + 4);
    EXPECT_EQ(data, hdr + kStreamHeaderBytes);
    EXPECT_EQ(h.read32(hdr + 8), 3788u) << "frame_hdr_rec.frame_no";
    EXPECT_EQ(h.read16(hdr + 16), 320u);
    EXPECT_EQ(h.read16(hdr + 18), 240u);
    EXPECT_EQ(h.read8(data + 2), 3u);
    EXPECT_EQ(h.call(res_cd_free_stream_frame, {data}), 0u);
    next();
    const uint32_t second = h.read32(kWords + 4);
    next();
    EXPECT_EQ(h.read32(h.read32(kWords + 4) + 8), 3790u);
    EXPECT_EQ(h.read16(h.read32(kWords + 4) + 18), 32u);
    EXPECT_NE(second, h.read32(kWords + 4)) << "the third frame has a slot of its own";
    EXPECT_EQ(drive->file("MOV")->frame_lengths, (std::vector<uint32_t>{1, 2, 1}));
}

TEST_F(MovieStreamTest, StreamPositionNamesTheFrameToComeOrItsScript) {
    struct Case {
        unsigned fetched;
        uint32_t sector;
        uint32_t number;
    };
    const Case cases[] = {
        {0, 6000, 3788},
        {1, 6001, 3789},
        {2, 6003, 3790},
        {3, 6000, 0},   // none left: the target and 0
    };
    unsigned fetched = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fetched);
        for (; fetched < c.fetched; ++fetched) next();
        EXPECT_EQ(h.call(res_cd_get_stream_pos, {kRec + 8}), c.number);
        const auto p = cd_pos_of(c.sector);
        EXPECT_EQ(h.read_bytes(kRec + 8, 4), (std::vector<uint8_t>{p[0], p[1], p[2], 0}));
    }
    drive->stream_positions.push_back({1234, 77});
    EXPECT_EQ(h.call(res_cd_get_stream_pos, {kRec + 8}), 77u);
    EXPECT_EQ(drive->positions_given.back().sector, 1234u);
}

// ---- recorded services ----

TEST_F(MotionDecoderTest, PrintAndPreparationAreRecorded) {
    auto s = install_movie_services(h);
    h.write_string(0x801A0000, "frame %d");
    h.call(res_printf, {0x801A0000, 42});
    h.call(res_prepare_movie);
    ASSERT_EQ(s->prints.size(), 1u);
    EXPECT_EQ(s->prints[0].text, "frame %d");
    EXPECT_EQ(s->prints[0].format, 0x801A0000u);
    EXPECT_EQ(s->prints[0].args[0], 42u);
    EXPECT_EQ(s->prepares, 1u);
}

}  // namespace
}  // namespace psxhost
