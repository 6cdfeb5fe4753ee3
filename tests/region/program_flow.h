// The whole region program as a flow: ProgramHost (every device, the synthetic image and disc)
// run from the start code in steps, with what a flow test scripts and reads besides -
//   - the pads: a script on each connector (frames to come, the frame answered otherwise, and
//     steps that press buttons at a routine's entry or once a guest word has a value);
//   - the run: the start code entered with ra at the sentinel, then run on frame by frame until
//     a routine was entered, a guest word has a value or main has returned, each within a
//     frame limit that fails the test when it is reached;
//   - the presented frames: the GPU's frames (one per vertical blank) with their commands
//     counted by command code, and what a frame drew (sprites, polygons, rectangles, ...);
//   - the actuator bytes each pad received (the bytes after the header of each poll);
//   - the steps of the whole flow's first half, each from where the one before left the
//     program: start_up(), attract_left(), title_to_versus(), versus_match(), after_match_menu().
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "guest/region/match.h"
#include "guest/region/menus.h"
#include "guest/region/modes.h"
#include "guest/region/pads.h"
#include "guest/region/screens.h"
#include "guest/region/services.h"
#include "region_program.h"

namespace region_test {

// What one presented frame drew: its commands by command byte and by kind.
struct FrameDraw {
    uint64_t vblank = 0;                          // the vertical blank that ended it
    std::map<uint8_t, unsigned> by_code;          // GP0 command byte -> commands
    unsigned sprites = 0;                         // textured rectangles (0x64-0x67)
    unsigned textured_polys = 0;                  // textured triangles and quads (0x24-0x2F, 0x34-0x3F)
    unsigned plain_polys = 0;                     // untextured triangles and quads (0x20-0x23, 0x28-0x2B, 0x30-0x33, 0x38-0x3B)
    unsigned rects = 0;                           // flat rectangles and dots (0x60-0x63, 0x68-0x6B)
    unsigned lines = 0;                           // lines, shaded lines and poly-lines
    unsigned fills = 0;                           // VRAM fills (0x02)
    unsigned uploads = 0;                         // VRAM uploads (0xA0)
    unsigned draw_modes = 0;                      // 0xE1
    unsigned total = 0;                           // every command
    unsigned of(uint8_t code) const {
        auto it = by_code.find(code);
        return it == by_code.end() ? 0 : it->second;
    }
    bool drew_anything() const { return sprites + textured_polys + plain_polys + rects + lines > 0; }
};

inline FrameDraw frame_draw(const psxhost::GpuFrame& f) {
    using K = psxhost::GpuPrim::Kind;
    FrameDraw d;
    d.vblank = f.vblank;
    for (const psxhost::GpuPrim& p : f.commands) {
        ++d.by_code[p.code];
        ++d.total;
        switch (p.kind) {   // the GPU device's own decoding of each command
            case K::Fill: ++d.fills; break;
            case K::DrawMode: ++d.draw_modes; break;
            case K::Sprite: ++d.sprites; break;
            case K::Rect:
            case K::Dot: ++d.rects; break;
            case K::Line:
            case K::ShadedLine:
            case K::PolyLine: ++d.lines; break;
            case K::TexturedTriangle:
            case K::TexturedQuad:
            case K::ShadedTexturedTriangle:
            case K::ShadedTexturedQuad: ++d.textured_polys; break;
            case K::Triangle:
            case K::Quad:
            case K::ShadedTriangle:
            case K::ShadedQuad: ++d.plain_polys; break;
            default:
                if (p.code == 0xA0) ++d.uploads;
                break;
        }
    }
    return d;
}

// A pad frame with `buttons` held (the program's button bits: pads.h btn_*). The pad sends its
// button word low byte first and the program takes the first byte as bits 8-15.
inline psxhost::ControllerFrame pad_frame(uint16_t buttons = 0) {
    psxhost::ControllerFrame f;
    f.pressed = static_cast<uint16_t>((buttons & 0xFF) << 8 | (buttons >> 8));
    return f;
}
// `frames` pad frames with `buttons` held, then (when `release` > 0) that many frames with none:
// a press the program sees as newly pressed once.
inline std::vector<psxhost::ControllerFrame> press_frames(uint16_t buttons, unsigned frames = 2, unsigned release = 2) {
    std::vector<psxhost::ControllerFrame> v(frames, pad_frame(buttons));
    v.insert(v.end(), release, pad_frame(0));
    return v;
}

class ProgramFlow : public ProgramHost {
protected:
    // Frame limits are counted in vertical blanks from the call of the run helper.
    static constexpr unsigned kNoLimit = 0;

