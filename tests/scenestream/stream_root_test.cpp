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
#include "host/hardware/disc_drive.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"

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
    psxhost::Recorded<std::pair<uint32_t, uint32_t>> exits{"the exits taken"};  // a0, a1 of the exit
    std::vector<uint8_t> nibbles;
    psxhost::Recorded<Handled> handled{"the records the stream handlers were handed"};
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

TEST_F(StreamRoot, AFirstFrameThatNeverComesEndsBeforeTheScreenIsTouched) {
    stream(3);
    drive->withhold[0] = kNever;
    EXPECT_EQ(play(5), 1u);
    EXPECT_EQ(calls(res_cd_next_stream_frame), 1500002u);
    EXPECT_EQ(exits, (std::vector<std::pair<uint32_t, uint32_t>>{{ss_exit_render_untouched, 0}}))
        << "the exit learns that the render words were not taken";
    EXPECT_TRUE(handled.empty());
    EXPECT_TRUE(frames->presented.empty());
    EXPECT_TRUE(frames->cleared.empty());
    EXPECT_EQ(h.read32(gv_render_cfg + render_cfg_rec::word_24), 0x111u);
    EXPECT_EQ(h.read32(gv_render_cfg + render_cfg_rec::word_28), 0x222u);
    EXPECT_EQ(h.read32(gv_render_cfg + render_cfg_rec::word_2c), 0x333u);
    EXPECT_EQ(h.read32(gv_ss_stream_cfg_24), 0xAAAAu);
    EXPECT_EQ(h.read32(gv_ss_stream_cfg_28), 0xBBBBu);
    EXPECT_EQ(h.read32(gv_ss_vsync_wait), 7u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(StreamRoot, ALagOfThreeBlanksDropsUpToHalfOfItInFramesNextPass) {
    struct Case {
        std::vector<uint32_t> blanks;    // per wait: the clear's, then one per presented frame
        std::deque<int16_t> ring;        // queued counts the ring status reports
        std::vector<uint32_t> walked;    // frames walked (of 8)
        uint32_t tries;
    };
    const Case cases[] = {
        {{0, 0}, {}, {0, 1, 2, 3, 4, 5, 6, 7}, 0},
        {{0, 2}, {}, {0, 1, 2, 3, 4, 5, 6, 7}, 0},         // 2: no catch-up
        {{0, 3}, {5}, {0, 1, 3, 4, 5, 6, 7}, 1},           // 3: one try, one frame dropped
        {{0, 3}, {4}, {0, 1, 3, 4, 5, 6, 7}, 1},
        {{0, 3}, {3}, {0, 1, 2, 3, 4, 5, 6, 7}, 1},        // only 3 queued: nothing dropped
        {{0, 4}, {5, 5}, {0, 1, 4, 5, 6, 7}, 2},           // 4: two tries
        {{0, 5}, {5, 0}, {0, 1, 3, 4, 5, 6, 7}, 2},        // 5: two tries, the lag keeps 1
        {{0, 5, 2}, {5, 0, 9}, {0, 1, 3, 5, 6, 7}, 3},     // 1 kept + 2 = 3 again: the next pass tries once
        {{0, 2, 1}, {9}, {0, 1, 2, 4, 5, 6, 7}, 1},        // 2 carries over to the next measurement
        {{1, 0}, {}, {0, 1, 2, 3, 4, 5, 6, 7}, 0},         // the clear's wait comes before the first mark
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "blanks " << c.blanks[1] << " tries " << c.tries);
        fresh();
        stream(8);
        wait_blanks = c.blanks;
        wait_blanks.resize(20, 0);
        drive->ring_status = c.ring;
        EXPECT_EQ(play(1), 0u);
        EXPECT_EQ(tags(), c.walked);
        const auto status = h.calls_to(res_cd_stream_ring_status);
        EXPECT_EQ(status.size(), c.tries);
        for (const CallRecord& r : status) EXPECT_EQ(r.arg(1), r.arg(0) + 2);
        EXPECT_EQ(frames->presented.size(), c.walked.size()) << "dropped frames are not presented";
        EXPECT_EQ(drive->freed.size(), 7u) << "every frame but the last is released, dropped ones too";
    }
}

TEST_F(StreamRoot, IndexTwelveKeepsEachModelsNibbleAndSetsIt) {
    constexpr uint32_t kTable = 0x80158000, kWords = 0x80159000;
    struct Case {
        std::vector<uint32_t> words;
    };
    const Case cases[] = {{{0x12345678, 0x00000000, 0xFFF0FFFF, 0x000F0000}}, {{}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.size());
        fresh();
        stream(1);
        h.write32(main_at(main_rec::instance_count), static_cast<uint32_t>(c.words.size()));
        h.write32(gv_scene_models, kTable);
        for (uint32_t i = 0; i < c.words.size(); ++i) {
            h.write32(kTable + 32 * i, kWords + 16 * i);
            h.write32(kWords + 16 * i, c.words[i]);
        }
        EXPECT_EQ(play(ss_stream_nibbles), 0u);
        ASSERT_EQ(h.calls_to(res_alloc).size(), 2u) << "the ring's, then the block";
        EXPECT_EQ(h.calls_to(res_alloc)[1].arg(0), c.words.size()) << "one byte per model, a block even for none";
        const uint32_t block = h.calls_to(res_alloc)[1].v0;
        ASSERT_EQ(exits.size(), 1u);
        EXPECT_EQ(exits[0].second, block);
        std::vector<uint8_t> want;
        for (uint32_t w : c.words) want.push_back(static_cast<uint8_t>((w >> 16) & 0xF));
        EXPECT_EQ(nibbles, want);
        for (uint32_t i = 0; i < c.words.size(); ++i) EXPECT_EQ(h.read32(kWords + 16 * i), c.words[i] | 0x000F0000u);
    }
}

TEST_F(StreamRoot, CaptionsByIndex) {
    constexpr uint32_t kAlt = 0x80190000, kOwn = 0x80191000;
    struct Case {
        uint32_t index, alt, own;
        uint32_t after;   // main_rec.scene_captions after the start; 0: no caption set-up
    };
    const Case cases[] = {
        {1, kAlt, kOwn, kAlt}, {3, kAlt, 0, kAlt}, {8, kAlt, kOwn, kAlt},
        {1, 0, kOwn, 0},                      // the copy takes a 0 as well: no set-up then
        {2, kAlt, kOwn, kOwn}, {0, kAlt, 0, 0}, {9, kAlt, kOwn, kOwn}, {12, kAlt, kOwn, kOwn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        fresh();
        stream(1);
        h.write32(main_at(main_rec::scene_captions_alt), c.alt);
        h.write32(main_at(main_rec::scene_captions), c.own);
        play(c.index);
        EXPECT_EQ(h.read32(main_at(main_rec::scene_captions)), c.after);
        const auto setups = h.calls_to(kSetUpCaptions);
        ASSERT_EQ(setups.size(), c.after ? 1u : 0u);
        if (c.after) {
            EXPECT_EQ(setups[0].arg(0), c.after);
        }
    }
}

TEST_F(StreamRoot, IndexSixSendsOpcodeThreeToTheScaledCameraFromTheFirstFrameOn) {
    stream(2, {3, 1});
    play(6);
    ASSERT_EQ(handled.size(), 4u);
    EXPECT_EQ(handled[0].pc, kScaledCamera);
    EXPECT_EQ(handled[1].pc, kHandlerA);
    EXPECT_EQ(handled[2].pc, kScaledCamera);
    EXPECT_EQ(h.read32(gv_ss_handler_table + 4 * 3), kScaledCamera) << "nothing puts the entry back";

    fresh();
    stream(1, {3});
    h.write32(gv_ss_handler_table + 4 * 3, kHandlerB);
    play(5);
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_EQ(handled[0].pc, kHandlerB);
}

TEST_F(StreamRoot, RecordsReachTheirHandlersAndAnOpcodePastTheTableIsSkipped) {
    stream(2, {1, 38, 37, 255, 3});
    // A handler sees its frame in place: the next record behind its own.
    on_handler = [this](Host& host) { EXPECT_NE(host.read16(host.arg(0)), 0u); };
    EXPECT_EQ(play(0), 0u);
    std::vector<uint32_t> pcs;
    for (const Handled& x : handled) pcs.push_back(x.pc);
    EXPECT_EQ(pcs, (std::vector<uint32_t>{kHandlerA, kHandlerLast, kHandlerB, kHandlerA, kHandlerLast, kHandlerB}));
    // The records after a skipped one are still found: the walk moves on by its size.
    EXPECT_EQ(handled[2].record, handled[0].record + 4 * 6);
}

TEST_F(StreamRoot, AnEmptyFrameRunsNoHandlerAndItsMarkStillDecides) {
    stream(3, {});
    EXPECT_EQ(play(0), 0u);
    EXPECT_TRUE(handled.empty());
    EXPECT_EQ(frames->presented.size(), 3u);
}

TEST_F(StreamRoot, AnIndexPastTheFourteenDescriptorsPlaysNothing) {
    for (uint32_t index : {14u, 15u, 0x80000000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(index);
        fresh();
        stream(2);
        h.set_reg(reg::s1, 0x1234);
        const size_t calls_before = h.calls().size();
        const auto outside_frame = [this] { return h.writes_in(0x80000000, kDefaultStackTop - 72).size(); };
        const size_t writes_before = outside_frame();
        EXPECT_EQ(play(index), 1u);
        EXPECT_EQ(h.calls().size(), calls_before) << h.call_trace_text();
        EXPECT_EQ(outside_frame(), writes_before) << "nothing written but the saved registers";
        EXPECT_EQ(h.reg(reg::s1), 0x1234u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
    fresh();
    stream(2);
    EXPECT_EQ(play(13), 0u) << "the last descriptor plays";
    EXPECT_EQ(h.calls_to(res_lookup_stream_file)[0].arg(0), desc(13) + stream_desc_rec::file);
}

TEST_F(StreamRoot, AStreamWithAudioReadsWithTheAudioModeAndChannelOne) {
    struct Case {
        uint32_t flags, mode;
        bool channel;
    };
    const Case cases[] = {{stream_desc_audio, ss_mode_base | ss_mode_audio, true},
                          {0xFFFFFFFF, ss_mode_base | ss_mode_audio, true},
                          {~stream_desc_audio, ss_mode_base, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        fresh();
        stream(1);
        h.write32(desc(3) + stream_desc_rec::flags, c.flags);
        play(3);
        EXPECT_EQ(drive->stream_starts, (std::vector<uint32_t>{c.mode}));
        EXPECT_EQ(drive->count(cd_cmd_channel), c.channel ? 1u : 0u);
        if (c.channel) {
            EXPECT_EQ(drive->commands[0].bytes, (std::array<uint8_t, 4>{1, 1, 0, 0}));
            EXPECT_LT(h.calls_to(0x80136E68)[0].seq, h.calls_to(res_control_audio)[0].seq);
        }
    }
}

TEST_F(StreamRoot, MissingSceneDataIsReportedAndThePlayGoesOn) {
    stream(2);
    h.write32(main_at(main_rec::scene_data), 0);
    EXPECT_EQ(play(0), 0u);
    ASSERT_EQ(calls(res_printf), 1u);
    EXPECT_EQ(h.calls_to(res_printf)[0].arg(0), ss_msg_no_scene_data);
    ASSERT_EQ(calls(res_set_system_flag), 1u);
    EXPECT_EQ(h.calls_to(res_set_system_flag)[0].arg(0), 1u);
    EXPECT_EQ(h.calls_to(kLoadSceneData)[0].arg(0), 0u);
    EXPECT_EQ(handled.size(), 2u);
}

TEST_F(StreamRoot, SceneSeventyLeavesOutTheStepTestedAnewEachFrame) {
    stream(4);
    h.write16(main_at(main_rec::scene_id), ss_scene_id_no_step);
    // Frame 2's handler leaves scene 70, frame 3's enters it again.
    on_handler = [this](Host& host) {
        if (handled.size() == 2) host.write16(main_at(main_rec::scene_id), 71);
        if (handled.size() == 3) host.write16(main_at(main_rec::scene_id), ss_scene_id_no_step);
    };
    play(0);
    EXPECT_EQ(calls(res_step_scene), 1u);
    EXPECT_EQ(calls(res_run_model_pass), 4u);
    EXPECT_EQ(calls(res_draw_world_b), 4u);
    // Every pass runs its resident passes in this order, after the records.
    std::vector<uint32_t> order;
    for (uint32_t pc : h.call_sequence())
        if (pc == res_run_model_pass || pc == res_service_frame_b || pc == res_step_scene || pc == res_draw_world ||
            pc == res_draw_world_b || pc == res_run_effect_pass)
            order.push_back(pc);
    EXPECT_EQ(std::vector<uint32_t>(order.begin() + 5, order.begin() + 12),
              (std::vector<uint32_t>{res_run_model_pass, res_service_frame_b, res_step_scene, res_draw_world,
                                     res_draw_world_b, res_run_effect_pass, res_run_model_pass}));
}

// ---- the helpers ----

TEST_F(StreamRoot, DrawAreasAreTwoStripsOf384By180DrawnAtOffsetsZeroAnd256) {
    const uint32_t buf0 = gv_main + main_rec::buf, buf1 = buf0 + frame_buf_rec::size;
    h.write32(buf0 + draw_env_rec::ofs_x, 0x55555555);
    h.write32(buf1 + draw_env_rec::ofs_x, 0x55555555);
    h.set_reg(reg::s0, 0x70);
    h.set_reg(reg::s1, 0x71);
    h.call(kDrawAreas);
    const auto envs = h.calls_to(res_set_draw_env);
    ASSERT_EQ(envs.size(), 2u);
    EXPECT_EQ(std::vector<uint32_t>({envs[0].arg(0), envs[0].arg(1), envs[0].arg(2), envs[0].arg(3), envs[0].arg(4)}),
              (std::vector<uint32_t>{buf0, 0, 30, 384, 180}));
    EXPECT_EQ(std::vector<uint32_t>({envs[1].arg(0), envs[1].arg(1), envs[1].arg(2), envs[1].arg(3), envs[1].arg(4)}),
              (std::vector<uint32_t>{buf1, 0, 286, 384, 180}));
    EXPECT_EQ(h.read32(buf0 + draw_env_rec::ofs_x), 0u);
    EXPECT_EQ(h.read32(buf1 + draw_env_rec::ofs_x), 256u << 16);
    const auto offsets = h.writes_in(buf0, buf1 + 0x10);
    ASSERT_EQ(offsets.size(), 4u);
    EXPECT_EQ(offsets[0].addr, buf0 + draw_env_rec::ofs_y);
    EXPECT_EQ(offsets[1].addr, buf0 + draw_env_rec::ofs_x);
    EXPECT_EQ(offsets[2].addr, buf1 + draw_env_rec::ofs_x);
    EXPECT_EQ(offsets[3].addr, buf1 + draw_env_rec::ofs_y);
    EXPECT_EQ(h.reg(reg::s0), 0x70u);
    EXPECT_EQ(h.reg(reg::s1), 0x71u);
}

TEST_F(StreamRoot, TheScreenClearCoversVramThenWaitsForTheGpuAndABlank) {
    h.call(kClearScreen);
    ASSERT_EQ(frames->cleared.size(), 1u);
    EXPECT_EQ(frames->cleared[0], (std::vector<uint8_t>{0, 0, 0, 0, 0x80, 0x01, 0x00, 0x02}));
    const auto clear = h.calls_to(res_clear_vram_rect)[0];
    EXPECT_EQ(std::vector<uint32_t>({clear.arg(1), clear.arg(2), clear.arg(3)}), (std::vector<uint32_t>{0, 0, 0}));
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_clear_vram_rect, res_wait_gpu_idle, res_wait_vsync}));
    EXPECT_EQ(h.calls_to(res_wait_gpu_idle)[0].arg(0), 0u);
    EXPECT_EQ(waits, (std::vector<uint32_t>{0}));
}

TEST_F(StreamRoot, TheModelWorkBlockHoldsTheColourWordsThenTheElements) {
    struct Case {
        uint32_t elems, colors;
    };
    const Case cases[] = {{10, 3}, {0, 5}, {7, 0}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.elems << " " << c.colors);
        fresh();
        h.stand_in(
            kMaxima,
            [c](Host& host) {
                host.write32(host.arg(0), c.elems);
                host.write32(host.arg(1), c.colors);
            },
            "maxima");
        h.call(kWorkBlock);
        const auto maxima = h.calls_to(kMaxima)[0];
        EXPECT_EQ(maxima.arg(1), maxima.arg(0) + 4);
        ASSERT_EQ(h.calls_to(res_alloc).size(), 1u);
        EXPECT_EQ(h.calls_to(res_alloc)[0].arg(0), 4 * c.colors + 8 * c.elems);
        EXPECT_EQ(h.read32(gv_ss_work_colors), kHeap);
        EXPECT_EQ(h.read32(gv_ss_work_elems), kHeap + 4 * c.colors);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

}  // namespace
}  // namespace psxhost
