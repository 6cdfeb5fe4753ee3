// The stream scene root (0x80137248) with its display helpers (0x80137878, 0x80137A64) and
// the model work block of the scene set-up (0x80137D20), run from the scenestream module
// behind the host's disc drive and frame services. The routines of the module that other
// areas build (the scene data loader, the caption set-up, the root's exit, the record
// handlers) are test stand-ins at their pcs.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "guest/scenestream/disc.h"
#include "host/disc_drive.h"
#include "host/psxhost_gtest.h"
#include "host/resident.h"

namespace psxhost {
namespace {

constexpr uint32_t kRoot = 0x80137248;
constexpr uint32_t kDrawAreas = 0x80137878;
constexpr uint32_t kClearScreen = 0x80137A64;
constexpr uint32_t kWorkBlock = 0x80137D20;
// Routines of other areas of the module.
constexpr uint32_t kLoadSceneData = 0x8013990C;
constexpr uint32_t kSetUpCaptions = 0x8013A8A0;
constexpr uint32_t kExit = 0x801378F0;
constexpr uint32_t kMaxima = 0x801398B0;
// Handlers the tests' handler table names.
constexpr uint32_t kHandlerA = 0x80137DB4;       // opcode 1
constexpr uint32_t kHandlerB = 0x8013818C;       // opcode 3 (until index 6 rewrites it)
constexpr uint32_t kHandlerLast = 0x8013A684;    // opcode 37, the table's last entry
constexpr uint32_t kScaledCamera = ss_scaled_camera_handler;

constexpr uint32_t kStreamSector = 20000;
constexpr uint32_t kSceneData = 0x80148000;
constexpr uint32_t kHeap = 0x80160000;           // res_alloc hands out blocks from here
constexpr uint32_t kHeld = gv_input + input_rec::held;
constexpr uint32_t kHeld2 = gv_input + input_rec::held2;
constexpr uint32_t main_at(uint32_t field) { return gv_main + field; }
constexpr uint32_t desc(uint32_t n) { return gv_ss_stream_descs + stream_desc_rec::size * n; }

// One handler call as the stand-ins saw it.
struct Handled {
    uint32_t pc, record, payload, frame_count, tag;
};

class StreamRoot : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/scenestream.so");
        h.set_step_limit(8000000);
        fresh();
    }
    // Everything a run uses, anew (for each case of a table).
    void fresh() {
        h.clear_records();
        pads.clear();
        wait_blanks.clear();
        waits.clear();
        blanks = 100;
        heap = kHeap;
        exits.clear();
        nibbles.clear();
        handled.clear();
        on_handler = nullptr;
        drive = install_disc_drive(h);
        frames = install_frame_services(h);
        h.call(res_begin_frame, {0});   // both ordering tables in order, buffer 0 current
        h.call(res_begin_frame, {0});
        frames->on_begin = [this](Host& host) {
            const uint32_t k = frames->begun - 2;   // frame starts of the root, from 1
            if (k - 1 < pads.size()) {
                host.write32(kHeld, pads[k - 1].first);
                host.write32(kHeld2, pads[k - 1].second);
            }
        };
        // Vertical blanks: -1 answers the running count, any other wait adds blanks_per_wait.
        h.stand_in(
            res_wait_vsync,
            [this](Host& host) {
                if (host.arg(0) == 0xFFFFFFFF) {
                    host.ret(blanks);
                    return;
                }
                waits.push_back(host.arg(0));
                blanks += waits.size() - 1 < wait_blanks.size() ? wait_blanks[waits.size() - 1] : 1;
                host.ret(0);
            },
            "res_wait_vsync");
        h.stand_in(
            res_alloc,
            [this](Host& host) {
                host.ret(heap);
                heap += (host.arg(0) + 15) & ~15u;
            },
            "res_alloc");
        h.stand_in_value(res_get_projection_distance, 328, "res_get_projection_distance");
        for (uint32_t pc : {res_init_scene_screen, res_printf, res_set_system_flag, res_control_audio,
                            res_run_model_pass, res_service_frame_b, res_step_scene, res_draw_world, res_draw_world_b,
                            res_run_effect_pass, res_set_draw_env, kLoadSceneData, kSetUpCaptions})
            h.stand_in_value(pc, 0);
        h.stand_in(
            kExit,
            [this](Host& host) {
                exits.push_back({host.arg(0), host.arg(1)});
                if (host.arg(1) != 0) nibbles = host.read_bytes(host.arg(1), host.read32(main_at(main_rec::instance_count)));
            },
            "exit");
        for (uint32_t pc : {kHandlerA, kHandlerB, kHandlerLast, kScaledCamera}) {
            h.stand_in(
                pc,
                [this, pc](Host& host) {
                    handled.push_back({pc, host.arg(0), host.arg(1), host.read32(main_at(main_rec::frame_count)),
                                       host.read16(host.arg(1))});
                    if (on_handler) on_handler(host);
                },
                "handler");
        }
        h.write32(gv_ss_handler_table + 4 * 1, kHandlerA);
        h.write32(gv_ss_handler_table + 4 * 3, kHandlerB);
        h.write32(gv_ss_handler_table + 4 * 37, kHandlerLast);
        h.write32(gv_ss_stream_ring, 0);
        h.write32(main_at(main_rec::scene_data), kSceneData);
        h.write32(main_at(main_rec::scene_captions), 0);
        h.write32(main_at(main_rec::instance_count), 0);
        h.write16(main_at(main_rec::scene_id), 0);
        h.write32(kHeld, 0);
        h.write32(kHeld2, 0);
        h.write32(gv_render_cfg + render_cfg_rec::word_24, 0x111);
        h.write32(gv_render_cfg + render_cfg_rec::word_28, 0x222);
        h.write32(gv_render_cfg + render_cfg_rec::word_2c, 0x333);
        h.write32(gv_ss_stream_cfg_24, 0xAAAA);
        h.write32(gv_ss_stream_cfg_28, 0xBBBB);
        h.write32(gv_ss_vsync_wait, 7);
        for (uint32_t n = 0; n < gv_ss_stream_desc_count; ++n) {
            h.write32(desc(n) + stream_desc_rec::file_ref, 0x100 + n);
            h.write32(desc(n) + stream_desc_rec::flags, 0);
            h.write32(desc(n) + stream_desc_rec::frame_limit, 99);   // never read but descriptor 0's
            drive->stream_refs[0x100 + n] = "S";
        }
        h.write32(gv_ss_stream_frame_limit, 0);
    }

