// Fixture of the playfield module's text, text-box and shot routines: the module in the
// reference host, a packet area with the cursor at its start, main_rec.ot_ptr naming one
// word of its own (an empty chain whose top byte must stay), and the two fonts' case tables
// laid out as a font of the module would have them: digits and capitals through their
// offset rules, 'a'-'d' after the capitals, three marks on fixed glyphs, every other code
// as its own glyph.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"
#include "host/testing/gpu_packets.h"
#include "host/testing/psxhost_gtest.h"

namespace pftest {

using namespace psxhost;

constexpr uint32_t kPackets = 0x80110000;
constexpr uint32_t kPacketPtr = gv_main + main_rec::packet_ptr;
constexpr uint32_t kOtPtr = gv_main + main_rec::ot_ptr;
constexpr uint32_t kFrameCount = gv_main + main_rec::frame_count;
constexpr uint32_t kOtWord = 0x80100100;          // the entry main_rec.ot_ptr names
constexpr uint32_t kOtWordTop = 0x12000000;       // its top byte, which no link changes
constexpr uint32_t kChainEnd = 0x00FFFFFF;

// Case blocks of the 12 x 12 font and of the 8 x 8 font.
constexpr uint32_t big_minus_30 = 0x801383EC, big_minus_37 = 0x801383F4, big_minus_39 = 0x801383FC;
constexpr uint32_t big_36 = 0x80138404, big_38 = 0x8013840C, big_39 = 0x80138414, big_own = 0x80138418;
constexpr uint32_t small_minus_30 = 0x8013852C, small_minus_36 = 0x80138534, small_own = 0x80138538;

// A glyph packet as the drawers build it.
struct Glyph {
    int16_t x = 0, y = 0;
    uint8_t u = 0, v = 0;
    uint16_t clut = 0, w = 0, h = 0;
    uint32_t color = 0;
    bool operator==(const Glyph& o) const {
        return x == o.x && y == o.y && u == o.u && v == o.v && clut == o.clut && w == o.w && h == o.h &&
               color == o.color;
    }
};
inline std::ostream& operator<<(std::ostream& os, const Glyph& g) {
    return os << "(" << g.x << "," << g.y << " uv " << int{g.u} << "," << int{g.v} << " clut " << std::hex
              << g.clut << " col " << g.color << std::dec << " " << g.w << "x" << g.h << ")";
}

class GlyphTest : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/playfield.so");
        write_case_tables();
        reset_frame();
    }

    // The cursor at kPackets over a marked area, the entry empty.
    void reset_frame() {
        h.fill(kPackets, 0x1000, 0xCC);
        h.write32(kPacketPtr, kPackets);
        h.write32(kOtPtr, kOtWord);
        h.write32(kOtWord, kOtWordTop | kChainEnd);
    }

    void write_case_tables() {
        for (uint32_t c = 0x20; c <= 0x64; ++c) {
            uint32_t pc = big_own;
            if (c >= '0' && c <= '9') pc = big_minus_30;
            else if (c >= 'A' && c <= 'Z') pc = big_minus_37;
            else if (c >= 'a' && c <= 'd') pc = big_minus_39;
            else if (c == '.') pc = big_36;
            else if (c == '-') pc = big_38;
            else if (c == '!') pc = big_39;
            h.write32(gv_glyph_cases_12 + 4 * (c - 0x20), pc);
        }
        for (uint32_t c = 0x20; c <= 0x5A; ++c) {
            uint32_t pc = small_own;
            if (c >= '0' && c <= '9') pc = small_minus_30;
            else if (c >= 'A' && c <= 'Z') pc = small_minus_36;
            h.write32(gv_glyph_cases_8 + 4 * (c - 0x20), pc);
        }
    }

    // Packets hanging from the entry, in the order the GPU meets them.
    psxhost::Recorded<uint32_t> chain() {
        psxhost::Recorded<uint32_t> out{"the packets of the chain"};
        for (uint32_t at = h.read32(kOtWord) & kChainEnd; at != kChainEnd; at = h.read32(0x80000000u | at) & kChainEnd) {
            out.push_back(0x80000000u | at);
            if (out.size() > 512) {
                ADD_FAILURE() << "the chain does not end";
                break;
            }
        }
        return out;
    }

    // A glyph packet read field by field (the draw-mode word and the counts checked).
    Glyph glyph_at(uint32_t p) {
        EXPECT_EQ(h.read8(p + 3), 5u) << std::hex << p;
        EXPECT_EQ(h.read32(p + 4), 0xE1000239u) << std::hex << p;
        EXPECT_EQ(h.read8(p + 11), 0x64u) << std::hex << p;
        Glyph g;
        g.color = h.read32(p + 8) & 0xFFFFFF;
        g.x = static_cast<int16_t>(h.read16(p + 12));
        g.y = static_cast<int16_t>(h.read16(p + 14));
        g.u = static_cast<uint8_t>(h.read8(p + 16));
        g.v = static_cast<uint8_t>(h.read8(p + 17));
        g.clut = static_cast<uint16_t>(h.read16(p + 18));
        g.w = static_cast<uint16_t>(h.read16(p + 20));
        g.h = static_cast<uint16_t>(h.read16(p + 22));
        return g;
    }

    // Glyphs in building order (the chain reversed).
    psxhost::Recorded<Glyph> glyphs_built() {
        psxhost::Recorded<Glyph> out{"the glyphs built"};
        auto c = chain();
        for (auto it = c.rbegin(); it != c.rend(); ++it) out.push_back(glyph_at(*it));
        return out;
    }
};

}  // namespace pftest
