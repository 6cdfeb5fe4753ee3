// The intermission root (0x80136208), run from the intermission module in the reference
// host with the update (0x80136954) replaced by a test-side stand-in that moves the phase
// and the transition hand-shake as each case scripts it. Resident routines: the frame,
// vertical-blank, load, primitive, model and audio services of the host library; the
// exit's poll answers the loader never gives are scripted where a case needs them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "guest/intermission/records.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/audio_services.h"
#include "host/resident/file_load.h"
#include "host/resident/gpu_setup.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"
#include "root_fixture.h"

namespace {

using namespace imtest;
using namespace psxhost;

class Root : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/intermission.so");
        updates.clear();
        on_update = nullptr;
        frames = install_frame_services(h);
        install_vsync_services(h);
        loads = install_load_services(h);
        install_gpu_setup(h);
        install_model_services(h);
        install_audio_services(h);
        h.stand_in(update, [this](Host& host) {
            updates.push_back({host.read32(R(inter_rec::text_ot)), host.read32(buf_index)});
            if (on_update) on_update(host, static_cast<int>(updates.size()) - 1);
            else host.write16(gv_inter_phase, inter_phase_done);
            host.ret(0);
        });
        image_words(h);
        h.write_bytes(gv_inter_clear_rect, kRect, sizeof kRect);
        h.write_string(gv_inter_file_name, "\\INTER\\IM_DATA_X.BIN;1");
        for (uint32_t k = 0; k < inter_variant_table_words; ++k) h.write32(gv_inter_variant_table + 4 * k, block_96);
    }

    struct UpdateCall {
        uint32_t text_ot, buffer;
    };
    static constexpr uint8_t kRect[8] = {0x10, 0, 0x20, 0, 0x80, 1, 0xF0, 0};   // 16, 32, 384, 240

    std::shared_ptr<FrameService> frames;
    std::shared_ptr<LoadService> loads;
    psxhost::Recorded<UpdateCall> updates{"the calls of the update"};
    std::function<void(Host&, int)> on_update;   // frame index from 0
};