    // Both connectors hold an analog pad (the program reads buttons from analog replies only),
    // at rest.
    void SetUp() override {
        ProgramHost::SetUp();
        for (unsigned p = 0; p < 2; ++p) pad(p).kind = psxhost::analog_pad();
        h.log_calls(false);
        h.on_dispatch([this](uint32_t pc) {
            auto it = watched_.find(pc);
            if (it != watched_.end()) ++it->second;
            auto at = at_entry_.find(pc);
            if (at != at_entry_.end() && at->second) {
                auto fn = std::move(at->second);
                at_entry_.erase(at);
                fn();
            }
        });
    }

    // ---- pads ----
    psxhost::Controller& pad(unsigned port) { return pads->pads[port & 1]; }
    // The frame answered on `port` whenever its script has nothing else.
    void hold(unsigned port, uint16_t buttons) { pad(port).otherwise = pad_frame(buttons); }
    // Frames answered on `port` next, before any waiting step.
    void queue(unsigned port, const std::vector<psxhost::ControllerFrame>& frames) {
        for (const auto& f : frames) pad(port).frames.push_back(f);
    }
    // After the routine at `pc` is entered (once the steps queued before are done): `frames`.
    void press_at_entry(unsigned port, uint32_t pc, const std::vector<psxhost::ControllerFrame>& frames,
                        std::optional<psxhost::ControllerFrame> then = {}) {
        pad(port).steps.push_back(psxhost::after_entry(pc, frames, then));
    }
    // Once the guest value at `addr` (`width` bytes, masked) equals `equals`: `frames`.
    void press_when_word(unsigned port, uint32_t addr, unsigned width, uint32_t mask, uint32_t equals,
                         const std::vector<psxhost::ControllerFrame>& frames, std::optional<psxhost::ControllerFrame> then = {}) {
        pad(port).steps.push_back(psxhost::when_word(addr, width, mask, equals, frames, then));
    }
    // Every scripted frame and step of a pad dropped (the otherwise frame kept).
    void clear_script(unsigned port) {
        pad(port).frames.clear();
        pad(port).steps.clear();
    }

