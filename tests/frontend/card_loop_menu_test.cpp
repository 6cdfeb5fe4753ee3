// The card menu screen: frame loop 0x8013F630, update 0x8013F808 and pointer 0x8013F9F8,
// run from the frontend module in the reference host.
//
// The whole screen runs over real frames, driven by scripted pad input: res_begin_frame
// flips main_rec.buf_index, empties entry 0 of that buffer's ordering table, points the
// packet cursor at the buffer's packet area and applies the pad frame; res_draw_ot decodes
// the presented table. Stand-ins: the resident routines (recorded), the fade step 0x8013A634
// (counting fe_fade_count the way the front end's fade does), the confirm test 0x8013A400 (a
// newly pressed button of mask 0x60 while fe_input_mode is 1), and the drawers of other
// parts of the front end, which only record their arguments: the list drawer 0x8013FDE4
// (with the seven show flags it is handed), the icon sprite 0x8013946C, the frame window
// 0x80139A3C and the backdrop 0x80139A68.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "fade_model.h"
#include "guest/frontend/records.h"
#include "guest/frontend/card_loops.h"
#include "guest/frontend/card_view.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/testing/gpu_packets.h"
#include "host/testing/guest_data.h"
#include "host/testing/pad_script.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"
#include "frontend_routines.h"
#include "resident_words.h"

namespace {

using namespace fetest;
using namespace psxhost;

constexpr uint32_t menu_loop = 0x8013F630;
constexpr uint32_t menu_update = 0x8013F808;
constexpr uint32_t menu_pointer = 0x8013F9F8;
constexpr uint32_t list_drawer = 0x8013FDE4;
constexpr uint32_t icon_sprite = 0x8013946C;
constexpr uint32_t frame_window = 0x80139A3C;
constexpr uint32_t backdrop = 0x80139A68;
constexpr uint32_t confirm_pressed = 0x8013A400;
constexpr uint32_t next_code = 0x8013FB30;         // guest code right behind fe_card_menu_flags

constexpr uint32_t repeat_word = gv_input + input_rec::repeat;
constexpr uint32_t buf_addr(uint32_t i) { return gv_main + main_rec::buf + frame_buf_rec::size * (i & 1); }
constexpr uint32_t entry0(uint32_t i) { return buf_addr(i) + frame_buf_rec::ot; }
constexpr uint32_t kPackets[2] = {0x80110000, 0x80112000};
constexpr uint32_t kPacketAreaSize = 0x1000;
constexpr uint8_t kMarker = 0xCC;
constexpr uint32_t kConfirm = 0x20;
constexpr int16_t kRect[4] = {0, -2, 384, 0x1F0};
constexpr int16_t kFlags[6] = {1, 0, 1, 1, 1, -1};

// The module's loads of guest memory, when a test wants them.
std::vector<uint32_t>* g_loads = nullptr;
psx_cb_load g_load16 = nullptr;
psx_cb_load g_load32 = nullptr;
uint32_t record16(psx_cpu_ctx* c, uint32_t a, uint32_t rt, uint32_t m) {
    if (g_loads) g_loads->push_back(a);
    return g_load16(c, a, rt, m);
}
uint32_t record32(psx_cpu_ctx* c, uint32_t a, uint32_t rt, uint32_t m) {
    if (g_loads) g_loads->push_back(a);
    return g_load32(c, a, rt, m);
}

// The list drawer's view of one call.
struct ListCall {
    uint32_t selected;
    uint32_t flags_at;
    std::vector<int16_t> flags;   // the seven it reads
};

// One presented frame.
struct Presented {
    uint32_t buffer;
    uint32_t frame_count;
    psxhost::Recorded<GpuPrim> entry0{"packets drawn at entry 0"};  // in drawing order
};

class CardLoopMenu : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/frontend.so");
        install_vsync_services(h);
        for (uint32_t pc : {res_service_frame, res_wait_gpu_idle, res_put_disp_env, res_put_draw_env, res_play_sound,
                            icon_sprite, frame_window, backdrop}) {
            h.stand_in_value(pc, 0);
        }
        h.stand_in(res_begin_frame, [this](Host& host) {
            ++frames_;
            begin_buffers_.push_back(host.read32(buf_index));
            const uint32_t b = host.read32(buf_index) ^ 1;
            host.write32(buf_index, b);
            host.write32(entry0(b), 0x00FFFFFF);
            host.fill(kPackets[b], kPacketAreaSize, kMarker);
            host.write32(packet_ptr, kPackets[b]);
            if (pads_) pads_->apply_next();
            host.ret(0);
        }, "res_begin_frame");
        h.stand_in(res_draw_ot, [this](Host& host) {
            const uint32_t b = host.read32(buf_index);
            EXPECT_EQ(host.arg(0), buf_addr(b) + frame_buf_rec::ot_last);
            presented_.push_back(Presented{b, host.read32(frame_count), walk_ot(host, entry0(b), 1)});
            host.ret(0);
        }, "res_draw_ot");
        h.stand_in(res_clear_vram_rect, [this](Host& host) {
            cleared_ = host.read_bytes(host.arg(0), 8);
            host.ret(0);
        }, "res_clear_vram_rect");
        h.stand_in(fade_step, [this](Host& host) {
            fade_seen_.push_back({static_cast<int16_t>(host.read16(fe_fade_phase)), host.read16(fe_fade_level)});
            fetest::fade_step_model(host);
        }, "fade step");
        h.stand_in(confirm_pressed, [](Host& host) {
            const bool steady = static_cast<int16_t>(host.read16(fe_fade_phase)) == 1;
            host.ret(steady && (host.read32(pad_edge) & host.read32(pad_held) & 0x60) != 0 ? 1 : 0);
        }, "confirm test");
        h.stand_in(list_drawer, [this](Host& host) {
            ListCall c{host.arg(0), host.arg(1), {}};
            for (uint32_t i = 0; i < 7; ++i) c.flags.push_back(static_cast<int16_t>(host.read16(host.arg(1) + 2 * i)));
            lists_.push_back(c);
            host.ret(0);
        }, "card menu list");

