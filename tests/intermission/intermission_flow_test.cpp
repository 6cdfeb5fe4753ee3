// The intermission screen from the root's entry to its exit over real frames: every routine
// of the intermission module runs as translated (root, update, script interpreter, text,
// VRAM copies, camera, model slots, variant object, scan-line overlay), the resident program
// is the host library's stand-ins (frames and presentation, vertical blanks, the loader
// with the variant's data file, heap, primitive builders, 3D, model, text, audio and item
// services) and the overlay's data is laid out as the image holds it. Two variants: one
// whose script loops until a button ends the screen, and variant 7, whose script ends on
// its end marker.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "guest/intermission/records.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/audio_services.h"
#include "host/resident/file_load.h"
#include "host/testing/gpu_packets.h"
#include "host/resident/gpu_setup.h"
#include "host/testing/guest_data.h"
#include "host/resident/heap.h"
#include "host/resident/item_start.h"
#include "host/resident/model_draw_services.h"
#include "host/testing/pad_script.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"
#include "host/resident/runtime_services.h"
#include "host/resident/scene_body_services.h"
#include "host/resident/scene_draw_services.h"
#include "host/resident/text_services.h"
#include "data_file.h"
#include "root_fixture.h"

namespace {

using namespace imtest;
using namespace psxhost;

// The scene ids the two runs start from, and the blocks the table gives them.
constexpr uint32_t kSceneButton = 40;    // table word 38: entry 92, variant 2
constexpr uint32_t kSceneScript = 45;    // table word 43: entry 97, variant 7
constexpr const char* kName = "\\VISUAL\\INTERM__X.BIN;1";
constexpr uint32_t kLoadPolls = 20;      // polls a load answers 0 before it is over
constexpr uint32_t kArea[2] = {0x80160000, 0x80170000};
constexpr uint32_t kTimer = 100;         // the image's glitch timer

// Script words.
constexpr uint32_t show = inter_cmd_show_item, hide = inter_cmd_hide_item, slot_flags = inter_cmd_slot_flags,
                   slot_anim = inter_cmd_slot_anim, slot_next = inter_cmd_slot_next_anim, slot_dir = inter_cmd_slot_dir,
                   table = inter_cmd_table, strip = inter_cmd_strip, request = inter_cmd_variant_request,
                   clock_start = inter_cmd_clock_start, clock_wait = inter_cmd_clock_wait, set_wait = inter_cmd_set_wait,
                   wait = inter_cmd_wait, mark = inter_cmd_mark, loop = inter_cmd_loop, end = inter_script_end;

// Every variant but 7: three items shown, slot 0 animated and moved, the camera eased, a
// strip copied, the variant request, then the cue clock; afterwards it loops for ever.
const std::vector<uint32_t> kScriptLoop = {
    show, 0, show, 1, show, 2,
    slot_flags | 0, 1, slot_anim | 0, 1, slot_next | 0, 2,
    slot_dir | 0, 4096, 0, 0, 4,
    table | 0, 10, 20, 30, 5,              // slot 0's position
    table | 7, 0, 0, 0xF060, 8,            // eye ease to (0, 0, -4000)
    table | 8, 0, 50, 0, 8,                // target ease
    strip, 1, request,
    clock_start, set_wait, 20, wait,
    hide, 1, clock_wait, show, 1,
    mark, set_wait, 5, wait, loop};
// Variant 7: the sprite item and slot 1, the cue clock, then the end marker.
const std::vector<uint32_t> kScriptEnd = {show, 0, show, 2, slot_flags | 1, 1, clock_start, clock_wait, end};

constexpr uint32_t kItems = 3;
constexpr int16_t kItemX[2] = {40, 60}, kItemY[2] = {180, 200};

class IntermissionFlow : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/intermission.so");
        install_vsync_services(h);
        frames = install_frame_services(h);
        frames->areas_from_buffers = true;
        frames->packet_area_size = 0x10000;
        loader = install_load_services(h);
        loader->polls_while_loading = kLoadPolls;
        install_heap(h);
        gpu = install_gpu_setup(h);
        install_3d_services(h);
        install_scene_math_services(h);
        install_runtime_services(h);
        install_model_services(h);
        scene = install_scene_draw_services(h);
        models = install_model_draw_services(h);
        text = install_text_services(h);
        audio = install_audio_services(h);
        items = install_item_start(h);
        frames->on_begin = [this](Host& host) { frame_begun(host); };

