// The menu screens run in the reference host: the 2D builders of region_main (screen_fixture.h)
// with the screens' waits, music and sounds answered by recording stand-ins, and a frame end
// that plays a script of pad frames: at each call it flips the buffer as the program's frame
// end does (gv_buffer, gv_ot2d, gv_ot3d_a, gv_packet_ptr; the new 2D table cleared), then
// sets the held and newly pressed words of both ports from the next frame of the script.
// After the script, a press of Start on port 1 ends any screen. A test sees each finished
// frame through `on_frame` before the flip.
#pragma once

#include <functional>
#include <vector>

#include "guest/region/body.h"
#include "guest/region/frames.h"
#include "guest/region/game_services.h"
#include "guest/region/gte.h"
#include "guest/region/menus.h"
#include "guest/region/pads.h"
#include "guest/region/render.h"
#include "guest/region/screens.h"
#include "guest/region/sound_services.h"
#include "guest/region/time.h"
#include "screen_fixture.h"
#include "tests/support/export_checks.h"

namespace region_test {

constexpr uint32_t kOt3dA0 = 0x801473F8, kOt3dA1 = kOt3dA0 + 8192;

// One frame of pad input: buttons newly pressed and held on port 1 and port 2.
struct Pads {
    uint32_t pressed1 = 0, pressed2 = 0, held1 = 0, held2 = 0;
};

class ScreensHost : public ScreenHost {
protected:
    std::vector<Pads> script;
    int frames = 0;                                // frame ends so far
    std::function<void(int)> on_frame;             // frame n (1, 2, ...) finished, before the flip

    void SetUp() override {
        ScreenHost::SetUp();
        h.set_step_limit(50'000'000);
        for (uint32_t pc : {rg_gpu_sync, rg_frame_sync, rg_gpu_blank, rg_clear_display, rg_sound_play, rg_music_fade})
            h.stand_in_value(pc, 0);
        // Tune 1 starts at full volume, as the music service leaves it.
        h.stand_in(rg_music_play, [](Host& hh) {
            hh.write16(gv_tune, static_cast<uint16_t>(hh.arg(0)));
            hh.write16(gv_music_vol, 0x1C00);
        });
        h.write16(gv_tune, 1);
        h.write16(gv_music_vol, 0x1C00);
        h.write32(gv_ot3d_a, kOt3dA0);
        pending_callees(h);
    }

    // Routines other parts of the program carry, built beside these screens. The frame end
    // plays the pad script (a screen ends only on a confirm); the ordering-table reset only
    // records its call, so that the set-up tests see the screens' own calls in their order.
    void pending_callees(Host& hh) {
        hh.stand_in(rg_frame_end, [this](Host& x) { frame_end(x); }, "frame end");
        hh.stand_in_value(rg_ot_reset, 0, "ordering tables reset");
    }

    void frame_end(Host& x) {
        ++frames;
        if (on_frame) on_frame(frames);
        const uint16_t b = static_cast<uint16_t>(x.read16(gv_buffer) ^ 1);
        x.write16(gv_buffer, b);
        x.write32(gv_ot2d, kOt2d + 64 * b);
        x.write32(gv_ot3d_a, b ? kOt3dA1 : kOt3dA0);
        x.write32(gv_packet_ptr, gv_packet_area + packet_area_size * b);
        clear_table(kOt2d + 64 * b);
        const size_t i = static_cast<size_t>(frames - 1);
        const Pads p = i < script.size() ? script[i] : Pads{0x0800, 0, 0x0800, 0};
        x.write32(gv_pad_pressed_port, p.pressed1);
        x.write32(gv_pad_pressed_port + 4, p.pressed2);
        x.write32(gv_pad_pressed, p.pressed1 | p.pressed2);
        x.write32(gv_pad_held_port, p.held1);
        x.write32(gv_pad_held_port + 4, p.held2);
        x.write32(gv_pad_held, p.held1 | p.held2);
    }