        GuestData(h, fe_card_menu_rect).s16s({kRect[0], kRect[1], kRect[2], kRect[3]});
        GuestData(h, fe_card_menu_flags).s16s({kFlags[0], kFlags[1], kFlags[2], kFlags[3], kFlags[4], kFlags[5]});
        // The guest code behind the flags begins with a halfword of 1 here: a list drawer
        // that read it as entry 6's flag would show that entry.
        h.write32(next_code, 0x27BD0001);
        h.write32(buf_index, 1);
        h.write32(frame_count, 1000);
        h.write32(fe_card_screen, 0);
        h.write32(fe_card_menu_cursor, 9);
        for (uint32_t b : {0u, 1u}) {
            GuestData(h, buf_addr(b) + frame_buf_rec::clear_flag).bytes({0, 0x11, 0x22, 0x33});
        }
    }

    void TearDown() override {
        g_loads = nullptr;
        HostTest::TearDown();
    }

    // Pad frames applied from the first interactive frame on (the fade-in takes 30 frames).
    void script(std::vector<PadFrame> interactive, size_t fade_frames = 30) {
        std::vector<PadFrame> all(fade_frames, idle());
        all.insert(all.end(), interactive.begin(), interactive.end());
        pads_.emplace(h, all, PadScript::Apply::Manual);
    }

    uint32_t run_screen() {
        const uint32_t v0 = h.call(menu_loop);
        EXPECT_FALSE(h.stopped()) << h.stop_reason();
        return v0;
    }

    std::vector<uint32_t> sounds() const {
        std::vector<uint32_t> out;
        for (const CallRecord& c : h.calls_to(res_play_sound)) out.push_back(c.arg(0));
        return out;
    }

    // The frame (1-based res_begin_frame count) of each sound.
    psxhost::Recorded<size_t> sound_frames() const {
        psxhost::Recorded<size_t> out{"the frames of the sounds played"};
        size_t frame = 0;
        for (const CallRecord& c : h.calls()) {
            if (c.pc == res_begin_frame) ++frame;
            if (c.pc == res_play_sound) out.push_back(frame);
        }
        return out;
    }

    std::optional<PadScript> pads_;
    size_t frames_ = 0;
    psxhost::Recorded<uint32_t> begin_buffers_{"the buffer indexes at each frame's begin"};
    psxhost::Recorded<Presented> presented_{"the frames presented"};
    std::vector<uint8_t> cleared_;
    psxhost::Recorded<std::pair<int16_t, uint32_t>> fade_seen_{"the fade phases and levels at each fade step"};
    psxhost::Recorded<ListCall> lists_{"the list draws"};
};