    // ---- the run ----
    // The launcher enters the start code (ra = the sentinel); nothing runs yet. The start code
    // sets the program's gp and jumps to main, whose return goes straight to the launcher: the
    // launcher gets the program's gp back.
    void begin() {
        h.changes_saved_registers(region::rg_start_code, {psxhost::reg::gp});
        h.start(region::rg_start_code);
        started_ = true;
    }
    bool running() const { return started_ && !h.finished() && !h.stopped(); }
    // Host code run once, at the next entry of the routine at `pc` (before it runs): reads of
    // the state the routine is entered with.
    void at_entry(uint32_t pc, std::function<void()> fn) { at_entry_[pc] = std::move(fn); }
    // Entries of the routine at `pc` counted from now on (by the dispatch hook).
    void watch(uint32_t pc) { watched_.emplace(pc, 0); }
    uint64_t entries_of(uint32_t pc) const {
        auto it = watched_.find(pc);
        return it == watched_.end() ? 0 : it->second;
    }
    // Runs frame by frame until `done()` holds (checked before each frame and after it), main
    // returns, the run stops, or `frame_limit` frames have passed (a failure naming `what`).
    // True when `done()` held.
    bool run_until(const std::function<bool()>& done, unsigned frame_limit, const std::string& what) {
        if (!started_) begin();
        for (unsigned n = 0;; ++n) {
            if (done()) return true;
            if (h.stopped()) {
                ADD_FAILURE() << what << ": the run stopped: " << h.stop_reason();
                return false;
            }
            if (h.finished()) {
                ADD_FAILURE() << what << ": main returned first (v0 " << h.reg(psxhost::reg::v0) << ")";
                return false;
            }
            if (frame_limit != kNoLimit && n >= frame_limit) {
                ADD_FAILURE() << what << ": not reached within " << frame_limit << " frames";
                return false;
            }
            h.run_frames(1);
        }
    }
    // Until the routine at `pc` has been entered (after this call).
    bool run_until_entry(uint32_t pc, unsigned frame_limit) {
        watch(pc);
        const uint64_t before = entries_of(pc);
        return run_until([&] { return entries_of(pc) > before; }, frame_limit, h.name_of(pc) + " entered");
    }
    // Until the guest value at `addr` (`width` bytes, masked) equals `equals`.
    bool run_until_word(uint32_t addr, unsigned width, uint32_t mask, uint32_t equals, unsigned frame_limit) {
        return run_until([&] { return (read_width(addr, width) & mask) == equals; }, frame_limit,
                         "word " + hex(addr) + " & " + hex(mask) + " == " + hex(equals));
    }
    // Frames on for `frames` vertical blanks (failing when main returns or the run stops first).
    void run_for(unsigned frames) {
        if (!started_) begin();
        if (!running()) {
            ADD_FAILURE() << "run_for: the program is not running";
            return;
        }
        h.run_frames(frames);
        EXPECT_FALSE(h.stopped()) << h.stop_reason();
    }
    // Until main has returned to the sentinel; v0 (0xDEADBEEF when the limit or a stop came first).
    uint32_t run_to_end(unsigned frame_limit) {
        if (!started_) begin();
        for (unsigned n = 0; !h.finished(); ++n) {
            if (h.stopped()) {
                ADD_FAILURE() << "run to the end: the run stopped: " << h.stop_reason();
                return 0xDEADBEEF;
            }
            if (frame_limit != kNoLimit && n >= frame_limit) {
                ADD_FAILURE() << "main did not return within " << frame_limit << " frames";
                return 0xDEADBEEF;
            }
            h.run_frames(1);
        }
        return h.reg(psxhost::reg::v0);
    }

    // ---- presented frames ----
    // A mark in the GPU's frames: frames_since(mark) are the ones presented after it.
    size_t frame_mark() const { return gpu->frames.size(); }
    psxhost::Recorded<FrameDraw> frames_since(size_t mark) const {
        psxhost::Recorded<FrameDraw> v{"the GPU frames since the mark"};
        for (size_t i = mark; i < gpu->frames.size(); ++i) v.push_back(frame_draw(gpu->frames[i]));
        return v;
    }
    FrameDraw last_frame() const { return gpu->frames.empty() ? FrameDraw{} : frame_draw(gpu->frames.back()); }
    // The commands of the frames after `mark` that satisfy `keep`.
    psxhost::Recorded<psxhost::GpuPrim> commands_since(size_t mark,
                                                       const std::function<bool(const psxhost::GpuPrim&)>& keep) const {
        psxhost::Recorded<psxhost::GpuPrim> v{"the GP0 commands kept"};
        for (size_t i = mark; i < gpu->frames.size(); ++i)
            for (const auto& p : gpu->frames[i].commands)
                if (keep(p)) v.push_back(p);
        return v;
    }

    // ---- actuators ----
    // The two actuator bytes of every poll a pad answered (data bytes 3 and 4 the program sent
    // with a 0x42 command), in order; a mark: actuators(port).size().
    psxhost::Recorded<std::array<uint8_t, 2>> actuators(unsigned port) const {
        psxhost::Recorded<std::array<uint8_t, 2>> v{"the actuator settings sent"};
        const psxhost::Controller& c = pads->pads[port & 1];
        for (size_t k = 0; k < c.sent.size() && k < c.replied.size(); ++k) {
            const std::vector<uint8_t>& s = c.sent[k];
            if (c.replied[k].empty() || s.size() < 5 || s[0] != 0x01 || s[1] != 0x42) continue;
            v.push_back({s[3], s[4]});
        }
        return v;
    }
    // Polls of `port` after `mark` whose actuator bytes were not both 0.
    unsigned actuator_polls_since(unsigned port, size_t mark) const {
        unsigned n = 0;
        const auto v = actuators(port);
        for (size_t k = mark; k < v.size(); ++k) n += (v[k][0] | v[k][1]) != 0;
        return n;
    }

