// Fixture of the scene's drawing handlers: the scenestream module in the reference host,
// both frame buffers' ordering tables empty (each entry linked to the one below, entry 0
// ending the chain), a packet area, and stand-ins for the resident primitive builders
// that record what they were asked to build.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "guest/scenestream/player.h"
#include "guest/scenestream/prims.h"
#include "host/gpu_packets.h"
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
struct CopyCall {
    uint32_t at = 0;
    int16_t x = 0, y = 0, w = 0, h = 0;
    int32_t dx = 0, dy = 0;
    bool operator==(const CopyCall& o) const {
        return at == o.at && x == o.x && y == o.y && w == o.w && h == o.h && dx == o.dx && dy == o.dy;
    }
};
inline std::ostream& operator<<(std::ostream& os, const CopyCall& c) {
    return os << "copy at " << std::hex << c.at << std::dec << " (" << c.x << ", " << c.y << ", " << c.w << ", "
              << c.h << ") to (" << c.dx << ", " << c.dy << ")";
}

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
        install_prim_builders();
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

    // res_init_vram_copy_prim: count 5, then 0x01000000, 0x80000000, the source's x, y, the
    // destination's x, y and the size (a VRAM-to-VRAM move, 24 bytes); the tag's link bits
    // are left. res_init_flag_prim: count 2, then 0x01000000 and 0xE6000000 | a1 (12 bytes).
    void install_prim_builders() {
        h.stand_in(
            res_init_vram_copy_prim,
            [this](Host& host) {
                const uint32_t p = host.arg(0), rect = host.arg(1);
                CopyCall c;
                c.at = p;
                c.x = static_cast<int16_t>(host.read16(rect));
                c.y = static_cast<int16_t>(host.read16(rect + 2));
                c.w = static_cast<int16_t>(host.read16(rect + 4));
                c.h = static_cast<int16_t>(host.read16(rect + 6));
                c.dx = static_cast<int32_t>(host.arg(2));
                c.dy = static_cast<int32_t>(host.arg(3));
                copies.push_back(c);
                host.write8(p + 3, 5);
                host.write32(p + 4, 0x01000000);
                host.write32(p + 8, 0x80000000);
                host.write32(p + 12, host.read32(rect));
                host.write32(p + 16, (host.arg(3) & 0xFFFF) << 16 | (host.arg(2) & 0xFFFF));
                host.write32(p + 20, host.read32(rect + 4));
                host.ret(0);
            },
            "res_init_vram_copy_prim");
        h.stand_in(
            res_init_flag_prim,
            [](Host& host) {
                const uint32_t p = host.arg(0);
                host.write8(p + 3, 2);
                host.write32(p + 4, 0x01000000);
                host.write32(p + 8, 0xE6000000 | (host.arg(1) & 0xFFFFFF));
                host.ret(0);
            },
            "res_init_flag_prim");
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

    std::vector<CopyCall> copies;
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
