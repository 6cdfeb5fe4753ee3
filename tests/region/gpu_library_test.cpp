// The region program's GPU library core on the reference host's GPU and DMA channels: the
// exports, the library and device resets with the kind probe, the request ring and its
// runner, draw synchronisation and the shared time-out, ordering-table clears and linking,
// drawing submission, the settings and the display blanking.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <functional>
#include <vector>

#include "guest/region/gpu.h"
#include "guest/region/system.h"
#include "guest/region/time.h"
#include "region_host.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;
namespace img = region_image;
namespace L = gpu_lib_rec;
namespace E = gpu_queue_entry_rec;

constexpr uint32_t kReq = 0x80190000;        // a request routine of the test
constexpr uint32_t kDone = 0x80190100;       // a draw-completion routine of the test
constexpr uint32_t kHook = 0x80190200;       // a print hook of the test
constexpr uint32_t kBlock = 0x80180000;      // a request's argument block
constexpr uint32_t kEndList = 0x80180800;    // a list of one end tag
constexpr uint32_t kTable = 0x80181000;      // an ordering table
constexpr uint32_t kChcr = kDmaGpu + 8;

struct Request {
    uint32_t a0, a1, word0;
};

class GpuLib : public RegionHost {
protected:
    psxhost::Recorded<Request> requests{"the calls of the request routine"};                      // kReq's calls
    std::function<void()> on_request;                   // kReq's effect
    unsigned done_calls = 0;

    void SetUp() override {
        RegionHost::SetUp();
        set_up_graphics();
        // The DMA service's channel setter behind the service table, as the service start leaves it.
        h.write32(img::intr_service_table + intr_service_rec::set_dma_callback, rg_dma_set_callback);
        h.write32(kEndList, ot_tag::end);
        dma_control->value = dpcr_dma2_enable;
        h.stand_in(kReq, [this](Host& host) {
            requests.push_back({host.arg(0), host.arg(1), host.read32(host.arg(0))});
            if (on_request) on_request();
        }, "request");
        h.stand_in(kDone, [this](Host&) { ++done_calls; }, "draw done");
    }

    uint32_t lib8(uint32_t f) { return h.read8(gpu_lib(f)); }
    uint32_t lib32(uint32_t f) { return h.read32(gpu_lib(f)); }
    void set8(uint32_t f, uint32_t v) { h.write8(gpu_lib(f), v); }
    void set32(uint32_t f, uint32_t v) { h.write32(gpu_lib(f), v); }
    uint32_t dma2_routine() { return h.read32(gv_dma_callbacks + 8); }
    uint32_t queued() { return (lib32(L::queue_wr) - lib32(L::queue_rd)) & 0x3F; }

    // Channel 2 busy until stop_dma2: a list run held, or started while its enable is off.
    void start_dma2_held() {
        gpu_dma->hold_busy[0] = true;
        h.guest_write(kDmaGpu, 4, kEndList);
        h.guest_write(kChcr, 4, 0x01000401);
    }
    void stop_dma2() {
        gpu_dma->hold_busy[0] = false;
        h.guest_write(kChcr, 4, dma2_stop);
    }
    // A request kept in the ring (channel 2 held busy while it is made).
    uint32_t enqueue(uint32_t block, uint32_t size, uint32_t word) {
        return h.call(rg_gpu_enqueue, {kReq, block, size, word});
    }
    // The vertical-blank count the frame synchronisation answers, one more at every reading.
    uint32_t blank_now = 0;
    void advancing_blanks(uint32_t from, std::function<void(uint32_t)> each = {}) {
        blank_now = from;
        h.stand_in(rg_frame_sync, [this, each](Host& host) {
            if (each) each(blank_now);
            host.write32(gv_vsync_count, blank_now);
            host.ret(blank_now++);
        }, "frame sync");
    }
    std::vector<uint32_t> gp1_log() const { return gpu->gp1_log; }
};

// ---------------------------------------------------------------------------------------
// Exports

TEST_F(GpuLib, ExportsEveryRoutineAndTheWrappersOfTheSyncAndTheForwardClear) {
    const Module& m = *h.modules()[0];
    const ExportedRoutine routines[] = {
        {rg_gpu_reset, {}},      {rg_gpu_set_debug, {}},      {rg_gpu_set_queue_mode, {}},
        {rg_gpu_get_debug, {}},  {rg_gpu_set_draw_done, {}},  {rg_gpu_blank, {}},
        {rg_gpu_sync, {rg_gpu_sync_print, rg_gpu_sync_call}},
        {rg_ot_clear, {rg_ot_clear_pass, rg_ot_clear_store, rg_ot_clear_tail}},
        {rg_ot_clear_back, {}},  {rg_gpu_draw_packet, {}},    {rg_gpu_draw_list, {}},
        {rg_gpu_enqueue3, {}},   {rg_gpu_enqueue, {}},        {rg_gpu_run_queue, {}},
        {rg_gpu_dev_reset, {}},  {rg_gpu_dev_sync, {}},       {rg_gpu_arm_timeout, {}},
        {rg_gpu_check_timeout, {}}, {rg_gpu_probe, {}},       {rg_gpu_set_runner, {}},
        {rg_gpu_byte_fill, {}},  {rg_bios_a49, {}},           {rg_ot_link, {}},
        {rg_ot_link_chain, {}},
    };
    for (const ExportedRoutine& r : routines) expect_exports(m, r);
}

