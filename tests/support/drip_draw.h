// What the tests of the drip point update (area06) and of the falling-sprite renderer (area10,
// with its copies in area11 and area18) lay out alike: the effect block the drip set-up reads,
// the view they project through, an emptied ordering table, and the cases of the draw's depth
// and screen limits, which both routines share.
#pragma once

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "guest/records.h"
#include "host/core/host.h"
#include "host/hardware/gte_slots.h"
#include "host/resident/scene_draw_services.h"
#include "host/testing/gpu_packets.h"

namespace psxhost {

constexpr uint32_t kDripEffectBlock = 0x80190000;   // the effect block the tests fill
constexpr uint32_t kDripOt0 = 0x800EC3D0;           // frame buffer 0's ordering table
constexpr uint8_t kGteOfx = 24, kGteOfy = 25, kGteH = 26;

// The effect block's header (tag 0x452E, header byte 0x46) with n points.
inline void write_drip_block(Host& h, uint8_t n, uint16_t tag = 0x452E, uint8_t header = 0x46) {
    h.write16(kDripEffectBlock, tag);
    h.write8(kDripEffectBlock + 2, header);
    h.write8(kDripEffectBlock + 4, n);
}
// Point i of the effect block: its start point and its interval.
inline void write_drip_point(Host& h, unsigned i, int16_t x, int16_t y, int16_t z, uint16_t interval) {
    const uint32_t e = kDripEffectBlock + 8 + 16 * i;
    h.write16(e + 2, static_cast<uint16_t>(x));
    h.write16(e + 4, static_cast<uint16_t>(y));
    h.write16(e + 6, static_cast<uint16_t>(z));
    h.write16(e + 10, interval);
}

// The screen centre at (x, y) in the GTE's offset registers.
inline void set_drip_screen(Host& h, int32_t x, int32_t y) {
    gte_slots::write_ctrl(&h.cpu(), kGteOfx, static_cast<uint32_t>(x) << 16);
    gte_slots::write_ctrl(&h.cpu(), kGteOfy, static_cast<uint32_t>(y) << 16);
}
// The view the tests project through: gv_view_matrix the identity without translation,
// projection distance 1000, the screen centre at (160, 120); so a point at depth z lands in
// ordering-table entry z / 4, x and y scaled by 1000 / z.
inline void set_drip_projection(Host& h) {
    write_matrix(h, gv_view_matrix, MatrixValue{});
    gte_slots::write_ctrl(&h.cpu(), kGteH, 1000);
    set_drip_screen(h, 160, 120);
}

// The 2048 entries of the ordering table at `ot` emptied, each linked to the one before it, as
// the resident program leaves them for the frame's packet builders.
inline void empty_ordering_table(Host& h, uint32_t ot) {
    for (uint32_t i = 0; i < 2048; ++i) h.write32(ot + 4 * i, i == 0 ? 0x00FFFFFF : (ot + 4 * (i - 1)) & 0x00FFFFFF);
}

// Depth 1..2047 is drawn (3280 x 3116 at depth 1, 1 x 1 at 2047); 0 and 2048 are not.
struct DripDepthCase { int32_t depth; bool drawn; int w, hgt; };
inline constexpr DripDepthCase kDripDepthCases[] = {
    {0, false, 0, 0}, {1, true, 3280, 3116}, {2047, true, 1, 1}, {2048, false, 0, 0}};

// What one sprite at a depth case leaves: the packet cursor past its 40-byte packet (a packet
// linked past the table's last entry is not in the walk, so the cursor shows it too) and, when
// drawn, the one primitive at that depth with the case's size.
inline void expect_depth_case(Host& h, const DripDepthCase& c, uint32_t cursor, const std::vector<GpuPrim>& prims) {
    EXPECT_EQ(h.read32(gv_main + main_rec::packet_ptr), cursor + (c.drawn ? 40u : 0u));
    ASSERT_EQ(prims.size(), c.drawn ? 1u : 0u);
    if (!c.drawn) return;
    EXPECT_EQ(prims[0].ot_entry, c.depth);
    EXPECT_EQ(prims[0].v[3].x - prims[0].v[0].x, c.w);
    EXPECT_EQ(prims[0].v[3].y - prims[0].v[0].y, c.hgt);
}

// The screen window: x -32..416, y -32..272, each end inside and the next value outside.
struct DripWindowCase { int32_t x, y; bool drawn; };
inline constexpr DripWindowCase kDripWindowCases[] = {
    {416, 120, true}, {417, 120, false}, {-32, 120, true}, {-33, 120, false},
    {160, 272, true}, {160, 273, false}, {160, -32, true}, {160, -33, false}};

}  // namespace psxhost