PadFrame with_repeat(PadFrame f, uint32_t direction) {
    f.repeat = direction;
    return f;
}

struct ChoiceCase {
    const char* name;
    std::vector<PadFrame> pad;
    uint32_t v0;
    uint32_t screen;                 // fe_card_screen afterwards
    std::vector<uint32_t> sounds;
};

TEST_F(CardLoopMenu, TheChoiceFollowsTheCursorAndEndsTheScreenAfterTheFadeOut) {
    const std::vector<ChoiceCase> cases = {
        {"confirm on entry 2 leaves", {press(kConfirm)}, 0xFFFFFFFFu, 0, {3}},
        {"down, confirm: first card loop", {repeat(pad_down), press(kConfirm)}, 0, 1, {0, 3}},
        {"down twice: second card loop", {repeat(pad_down), idle(), repeat(pad_down), press(0x40)}, 0, 2, {0, 0, 3}},
        {"up from 2 wraps to 4", {repeat(pad_up), press(kConfirm)}, 0, 2, {0, 3}},
        {"up twice: 4, then 3", {repeat(pad_up), repeat(pad_up), press(kConfirm)}, 0, 1, {0, 0, 3}},
        {"down three times wraps to 2", {repeat(pad_down), repeat(pad_down), repeat(pad_down), press(kConfirm)},
         0xFFFFFFFFu, 0, {0, 0, 0, 3}},
        {"move and confirm in one frame: the moved cursor counts", {with_repeat(press(kConfirm), pad_down)}, 0, 1,
         {0, 3}},
        {"a repeat word with another bit moves nothing", {repeat(pad_up | 0x20), repeat(pad_down | pad_right),
                                                          press(kConfirm)}, 0xFFFFFFFFu, 0, {3}},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        h.clear_records();
        h.write32(fe_card_screen, 0);
        frames_ = 0;
        presented_.clear();
        lists_.clear();
        fade_seen_.clear();
        script(c.pad);
        EXPECT_EQ(run_screen(), c.v0);
        EXPECT_EQ(h.read32(fe_card_screen), c.screen);
        EXPECT_EQ(sounds(), c.sounds);
        // The choice is made in frame 30 + n (n pad frames); the fade-out takes 30 more
        // frames, and in the 31st the loop ends right after the fade step.
        const size_t choice_frame = 30 + c.pad.size();
        EXPECT_EQ(frames_, choice_frame + 31);
        EXPECT_EQ(h.calls_to(menu_update).size(), choice_frame + 30);
        EXPECT_EQ(presented_.size(), choice_frame + 30);
        ASSERT_FALSE(sound_frames().empty());
        EXPECT_EQ(sound_frames().back(), choice_frame);
    }
}

TEST_F(CardLoopMenu, ThePadCountsOnlyBetweenTheFadeInAndTheFadeOut) {
    // Down and confirm held through the whole fade-in, a frame of nothing, then confirm;
    // after the choice, moves and confirms all through the fade-out.
    std::vector<PadFrame> pad(29, with_repeat(press(kConfirm), pad_down));
    pad.push_back(idle());
    pad.push_back(press(kConfirm));
    for (int i = 0; i < 31; ++i) pad.push_back(with_repeat(press(kConfirm), i % 2 ? pad_up : pad_down));
    script(pad, 0);
    EXPECT_EQ(run_screen(), 0xFFFFFFFFu);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{3}));
    EXPECT_EQ(sound_frames(), (std::vector<size_t>{31}));
    EXPECT_EQ(h.read32(fe_card_menu_cursor), 2u);
    EXPECT_EQ(h.read32(fe_card_screen), 0u);
    // The menu, its icons and the pointer are drawn in every frame, fades included.
    EXPECT_EQ(presented_.size(), 61u);
    EXPECT_EQ(lists_.size(), 61u);
    EXPECT_EQ(h.calls_to(icon_sprite).size(), 2 * 61u);
    for (size_t i = 0; i < presented_.size(); ++i) {
        EXPECT_EQ(presented_[i].entry0.size(), 3u) << "frame " << i + 1;
    }
    // The fade-out started from the frame after the choice.
    ASSERT_GE(fade_seen_.size(), 33u);
    EXPECT_EQ(fade_seen_[30].first, 0);
    EXPECT_EQ(fade_seen_[31].first, 2);
}

