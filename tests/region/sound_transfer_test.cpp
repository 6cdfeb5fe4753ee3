// The sound driver's transfer engine over the sound chip and DMA channel 4: the transfer
// step's register programming, the upload and download requests (start, queue, refusals),
// the completion handler run by the channel-4 interrupt through the DMA dispatcher, the
// busy query and the handler installer; the queue's exclusion with a transfer's end
// delivered at every point of a request.
#include <gtest/gtest.h>

#include <vector>

#include "sound_fixture.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;

constexpr uint32_t kSrc = 0x80150000, kSrc2 = 0x80151000, kDst = 0x80152000;
constexpr uint32_t kQueueEmpty = 0x80190000;   // the routine of gv_snd_xfer_cb

class SoundTransfer : public SoundHost {
protected:
    void SetUp() override {
        SoundHost::SetUp();
        set_up_engine();
        for (uint32_t i = 0; i < 0x400; ++i) {
            h.write8(kSrc + i, static_cast<uint8_t>(i * 7 + 1));
            h.write8(kSrc2 + i, static_cast<uint8_t>(i * 5 + 3));
        }
        h.stand_in(kQueueEmpty, [](Host&) {}, "queue_empty");
    }
    int32_t upload(uint32_t src, uint32_t spu, uint32_t n) {
        return static_cast<int32_t>(h.call(rg_snd_upload, {src, spu, n}));
    }
    int32_t download(uint32_t spu, uint32_t dst, uint32_t n) {
        return static_cast<int32_t>(h.call(rg_snd_download, {spu, dst, n}));
    }
    bool ram_holds(uint32_t spu, uint32_t src, uint32_t n) {
        for (uint32_t i = 0; i < n; ++i)
            if (sound->ram[spu + i] != h.read8(src + i)) return false;
        return true;
    }
    // A transfer running, held busy until finish().
    void hold_engine_busy() {
        sound_dma->cycles_per_block = kHold;
        ASSERT_EQ(upload(kSrc, 0x2000, 64), 1);
    }
    // Guest time past the end of any held transfer, then the engine drained.
    bool finish() {
        h.add_cycles(uint64_t{kHold} * 0x2001);
        sound_dma->cycles_per_block = 4;
        return drain();
    }
    static constexpr uint32_t kHold = 20000;   // cycles per block of a held transfer
};

TEST_F(SoundTransfer, ExportsItsRoutinesAsPlainEntriesAndRefusesOtherPcs) {
    const Module& m = *h.modules().front();
    for (uint32_t pc : {rg_snd_set_xfer_handler, rg_snd_xfer_done, rg_snd_xfer_step, rg_snd_upload, rg_snd_download,
                        rg_snd_xfer_busy})
        expect_exports(m, {pc, {}});
    expect_refused_entry(h, rg_snd_xfer_done, 0x801261E0, rg_snd_xfer_done);
    expect_refused_entry(h, rg_snd_xfer_step, 0x80126D9C, rg_snd_xfer_step);
    expect_refused_entry(h, rg_snd_upload, 0x80127400, rg_snd_upload);
    expect_refused_entry(h, rg_snd_download, 0x801274F8, rg_snd_download);
}