TEST_F(Root, VariantComesFromTheSceneIdThroughTheTable) {
    struct Case {
        uint32_t scene;
        uint32_t new_scene, variant, arg;
        const char* name;     // the file name handed to the load
        bool counters;        // main_rec.counter_8e71 bytes set (7, 3)
    };
    // Table words 0..6 name the seven blocks in entry order; word 51 (scene 53) entry 97.
    const uint32_t blocks[] = {block_92, block_93, block_94, block_95, block_96, block_97, block_98};
    const Case cases[] = {
        {2, 92, 2, 25, "\\INTER\\IM_DATA_X0", false},
        {3, 93, 3, 26, "\\INTER\\IM_DATA_X1", true},
        {4, 94, 4, 27, "\\INTER\\IM_DATA_X2", false},
        {5, 95, 5, 30, "\\INTER\\IM_DATA_X5", false},
        {6, 96, 6, 28, "\\INTER\\IM_DATA_X3", false},
        {7, 97, 7, 29, "\\INTER\\I$", false},            // name +8 becomes "$" and its end
        {8, 98, 8, 24, "\\INTER\\IM_DATA_X.BIN;1", false},   // the name keeps its digit
        {53, 97, 7, 29, "\\INTER\\I$", false},           // the table's last word
        {0, 95, 5, 30, "\\INTER\\IM_DATA_X5", false},    // below the table: entry 95, no table read
        {1, 95, 5, 30, "\\INTER\\IM_DATA_X5", false},
        {54, 95, 5, 30, "\\INTER\\IM_DATA_X5", false},   // past the table
        {0xFFFF, 95, 5, 30, "\\INTER\\IM_DATA_X5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        SetUp();
        for (uint32_t k = 0; k < 7; ++k) h.write32(gv_inter_variant_table + 4 * k, blocks[k]);
        h.write32(gv_inter_variant_table + 4 * 51, block_97);
        h.write8(gv_main + main_rec::counter_8e71, 0xEE);
        h.write8(gv_main + main_rec::counter_8e71 + 1, 0xEE);
        h.write32(R(inter_rec::variant), 0xAAAA);
        h.write16(scene_id, c.scene);
        h.clear_records();
        h.log_writes(true);

        EXPECT_EQ(h.call(root), 0u);
        EXPECT_EQ(h.read16(scene_id), c.new_scene);
        EXPECT_EQ(h.read32(R(inter_rec::variant)), c.variant);
        EXPECT_EQ(h.read32(R(inter_rec::variant_arg)), c.arg);
        ASSERT_EQ(loads->loads.size(), 2u);
        ASSERT_EQ(loads->file_names().size(), 1u);
        EXPECT_EQ(loads->file_names()[0], c.name);
        // The digit halfword at name +16 (entry 97's name ends at +8, but its digit is set too).
        const char digits[] = {'0', '1', '2', '5', '3', '4', '.'};
        EXPECT_EQ(h.read8(gv_inter_file_name_digit), static_cast<uint32_t>(digits[c.new_scene - 92]));
        EXPECT_EQ(h.read8(gv_main + main_rec::counter_8e71), c.counters ? 7u : 0xEEu);
        EXPECT_EQ(h.read8(gv_main + main_rec::counter_8e71 + 1), c.counters ? 3u : 0xEEu);
        // The variant word is cleared before the block sets it.
        const auto w = h.writes_in(R(inter_rec::variant), R(inter_rec::variant) + 4);
        ASSERT_EQ(w.size(), 2u);
        EXPECT_EQ(w[0].value, 0u);
        // The exit loads the entry the block chose, and waits for it.
        EXPECT_EQ(loads->loads[1].kind, 1u);
        EXPECT_EQ(loads->loads[1].entry, c.new_scene);
        EXPECT_EQ(loads->ends, 1u);
    }
}

TEST_F(Root, ATableWordOutsideTheBlocksIsJumpedTo) {
    const auto reached = h.ends_run_at(0x80050000);
    h.write32(gv_inter_variant_table + 4 * 10, 0x80050000);
    h.write16(scene_id, 12);
    h.call(root);
    EXPECT_EQ(*reached, 1u);
    EXPECT_TRUE(h.calls_to(res_start_file_load).empty());
}

TEST_F(Root, StartUpPreparesTheScreenAndTheStateBeforeTheFirstFrame) {
    h.write16(scene_id, 6);
    h.write32(buf_index, 1);
    h.write32(gv_render_cfg + render_cfg_rec::word_24, 0x55);
    for (uint32_t b : {0u, 1u}) h.write32(clear_flag(b), 0xAAAAAAAA);
    std::vector<uint32_t> at_first_update;
    on_update = [&](Host& host, int frame) {
        if (frame == 0) {
            for (uint32_t a : {R(inter_rec::text_clut), R(inter_rec::text_tpage), R(inter_rec::eye), R(inter_rec::eye + 2),
                               R(inter_rec::eye + 4), R(inter_rec::look_at), R(inter_rec::look_at + 2),
                               R(inter_rec::look_at + 4), gv_inter_phase, game_mode})
                at_first_update.push_back(host.read16(a));
            at_first_update.push_back(host.read32(R(inter_rec::glyph_size)));
            at_first_update.push_back(host.read32(clear_flag(0)));
            at_first_update.push_back(host.read32(clear_flag(1)));
        }
        host.write16(gv_inter_phase, inter_phase_done);
    };
    h.call(root);

    const std::vector<uint32_t> first = {res_begin_screen, res_reset_gpu, res_clear_vram_rect, res_set_projection_distance,
                                         res_init_3d_screen, res_wait_gpu_idle, res_start_file_load, res_begin_frame};
    const auto seq = h.call_sequence();
    ASSERT_GE(seq.size(), first.size());
    EXPECT_EQ(std::vector<uint32_t>(seq.begin(), seq.begin() + first.size()), first);
    EXPECT_EQ(h.calls_to(res_reset_gpu)[0].arg(0), 1u);
    const CallRecord clear = h.calls_to(res_clear_vram_rect)[0];
    EXPECT_EQ(clear.arg(0), kDefaultStackTop - 64 + 16);
    EXPECT_EQ((std::vector<uint32_t>{clear.arg(1), clear.arg(2), clear.arg(3)}), (std::vector<uint32_t>{0, 0, 0}));
    ASSERT_EQ(frames->cleared.size(), 1u);
    EXPECT_EQ(frames->cleared[0], std::vector<uint8_t>(kRect, kRect + 8));
    EXPECT_EQ(h.calls_to(res_set_projection_distance)[0].arg(0), 328u);
    EXPECT_EQ(h.read32(gv_render_cfg + render_cfg_rec::word_24), 0u);
    EXPECT_EQ(h.read32(gv_render_cfg + render_cfg_rec::word_28), 4096u);
    EXPECT_EQ(h.read32(gv_render_cfg + render_cfg_rec::word_2c), 4096u);
    EXPECT_EQ(h.calls_to(res_start_file_load)[0].arg(0), gv_inter_file_name);

    // clut, tpage, eye, target, phase, game mode, glyph size; both buffers clear to (0, 0, 8).
    EXPECT_EQ(at_first_update, (std::vector<uint32_t>{0x3FDF, 38, 0, 0, 0xF000, 0, 0, 0, 0, 17, 32, 0x08000001,
                                                      0x08000001}));
    // res_begin_frame moved the buffer set to 0 on to 1 for the first frame.
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].buffer, 1u);
    EXPECT_EQ(updates[0].text_ot, extra_ot(1));
    EXPECT_EQ(h.read32(frame_count), 1u);
}

