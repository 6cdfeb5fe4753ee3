// The stream scene root (0x80137248) run as a whole, over real frames: from its entry (the
// stream file looked up, the drawing areas, the ring, the scene data the resident program
// loaded, the captions, the stream started 5 sectors into its file) through frames whose
// records reach the real handlers, to its exit, for an ordinary index and for indexes 6
// (opcode 3 goes to the scaled camera) and 12 (the scene models' bits 16-19 kept and put
// back), ending by the end mark, descriptor 0's frame limit, a button or a first frame that
// never comes. Only the resident program is stood in (flow_fixture.h).
#include <gtest/gtest.h>

#include "flow_fixture.h"

namespace sstest {
namespace {

constexpr uint32_t kScaledCamera = ss_scaled_camera_handler;
constexpr uint32_t kRootData = 0x80170000;      // the scene data block the resident program loaded
constexpr uint32_t kCaptions = 0x80171000;      // main_rec.scene_captions
constexpr uint32_t kCaptionsAlt = 0x80172000;   // main_rec.scene_captions_alt
constexpr uint32_t kModelTable = 0x80173000;    // the table gv_scene_models names: 32-byte entries
constexpr uint32_t kModelWords = 0x80174000;    // the model words entry i's word +0 points to
constexpr uint32_t kModelCount = 3;
constexpr uint32_t kModelWord[kModelCount] = {0x12305678, 0xABCFFFFF, 0x00000001};

// A caption block: its entries (first, last, text) with the texts after them.
struct Caption {
    uint16_t first, last;
    std::string text;
};
std::vector<uint8_t> caption_block(const std::vector<Caption>& entries) {
    std::vector<uint8_t> b;
    add32(b, static_cast<int32_t>(entries.size()));
    uint32_t text_at = 4 + 8 * static_cast<uint32_t>(entries.size());
    for (const Caption& e : entries) {
        add16(b, e.first);
        add16(b, e.last);
        add16(b, static_cast<int32_t>(text_at));
        add16(b, static_cast<int32_t>(e.text.size()));
        text_at += static_cast<uint32_t>(e.text.size());
    }
    for (const Caption& e : entries) b.insert(b.end(), e.text.begin(), e.text.end());
    return b;
}
const std::vector<Caption> kCaptionA = {{0, 10, "AB\rCD\r"}, {11, 20, "\rXY"}};
const std::vector<Caption> kCaptionB = {{0, 0, "Q\r"}};

struct Case {
    const char* what;
    uint32_t index;
    uint32_t frames;                        // stream frames; the last carries the end mark
    uint32_t limit;                         // descriptor 0's frame limit
    std::map<uint32_t, uint32_t> pads;      // res_begin_frame number -> input_rec.held
    bool first_missing;
    uint32_t result;
    std::vector<int> walked, presented;     // stream frames
};

class StreamRootFlow : public FlowTest {
protected:
    static uint32_t stream_sector(uint32_t n) { return 6000 + 200 * n; }
    static uint32_t desc(uint32_t n) { return gv_ss_stream_descs + stream_desc_rec::size * n; }

