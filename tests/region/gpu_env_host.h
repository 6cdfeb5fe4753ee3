// The reference host for the GPU library's VRAM and environment routines: RegionHost with
// the graphics devices, the library state's image words (the pointer words at the host's
// GPU and DMA registers, the device-operation table, the limits, the copy packet's
// constant words, the display tables), a recording print hook, the request ring and the
// time-out as themselves, with the frame synchronisation (a system-core routine) as the
// time-out's clock.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "guest/region/gpu.h"
#include "guest/region/gpu_env.h"
#include "guest/region/system.h"
#include "guest/region/time.h"
#include "region_host.h"

namespace gpu_env_test {

using namespace psxhost;
using namespace region;

constexpr uint32_t kDevOps = region_image::gpu_dev_table;   // the device-operation table the block names
constexpr uint32_t kPrintHook = 0x801A0100;     // the print hook (a stand-in)
constexpr uint32_t kVramW = 1024, kVramH = 512;
constexpr uint32_t kEndList = 0x801A0200;        // a list of one end tag
constexpr uint32_t kCheckRead = 0x8011BA98;      // the time-out check's read of the count
constexpr uint32_t kCopyTag = region_image::gpu_copy_tag, kCopyCommand = region_image::gpu_copy_command;

inline uint32_t lib(uint32_t field) { return gpu_lib(field); }

// The horizontal scale per width class that these tests' display cases are worked out with.
constexpr uint8_t kScale[5] = {10, 8, 7, 5, 4};

// The image (region_image::write_gpu) gives the block's words; on top of them the limits as
// a full reset leaves them, the recording print hook and the tests' scale table.
inline void write_gpu_lib_words(Host& h) {
    h.write32(lib(gpu_lib_rec::print_hook), kPrintHook);
    h.write16(lib(gpu_lib_rec::vram_w), kVramW);
    h.write16(lib(gpu_lib_rec::vram_h), kVramH);
    for (uint32_t i = 0; i < 5; ++i) h.write8(lib(gpu_lib_rec::disp_scale_table) + i, kScale[i]);
}

class GpuEnvHost : public region_test::RegionHost {
protected:
    // The time-out's clock: the vertical-blank count the frame synchronisation answers, the
    // count as it stands, but the k-th check since the case began reads it past the
    // deadline when timeout_results[k] (then the last one; none: never) is not 0, so the
    // real check reports and recovers exactly there.
    std::vector<uint32_t> timeout_results;
    size_t timeout_calls = 0;
    std::function<void()> on_check;            // runs at each check's read, when set

    void SetUp() override {
        RegionHost::SetUp();
        set_up_graphics();
        write_gpu_lib_words(h);
        dma_control->write(0x08000800);          // channels 2 and 6 enabled
        // The DMA service's channel setter behind the service table, as the service start leaves it.
        h.write32(region_image::intr_service_table + intr_service_rec::set_dma_callback, rg_dma_set_callback);
        h.stand_in_value(kPrintHook, 0, "print_hook");
        h.stand_in(rg_frame_sync, [this](Host& x) {
            const uint32_t now = x.read32(gv_vsync_count);
            if (x.reg(reg::ra) == kCheckRead && on_check) on_check();
            if (x.reg(reg::ra) != kCheckRead || timeout_results.empty()) {
                x.ret(now);
                return;
            }
            const size_t i = std::min(timeout_calls++, timeout_results.size() - 1);
            x.ret(timeout_results[i] != 0 ? x.read32(gpu_lib(gpu_lib_rec::timeout_deadline)) + 1 : now);
        }, "frame_sync clock");
    }

    // Requests queued behind a channel 2 run held busy (queue mode 1): the ring keeps them
    // and each request answers the ring's.
    void hold_channel2() {
        h.write8(lib(gpu_lib_rec::queue_mode), 1);
        h.write32(kEndList, 0x00FFFFFF);
        gpu_dma->hold_busy[0] = true;
        h.guest_write(kDmaGpu, 4, kEndList);
        h.guest_write(kDmaGpu + 8, 4, 0x01000401);
    }
    uint32_t queued() { return (h.read32(lib(gpu_lib_rec::queue_wr)) - h.read32(lib(gpu_lib_rec::queue_rd))) & 0x3F; }

    psxhost::Recorded<region_test::Print> hook_prints() const {
        psxhost::Recorded<region_test::Print> v{"the print hook's calls"};
        for (const CallRecord& c : h.calls_to(kPrintHook)) v.push_back(region_test::Print{c.a[0], c.a[1], c.a[2]});
        return v;
    }
    void set_debug(uint8_t level) { h.write8(lib(gpu_lib_rec::debug_level), level); }
    // GP1 words and CPU-written GP0 words, in order.
    std::vector<uint32_t> gp1_words() const { return gpu->gp1_log; }
    psxhost::Recorded<uint32_t> gp0_cpu_words() const {
        psxhost::Recorded<uint32_t> v{"the command words the CPU wrote"};
        for (const WriteRecord& w : h.writes_in(kGpuData, kGpuData + 4)) v.push_back(w.value);
        return v;
    }
    void write_rect(uint32_t at, int16_t x, int16_t y, int16_t w, int16_t hh) {
        h.write16(at, static_cast<uint16_t>(x));
        h.write16(at + 2, static_cast<uint16_t>(y));
        h.write16(at + 4, static_cast<uint16_t>(w));
        h.write16(at + 6, static_cast<uint16_t>(hh));
    }
};

}  // namespace gpu_env_test