// The bodies behind the wrappers resume from their first extra entry on, never at the
// routine's start nor at the blocks only the start reaches.
TEST_F(GpuLib, WrapperBodiesTakeOnlyTheirOwnBlocks) {
    const struct {
        uint32_t wrapper, pc;
        bool accepted;
    } cases[] = {
        {rg_gpu_sync_print, rg_gpu_sync, false},      {rg_gpu_sync_print, rg_gpu_sync_back, true},
        {rg_gpu_sync_call, rg_gpu_sync_print, true},  {rg_gpu_sync_print, 0x80119588, false},
        {rg_ot_clear_pass, rg_ot_clear, false},       {rg_ot_clear_pass, 0x80119970, false},
        {rg_ot_clear_pass, 0x80119988, false},        {rg_ot_clear_pass, 0x801199F0, true},
        {rg_ot_clear_tail, rg_ot_clear_store, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(hex8(c.pc));
        expect_body_entry(c.wrapper, c.pc, c.accepted);
    }
}

TEST_F(GpuLib, PlainRoutinesRefuseAPcTheyDoNotOwn) {
    const std::pair<uint32_t, uint32_t> cases[] = {
        {rg_gpu_reset, 0x801191A8},     {rg_gpu_enqueue, 0x8011B2BC}, {rg_gpu_run_queue, 0x8011B56C},
        {rg_gpu_dev_sync, 0x8011B91C},  {rg_ot_link, 0x8011C208},     {rg_gpu_byte_fill, 0x8011C0B0},
        {rg_gpu_sync, 0x80119524},      {rg_ot_clear, 0x80119948},
    };
    for (auto [entry, pc] : cases) expect_refused_entry(h, entry, pc, entry);
}

// ---------------------------------------------------------------------------------------
// Library reset, device reset, probe, byte fill, A 0x49

class GpuReset : public GpuLib {
protected:
    void SetUp() override {
        GpuLib::SetUp();
        h.stand_in_value(rg_intr_start, 0, "interrupt service start");
    }
    // The block's settings as a program leaves them before a reset.
    void dirty() {
        for (uint32_t o = L::gpu_type; o < L::gpu_type + L::reset_bytes; ++o) h.write8(gv_gpu_lib + o, 0x5A);
        set8(L::debug_level, 1);   // no line of the partial reset
        set32(L::queue_wr, 7);
        set32(L::queue_rd, 3);
    }
};

TEST_F(GpuReset, ModesChooseMessageFullOrPartialReset) {
    struct Case {
        uint32_t mode;
        uint32_t version;
        bool message, full;
        uint32_t kind, result;
        std::vector<uint32_t> gp1;
    };
    const std::vector<uint32_t> hard = {gp1_reset, gp1_version}, soft = {gp1_ack_irq, gp1_reset_buffer};
    const Case cases[] = {
        {0, 2, true, true, 1, 1, hard},
        {8, 2, true, true, 2, 2, {gp1_reset, gp1_version, gp1_wide_vram}},
        {0, 1, true, true, 0, 0, hard},
        {3, 2, true, true, 0, 0, soft},
        {5, 2, false, true, 0, 0, {gp1_reset}},
        {1, 2, false, false, 0, 0, soft},
        {2, 2, false, false, 0, 0, soft},
        {4, 2, false, false, 0, 0, soft},
        {6, 2, false, false, 0, 0, soft},
        {7, 2, false, false, 0, 0, soft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " version " << c.version);
        dirty();
        gpu->version = c.version;
        gpu->gp1_log.clear();
        kernel->a49_args.clear();
        h.clear_records();
        EXPECT_EQ(h.call(rg_gpu_reset, {c.mode}), c.result);
        const auto prints = print_calls();
        if (c.message) {
            ASSERT_EQ(prints.size(), 1u);
            EXPECT_EQ(prints[0].format, txt_gpu_reset);
            EXPECT_EQ(prints[0].a1, gv_gpu_lib_info);
            EXPECT_EQ(prints[0].a2, gpu_lib(L::gpu_type));
        } else {
            EXPECT_TRUE(prints.empty());
        }
        EXPECT_EQ(lib32(L::queue_wr), 0u);
        EXPECT_EQ(lib32(L::queue_rd), 0u);
        EXPECT_EQ(gp1_log(), c.gp1);
        if (c.full) {
            EXPECT_EQ(lib8(L::gpu_type), c.kind);
            EXPECT_EQ(lib8(L::queue_mode), 1u);
            EXPECT_EQ(lib8(L::debug_level), 0u);
            EXPECT_EQ(lib8(L::disp_flag), 0u);
            EXPECT_EQ(lib32(L::draw_pending), 0u);
            EXPECT_EQ(lib32(L::draw_done_cb), 0u);
            EXPECT_EQ(h.read16(gpu_lib(L::vram_w)), img::gpu_vram_w[c.kind]);
            EXPECT_EQ(h.read16(gpu_lib(L::vram_h)), img::gpu_vram_h[c.kind]);
            for (uint32_t o = 0; o < L::draw_env_size + L::disp_env_size; ++o)
                ASSERT_EQ(h.read8(gpu_lib(L::last_draw_env) + o), 0xFFu) << o;
            EXPECT_EQ(kernel->a49_args, (std::vector<uint32_t>{img::gpu_dev_table & 0x00FFFFFF}));
            EXPECT_EQ(h.calls_to(rg_intr_start).size(), 1u);
        } else {
            for (uint32_t o = L::gpu_type; o < L::gpu_type + L::reset_bytes; ++o)
                ASSERT_EQ(h.read8(gv_gpu_lib + o), o == L::debug_level ? 1u : 0x5Au) << "offset " << o;
            EXPECT_TRUE(kernel->a49_args.empty());
            expect_calls(h.calls_to(rg_gpu_dev_reset), {{rg_gpu_dev_reset, {1}}});
        }
    }
}

// The partial reset prints its line at debug level 2 and above only, before the device reset.
TEST_F(GpuReset, PartialResetPrintsFromLevelTwo) {
    h.write32(gpu_lib(L::print_hook), kHook);
    h.stand_in_value(kHook, 0, "hook");
    for (uint32_t level : {1u, 2u, 255u}) {
        SCOPED_TRACE(level);
        set8(L::debug_level, level);
        h.clear_records();
        EXPECT_EQ(h.call(rg_gpu_reset, {0x11}), 0u);
        const auto hooks = h.calls_to(kHook);
        if (level < 2) {
            EXPECT_TRUE(hooks.empty());
            continue;
        }
        expect_calls(hooks, {{kHook, {txt_gpu_reset_partial, 0x11}}});
        EXPECT_LT(hooks[0].seq, h.calls_to(rg_gpu_dev_reset)[0].seq);
    }
}

TEST_F(GpuReset, DeviceResetEmptiesTheRingMaskedAndWritesItsModesRegisters) {
    struct Case {
        uint32_t mode;
        bool hard;
        std::vector<uint32_t> gp1;
    };
    const Case cases[] = {
        {0, true, {gp1_reset, gp1_version}}, {5, true, {gp1_reset}},
        {1, false, {gp1_ack_irq, gp1_reset_buffer}}, {3, false, {gp1_ack_irq, gp1_reset_buffer}},
        {2, false, {}}, {4, false, {}}, {6, false, {}}, {7, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        set32(L::queue_wr, 9);
        set32(L::queue_rd, 4);
        h.fill(gv_gpu_ctl_params, gpu_ctl_params_size, 0x33);
        h.fill(gv_gpu_queue, gpu_queue_bytes, 0x44);
        h.write16(img::io_intr_mask, 0x0009);
        dma_control->value = 0;
        gpu->gp1_log.clear();
        h.clear_records();
        const bool registers = !c.gp1.empty();
        EXPECT_EQ(h.call(rg_gpu_dev_reset, {c.mode}), c.mode == 0 ? 1u : 0u);
        EXPECT_EQ(lib32(L::queue_wr), 0u);
        EXPECT_EQ(lib32(L::queue_rd), 0u);
        EXPECT_EQ(lib32(L::mask_save_reset), 0x0009u);
        EXPECT_EQ(h.read16(img::io_intr_mask), 0x0009u) << "the mask is given back";
        EXPECT_EQ(gp1_log(), c.gp1);
        EXPECT_EQ(h.writes_in(kChcr, kChcr + 4).size(), registers ? 1u : 0u);
        EXPECT_EQ(dma_control->value, registers ? dpcr_dma2_enable : 0u);
        EXPECT_EQ(h.read8(gv_gpu_ctl_params + 255), c.hard ? 0u : 0x33u);
        EXPECT_EQ(h.read8(gv_gpu_queue + gpu_queue_bytes - 1), c.hard ? 0u : 0x44u);
        EXPECT_EQ(h.read8(gv_gpu_queue + gpu_queue_bytes), 0u) << "nothing past the ring";
        EXPECT_EQ(h.calls_to(rg_gpu_probe).size(), c.mode == 0 ? 1u : 0u);
        // Masked from the first write of the ring to the last register write.
        const auto masks = h.calls_to(rg_set_intr_mask);
        ASSERT_EQ(masks.size(), 2u);
        EXPECT_EQ(masks[0].a[0], 0u);
        EXPECT_EQ(masks[1].a[0], 0x0009u);
        for (const WriteRecord& w : h.writes_in(gpu_lib(L::queue_wr), gpu_lib(L::queue_rd) + 4))
            EXPECT_GT(w.seq, masks[0].seq);
    }
}

TEST_F(GpuReset, ProbeAnswersTheKindFromTheVersionAndModeBitThree) {
    struct Case {
        uint32_t version, mode, kind;
        bool wide, draw_mode;
    };
    const Case cases[] = {
        {2, 0, 1, false, false}, {2, 8, 2, true, false}, {2, 7, 1, false, false},
        {0xFF000002, 0, 1, false, false},   // only the low 24 bits count
        {1, 8, 0, false, true},  {3, 0, 0, false, true}, {0x102, 0, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.version << " mode " << c.mode);
        gpu->version = c.version;
        gpu->gp1_log.clear();
        gpu->draw_mode = 0x7FF;
        gpu->mask = 3;
        const uint32_t status_low = gpu->status() & 0x3FFF;
        h.clear_records();
        EXPECT_EQ(h.call(rg_gpu_probe, {c.mode}), c.kind);
        std::vector<uint32_t> want = {gp1_version};
        if (c.wide) want.push_back(gp1_wide_vram);
        EXPECT_EQ(gp1_log(), want);
        const auto gp0 = h.writes_in(img::io_gp0, img::io_gp0 + 4);
        if (c.draw_mode) {
            ASSERT_EQ(gp0.size(), 1u);
            EXPECT_EQ(gp0[0].value, gp0_draw_mode | status_low);
        } else {
            EXPECT_TRUE(gp0.empty());
        }
    }
}

TEST_F(GpuReset, ByteFillStoresTheLowByteAscending) {
    struct Case {
        uint32_t count;
        uint32_t value;
    };
    for (const Case& c : {Case{0, 0x1FF}, Case{1, 0x1AB}, Case{5, 0xFFFFFFFF}}) {
        SCOPED_TRACE(c.count);
        h.fill(kBlock, 8, 0x11);
        h.clear_records();
        h.call(rg_gpu_byte_fill, {kBlock + 1, c.value, c.count});
        const auto w = h.writes_in(kBlock, kBlock + 8);
        ASSERT_EQ(w.size(), c.count);
        for (uint32_t i = 0; i < c.count; ++i) {
            EXPECT_EQ(w[i].addr, kBlock + 1 + i);
            EXPECT_EQ(w[i].value, c.value & 0xFF);
        }
        EXPECT_EQ(h.reg(reg::a1), c.value) << "a1 is kept";
        EXPECT_EQ(h.read8(kBlock), 0x11u);
        EXPECT_EQ(h.read8(kBlock + 1 + c.count), 0x11u);
    }
}

TEST_F(GpuReset, KernelStubCallsA49WithItsArgument) {
    h.call(rg_bios_a49, {0x0012AB34});
    EXPECT_EQ(kernel->a49_args, (std::vector<uint32_t>{0x0012AB34}));
}

// ---------------------------------------------------------------------------------------
// Request entry and queue runner

class GpuQueue : public GpuLib {
protected:
    void SetUp() override {
        GpuLib::SetUp();
        set8(L::queue_mode, 1);
        dma_control->value = dpcr_dma2_enable;
        h.write32(kBlock, 0xB10C0000);
    }
    void put_entry(uint32_t i, uint32_t block, uint32_t word) {
        h.write32(gpu_queue_entry(i) + E::routine, kReq);
        h.write32(gpu_queue_entry(i) + E::arg_ptr, block);
        h.write32(gpu_queue_entry(i) + E::word, word);
    }
};

// Where a request goes: at once, or into the ring and then to the runner.
TEST_F(GpuQueue, RequestRunsAtOnceOrIsQueuedAsTheStateSays) {
    struct Case {
        const char* what;
        uint32_t mode;
        bool stale_entry, busy, done_cb;
        uint32_t result;
        std::vector<uint32_t> run_blocks;   // a0 of each request routine run, in order
        unsigned done;
        uint32_t handler;                   // channel 2's completion routine after
    };
    const Case cases[] = {
        {"mode 0: at once, whatever the rest", 0, true, true, true, 0, {kBlock}, 0, 0},
        {"empty, idle, no routine: at once", 1, false, false, false, 0, {kBlock}, 0, 0},
        {"a transfer runs: queued", 1, false, true, false, 1, {}, 0, rg_gpu_run_queue},
        {"a draw-completion routine: queued, run by the runner with its copy, then the routine", 1, false, false,
         true, 0, {gpu_queue_entry(0) + E::args}, 1, rg_gpu_run_queue},
        {"entries waiting: queued behind them, the handler removed for the last", 1, true, false, false, 0,
         {kBlock + 0x40, gpu_queue_entry(1) + E::args}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set8(L::queue_mode, c.mode);
        set32(L::queue_wr, 0);
        set32(L::queue_rd, 0);
        set32(L::draw_pending, 0);
        h.write32(gv_dma_callbacks + 8, 0);
        if (c.stale_entry) {
            put_entry(0, kBlock + 0x40, 0x77);
            set32(L::queue_wr, 1);
        }
        if (c.busy) start_dma2_held();
        set32(L::draw_done_cb, c.done_cb ? kDone : 0);
        requests.clear();
        done_calls = 0;
        h.clear_records();
        EXPECT_EQ(enqueue(kBlock, 8, 0x1234), c.result);
        std::vector<uint32_t> blocks;
        for (const Request& q : requests) blocks.push_back(q.a0);
        EXPECT_EQ(blocks, c.run_blocks);
        if (!requests.empty()) {
            EXPECT_EQ(requests.back().a1, 0x1234u);
            EXPECT_EQ(requests.back().word0, 0xB10C0000u);
        }
        EXPECT_EQ(done_calls, c.done);
        EXPECT_EQ(lib32(L::draw_pending), c.done ? 0u : 1u);
        EXPECT_EQ(dma2_routine(), c.handler);
        EXPECT_EQ(lib32(L::mask_save_add), 0u);
        if (c.busy) stop_dma2();
    }
}

// A queued request keeps size / 4 words of its block (signed division) in its entry and
// passes the copy; without a size it passes the caller's block.
TEST_F(GpuQueue, QueuedEntryCopiesSizeOverFourWords) {
    struct Case {
        int32_t size;
        uint32_t words;
    };
    const Case cases[] = {{0, 0}, {3, 0}, {4, 1}, {6, 1}, {8, 2}, {20, 5}, {64, 16}, {84, 21}, {-6, 0}};
    for (uint32_t k = 0; k < 21; ++k) h.write32(kBlock + 4 * k, 0xB10C0000 + k);
    start_dma2_held();
    uint32_t i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const uint32_t e = gpu_queue_entry(i);
        h.fill(e, E::size, 0xEE);
        EXPECT_EQ(enqueue(kBlock, static_cast<uint32_t>(c.size), 0x500 + i), i + 1);
        EXPECT_EQ(h.read32(e + E::routine), kReq);
        EXPECT_EQ(h.read32(e + E::word), 0x500 + i);
        EXPECT_EQ(h.read32(e + E::arg_ptr), c.size == 0 ? kBlock : e + E::args);
        for (uint32_t k = 0; k < 21; ++k)
            EXPECT_EQ(h.read32(e + E::args + 4 * k), k < c.words ? 0xB10C0000 + k : 0xEEEEEEEE) << k;
        ++i;
    }
    EXPECT_TRUE(requests.empty());
    // The runner, once channel 2 is idle, runs the first entry with its copy.
    stop_dma2();
    on_request = [this] { start_dma2_held(); };
    EXPECT_EQ(h.call(rg_gpu_run_queue), i - 1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].a0, kBlock);
    EXPECT_EQ(requests[0].a1, 0x500u);
    stop_dma2();
}

// The ring holds 63: the 64th request waits, driving the runner, until an entry is free.
TEST_F(GpuQueue, TheSixtyFourthRequestWaitsForAFreeEntry) {
    on_request = [this] { start_dma2_held(); };   // every request starts a transfer
    start_dma2_held();
    for (uint32_t n = 1; n <= 63; ++n) ASSERT_EQ(enqueue(kBlock, 0, n), n);
    EXPECT_EQ(lib32(L::queue_wr), 63u);
    unsigned readings = 0;
    advancing_blanks(100, [&](uint32_t) {
        if (++readings == 2) stop_dma2();          // the first check: the transfer ends
    });
    EXPECT_EQ(enqueue(kBlock, 0, 64), 63u);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].a1, 1u) << "the oldest entry ran";
    EXPECT_EQ(h.calls_to(rg_gpu_check_timeout).size(), 1u);
    EXPECT_EQ(lib32(L::queue_rd), 1u);
    EXPECT_EQ(lib32(L::queue_wr), 0u);
    EXPECT_EQ(h.read32(gpu_queue_entry(63) + E::word), 64u);
    stop_dma2();
}

