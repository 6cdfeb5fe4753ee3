// Fixture base of the drawing tests that link packets into the two frame buffers' ordering
// tables (the scenestream handlers and the intermission screen's routines): both tables
// empty (each entry linked to the one below, entry 0 ending the chain), the packet cursor
// at a packet area, buffer 0, and a walk of what a table holds in drawing order.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "guest/records.h"
#include "host/testing/gpu_packets.h"
#include "host/testing/psxhost_gtest.h"

namespace frametest {

using namespace psxhost;

constexpr uint32_t kPackets = 0x80110000;
constexpr uint32_t kPacketPtr = gv_main + main_rec::packet_ptr;
constexpr uint32_t kBufIndex = gv_main + main_rec::buf_index;
constexpr uint32_t kFrameCount = gv_main + main_rec::frame_count;
constexpr uint32_t kOtPtr = gv_main + main_rec::ot_ptr;
constexpr uint32_t kOt0 = gv_main + main_rec::buf + frame_buf_rec::ot;
constexpr uint32_t kOtEnd = 0x00FFFFFF;

// Entry k of buffer b's ordering table.
constexpr uint32_t ot_entry(uint32_t b, uint32_t k) { return kOt0 + frame_buf_rec::size * b + 4 * k; }

// A packet of an ordering table and the entry it hangs from.
struct Drawn {
    uint32_t packet;
    int entry;
    bool operator==(const Drawn& o) const { return packet == o.packet && entry == o.entry; }
};
inline std::ostream& operator<<(std::ostream& os, const Drawn& d) {
    return os << std::hex << d.packet << std::dec << "@" << d.entry;
}

class FrameTablesTest : public HostTest {
protected:
    // Between the cases of a table: the cursor at kPackets, buffer 0, empty tables, no
    // records.
    virtual void reset() {
        h.clear_records();
        h.write32(kPacketPtr, kPackets);
        h.write32(kBufIndex, 0);
        empty_tables();
    }

    void empty_tables() {
        for (uint32_t b : {0u, 1u}) {
            h.write32(ot_entry(b, 0), kOtEnd);
            for (uint32_t k = 1; k < frame_buf_rec::ot_entries; ++k) h.write32(ot_entry(b, k), ot_entry(b, k - 1) & 0xFFFFFF);
        }
    }

    // The packets of buffer b's table in drawing order, one address per packet, each with
    // the entry it hangs from.
    std::vector<Drawn> drawn(uint32_t b) {
        std::vector<Drawn> out;
        for (const GpuPrim& p : walk_frame(h, b)) {
            if (out.empty() || out.back().packet != p.packet) out.push_back({p.packet, p.ot_entry});
        }
        return out;
    }

    uint32_t packet_ptr() { return h.read32(kPacketPtr); }
};

}  // namespace frametest