// The transfer step's registers: transfer address (byte address >> 3), the control's mode
// (bit 6 kept set), the memory delay, block control with a partial block counted whole, and
// the channel control that starts it; v0 = the blocks, sign-extended.
TEST_F(SoundTransfer, TransferStepProgramsChipDelayAndChannelFour) {
    struct Case {
        const char* what;
        uint32_t dir, ram, count, spu;
        uint32_t blocks, addr_reg, control, delay, chcr;
    };
    const Case cases[] = {
        {"16-byte upload", 0, kSrc, 16, 0x1010, 1, 0x0202, 0xC060, 0x20000000, 0x01000201},
        {"100 bytes: two blocks", 0, kSrc, 100, 0x2000, 2, 0x0400, 0xC060, 0x20000000, 0x01000201},
        {"64 bytes: one block", 0, kSrc, 64, 0x2000, 1, 0x0400, 0xC060, 0x20000000, 0x01000201},
        {"65 bytes: two blocks", 0, kSrc, 65, 0x2000, 2, 0x0400, 0xC060, 0x20000000, 0x01000201},
        {"count 0: no block", 0, kSrc, 0, 0x2000, 0, 0x0400, 0xC060, 0x20000000, 0x01000201},
        {"address 0x80000: register 0", 0, kSrc, 0, 0x80000, 0, 0x0000, 0xC060, 0x20000000, 0x01000201},
        {"download", 1, kDst, 128, 0x3000, 2, 0x0600, 0xC070, 0x22000000, 0x01000200},
        {"only the low byte is the direction", 0x100, kSrc, 16, 0x1010, 1, 0x0202, 0xC060, 0x20000000, 0x01000201},
        {"whole sound RAM: 0x2000 blocks", 0, 0x80100000, 0x80000, 0, 0x2000, 0, 0xC060, 0x20000000, 0x01000201},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sound_dma->cycles_per_block = kHold;
        h.write16(spu_reg_base + spu_reg::control, 0xC030);   // a mode left over: replaced
        sound->writes.clear();
        h.write32(spu_mem_delay, 0x1F00ABCD);
        const size_t runs = sound_dma->runs.size();
        h.clear_records();
        EXPECT_EQ(h.call(rg_snd_xfer_step, {c.dir, c.ram, c.count, c.spu}), c.blocks);
        EXPECT_EQ(sound->reg(spu_reg::xfer_addr), c.addr_reg);
        const auto modes = sound->writes_to(spu_reg::control);
        ASSERT_FALSE(modes.empty());
        EXPECT_EQ(modes.front().value, c.control);
        EXPECT_EQ(h.io_value(spu_mem_delay), (0x1F00ABCDu & 0xF0FFFFFF) | c.delay);
        EXPECT_EQ(busy(), c.blocks == 0 ? 0u : 1u) << "zero blocks end at once";
        ASSERT_EQ(sound_dma->runs.size(), runs + 1);
        EXPECT_EQ(sound_dma->runs.back().madr, c.ram);
        EXPECT_EQ(sound_dma->runs.back().bcr, c.blocks << 16 | 16);
        EXPECT_EQ(sound_dma->runs.back().chcr, c.chcr);
        expect_calls(h.calls_to(rg_seq_delay), {{rg_seq_delay, {1}}, {rg_seq_delay, {1}}, {rg_seq_delay, {1}}});
        ASSERT_TRUE(finish());
    }
    EXPECT_EQ(sound->reg(spu_reg::control) & 0x30, 0u) << "the handler sets the mode back to stop";
}