        for (uint32_t b : {0u, 1u}) h.write32(draw_env(b) + frame_buf_rec::packet_area, kArea[b]);
        h.write32(buf_index, 0);
        lay_overlay();
        DataFile file;
        file.instances = {{1, 5, 100, 0, 200}, {2, 6, 0xFF9C, 0, 300}};
        file.cues = {30, 80};
        file.lay(h);
        data_image = h.read_bytes(gv_inter_data, 0x400);
        h.fill(gv_inter_data, 0x400, 0);             // the file is not there until its load is over
    }

    // The overlay's data as its image holds it.
    void lay_overlay() {
        image_words(h);
        const int16_t rect[4] = {0, 0, 384, 512};
        h.write_bytes(gv_inter_clear_rect, rect, sizeof rect);
        for (uint32_t k = 0; k < inter_variant_table_words; ++k) h.write32(gv_inter_variant_table + 4 * k, block_95);
        h.write32(gv_inter_variant_table + 4 * (kSceneButton - 2), block_92);
        h.write32(gv_inter_variant_table + 4 * (kSceneScript - 2), block_97);
        const uint32_t handlers[20] = {inter_handler_slot_pos, inter_handler_slot_pos, inter_handler_slot_pos,
                                       inter_handler_slot_pos, inter_handler_slot_pos, inter_handler_eye,
                                       inter_handler_look_at, inter_handler_eye_ease, inter_handler_look_ease};
        for (uint32_t k = 0; k < inter_command_table_words; ++k)
            h.write32(gv_inter_command_table + 4 * k, k < 9 ? handlers[k] : inter_handler_look_ease);
        h.write_string(gv_inter_file_name, kName);
        GuestData s1(h, gv_inter_script);
        for (uint32_t w : kScriptLoop) s1.u16(w);
        GuestData s2(h, gv_inter_script_v7);
        for (uint32_t w : kScriptEnd) s2.u16(w);
        GuestData(h, gv_inter_strings).str("HI").str("WORLD");
        // Two items in front of the load flag; the third entry is made of the load flag,
        // the wait counter and the widths of codes 0..3 (kind 2: the object), the fourth
        // ends the list with the width of code 11.
        GuestData items_data(h, gv_inter_text_items);
        for (uint32_t n = 0; n < 2; ++n) items_data.s16(kItemX[n]).s16(kItemY[n]).u16(static_cast<uint16_t>(n)).s8(static_cast<int8_t>(n)).s8(0);
        for (uint32_t c = 0; c < 256; ++c) h.write8(gv_inter_glyph_widths + c, 16);
        h.write8(gv_inter_glyph_widths + 0, 0);
        h.write8(gv_inter_glyph_widths + 1, 0);
        h.write8(gv_inter_glyph_widths + 2, inter_text_object);
        h.write8(gv_inter_glyph_widths + 3, 0);
        h.write8(gv_inter_glyph_widths + 11, 0x80);
        h.write32(gv_inter_glitch_timer, kTimer);
        h.write32(R(inter_rec::loop_ptr), 0);
        h.write32(R(inter_rec::wait), 0);
        h.write32(R(inter_rec::clock_flags), 0);
        h.write32(R(inter_rec::clock), 0);
    }

    // At every frame start: the pads, and the previous frame's sprite text (linked into the
    // extra table of the buffer it was built in).
    void frame_begun(Host& host) {
        if (pads) pads->apply_next();
        const uint32_t previous = host.read32(buf_index) ^ 1;
        if (host.read32(frame_count) > 0) glyphs.push_back(walk_ot(host, extra_ot(previous), 1));
    }

    // The frame (counted from 1) in which a call was made.
    uint32_t frame_of(const CallRecord& c) const {
        uint32_t n = 0;
        for (const CallRecord& b : h.calls_to(res_begin_frame))
            if (b.seq < c.seq) ++n;
        return n;
    }
    // Every call to pc, by frame.
    std::map<uint32_t, uint32_t> per_frame(uint32_t pc) const {
        std::map<uint32_t, uint32_t> out;
        for (const CallRecord& c : h.calls_to(pc)) ++out[frame_of(c)];
        return out;
    }
    void give_file(const std::string& name) { loader->files[name] = {gv_inter_data, data_image}; }
    static psxhost::Recorded<GpuPrim> of_kind(const std::vector<GpuPrim>& prims, uint8_t code) {
        psxhost::Recorded<GpuPrim> out{psxhost::selection_name("the GP0 commands of code", code)};
        for (const GpuPrim& p : prims)
            if (p.code == code) out.push_back(p);
        return out;
    }

    std::shared_ptr<FrameService> frames;
    std::shared_ptr<LoadService> loader;
    std::shared_ptr<GpuSetupService> gpu;
    std::shared_ptr<SceneDrawService> scene;
    std::shared_ptr<ModelDrawService> models;
    std::shared_ptr<TextService> text;
    std::shared_ptr<AudioService> audio;
    std::shared_ptr<ItemStartService> items;
    std::unique_ptr<PadScript> pads;
    std::vector<uint8_t> data_image;
    // sprite text of frame n at [n - 1]
    psxhost::Recorded<psxhost::Recorded<GpuPrim>> glyphs{"the sprite texts of the frames"};
};