TEST_F(CardLoopMenu, StartUpFrameOrderPresentationAndEnd) {
    script({repeat(pad_down), press(kConfirm)});
    h.set_reg(reg::s0, 0x50505050);
    h.set_reg(reg::s1, 0x51515151);
    h.set_reg(reg::s5, 0x55555555);
    EXPECT_EQ(run_screen(), 0u);
    EXPECT_EQ(h.read32(fe_card_screen), 1u);
    EXPECT_EQ(h.reg(reg::s0), 0x50505050u);
    EXPECT_EQ(h.reg(reg::s1), 0x51515151u);
    EXPECT_EQ(h.reg(reg::s5), 0x55555555u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);

    // Start-up: both buffers clear to black, buffer 0, fade-in from 30, cursor on entry 2.
    for (uint32_t b : {0u, 1u}) {
        EXPECT_EQ(h.read_bytes(buf_addr(b) + frame_buf_rec::clear_flag, 4), (std::vector<uint8_t>{1, 0, 0, 0}));
    }
    ASSERT_FALSE(begin_buffers_.empty());
    EXPECT_EQ(begin_buffers_[0], 0u);
    ASSERT_FALSE(fade_seen_.empty());
    EXPECT_EQ(fade_seen_[0], (std::pair<int16_t, uint32_t>{0, 30}));
    ASSERT_FALSE(lists_.empty());
    EXPECT_EQ(lists_[0].selected, 2u);

    // One frame, in order, with the current buffer's addresses.
    const auto& calls = h.calls();
    psxhost::Recorded<size_t> begins{"the places of res_begin_frame among the calls"};
    for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].pc == res_begin_frame) begins.push_back(i);
    }
    ASSERT_GE(begins.size(), 3u);
    std::vector<uint32_t> frame;
    psxhost::Recorded<CallRecord> top{"the second frame's calls of the loop"};
    for (size_t i = begins[1]; i < begins[2]; ++i) {
        if (calls[i].sp != kDefaultStackTop - 72) continue;   // the loop's own calls
        frame.push_back(calls[i].pc);
        top.push_back(calls[i]);
    }
    ASSERT_EQ(frame, (std::vector<uint32_t>{res_begin_frame, res_service_frame, fade_step, menu_update,
                                            res_wait_gpu_idle, res_wait_vsync, res_put_disp_env, res_put_draw_env,
                                            res_draw_ot}));
    EXPECT_EQ(top[0].a[0], 2u);
    EXPECT_EQ(top[4].a[0], 0u);
    EXPECT_EQ(top[5].a[0], 0u);
    // Frame 2 presents buffer 0 (the loop start chose 0, each frame start flips it).
    EXPECT_EQ(top[6].a[0], buf_addr(0) + frame_buf_rec::disp_env);
    EXPECT_EQ(top[7].a[0], buf_addr(0) + frame_buf_rec::draw_env);
    EXPECT_EQ(top[8].a[0], buf_addr(0) + frame_buf_rec::ot_last);

    // The frame counter goes up once per presented frame, before the display call.
    ASSERT_EQ(presented_.size(), 32u + 30u);
    for (size_t i = 0; i < presented_.size(); ++i) {
        EXPECT_EQ(presented_[i].frame_count, 1001 + i);
        EXPECT_EQ(presented_[i].buffer, (i + 1) % 2);
    }
    const auto disp = h.calls_to(res_put_disp_env);
    ASSERT_EQ(disp.size(), presented_.size());
    EXPECT_EQ(h.read32(frame_count), 1000 + presented_.size());

    // The end: the rectangle blanked, then the GPU wait, nothing after.
    const auto seq = h.call_sequence();
    ASSERT_GE(seq.size(), 3u);
    EXPECT_EQ(seq[seq.size() - 3], fade_step);
    EXPECT_EQ(seq[seq.size() - 2], res_clear_vram_rect);
    EXPECT_EQ(seq[seq.size() - 1], res_wait_gpu_idle);
    const CallRecord clear = h.calls_to(res_clear_vram_rect).back();
    EXPECT_EQ(clear.arg(0), kDefaultStackTop - 72 + 16);
    EXPECT_EQ(clear.arg(1), 0u);
    EXPECT_EQ(clear.arg(2), 0u);
    EXPECT_EQ(clear.arg(3), 0u);
    std::vector<uint8_t> rect(8);
    std::memcpy(rect.data(), kRect, 8);
    EXPECT_EQ(cleared_, rect);
    EXPECT_EQ(h.calls_to(res_wait_gpu_idle).back().arg(0), 0u);

    // The host resumed the loop and the update through their return-point wrappers.
    for (uint32_t wrapper : {0x8013F6ECu, 0x8013F70Cu, 0x8013F7ACu, 0x8013F7CCu, 0x8013F828u, 0x8013F8C8u,
                             0x8013F970u, 0x8013F9CCu}) {
        EXPECT_NE(std::find(h.entries().begin(), h.entries().end(), wrapper), h.entries().end()) << std::hex << wrapper;
    }
}

