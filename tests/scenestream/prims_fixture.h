// Fixture of the scene's drawing handlers: the scenestream module in the reference host over
// empty ordering tables (frame_tables.h), and the host's resident primitive builders, which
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
#include "host/resident/gpu_setup.h"
#include "tests/scenestream/frame_tables.h"

namespace sstest {

using namespace psxhost;
using namespace frametest;
static_assert(ot_entry(0, 0) == ss_ot0);

// A copy primitive res_init_vram_copy_prim was asked for: where, the source rectangle as it
// was at the call, the destination.
using CopyCall = VramCopyPrim;

class ScenePrimsTest : public FrameTablesTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/scenestream.so");
        reset();
    }

    // Between the cases of a table: empty tables as in FrameTablesTest, no copies recorded.
    void reset() override {
        FrameTablesTest::reset();
        copies.clear();
    }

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
    psxhost::Recorded<CopyCall>& copies = gpu->copies;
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
