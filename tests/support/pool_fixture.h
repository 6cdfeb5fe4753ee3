// A particle pool's routines (area02's triangle pool, area03's bouncing pool and their
// copies) with one carrier module loaded alone and the actor library installed: the pool's
// records cleared, the view the identity without translation, the projection H 1000 with
// no offset, and the pool's draw pass run as a registered routine by the frame driver.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
    std::vector<GpuPrim> run_pass_frame(uint32_t pass) {
        if (svc->registered.empty()) svc->registered.push_back(pass);
        const uint32_t buf = h.read32(gv_main + main_rec::buf_index) & 1;
        svc->run_frame();
        return walk_frame(h, buf);
    }
    static std::vector<GpuPrim> triangles(const std::vector<GpuPrim>& prims) {
        std::vector<GpuPrim> t;
        for (const GpuPrim& p : prims) {
            if (p.kind == GpuPrim::Kind::ShadedTriangle) t.push_back(p);
        }
        return t;
    }
    std::shared_ptr<ActorService> svc;
};

}  // namespace psxhost