TEST_F(CardLoopMenu, TheListDrawerIsHandedSevenFlagsOfWhichTheSeventhIsZero) {
    std::vector<uint32_t> loads;
    g_loads = &loads;
    g_load16 = h.callbacks().load16;
    g_load32 = h.callbacks().load32;
    h.callbacks().load16 = record16;
    h.callbacks().load32 = record32;
    h.apply_callbacks();

    script({repeat(pad_up), press(kConfirm)});
    EXPECT_EQ(run_screen(), 0u);
    ASSERT_EQ(lists_.size(), 62u);
    const std::vector<int16_t> seven = {kFlags[0], kFlags[1], kFlags[2], kFlags[3], kFlags[4], kFlags[5], 0};
    for (const ListCall& c : lists_) {
        EXPECT_EQ(c.flags, seven);
        // A list in the loop's frame, not the six-flag array itself.
        EXPECT_EQ(c.flags_at, kDefaultStackTop - 72 + 56);
    }
    EXPECT_EQ(lists_[30].selected, 2u);
    EXPECT_EQ(lists_[31].selected, 4u);
    // Nothing past the six flags is read.
    for (uint32_t a : loads) {
        EXPECT_FALSE(a >= next_code && a < next_code + 4) << std::hex << a;
    }
    EXPECT_NE(std::find(loads.begin(), loads.end(), fe_card_menu_flags + 8), loads.end());
}

// ---- the update on its own ----

class CardLoopMenuUpdate : public CardLoopMenu {
protected:
    static constexpr uint32_t kList = 0x80108000;   // a caller's seven flags

    void SetUp() override {
        CardLoopMenu::SetUp();
        GuestData(h, kList).s16s({1, 1, 1, 1, 1, 1, 0});
        h.write32(buf_index, 0);
        h.write32(entry0(0), 0x00FFFFFF);
        h.fill(kPackets[0], kPacketAreaSize, kMarker);
        h.write32(packet_ptr, kPackets[0]);
        h.write32(frame_count, 0);
    }

    uint32_t update(uint32_t mode, uint32_t cursor, PadFrame pad) {
        h.write16(fe_fade_phase, mode);
        h.write32(fe_card_menu_cursor, cursor);
        h.write32(pad_held, pad.held);
        h.write32(pad_edge, pad.edge);
        h.write32(repeat_word, pad.repeat);
        return h.call(menu_update, {0, kList});
    }
};

struct UpdateCase {
    const char* name;
    uint32_t mode;
    uint32_t cursor;
    PadFrame pad;
    uint32_t cursor_after;
    uint32_t v0;
    std::vector<uint32_t> sounds;
};

