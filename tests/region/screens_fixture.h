// The menu screens run in the reference host: the 2D builders of region_main (screen_fixture.h)
// with the screens' GPU waits, display blanking, music starts and sounds answered by recording
// stand-ins, and the program's own frame: the real frame end (0x80113434), the real
// vertical-blank callback (0x801136D4) taking each finished frame at the blank, and an analog
// pad on each connector of the controller port, read by the controller library at every
// blank. A test's pad script gives the buttons down on each port in each frame (the frame end
// makes the newly pressed words from them); after the script Start is pressed on port 1 every
// other frame, which ends any screen. A test sees each finished frame through `on_frame` as
// the frame end is entered, before the flip. Cases that need pad words no pad gives use the
// scripted frame end (scripted_frame_end) in place of the real one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "guest/region/body.h"
#include "guest/region/frames.h"
#include "guest/region/game_services.h"
#include "guest/region/gpu.h"
#include "guest/region/gte.h"
#include "guest/region/main.h"
#include "guest/region/menus.h"
#include "guest/region/pads.h"
#include "guest/region/ports.h"
#include "guest/region/render.h"
#include "guest/region/screens.h"
#include "guest/region/sound_services.h"
#include "guest/region/system.h"
#include "guest/region/time.h"
#include "host/hardware/controller_port.h"
#include "host/hardware/timers.h"
#include "screen_fixture.h"
#include "tests/support/export_checks.h"

namespace region_test {

constexpr uint32_t kOt3dA0 = 0x801473F8, kOt3dA1 = kOt3dA0 + 8192;

// One frame of pad input: the buttons down on port 1 and port 2 in that frame, as the game's
// words (`pressed` and `held` together: a button in either is down; the frame end counts it
// as newly pressed when it was up in the frame before).
struct Pads {
    uint32_t pressed1 = 0, pressed2 = 0, held1 = 0, held2 = 0;
};

class ScreensHost : public ScreenHost {
protected:
    static constexpr uint32_t kFrame = 40000;        // cycles per vertical blank
    std::vector<Pads> script;
    int frames = 0;                                // frame ends so far
    std::function<void(int)> on_frame;             // frame n (1, 2, ...) finished, before the flip
    std::shared_ptr<ControllerPort> port;
    std::shared_ptr<Timers> timers;

    void SetUp() override {
        ScreenHost::SetUp();
        h.set_step_limit(50'000'000);
        for (uint32_t pc : {rg_gpu_sync, rg_gpu_blank, rg_clear_display, rg_sound_play, rg_music_fade})
            h.stand_in_value(pc, 0);
        // Tune 1 starts at full volume, as the music service leaves it.
        h.stand_in(rg_music_play, [](Host& hh) {
            hh.write16(gv_tune, static_cast<uint16_t>(hh.arg(0)));
            hh.write16(gv_music_vol, 0x1C00);
        });
        h.write16(gv_tune, 1);
        h.write16(gv_music_vol, 0x1C00);
        // A test double on purpose: the vertical-blank callback's music fade step only
        // records its calls, so that the screens' music rule meets the tune and volume each
        // case sets (the music service's own tests run the step).
        h.stand_in_value(rg_music_fade_step, 0, "music fade step");
        start_frames();
        h.write32(gv_ot3d_a, kOt3dA0);
        // A test double on purpose: the ordering-table reset only records its call, so that
        // the set-up tests see the screens' own calls in their order (its own tests run it).
        h.stand_in_value(rg_ot_reset, 0, "ordering tables reset");
    }