    // ---- pads: presses ----
    // `buttons` held for `hold` polls of `port`, then `release` polls with none, run until the
    // port has answered them all (at most 60 frames).
    void press(unsigned port, uint16_t buttons, unsigned hold = 2, unsigned release = 4) {
        queue(port, press_frames(buttons, hold, release));
        for (unsigned k = 0; k < 60 && !pad(port).frames.empty() && running(); ++k) h.run_frames(1);
        EXPECT_TRUE(pad(port).frames.empty()) << "port " << port << " was not polled";
    }
    // Both sticks of `port` pushed forward (or back at rest) from now on, in every poll its
    // script does not name.
    void push_sticks(unsigned port, bool pushed) {
        pad(port).otherwise.axes = pushed ? std::array<uint8_t, 4>{0x80, 0x00, 0x80, 0x00}
                                          : std::array<uint8_t, 4>{0x80, 0x80, 0x80, 0x80};
    }

    // Both sticks of `port` pushed full forward or pulled full back, in every poll its script does
    // not name: swung in turn, the gloves punch.
    void swing_sticks(unsigned port, bool forward) {
        pad(port).otherwise.axes = forward ? std::array<uint8_t, 4>{0x80, 0x00, 0x80, 0x00}
                                           : std::array<uint8_t, 4>{0x80, 0xFF, 0x80, 0xFF};
    }

    // ---- what the steps read ----
    uint16_t scene() { return h.read16(region::gv_scene_flags); }
    uint16_t phase() { return static_cast<uint16_t>(scene() & 0x0F00); }
    int32_t health(uint32_t i) { return static_cast<int32_t>(h.read32(player_rec(i) + region_player_rec::hud_vals)); }
    static uint32_t player_rec(uint32_t i) { return region::gv_region_players + region::region_player_size * i; }
    // Sprites of the frames after `mark` placed at (x, y).
    unsigned sprites_at(size_t mark, int16_t x, int16_t y) const {
        return static_cast<unsigned>(commands_since(mark, [&](const psxhost::GpuPrim& p) {
                   return p.kind == psxhost::GpuPrim::Kind::Sprite && !p.v.empty() && p.v[0].x == x && p.v[0].y == y;
               }).size());
    }
    // Flat quads of colour `rgb` in the frames after `mark`: a model of the disc drawn.
    unsigned quads_of(size_t mark, uint32_t rgb) const {
        return static_cast<unsigned>(commands_since(mark, [&](const psxhost::GpuPrim& p) {
                   return p.kind == psxhost::GpuPrim::Kind::Quad && p.color == rgb;
               }).size());
    }
    // The most of `field` over the frames after `mark`.
    unsigned most_since(size_t mark, unsigned FrameDraw::*field) const {
        unsigned m = 0;
        for (const FrameDraw& d : frames_since(mark)) m = std::max(m, d.*field);
        return m;
    }

    // ---- the steps of the whole flow ----
    // Frame limits of the steps: each well above what its path takes.
    static constexpr unsigned kStartUpFrames = 200, kScreenFrames = 120, kIntroFrames = 600;
    static constexpr unsigned kRoundFrames = 4200, kRestFrames = 900, kEndingFrames = 900;
    static constexpr unsigned kPunchBeat = 16;   // frames of each stick swing while punching

