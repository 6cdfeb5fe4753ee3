// The reference host for the GPU library's VRAM and environment routines: RegionHost with
// the graphics devices, the library state's image words (the pointer words at the host's
// GPU and DMA registers, the device-operation table, the limits, the copy packet's
// constant words, the display tables), a recording print hook, and the routines of the
// request ring and the time-out as test stand-ins.
#pragma once

#include <cstdint>
#include <vector>

#include "guest/region/gpu_env.h"
#include "region_host.h"

namespace gpu_env_test {

using namespace psxhost;
using namespace region;

constexpr uint32_t kDevOps = 0x801A0000;        // the device-operation table the block names
constexpr uint32_t kPrintHook = 0x801A0100;     // the print hook (a stand-in)
constexpr uint32_t kVramW = 1024, kVramH = 512;
constexpr uint32_t kCopyTag = 0x04FFFFFF, kCopyCommand = 0x80000000;
// Horizontal display ranges (start, end) per video standard and width class, and the scale.
constexpr uint16_t kRanges[10][2] = {{608, 3168}, {608, 3168}, {608, 3168}, {608, 3168}, {608, 3168},
                                     {628, 3188}, {628, 3188}, {628, 3188}, {628, 3188}, {628, 3188}};
constexpr uint8_t kScale[5] = {10, 8, 7, 5, 4};

inline uint32_t lib(uint32_t field) { return gpu_lib(field); }

// The image words of gv_gpu_lib that these routines read.
inline void write_gpu_lib_words(Host& h) {
    h.write32(lib(gpu_lib_rec::dev_ops), kDevOps);
    h.write32(lib(gpu_lib_rec::print_hook), kPrintHook);
    h.write16(lib(gpu_lib_rec::vram_w), kVramW);
    h.write16(lib(gpu_lib_rec::vram_h), kVramH);
    h.write32(lib(gpu_lib_rec::copy_packet), kCopyTag);
    h.write32(lib(gpu_lib_rec::copy_packet) + 4, kCopyCommand);
    for (uint32_t k = 0; k < 10; ++k) {
        h.write16(lib(gpu_lib_rec::disp_range_table) + 4 * k, kRanges[k][0]);
        h.write16(lib(gpu_lib_rec::disp_range_table) + 4 * k + 2, kRanges[k][1]);
    }
    for (uint32_t i = 0; i < 5; ++i) h.write8(lib(gpu_lib_rec::disp_scale_table) + i, kScale[i]);
    h.write32(lib(gpu_lib_rec::gp0_port), kGpuData);
    h.write32(lib(gpu_lib_rec::gp1_port), kGpuControl);
    h.write32(lib(gpu_lib_rec::dma2_madr), kDmaGpu);
    h.write32(lib(gpu_lib_rec::dma2_bcr), kDmaGpu + 4);
    h.write32(lib(gpu_lib_rec::dma2_chcr), kDmaGpu + 8);
    h.write32(lib(gpu_lib_rec::dma6_madr), kDmaOtClear);
    h.write32(lib(gpu_lib_rec::dma6_bcr), kDmaOtClear + 4);
    h.write32(lib(gpu_lib_rec::dma6_chcr), kDmaOtClear + 8);
    h.write32(lib(gpu_lib_rec::dpcr), kDmaControl);
    const std::pair<uint32_t, uint32_t> slots[] = {
        {gpu_dev_ops_rec::enqueue, rg_gpu_enqueue},        {gpu_dev_ops_rec::fill, rg_gpu_dev_fill},
        {gpu_dev_ops_rec::gp1_write, rg_gpu_dev_gp1},    {gpu_dev_ops_rec::gp0_words, rg_gpu_dev_gp0_words},
        {gpu_dev_ops_rec::draw_chain, rg_gpu_dev_draw_chain}, {gpu_dev_ops_rec::download, rg_gpu_dev_download},
        {gpu_dev_ops_rec::upload, rg_gpu_dev_upload},       {gpu_dev_ops_rec::ot_clear, rg_gpu_dev_ot_clear},
        {gpu_dev_ops_rec::status, rg_gpu_dev_status},
    };
    for (auto [slot, routine] : slots) h.write32(kDevOps + slot, routine);
}

class GpuEnvHost : public region_test::RegionHost {
protected:
    // The request entry: runs the request at once (the real entry's path for an idle GPU in
    // mode 0) unless a test scripts its result.
    bool enqueue_runs = true;
    std::vector<uint32_t> enqueue_results;   // returned in turn when not running
    std::vector<uint32_t> timeout_results;   // 0x8011BA88's answers in turn (then the last; 0 when none)
    size_t timeout_calls = 0;

    void SetUp() override {
        RegionHost::SetUp();
        set_up_graphics();
        write_gpu_lib_words(h);
        dma_control->write(0x08000800);          // channels 2 and 6 enabled
        h.stand_in_value(kPrintHook, 0, "print_hook");
        pending_callees(h);
    }

    // Stand-ins for the request ring's entry and the GPU time-out, built beside this library.
    void pending_callees(Host& host) {
        host.stand_in(rg_gpu_enqueue, [this](Host& x) {
            if (enqueue_runs) {
                const uint32_t routine = x.arg(0), block = x.arg(1), word = x.arg(3);
                x.set_reg(reg::a0, block);
                x.set_reg(reg::a1, word);
                x.jump(routine);
                return;
            }
            const size_t i = std::min(enqueue_next_++, enqueue_results.empty() ? 0 : enqueue_results.size() - 1);
            x.ret(enqueue_results.empty() ? 0 : enqueue_results[i]);
        }, "gpu_enqueue");
        host.stand_in_value(rg_gpu_arm_timeout, 0, "gpu_arm_timeout");
        host.stand_in(rg_gpu_check_timeout, [this](Host& x) {
            const size_t i = std::min(timeout_calls++, timeout_results.empty() ? 0 : timeout_results.size() - 1);
            x.ret(timeout_results.empty() ? 0 : timeout_results[i]);
        }, "gpu_check_timeout");
    }

    std::vector<region_test::Print> hook_prints() const {
        std::vector<region_test::Print> v;
        for (const CallRecord& c : h.calls_to(kPrintHook)) v.push_back(region_test::Print{c.a[0], c.a[1], c.a[2]});
        return v;
    }
    void set_debug(uint8_t level) { h.write8(lib(gpu_lib_rec::debug_level), level); }
    // GP1 words and CPU-written GP0 words, in order.
    std::vector<uint32_t> gp1_words() const { return gpu->gp1_log; }
    std::vector<uint32_t> gp0_cpu_words() const {
        std::vector<uint32_t> v;
        for (const WriteRecord& w : h.writes_in(kGpuData, kGpuData + 4)) v.push_back(w.value);
        return v;
    }
    void write_rect(uint32_t at, int16_t x, int16_t y, int16_t w, int16_t hh) {
        h.write16(at, static_cast<uint16_t>(x));
        h.write16(at + 2, static_cast<uint16_t>(y));
        h.write16(at + 4, static_cast<uint16_t>(w));
        h.write16(at + 6, static_cast<uint16_t>(hh));
    }

private:
    size_t enqueue_next_ = 0;
};

}  // namespace gpu_env_test