// Requests: limits tested in order (address, count, their sum, alignment); a request while
// idle starts at once, while busy is queued as {RAM address, size, sound-RAM address}.
TEST_F(SoundTransfer, RequestsAreRefusedStartedOrQueued) {
    struct Case {
        const char* what;
        bool download;
        uint32_t spu, ram, count;
        int32_t result;    // with the engine busy: 0 queued, -1 refused
    };
    const Case cases[] = {
        {"address 0x80000, count 0", false, 0x80000, kSrc, 0, 0},
        {"address 0x80001", false, 0x80001, kSrc, 0, -1},
        {"count 0x80000 at 0", false, 0, kSrc, 0x80000, 0},
        {"count 0x80001", false, 0, kSrc, 0x80001, -1},
        {"sum 0x80000", false, 0x7FFF0, kSrc, 0x10, 0},
        {"sum 0x80001", false, 0x7FFF0, kSrc, 0x11, -1},
        {"source not word-aligned", false, 0x1000, kSrc + 2, 16, -1},
        {"source at a word", false, 0x1000, kSrc + 4, 16, 0},
        {"download address 0x80000, count 0", true, 0x80000, kDst, 0, 0},
        {"download address 0x80001", true, 0x80001, kDst, 0, -1},
        {"download count 0x80001", true, 0, kDst, 0x80001, -1},
        {"download sum 0x80001", true, 0x40000, kDst, 0x40001, -1},
        {"download sum 0x80000", true, 0x40000, kDst, 0x40000, 0},
        {"download to an odd address", true, 0x1000, kDst + 1, 16, 0},
    };
    hold_engine_busy();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.write8(st(snd_state_rec::xfer_count), 0);
        h.fill(gv_snd_xfer_queue, 12, 0xEE);
        const int32_t got = c.download ? download(c.spu, c.ram, c.count) : upload(c.ram, c.spu, c.count);
        EXPECT_EQ(got, c.result);
        if (c.result == 0) {
            EXPECT_EQ(queued(), 1u);
            EXPECT_EQ(entry(0, snd_xfer_rec::ram_addr), c.ram);
            EXPECT_EQ(entry(0, snd_xfer_rec::size), c.count | (c.download ? 0x80000000u : 0));
            EXPECT_EQ(entry(0, snd_xfer_rec::spu_addr), c.spu);
        } else {
            EXPECT_EQ(queued(), 0u);
            EXPECT_EQ(entry(0, snd_xfer_rec::size), 0xEEEEEEEEu) << "nothing written";
        }
    }
}

TEST_F(SoundTransfer, IdleRequestsStartAtOnceAndEndThroughTheChannelInterrupt) {
    EXPECT_EQ(upload(kSrc, 0x1010, 16), 1);
    EXPECT_EQ(busy(), 1u);
    ASSERT_TRUE(drain());
    EXPECT_TRUE(ram_holds(0x1010, kSrc, 16));
    EXPECT_FALSE(h.calls_to(rg_dma_callback).empty()) << "the DMA dispatcher ran";
    ASSERT_EQ(h.calls_to(rg_snd_xfer_done).size(), 1u);
    EXPECT_EQ(sound->reg(spu_reg::control), 0xC040u) << "mode stop, bit 6 kept";

    for (uint32_t i = 0; i < 128; ++i) sound->ram[0x3000 + i] = static_cast<uint8_t>(0xA0 ^ i);
    EXPECT_EQ(download(0x3000, kDst, 128), 1);
    ASSERT_TRUE(drain());
    EXPECT_TRUE(ram_holds(0x3000, kDst, 128));
    EXPECT_EQ(queued(), 0u);
}

// With a transfer running, 16 requests are queued and the 17th refused; as the channel's
// interrupts come, the queued transfers run in request order, downloads with direction 1,
// and the engine stays busy until the last one has ended.
TEST_F(SoundTransfer, QueueOfSixteenRunsInRequestOrder) {
    hold_engine_busy();
    for (uint32_t i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        const int32_t r = i == 5 ? download(0x100 * i, kDst, 64) : upload(kSrc + 64 * i, 0x4000 + 0x100 * i, 64);
        EXPECT_EQ(r, 0);
    }
    EXPECT_EQ(upload(kSrc, 0x8000, 64), -1);
    EXPECT_EQ(download(0x8000, kDst, 64), -1);
    EXPECT_EQ(queued(), 16u);
    EXPECT_EQ(entry(15, snd_xfer_rec::spu_addr), 0x4F00u);
    EXPECT_EQ(h.read32(gv_snd_dma_madr), dma4_madr) << "the queue stays within its 16 entries";

    ASSERT_TRUE(finish());
    ASSERT_EQ(sound_dma->runs.size(), 17u);
    for (uint32_t i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        const SoundDmaRun& run = sound_dma->runs[1 + i];
        if (i == 5) {
            EXPECT_EQ(run.chcr, dma4_chcr_download);
            EXPECT_EQ(run.madr, kDst);
            EXPECT_EQ(run.sound_address, 0x500u);
        } else {
            EXPECT_EQ(run.chcr, dma4_chcr_upload);
            EXPECT_EQ(run.madr, kSrc + 64 * i);
            EXPECT_EQ(run.sound_address, 0x4000u + 0x100 * i);
        }
        EXPECT_EQ(run.bcr, 0x00010010u);
    }
    EXPECT_EQ(queued(), 0u);
    EXPECT_EQ(h.calls_to(rg_snd_xfer_done).size(), 17u);
}