TEST_F(CardLoopMenuUpdate, MovesAndChoicesFrameByFrame) {
    const std::vector<UpdateCase> cases = {
        {"up from 3", 1, 3, repeat(pad_up), 2, 0, {0}},
        {"up from 2 wraps", 1, 2, repeat(pad_up), 4, 0, {0}},
        {"down from 4 wraps", 1, 4, repeat(pad_down), 2, 0, {0}},
        {"down from 2", 1, 2, repeat(pad_down), 3, 0, {0}},
        {"left and right move nothing", 1, 3, repeat(pad_left), 3, 0, {}},
        {"right", 1, 3, repeat(pad_right), 3, 0, {}},
        {"confirm on 2", 1, 2, press(kConfirm), 2, 0xFFFFFFFFu, {3}},
        {"confirm on 3", 1, 3, press(0x40), 3, 1, {3}},
        {"confirm on 4", 1, 4, press(kConfirm), 4, 2, {3}},
        {"up and confirm on 3", 1, 3, with_repeat(press(kConfirm), pad_up), 2, 0xFFFFFFFFu, {0, 3}},
        {"a cursor outside 2..4 chooses nothing", 1, 7, press(kConfirm), 7, 0, {}},
        {"a negative cursor neither", 1, 0xFFFFFFFFu, press(kConfirm), 0xFFFFFFFFu, 0, {}},
        {"down from 5 goes to 2", 1, 5, repeat(pad_down), 2, 0, {0}},
        {"up from 0 goes to 4", 1, 0, repeat(pad_up), 4, 0, {0}},
        {"fade-in: nothing", 0, 3, with_repeat(press(kConfirm), pad_up), 3, 0, {}},
        {"fade-out: nothing", 2, 3, with_repeat(press(kConfirm), pad_down), 3, 0, {}},
        {"any mode but 1: nothing", 5, 3, with_repeat(press(kConfirm), pad_down), 3, 0, {}},
    };
    for (const UpdateCase& c : cases) {
        SCOPED_TRACE(c.name);
        h.clear_records();
        lists_.clear();
        h.write32(packet_ptr, kPackets[0]);
        h.write32(entry0(0), 0x00FFFFFF);
        EXPECT_EQ(update(c.mode, c.cursor, c.pad), c.v0);
        EXPECT_EQ(h.read32(fe_card_menu_cursor), c.cursor_after);
        EXPECT_EQ(sounds(), c.sounds);
        // Drawn whatever the phase: the list with the cursor before any move, both icons,
        // the pointer, the window and the backdrop, in that order.
        ASSERT_EQ(lists_.size(), 1u);
        EXPECT_EQ(lists_[0].selected, c.cursor);
        EXPECT_EQ(lists_[0].flags_at, kList);
        std::vector<uint32_t> drawers;
        for (uint32_t pc : h.call_sequence()) {
            if (pc == list_drawer || pc == icon_sprite || pc == menu_pointer || pc == frame_window || pc == backdrop) {
                drawers.push_back(pc);
            }
        }
        EXPECT_EQ(drawers, (std::vector<uint32_t>{list_drawer, icon_sprite, icon_sprite, menu_pointer, frame_window,
                                                  backdrop}));
        const auto icons = h.calls_to(icon_sprite);
        ASSERT_EQ(icons.size(), 2u);
        EXPECT_EQ((std::vector<uint32_t>{icons[0].arg(0), icons[0].arg(1), icons[0].arg(2)}),
                  (std::vector<uint32_t>{0, 254, 200}));
        EXPECT_EQ((std::vector<uint32_t>{icons[1].arg(0), icons[1].arg(1), icons[1].arg(2)}),
                  (std::vector<uint32_t>{1, 274, 200}));
        EXPECT_EQ(h.calls_to(menu_pointer).at(0).arg(0), c.cursor - 2);
        EXPECT_EQ(h.read32(packet_ptr), kPackets[0] + 36);
    }
}

TEST_F(CardLoopMenuUpdate, EachMovePlaysItsSoundBeforeTheCursorChanges) {
    for (uint32_t dir : {pad_up, pad_down}) {
        h.clear_records();
        update(1, 3, repeat(dir));
        const auto sound = h.calls_to(res_play_sound);
        const auto moves = h.writes_in(fe_card_menu_cursor, fe_card_menu_cursor + 4);
        ASSERT_EQ(sound.size(), 1u);
        ASSERT_FALSE(moves.empty());
        EXPECT_LT(sound[0].seq, moves.front().seq);
        EXPECT_EQ(sound[0].arg(0), 0u);
    }
}

