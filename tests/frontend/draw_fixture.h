// Fixture of the front-end drawing tests: the frontend module in the reference host, a
// packet area filled with a marker byte (so the bytes a routine must leave alone can be
// checked), and a two-entry ordering table that main_rec.ot_ptr points into.
#pragma once

#include <cstdint>
#include <vector>

#include "guest/records.h"
#include "host/testing/gpu_packets.h"
#include "host/testing/psxhost_gtest.h"

namespace fetest {

using namespace psxhost;

constexpr uint32_t kPacketArea = 0x80110000;
constexpr uint32_t kPacketAreaSize = 0x2000;
constexpr uint8_t kMarker = 0xCC;
// Two entries: entry 1 links to entry 0, entry 0 ends the table. main_rec.ot_ptr names
// entry 0, where the texts, windows and panels go.
constexpr uint32_t kOt = 0x80108000;
constexpr uint32_t kOtEntry = kOt;
constexpr uint32_t kOtEnd = 0x00FFFFFF;

constexpr uint32_t kPacketPtr = gv_main + main_rec::packet_ptr;
constexpr uint32_t kOtPtr = gv_main + main_rec::ot_ptr;
constexpr uint32_t kBufIndex = gv_main + main_rec::buf_index;

class DrawTest : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/frontend.so");
        reset();
    }

    // A fresh packet area, an empty table and the cursor at the start of the area.
    void reset() {
        h.clear_records();
        h.fill(kPacketArea, kPacketAreaSize, kMarker);
        h.write32(kOt + 4, kOt & 0xFFFFFF);
        h.write32(kOt, kOtEnd);
        h.write32(kPacketPtr, kPacketArea);
        h.write32(kOtPtr, kOtEntry);
    }

    // Everything linked into the two-entry table, in drawing order.
    psxhost::Recorded<GpuPrim> drawn() { return walk_ot(h, kOt, 2); }

    uint32_t packet_ptr() { return h.read32(kPacketPtr); }
};

// The packets of a list, one address each (a packet may carry several commands).
inline std::vector<uint32_t> packets_of(const std::vector<GpuPrim>& prims) {
    std::vector<uint32_t> out;
    for (const GpuPrim& p : prims) {
        if (out.empty() || out.back() != p.packet) out.push_back(p.packet);
    }
    return out;
}

}  // namespace fetest
