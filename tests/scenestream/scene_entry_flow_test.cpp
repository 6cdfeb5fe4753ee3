// The scene entry (0x80137AC0) run as a whole, over real frames: for every selector the
// scene player sets the scene up from its files (the data file's header, install and data
// parts read sector by sector through the module's own disc reader, the scene data built,
// the opening transition of a letterbox scene, the display set up), plays the stream
// through the real record handlers until one of its ends (end mark, frame limit, button,
// a first or a later frame that never comes), tears the scene down with its closing fade
// and gives the screen back; then the entry reloads archive entry 12 and writes the game
// mode of the selector's case block. Only the resident program is stood in (flow_fixture.h).
#include <gtest/gtest.h>

#include "flow_fixture.h"

namespace sstest {
namespace {

constexpr uint32_t kReader = ss_sector_ready;
constexpr uint32_t kArena = gv_ss_copy_arena;

struct Case {
    const char* what;
    uint32_t selector;
    Scene scene;
    uint32_t held;                           // input_rec.held when the entry starts
    std::map<uint32_t, uint32_t> pads;       // res_begin_frame number -> input_rec.held
    uint32_t reason, result;                 // the teardown's a0, the player's v0
    std::vector<int> walked, presented;      // stream frames
    uint32_t fade_frames;
    uint32_t blend;                          // the fade's semi-transparency mode
};

class SceneEntryFlow : public FlowTest {
protected:
    // The presented frames whose picture `pick` accepts, in order.
    psxhost::Recorded<FrameService::Frame> presented_where(bool (*pick)(const StreamPicture&)) const {
        psxhost::Recorded<FrameService::Frame> out{"the frames presented that show the picture asked for"};
        for (const FrameService::Frame& f : frames->presented) {
            if (pick(picture_of(f))) out.push_back(f);
        }
        return out;
    }

};

TEST_F(SceneEntryFlow, EverySceneFromItsFilesToTheModeOfItsCaseBlock) {
    const Case cases[] = {
        {"end mark of a letterbox scene", 0, {.flags = scene_letterbox, .install = 100}, 0, {}, 0, 0,
         {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4}, 64, 1},
        {"frame limit", 1, {.vsync = 1, .fade_kind = 1, .limit = 3}, 0, {}, 0, 1, {0, 1, 2}, {0, 1}, 0, 2},
        {"start pressed", 2, {.fade_kind = 2}, 0, {{2, 0x0800}}, 1, 1, {0, 1, 2}, {0, 1}, 1, 0},
        {"the first frame never comes", 3, {.fade_kind = 3, .frames = 4, .missing = 0}, 0, {}, 2, 1, {}, {},
         64, 1},
        {"a later frame never comes", 4, {.fade_kind = 4, .missing = 2}, 0, {}, 1, 1, {0, 1}, {0}, 64, 2},
        {"a lagging double-speed scene with audio drops a frame", 5,
         {.ring = 0, .fade_kind = 5, .flags = scene_double_speed | scene_audio, .frames = 10, .data = 3000}, 0, {}, 0, 0,
         {0, 1, 2, 3, 5, 6, 7, 8, 9}, {0, 1, 2, 3, 5, 6, 7, 8}, 1, 0},
        {"scene 6 plays its closing disc range until a button is held", 6, {.fade_kind = 6, .frames = 4}, 0,
         {{6, 0x0001}}, 0, 0, {0, 1, 2, 3}, {0, 1, 2}, 0, 1},
        {"start held from the beginning", 7, {.vsync = 0, .fade_kind = 7, .flags = scene_clear}, 0x0800, {}, 1, 1, {0, 1},
         {0}, 64, 2},
        {"a limit of one frame, fade kind past the table", 8, {.fade_kind = 9, .flags = scene_letterbox, .limit = 1}, 0,
         {}, 0, 1, {0}, {}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Scene& sc = c.scene;
        add_scene(c.selector, sc);
        h.write16(gv_main + main_rec::menu_sel, c.selector);
        h.write32(kHeld, c.held);
        pads = c.pads;
        const bool letterbox = (sc.flags & scene_letterbox) != 0;

        EXPECT_EQ(h.call(kSceneEntry), 0u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);

        // ---- files: the data file's parts through the module's reader, the stream file's position ----
        EXPECT_EQ(drive->lookups, (std::vector<std::string>{"SCENE" + std::to_string(c.selector) + ".DAT",
                                                            "SCENE" + std::to_string(c.selector) + ".STR"}));
        const uint32_t install_sectors = (sc.install + 2047) / 2048, data_sectors = (sc.data + 2047) / 2048;
        EXPECT_EQ(h.calls_to(kReadStart).size(), sc.install ? 3u : 2u);
        EXPECT_EQ(h.calls_to(kReader).size(), 1 + install_sectors + data_sectors) << "one call per sector read";
        for (const SectorDelivery& d : drive->deliveries) {
            if (d.routine == kReader) {
                EXPECT_LT(d.sector - data_sector(c.selector), 1 + install_sectors + data_sectors);
            }
        }
        std::vector<uint8_t> bound = data_part;   // binding a kind-2 model sets its +8 to its colour count
        bound[kModelA + scene_model_hdr::color_count] = kColorsA;
        bound[kModelB + scene_model_hdr::color_count] = kColorsB;
        EXPECT_EQ(h.read_bytes(ss_scene_data_buf, data_part.size()), bound) << "the scene data part";
        EXPECT_EQ(installed, install_part);
        EXPECT_EQ(h.calls_to(res_install_data).size(), sc.install ? 1u : 0u);
        EXPECT_EQ(h.read32(desc(c.selector) + scene_desc_rec::hdr_word), 0xC0DE0000 + c.selector);
        EXPECT_EQ(h.read32(desc(c.selector) + scene_desc_rec::flags), sc.flags);
        EXPECT_EQ(h.read32(desc(c.selector) + scene_desc_rec::frame_limit), sc.limit);
        const uint32_t start = stream_sector(c.selector) + ss_stream_start_skip;
        const auto pos = cd_pos_of(start);
        EXPECT_EQ(h.read_bytes(desc(c.selector) + scene_desc_rec::stream_pos, 3), std::vector<uint8_t>(pos.begin(), pos.end()))
            << "the stream's position, moved 5 sectors on";

        // ---- set-up: the stream read's mode, the ring, the display ----
        uint32_t mode = (sc.flags & scene_double_speed) ? ss_mode_double : ss_mode_base;
        if (sc.flags & scene_audio) mode |= ss_mode_audio;
        EXPECT_EQ(drive->stream_starts, std::vector<uint32_t>{mode});
        EXPECT_EQ(drive->filter, (std::array<uint8_t, 2>{1, 0})) << "the teardown leaves channel 0";
        EXPECT_EQ(drive->ring_sectors, sc.ring ? sc.ring : ss_ring_default_sectors);
        const int16_t top = letterbox ? 30 : 0, height = letterbox ? 180 : 240;
        EXPECT_EQ(std::vector<EnvArea>(gpu->draw_envs.begin(), gpu->draw_envs.begin() + 2),
                  (std::vector<EnvArea>{{ss_draw_env0, 0, top, 384, height}, {ss_draw_env1, 0, int16_t(256 + top), 384, height}}));
        EXPECT_EQ(gpu->disp_envs, (std::vector<EnvArea>{{ss_disp_env0, 0, 256, 384, 240}, {ss_disp_env1, 0, 0, 384, 240}}));
        EXPECT_EQ(h.calls_to(res_set_display_enabled).size(), c.walked.empty() ? 0u : 1u)
            << "the display stays off without a first frame";

        // ---- the frames: the opening transition, the stream, the closing fade ----
        const auto transition = presented_where([](const StreamPicture& p) { return p.transition >= 0; });
        const auto stream = presented_where([](const StreamPicture& p) { return p.frame >= 0; });
        const auto fade = presented_where([](const StreamPicture& p) { return p.fade >= 0; });
        EXPECT_EQ(frames->presented.size(), transition.size() + stream.size() + fade.size()) << "no other frame";
        ASSERT_EQ(transition.size(), letterbox ? 64u : 0u);
        for (size_t i = 0; i < transition.size(); ++i) EXPECT_EQ(picture_of(transition[i]).transition, static_cast<int>(4 * i));
        EXPECT_EQ(stream_frames_walked(), c.walked);
        EXPECT_EQ(stream_frames_presented(), c.presented);
        for (size_t i = 0; i < stream.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "stream frame " << c.presented[i]);
            const FrameService::Frame& f = stream[i];
            const StreamPicture p = picture_of(f);
            const uint32_t count = static_cast<uint32_t>(i + 1);   // main_rec.frame_count while it was walked
            EXPECT_EQ(prims_text(f.prims), stream_prims(static_cast<uint32_t>(c.presented[i]), f.buffer));
            EXPECT_EQ(p.marker, static_cast<int>(count)) << "the extra table is drawn with its frame";
            const uint32_t prev = i == 0 ? (transition.empty() ? f.buffer ^ 1 : transition.back().buffer) : stream[i - 1].buffer;
            EXPECT_EQ(f.buffer, prev ^ 1) << "every frame builds into the other buffer";
            psxhost::Recorded<ModelDraw> draws{"the models drawn in the frame"};
            for (const ModelDraw& d : models->draws)
                if (d.frame == count) draws.push_back(d);
            ASSERT_EQ(draws.size(), 3u);
            const uint32_t ot = ot_of(f.buffer);
            EXPECT_EQ(draws[0].ot_entry, ot + 16 * kStepA);
            EXPECT_EQ(draws[0].model, ss_scene_data_buf + kModelA);
            EXPECT_EQ(draws[1].ot_entry, ot);
            EXPECT_EQ(draws[1].model, ss_scene_data_buf + kModelB);
            EXPECT_EQ(draws[2].ot_entry, ot + 16 * kStepA);
            EXPECT_EQ(draws[2].model, kArena) << "the shared instance draws its own copy";
        }
        EXPECT_EQ(models->draws.size(), 3 * c.walked.size());
        std::vector<uint32_t> distances;
        for (const CallRecord& d : h.calls_to(res_set_projection_distance)) distances.push_back(d.a[0]);
        std::vector<uint32_t> want_distances{328};
        for (int k : c.walked) want_distances.push_back(300 + static_cast<uint32_t>(k));
        want_distances.push_back(kProjDist);
        EXPECT_EQ(distances, want_distances) << "the display's, each camera record's, the one put back";

        const auto teardown = h.calls_to(kTeardown);
        ASSERT_EQ(teardown.size(), 1u);
        EXPECT_EQ(teardown[0].a[0], c.reason);
        ASSERT_EQ(h.calls_to(kScenePlayer).size(), 1u);
        EXPECT_EQ(h.calls_to(kScenePlayer)[0].v0, c.result);
        ASSERT_EQ(fade.size(), c.fade_frames);
        for (size_t i = 0; i < fade.size(); ++i) {
            const StreamPicture p = picture_of(fade[i]);
            EXPECT_EQ(fade[i].prims.size(), 2u) << "the fade rectangle and its draw mode alone";
            EXPECT_EQ(p.fade, static_cast<int>(4 * i));
            EXPECT_EQ(p.fade_mode, c.blend << 5);
            if (i > 0) {
                EXPECT_EQ(fade[i].buffer, fade[i - 1].buffer ^ 1);
            }
        }
        const uint8_t clear = c.blend == 0 && c.fade_frames != 0 ? 0 : 1;
        EXPECT_EQ(h.read8(ss_clear_flag0), clear);
        EXPECT_EQ(h.read8(ss_clear_flag1), clear);
        EXPECT_EQ(std::vector<EnvArea>(gpu->draw_envs.end() - 2, gpu->draw_envs.end()),
                  (std::vector<EnvArea>{{ss_draw_env0, 0, 0, 384, 240}, {ss_draw_env1, 0, 256, 384, 240}}))
            << "the fade leaves both drawing areas whole";

        // Every frame handed out is released, dropped ones too, but for the last walked frame
        // of an end by the end mark or the frame limit.
        std::vector<uint32_t> freed = drive->handed;
        if (c.reason == 0 && !freed.empty()) freed.pop_back();
        EXPECT_EQ(drive->freed, freed);

        // ---- the disc after the scene ----
        EXPECT_FALSE(drive->streaming);
        EXPECT_FALSE(drive->reading);
        EXPECT_EQ(drive->stream_ends, 1u);
        const auto sections = h.calls_to(kAudioSectionLoop);
        ASSERT_EQ(sections.size(), c.selector == ss_closing_scene && c.reason == 0 ? 1u : 0u);
        if (!sections.empty()) {
            // The closing range: 00:25:33 to 02:42:33 past scene 6's stream position.
            EXPECT_EQ(sections[0].a[2], 1u);
            EXPECT_EQ(sections[0].a[3], 0u);
            std::vector<uint32_t> positions;
            for (const CallRecord& p : h.calls_to(res_cd_int_to_pos)) positions.push_back(p.a[0]);
            EXPECT_EQ(std::count(positions.begin(), positions.end(), start + 1758), 1);
            EXPECT_EQ(std::count(positions.begin(), positions.end(), start + 12033), 1);
            EXPECT_EQ(drive->count(cd_cmd_get_pos), 3u) << "one pass per frame start until the button";
        }

        // ---- the screen state, blocks and VRAM given back ----
        EXPECT_EQ(h.interrupt_routine(), kPrevCallback);
        const auto callbacks = h.calls_to(kPrevCallback);
        ASSERT_FALSE(callbacks.empty());
        const uint64_t removed = h.calls_to(kScreenSave)[0].seq, back = h.calls_to(res_set_vsync_callback).back().seq;
        for (const CallRecord& cb : callbacks) EXPECT_TRUE(cb.seq < removed || cb.seq > back) << "no callback during the scene";
        EXPECT_GT(callbacks.back().seq, back) << "the callback runs again after the scene";
        EXPECT_EQ(h.read32(ss_packet_area0), ss_std_packets0);
        EXPECT_EQ(h.read32(ss_packet_area1), ss_std_packets1);
        EXPECT_EQ(h.read_bytes(cfg(0x1C), 0x14), render_before) << "the render words put back";
        for (const auto& r : kVramRects) EXPECT_EQ(vram_of(r), start_pixels(r)) << "VRAM rectangle at " << r[0] << ", " << r[1];
        EXPECT_EQ(vram->at(200, 100), vram->at(200, 356)) << "outside the rectangles the display areas hold one picture";
        std::vector<uint16_t> palette;
        for (uint32_t i = 0; i < 32; ++i) palette.push_back(static_cast<uint16_t>(0x7000 + i));
        EXPECT_EQ(vram_of(kPaletteRect), palette) << "the saved palette, as the image holds it";
        EXPECT_EQ(h.read32(gv_ss_stream_ring), 0u);
        const auto live = heap->live();
        const bool released = !c.walked.empty() && c.walked.back() + 1 == static_cast<int>(sc.frames);
        ASSERT_EQ(live.size(), released ? 0u : 1u) << "all but the model work block, which the last record gives back";
        if (!released) {
            EXPECT_EQ(live[0].size, kWorkBlockSize);
            EXPECT_EQ(live[0].addr, h.read32(gv_ss_work_colors));
        }

        // ---- the next mode ----
        const CaseBlock& b = kCaseBlocks[c.selector];
        EXPECT_EQ(h.read16(gv_main + main_rec::game_mode), b.mode);
        EXPECT_EQ(h.read16(gv_main + main_rec::scene_id), b.scene < 0 ? kOldScene : static_cast<uint32_t>(b.scene));
        EXPECT_EQ(h.read16(gv_main + main_rec::menu_sel), c.selector);
        ASSERT_EQ(h.calls_to(res_set_mode_option).size(), b.option < 0 ? 0u : 1u);
        if (b.option >= 0) {
            EXPECT_EQ(h.calls_to(res_set_mode_option)[0].a[0], static_cast<uint32_t>(b.option));
        }
        ASSERT_EQ(h.calls_to(res_set_status).size(), b.status ? 1u : 0u);
        std::vector<uint32_t> entries;
        for (const LoadService::Load& l : loader->loads) entries.push_back(l.entry);
        std::vector<uint32_t> want_entries{12};
        if (b.scene == 78 || b.scene == 86) want_entries.push_back(static_cast<uint32_t>(b.scene));
        EXPECT_EQ(entries, want_entries);
        for (const LoadService::Load& l : loader->loads) EXPECT_EQ(l.polls, 2u) << "each load waited for";
        EXPECT_GT(h.calls_to(res_start_entry_load)[0].seq, back) << "entry 12 after the scene";

        fresh();
    }
}

}  // namespace
}  // namespace sstest