    // The start-up, from the start code to the first attract run's match controller: the
    // libraries, the loading screen shown alternately from both buffers, the image file in
    // VRAM and in gv_image_table, both banks' samples in sound RAM, the common data and its
    // three sub-blocks, characters 0 and 1 in their slots. True when it got there.
    bool start_up() {
        const size_t gp1_mark = gpu->gp1_log.size();
        std::vector<uint8_t> slots[2];
        uint16_t loaded[2] = {0, 0};
        at_entry(region::rg_match, [&] {
            for (uint32_t slot = 0; slot < 2; ++slot) {
                slots[slot] = h.read_bytes(region::gv_char_data + region::char_area_size * slot, region_disc::kCharFileBytes);
                loaded[slot] = static_cast<uint16_t>(h.read16(region::gv_loaded_char + 2 * slot));
            }
        });
        if (!run_until_entry(region::rg_match, kStartUpFrames)) return false;
        // the loading display: both buffers' display starts (VRAM y 0 and 256) while loading
        bool shown[2] = {false, false};
        for (size_t k = gp1_mark; k < gpu->gp1_log.size(); ++k) {
            const uint32_t w = gpu->gp1_log[k];
            if ((w >> 24) == 0x05) shown[((w >> 10) & 0x1FF) == 256 ? 1 : 0] = true;
        }
        EXPECT_TRUE(shown[0] && shown[1]) << "the loading screen alternates between the buffers";
        // the images
        for (uint32_t i = 0; i < region_disc::kImageEntries; ++i) {
            if (i == 1) continue;   // the empty entry
            const region_disc::Tim t = region_disc::image_entry(i);
            const uint32_t e = region::gv_image_table + region::image_rec::size * i;
            EXPECT_EQ(h.read16(e + region::image_rec::w), t.w) << "image " << i;
            EXPECT_EQ(h.read16(e + region::image_rec::h), t.h) << "image " << i;
            EXPECT_EQ(gpu->vram->at(t.x + 1, t.y + 1), region_disc::tim_pixel(t, t.w + 1u)) << "image " << i;
        }
        // the banks
        EXPECT_EQ(sound->ram[0x1010 + 5], region_disc::sample_byte(0, 5));
        EXPECT_EQ(sound->ram[0x1010 + region_disc::kFxSampleBytes + 9], region_disc::sample_byte(1, 9));
        // the common data's sub-blocks where main noted them
        const region_disc::Bytes scenes = region_disc::scene_block(), anims = region_disc::anim_table(),
                                 alts = region_disc::alt_block();
        EXPECT_EQ(h.read_bytes(h.read32(region::gv_anim_block), static_cast<uint32_t>(scenes.size())), scenes);
        EXPECT_EQ(h.read_bytes(h.read32(region::gv_anim_table), static_cast<uint32_t>(anims.size())), anims);
        EXPECT_EQ(h.read_bytes(h.read32(region::gv_model_block), static_cast<uint32_t>(alts.size())), alts);
        // archive entries 0 and 1 in the slots as the first match controller is entered
        for (uint32_t slot = 0; slot < 2; ++slot) {
            EXPECT_EQ(slots[slot], region_disc::character_entry(slot)) << "slot " << slot;
            EXPECT_EQ(loaded[slot], slot);
        }
        return !::testing::Test::HasFailure();
    }

    // An attract run left through its menu: the run's frames draw both fighters; Start on
    // port 1 opens menu 1 (its panel and items drawn), Start again takes its first item, code
    // 0x100, and main opens the title. True when the title was entered.
    bool attract_left() {
        watch(region::rg_title_screen);
        const uint64_t titles = entries_of(region::rg_title_screen);
        if (!run_until_entry(region::rg_attract_run, kScreenFrames)) return false;
        size_t mark = frame_mark();
        run_for(130);   // the intro and the first clock step
        // both fighters: 14 squares each, one of each square's two quads facing
        EXPECT_GE(most_since(mark, &FrameDraw::plain_polys), 2 * region_disc::kCharParts);
        mark = frame_mark();
        press(0, region::btn_start);
        run_for(12);   // the cursor's item blinks: drawn while bit 3 of the menu's frames is set
        EXPECT_GT(sprites_at(mark, kMenuTextX, kMenuTextY), 0u) << "the menu's first item";
        EXPECT_GT(sprites_at(mark, kMenuTextX, kMenuTextY + kMenuTextStep), 0u) << "the menu's second item";
        press(0, region::btn_start);
        return run_until([&] { return entries_of(region::rg_title_screen) > titles; }, kScreenFrames, "the title");
    }

