// The whole region program as a flow: ProgramHost (every device, the synthetic image and disc)
// run from the start code in steps, with what a flow test scripts and reads besides -
//   - the pads: a script on each connector (frames to come, the frame answered otherwise, and
//     steps that press buttons at a routine's entry or once a guest word has a value);
//   - the run: the start code entered with ra at the sentinel, then run on frame by frame until
//     a routine was entered, a guest word has a value or main has returned, each within a
//     frame limit that fails the test when it is reached;
//   - the presented frames: the GPU's frames (one per vertical blank) with their commands
//     counted by command code, and what a frame drew (sprites, polygons, rectangles, ...);
//   - the actuator bytes each pad received (the bytes after the header of each poll).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "guest/region/pads.h"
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
    unsigned lines = 0;                           // lines and poly-lines (0x40-0x5F)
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
    FrameDraw d;
    d.vblank = f.vblank;
    for (const psxhost::GpuPrim& p : f.commands) {
        const uint8_t c = p.code;
        ++d.by_code[c];
        ++d.total;
        if (c == 0x02) ++d.fills;
        else if (c == 0xA0) ++d.uploads;
        else if (c == 0xE1) ++d.draw_modes;
        else if (c >= 0x64 && c <= 0x67) ++d.sprites;
        else if ((c >= 0x60 && c <= 0x63) || (c >= 0x68 && c <= 0x6B)) ++d.rects;
        else if (c >= 0x40 && c <= 0x5F) ++d.lines;
        else if (c >= 0x20 && c <= 0x3F) {
            if (c & 0x04) ++d.textured_polys;
            else ++d.plain_polys;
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
    // The launcher enters the start code (ra = the sentinel); nothing runs yet.
    void begin() {
        h.start(region::rg_start_code);
        started_ = true;
    }
    bool running() const { return started_ && !h.finished() && !h.stopped(); }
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
    std::vector<FrameDraw> frames_since(size_t mark) const {
        std::vector<FrameDraw> v;
        for (size_t i = mark; i < gpu->frames.size(); ++i) v.push_back(frame_draw(gpu->frames[i]));
        return v;
    }
    FrameDraw last_frame() const { return gpu->frames.empty() ? FrameDraw{} : frame_draw(gpu->frames.back()); }
    // The commands of the frames after `mark` that satisfy `keep`.
    std::vector<psxhost::GpuPrim> commands_since(size_t mark, const std::function<bool(const psxhost::GpuPrim&)>& keep) const {
        std::vector<psxhost::GpuPrim> v;
        for (size_t i = mark; i < gpu->frames.size(); ++i)
            for (const auto& p : gpu->frames[i].commands)
                if (keep(p)) v.push_back(p);
        return v;
    }

    // ---- actuators ----
    // The two actuator bytes of every poll a pad answered (data bytes 3 and 4 the program sent
    // with a 0x42 command), in order; a mark: actuators(port).size().
    std::vector<std::array<uint8_t, 2>> actuators(unsigned port) const {
        std::vector<std::array<uint8_t, 2>> v;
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
};

}  // namespace region_test