    // A stream of `count` frames; frame k holds one record of each opcode given (payload: the
    // halfword k), the last one carries the end mark unless `open`.
    void stream(uint32_t count, std::vector<uint8_t> opcodes = {1}, bool open = false) {
        std::vector<std::vector<uint8_t>> fs;
        for (uint32_t k = 0; k < count; ++k) {
            std::vector<StreamRecord> recs;
            for (uint8_t op : opcodes) recs.push_back({op, 0, {static_cast<uint8_t>(k), static_cast<uint8_t>(k >> 8)}});
            fs.push_back(stream_frame(recs, !open && k + 1 == count ? kLastFrameMark : 0));
        }
        drive->add_stream_file("S", kStreamSector, fs);
    }
    uint32_t play(uint32_t index) { return h.call(kRoot, {index}); }
    std::vector<uint32_t> tags() const {
        std::vector<uint32_t> v;
        for (const Handled& x : handled) v.push_back(x.tag);
        return v;
    }
    std::vector<uint32_t> counts_at_handlers() const {
        std::vector<uint32_t> v;
        for (const Handled& x : handled) v.push_back(x.frame_count);
        return v;
    }
    size_t calls(uint32_t pc) const { return h.calls_to(pc).size(); }

    std::shared_ptr<DiscDrive> drive;
    std::shared_ptr<FrameService> frames;
    std::vector<std::pair<uint32_t, uint32_t>> pads;   // held, held2 set at each frame start of the root
    std::vector<uint32_t> wait_blanks;                 // blanks each wait takes (then 1)
    std::vector<uint32_t> waits;
    uint32_t blanks = 100;
    uint32_t heap = kHeap;
    std::vector<std::pair<uint32_t, uint32_t>> exits;  // a0, a1 of the exit
    std::vector<uint8_t> nibbles;
    std::vector<Handled> handled;
    std::function<void(Host&)> on_handler;
};

