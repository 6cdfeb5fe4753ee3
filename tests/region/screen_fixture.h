// The region program's 2D builders run in the reference host: region_main with gp set, the
// packet area's cursor at buffer 0, gv_ot2d at buffer 0's table, a synthetic font, label
// table, sprite groups, banner lists and image_rec table, and the packets each builder
// linked read back from the call record.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guest/region/player.h"
#include "guest/region/screen.h"
#include "region_host.h"

namespace region_test {

using namespace region;

constexpr uint32_t kOt2d = 0x80147028;        // buffer 0's 2D table
constexpr uint32_t kEntry13 = kOt2d + ot2d_sprites, kEntry14 = kOt2d + ot2d_text;
constexpr uint32_t kArea = gv_packet_area;

// An upload as the GPU received it: the rectangle of its 0xA0 command, and the guest data
// its pixels came from.
struct Upload {
    int16_t x, y, w, h;
    uint32_t data;
    bool operator==(const Upload&) const = default;
};

struct Glyph {
    int code;
    int8_t dx, dy;
    uint16_t uv;
    uint8_t w, h;
};

// A sprite_packet or tile_packet as a builder wrote it.
struct Packet {
    uint32_t addr;
    uint8_t len, code;
    int16_t x, y;
    uint16_t uv, clut, w, h;
};

class ScreenHost : public RegionHost {
protected:
    void SetUp() override {
        RegionHost::SetUp();
        set_up_graphics();
        dma_control->value = dpcr_dma2_enable;
        h.write32(region_image::intr_service_table + intr_service_rec::set_dma_callback, rg_dma_set_callback);
        fresh();
        h.write16(gv_font_clut, 0x783C);
        h.write16(gv_font_tpage, 5);
    }
    // A new frame of a case: no records, the cursor at the area's start, the table cleared.
    void fresh() {
        h.clear_records();
        uploads_seen = gpu_uploads().size();
        h.write32(gv_packet_ptr, kArea);
        h.write32(gv_ot2d, kOt2d);
        clear_table(kOt2d);
    }
    const Module& module() const { return *h.modules()[0]; }
    // A 2D table as the frame end leaves it: each entry links to the next, the last ends it.
    void clear_table(uint32_t ot) {
        for (uint32_t i = 0; i < 15; ++i) h.write32(ot + 4 * i, (ot + 4 * (i + 1)) & 0x00FFFFFF);
        h.write32(ot + 60, 0x00FFFFFF);
    }
    uint32_t call(uint32_t pc, std::vector<uint32_t> args) {
        h.set_reg(reg::gp, region_gp);
        return h.call(pc, args);
    }

    // ---- synthetic program data ----
    void glyph(const Glyph& g) {
        const uint32_t e = gv_font_table + static_cast<uint32_t>((static_cast<int16_t>(g.code) - 32) * 6);
        h.write8(e, static_cast<uint8_t>(g.dx));
        h.write8(e + 1, static_cast<uint8_t>(g.dy));
        h.write16(e + 2, g.uv);
        h.write8(e + 4, g.w);
        h.write8(e + 5, g.h);
    }
    void image(uint32_t n, uint16_t tpage, uint16_t clut, int16_t w, uint16_t hgt, uint8_t u, uint8_t v) {
        const uint32_t d = gv_image_table + image_rec::size * n;
        h.write16(d + 0, tpage);
        h.write16(d + 2, clut);
        h.write16(d + 4, static_cast<uint16_t>(w));
        h.write16(d + 6, hgt);
        h.write8(d + 8, u);
        h.write8(d + 9, v);
    }
    // Sprite groups from kGroups on: each group its entries (dx, dy, du, dv, w, h), then an end entry.
    struct Entry {
        uint8_t dx;
        int8_t dy;
        uint8_t du, dv, w, h;
    };
    void groups(const std::vector<std::vector<Entry>>& gs) {
        uint32_t p = gv_sprite_groups;
        for (const auto& g : gs) {
            for (const Entry& e : g) {
                h.write8(p, e.dx);
                h.write8(p + 1, static_cast<uint8_t>(e.dy));
                h.write8(p + 2, e.du);
                h.write8(p + 3, e.dv);
                h.write8(p + 4, e.w);
                h.write8(p + 5, e.h);
                h.write16(p + 6, 0x5555);
                p += 8;
            }
            h.write32(p, 0);
            h.write16(p + 4, group_entry::end_mark);
            h.write16(p + 6, 0);
            p += 8;
        }
    }
    void text(uint32_t at, const std::vector<uint16_t>& codes) {
        for (size_t i = 0; i < codes.size(); ++i) h.write16(at + 2 * static_cast<uint32_t>(i), codes[i]);
    }
    void label(uint32_t n, uint32_t at, const std::string& s) {
        h.write32(gv_label_table + 4 * n, at);
        h.write_bytes(at, s.c_str(), s.size() + 1);
    }

    // ---- what the builders did ----
    psxhost::Recorded<CallRecord> links() const { return h.calls_to(rg_ot_link); }
    psxhost::Recorded<CallRecord> fills() const { return h.calls_to(rg_draw_mode_packet); }
    Packet packet(uint32_t a) {
        return Packet{a,
                      static_cast<uint8_t>(h.read8(a + 3)),
                      static_cast<uint8_t>(h.read8(a + 7)),
                      static_cast<int16_t>(h.read16(a + 8)),
                      static_cast<int16_t>(h.read16(a + 10)),
                      static_cast<uint16_t>(h.read16(a + 12)),
                      static_cast<uint16_t>(h.read16(a + 14)),
                      static_cast<uint16_t>(h.read16(a + 16)),
                      static_cast<uint16_t>(h.read16(a + 18))};
    }
    // A tile_packet's fields (its size words at +12, +14).
    Packet tile(uint32_t a) {
        Packet p = packet(a);
        p.uv = 0;
        p.clut = 0;
        p.w = static_cast<uint16_t>(h.read16(a + 12));
        p.h = static_cast<uint16_t>(h.read16(a + 14));
        return p;
    }
    // Each link made: its entry and packet, in order.
    psxhost::Recorded<std::pair<uint32_t, uint32_t>> link_pairs() const {
        psxhost::Recorded<std::pair<uint32_t, uint32_t>> v{"the ordering table links"};
        for (const CallRecord& c : links()) v.push_back({c.arg(0), c.arg(1)});
        return v;
    }
    uint32_t cursor() { return h.read32(gv_packet_ptr); }
    // The uploads the GPU received since the case's fresh(); data is left 0.
    std::vector<Upload> uploads() const {
        const std::vector<Upload> all = gpu_uploads();
        return std::vector<Upload>(all.begin() + static_cast<long>(uploads_seen), all.end());
    }
    std::vector<Upload> gpu_uploads() const {
        std::vector<Upload> v;
        auto add = [&v](const std::vector<GpuPrim>& cs) {
            for (const GpuPrim& p : cs)
                if (p.code == 0xA0 && p.words.size() >= 3)
                    v.push_back({static_cast<int16_t>(p.words[1]), static_cast<int16_t>(p.words[1] >> 16),
                                 static_cast<int16_t>(p.words[2]), static_cast<int16_t>(p.words[2] >> 16), 0});
        };
        for (const GpuFrame& f : gpu->frames) add(f.commands);
        add(gpu->commands);
        return v;
    }
    size_t uploads_seen = 0;
    int16_t s16(uint32_t a) { return static_cast<int16_t>(h.read16(a)); }
};

}  // namespace region_test
