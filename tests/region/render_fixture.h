// The reference host set up for the region renderer's tests: region_main on the synthetic
// image (with the primitive-list renderer's handler table), the GTE-library, GPU-library,
// random-number and 2D routines it calls running as they are, the renderer's words at the
// start of a frame, and builders of poly_model data, matrices and vertices.
#pragma once

#include <cstdint>
#include <vector>

#include "guest/region/player.h"
#include "guest/region/render.h"
#include "ot_walk.h"
#include "region_host.h"

namespace region_test {

using namespace region;

// The eight record layouts (packet bytes, position words, vertex offsets, stride).
struct PrimLayout {
    const char* name;
    bool quad;
    uint32_t packet;
    uint32_t pos[4];
    uint32_t vo[4];
    uint32_t stride;
};
constexpr PrimLayout prim_layouts[8] = {
    {"textured triangle", false, 32, {8, 16, 24, 0}, {64, 68, 72, 0}, 76},
    {"textured quad", true, 40, {8, 16, 24, 32}, {80, 84, 88, 92}, 96},
    {"shaded textured triangle", false, 40, {8, 20, 32, 0}, {80, 84, 88, 0}, 92},
    {"shaded textured quad", true, 52, {8, 20, 32, 44}, {104, 108, 112, 116}, 120},
    {"flat triangle", false, 20, {8, 12, 16, 0}, {40, 44, 48, 0}, 52},
    {"flat quad", true, 24, {8, 12, 16, 20}, {48, 52, 56, 60}, 64},
    {"shaded triangle", false, 28, {8, 16, 24, 0}, {56, 60, 64, 0}, 68},
    {"shaded quad", true, 36, {8, 16, 24, 32}, {72, 76, 80, 84}, 88},
};

constexpr uint32_t ot3d_a0 = 0x801473F8;   // buffer 0's 3D tables
constexpr uint32_t ot3d_b0 = 0x801483F8;
constexpr uint32_t ot2d0 = 0x80147028;
constexpr uint32_t packet_area0 = 0x80150000;

inline uint32_t screen_xy(int x, int y) {
    return (static_cast<uint32_t>(x) & 0xFFFF) | (static_cast<uint32_t>(y) << 16);
}

// Routines of other parts of the program, stood in for while they are built elsewhere.
class RenderHost : public RegionHost {
protected:
    void SetUp() override {
        RegionHost::SetUp();
        fresh();
    }
    // The renderer's words and tables as a frame starts (a table of cases calls it per case).
    void fresh() {
        h.clear_records();
        h.set_reg(psxhost::reg::gp, region_gp);
        h.cpu().gte_ctrl[29] = 341;   // ZSF3 as the GTE start-up leaves it
        h.write32(gv_ot3d_a, ot3d_a0);
        h.write32(gv_ot3d_b, ot3d_b0);
        h.write32(gv_ot2d, ot2d0);
        h.write32(gv_packet_ptr, packet_area0);
        h.write16(gv_buffer, 0);
        clear_table(ot3d_a0, 1024);
        clear_table(ot3d_b0, 1024);
        clear_table(ot2d0, 16);
    }

    // Entry i links to entry i + 1; the last ends the list.
    void clear_table(uint32_t base, unsigned n) {
        for (unsigned i = 0; i < n; ++i)
            h.write32(base + 4 * i, i + 1 < n ? ((base + 4 * (i + 1)) & 0x00FFFFFFu) : 0x00FFFFFFu);
    }
    // The packets linked behind entry i of a 1024-entry table, in drawing order.
    std::vector<uint32_t> chain3d(uint32_t table, unsigned i) {
        std::vector<uint32_t> v;
        for (const ot_walk::Packet& p : ot_walk::table_packets(h, table, 1024).packets)
            if (p.entry == i) v.push_back(p.addr);
        return v;
    }
    // Every packet in a 1024-entry table, with its entry index.
    std::vector<std::pair<unsigned, uint32_t>> table_packets(uint32_t table) {
        std::vector<std::pair<unsigned, uint32_t>> v;
        for (const ot_walk::Packet& p : ot_walk::table_packets(h, table, 1024).packets) v.push_back({p.entry, p.addr});
        return v;
    }

    // A matrix_rec: rotation rows (4.12) and translation.
    void write_matrix(uint32_t m, const int16_t rot[9], int32_t tx, int32_t ty, int32_t tz) {
        for (int i = 0; i < 9; ++i) h.write16(m + 2 * i, static_cast<uint16_t>(rot[i]));
        h.write16(m + 18, 0);
        h.write32(m + 20, static_cast<uint32_t>(tx));
        h.write32(m + 24, static_cast<uint32_t>(ty));
        h.write32(m + 28, static_cast<uint32_t>(tz));
    }
    void write_identity(uint32_t m, int32_t tx, int32_t ty, int32_t tz) {
        static const int16_t id[9] = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096};
        write_matrix(m, id, tx, ty, tz);
    }
    void write_vertex(uint32_t v, int x, int y, int z) {
        h.write16(v, static_cast<uint16_t>(x));
        h.write16(v + 2, static_cast<uint16_t>(y));
        h.write16(v + 4, static_cast<uint16_t>(z));
        h.write16(v + 6, 0x5A5A);
    }

    uint32_t calls(uint32_t pc) const { return static_cast<uint32_t>(h.calls_to(pc).size()); }
};

}  // namespace region_test