    // The title: its banner (image 24 at (8, 12)) and carousel; right turns the carousel to the
    // second item, Start takes it: the two-player match (both pads ready in analog mode). True
    // when the two-player mode was entered.
    bool title_to_versus() {
        watch(region::rg_versus_mode);
        const uint64_t before = entries_of(region::rg_versus_mode);
        const size_t mark = frame_mark();
        run_for(20);
        EXPECT_GT(sprites_at(mark, 8, 12), 0u) << "the title's banner";
        EXPECT_GT(quads_of(mark, region_disc::scene_colour(11)) + quads_of(mark, region_disc::scene_colour(12)) +
                      quads_of(mark, region_disc::scene_colour(13)),
                  0u)
            << "the carousel: scene models 11..13";
        press(0, region::btn_right);
        run_for(20);
        press(0, region::btn_start);
        const bool entered = run_until([&] { return entries_of(region::rg_versus_mode) > before; }, kScreenFrames,
                                       "the two-player match");
        EXPECT_EQ(static_cast<int16_t>(h.read16(region::gv_menu_choice)), region::title_versus);
        return entered;
    }

    // One selection screen (entered now or soon): its banner (image 23 at (8, 12)) and the
    // preview models; Start on `port` takes the preselected character.
    void select_on(unsigned port, uint64_t selections_before) {
        run_until([&] { return entries_of(region::rg_select_screen) > selections_before; }, kScreenFrames, "a selection");
        const size_t mark = frame_mark();
        run_for(20);
        EXPECT_GT(sprites_at(mark, 8, 12), 0u) << "the selection's banner";
        EXPECT_GT(quads_of(mark, region_disc::char_colour(2 * h.read16(region::gv_unlocked_chars))), 0u)
            << "the first character's preview model";
        press(port, region::btn_start);
    }

    // What versus_match() saw.
    struct MatchSeen {
        uint32_t downed = 2;              // the record the punches knocked down
        uint16_t down_phase = 0;          // the phase it fell in
        uint16_t ending = 0;              // the phase of the match's ending (knock-out 0x800, decision 0xC00)
        size_t fight_mark = 0;            // the GPU's frames from the timed phase on
        size_t down_mark = 0;             // the GPU's frames from the knock-down on
        size_t actuator_mark[2] = {0, 0}; // each pad's polls from the timed phase on
        // from the rest before round 2 on (left 0: versus_match's knock-out comes in round 1)
        size_t rest_actuator_mark[2] = {0, 0};
        size_t rest_mark = 0;
        unsigned paused_sprites = 0;      // the most sprites of a frame while the pause menu was open
        uint64_t down_frame = 0, ending_frame = 0;   // the vertical blanks at the knock-down and the ending
        psxhost::Recorded<uint32_t> counts{"the referee's numbers shown"};   // after the knock-down
    };
    // Both selections (port 1, then port 2, each the preselected character), the match: the
    // introduction ended by Start, the call, the timed phase with the pause menu opened and
    // closed (Start, then Start on its first item); port 1 pushes both sticks from then on,
    // swinging both sticks, until a glove knocks a record down in the fight; the referee counts
    // while it lies, and the match runs on to its ending. True when an ending came.
    bool versus_match(MatchSeen& seen) {
        watch(region::rg_select_screen);
        watch(region::rg_round_loop);
        const uint64_t selections = entries_of(region::rg_select_screen), rounds = entries_of(region::rg_round_loop);
        select_on(0, selections);
        select_on(1, selections + 1);
        if (!run_until([&] { return entries_of(region::rg_round_loop) > rounds; }, kScreenFrames, "the round loop"))
            return false;
        if (!run_until([&] { return phase() == region::phase_intro; }, 30, "the introduction")) return false;
        run_for(30);
        press(0, region::btn_start);
        if (!run_until([&] { return phase() == region::phase_fight; }, kIntroFrames, "the timed phase")) return false;
        seen.fight_mark = frame_mark();
        for (unsigned p = 0; p < 2; ++p) seen.actuator_mark[p] = actuators(p).size();
        run_for(60);
        // the pause menu: opened by Start, closed on its first item
        press(0, region::btn_start);
        EXPECT_EQ(h.read16(region::gv_play_active), 0u) << "paused";
        const size_t paused = frame_mark();
        run_for(10);
        seen.paused_sprites = most_since(paused, &FrameDraw::sprites);
        EXPECT_GT(sprites_at(paused, kMenuTextX, kMenuTextY + kMenuTextStep), 0u) << "the pause menu's second item";
        press(0, region::btn_start);
        EXPECT_EQ(h.read16(region::gv_play_active), 1u) << "play again";
        push_sticks(0, true);
        // the sticks swung full forward and full back in turn, kPunchBeat frames each: port 1's
        // gloves punch
        unsigned beat = 0;
        if (!run_until([&] {
                swing_sticks(0, (beat++ / kPunchBeat) % 2 == 0);
                return h.read16(region::gv_down_count) != 0;
            }, kRoundFrames, "a knock-down"))
            return false;
        seen.downed = (scene() & 0x80) ? 1 : 0;
        seen.down_phase = phase();
        seen.down_mark = frame_mark();
        seen.down_frame = h.vblanks();
        push_sticks(0, false);
        // the referee's count while the record lies, each number as gv_count_display shows it
        const bool ended = run_until([&] {
                const uint32_t n = h.read16(region::gv_count_display) >> 8;
                if (h.read16(region::gv_count_display) != 0 && (seen.counts.empty() || seen.counts.back() != n))
                    seen.counts.push_back(n);
                return phase() == region::phase_ko || phase() == region::phase_decision;
            }, 3 * kRoundFrames, "the match's ending");
        seen.ending_frame = h.vblanks();
        seen.ending = phase();
        return ended;
    }