// Entries of length 0 are dropped (the entries behind them move down) until one with a
// length starts; a queue of zero lengths ends empty and runs the routine of gv_snd_xfer_cb
// when gv_snd_state.xfer_cb_on is set.
TEST_F(SoundTransfer, CompletionDropsEmptyEntriesAndRunsTheQueueEmptyRoutine) {
    struct Case {
        const char* what;
        std::vector<uint32_t> sizes;   // queued entries' sizes (bit 31: download)
        bool cb_on;
        std::vector<uint32_t> started; // sizes of the transfers started, in order
        unsigned cb_calls;
    };
    const Case cases[] = {
        {"nothing queued, no routine", {}, false, {}, 0},
        {"nothing queued, routine on", {}, true, {}, 1},
        {"two empty, then one", {0, 0, 64}, true, {64}, 1},
        {"all empty", {0, 0x80000000, 0}, true, {}, 1},
        {"all empty, routine off", {0, 0}, false, {}, 0},
        {"one, an empty, a download", {128, 0, 0x80000040}, true, {128, 0x80000040}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hold_engine_busy();
        for (uint32_t i = 0; i < c.sizes.size(); ++i) {
            const uint32_t n = c.sizes[i] & 0x7FFFFFFF;
            ASSERT_EQ(c.sizes[i] & 0x80000000 ? download(0x5000, kDst, n) : upload(kSrc2, 0x5000, n), 0);
        }
        h.write8(st(snd_state_rec::xfer_cb_on), c.cb_on ? 1 : 0);
        h.write32(gv_snd_xfer_cb, kQueueEmpty);
        const size_t runs = sound_dma->runs.size();
        h.clear_records();
        ASSERT_TRUE(finish());
        std::vector<uint32_t> started;
        for (size_t i = runs; i < sound_dma->runs.size(); ++i)
            started.push_back(sound_dma->runs[i].bytes | (sound_dma->runs[i].chcr & 1 ? 0 : 0x80000000u));
        EXPECT_EQ(started, c.started);
        EXPECT_EQ(queued(), 0u);
        EXPECT_EQ(h.calls_to(kQueueEmpty).size(), c.cb_calls);
    }
}

TEST_F(SoundTransfer, BusyQueryAndHandlerInstaller) {
    for (uint32_t v : {0u, 1u, 0xFFFFu, 0x8001u}) {
        h.write16(st(snd_state_rec::xfer_busy), v);
        EXPECT_EQ(h.call(rg_snd_xfer_busy), static_cast<uint32_t>(static_cast<int16_t>(v)));
    }
    h.write16(st(snd_state_rec::xfer_busy), 0);
    EXPECT_EQ(h.call(rg_snd_set_xfer_handler, {0x80190100}), rg_snd_xfer_done) << "the one before";
    EXPECT_EQ(h.read32(gv_dma_callbacks + 4 * 4), 0x80190100u);
    expect_calls(h.calls_to(rg_set_dma_front), {{rg_set_dma_front, {4, rg_snd_xfer_done}}, {rg_set_dma_front, {4, 0x80190100}}});
}

// The queue's exclusion: a request made while a transfer runs, with that transfer's end
// coming due at every point of the request (each block start is a delivery point). Every
// request's data ends in sound RAM and the engine ends idle with an empty queue: no entry
// is stranded behind a completion that had already passed.
TEST_F(SoundTransfer, RequestAndCompletionDoNotInterleave) {
    for (uint32_t d = 0; d < 400; d += 2) {
        SCOPED_TRACE(testing::Message() << "end after " << d << " cycles");
        for (uint32_t i = 0; i < 64; ++i) {
            sound->ram[0x6000 + i] = 0;
            sound->ram[0x7000 + i] = 0;
        }
        sound_dma->cycles_per_block = d;
        ASSERT_EQ(upload(kSrc, 0x6000, 64), 1);
        const int32_t second = upload(kSrc2, 0x7000, 64);
        EXPECT_TRUE(second == 0 || second == 1);
        sound_dma->cycles_per_block = 4;
        ASSERT_TRUE(drain(2000));
        EXPECT_EQ(queued(), 0u);
        EXPECT_TRUE(ram_holds(0x6000, kSrc, 64));
        EXPECT_TRUE(ram_holds(0x7000, kSrc2, 64)) << "the second request was stranded";
        if (HasFailure()) break;
    }
}

// The same exclusion cycle by cycle, for both requests: the running transfer's end (the
// channel 4 interrupt through the dispatcher to the completion handler) comes at every
// delivery point of a request made behind it. The request runs exactly once, with its own
// words - started by the completion when it was queued (v0 = 0), by the request itself when
// the end came before its busy test (v0 = 1) - and the queue ends empty. An end inside the
// busy test's window would strand the request; one inside the queue entry's would start a
// half-written entry.
TEST_F(SoundTransfer, TransferEndAtEveryPointOfARequestStartsItOnce) {
    struct Case {
        const char* what;
        bool download;
        uint32_t ram, own_start;   // main-RAM side; the request's return address of its start
    };
    const Case cases[] = {{"upload", false, kSrc2, 0x801273FC}, {"download", true, kDst, 0x801274F4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto prepare = [&] {
            for (uint32_t i = 0; i < 64; ++i) {
                sound->ram[0x7000 + i] = c.download ? static_cast<uint8_t>(0x5A ^ i) : 0;
                if (c.download) h.write8(kDst + i, 0);
            }
            h.fill(gv_snd_xfer_queue, snd_xfer_rec::bytes * snd_xfer_capacity, 0xEE);   // stale words
            h.write16(st(snd_state_rec::xfer_busy), 1);                                 // a transfer runs
            h.write8(st(snd_state_rec::xfer_count), 0);
            h.clear_records();
        };
        auto request = [&] { return c.download ? download(0x7000, c.ram, 64) : upload(c.ram, 0x7000, 64); };
        prepare();
        const uint64_t t0 = h.cycles();
        ASSERT_EQ(request(), 0);
        const uint64_t span = h.cycles() - t0;
        ASSERT_GT(span, 20u);

        int by_completion = 0, by_request = 0;
        for (uint64_t d = 0; d <= span + 1; ++d) {
            SCOPED_TRACE(testing::Message() << "end after " << d << " cycles");
            prepare();
            bool ended = false;
            h.schedule(h.cycles() + d, [&] {
                dma->end_channel(h, dma_channel_sound);
                ended = true;
            });
            const int32_t got = request();
            ASSERT_TRUE(drain());
            ASSERT_TRUE(ended);
            const auto starts = h.calls_to(rg_snd_xfer_step);
            ASSERT_EQ(starts.size(), 1u) << h.call_trace_text();
            EXPECT_EQ(starts[0].a[0], c.download ? 1u : 0u);
            EXPECT_EQ(starts[0].a[1], c.ram);
            EXPECT_EQ(starts[0].a[2], 64u);
            EXPECT_EQ(starts[0].a[3], 0x7000u);
            const bool own = starts[0].ra == c.own_start;
            (own ? by_request : by_completion)++;
            EXPECT_EQ(got, own ? 1 : 0);
            EXPECT_EQ(queued(), 0u);
            EXPECT_TRUE(c.download ? ram_holds(0x7000, kDst, 64) : ram_holds(0x7000, kSrc2, 64));
            if (HasFailure()) break;
        }
        EXPECT_GT(by_completion, 0);
        EXPECT_GT(by_request, 0);
    }
}

}  // namespace