// A ring that stays full times out: 240 blanks after the arming, the report, the recovery,
// -1, and the request neither queued nor run.
TEST_F(GpuQueue, AFullRingTimesOutAfterTwoHundredFortyBlanks) {
    start_dma2_held();
    set32(L::queue_wr, 10);
    set32(L::queue_rd, 11);
    advancing_blanks(1000);
    gpu->gp1_log.clear();
    EXPECT_EQ(enqueue(kBlock, 8, 1), 0xFFFFFFFFu);
    EXPECT_EQ(lib32(L::timeout_deadline), 1240u);
    EXPECT_EQ(h.calls_to(rg_gpu_check_timeout).size(), 241u) << "the blanks 1001 .. 1241";
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(lib32(L::queue_wr), 0u);
    EXPECT_EQ(lib32(L::queue_rd), 0u);
    const auto prints = print_calls();
    ASSERT_EQ(prints.size(), 1u);
    EXPECT_EQ(prints[0].format, txt_gpu_timeout);
    EXPECT_EQ(prints[0].a1, 63u);
    EXPECT_EQ(gp1_log(), (std::vector<uint32_t>{gp1_ack_irq, gp1_reset_buffer}));
    EXPECT_TRUE(h.calls_to(rg_set_dma_front).empty()) << "nothing was queued";
}