    // The arguments of each call to pc, argument i.
    std::vector<uint32_t> args_of(uint32_t pc, unsigned i = 0) const {
        std::vector<uint32_t> v;
        for (const CallRecord& c : h.calls_to(pc)) v.push_back(c.arg(i));
        return v;
    }
    // Calls to pc whose return address is ra.
    size_t calls_from(uint32_t pc, uint32_t ra) const {
        size_t n = 0;
        for (const CallRecord& c : h.calls_to(pc)) n += c.ra == ra;
        return n;
    }
    // The packets of the 2D table at ot in drawing order (its entries link upward from entry
    // 0), each by its first command.
    std::vector<GpuPrim> drawn(uint32_t ot) {
        std::vector<GpuPrim> v;
        for (const GpuPrim& p : walk_ot(h, ot, 1))
            if (v.empty() || v.back().packet != p.packet) v.push_back(p);
        return v;
    }
    // The packets linked at entry i of the 2D table at ot, in drawing order.
    std::vector<uint32_t> entry_packets(uint32_t ot, uint32_t i) {
        std::vector<uint32_t> v;
        const uint32_t next = (ot + 4 * (i + 1)) & 0x00FFFFFF;
        uint32_t link = h.read32(ot + 4 * i) & 0x00FFFFFF;
        while (link != 0x00FFFFFF && link != next && v.size() < 4096) {
            v.push_back(0x80000000u | link);
            link = h.read32(0x80000000u | link) & 0x00FFFFFF;
        }
        return v;
    }
    // Texts as the text drawer received them (the drawer itself is answered by a stand-in).
    struct Text {
        uint32_t addr;
        std::vector<uint16_t> codes;
    };
    std::vector<Text> texts;
    void capture_texts() {
        h.stand_in(rg_text_print, [this](Host& x) {
            Text t{x.arg(0), {}};
            for (uint32_t a = t.addr; t.codes.size() < 40; a += 2) {
                t.codes.push_back(static_cast<uint16_t>(x.read16(a)));
                if (t.codes.back() == 0xFFFF) break;
            }
            texts.push_back(t);
        }, "text print");
    }
    std::vector<Text> texts_at(uint32_t addr) const {
        std::vector<Text> v;
        for (const Text& t : texts)
            if (t.addr == addr) v.push_back(t);
        return v;
    }
    // The music rule over three frames: tune 1 at a volume is left alone; no tune or volume 0
    // starts tune 1; another tune is faded over 60 frames, frame after frame. run_screen runs
    // the screen (after its own resets).
    void expect_music_rule(const std::function<void()>& run_screen) {
        struct Case {
            int16_t tune, vol;
            size_t plays, fades;
        };
        for (const Case& c : {Case{1, 0x1C00, 0, 0}, Case{1, 0, 1, 0}, Case{-1, 0x1C00, 1, 0}, Case{2, 0x100, 0, 3}, Case{2, 0, 1, 0}}) {
            SCOPED_TRACE(testing::Message() << c.tune << " " << c.vol);
            h.clear_records();
            frames = 0;
            h.write16(gv_tune, static_cast<uint16_t>(c.tune));
            h.write16(gv_music_vol, static_cast<uint16_t>(c.vol));
            script = {Pads{}, Pads{}, Pads{0x0800, 0, 0, 0}};
            run_screen();
            EXPECT_EQ(h.calls_to(rg_music_play).size(), c.plays);
            EXPECT_EQ(h.calls_to(rg_music_fade).size(), c.fades);
            for (uint32_t a : args_of(rg_music_play)) EXPECT_EQ(a, 1u);
            for (uint32_t a : args_of(rg_music_fade)) EXPECT_EQ(a, 60u);
        }
    }
    void text16(uint32_t at, std::initializer_list<uint16_t> codes) { text(at, std::vector<uint16_t>(codes)); }
};

}  // namespace region_test