// The presentation of one frame, for each phase and transition step the update leaves.
TEST_F(Root, PresentationHoldsOneBufferThroughTheTransitions) {
    struct Case {
        uint32_t phase, step, held;
        uint32_t disp, draw;          // environments put (buffer numbers)
        bool flag_prim;
        uint32_t flags;               // both clear flags after the frame
        uint32_t step_after, held_after, phase_after;
    };
    // The frame is drawn into buffer 1.
    const Case cases[] = {
        {0, 9, 0, 1, 1, false, 1, 9, 0, 0},
        {2, 9, 0, 1, 1, false, 1, 9, 0, 2},
        {1, 0, 0, 1, 1, true, 1, 1, 1, 1},       // takes the buffer just drawn
        {1, 1, 1, 1, 0, false, 0, 1, 1, 1},      // holds it; neither buffer clears
        {1, 1, 0, 0, 1, false, 0, 1, 0, 1},
        {1, 2, 1, 1, 0, false, 1, 2, 1, 2},      // ends: clearing back on, running
        {1, 2, 0, 0, 1, false, 1, 2, 0, 2},
        {1, 3, 0, 9, 9, false, 1, 3, 0, 1},      // any other step: no environment
        {1, 0xFFFF, 0, 9, 9, false, 1, 0xFFFF, 0, 1},
        {3, 0, 0, 1, 1, false, 0, 1, 1, 3},      // takes the buffer, clearing off
        {3, 1, 1, 1, 0, false, 1, 1, 1, 3},
        {3, 2, 0, 0, 1, false, 1, 2, 0, 4},      // ends: finished
        {3, 5, 0, 9, 9, false, 1, 5, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "phase " << c.phase << " step " << c.step << " held " << c.held);
        SetUp();
        h.write16(scene_id, 6);
        // The words after the first frame's presentation, read at the next update (nothing in
        // between writes them) or, when that frame ended the screen, after the root.
        uint32_t flags_seen = 0, step_seen = 0, held_seen = 0, phase_seen = 0;
        auto look = [&](Host& host) {
            flags_seen = host.read8(clear_flag(0)) | host.read8(clear_flag(1)) << 8;
            step_seen = host.read16(R(inter_rec::trans_step));
            held_seen = host.read16(R(inter_rec::held_buf));
            phase_seen = host.read16(gv_inter_phase);
        };
        on_update = [&](Host& host, int frame) {
            if (frame == 0) {
                host.write16(gv_inter_phase, c.phase);
                host.write16(R(inter_rec::trans_step), c.step);
                host.write16(R(inter_rec::held_buf), c.held);
            } else {
                if (frame == 1) look(host);
                host.write16(gv_inter_phase, inter_phase_done);
            }
        };
        h.clear_records();
        h.call(root);
        if (updates.size() == 1) look(h);

        // The first frame's presentation: the calls between its update and its table draw.
        std::vector<uint32_t> disp, draw;
        size_t flag_prims = 0;
        bool in_frame = false;
        for (const CallRecord& call : h.calls()) {
            if (call.pc == update) in_frame = true;
            if (!in_frame) continue;
            if (call.pc == res_draw_ot) break;
            if (call.pc == res_put_disp_env) disp.push_back(call.arg(0));
            if (call.pc == res_put_draw_env) draw.push_back(call.arg(0));
            if (call.pc == flag_prim) ++flag_prims;
        }
        if (c.disp == 9) {
            EXPECT_TRUE(disp.empty());
            EXPECT_TRUE(draw.empty());
        } else {
            EXPECT_EQ(disp, std::vector<uint32_t>{disp_env(c.disp)});
            EXPECT_EQ(draw, std::vector<uint32_t>{draw_env(c.draw)});
        }
        EXPECT_EQ(flag_prims, c.flag_prim ? 1u : 0u);
        EXPECT_EQ(flags_seen, c.flags * 0x101u);
        EXPECT_EQ(step_seen, c.step_after);
        EXPECT_EQ(held_seen, c.held_after);
        EXPECT_EQ(phase_seen, c.phase_after);
        // The table drawn is the current buffer's, from its last entry.
        EXPECT_EQ(h.calls_to(res_draw_ot)[0].arg(0), ot_last(1));
    }
}

