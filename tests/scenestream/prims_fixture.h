// Fixture of the scene's drawing handlers: the scenestream module in the reference host,
// both frame buffers' ordering tables empty (each entry linked to the one below, entry 0
// ending the chain), a packet area, and the host's resident primitive builders, which
// record what they were asked to build.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "guest/scenestream/player.h"
#include "guest/scenestream/prims.h"
#include "host/gpu_packets.h"
#include "host/gpu_setup.h"
#include "host/psxhost_gtest.h"

namespace sstest {

using namespace psxhost;

constexpr uint32_t kPackets = 0x80110000;
constexpr uint32_t kPacketPtr = gv_main + main_rec::packet_ptr;
constexpr uint32_t kBufIndex = gv_main + main_rec::buf_index;
constexpr uint32_t kFrameCount = gv_main + main_rec::frame_count;
constexpr uint32_t kOtPtr = gv_main + main_rec::ot_ptr;
constexpr uint32_t kOtEnd = 0x00FFFFFF;

// Entry k of buffer b's ordering table.
constexpr uint32_t ot_entry(uint32_t b, uint32_t k) { return ss_ot0 + frame_buf_rec::size * b + 4 * k; }

// A copy primitive res_init_vram_copy_prim was asked for: where, the source rectangle as it
// was at the call, the destination.
using CopyCall = VramCopyPrim;

// A packet of an ordering table and the entry it hangs from.
struct Drawn {
    uint32_t packet;
    int entry;
    bool operator==(const Drawn& o) const { return packet == o.packet && entry == o.entry; }
};
inline std::ostream& operator<<(std::ostream& os, const Drawn& d) {
    return os << std::hex << d.packet << std::dec << "@" << d.entry;
}

class ScenePrimsTest : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/scenestream.so");
        reset();
    }

    // Between the cases of a table: the cursor at kPackets, buffer 0, empty tables, no
    // records.
    virtual void reset() {
        h.clear_records();
        copies.clear();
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

    // A command record at `at` with its payload bytes (the record's size and opcode are not
    // read by the handlers); returns the payload's address.
    uint32_t record(uint32_t at, const std::vector<uint8_t>& payload) {
        h.write16(at, static_cast<uint32_t>(2 + (payload.size() + 1) / 2));
        h.write16(at + 2, 0);
        if (!payload.empty()) h.write_bytes(at + 4, payload.data(), payload.size());
        return at + 4;
    }

    // The host's primitive builders (res_init_vram_copy_prim, res_init_flag_prim) and what
    // they were asked to build.
    std::shared_ptr<GpuSetupService> gpu = install_gpu_setup(h);
    std::vector<CopyCall>& copies = gpu->copies;
};

// Little-endian bytes of s16 values.
inline std::vector<uint8_t> halfwords(std::initializer_list<int> values) {
    std::vector<uint8_t> out;
    for (int v : values) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    }
    return out;
}

}  // namespace sstest
