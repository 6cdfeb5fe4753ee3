// The reference host's services for a whole-flow run of the playfield module over real
// frames: vertical blanks, frames the module's loops drive themselves (they never call
// res_begin_frame), heap, sound, effects, the 3D and model routines, the view, GPU set-up,
// texts, the pad library and the results record; optionally the file loads. Routines a run
// does not look at are stood in with 0 by the test.
#pragma once

#include <memory>

#include "host/resident/audio_services.h"
#include "host/resident/effect_services.h"
#include "host/resident/file_load.h"
#include "host/resident/gpu_setup.h"
#include "host/resident/heap.h"
#include "host/resident/model_draw_services.h"
#include "host/resident/pad_library.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"
#include "host/resident/results_record.h"
#include "host/resident/scene_body_services.h"
#include "host/resident/text_services.h"
#include "host/resident/view_services.h"

namespace pftest {

class FlowTest : public psxhost::HostTest {
protected:
    // Loads the module with the write log off (thousands of frames) and installs the services.
    void load_with_services(bool with_loads) {
        using namespace psxhost;
        h.load(PSX_MODULE_DIR "/playfield.so");
        h.log_writes(false);
        h.set_step_limit(20'000'000);
        install_vsync_services(h);
        frames = install_frame_services(h);
        frames->service_starts_frames = true;
        frames->text_entry = 0;
        if (with_loads) loads = install_load_services(h);
        heap = install_heap(h);
        audio = install_audio_services(h);
        effects = install_effect_services(h);
        install_3d_services(h);
        install_scene_math_services(h);
        models = install_model_draw_services(h);
        install_model_services(h);
        install_view_services(h);
        install_gpu_setup(h);
        install_text_services(h);
        pads = install_pad_library(h);
        results = install_results_record(h);
    }

    std::shared_ptr<psxhost::FrameService> frames;
    std::shared_ptr<psxhost::LoadService> loads;       // null without the file loads
    std::shared_ptr<psxhost::HeapService> heap;
    std::shared_ptr<psxhost::AudioService> audio;
    std::shared_ptr<psxhost::EffectService> effects;
    std::shared_ptr<psxhost::ModelDrawService> models;
    std::shared_ptr<psxhost::PadLibrary> pads;
    std::shared_ptr<psxhost::ResultsRecord> results;
};

}  // namespace pftest
