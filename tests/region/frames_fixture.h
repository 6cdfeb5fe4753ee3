// The region host (region_host.h) set up for the frame routines: region_main with region_extra
// (whose half of the angle routine the stick response enters), the sine, length and
// arctangent tables the stick response reads, gp the region program's, the buffers' ordering
// tables in place (gv_ot2d, gv_ot3d_a, gv_ot3d_b of buffer 0, its 2D table empty), and what the frame routines' chains are read back with: the chain linked after
// entry 4 of gv_ot2d, named piece by piece (the split-view packets of the buffer, the runs of
// 3D table entries, primitives a test placed).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "guest/region/frames.h"
#include "guest/region/gpu.h"
#include "guest/region/main.h"
#include "guest/region/match.h"
#include "guest/region/render.h"
#include "guest/region/screen.h"
#include "region_host.h"
#include "vector_fixture.h"

namespace frames_test {

using namespace region;
using namespace psxhost;

constexpr uint32_t ot2d_of(uint32_t b) { return gv_ot2d_tables + ot2d_stride * b; }
constexpr uint32_t ot3d_a_of(uint32_t b) { return gv_ot3d_tables + ot3d_stride * b; }
constexpr uint32_t ot3d_b_of(uint32_t b) { return ot3d_a_of(b) + 4 * ot3d_entries; }
constexpr uint32_t link_of(uint32_t addr) { return addr & ot_tag::link_mask; }

// An empty table as the table clear leaves it: each entry links to the next, the last to the
// GPU library's end packet.
inline void write_empty_table(Host& h, uint32_t table, uint32_t entries) {
    for (uint32_t i = 0; i + 1 < entries; ++i) h.write32(table + 4 * i, link_of(table + 4 * (i + 1)));
    h.write32(table + 4 * (entries - 1), gpu_end_link);
}

// The frame end as the frame routines rely on it: the other buffer's tables become the
// current ones and its 2D table is emptied (the pads and the hand-over are not played).
inline void switch_buffers(Host& h) {
    const uint32_t b = h.read16(gv_buffer) ^ 1;
    h.write16(gv_buffer, b);
    h.write32(gv_ot2d, ot2d_of(b));
    h.write32(gv_ot3d_a, ot3d_a_of(b));
    h.write32(gv_ot3d_b, ot3d_b_of(b));
    write_empty_table(h, ot2d_of(b), ot2d_entries);
}

// Links a one-word packet at `packet` into the entry at `entry` (as the GPU library's link).
inline void link_packet(Host& h, uint32_t entry, uint32_t packet) {
    h.write32(packet, 0x01000000 | (h.read32(entry) & ot_tag::link_mask));
    h.write32(packet + 4, 0);
    h.write32(entry, link_of(packet));
}

class FramesHost : public region_test::RegionHost {
protected:
    void SetUp() override {
        set_up({"region_extra"});
        for (uint32_t i = 0; i < 1024; ++i) h.write16(gv_sine_table + 2 * i, static_cast<uint16_t>(region_image::sine_entry(i)));
        vector_image::write_vector_tables(h);
        h.set_reg(reg::gp, region_gp);
        h.write16(gv_buffer, 1);
        switch_buffers(h);   // buffer 0 current
        h.write16(gv_play_active, 1);
    }

    // The pieces of the chain that runs from entry 4 of the current 2D table back to entry 5:
    // a split-view packet by its name, a run of 3D table entries as "a 0..1023", a packet a
    // test named by its name, anything else by its address.
    std::vector<std::string> views_chain(const std::map<uint32_t, std::string>& named = {}) {
        const uint32_t b = h.read16(gv_buffer);
        const uint32_t t2 = h.read32(gv_ot2d), ta = h.read32(gv_ot3d_a), tb = h.read32(gv_ot3d_b);
        const std::map<uint32_t, std::string> packets = {
            {gv_split_overlay_prims + overlay_stride * b, "overlay"},
            {gv_env_packet + env_stride * b, "environment"},
            {gv_half_area + half_stride * b, "left area"},
            {gv_half_area + half_stride * b + half_right, "right area"},
            {gv_half_offset + half_stride * b, "left offset"},
            {gv_half_offset + half_stride * b + half_right, "right offset"},
        };
        std::vector<std::string> out;
        uint32_t at = h.read32(t2 + ot2d_views) & ot_tag::link_mask;
        const uint32_t stop = link_of(t2 + ot2d_views + 4);
        std::string run;        // the open run of 3D entries: its table and first entry
        int32_t run_first = -1, run_last = -1;
        auto close_run = [&] {
            if (run_first >= 0) out.push_back(run + " " + std::to_string(run_first) + ".." + std::to_string(run_last));
            run_first = -1;
        };
        for (int steps = 0; at != stop && steps < 5000; ++steps) {
            const uint32_t addr = 0x80000000u | at;
            std::string table;
            uint32_t entry = 0;
            if (addr >= ta && addr < ta + 4 * ot3d_entries) table = "a", entry = (addr - ta) / 4;
            else if (addr >= tb && addr < tb + 4 * ot3d_entries) table = "b", entry = (addr - tb) / 4;
            if (!table.empty()) {
                if (run_first >= 0 && table == run && static_cast<int32_t>(entry) == run_last + 1) {
                    run_last = static_cast<int32_t>(entry);
                } else {
                    close_run();
                    run = table;
                    run_first = run_last = static_cast<int32_t>(entry);
                }
            } else {
                close_run();
                if (packets.count(addr)) out.push_back(packets.at(addr));
                else if (named.count(addr)) out.push_back(named.at(addr));
                else out.push_back(hex8(addr));
                if (at == (gpu_end_link & ot_tag::link_mask)) break;
            }
            at = h.read32(addr) & ot_tag::link_mask;
        }
        close_run();
        return out;
    }
};

}  // namespace frames_test