TEST_F(Root, PhaseFourSetInThePresentationEndsTheLoopInThatFrame) {
    h.write16(scene_id, 2);
    on_update = [](Host& host, int frame) {
        if (frame == 0) host.write16(gv_inter_phase, inter_phase_opening);
        if (frame == 0) host.write16(R(inter_rec::trans_step), 0);
        if (frame == 1) host.write16(R(inter_rec::trans_step), 2);        // opened in frame 2
        if (frame == 3) {
            host.write16(gv_inter_phase, inter_phase_closing);
            host.write16(R(inter_rec::trans_step), 0);
        }
        if (frame == 4) host.write16(R(inter_rec::trans_step), 2);        // closed in frame 5
    };
    h.call(root);
    EXPECT_EQ(updates.size(), 5u);
    EXPECT_EQ(h.calls_to(res_draw_ot).size(), 5u);
    EXPECT_EQ(h.read16(gv_inter_phase), inter_phase_done);
    // One drawing-state primitive for the opening transition, none for the closing one.
    EXPECT_EQ(h.calls_to(flag_prim).size(), 1u);
    // The closing transition leaves both buffers not clearing.
    EXPECT_EQ(h.read8(clear_flag(0)) | h.read8(clear_flag(1)), 0u);
    // The table drawn every frame is that of the buffer res_begin_frame made current.
    const auto drawn = h.calls_to(res_draw_ot);
    for (size_t i = 0; i < drawn.size(); ++i) EXPECT_EQ(drawn[i].arg(0), ot_last((i + 1) % 2)) << i;
}

TEST_F(Root, ExitWaitsForTheEntryLoadWithoutAVerticalBlankOrTimeOut) {
    struct Case {
        std::vector<uint32_t> polls;
        size_t services;   // res_service_file_load calls of the wait
    };
    const Case cases[] = {
        {{0xFFFFFFFF}, 0},
        {{1}, 0},             // any non-zero answer ends it
        {{0, 0, 0, 5}, 3},
    };
    for (const Case& c : cases) {
        SetUp();
        h.write16(scene_id, 4);
        // Scripted: the loader answers only 0 and -1; the wait ends on any non-zero answer.
        h.stand_in_values(res_poll_file_load, c.polls);
        h.clear_records();
        EXPECT_EQ(h.call(root), 0u);
        const auto seq = h.call_sequence();
        const std::vector<uint32_t> exit = {res_wait_gpu_idle, res_wait_vsync, res_end_file_load, res_audio_stop,
                                            res_start_entry_load};
        auto at = std::search(seq.begin(), seq.end(), exit.begin(), exit.end());
        ASSERT_NE(at, seq.end());
        EXPECT_EQ(h.calls_to(res_wait_vsync).back().arg(0), 0u);
        EXPECT_EQ(h.calls_to(res_audio_stop)[0].arg(0), 1u);
        std::vector<uint32_t> wait(at + static_cast<std::ptrdiff_t>(exit.size()), seq.end());
        std::vector<uint32_t> want;
        for (size_t i = 0; i < c.services; ++i) {
            want.push_back(res_poll_file_load);
            want.push_back(res_service_file_load);
        }
        want.push_back(res_poll_file_load);
        EXPECT_EQ(wait, want);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(Root, CalleeSavedRegistersComeBackFromTheFrame) {
    const unsigned saved[] = {reg::s0, reg::s1, reg::s2, reg::s3, reg::s4, reg::s5, reg::s6, reg::s7, reg::fp};
    for (unsigned r : saved) h.set_reg(r, 0x1000 + r);
    h.write16(scene_id, 9);
    h.call(root);
    for (unsigned r : saved) EXPECT_EQ(h.reg(r), 0x1000 + r) << r;
}

TEST_F(Root, EntriesOfItsBody) {
    // The variant blocks are entered through their wrappers as through the table.
    h.write16(scene_id, 6);
    h.set_reg(reg::sp, kDefaultStackTop - 64);
    expect_body_entry(0x80136264, 0x80136208, false);   // the start is the plain routine's
    expect_body_entry(0x80136264, 0x80136374, true);
    expect_body_entry(0x80136264, 0x8013620C, false);   // inside a block
}

}  // namespace