// Frames of the screen: the set-up comes in frame 61 (the load is over after 21 polls);
// frame 61 takes the picture for the opening transition, frames 62..72 draw it (c 0..10),
// the root moves to the running screen after frame 72.
constexpr uint32_t kSetUpFrame = 61, kFirstRunning = 73;

TEST_F(IntermissionFlow, VariantEndingOnAButton) {
    constexpr uint32_t kPress = 200;                   // frame whose input has the new press
    std::vector<PadFrame> input(kPress - 1, idle());
    input.push_back(press(button_start));
    pads = std::make_unique<PadScript>(h, input, PadScript::Apply::Manual);
    give_file("\\VISUAL\\INTERM__0");
    h.write16(scene_id, kSceneButton);
    h.set_step_limit(20000000);

    EXPECT_EQ(h.call(root), 0u);

    // The variant, its data file and the exit load.
    EXPECT_EQ(h.read16(scene_id), 92u);
    EXPECT_EQ(h.read16(game_mode), 17u);
    EXPECT_EQ(h.read32(R(inter_rec::variant)), 2u);
    ASSERT_EQ(loader->loads.size(), 2u);
    EXPECT_EQ(loader->file_names(), std::vector<std::string>{"\\VISUAL\\INTERM__0"});
    EXPECT_EQ(loader->loads[0].polls, kLoadPolls + 1);
    EXPECT_EQ(loader->loads[1].kind, 1u);
    EXPECT_EQ(loader->loads[1].entry, 92u);
    EXPECT_EQ(loader->loads[1].polls, kLoadPolls + 1);
    EXPECT_EQ(loader->loads[1].services, kLoadPolls);
    EXPECT_EQ(loader->ends, 1u);
    EXPECT_EQ(audio->inits, 1u);
    EXPECT_EQ(audio->stops, std::vector<uint32_t>{1});

    // Phase 0 polls each frame until the file is there; the set-up in frame 61.
    ASSERT_EQ(models->resets.size(), 1u);
    EXPECT_EQ(frame_of(h.calls_to(res_reset_scene)[0]), kSetUpFrame);
    EXPECT_EQ(frame_of(h.calls_to(res_audio_init)[0]), kLoadPolls + 1);
    EXPECT_EQ(h.read32(gv_main + main_rec::instance_count), 2u);
    EXPECT_EQ(h.calls_to(res_bind_instance_model).size(), 2u);
    EXPECT_EQ(models->binds.size(), 2u);

    // The closing transition starts in the frame of the press; eleven frames, then the exit.
    const uint32_t total = kPress + 11;
    EXPECT_EQ(frames->presented.size(), total);
    EXPECT_EQ(audio->played, (std::vector<uint32_t>{172, 173}));
    EXPECT_EQ(frame_of(h.calls_to(res_play_sound)[0]), kSetUpFrame);
    EXPECT_EQ(frame_of(h.calls_to(res_play_sound)[1]), kPress);

    // Presentation: frame 61 takes buffer b for the opening hold (with the drawing-state
    // primitive), the running frames show what they draw, the press frame takes a buffer for
    // the closing hold.
    const auto disp = h.calls_to(res_put_disp_env);
    const auto draw = h.calls_to(res_put_draw_env);
    ASSERT_EQ(disp.size(), total);
    ASSERT_EQ(draw.size(), total);
    EXPECT_EQ(h.calls_to(flag_prim).size(), 1u);
    const uint32_t open_held = kSetUpFrame % 2;   // frame n is built in buffer n mod 2
    for (uint32_t n = kSetUpFrame + 1; n < kFirstRunning; ++n) {
        EXPECT_EQ(disp[n - 1].arg(0), disp_env(open_held)) << n;
        EXPECT_EQ(draw[n - 1].arg(0), draw_env(open_held ^ 1)) << n;
    }
    for (uint32_t n = kFirstRunning; n < kPress; ++n) EXPECT_EQ(disp[n - 1].arg(0), disp_env(n % 2)) << n;
    const uint32_t close_held = kPress % 2;
    for (uint32_t n = kPress + 1; n <= total; ++n) EXPECT_EQ(disp[n - 1].arg(0), disp_env(close_held)) << n;

    // Opening transition: frame 62 + c draws the two halves c of 10 wide.
    for (uint32_t c = 0; c <= 10; ++c) {
        SCOPED_TRACE(c);
        const auto quads = of_kind(frames->presented[kSetUpFrame + c].prims, 0x2D);
        ASSERT_EQ(quads.size(), 2u);
        const int w = c <= 5 ? static_cast<int>(192 * c / 5) : 192;
        EXPECT_EQ(quads[0].v[0].x, 192 - w);
        EXPECT_EQ(quads[1].v[1].x, 192 + w);
        EXPECT_EQ(quads[0].tpage, open_held ? 0x190 : 0x180);
    }
    // Closing transition: four black bars around the halves, c from 10 down to 0.
    for (uint32_t c = 0; c <= 10; ++c) {
        SCOPED_TRACE(c);
        const auto& prims = frames->presented[kPress + 10 - c].prims;
        EXPECT_EQ(of_kind(prims, 0x60).size(), 4u);
        const auto quads = of_kind(prims, 0x2D);
        ASSERT_EQ(quads.size(), 2u);
        EXPECT_EQ(quads[0].tpage, close_held ? 0x193 : 0x183);   // the left half is linked first
    }

    // Running frames: the scan-line overlay over every one; the script's effects.
    for (uint32_t n : {kFirstRunning, kFirstRunning + 50, kPress - 1}) {
        EXPECT_EQ(of_kind(frames->presented[n - 1].prims, 0x52).size(), 120u) << n;
    }
    EXPECT_EQ(of_kind(frames->presented[kSetUpFrame - 1].prims, 0x52).size(), 0u);
    // Slot 0 is drawn in the set-up frame and every running frame; slot 1 never.
    size_t slot0 = 0;
    for (const ModelDrawService::Draw& d : models->draws) {
        EXPECT_NE(d.record, slot(1));
        if (d.record == slot(0)) ++slot0;
    }
    EXPECT_EQ(slot0, 1 + kPress - kFirstRunning + 1);
    EXPECT_EQ(h.read32(slot(0) + inter_model_rec::pos), 10u);
    EXPECT_EQ(h.read32(slot(0) + inter_model_rec::pos + 8), 30u);
    EXPECT_EQ(h.read16(slot(0) + inter_model_rec::dir), 4096u);
    EXPECT_EQ(h.read16(slot(0) + inter_model_rec::anim), 2u);        // the follow-on entry, looping
    EXPECT_EQ(h.read16(slot(0) + inter_model_rec::frame), 10u);
    // The camera eased to its goals.
    EXPECT_EQ(static_cast<int16_t>(h.read16(R(inter_rec::eye + 4))), -4000);
    EXPECT_EQ(h.read16(R(inter_rec::look_at + 2)), 50u);
    // The variant's object (variant 2 through res_draw_with_matrix_b) every frame it is shown.
    EXPECT_EQ(models->draws_b.size(), 1 + kPress - kFirstRunning + 1);
    EXPECT_TRUE(models->draws_a.empty());
    // The strip copy once, the tile blink on clock values 7, 15, 22 ... 97.
    psxhost::Recorded<VramCopyPrim> strips{"the strip copies"};
    std::vector<VramCopyPrim> tiles;
    for (const VramCopyPrim& c : gpu->copies) {
        if (c.h == 64) strips.push_back(c);
        if (c.h == 16) tiles.push_back(c);
    }
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0].y, 128);
    EXPECT_EQ(tiles.size(), 13u);
    for (const VramCopyPrim& t : tiles) {
        EXPECT_EQ(t.dx, 560);
        EXPECT_EQ(t.dy, 48);
    }
    EXPECT_EQ(items->started, std::vector<uint32_t>{25});
    // Texts: the doubled item printed twice a frame one pixel apart while shown; the sprite
    // item's glyphs in the extra table.
    const auto printed = text->printed(TextService::Output::Print);
    ASSERT_GE(printed.size(), 4u);
    EXPECT_EQ(printed[0].text, "WORLD");
    EXPECT_EQ(printed[0].x, kItemX[1]);
    EXPECT_EQ(printed[1].x, kItemX[1] + 1);
    EXPECT_EQ(printed[1].y, kItemY[1]);
    ASSERT_GE(glyphs.size(), kFirstRunning);
    EXPECT_EQ(of_kind(glyphs[kFirstRunning - 1], 0x2F).size(), 2u);   // "HI"
    EXPECT_EQ(of_kind(glyphs[kSetUpFrame + 3], 0x2F).size(), 0u);       // no script in the transition
    EXPECT_EQ(h.read16(gv_inter_phase), inter_phase_done);
}

