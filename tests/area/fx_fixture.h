// The fixture of area01's effect-pool tests: the module loaded into the reference host with
// the actor library, a synthetic overlay image holding the pool words and the kind routine
// table, the view as the identity and the GTE projecting about the screen centre
// (SX = 160 + 256 x / z, SY = 120 + 256 y / z, depth z >> 2).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "guest/area01/records.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/actor_services.h"
#include "host/testing/gpu_packets.h"
#include "host/hardware/gte_slots.h"
#include "host/testing/psxhost_gtest.h"

namespace fxtest {

using namespace psxhost;

// area01's routines of the pool.
constexpr uint32_t fx_search = 0x8013D4F8;
constexpr uint32_t fx_walker = 0x8013DAFC;
constexpr uint32_t fx_walker_resume = 0x8013DBCC;
constexpr uint32_t ribbon_quad = 0x8013D230;
constexpr uint32_t ribbon_segment = 0x8013D628;
constexpr uint32_t moving_point = 0x8013D740;
constexpr uint32_t shade_ring = 0x8013D794;
// The kind routines as the overlay image's ov_fx_routines holds them.
constexpr std::array<uint32_t, 3> kKindRoutines = {ribbon_segment, moving_point, shade_ring};

constexpr uint32_t kScratch = 0x801F0000;   // test-side vectors handed to the routines

struct Vec {
    int16_t x = 0, y = 0, z = 0, pad = 0;
};

class AreaFxTest : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/area01.so");
        actors = install_actor_services(h);
        for (uint32_t k = 0; k < kKindRoutines.size(); ++k) h.write32(ov_fx_routines + 4 * k, kKindRoutines[k]);
        gte_slots::write_ctrl(&h.cpu(), 24, 160u << 16);   // OFX
        gte_slots::write_ctrl(&h.cpu(), 25, 120u << 16);   // OFY
        gte_slots::write_ctrl(&h.cpu(), 26, 256);          // H
        write_matrix(h, gv_view_matrix, MatrixValue{});
        h.write32(gv_main + main_rec::buf_index, 0);
        h.write32(gv_main + main_rec::packet_ptr, actors->packet_area[0]);
        empty_table();
    }

    // The pool placed by hand (as the set-up leaves it for an actor count n), every record free.
    void pool(uint32_t base, int32_t count) {
        h.write32(ov_fx_pool, base);
        h.write32(ov_fx_count, static_cast<uint32_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            h.write8(rec(i) + fx_rec::life, 0);
            h.write8(rec(i) + fx_rec::partner, 0);
            h.write8(rec(i) + fx_rec::owner, 0xFF);
        }
    }
    uint32_t rec(int32_t i) { return h.read32(ov_fx_pool) + fx_rec::size * static_cast<uint32_t>(i); }
    void put(uint32_t at, const Vec& v) {
        h.write16(at, static_cast<uint16_t>(v.x));
        h.write16(at + 2, static_cast<uint16_t>(v.y));
        h.write16(at + 4, static_cast<uint16_t>(v.z));
        h.write16(at + 6, static_cast<uint16_t>(v.pad));
    }
    Vec get(uint32_t at) {
        return {static_cast<int16_t>(h.read16(at)), static_cast<int16_t>(h.read16(at + 2)),
                static_cast<int16_t>(h.read16(at + 4)), static_cast<int16_t>(h.read16(at + 6))};
    }
    // A record set by hand: both vectors, life, partner, owner and kind.
    void set(int32_t i, const Vec& a, const Vec& b, int8_t life, uint8_t partner, int8_t owner, int8_t kind) {
        put(rec(i) + fx_rec::vec_a, a);
        put(rec(i) + fx_rec::vec_b, b);
        h.write8(rec(i) + fx_rec::life, static_cast<uint8_t>(life));
        h.write8(rec(i) + fx_rec::partner, partner);
        h.write8(rec(i) + fx_rec::owner, static_cast<uint8_t>(owner));
        h.write8(rec(i) + fx_rec::kind, static_cast<uint8_t>(kind));
    }
    // The start routine as an actor routine calls it: vectors from the test's scratch area.
    uint32_t start(uint32_t kind, uint32_t owner, const Vec& a, const Vec& b, uint32_t partner) {
        put(kScratch, a);
        put(kScratch + 8, b);
        return h.call(fx_start_record, {kind, owner, kScratch, kScratch + 8, partner});
    }

    uint32_t cursor() { return h.read32(gv_main + main_rec::packet_ptr); }
    uint32_t ot(uint32_t buf = 0) { return gv_main + main_rec::buf + frame_buf_rec::size * buf + frame_buf_rec::ot; }
    void empty_table(uint32_t buf = 0) {
        h.write32(ot(buf), 0x00FFFFFF);
        for (uint32_t i = 1; i < frame_buf_rec::ot_entries; ++i)
            h.write32(ot(buf) + 4 * i, (ot(buf) + 4 * (i - 1)) & 0xFFFFFF);
    }
    psxhost::Recorded<GpuPrim> drawn(uint32_t buf = 0) { return walk_frame(h, buf); }

    std::shared_ptr<ActorService> actors;
};

// grey(k): red, green and blue k.
constexpr uint32_t grey(uint32_t k) { return k | k << 8 | k << 16; }

}  // namespace fxtest