    // What main's start-up does for the frame before the screens run: the interrupt
    // callbacks, the GPU, the vertical-blank callback, the actuator records, the receive
    // buffers and the exchange started; then frames until both pads are ready. The frames
    // counted by a test start after these.
    void start_frames() {
        timers = install_timers(h);
        port = install_controller_port(h);
        for (Controller& c : port->pads) {   // pads the game sets up to their analog mode
            c.kind = analog_pad();
            c.mode = 1;
        }
        h.use_kernel_exceptions(true);
        h.cpu().cop0[PSX_COP0_STATUS] = 0x00000401;
        h.set_cycles_per_vblank(kFrame);
        h.set_reg(reg::gp, region_gp);
        h.set_critical(true);
        h.call(rg_intr_start_front);
        h.call(rg_gpu_reset, {0});
        h.write16(gv_frame_flags, 0);
        h.call(rg_set_vsync4_front, {rg_vsync_callback});
        for (uint32_t p = 0; p < 2; ++p) {
            const uint8_t rec[6] = {1, 64, 0, 0, 0, 0};
            h.write_bytes(gv_pad_actuators + pad_actuators_size * p, rec, sizeof rec);
        }
        h.call(rg_port_register, {gv_region_pad_buf, gv_region_pad_buf + region_pad_buf_size});
        h.call(rg_port_set_act_buf, {0x00, gv_pad_actuators + 2, 2});
        h.call(rg_port_set_act_buf, {0x10, gv_pad_actuators + pad_actuators_size + 2, 2});
        h.call(rg_port_start);
        h.call(rg_bios_b5b, {0});
        h.write16(gv_pad_state, 0);
        h.write16(gv_pad_state + 2, 0);
        h.write32(gv_ot2d, kOt2d);
        h.write16(gv_buffer, 0);
        // Ready, the library still switches both pads to their analog mode over a few
        // exchanges; then every exchange is a poll.
        auto polled = [this] {
            for (const Controller& c : port->pads)
                if (c.sent.empty() || c.sent.back().size() < 2 || c.sent.back()[1] != 0x42) return false;
            return true;
        };
        for (int i = 0; i < 60 && !(h.read16(gv_pad_state) == pad_ready && h.read16(gv_pad_state + 2) == pad_ready && polled()); ++i)
            call(rg_frame_end, {0});
        ASSERT_EQ(h.read16(gv_pad_state), static_cast<uint32_t>(pad_ready));
        ASSERT_EQ(h.read16(gv_pad_state + 2), static_cast<uint32_t>(pad_ready));
        ASSERT_TRUE(polled());
        // From here each frame end counts and shows its frame, and at each blank the pads take
        // the script's buttons (arm_pads).
        h.on_dispatch([this](uint32_t pc) {
            if (pc == rg_frame_end) frame_end();
        });
        h.on_vblank([this] { arm_pads(); });
        h.write16(gv_buffer, 0);
        h.write32(gv_ot2d, kOt2d);
        h.write32(gv_packet_ptr, kArea);
        clear_table(kOt2d);
        h.clear_records();
    }

    // The pad's word for the game's buttons: the game takes the first button byte as bits 8-15.
    static uint16_t pad_word(uint32_t game) { return static_cast<uint16_t>((game & 0xFF) << 8 | (game >> 8 & 0xFF)); }

    // At the entry of frame end n the test sees the frame.
    void frame_end() {
        ++frames;
        if (on_frame) on_frame(frames);
    }
    // The script's frame i (0 = frame 1); past its end Start on port 1 every other frame.
    Pads script_frame(int i) const {
        if (i < 0) return Pads{};
        const size_t k = static_cast<size_t>(i);
        return k < script.size() ? script[k] : (k - script.size()) % 2 == 0 ? Pads{0x0800, 0, 0, 0} : Pads{};
    }
    // At a blank the controller library exchanges with port 1, then with port 2; the frame
    // end that waited for the blank reads port 1's new answer, while port 2's exchange is
    // still under way and its buffer holds the answer of the blank before. So at the blank
    // of frame end n, port 1 answers frame n's buttons and port 2 frame n + 1's (at the blanks
    // before frame 1, frame 1's).
    void arm_pads() {
        port->pads[0].otherwise.pressed = pad_word(script_frame(frames - 1).pressed1 | script_frame(frames - 1).held1);
        port->pads[1].otherwise.pressed = pad_word(script_frame(frames).pressed2 | script_frame(frames).held2);
    }

    // Buttons already down when a screen starts: two frame ends read them on both ports
    // before it (not counted); the test's script is kept and starts at frame 1 again.
    void hold_before(const Pads& p) {
        std::vector<Pads> kept = std::move(script);
        script = {p, p};
        frames = 0;
        call(rg_frame_end, {1});
        call(rg_frame_end, {1});
        script = std::move(kept);
        frames = 0;
        h.clear_records();
    }

