// A particle pool's routines (area02's triangle pool, area03's bouncing pool and their
// copies) with one carrier module loaded alone and the actor library installed: the pool's
// records cleared, the view the identity without translation, the projection H 1000 with
// no offset, and the pool's draw pass run as a registered routine by the frame driver.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "guest/records.h"
#include "guest/resident.h"
#include "host/hardware/gte_slots.h"
#include "host/resident/actor_services.h"
#include "host/testing/gpu_packets.h"
#include "host/testing/psxhost_gtest.h"

namespace psxhost {

class PoolTest : public HostTest {
protected:
    void load_pool(const std::string& module, uint32_t pool, uint32_t bytes) {
        h.load(std::string(PSX_MODULE_DIR) + "/" + module + ".so");
        svc = install_actor_services(h);
        h.fill(pool, bytes, 0);
        const int16_t id[9] = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096};
        for (uint32_t i = 0; i < 9; ++i) h.write16(gv_view_matrix + 2 * i, static_cast<uint16_t>(id[i]));
        for (uint32_t k = 0x12; k < 0x20; k += 2) h.write16(gv_view_matrix + k, 0);
        gte_slots::write_ctrl(&h.cpu(), 24, 0);
        gte_slots::write_ctrl(&h.cpu(), 25, 0);
        gte_slots::write_ctrl(&h.cpu(), 26, 1000);
    }
    void set_point(uint32_t where, int16_t x, int16_t y, int16_t z) {
        h.write16(where, static_cast<uint16_t>(x));
        h.write16(where + 2, static_cast<uint16_t>(y));
        h.write16(where + 4, static_cast<uint16_t>(z));
    }
    uint16_t seed() { return static_cast<uint16_t>(h.read16(gv_rand_seed)); }
    void set_seed(uint16_t s) { h.write16(gv_rand_seed, s); }
    // One resident frame with `pass` as the registered routine; the primitives drawn.
    psxhost::Recorded<GpuPrim> run_pass_frame(uint32_t pass) {
        if (svc->registered.empty()) svc->registered.push_back(pass);
        const uint32_t buf = h.read32(gv_main + main_rec::buf_index) & 1;
        svc->run_frame();
        return walk_frame(h, buf);
    }
    static psxhost::Recorded<GpuPrim> triangles(const std::vector<GpuPrim>& prims) {
        psxhost::Recorded<GpuPrim> t{"the triangles drawn"};
        for (const GpuPrim& p : prims) {
            if (p.kind == GpuPrim::Kind::ShadedTriangle) t.push_back(p);
        }
        return t;
    }
    // What a pass draws for one record at the packet area's start: the draw mode (additive
    // semi-transparency) first, then the 0x32 triangle with colours c0..c2, both linked at
    // table entry `entry`, the cursor 28 + 8 bytes on.
    void expect_triangle_pair(const std::vector<GpuPrim>& prims, int entry, uint32_t c0, uint32_t c1, uint32_t c2) {
        ASSERT_EQ(prims.size(), 2u);
        EXPECT_EQ(prims[0].kind, GpuPrim::Kind::DrawMode) << "the draw mode comes first";
        EXPECT_EQ(prims[0].mode, 0x000220u);
        EXPECT_EQ(prims[0].ot_entry, entry);
        EXPECT_EQ(prims[0].packet, svc->packet_area[0] + 28);
        const GpuPrim& t = prims[1];
        EXPECT_EQ(t.kind, GpuPrim::Kind::ShadedTriangle);
        EXPECT_EQ(t.code, 0x32);
        EXPECT_TRUE(t.semi_transparent);
        EXPECT_EQ(t.ot_entry, entry);
        ASSERT_EQ(t.v.size(), 3u);
        EXPECT_EQ(t.v[0].color, c0);
        EXPECT_EQ(t.v[1].color, c1);
        EXPECT_EQ(t.v[2].color, c2);
        EXPECT_EQ(t.packet, svc->packet_area[0]);
        EXPECT_EQ(h.read32(gv_main + main_rec::packet_ptr), svc->packet_area[0] + 36u) << "28 + 8 bytes";
    }
    std::shared_ptr<ActorService> svc;
};

}  // namespace psxhost