TEST_F(IntermissionFlow, VariantSevenEndsOnItsScriptsEndMarker) {
    give_file("\\VISUAL\\$");
    h.write16(scene_id, kSceneScript);
    h.set_step_limit(20000000);

    EXPECT_EQ(h.call(root), 0u);

    EXPECT_EQ(h.read16(scene_id), 97u);
    EXPECT_EQ(h.read32(R(inter_rec::variant)), 7u);
    ASSERT_EQ(loader->loads.size(), 2u);
    EXPECT_EQ(loader->file_names(), std::vector<std::string>{"\\VISUAL\\$"});
    EXPECT_EQ(loader->loads[1].entry, 97u);
    EXPECT_EQ(h.read32(R(inter_rec::script_ptr)), gv_inter_script_v7 + 2 * (static_cast<uint32_t>(kScriptEnd.size()) - 1));

    // The script starts the clock in the set-up frame's step; each later step counts it
    // first, and the step that brings it to 81 (the 82nd, in running frame 81) finds every
    // cue passed, so the script reaches its end marker and that frame ends the screen.
    const auto sounds = h.calls_to(res_play_sound);
    ASSERT_EQ(sounds.size(), 2u);
    const uint32_t end_frame = frame_of(sounds[1]);
    EXPECT_EQ(end_frame, kFirstRunning + 80);
    EXPECT_EQ(frames->presented.size(), end_frame + 11);
    EXPECT_EQ(audio->played, (std::vector<uint32_t>{172, 173}));
    // No tile blink for variant 7, no strip copy, no variant request.
    for (const VramCopyPrim& c : gpu->copies) EXPECT_EQ(c.h, 1) << "only the overlay's row shifts";
    EXPECT_TRUE(items->started.empty());
    // Variant 7's object is two records, drawn every running frame; slot 1 is drawn.
    std::map<uint32_t, size_t> records;
    for (const ModelDrawService::Draw& d : models->draws) ++records[d.record];
    const size_t shown_frames = 1 + end_frame - kFirstRunning + 1;
    EXPECT_EQ(records[gv_object_models + 16 * 7], shown_frames);
    EXPECT_EQ(records[gv_object_models + 16 * 11], shown_frames);
    EXPECT_EQ(records[slot(1)], shown_frames);
    EXPECT_EQ(records[slot(0)], 0u);
    EXPECT_TRUE(text->printed(TextService::Output::Print).empty());
    EXPECT_EQ(h.read16(gv_inter_phase), inter_phase_done);
}

}  // namespace
