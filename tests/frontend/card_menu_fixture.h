// Fixture of the card menu drawing tests: the frontend module in the reference host, a
// packet area filled with a marker byte (so the bytes a routine leaves alone can be
// checked), the ordering tables of both frame buffers of gv_main cleared (each entry
// linked to the one below, entry 0 ending the chain), a digit table, and recording
// stand-ins for the text routines of the glyph sheet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "guest/frontend/records.h"
#include "guest/frontend/card_menu.h"
#include "guest/records.h"
#include "host/testing/gpu_packets.h"
#include "host/testing/guest_data.h"
#include "host/testing/psxhost_gtest.h"

namespace cardmenu {

using namespace psxhost;

constexpr uint32_t kPacketArea = 0x80110000;
constexpr uint32_t kPacketAreaSize = 0x2000;
constexpr uint8_t kMarker = 0xCC;
constexpr uint32_t kOtEnd = 0x00FFFFFF;
constexpr uint32_t kPacketPtr = gv_main + main_rec::packet_ptr;
constexpr uint32_t kBufIndex = gv_main + main_rec::buf_index;

// Entry 0 of the ordering table of frame buffer b.
constexpr uint32_t ot_entry0(uint32_t b) { return gv_main + main_rec::buf + frame_buf_rec::size * b + frame_buf_rec::ot; }

// Routines of the front end that the tested routines call.
constexpr uint32_t draw_text = 0x80136000;
constexpr uint32_t text_width = 0x80136120;
constexpr uint32_t draw_icon = 0x8013946C;
constexpr uint32_t number_text = 0x80137C84;
constexpr uint32_t progress_index = 0x801399E4;

// The glyph code the tests' digit table gives digit d.
constexpr uint8_t digit(unsigned d) { return static_cast<uint8_t>(fe_glyph_zero + d); }
constexpr uint8_t kBlank = fe_glyph_blank;

// One call of the glyph text routine, with the text as it stood at the call.
struct TextCall {
    uint32_t addr;
    std::vector<uint8_t> text;
    int32_t x, y;
    uint32_t palette;
};

class FrameTest : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/frontend.so");
        // Digits 0..9 are the codes 106..115, as on the glyph sheet.
        for (unsigned d = 0; d < 10; ++d) h.write8(fe_digit_glyphs + d, digit(d));
        h.stand_in(draw_text, [this](Host& host) {
            TextCall c{host.arg(0), {}, static_cast<int32_t>(host.arg(1)), static_cast<int32_t>(host.arg(2)), host.arg(3)};
            for (uint32_t a = c.addr;; ++a) {
                const uint8_t b = static_cast<uint8_t>(host.read8(a));
                if (b == 0 || c.text.size() >= 64) break;
                c.text.push_back(b);
            }
            texts.push_back(c);
            host.ret(0);
        }, "draw_text");
        h.stand_in(text_width, [this](Host& host) { host.ret(static_cast<uint32_t>(width)); }, "text_width");
        reset();
    }

    // A fresh packet area, cleared ordering tables of both buffers, buffer 0 current.
    void reset() {
        h.clear_records();
        texts.clear();
        h.fill(kPacketArea, kPacketAreaSize, kMarker);
        h.write32(kPacketPtr, kPacketArea);
        h.write32(kBufIndex, 0);
        for (uint32_t b = 0; b < 2; ++b) {
            std::vector<uint32_t> ot(frame_buf_rec::ot_entries);
            ot[0] = kOtEnd;
            for (uint32_t k = 1; k < ot.size(); ++k) ot[k] = (ot_entry0(b) + 4 * (k - 1)) & 0xFFFFFF;
            h.write_bytes(ot_entry0(b), ot.data(), ot.size() * 4);
        }
    }

    // Everything linked into the table of buffer b, in drawing order.
    psxhost::Recorded<GpuPrim> drawn(uint32_t b = 0) { return walk_frame(h, b); }
    uint32_t packet_ptr() { return h.read32(kPacketPtr); }

    psxhost::Recorded<TextCall> texts{"the text calls"};
    int32_t width = 0;  // what the text-width stand-in answers
};

// A text of glyph codes, for comparisons.
inline std::vector<uint8_t> codes(std::initializer_list<uint8_t> c) { return std::vector<uint8_t>(c); }

}  // namespace cardmenu