    // A scripted frame end in place of the real one, for cases that need pad words no pad
    // gives: it flips the buffer as the program's does (gv_buffer, gv_ot2d, gv_ot3d_a,
    // gv_packet_ptr; the new 2D table cleared) and sets the held and newly pressed words of
    // both ports from the script's frame (after it, Start pressed and held on port 1); the
    // fixture counts the frame.
    void scripted_frame_end() {
        h.stand_in(rg_frame_end, [this](Host& x) {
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
        }, "frame end");
    }

    // Every button up on both ports, as a case starts (the pads' held words carry over
    // from the screen run before).
    void release_pads() { hold_before(Pads{}); }

    // The calls the screen made itself: none made inside a frame end (its wait, poll and
    // clears) or a frame synchronisation (its bounded wait), nor at interrupt time (the vertical-blank callback, the libraries' handlers),
    // which runs on the interrupt stack, away from the task's stack below kDefaultStackTop.
    Recorded<CallRecord> own_calls() const {
        constexpr uint32_t task_stack = 0x10000;
        // Each span ends at the call's return; an entry that runs on into its body (the frame
        // end's) returns through the body's record, the next one with its ra and sp.
        const auto& all = h.calls();
        std::vector<std::pair<uint64_t, uint64_t>> inside;
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i].pc != rg_frame_end && all[i].pc != rg_frame_sync) continue;
            uint64_t to = UINT64_MAX;
            for (size_t j = i; j < all.size() && to == UINT64_MAX; ++j)
                if (all[j].returned && all[j].ra == all[i].ra && all[j].sp == all[i].sp) to = all[j].return_seq;
            inside.push_back({all[i].seq, to});
        }
        Recorded<CallRecord> v{"the screen's own calls"};
        for (const CallRecord& c : all) {
            bool nested = c.interrupt || c.sp > kDefaultStackTop || c.sp < kDefaultStackTop - task_stack;
            for (const auto& [from, to] : inside) nested = nested || (c.seq > from && c.seq < to);
            if (!nested) v.push_back(c);
        }
        return v;
    }
    Recorded<uint32_t> own_sequence() const {
        Recorded<uint32_t> v{"the screen's own callees"};
        for (const CallRecord& c : own_calls()) v.push_back(c.pc);
        return v;
    }
    Recorded<CallRecord> own_calls_to(uint32_t pc) const {
        Recorded<CallRecord> v{selection_name("the screen's own calls to", pc)};
        for (const CallRecord& c : own_calls())
            if (c.pc == pc) v.push_back(c);
        return v;
    }

    // The arguments of each of the screen's own calls to pc, argument i.
    Recorded<uint32_t> args_of(uint32_t pc, unsigned i = 0) const {
        Recorded<uint32_t> v{"arguments " + std::to_string(i) + " of " + selection_name("the screen's own calls to", pc)};
        for (const CallRecord& c : own_calls_to(pc)) v.push_back(c.arg(i));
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
    psxhost::Recorded<GpuPrim> drawn(uint32_t ot) {
        psxhost::Recorded<GpuPrim> v{psxhost::selection_name("packets drawn in the ordering table at", ot)};
        for (const GpuPrim& p : walk_ot(h, ot, 1))
            if (v.empty() || v.back().packet != p.packet) v.push_back(p);
        return v;
    }
    // The packets linked at entry i of the 2D table at ot, in drawing order.
    psxhost::Recorded<uint32_t> entry_packets(uint32_t ot, uint32_t i) {
        psxhost::Recorded<uint32_t> v{selection_name("the packets linked at entry " + std::to_string(i) + " of the table at", ot)};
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
        psxhost::Recorded<uint16_t> codes;
    };
    psxhost::Recorded<Text> texts{"the texts printed"};
    void capture_texts() {
        h.stand_in(rg_text_print, [this](Host& x) {
            Text t{x.arg(0), psxhost::Recorded<uint16_t>{selection_name("the codes of the text at", x.arg(0))}};
            for (uint32_t a = t.addr; t.codes.size() < 40; a += 2) {
                t.codes.push_back(static_cast<uint16_t>(x.read16(a)));
                if (t.codes.back() == 0xFFFF) break;
            }
            texts.push_back(t);
        }, "text print");
    }
    Recorded<Text> texts_at(uint32_t addr) const {
        Recorded<Text> v{selection_name("texts printed from", addr)};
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
            release_pads();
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