    void set_up(const Case& c) {
        const std::string name = "STREAM" + std::to_string(c.index) + ".STR";
        h.write32(desc(c.index) + stream_desc_rec::file_ref, 0x100 + c.index);
        h.write32(desc(c.index) + stream_desc_rec::frame_limit, 1);   // read only in descriptor 0
        h.write32(gv_ss_stream_frame_limit, c.limit);
        drive->stream_refs[0x100 + c.index] = name;
        drive->add_stream_file(name, stream_sector(c.index), stream_of(c.frames, false));
        drive->ring_status.assign(64, 0);   // never behind enough to drop a frame
        if (c.first_missing) drive->withhold[0] = kNever;
        h.write32(scene_vram_rect_count, 6);
        data_part = scene_block(0x100);
        h.write_bytes(kRootData, data_part.data(), data_part.size());
        h.write32(gv_main + main_rec::scene_data, kRootData);
        const std::vector<uint8_t> a = caption_block(kCaptionA), b = caption_block(kCaptionB);
        h.write_bytes(kCaptions, a.data(), a.size());
        h.write_bytes(kCaptionsAlt, b.data(), b.size());
        h.write32(gv_main + main_rec::scene_captions, kCaptions);
        h.write32(gv_main + main_rec::scene_captions_alt, kCaptionsAlt);
        h.write32(gv_main + main_rec::instance_count, kModelCount);
        h.write32(gv_scene_models, kModelTable);
        for (uint32_t i = 0; i < kModelCount; ++i) {
            h.write32(kModelTable + 32 * i, kModelWords + 16 * i);
            h.write32(kModelWords + 16 * i, kModelWord[i]);
        }
        pads = c.pads;
        for (unsigned r = reg::s0; r <= reg::s7; ++r) h.set_reg(r, 0x5000 + r);
        h.set_reg(reg::fp, 0x5030);
    }
};

TEST_F(StreamRootFlow, EachIndexFromItsEntryToItsExit) {
    const Case cases[] = {
        {"an ordinary index to its end mark", 2, 5, 0, {}, false, 0, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}},
        {"index 6 to descriptor 0's frame limit", 6, 6, 3, {}, false, 1, {0, 1, 2}, {0, 1}},
        {"index 12 stopped by a button", 12, 6, 0, {{2, 0x0040}}, false, 1, {0, 1}, {0, 1}},
        {"index 1 whose first frame never comes", 1, 4, 0, {}, true, 1, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_up(c);
        const bool played = !c.first_missing;

        EXPECT_EQ(h.call(kStreamRoot, {c.index}), c.result);
        for (unsigned r = reg::s0; r <= reg::s7; ++r) EXPECT_EQ(h.reg(r), 0x5000 + r) << "s" << r - reg::s0;
        EXPECT_EQ(h.reg(reg::fp), 0x5030u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);

        // ---- start: the stream file, 5 sectors in; the ring of 40 sectors ----
        const uint32_t start = stream_sector(c.index) + ss_stream_start_skip;
        const auto pos = cd_pos_of(start);
        EXPECT_EQ(h.read_bytes(desc(c.index) + stream_desc_rec::file + cd_file_rec::pos, 3),
                  std::vector<uint8_t>(pos.begin(), pos.end()));
        EXPECT_EQ(drive->target, start);
        EXPECT_EQ(drive->stream_starts, std::vector<uint32_t>{ss_mode_base});
        EXPECT_EQ(drive->ring_sectors, ss_ring_default_sectors);
        EXPECT_EQ(gpu->draw_envs, (std::vector<EnvArea>{{ss_draw_env0, 0, 30, 384, 180}, {ss_draw_env1, 0, 286, 384, 180}}));
        EXPECT_EQ(h.read16(ss_draw_env1 + draw_env_rec::ofs_y), 256u);
        EXPECT_EQ(h.read32(gv_ss_handler_table + 4 * op_camera), c.index == 6 ? kScaledCamera : kCamera)
            << "index 6 sends opcode 3 to the scaled camera, for good";

        // ---- frames ----
        EXPECT_EQ(stream_frames_walked(), c.walked);
        EXPECT_EQ(stream_frames_presented(), c.presented);
        EXPECT_EQ(frames->presented.size(), c.presented.size()) << "no other frame";
        for (size_t i = 0; i < frames->presented.size(); ++i) {
            const FrameService::Frame& f = frames->presented[i];
            SCOPED_TRACE(testing::Message() << "presented frame " << i);
            EXPECT_EQ(prims_text(f.prims), stream_prims(static_cast<uint32_t>(c.presented[i]), f.buffer));
            EXPECT_TRUE(f.extra.empty()) << "the root draws no extra table";
            if (i > 0) {
                EXPECT_EQ(f.buffer, frames->presented[i - 1].buffer ^ 1);
            }
            psxhost::Recorded<ModelDraw> draws{"the models drawn in the frame"};
            for (const ModelDraw& d : models->draws)
                if (d.frame == i + 1) draws.push_back(d);
            ASSERT_EQ(draws.size(), 3u);
            EXPECT_EQ(draws[0].ot_entry, ot_of(f.buffer) + 16 * kStepA);
            EXPECT_EQ(draws[0].model, kRootData + kModelA);
            EXPECT_EQ(draws[1].ot_entry, ot_of(f.buffer));
            EXPECT_EQ(draws[1].model, kRootData + kModelB);
            EXPECT_EQ(draws[2].model, gv_ss_copy_arena);
        }
        EXPECT_EQ(models->draws.size(), 3 * c.walked.size());
        if (played) {
            EXPECT_EQ(h.read16(ss_draw_param_cfg_24), ss_stream_cfg_24) << "the root's render words in force while drawing";
            EXPECT_EQ(h.read16(ss_draw_param_cfg_28), ss_stream_cfg_28);
            ASSERT_FALSE(vram->cleared.empty());
            EXPECT_EQ(vram->cleared[0].w, 384);
            EXPECT_EQ(vram->cleared[0].h, 512);
            EXPECT_EQ(h.read32(gv_ss_vsync_wait), ss_root_vsync_wait);
        } else {
            EXPECT_TRUE(vram->cleared.empty());
        }
        if (played) {
            // The last camera record's view: the payload's (identity, z = 1000 + k) after the
            // camera matrix (identity); index 6's scaled camera first scales it by 328 / d.
            const int last = c.walked.back();
            const MatrixValue view = read_matrix(h, gv_view_matrix);
            const int16_t diagonal = c.index == 6 ? static_cast<int16_t>(0x148000 / (300 + last)) : 4096;
            EXPECT_EQ(std::vector<int16_t>(view.m, view.m + 9),
                      (std::vector<int16_t>{diagonal, 0, 0, 0, diagonal, 0, 0, 0, diagonal}));
            EXPECT_EQ(view.t[2], 1000 + last);
        }
        std::vector<uint32_t> distances;
        for (const CallRecord& d : h.calls_to(res_set_projection_distance)) distances.push_back(d.a[0]);
        std::vector<uint32_t> want_distances;
        for (int k : c.walked) want_distances.push_back(c.index == 6 ? 328 : 300 + static_cast<uint32_t>(k));
        want_distances.push_back(kProjDist);
        EXPECT_EQ(distances, want_distances) << "each camera record's, then the one put back";

        // ---- the captions: index 1, 3 and 8 take the second block ----
        const uint32_t block = c.index == 1 ? kCaptionsAlt : kCaptions;
        ASSERT_EQ(h.calls_to(kCaptionSetUp).size(), 1u);
        EXPECT_EQ(h.calls_to(kCaptionSetUp)[0].a[0], block);
        EXPECT_EQ(h.read32(gv_ss_caption_list), block + 4);
        if (c.index == 1) {
            EXPECT_EQ(h.read_string(block + 12, 4), "Q");
            EXPECT_EQ(h.read16(block + 4 + caption_rec::lines), 2u);
        } else {
            EXPECT_EQ(h.read_bytes(block + 20, 9), (std::vector<uint8_t>{'A', 'B', 0, 'C', 'D', 0, 13, 'X', 'Y'}))
                << "a break after a letter ends a line, one at the start stays";
            EXPECT_EQ(h.read16(block + 4 + caption_rec::lines), 3u);
            EXPECT_EQ(h.read16(block + 12 + caption_rec::lines), 1u);
        }
        std::vector<uint16_t> palette;
        for (uint32_t i = 0; i < 32; ++i) palette.push_back((i < 16 && i % 4 == 0) || (i >= 16 && i < 20) ? 0 : ss_caption_ink);
        EXPECT_EQ(vram_of(kPaletteRect), palette) << "the caption palette stays after the root";
        std::vector<uint16_t> saved;
        for (uint32_t i = 0; i < 32; ++i) saved.push_back(static_cast<uint16_t>(h.read16(gv_ss_palette_save + 2 * i)));
        EXPECT_EQ(saved, start_pixels(kPaletteRect)) << "what the rectangle held before";

        // ---- the exit: words and blocks given back, the last picture shown ----
        ASSERT_EQ(h.calls_to(kRootExit).size(), 1u);
        uint32_t nibbles = 0;
        for (const CallRecord& a : h.calls_to(res_alloc))
            if (a.a[0] == kModelCount) nibbles = a.v0;
        EXPECT_EQ(h.calls_to(kRootExit)[0].a[1], nibbles) << "index 12's block of one byte per model, else 0";
        EXPECT_EQ(nibbles != 0, c.index == 12);
        for (uint32_t i = 0; i < kModelCount; ++i) {
            EXPECT_EQ(h.read32(kModelWords + 16 * i), kModelWord[i]) << "model word " << i;
            const auto w = h.writes_in(kModelWords + 16 * i, kModelWords + 16 * i + 4);
            ASSERT_EQ(w.size(), c.index == 12 ? 2u : 0u);
            if (c.index == 12) {
                EXPECT_EQ(w[0].value, kModelWord[i] | ss_model_nibble_bits) << "set for the stream";
            }
        }
        EXPECT_TRUE(heap->live().empty()) << "ring, scene data, nibble block";
        // Every frame handed out is released but the last: the one the end path or the
        // frame limit leaves, or the next one fetched before the button.
        std::vector<uint32_t> freed = drive->handed;
        if (!freed.empty()) freed.pop_back();
        EXPECT_EQ(drive->freed, freed);
        EXPECT_EQ(h.read32(gv_ss_stream_ring), 0u);
        EXPECT_FALSE(drive->streaming);
        EXPECT_EQ(drive->stream_ends, 1u);
        EXPECT_EQ(drive->issued().back(), cd_cmd_pause);
        const std::vector<uint8_t> render = h.read_bytes(cfg(0x24), 12);
        std::vector<uint8_t> want_render(render_before.begin() + 8, render_before.end());
        if (played) {
            const uint32_t w28 = h.read32(cfg(0x28));
            EXPECT_EQ(w28, static_cast<uint32_t>(want_render[4] | want_render[5] << 8 | want_render[6] << 16 | want_render[7] << 24));
            const uint32_t w2c = w28 * 4 + 1024;
            for (unsigned i = 0; i < 4; ++i) want_render[8 + i] = static_cast<uint8_t>(w2c >> (8 * i));
        }
        EXPECT_EQ(render, want_render) << "+0x24 and +0x28 put back, +0x2C from +0x28; untouched without a first frame";
        const std::vector<uint8_t> colour = h.read_bytes(cfg(0x20), 4);
        EXPECT_EQ(colour, played ? std::vector<uint8_t>(kSceneColour, kSceneColour + 4)
                                 : std::vector<uint8_t>(render_before.begin() + 4, render_before.begin() + 8))
            << "the scene colour of the first frame's record stays";
        EXPECT_EQ(h.calls_to(res_set_projection_distance).back().a[0], kProjDist);
        EXPECT_EQ(frames->screens, 1u);
        const auto disp = h.calls_to(res_put_disp_env);
        ASSERT_FALSE(disp.empty());
        const uint64_t exit_seq = h.calls_to(kRootExit)[0].seq;
        std::vector<uint32_t> after_exit;
        for (const CallRecord& r : h.calls())
            if (r.seq > exit_seq && r.pc == res_service_frame) after_exit.push_back(r.pc);
        if (c.result == 0) {
            // The end path presents and draws the last frame, flips the buffer, and the exit
            // installs the flipped buffer's environments; res_service_frame follows the exit.
            EXPECT_EQ(disp.back().a[0], ss_frame_field(frames->presented.back().buffer ^ 1, frame_buf_rec::disp_env));
            EXPECT_EQ(after_exit.size(), 1u);
        } else {
            EXPECT_TRUE(after_exit.empty());
        }

        fresh();
    }
}

// The root and the scene player share the overlay's data while it stays loaded: after the
// root has played index 6, opcode 3 of the player's streams goes to the scaled camera too;
// the ring the root's exit freed is allocated anew; and the palette the root's caption
// set-up replaced comes back with the player's teardown, which loads what the root saved.
TEST_F(StreamRootFlow, ThePlayerAfterTheRootOfIndexSix) {
    set_up({"index 6", 6, 3, 0, {}, false, 0, {0, 1, 2}, {0, 1, 2}});
    EXPECT_EQ(h.call(kStreamRoot, {6}), 0u);
    const size_t root_calls = h.calls().size();
    ASSERT_EQ(h.read32(gv_ss_handler_table + 4 * op_camera), kScaledCamera);
    EXPECT_EQ(h.read32(gv_ss_stream_ring), 0u);

    add_scene(2, {.frames = 3});
    h.write16(gv_main + main_rec::menu_sel, 2);
    EXPECT_EQ(h.call(kSceneEntry), 0u);
    EXPECT_EQ(h.read16(gv_main + main_rec::game_mode), kCaseBlocks[2].mode);
    std::vector<uint32_t> distances, rings;
    for (size_t i = root_calls; i < h.calls().size(); ++i) {
        const CallRecord& r = h.calls()[i];
        if (r.pc == res_set_projection_distance) distances.push_back(r.a[0]);
        if (r.pc == res_alloc && r.a[0] == 4 * kSectorBytes) rings.push_back(r.v0);
    }
    EXPECT_EQ(distances, (std::vector<uint32_t>{328, 328, 328, 328, kProjDist}))
        << "the display's, the scaled camera's for each frame, the one put back";
    EXPECT_EQ(rings.size(), 1u) << "a ring of the scene's 4 sectors";
    EXPECT_EQ(stream_frames_walked(), (std::vector<int>{0, 1, 2, 0, 1, 2}));
    EXPECT_EQ(vram_of(kPaletteRect), start_pixels(kPaletteRect)) << "the root's saved palette put back";
}

}  // namespace
}  // namespace sstest
