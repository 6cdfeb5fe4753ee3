// What the splash tests share: the splash module in the reference host with the resident
// program stood in by the host library (frames and presentation, VRAM, the loader, the
// display switches and environments, audio), the overlay's own data (the start-up file name
// and the hand-over rectangle) and helpers to read the call trace.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <cstdint>
#include <memory>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "guest/splash/records.h"
#include "host/resident/audio_services.h"
#include "host/resident/file_load.h"
#include "host/resident/gpu_setup.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"
#include "host/hardware/vram.h"
#include "host/testing/word_script.h"

namespace sptest {

using namespace psxhost;

constexpr uint32_t kBufIndex = gv_main + main_rec::buf_index;
constexpr uint32_t kPacketPtr = gv_main + main_rec::packet_ptr;
constexpr uint32_t kGameMode = gv_main + main_rec::game_mode;
constexpr uint32_t kMenuSel = gv_main + main_rec::menu_sel;
constexpr uint32_t kWord815c = gv_main + main_rec::word_815c;
constexpr uint32_t kWord8164 = gv_main + main_rec::word_8164;
constexpr uint32_t kStartFile = gv_start_file_name;
constexpr const char* kStartName = "START.BIN";
constexpr uint16_t kOldMode = 0x4444;

// Addresses of buffer b's display and drawing environments and its last ordering-table entry.
constexpr uint32_t disp_env(uint32_t b) { return sp_disp_env0 + frame_buf_rec::size * b; }
constexpr uint32_t draw_env(uint32_t b) { return sp_buf0 + frame_buf_rec::size * b; }
constexpr uint32_t ot_last(uint32_t b) { return sp_buf0 + frame_buf_rec::size * b + frame_buf_rec::ot_last; }

using Rect = std::array<int, 4>;   // x, y, w, h

class SplashTest : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/splash.so");
        h.set_step_limit(20000000);
        fresh();
    }

    // The stand-ins, the overlay's data and the resident words anew (also between the cases
    // of a table), with the records cleared.
    void fresh() {
        h.clear_records();
        begins = 0;
        on_begin = nullptr;
        install_vsync_services(h);
        frames = install_frame_services(h);
        frames->areas_from_buffers = true;
        frames->on_begin = [this](Host&) {
            ++begins;
            if (on_begin) on_begin(begins);
        };
        vram = install_vram(h);
        loader = install_load_services(h);
        loads = install_entry_loads(h);
        gpu = install_gpu_setup(h);
        display = install_display_services(h);
        audio = install_audio_services(h);
        h.write_string(kStartFile, kStartName);
        h.write16(kGameMode, kOldMode);
        for (uint32_t b : {0u, 1u})
            h.write32(draw_env(b) + frame_buf_rec::packet_area, b == 0 ? sp_packets0 : sp_packets1);
    }

    // The callees of the run, in order, kept to those listed.
    psxhost::Recorded<uint32_t> calls_among(const std::vector<uint32_t>& pcs) const {
        psxhost::Recorded<uint32_t> out{"the calls among those watched"};
        for (const CallRecord& c : h.calls())
            if (std::find(pcs.begin(), pcs.end(), c.pc) != pcs.end()) out.push_back(c.pc);
        return out;
    }
    // The rectangles blackened so far, in order.
    std::vector<Rect> cleared() const {
        std::vector<Rect> out;
        for (const VramRect& r : vram->cleared) out.push_back(Rect{r.x, r.y, r.w, r.h});
        return out;
    }
    // Calls to pc after the event seq.
    size_t calls_after(uint32_t pc, uint64_t seq) const {
        size_t n = 0;
        for (const CallRecord& c : h.calls_to(pc)) n += c.seq > seq ? 1 : 0;
        return n;
    }

    std::shared_ptr<FrameService> frames;
    std::shared_ptr<Vram> vram;
    std::shared_ptr<LoadService> loader;
    std::shared_ptr<EntryLoads> loads;
    std::shared_ptr<GpuSetupService> gpu;
    std::shared_ptr<DisplayService> display;
    std::shared_ptr<AudioService> audio;
    uint32_t begins = 0;                                // res_begin_frame calls so far
    std::function<void(uint32_t begin)> on_begin;       // run at each of them, numbered from 1
};

}  // namespace sptest
