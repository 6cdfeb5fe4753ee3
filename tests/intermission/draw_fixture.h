// Fixture of the intermission screen's drawing routines: the intermission module in the
// reference host over empty ordering tables (tests/scenestream/frame_tables.h), and the
// host's resident stand-ins they call (primitive builders, 3D helpers, model routines, text
// output), which record what they were asked for.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "guest/intermission/records.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/gpu_setup.h"
#include "host/resident/model_draw_services.h"
#include "host/resident/resident.h"
#include "host/resident/runtime_services.h"
#include "host/resident/scene_body_services.h"
#include "host/resident/scene_draw_services.h"
#include "host/resident/text_services.h"
#include "tests/scenestream/frame_tables.h"

#include "root_fixture.h"

namespace imtest {

using namespace psxhost;
using namespace frametest;

class DrawTest : public FrameTablesTest {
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

    // Between the cases of a table: empty tables as in FrameTablesTest, and the copy and
    // model records cleared too.
    void reset() override {
        FrameTablesTest::reset();
        gpu->copies.clear();
        *models = ModelDrawService{};
    }

    int16_t s16(uint32_t addr) { return static_cast<int16_t>(h.read16(addr)); }

    std::shared_ptr<GpuSetupService> gpu = install_gpu_setup(h);
    std::shared_ptr<ModelDrawService> models = install_model_draw_services(h);
    std::shared_ptr<SceneDrawService> scene = install_scene_draw_services(h);
    std::shared_ptr<TextService> text = install_text_services(h);
};

}  // namespace imtest
