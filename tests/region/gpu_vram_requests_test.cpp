// The GPU library's VRAM requests with the rectangle check (region_main 0x80119588 ..
// 0x80119943) and the immediate requests (0x8011BC6C .. 0x8011C083), with the exports of
// every routine of the VRAM and environment side.
#include <gtest/gtest.h>

#include <vector>

#include "gpu_env_host.h"
#include "guest/region/system.h"
#include "guest/region/time.h"
#include "tests/support/export_checks.h"

namespace {

using namespace gpu_env_test;

constexpr uint32_t kRect = 0x80180000, kBuf = 0x80181000, kName = 0x80100500;

TEST(GpuVramExports, PlainRoutinesAndTheWrappersOfTheCheckAndTheFill) {
    Host h;
    const Module& m = h.load(PSX_MODULE_DIR "/region_main.so");
    const ExportedRoutine routines[] = {
        {rg_vram_check, {0x80119624, 0x80119630, 0x80119634, 0x8011963C, 0x80119644, 0x80119650, 0x80119658,
                         0x8011967C, 0x80119688, 0x80119694}},
        {rg_vram_fill, {0x801196AC, 0x801196B8, 0x801196C4, 0x801196CC, 0x801196D8, 0x801196DC, 0x801196FC,
                        0x80119704, 0x80119718}},
        {rg_vram_fill_on_display, {}}, {rg_vram_upload, {}}, {rg_vram_download, {}}, {rg_vram_copy, {}},
        {rg_draw_env_apply, {}}, {rg_draw_env_apply_link, {}}, {rg_draw_env_get, {}}, {rg_disp_env_apply, {}},
        {rg_disp_env_get, {}}, {rg_gpu_field, {}}, {rg_area_packet, {}}, {rg_offset_packet, {}},
        {rg_env_packet_buffer, {}}, {rg_env_packet, {}}, {rg_gp0_draw_mode, {}}, {rg_gp0_area_tl, {}},
        {rg_gp0_area_br, {}}, {rg_gp0_offset, {}}, {rg_gp0_tex_window, {}}, {rg_gpu_dev_status, {}},
        {rg_gpu_dev_ot_clear, {}}, {rg_gpu_dev_fill, {}}, {rg_gpu_dev_upload, {}}, {rg_gpu_dev_download, {}},
        {rg_gpu_dev_gp1, {}}, {rg_gpu_ctl_param, {}}, {rg_gpu_dev_gp0_words, {}}, {rg_gpu_dev_draw_chain, {}},
        {rg_gpu_info, {}}, {rg_vram_upload_now, {}}, {rg_vram_download_now, {}}, {rg_vram_copy_now, {}},
        {rg_draw_chain_now, {}}, {rg_draw_env_default, {}}, {rg_disp_env_default, {}}, {rg_clut_id, {}},
        {rg_polyline3_init, {}}, {rg_draw_mode_packet, {}},
    };
    for (const ExportedRoutine& r : routines) expect_exports(m, r);
}

class GpuRequests : public GpuEnvHost {
protected:
    // Runs `entry` inside a frame already made: ra (the sentinel) at sp + ra_at, the frame's
    // size `frame` freed on the way out.
    uint32_t run_in_frame(uint32_t entry, uint32_t frame, uint32_t ra_at, std::vector<std::pair<unsigned, uint32_t>> regs) {
        const uint32_t sp = kDefaultStackTop - frame;
        h.write32(sp + ra_at, kReturnSentinel);
        h.set_stack_top(sp);
        for (auto [r, v] : regs) h.set_reg(r, v);
        const uint32_t v0 = h.call(entry, {h.reg(reg::a0), h.reg(reg::a1), h.reg(reg::a2), h.reg(reg::a3)});
        h.set_stack_top(kDefaultStackTop);
        return v0;
    }
};

TEST_F(GpuRequests, CheckReportsByTheDebugLevel) {
    struct Case {
        uint8_t level;
        int16_t x, y, w, hh;
        uint32_t first_format;   // 0: no line
    };
    const Case cases[] = {
        {0, -1, 0, 0, 0, 0},
        {3, -1, 0, 0, 0, 0},
        {1, 0, 0, 1024, 512, 0},                 // fits exactly: the last values inside
        {1, 0, 0, 1025, 512, txt_vram_bad},      // x + w one past
        {1, 0, 1, 16, 512, txt_vram_bad},        // y + h = H + 1
        {1, 0, 0, 0, 8, txt_vram_bad},           // w = 0
        {1, -1, 0, 8, 8, txt_vram_bad},          // x = -1
        {1, 0, -1, 8, 8, txt_vram_bad},          // y = -1
        {1, 0, 0, 8, 0, txt_vram_bad},           // h = 0
        {1, 0, 0, 1, 1, 0},
        {2, 0, 0, 8, 8, txt_vram_name},          // every rectangle at level 2
        {2, -1, -1, 0, 0, txt_vram_name},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.level) << ": " << c.x << "," << c.y << " " << c.w << "x" << c.hh);
        set_debug(c.level);
        write_rect(kRect, c.x, c.y, c.w, c.hh);
        h.clear_records();
        h.call(rg_vram_check, {kName, kRect});
        const auto p = h.calls_to(kPrintHook);
        if (c.first_format == 0) {
            EXPECT_TRUE(p.empty());
            continue;
        }
        ASSERT_EQ(p.size(), 2u);
        EXPECT_EQ(p[0].a[0], c.first_format);
        EXPECT_EQ(p[0].a[1], kName);
        EXPECT_EQ(p[1].a[0], txt_vram_rect);
        EXPECT_EQ(static_cast<int32_t>(p[1].a[1]), c.x);
        EXPECT_EQ(static_cast<int32_t>(p[1].a[2]), c.y);
        EXPECT_EQ(static_cast<int32_t>(p[1].a[3]), c.w);
        EXPECT_EQ(static_cast<int32_t>(p[1].stack[0]), c.hh);
    }
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// The check's body from its extra entries, with the frame made (s0 at sp+24, ra at sp+28).
TEST_F(GpuRequests, CheckBodyRunsFromEachEntry) {
    struct Case {
        uint32_t entry;
        std::vector<std::pair<unsigned, uint32_t>> regs;   // w a1, x a3, y v1, h a2, name t0, hook v0
        std::vector<uint32_t> formats;
    };
    const Case cases[] = {
        {0x80119624, {{reg::a1, 0}, {reg::a3, 0}, {reg::v1, 0}, {reg::a2, 8}}, {txt_vram_bad, txt_vram_rect}},
        {0x80119624, {{reg::a1, 8}, {reg::a3, 0}, {reg::v1, 0}, {reg::a2, 8}}, {}},
        {0x80119630, {{reg::v1, 0xFFFFFFFF}, {reg::a2, 8}}, {txt_vram_bad, txt_vram_rect}},
        {0x80119634, {{reg::v1, 0}, {reg::a2, 8}}, {}},
        {0x8011963C, {{reg::a2, 0}}, {txt_vram_bad, txt_vram_rect}},
        {0x80119644, {}, {txt_vram_bad, txt_vram_rect}},
        {0x80119650, {}, {txt_vram_name, txt_vram_rect}},
        {0x80119658, {{reg::a0, 0x80100600}}, {0x80100600, txt_vram_rect}},
        {0x8011967C, {{reg::a1, 1}, {reg::a2, 2}, {reg::a3, 3}, {reg::v1, 4}}, {txt_vram_rect}},
        {0x80119688, {{reg::v0, kPrintHook}, {reg::a0, txt_vram_rect & 0xFFFF0000}, {reg::v1, 4}}, {txt_vram_rect}},
        {0x80119694, {}, {}},
    };
    write_rect(kRect, 0, 0, 8, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(hex8(c.entry));
        h.clear_records();
        h.write32(kDefaultStackTop - 32 + 24, kRect);   // s0 saved
        auto regs = c.regs;
        regs.push_back({reg::s0, kRect});
        regs.push_back({reg::t0, kName});
        run_in_frame(c.entry, 32, 28, regs);
        psxhost::Recorded<uint32_t> got{"the formats printed"};
        for (const CallRecord& p : h.calls_to(kPrintHook)) got.push_back(p.a[0]);
        EXPECT_EQ(got, c.formats);
        if (!got.empty() && got[0] != txt_vram_rect) {
            EXPECT_EQ(h.calls_to(kPrintHook)[0].a[1], kName);
        }
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(GpuRequests, FillsQueueTheFillWithTheColourWord) {
    hold_channel2();
    struct Case {
        uint32_t routine, name;
        uint32_t r, g, b, word;
    };
    const Case cases[] = {
        {rg_vram_fill, txt_name_fill, 0x1FF, 0, 0x80, 0x008000FF},
        {rg_vram_fill_on_display, txt_name_fill_on_display, 0x1FF, 0, 0x80, 0x808000FF},
        {rg_vram_fill, txt_name_fill, 0x12, 0x134, 0xFF56, 0x00563412},
    };
    write_rect(kRect, 0, 0, 8, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(hex8(c.routine));
        h.clear_records();
        const uint32_t before = queued();
        EXPECT_EQ(h.call(c.routine, {kRect, c.r, c.g, c.b}), before + 1) << "the ring's answer";
        expect_calls(h.calls_to(rg_vram_check), {{rg_vram_check, {c.name, kRect}}});
        expect_calls(h.calls_to(rg_gpu_enqueue), {{rg_gpu_enqueue, {rg_gpu_dev_fill, kRect, 8, c.word}}});
    }
}

TEST_F(GpuRequests, FillRunAtOnceFillsVram) {
    write_rect(kRect, 64, 0, 64, 2);
    EXPECT_EQ(h.call(rg_vram_fill, {kRect, 0xF8, 0, 0}), 0u);
    EXPECT_EQ(gpu->vram->at(64, 0), vram_pixel(0xF8, 0, 0));
    EXPECT_EQ(gpu->vram->at(127, 1), vram_pixel(0xF8, 0, 0));
}

// The fill's body from each of its extra entries, in a frame made (s0..s3 at sp+16..28,
// ra +32).
TEST_F(GpuRequests, FillBodyRunsFromEachEntry) {
    hold_channel2();
    struct Case {
        uint32_t entry;
        bool checks;
        uint32_t word;
    };
    // r = 0x11 (a1 / s2), g = 0x22 (a2 / s1), b = 0x33 (a3 / s0), rect a0 / s3
    const Case cases[] = {
        {0x801196AC, true, 0x332211}, {0x801196B8, true, 0x332211}, {0x801196C4, true, 0x332211},
        {0x801196CC, true, 0x332211}, {0x801196D8, false, 0x332211}, {0x801196DC, false, 0x332211},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(hex8(c.entry));
        h.clear_records();
        const uint32_t before = queued();
        EXPECT_EQ(run_in_frame(c.entry, 40, 32,
                               {{reg::a0, c.entry <= 0x801196AC ? kRect : kName}, {reg::a1, c.entry <= 0x801196B8 ? 0x11u : kRect},
                                {reg::a2, 0x22}, {reg::a3, 0x33}, {reg::s3, kRect}, {reg::s2, 0x11}, {reg::s1, 0x22},
                                {reg::s0, 0x33}}),
                  before + 1);
        EXPECT_EQ(h.calls_to(rg_vram_check).size(), c.checks ? 1u : 0u);
        expect_calls(h.calls_to(rg_gpu_enqueue), {{rg_gpu_enqueue, {rg_gpu_dev_fill, kRect, 8, c.word}}});
    }
    // the last three: dev_ops's upper half in v0; the slots read; the return
    h.clear_records();
    run_in_frame(0x801196FC, 40, 32, {{reg::v0, 0x80130000}, {reg::a1, kRect}, {reg::v1, 0x2211}, {reg::a3, 0x330000}});
    expect_calls(h.calls_to(rg_gpu_enqueue), {{rg_gpu_enqueue, {rg_gpu_dev_fill, kRect, 8, 0x332211}}});
    h.clear_records();
    run_in_frame(0x80119704, 40, 32,
                 {{reg::v0, kDevOps}, {reg::a1, kRect}, {reg::a2, 8}, {reg::v1, 0x2211}, {reg::a3, 0x330000}});
    expect_calls(h.calls_to(rg_gpu_enqueue), {{rg_gpu_enqueue, {rg_gpu_dev_fill, kRect, 8, 0x332211}}});
    h.clear_records();
    h.write32(kDefaultStackTop - 40 + 16, 0x5000);
    EXPECT_EQ(run_in_frame(0x80119718, 40, 32, {{reg::v0, 9}}), 9u);
    EXPECT_EQ(h.reg(reg::s0), 0x5000u);
    EXPECT_TRUE(h.calls_to(rg_gpu_enqueue).empty());
}

TEST_F(GpuRequests, BodiesRefuseThePlainEntryAndPcsBeforeTheirFirstEntry) {
    expect_refused_entry(h, 0x80119624, 0x801195AC, 0x80119624);
    expect_refused_entry(h, 0x80119694, rg_vram_check, 0x80119624);
    expect_refused_entry(h, 0x801196AC, rg_vram_fill, 0x801196AC);
}

TEST_F(GpuRequests, TransfersQueueTheirOperationWithTheBufferAndPassTheResultThrough) {
    hold_channel2();
    struct Case {
        uint32_t routine, name, op;
    };
    const Case cases[] = {
        {rg_vram_upload, txt_name_upload, rg_gpu_dev_upload},
        {rg_vram_download, txt_name_download, rg_gpu_dev_download},
        {rg_vram_upload, txt_name_upload, rg_gpu_dev_upload},
    };
    write_rect(kRect, 0, 0, 8, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(hex8(c.routine));
        h.clear_records();
        const uint32_t before = queued();
        EXPECT_EQ(h.call(c.routine, {kRect, kBuf}), before + 1) << "the ring's answer";
        expect_calls(h.calls_to(rg_vram_check), {{rg_vram_check, {c.name, kRect}}});
        expect_calls(h.calls_to(rg_gpu_enqueue), {{rg_gpu_enqueue, {c.op, kRect, 8, kBuf}}});
    }
}

TEST_F(GpuRequests, UploadRunAtOnceWritesVram) {
    for (uint32_t i = 0; i < 8; ++i) h.write32(kBuf + 4 * i, 0x7C00001F);
    write_rect(kRect, 10, 20, 4, 4);
    EXPECT_EQ(h.call(rg_vram_upload, {kRect, kBuf}), 0u);
    EXPECT_EQ(gpu->vram->at(10, 20), 0x001Fu);
    EXPECT_EQ(gpu->vram->at(13, 23), 0x7C00u);
}

TEST_F(GpuRequests, CopyWritesThePacketAndQueuesIt) {
    struct Case {
        uint32_t x, y;
        uint32_t dst;
    };
    const Case cases[] = {{100, 50, 0x00320064}, {0xFFFFFFFF, 2, 0x0002FFFF}, {0x12345, 0x10001, 0x00012345}};
    write_rect(kRect, 8, 16, 32, 24);
    for (const Case& c : cases) {
        SCOPED_TRACE(hex8(c.x));
        h.clear_records();
        EXPECT_EQ(h.call(rg_vram_copy, {kRect, c.x, c.y}), 0u);
        const uint32_t packet = lib(gpu_lib_rec::copy_packet);
        EXPECT_EQ(h.read32(packet), kCopyTag);
        EXPECT_EQ(h.read32(packet + 4), kCopyCommand);
        EXPECT_EQ(h.read32(packet + 8), 0x00100008u);
        EXPECT_EQ(h.read32(packet + 12), c.dst);
        EXPECT_EQ(h.read32(packet + 16), 0x00180020u);
        expect_calls(h.calls_to(rg_gpu_enqueue), {{rg_gpu_enqueue, {rg_gpu_dev_draw_chain, packet, 20, 0}}});
    }
}

TEST_F(GpuRequests, CopyRefusesAnEmptyRectangleAfterTheCheck) {
    set_debug(2);
    const uint32_t packet = lib(gpu_lib_rec::copy_packet);
    for (auto [w, hh] : {std::pair<int16_t, int16_t>{0, 8}, {8, 0}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << hh);
        write_rect(kRect, 0, 0, w, hh);
        h.clear_records();
        EXPECT_EQ(h.call(rg_vram_copy, {kRect, 1, 1}), 0xFFFFFFFFu);
        EXPECT_EQ(h.calls_to(kPrintHook).size(), 2u);
        EXPECT_TRUE(h.calls_to(rg_gpu_enqueue).empty());
        EXPECT_TRUE(h.writes_in(packet, packet + 20).empty());
    }
}

TEST_F(GpuRequests, CopyRunAtOnceMovesPixels) {
    gpu->vram->set(5, 6, 0x1234);
    write_rect(kRect, 5, 6, 1, 1);
    h.call(rg_vram_copy, {kRect, 300, 200});
    EXPECT_EQ(gpu->vram->at(300, 200), 0x1234u);
}

// ---- the immediate requests ----

class GpuImmediate : public GpuEnvHost {
protected:
    uint32_t dma2_routine() { return h.read32(gv_dma_callbacks + 8); }
    void SetUp() override {
        GpuEnvHost::SetUp();
        h.write32(gv_dma_callbacks + 8, rg_gpu_run_queue);
        h.write16(gv_intr_state + intr_state_rec::started, 1);
        h.write32(region_image::intr_service_table + intr_service_rec::set_dma_callback, rg_dma_set_callback);
        h.write32(gv_vsync_count, 1000);
        gpu_dma->busy_cycles = {0, 0};   // a transfer ends at the next delivery point
    }
};

TEST_F(GpuImmediate, EachRequestArmsTheTimeOutWaitsThenRunsItsOperation) {
    struct Case {
        uint32_t routine;
        std::vector<uint32_t> args;
        uint32_t op, name;
    };
    write_rect(kRect, 0, 0, 2, 1);
    h.write32(kBuf, 0x00FFFFFF);
    const Case cases[] = {
        {rg_vram_upload_now, {kRect, kBuf}, rg_gpu_dev_upload, txt_name_upload_now},
        {rg_vram_download_now, {kRect, kBuf}, rg_gpu_dev_download, txt_name_download},
        {rg_vram_copy_now, {kRect, 40, 30}, rg_gpu_dev_draw_chain, txt_name_copy},
        {rg_draw_chain_now, {kBuf}, rg_gpu_dev_draw_chain, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(hex8(c.routine));
        h.clear_records();
        h.write32(gv_dma_callbacks + 8, rg_gpu_run_queue);
        h.write32(lib(gpu_lib_rec::timeout_polls), 77);
        EXPECT_EQ(h.call(c.routine, c.args), 0u);
        EXPECT_EQ(h.read32(lib(gpu_lib_rec::timeout_deadline)), 1000u + 240);
        EXPECT_EQ(h.read32(lib(gpu_lib_rec::timeout_polls)), 0u);
        EXPECT_EQ(dma2_routine(), rg_gpu_set_runner);
        const auto op = h.calls_to(c.op);
        ASSERT_EQ(op.size(), 1u);
        EXPECT_EQ(op[0].a[0], c.routine == rg_vram_copy_now ? lib(gpu_lib_rec::copy_packet) : c.args[0]);
        if (c.name != 0) {
            expect_calls(h.calls_to(rg_vram_check), {{rg_vram_check, {c.name, kRect}}});
        }
        EXPECT_TRUE(h.calls_to(rg_gpu_check_timeout).empty());
        EXPECT_TRUE(h.calls_to(rg_gpu_enqueue).empty()) << "the ring is bypassed";
    }
    EXPECT_EQ(h.read32(lib(gpu_lib_rec::copy_packet) + 12), 0x001E0028u);
}

TEST_F(GpuImmediate, ABusyChannelOrANotReadyGpuEndsAtTheTimeOutWithNothingChanged) {
    struct Case {
        const char* what;
        bool busy, not_ready;
    };
    const Case cases[] = {{"channel 2 busy", true, false}, {"GPU not ready", false, true}};
    write_rect(kRect, 0, 0, 2, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gpu->hold_not_ready = c.not_ready;
        for (uint32_t routine : {rg_vram_upload_now, rg_vram_download_now, rg_vram_copy_now, rg_draw_chain_now}) {
            SCOPED_TRACE(hex8(routine));
            // Channel 2 busy again for each: the time-out's recovery before stopped it.
            gpu_dma->hold_busy[0] = c.busy;
            if (c.busy) {
                h.write32(kBuf, 0x00FFFFFF);
                h.call(rg_gpu_dev_draw_chain, {kBuf});
            }
            timeout_results = {0, 0, 1};
            timeout_calls = 0;
            h.clear_records();
            EXPECT_EQ(h.call(routine, {kRect, kBuf}), 0xFFFFFFFFu);
            EXPECT_EQ(h.calls_to(rg_gpu_check_timeout).size(), 3u);
            EXPECT_EQ(dma2_routine(), rg_gpu_run_queue);
            EXPECT_TRUE(h.calls_to(rg_set_dma_front).empty());
            EXPECT_TRUE(h.calls_to(rg_gpu_dev_upload).empty());
            EXPECT_TRUE(h.calls_to(rg_gpu_dev_download).empty());
            EXPECT_TRUE(h.calls_to(rg_gpu_dev_draw_chain).empty());
        }
        gpu_dma->hold_busy[0] = false;
        gpu->hold_not_ready = false;
    }
}

TEST_F(GpuImmediate, CopyRefusesAnEmptyRectangleOnlyAfterTheWaitAndTheRoutineChange) {
    write_rect(kRect, 0, 0, 0, 4);
    EXPECT_EQ(h.call(rg_vram_copy_now, {kRect, 1, 2}), 0xFFFFFFFFu);
    EXPECT_EQ(dma2_routine(), rg_gpu_set_runner);
    EXPECT_TRUE(h.calls_to(rg_gpu_dev_draw_chain).empty());
    const uint32_t packet = lib(gpu_lib_rec::copy_packet);
    EXPECT_TRUE(h.writes_in(packet, packet + 20).empty());
    write_rect(kRect, 0, 0, 4, 0);
    EXPECT_EQ(h.call(rg_vram_copy_now, {kRect, 1, 2}), 0xFFFFFFFFu);
}

TEST_F(GpuImmediate, ChainPrintsAtLevelTwoAndAbove) {
    h.write32(kBuf, 0x00FFFFFF);
    for (auto [level, lines] : {std::pair<uint8_t, size_t>{0, 0}, {1, 0}, {2, 1}, {255, 1}}) {
        SCOPED_TRACE(int(level));
        set_debug(level);
        h.clear_records();
        EXPECT_EQ(h.call(rg_draw_chain_now, {kBuf}), 0u);
        const auto p = h.calls_to(kPrintHook);
        ASSERT_EQ(p.size(), lines);
        if (lines) {
            EXPECT_EQ(p[0].a[0], txt_gpu_draw_list);
            EXPECT_EQ(p[0].a[1], kBuf);
        }
    }
}

}  // namespace