TEST_F(GpuQueue, RunnerRunsEntriesUntilOneStartsATransfer) {
    struct Case {
        const char* what;
        uint32_t entries;
        bool busy_before, first_starts_dma, done_cb, pending;
        uint32_t result, ran;
        unsigned done;
        uint32_t handler;
    };
    const Case cases[] = {
        {"a transfer runs: 1 at once", 2, true, false, false, true, 1, 0, 0, rg_gpu_run_queue},
        {"empty, all done, routine set: called", 0, false, false, true, true, 0, 0, 1, rg_gpu_run_queue},
        {"empty, nothing pending: not called", 0, false, false, true, false, 0, 0, 0, rg_gpu_run_queue},
        {"empty, no routine", 0, false, false, false, true, 0, 0, 0, rg_gpu_run_queue},
        {"the first starts a transfer: the rest waits", 3, false, true, true, true, 2, 1, 0, rg_gpu_run_queue},
        {"all run, no routine: the handler removed before the last", 3, false, false, false, true, 0, 3, 0, 0},
        {"all run, routine set: the handler stays, the routine called", 2, false, false, true, true, 0, 2, 1,
         rg_gpu_run_queue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set32(L::queue_rd, 62);
        set32(L::queue_wr, (62 + c.entries) & 0x3F);   // across the ring's end
        for (uint32_t k = 0; k < c.entries; ++k) put_entry((62 + k) & 0x3F, kBlock + 4 * k, k);
        h.write32(gv_dma_callbacks + 8, rg_gpu_run_queue);
        set32(L::draw_done_cb, c.done_cb ? kDone : 0);
        set32(L::draw_pending, c.pending ? 1 : 0);
        if (c.busy_before) start_dma2_held();
        bool first = true;
        on_request = [&] {
            if (first && c.first_starts_dma) start_dma2_held();
            first = false;
        };
        requests.clear();
        done_calls = 0;
        h.clear_records();
        EXPECT_EQ(h.call(rg_gpu_run_queue), c.result);
        ASSERT_EQ(requests.size(), c.ran);
        for (uint32_t k = 0; k < c.ran; ++k) {
            EXPECT_EQ(requests[k].a0, kBlock + 4 * k);
            EXPECT_EQ(requests[k].a1, k);
        }
        EXPECT_EQ(lib32(L::queue_rd), (62 + c.ran) & 0x3F);
        EXPECT_EQ(done_calls, c.done);
        EXPECT_EQ(lib32(L::draw_pending), c.pending && c.done == 0 ? 1u : 0u);
        EXPECT_EQ(dma2_routine(), c.handler);
        EXPECT_EQ(h.calls_to(rg_set_intr_mask).size(), c.busy_before ? 0u : 2u);
        if (c.done) {
            EXPECT_GT(h.calls_to(kDone)[0].seq, h.calls_to(rg_set_intr_mask)[1].seq) << "after the mask";
        }
        stop_dma2();
    }
}

// A chain of transfers runs one request per completion of channel 2, the runner called as
// its completion routine each time.
TEST_F(GpuQueue, QueuedChainsRunOnePerCompletion) {
    gpu_dma->hold_busy[0] = true;
    h.write32(kTable, ot_tag::end);
    h.write32(kTable + 4, ot_tag::end);
    start_dma2_held();
    for (uint32_t k = 0; k < 2; ++k) EXPECT_EQ(h.call(rg_gpu_enqueue, {rg_gpu_dev_draw_chain, kTable + 4 * k, 0, 0}), k + 1);
    for (uint32_t k = 0; k < 2; ++k) {
        stop_dma2();
        gpu_dma->hold_busy[0] = true;
        EXPECT_EQ(h.call(dma2_routine()), 1u - k);
        EXPECT_EQ(h.call_count(rg_gpu_dev_draw_chain), k + 1);
    }
    EXPECT_EQ(args_of(rg_gpu_dev_draw_chain), (std::vector<uint32_t>{kTable, kTable + 4}));
    EXPECT_EQ(dma2_routine(), 0u) << "the last one ran without a draw-completion routine";
    stop_dma2();
}

TEST_F(GpuQueue, ThreeArgumentEntryAndTheRunnerAsCompletionRoutine) {
    start_dma2_held();
    EXPECT_EQ(h.call(rg_gpu_enqueue3, {kReq, kBlock, 0x99}), 1u);
    expect_calls(h.calls_to(rg_gpu_enqueue), {{rg_gpu_enqueue, {kReq, kBlock, 0, 0x99}}});
    EXPECT_EQ(h.read32(gpu_queue_entry(0) + E::arg_ptr), kBlock);
    h.write32(gv_dma_callbacks + 8, kDone);
    EXPECT_EQ(h.call(rg_gpu_set_runner), kDone) << "the routine set before";
    EXPECT_EQ(dma2_routine(), rg_gpu_run_queue);
    EXPECT_TRUE(requests.empty()) << "the runner is put in place, not run";
    stop_dma2();
}

// ---------------------------------------------------------------------------------------
// Draw synchronisation and the time-out

class GpuSync : public GpuQueue {
protected:
    // `entries` requests waiting from entry 0, channel 2 held busy or not, the GPU ready or not.
    void lay_out(uint32_t entries, bool busy, bool not_ready) {
        set32(L::queue_rd, 0);
        set32(L::queue_wr, entries);
        for (uint32_t k = 0; k < entries; ++k) put_entry(k, kBlock, k);
        if (busy) start_dma2_held();
        gpu->hold_not_ready = not_ready;
        requests.clear();
    }
};

TEST_F(GpuSync, WaitDrainsTheRingThenWaitsForChannelTwoAndTheGpu) {
    struct Case {
        const char* what;
        uint32_t entries;
        bool busy, not_ready;
        uint32_t result;
        size_t checks;
    };
    const Case cases[] = {
        {"all idle: one arming, no check", 0, false, false, 0, 0},
        {"entries: run by the runner, one check each pass", 2, false, false, 0, 1},
        {"a transfer that never ends: the time-out", 0, true, false, 0xFFFFFFFF, 241},
        {"a GPU never ready: the time-out", 0, false, true, 0xFFFFFFFF, 241},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lay_out(c.entries, c.busy, c.not_ready);
        advancing_blanks(50);
        h.clear_records();
        EXPECT_EQ(h.call(rg_gpu_dev_sync, {0}), c.result);
        EXPECT_EQ(h.calls_to(rg_gpu_arm_timeout).size(), 1u);
        EXPECT_EQ(h.calls_to(rg_gpu_check_timeout).size(), c.checks);
        EXPECT_EQ(requests.size(), c.entries);
        EXPECT_EQ(print_calls().size(), c.result == 0 ? 0u : 1u);
        gpu->hold_not_ready = false;
        stop_dma2();
    }
}

TEST_F(GpuSync, QueryAnswersTheCountOrTheBusyStateWithoutArming) {
    struct Case {
        const char* what;
        uint32_t entries;
        bool busy, not_ready;
        uint32_t result;
    };
    const Case cases[] = {
        {"idle", 0, false, false, 0},
        {"a transfer runs", 0, true, false, 1},
        {"the GPU not ready", 0, false, true, 1},
        {"five queued, run meanwhile: still 5", 5, false, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lay_out(c.entries, c.busy, c.not_ready);
        h.clear_records();
        EXPECT_EQ(h.call(rg_gpu_dev_sync, {1}), c.result);
        EXPECT_TRUE(h.calls_to(rg_gpu_arm_timeout).empty());
        EXPECT_EQ(h.calls_to(rg_gpu_run_queue).size(), c.entries ? 1u : 0u);
        EXPECT_EQ(requests.size(), c.entries);
        gpu->hold_not_ready = false;
        stop_dma2();
    }
}

// The entry prints its line at level 2 and above, then hands the mode to the sync slot.
TEST_F(GpuSync, EntryPrintsFromLevelTwoAndPassesTheSlotsAnswer) {
    h.write32(gpu_lib(L::print_hook), kHook);
    h.stand_in_value(kHook, 0, "hook");
    start_dma2_held();
    for (uint32_t level : {0u, 1u, 2u}) {
        SCOPED_TRACE(level);
        set8(L::debug_level, level);
        h.clear_records();
        EXPECT_EQ(h.call(rg_gpu_sync, {1}), 1u);
        expect_calls(h.calls_to(rg_gpu_dev_sync), {{rg_gpu_dev_sync, {1}}});
        if (level < 2) {
            EXPECT_TRUE(h.calls_to(kHook).empty());
        } else {
            expect_calls(h.calls_to(kHook), {{kHook, {txt_gpu_sync, 1}}});
        }
    }
    stop_dma2();
}

TEST_F(GpuSync, ArmingSetsTheDeadlineTwoHundredFortyBlanksAhead) {
    h.write32(gv_vsync_count, 77);
    set32(L::timeout_polls, 9);
    h.call(rg_gpu_arm_timeout);
    EXPECT_EQ(lib32(L::timeout_deadline), 77u + gpu_timeout_blanks);
    EXPECT_EQ(lib32(L::timeout_polls), 0u);
}

TEST_F(GpuSync, CheckFiresPastTheDeadlineOrPastTheChecks) {
    struct Case {
        const char* what;
        int32_t deadline, count;
        uint32_t polls;
        bool expired;
        uint32_t polls_after;
    };
    const Case cases[] = {
        {"at the deadline", 500, 500, 0, false, 1},
        {"one past it: the polls left alone", 500, 501, 7, true, 7},
        {"the deadline ahead, signed", 5, -3, 0, false, 1},
        {"the last check within the limit", 1000, 500, gpu_timeout_checks, false, gpu_timeout_checks + 1},
        {"the next one", 1000, 500, gpu_timeout_checks + 1, true, gpu_timeout_checks + 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set32(L::timeout_deadline, static_cast<uint32_t>(c.deadline));
        set32(L::timeout_polls, c.polls);
        h.write32(gv_vsync_count, static_cast<uint32_t>(c.count));
        set32(L::queue_wr, 5);
        set32(L::queue_rd, 2);
        h.guest_write(kDmaGpu, 4, 0x00123456);
        gpu->gp1_log.clear();
        const uint32_t chcr_before = gpu_dma->chcr[0];
        h.clear_records();
        EXPECT_EQ(h.call(rg_gpu_check_timeout), c.expired ? 0xFFFFFFFFu : 0u);
        EXPECT_EQ(lib32(L::timeout_polls), c.polls_after);
        const auto prints = h.calls_to(rg_print);
        if (!c.expired) {
            EXPECT_TRUE(prints.empty());
            EXPECT_EQ(queued(), 3u);
            EXPECT_TRUE(gp1_log().empty());
            continue;
        }
        ASSERT_EQ(prints.size(), 1u);
        EXPECT_EQ(prints[0].a[0], txt_gpu_timeout);
        EXPECT_EQ(prints[0].a[1], 3u);
        EXPECT_EQ(prints[0].a[2] & kGpuReadyCommand, kGpuReadyCommand) << "GPUSTAT";
        EXPECT_EQ(prints[0].a[3], chcr_before);
        EXPECT_EQ(prints[0].stack[0], 0x00123456u) << "the fifth argument: MADR";
        EXPECT_EQ(lib32(L::queue_wr), 0u);
        EXPECT_EQ(lib32(L::queue_rd), 0u);
        // After the report: CHCR, the control register, then GP1 0x02000000 and 0x01000000.
        const auto chcr = h.writes_in(kChcr, kChcr + 4);
        const auto dpcr = h.writes_in(img::io_dma_ctrl, img::io_dma_ctrl + 4);
        const auto gp1 = h.writes_in(img::io_gp1, img::io_gp1 + 4);
        ASSERT_EQ(chcr.size(), 1u);
        ASSERT_EQ(dpcr.size(), 1u);
        ASSERT_EQ(gp1.size(), 2u);
        EXPECT_EQ(chcr[0].value, dma2_stop);
        EXPECT_EQ(dpcr[0].value & dpcr_dma2_enable, dpcr_dma2_enable);
        EXPECT_EQ(gp1[0].value, gp1_ack_irq);
        EXPECT_EQ(gp1[1].value, gp1_reset_buffer);
        EXPECT_LT(prints[0].seq, chcr[0].seq);
        EXPECT_LT(chcr[0].seq, dpcr[0].seq);
        EXPECT_LT(dpcr[0].seq, gp1[0].seq);
    }
}

// ---------------------------------------------------------------------------------------
// Ordering tables and linking

class GpuTables : public GpuLib {
protected:
    void SetUp() override {
        GpuLib::SetUp();
        h.write32(gpu_lib(L::print_hook), kHook);
        h.stand_in_value(kHook, 0, "hook");
    }
    void fill_table(uint32_t n) {
        for (uint32_t i = 0; i < n + 1; ++i) h.write32(kTable + 4 * i, 0xA5000000 | i);
    }
};

TEST_F(GpuTables, ForwardClearLinksEachEntryToTheNextAndTheLastToTheEndPacket) {
    for (uint32_t n : {1u, 2u, 16u, 1024u}) {
        SCOPED_TRACE(n);
        fill_table(n);
        h.write32(gpu_ot_end_packet, 0);
        h.clear_records();
        EXPECT_EQ(h.call(rg_ot_clear, {kTable, n}), kTable + 4 * (n - 1));
        for (uint32_t i = 0; i + 1 < n; ++i)
            ASSERT_EQ(h.read32(kTable + 4 * i), (kTable + 4 * (i + 1)) & ot_tag::link_mask) << i;
        EXPECT_EQ(h.read32(kTable + 4 * (n - 1)), gpu_end_link);
        EXPECT_EQ(h.read32(kTable + 4 * n), 0xA5000000 | n) << "nothing past the table";
        EXPECT_EQ(h.read32(gpu_ot_end_packet), gpu_end_packet_tag);
        EXPECT_TRUE(h.calls_to(kHook).empty());
    }
}

// A clear of no entries would pass 2^32 times through the loop: it writes nothing.
TEST_F(GpuTables, ClearsOfNoEntriesWriteNothing) {
    for (uint32_t routine : {rg_ot_clear, rg_ot_clear_back}) {
        SCOPED_TRACE(hex8(routine));
        fill_table(2);
        h.write32(gpu_ot_end_packet, 0x11111111);
        h.clear_records();
        EXPECT_EQ(h.call(routine, {kTable, 0}), kTable);
        EXPECT_TRUE(h.writes_in(kTable - 4, kTable + 12).empty());
        EXPECT_TRUE(h.calls_to(rg_gpu_dev_ot_clear).empty()) << "no transfer";
        EXPECT_EQ(h.read32(gpu_ot_end_packet), 0x11111111u);
    }
}

TEST_F(GpuTables, ClearsPrintTheirLineFromLevelTwoBeforeTheFirstEntry) {
    for (uint32_t routine : {rg_ot_clear, rg_ot_clear_back}) {
        for (uint32_t level : {1u, 2u, 3u}) {
            SCOPED_TRACE(testing::Message() << hex8(routine) << " level " << level);
            set8(L::debug_level, level);
            fill_table(4);
            h.clear_records();
            h.call(routine, {kTable, 4});
            const auto hooks = h.calls_to(kHook);
            if (level < 2) {
                EXPECT_TRUE(hooks.empty());
                continue;
            }
            expect_calls(hooks, {{kHook, {routine == rg_ot_clear ? txt_ot_clear : txt_ot_clear_back, kTable, 4}}});
            const auto w = h.writes_in(kTable, kTable + 16);
            ASSERT_FALSE(w.empty());
            EXPECT_GT(w[0].seq, hooks[0].seq);
        }
    }
}

// The backward clear leaves the entries to channel 6 through the device table; then the end
// packet and entry 0.
TEST_F(GpuTables, BackwardClearHandsTheTableToTheDeviceThenEndsEntryZero) {
    fill_table(16);
    EXPECT_EQ(h.call(rg_ot_clear_back, {kTable, 16}), kTable);
    expect_calls(h.calls_to(rg_gpu_dev_ot_clear), {{rg_gpu_dev_ot_clear, {kTable, 16}}});
    EXPECT_EQ(h.read32(kTable), gpu_end_link);
    EXPECT_EQ(h.read32(gpu_ot_end_packet), gpu_end_packet_tag);
}

// The loop's blocks entered again through their wrappers go on with the clear as the guest
// registers and the frame hold it.
TEST_F(GpuTables, ForwardClearResumesThroughItsWrappers) {
    fill_table(4);
    h.start(rg_ot_clear_pass);
    // The frame the plain routine opened: s0, s1, ra; s0 = entry 1, s1 = entries still to link.
    const uint32_t sp = h.reg(reg::sp) - 32;
    h.set_reg(reg::sp, sp);
    h.write32(sp + 16, 0x5050);
    h.write32(sp + 20, 0x5151);
    h.write32(sp + 24, h.reg(reg::ra));
    h.set_reg(reg::s0, kTable + 4);
    h.set_reg(reg::s1, 2);
    h.set_reg(reg::a1, ot_tag::link_mask);
    h.set_reg(reg::a2, ot_tag::length_mask);
    h.run();
    EXPECT_EQ(h.reg(reg::v0), kTable + 12);
    EXPECT_EQ(h.read32(kTable), 0xA5000000u) << "entry 0 was not in this run";
    EXPECT_EQ(h.read32(kTable + 4), (kTable + 8) & ot_tag::link_mask);
    EXPECT_EQ(h.read32(kTable + 8), (kTable + 12) & ot_tag::link_mask);
    EXPECT_EQ(h.read32(kTable + 12), gpu_end_link);
    EXPECT_EQ(h.reg(reg::s0), 0x5050u);
    EXPECT_EQ(h.reg(reg::s1), 0x5151u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    EXPECT_EQ(std::count(h.entries().begin(), h.entries().end(), rg_ot_clear_pass), 1);
}

TEST_F(GpuTables, LinkingKeepsLengthBytesAndPutsTheNewPacketFirst) {
    constexpr uint32_t P = 0x80135D58, Q = 0x80182000, T = 0x801473F8;
    struct Case {
        const char* what;
        uint32_t routine, entry, entry_word, first, last, last_tag;
        uint32_t entry_after, last_after;
    };
    const Case cases[] = {
        {"a packet into a cleared last entry", rg_ot_link, kTable, gpu_end_link, P, P, 0x04000000,
         P & ot_tag::link_mask, 0x04000000 | gpu_end_link},
        {"lengths kept on both sides", rg_ot_link, kTable, 0x07ABCDEF, Q, Q, 0x0C123456, 0x07000000 | (Q & 0xFFFFFF),
         0x0CABCDEF},
        {"a chain of one: as a packet", rg_ot_link_chain, kTable, 0x03000010, P, P, 0x09FFFFFF,
         0x03000000 | (P & 0xFFFFFF), 0x09000010},
        {"a whole table into an entry", rg_ot_link_chain, kTable, 0x00182000, T, T + 4092, gpu_end_link,
         T & ot_tag::link_mask, 0x00182000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.write32(c.entry, c.entry_word);
        h.write32(c.last, c.last_tag);
        if (c.first != c.last) h.write32(c.first, 0x00123456);
        EXPECT_EQ(h.call(c.routine, {c.entry, c.first, c.last}), c.entry_after);
        EXPECT_EQ(h.read32(c.entry), c.entry_after);
        EXPECT_EQ(h.read32(c.last), c.last_after);
        if (c.first != c.last) {
            EXPECT_EQ(h.read32(c.first), 0x00123456u) << "links inside the chain untouched";
        }
    }
    // Two packets into one entry: the last linked is drawn first, then the one before.
    h.write32(kTable, gpu_end_link);
    h.write32(P, 0x04000000);
    h.write32(Q, 0x02000000);
    h.call(rg_ot_link, {kTable, P});
    h.call(rg_ot_link, {kTable, Q});
    EXPECT_EQ(h.read32(kTable), Q & 0xFFFFFF);
    EXPECT_EQ(h.read32(Q), 0x02000000 | (P & 0xFFFFFF));
    EXPECT_EQ(h.read32(P), 0x04000000 | gpu_end_link);
}

// ---------------------------------------------------------------------------------------
// Drawing submission

TEST_F(GpuTables, PacketWaitsForTheGpuThenSendsOnlyItsOwnWords) {
    for (uint32_t length : {0u, 3u, 255u}) {
        SCOPED_TRACE(length);
        h.write32(kBlock, (length << 24) | 0x00182000);   // linked elsewhere: not followed
        h.clear_records();
        EXPECT_EQ(h.call(rg_gpu_draw_packet, {kBlock}), 0u);
        expect_calls(h.calls_to(rg_gpu_dev_sync), {{rg_gpu_dev_sync, {0}}});
        expect_calls(h.calls_to(rg_gpu_dev_gp0_words), {{rg_gpu_dev_gp0_words, {kBlock + 4, length}}});
        EXPECT_LT(h.calls_to(rg_gpu_dev_sync)[0].seq, h.calls_to(rg_gpu_dev_gp0_words)[0].seq);
    }
}

TEST_F(GpuTables, ListIsQueuedWithTheChainDrawerOfTheTableAtTheCall) {
    constexpr uint32_t kOtherTable = 0x80100600;
    for (uint32_t o = 0; o < gpu_dev_ops_rec::size; o += 4) h.write32(kOtherTable + o, h.read32(img::gpu_dev_table + o));
    h.write32(kOtherTable + gpu_dev_ops_rec::draw_chain, kReq);
    h.write32(kTable, ot_tag::end);
    for (uint32_t level : {1u, 2u}) {
        SCOPED_TRACE(level);
        set8(L::debug_level, level);
        h.write32(gpu_lib(L::dev_ops), level == 1 ? img::gpu_dev_table : kOtherTable);
        h.clear_records();
        EXPECT_EQ(h.call(rg_gpu_draw_list, {kTable}), 0u);
        const uint32_t drawer = level == 1 ? rg_gpu_dev_draw_chain : kReq;
        expect_calls(h.calls_to(rg_gpu_enqueue), {{rg_gpu_enqueue, {drawer, kTable, 0, 0}}});
        EXPECT_EQ(args_of(rg_gpu_dev_draw_chain), level == 1 ? std::vector<uint32_t>{kTable} : std::vector<uint32_t>{});
        stop_dma2();   // the drawer's transfer
        if (level < 2) {
            EXPECT_TRUE(h.calls_to(kHook).empty());
        } else {
            expect_calls(h.calls_to(kHook), {{kHook, {txt_gpu_draw_list, kTable}}});
        }
    }
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].a0, kTable);
}

// ---------------------------------------------------------------------------------------
// Settings and blanking

TEST_F(GpuTables, DebugLevelKeepsTheLowByteAndPrintsTheStateWhenNotZero) {
    struct Case {
        uint32_t old_level, arg, stored;
        bool prints;
    };
    const Case cases[] = {{2, 0, 0, false}, {0, 1, 1, true}, {1, 0x102, 2, true}, {7, 0x100, 0, false}};
    set8(L::gpu_type, 2);
    set8(L::disp_flag, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        set8(L::debug_level, c.old_level);
        h.clear_records();
        EXPECT_EQ(h.call(rg_gpu_set_debug, {c.arg}), c.old_level);
        EXPECT_EQ(lib8(L::debug_level), c.stored);
        EXPECT_EQ(h.call(rg_gpu_get_debug), c.stored);
        if (c.prints) expect_calls(h.calls_to(kHook), {{kHook, {txt_gpu_debug, c.stored, 2, 1}}});
        else EXPECT_TRUE(h.calls_to(kHook).empty());
    }
}

TEST_F(GpuTables, QueueModeChangeResetsTheDeviceAndRemovesTheHandler) {
    struct Case {
        uint32_t mode, arg, level;
        bool change;
        uint32_t mode_after;
    };
    const Case cases[] = {
        {1, 1, 2, false, 1}, {1, 0, 0, true, 0}, {0, 1, 1, true, 1}, {1, 0x101, 0, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " -> " << std::hex << c.arg);
        set8(L::queue_mode, c.mode);
        set8(L::debug_level, c.level);
        set32(L::queue_wr, 4);
        h.write32(gv_dma_callbacks + 8, rg_gpu_run_queue);
        h.clear_records();
        EXPECT_EQ(h.call(rg_gpu_set_queue_mode, {c.arg}), c.mode);
        EXPECT_EQ(lib8(L::queue_mode), c.mode_after);
        if (c.level >= 2) expect_calls(h.calls_to(kHook), {{kHook, {txt_gpu_queue_mode, c.arg}}});
        else EXPECT_TRUE(h.calls_to(kHook).empty());
        if (c.change) {
            expect_calls(h.calls_to(rg_gpu_dev_reset), {{rg_gpu_dev_reset, {1}}});
            expect_calls(h.calls_to(rg_set_dma_front), {{rg_set_dma_front, {2, 0}}});
            EXPECT_EQ(dma2_routine(), 0u);
            EXPECT_EQ(lib32(L::queue_wr), 0u);
        } else {
            EXPECT_TRUE(h.calls_to(rg_gpu_dev_reset).empty());
            EXPECT_TRUE(h.calls_to(rg_set_dma_front).empty());
            EXPECT_EQ(dma2_routine(), rg_gpu_run_queue);
        }
    }
}

TEST_F(GpuTables, DrawCompletionRoutineIsSwappedForTheOldOne) {
    for (uint32_t level : {0u, 2u}) {
        set8(L::debug_level, level);
        set32(L::draw_done_cb, kDone);
        h.clear_records();
        EXPECT_EQ(h.call(rg_gpu_set_draw_done, {0}), kDone);
        EXPECT_EQ(lib32(L::draw_done_cb), 0u);
        EXPECT_EQ(h.call(rg_gpu_set_draw_done, {kReq}), 0u);
        EXPECT_EQ(lib32(L::draw_done_cb), kReq);
        EXPECT_EQ(h.calls_to(kHook).size(), level >= 2 ? 2u : 0u);
        if (level >= 2) {
            EXPECT_EQ(h.calls_to(kHook)[1].a[1], kReq);
        }
    }
}

TEST_F(GpuTables, BlankingInvalidatesTheDisplayCopyThenTurnsTheDisplayOff) {
    struct Case {
        uint32_t arg, level;
        uint32_t word;
        bool invalidated;
    };
    const Case cases[] = {{0, 0, gp1_display_off, true}, {1, 0, gp1_display_on, false},
                          {0x100, 0, gp1_display_on, false}, {0, 2, gp1_display_off, true},
                          {1, 2, gp1_display_on, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.arg << " level " << c.level);
        set8(L::debug_level, c.level);
        h.fill(gpu_lib(L::last_draw_env), L::draw_env_size + L::disp_env_size + 1, 0x12);
        h.clear_records();
        EXPECT_EQ(h.call(rg_gpu_blank, {c.arg}), 3u);
        EXPECT_EQ(args_of(rg_gpu_dev_gp1), (std::vector<uint32_t>{c.word}));
        for (uint32_t o = 0; o < L::disp_env_size; ++o)
            ASSERT_EQ(h.read8(gpu_lib(L::last_disp_env) + o), c.invalidated ? 0xFFu : 0x12u) << o;
        EXPECT_EQ(h.read8(gpu_lib(L::last_disp_env) + L::disp_env_size), 0x12u);
        EXPECT_EQ(h.read8(gpu_lib(L::last_disp_env) - 1), 0x12u) << "the drawing copy is left";
        const auto hooks = h.calls_to(kHook);
        if (c.level >= 2) {
            expect_calls(hooks, {{kHook, {txt_gpu_blank, c.arg}}});
            EXPECT_LT(hooks[0].seq, h.calls_to(rg_gpu_dev_gp1)[0].seq);
            if (c.invalidated) {
                EXPECT_LT(hooks[0].seq, h.calls_to(rg_gpu_byte_fill)[0].seq);
            }
        } else {
            EXPECT_TRUE(hooks.empty());
        }
        EXPECT_EQ(gpu->display_off, c.word == gp1_display_off);
    }
}

// ---------------------------------------------------------------------------------------
// A whole flow: the interrupt service running, the library reset, tables cleared and filled,
// three lists queued and drawn one per channel 2 completion, the wait for the end.

class GpuFlow : public GpuLib {
protected:
    static constexpr uint32_t kTables = 0x80183000, kPackets = 0x80184000;
    uint32_t table(unsigned t) { return kTables + 16 * t; }
    void packet(uint32_t at, std::vector<uint32_t> words) {
        h.write32(at, static_cast<uint32_t>(words.size()) << 24);
        for (size_t k = 0; k < words.size(); ++k) h.write32(at + 4 + 4 * static_cast<uint32_t>(k), words[k]);
    }
};

TEST_F(GpuFlow, QueuedListsDrawOnePerCompletionAndTheWaitEndsAfterTheLast) {
    h.set_reg(reg::gp, region_gp);
    h.set_critical(true);
    ASSERT_EQ(h.call(rg_intr_start_front), gv_intr_state);
    EXPECT_EQ(h.call(rg_gpu_reset, {0}), 1u);
    EXPECT_EQ(h.call(rg_gpu_set_draw_done, {kDone}), 0u);
    for (unsigned t = 0; t < 3; ++t) EXPECT_EQ(h.call(rg_ot_clear, {table(t), 4}), table(t) + 12);
    packet(kPackets, {0xE3000000, 0xE4000000 | (511u << 10) | 1023u});          // the whole drawing area
    packet(kPackets + 0x20, {0x600000FF, (10u << 16) | 10u, (4u << 16) | 4u});  // red 4 x 4 at (10, 10)
    packet(kPackets + 0x40, {0x6000FF00, (20u << 16) | 20u, (2u << 16) | 2u});  // green 2 x 2 at (20, 20)
    h.call(rg_ot_link, {table(0) + 8, kPackets + 0x20});
    h.call(rg_ot_link, {table(0) + 4, kPackets});
    h.call(rg_ot_link, {table(1), kPackets + 0x40});
    h.clear_records();
    EXPECT_EQ(h.call(rg_gpu_draw_list, {table(0)}), 0u) << "run by the runner at once";
    EXPECT_EQ(h.call(rg_gpu_draw_list, {table(1)}), 1u);
    EXPECT_EQ(h.call(rg_gpu_draw_list, {table(2)}), 2u);
    EXPECT_EQ(done_calls, 0u);
    EXPECT_EQ(h.call(rg_gpu_sync, {0}), 0u);
    EXPECT_EQ(h.call(rg_gpu_sync, {1}), 0u) << "nothing left";

    EXPECT_EQ(args_of(rg_gpu_dev_draw_chain), (std::vector<uint32_t>{table(0), table(1), table(2)}));
    ASSERT_EQ(gpu_dma->runs.size(), 3u);
    for (const GpuDmaRun& run : gpu_dma->runs) EXPECT_TRUE(run.ended);
    size_t from_completion = 0;
    for (const CallRecord& c : h.calls_to(rg_gpu_run_queue)) from_completion += c.ra == 0x801213D8 ? 1 : 0;
    EXPECT_GE(from_completion, 2u) << "the runner ran as channel 2's completion routine";
    EXPECT_EQ(done_calls, 1u);
    EXPECT_EQ(lib32(L::draw_pending), 0u);
    EXPECT_EQ(queued(), 0u);
    EXPECT_EQ(dma2_routine(), rg_gpu_run_queue) << "kept while a draw-completion routine is set";
    EXPECT_EQ(gpu->vram->at(10, 10), vram_pixel(0xFF, 0, 0));
    EXPECT_EQ(gpu->vram->at(13, 13), vram_pixel(0xFF, 0, 0));
    EXPECT_EQ(gpu->vram->at(14, 14), 0u);
    EXPECT_EQ(gpu->vram->at(21, 21), vram_pixel(0, 0xFF, 0));
    unsigned rects = 0;
    for (const GpuPrim& p : gpu->commands) rects += p.kind == GpuPrim::Kind::Rect ? 1 : 0;
    EXPECT_EQ(rects, 2u);
    EXPECT_TRUE(print_calls().empty()) << kernel->console;
}

}  // namespace
