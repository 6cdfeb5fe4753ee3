#include "workloads.h"

#include <cstring>
#include <vector>

#include "guest/area01/records.h"
#include "guest/frontend/records.h"
#include "guest/frontend/screens.h"
#include "guest/records.h"

namespace psxbench {

namespace {

// ---- front end: fade overlay, glyph text (at x and centred), width loop, number text ----
constexpr uint32_t kText = 0x80180000;      // 12 glyphs
constexpr uint32_t kLongText = 0x80180040;  // 20 glyphs
constexpr uint32_t kDigits = 0x80180080;
constexpr uint32_t kPackets = 0x80100000;
constexpr uint32_t kOtEntry = 0x80190000;

void frontend_setup(Guest& h) {
    for (uint32_t c = 0; c < 256; ++c) h.w8(fe_glyph_widths + c, static_cast<uint8_t>(8 + (c & 7)));
    for (uint32_t d = 0; d < 10; ++d) h.w8(fe_digit_glyphs + d, static_cast<uint8_t>(106 + d));
    for (uint32_t c = 0; c < 12; ++c) h.w8(kText + c, static_cast<uint8_t>(0x21 + 5 * c));
    h.w8(kText + 12, 0);
    for (uint32_t c = 0; c < 20; ++c) h.w8(kLongText + c, static_cast<uint8_t>(0x41 + 3 * c));
    h.w8(kLongText + 20, 0);
    h.w32(gv_main + main_rec::ot_ptr, kOtEntry);
}

// The packet pointer goes back to the same buffer every round.
void frame_start(Guest& h, uint32_t i) {
    h.w32(gv_main + main_rec::packet_ptr, kPackets);
    h.w32(gv_main + main_rec::buf_index, i & 1);
}

void fade_round(Guest& h, uint32_t i) {
    frame_start(h, i);
    h.w8(fe_fade_level, static_cast<uint8_t>(i % 31));
    h.w8(fe_fade_level + 1, 0);
    h.call(0x8013A70C);
}

void glyph_text_round(Guest& h, uint32_t i) {
    frame_start(h, i);
    h.call(0x80136000, kText, 20 + (i & 63), 100, 3);              // at x
    h.call(0x80136000, kText, 0xFFFFFFFFu, 120, 1);                // centred: calls the width loop
}

void width_loop_round(Guest& h, uint32_t) { h.call(0x80136120, kLongText); }

void number_text_round(Guest& h, uint32_t i) {
    frame_start(h, i);
    static constexpr int32_t values[] = {7, 42, 305, 999, -3, 1234, 60, 100};
    h.call(0x80137C84, static_cast<uint32_t>(values[i & 7]), kDigits);
}

// ---- area01: the effect pool's free-record search (0x8013D4F8) ----
constexpr uint32_t kPool = 0x80170000;
constexpr uint32_t kPoolRecords = 24;

void fx_search_setup(Guest& h) {
    h.w32(ov_fx_count, kPoolRecords);
    h.w32(ov_fx_pool, kPool);
    for (uint32_t n = 0; n < 32; ++n) {
        for (uint32_t b = 0; b < 20; ++b) h.w8(kPool + 20 * n + b, static_cast<uint8_t>(n + b));
        h.w8(kPool + 20 * n + 16, static_cast<uint8_t>(1 + (n & 3)));   // live
    }
}

// Round i frees record i mod 25 (24: none free, all are searched) and makes the one freed
// before live again.
void fx_search_round(Guest& h, uint32_t i) {
    const uint32_t before = (i + 24) % 25, free = i % 25;
    if (before < kPoolRecords) h.w8(kPool + 20 * before + 16, 3);
    if (free < kPoolRecords) h.w8(kPool + 20 * free + 16, 0);
    h.call(0x8013D4F8);
}

// ---- region: the LZ unpacker (0x801115C4) into a given destination ----
constexpr uint32_t kLzBlock = 0x80180000, kLzDest = 0x80190000;

// Groups of literals and references through the window (short and long forms), 8 tokens a
// group: flag bit 0 literal, 1 reference.
void lz_setup(Guest& h) {
    std::vector<uint8_t> s;
    uint32_t size = 0;
    for (uint32_t g = 0; g < 12; ++g) {
        const uint8_t flags = g == 0 ? 0x00 : static_cast<uint8_t>(0x55 << (g & 1));
        s.push_back(flags);
        for (uint32_t t = 0; t < 8; ++t) {
            if ((flags >> (7 - t)) & 1) {
                const uint8_t back = static_cast<uint8_t>(256 - 1 - ((g + t) & 7));
                if ((g + t) % 5 == 0) {                           // the long form: a u16 count
                    s.insert(s.end(), {back, 0, static_cast<uint8_t>(2 + (t & 3)), 0});
                    size += 3 + (t & 3);
                } else {
                    s.insert(s.end(), {back, static_cast<uint8_t>(1 + ((g * t) & 3))});
                    size += 2 + ((g * t) & 3);
                }
            } else {
                s.push_back(static_cast<uint8_t>('a' + ((g * 8 + t) % 26)));
                size += 1;
            }
        }
    }
    h.w32(kLzBlock, size);
    h.w32(kLzBlock + 4, 0);
    for (size_t n = 0; n < s.size(); ++n) h.w8(kLzBlock + 8 + static_cast<uint32_t>(n), s[n]);
}

void lz_round(Guest& h, uint32_t) { h.call(0x801115C4, kLzBlock, kLzDest); }

}  // namespace

const Workload kWorkloads[] = {
    {"fade", "frontend.so", frontend_setup, fade_round},
    {"glyph_text", "frontend.so", frontend_setup, glyph_text_round},
    {"width_loop", "frontend.so", frontend_setup, width_loop_round},
    {"number_text", "frontend.so", frontend_setup, number_text_round},
    {"fx_search", "area01.so", fx_search_setup, fx_search_round},
    {"lz_unpack", "region_main.so", lz_setup, lz_round},
};
const unsigned kWorkloadCount = sizeof kWorkloads / sizeof kWorkloads[0];

const Workload* find_workload(const char* name) {
    for (const Workload& w : kWorkloads) {
        if (std::strcmp(w.name, name) == 0) return &w;
    }
    return nullptr;
}

}  // namespace psxbench
