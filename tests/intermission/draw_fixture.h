// Fixture of the intermission screen's drawing routines: the intermission module in the
// reference host, both frame buffers' ordering tables empty (each entry linked to the one
// below, entry 0 ending the chain), a packet area, and the host's resident stand-ins they
// call (primitive builders, 3D helpers, model routines, text output), which record what
// they were asked for.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "guest/intermission/records.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/gpu_packets.h"
#include "host/gpu_setup.h"
#include "host/model_draw_services.h"
#include "host/psxhost_gtest.h"
#include "host/resident.h"
#include "host/runtime_services.h"
#include "host/scene_body_services.h"
#include "host/scene_draw_services.h"
#include "host/text_services.h"

namespace imtest {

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
constexpr uint32_t inter_field(uint32_t offset) { return inter_rec_addr + offset; }
constexpr uint32_t model_slot(uint32_t i) { return inter_models + inter_model_rec::size * i; }

// A packet of an ordering table and the entry it hangs from.
struct Drawn {
    uint32_t packet;
    int entry;
    bool operator==(const Drawn& o) const { return packet == o.packet && entry == o.entry; }
};
inline std::ostream& operator<<(std::ostream& os, const Drawn& d) {
    return os << std::hex << d.packet << std::dec << "@" << d.entry;
}

class DrawTest : public HostTest {
protected:
    DrawTest() {
        install_3d_services(h);
        install_scene_math_services(h);
        install_runtime_services(h);
    }
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/intermission.so");
        reset();
    }

    // Between the cases of a table: the cursor at kPackets, buffer 0, empty tables, no
    // records.
    virtual void reset() {
        h.clear_records();
        gpu->copies.clear();
        *models = ModelDrawService{};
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
    int16_t s16(uint32_t addr) { return static_cast<int16_t>(h.read16(addr)); }

    std::shared_ptr<GpuSetupService> gpu = install_gpu_setup(h);
    std::shared_ptr<ModelDrawService> models = install_model_draw_services(h);
    std::shared_ptr<SceneDrawService> scene = install_scene_draw_services(h);
    std::shared_ptr<TextService> text = install_text_services(h);
};

}  // namespace imtest