TEST_F(StreamRoot, TheEndMarkOnTheFirstFramePresentsItFlipsTheBufferAndReturnsZero) {
    stream(1, {1, 1});
    h.set_reg(reg::s0, 0x50);
    h.set_reg(reg::fp, 0x5F);
    EXPECT_EQ(play(2), 0u);
    EXPECT_EQ(tags(), (std::vector<uint32_t>{0, 0}));
    ASSERT_EQ(handled.size(), 2u);
    const uint32_t data = handled[0].record;
    EXPECT_EQ(handled[0].payload, data + 4);
    EXPECT_EQ(handled[1].record, data + 6) << "the next record lies 2 x size (3 halfwords) further on";
    EXPECT_EQ(frames->presented.size(), 1u);
    EXPECT_EQ(frames->presented[0].buffer, 0u);
    EXPECT_EQ(h.read32(main_at(main_rec::buf_index)), 1u) << "flipped once";
    EXPECT_TRUE(drive->freed.empty()) << "the last frame is not released";
    EXPECT_EQ(exits, (std::vector<std::pair<uint32_t, uint32_t>>{{ss_exit_render_saved, 0}}));
    // The exit comes after the presentation, res_service_frame after the exit.
    const auto seq = h.call_sequence();
    const auto exit_at = std::find(seq.begin(), seq.end(), kExit) - seq.begin();
    EXPECT_EQ(seq[exit_at + 1], res_service_frame);
    EXPECT_EQ(seq[exit_at - 1], res_draw_ot);
    EXPECT_EQ(h.reg(reg::s0), 0x50u);
    EXPECT_EQ(h.reg(reg::fp), 0x5Fu);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(StreamRoot, TheStartPreparesScreenDataStreamAndRenderWords) {
    stream(2);
    EXPECT_EQ(play(4), 0u);
    const auto seq = h.call_sequence();
    const auto first = [&](uint32_t pc) { return std::find(seq.begin(), seq.end(), pc) - seq.begin(); };
    EXPECT_EQ(seq[0], res_init_scene_screen);
    EXPECT_EQ(h.calls_to(res_init_scene_screen)[0].arg(0), 4u) << "a0 still holds the index";
    EXPECT_EQ(h.read32(gv_ss_saved_proj_dist), 328u);
    EXPECT_EQ(calls(res_printf), 0u);
    EXPECT_EQ(h.calls_to(res_lookup_stream_file)[0].arg(0), desc(4) + stream_desc_rec::file);
    EXPECT_EQ(h.calls_to(res_lookup_stream_file)[0].arg(1), 0x104u);
    EXPECT_LT(first(res_lookup_stream_file), first(kDrawAreas));
    EXPECT_LT(first(kDrawAreas), first(0x80136000));
    EXPECT_EQ(h.calls_to(0x80136000)[0].arg(0), 0u);
    EXPECT_EQ(h.calls_to(0x80136000)[0].arg(1), 0u);
    EXPECT_EQ(drive->ring_sectors, 40u);
    EXPECT_EQ(h.calls_to(kLoadSceneData)[0].arg(0), kSceneData);
    EXPECT_EQ(calls(kSetUpCaptions), 0u);
    EXPECT_EQ(h.calls_to(res_control_audio)[0].arg(0), 0xFFFFFFFFu);
    EXPECT_EQ(drive->stream_starts, (std::vector<uint32_t>{ss_mode_base}));
    EXPECT_EQ(drive->count(cd_cmd_channel), 0u);
    EXPECT_EQ(drive->count(cd_cmd_demute), 1u);
    EXPECT_EQ(drive->target, kStreamSector + ss_stream_start_skip);
    const auto pos = cd_pos_of(kStreamSector + ss_stream_start_skip);
    EXPECT_EQ(h.read_bytes(desc(4) + stream_desc_rec::file, 3), std::vector<uint8_t>(pos.begin(), pos.end()))
        << "the descriptor keeps the moved position";
    EXPECT_EQ(h.read32(gv_ss_stream_cfg_24), 0x111u);
    EXPECT_EQ(h.read32(gv_ss_stream_cfg_28), 0x222u);
    EXPECT_EQ(h.read32(gv_render_cfg + render_cfg_rec::word_24), ss_stream_cfg_24);
    EXPECT_EQ(h.read32(gv_render_cfg + render_cfg_rec::word_28), ss_stream_cfg_28);
    EXPECT_EQ(h.read32(gv_render_cfg + render_cfg_rec::word_2c), ss_stream_cfg_2c);
    EXPECT_EQ(h.read32(gv_ss_vsync_wait), 2u);
    EXPECT_EQ(frames->cleared.size(), 1u);
    // Frames are presented with the waits of 2 and the current buffer's environments.
    EXPECT_EQ(waits, (std::vector<uint32_t>{0, 2, 2}));
    const auto disp = h.calls_to(res_put_disp_env);
    const auto draw = h.calls_to(res_put_draw_env);
    ASSERT_EQ(disp.size(), 2u);
    EXPECT_EQ(disp[0].arg(0), gv_main + main_rec::buf + frame_buf_rec::disp_env);
    EXPECT_EQ(draw[0].arg(0), gv_main + main_rec::buf + frame_buf_rec::draw_env);
    EXPECT_EQ(disp[1].arg(0), gv_main + main_rec::buf + frame_buf_rec::size + frame_buf_rec::disp_env);
    EXPECT_EQ(draw[1].arg(0), gv_main + main_rec::buf + frame_buf_rec::size + frame_buf_rec::draw_env);
    EXPECT_EQ(frames->presented.size(), 2u);
    EXPECT_EQ(drive->freed, (std::vector<uint32_t>{0}));
}

TEST_F(StreamRoot, DescriptorZerosFrameLimitEndsEveryStream) {
    struct Case {
        uint32_t limit;
        uint32_t walked, result, presented, freed;
    };
    const Case cases[] = {
        {1, 1, 1, 0, 0},
        {3, 3, 1, 2, 2},
        {5, 5, 0, 5, 4},   // the end mark comes first
        {0, 5, 0, 5, 4},   // no limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        fresh();
        stream(5);
        h.write32(gv_ss_stream_frame_limit, c.limit);
        EXPECT_EQ(play(3), c.result);
        ASSERT_EQ(handled.size(), c.walked);
        std::vector<uint32_t> want;
        for (uint32_t k = 1; k <= c.walked; ++k) want.push_back(k);
        EXPECT_EQ(counts_at_handlers(), want) << "frame_count reads k during the k-th frame";
        EXPECT_EQ(frames->presented.size(), c.presented);
        EXPECT_EQ(drive->freed.size(), c.freed);
        EXPECT_EQ(exits.size(), 1u);
    }
}

TEST_F(StreamRoot, AChangedPadWordWithAStopButtonEndsTheStream) {
    // pads[k] is what the buttons hold at the root's (k+1)-th frame start; the pad word is
    // read right after it, once the frame has been presented. It starts at 0.
    struct Case {
        std::vector<std::pair<uint32_t, uint32_t>> pads;
        uint32_t walked;   // 6: played to its end mark
    };
    const Case cases[] = {
        {{}, 6},
        {{{0x0800, 0}}, 1},                             // held from the start: ends after the first frame
        {{{0x0020, 0}}, 1},
        {{{0x0040, 0}}, 1},
        {{{0x0100, 0}}, 6},                             // no stop button
        {{{0x0100, 0}, {0x0100, 0}, {0x0900, 0}}, 3},   // pressed in the third frame
        {{{0x0100, 0}, {0x0100, 0}, {0x0100, 1}}, 6},   // a change without a stop button
        {{{0, 0x0860}}, 6},                             // the second word packs above bit 15
        {{{0x08600000, 0}}, 6},                         // the first word's high half is not read
        {{{0x0860, 0x0860}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "walked " << c.walked << " pads " << c.pads.size());
        fresh();
        stream(6);
        pads = c.pads;
        const uint32_t result = play(0);
        EXPECT_EQ(handled.size(), c.walked);
        EXPECT_EQ(frames->presented.size(), c.walked);
        EXPECT_EQ(result, c.walked == 6 ? 0u : 1u);
        EXPECT_EQ(exits.size(), 1u);
    }
}

}  // namespace
}  // namespace psxhost