    // The two-player match's knock-out as versus_match() saw it (checked as it returns): port
    // 1's punches knock record 1 down in the fight; each pad felt the hits of the fight; the
    // referee's count starts at 0 and ends by the count-out's ten numbers 0..9; record 1 lost,
    // the knock-out ending.
    void expect_knock_out(const MatchSeen& seen) {
        EXPECT_EQ(seen.down_phase, region::phase_fight);
        EXPECT_EQ(seen.downed, 1u);
        for (unsigned port = 0; port < 2; ++port)
            EXPECT_GT(actuator_polls_since(port, seen.actuator_mark[port]), 0u) << "the hits of the fight, port " << port;
        EXPECT_GE(seen.counts.size(), 10u);
        if (seen.counts.size() >= 10) {
            EXPECT_EQ(seen.counts.front(), 0u);
            EXPECT_EQ(std::vector<uint32_t>(seen.counts.end() - 10, seen.counts.end()),
                      (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        }
        EXPECT_NE(scene() & region::scene_lost1, 0u) << "record 1 lost";
        EXPECT_EQ(seen.ending, region::phase_ko);
    }

    // The ending's winner display left by Start (pressed every 30 frames until the menu after
    // the match draws its list: the display takes a confirm only after its first frames), then
    // that menu: down `choice` times, Start. True when the menu was shown and left.
    bool after_match_menu(unsigned choice) {
        watch(region::rg_menu_list_draw);
        const uint64_t lists = entries_of(region::rg_menu_list_draw);
        bool shown = false;
        for (unsigned n = 0; n < kEndingFrames && running() && !shown; n += 30) {
            press(0, region::btn_start);
            run_for(24);
            shown = entries_of(region::rg_menu_list_draw) > lists;
        }
        if (!shown) {
            ADD_FAILURE() << "the menu after the match did not show";
            return false;
        }
        run_for(10);
        for (unsigned k = 0; k < choice; ++k) press(0, region::btn_down);
        EXPECT_EQ(static_cast<int16_t>(h.read16(region::gv_menu_cursor)), static_cast<int16_t>(choice));
        press(0, region::btn_start);
        return true;
    }

    uint32_t read_width(uint32_t addr, unsigned width) {
        return width == 1 ? h.read8(addr) : width == 2 ? h.read16(addr) : h.read32(addr);
    }
    static std::string hex(uint32_t v) {
        char b[16];
        std::snprintf(b, sizeof b, "0x%X", v);
        return b;
    }

private:
    bool started_ = false;
    std::map<uint32_t, uint64_t> watched_;
    std::map<uint32_t, std::function<void()>> at_entry_;
};

}  // namespace region_test