TEST_F(CardLoopMenuUpdate, DrawModeAPointerAndDrawModeBInEntryZero) {
    // Something linked at entry 0 before the update: drawn after the update's packets.
    constexpr uint32_t before = 0x80109000;
    h.write32(before, 0x01FFFFFF);
    h.write32(before + 4, 0xE1000123);
    for (uint32_t b : {0u, 1u}) {
        SCOPED_TRACE(b);
        h.write32(buf_index, b);
        h.write32(entry0(b), 0x00000000u | (before & 0xFFFFFF));
        h.write32(entry0(b ^ 1), 0x00FFFFFF);
        h.fill(kPackets[0], kPacketAreaSize, kMarker);
        h.write32(packet_ptr, kPackets[0]);
        update(0, 4, idle());
        const auto prims = walk_ot(h, entry0(b), 1);
        ASSERT_EQ(prims.size(), 4u);
        EXPECT_EQ(prims[0].kind, GpuPrim::Kind::DrawMode);
        EXPECT_EQ(prims[0].mode, 0x00023Au);
        EXPECT_EQ(prims[0].packet, kPackets[0] + 28);
        EXPECT_EQ(prims[1].kind, GpuPrim::Kind::Sprite);
        EXPECT_EQ(prims[1].packet, kPackets[0] + 8);
        EXPECT_EQ(prims[2].kind, GpuPrim::Kind::DrawMode);
        EXPECT_EQ(prims[2].mode, 0x000217u);
        EXPECT_EQ(prims[2].packet, kPackets[0]);
        EXPECT_EQ(prims[3].mode, 0x000123u);
        // Count bytes: 1, 4, 1; the other buffer's entry is untouched.
        EXPECT_EQ(h.read8(kPackets[0] + 3), 1u);
        EXPECT_EQ(h.read8(kPackets[0] + 8 + 3), 4u);
        EXPECT_EQ(h.read8(kPackets[0] + 28 + 3), 1u);
        EXPECT_EQ(h.read32(entry0(b ^ 1)), 0x00FFFFFFu);
        EXPECT_EQ(h.read32(packet_ptr), kPackets[0] + 36);
    }
}

// ---- the pointer ----

class CardMenuPointer : public CardLoopMenuUpdate {};

TEST_F(CardMenuPointer, StandsAtTheRowAndRisesOnePixelEveryFourFrames) {
    const int16_t rise[12] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2};
    struct Counter {
        uint32_t frame_count;
        int16_t rise;
    };
    std::vector<Counter> counters;
    for (uint32_t f = 0; f < 12; ++f) counters.push_back({f, rise[f]});
    counters.push_back({12, 0});
    counters.push_back({0xFFFFFFFFu, 0});   // (2^30 - 1) mod 3 = 0
    counters.push_back({0x80000000u, 2});   // 2^29 mod 3 = 2
    counters.push_back({0x80000004u, 0});   // 2^29 + 1
    for (uint32_t b : {0u, 1u}) {
        for (uint32_t row = 0; row < 3; ++row) {
            for (const Counter& c : counters) {
                SCOPED_TRACE(testing::Message() << "buffer " << b << " row " << row << " frame " << c.frame_count);
                h.write32(buf_index, b);
                h.write32(entry0(b), 0x00FFFFFF);
                h.fill(kPackets[0], kPacketAreaSize, kMarker);
                h.write32(packet_ptr, kPackets[0]);
                h.write32(frame_count, c.frame_count);
                EXPECT_EQ(h.call(menu_pointer, {row}), 0u);
                const auto prims = walk_ot(h, entry0(b), 1);
                ASSERT_EQ(prims.size(), 2u);
                EXPECT_EQ(prims[0].kind, GpuPrim::Kind::DrawMode);
                EXPECT_EQ(prims[0].mode, 0x00023Au);
                const GpuPrim& s = prims[1];
                ASSERT_EQ(s.kind, GpuPrim::Kind::Sprite);
                EXPECT_EQ(s.code, 0x65);
                EXPECT_EQ(s.v[0].x, 76);
                EXPECT_EQ(s.v[0].y, 81 + 25 * static_cast<int>(row) - c.rise);
                EXPECT_EQ(s.v[0].u, 160);
                EXPECT_EQ(s.v[0].v, 160);
                EXPECT_EQ(s.clut, 0x7DEB);
                EXPECT_EQ(s.w, 32);
                EXPECT_EQ(s.h, 32);
                // The colour bytes are not written.
                EXPECT_EQ(h.read_bytes(kPackets[0] + 4, 3), (std::vector<uint8_t>(3, kMarker)));
                EXPECT_EQ(h.read32(packet_ptr), kPackets[0] + 28);
            }
        }
    }
}

}  // namespace
