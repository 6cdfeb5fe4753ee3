// Shared set-up of the scenestream handler tests: the module, the routine addresses, a
// stream record at a fixed place and a hand-built scene (instance table, instance records,
// model headers, flag bytes) as the scene data loader leaves it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "guest/scenestream/scene_data.h"
#include "host/testing/psxhost_gtest.h"

namespace sstest {

using namespace psxhost;

// Routines of the module the handlers call, and the draw and primitive editor that the
// tests stand in for.
constexpr uint32_t inst_of_entry = 0x801398D0;
constexpr uint32_t flags_of_entry = 0x80139DE4;
constexpr uint32_t pose_matrix = 0x80139668;
constexpr uint32_t part_pose_matrices = 0x8013973C;
constexpr uint32_t part_matrices = 0x8013980C;
constexpr uint32_t draw_instance = 0x8013B9B0;
constexpr uint32_t edit_prims = 0x8013B8D0;

constexpr uint32_t buf_index = gv_main + main_rec::buf_index;
constexpr uint32_t packet_ptr = gv_main + main_rec::packet_ptr;
constexpr uint32_t ot_first(uint32_t buffer) { return gv_main + main_rec::buf + frame_buf_rec::size * buffer + frame_buf_rec::ot; }

// A matrix_rec as values: the nine 3x3 s16, then the three s32 of the translation.
using M = std::array<int32_t, 12>;

// A stream record: header at kRecord, payload from kRecord + 4.
constexpr uint32_t kRecord = 0x80120000;
constexpr uint32_t kPayload = kRecord + stream_cmd_rec::payload;

// The hand-built scene: kEntries entries, instance i at kInstances + 28 i with its model
// header at kModels + 0x100 i, colour lists at kColors + 0x100 i (working) and
// kBaseColors + 0x100 i (base); flag bytes at kFlags.
constexpr uint32_t kEntries = 4;
constexpr uint32_t kTable = 0x80160000;
constexpr uint32_t kInstances = kTable + 4 * kEntries;
constexpr uint32_t kModels = 0x80161000;
constexpr uint32_t kColors = 0x80162000;
constexpr uint32_t kBaseColors = 0x80163000;
constexpr uint32_t kPrims = 0x80164000;
constexpr uint32_t kFlags = 0x80165000;
constexpr uint32_t inst(uint32_t i) { return kInstances + scene_inst_rec::size * i; }
constexpr uint32_t model(uint32_t i) { return kModels + 0x100 * i; }

class SceneTest : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/scenestream.so");
        configure();
    }

    // The scene and the stand-ins afresh (also between the cases of a table).
    virtual void configure() {
        h.clear_records();
        h.write32(gv_ss_inst_table, kTable);
        h.write32(gv_ss_entry_count, kEntries);
        h.write32(gv_ss_entry_flags, kFlags);
        for (uint32_t i = 0; i < kEntries; ++i) {
            h.write32(kTable + 4 * i, inst(i));
            h.write32(inst(i) + scene_inst_rec::model, model(i));
            h.write32(inst(i) + scene_inst_rec::colors, kColors + 0x100 * i);
            h.write32(inst(i) + scene_inst_rec::work, kPrims + 0x100 * i);
            h.write32(inst(i) + scene_inst_rec::base_colors, kBaseColors + 0x100 * i);
            h.write8(kFlags + i, 0);
        }
    }

    // A record for scene entry `param` with the payload bytes given.
    void record(uint32_t param, const std::vector<uint8_t>& payload = {}) {
        h.write16(kRecord + stream_cmd_rec::size, static_cast<uint32_t>(2 + (payload.size() + 1) / 2));
        h.write8(kRecord + stream_cmd_rec::opcode, 7);
        h.write8(kRecord + stream_cmd_rec::param, param);
        if (!payload.empty()) h.write_bytes(kPayload, payload.data(), payload.size());
    }
    // A matrix_rec at `at` written from M, and read back.
    void write_matrix(uint32_t at, const M& m) {
        for (uint32_t k = 0; k < 9; ++k) h.write16(at + 2 * k, static_cast<uint32_t>(m[k]));
        for (uint32_t k = 0; k < 3; ++k) h.write32(at + 20 + 4 * k, static_cast<uint32_t>(m[9 + k]));
    }
    M matrix(uint32_t at) {
        M m{};
        for (uint32_t k = 0; k < 9; ++k) m[k] = static_cast<int16_t>(h.read16(at + 2 * k));
        for (uint32_t k = 0; k < 3; ++k) m[9 + k] = static_cast<int32_t>(h.read32(at + 20 + 4 * k));
        return m;
    }

    // A handler run on the record.
    void handle(uint32_t handler) { h.call(handler, {kRecord, kPayload}); }

    psxhost::Recorded<uint32_t> calls_of(std::initializer_list<uint32_t> pcs) const {
        psxhost::Recorded<uint32_t> out{"the calls among those watched"};
        for (uint32_t pc : h.call_sequence()) {
            for (uint32_t p : pcs) {
                if (pc == p) out.push_back(pc);
            }
        }
        return out;
    }
};

// Little-endian payload bytes of s16 values.
inline std::vector<uint8_t> halves(const std::vector<int>& values) {
    std::vector<uint8_t> out;
    for (int v : values) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(static_cast<unsigned>(v) >> 8));
    }
    return out;
}

}  // namespace sstest
