// A reference host set up for the region program: region_main loaded (and the fragment
// modules when a test asks), the synthetic image, the kernel with its exceptions and the
// DMA interrupt register; the graphics devices (the GPU over its VRAM, the DMA control
// register, DMA channels 2 and 6) when a test asks for them.
#pragma once

#include <memory>
#include <vector>

#include "guest/region/system.h"
#include "host/hardware/dma_interrupt.h"
#include "host/hardware/gpu.h"
#include "host/hardware/gpu_dma.h"
#include "host/hardware/kernel.h"
#include "host/hardware/sound_chip.h"
#include "host/testing/psxhost_gtest.h"
#include "region_image.h"

namespace region_test {

using namespace psxhost;

// A format print as the service's reports make it: the format and its first two values.
struct Print {
    uint32_t format, a1, a2;
};

class RegionHost : public HostTest {
protected:
    std::shared_ptr<KernelRecord> kernel;
    std::shared_ptr<DmaInterrupt> dma;
    std::shared_ptr<Gpu> gpu;                  // set by set_up_graphics
    std::shared_ptr<DmaControl> dma_control;
    std::shared_ptr<GpuDma> gpu_dma;
    std::shared_ptr<SoundChip> sound;          // set by set_up_sound
    std::shared_ptr<SoundDma> sound_dma;
    psxhost::Recorded<Print> prints{"the prints kept"};   // kept by a test's own stand-in of the print

    void SetUp() override { set_up({}); }

    void set_up(std::vector<const char*> fragments) {
        h.load(PSX_MODULE_DIR "/region_main.so");
        for (const char* f : fragments) h.load(std::string(PSX_MODULE_DIR "/") + f + ".so");
        region_image::install_region_image(h);
        kernel = install_kernel(h);
        dma = install_dma_interrupt(h);
    }

    // The GPU, the DMA control register and the GPU's DMA channels, at the addresses the
    // image's pointer words name.
    void set_up_graphics() {
        gpu = install_gpu(h);
        if (!dma_control) dma_control = install_dma_control(h);
        gpu_dma = install_gpu_dma(h, gpu, dma, dma_control);
    }

    // The sound chip over its sound RAM and DMA channel 4 between it and main RAM, on the DMA
    // control register (installed once, shared with the graphics devices); the kernel's
    // events come with install_kernel. With the image's sound words (write_sound).
    void set_up_sound() {
        region_image::write_sound(h);
        sound = install_sound_chip(h);
        if (!dma_control) dma_control = install_dma_control(h);
        sound_dma = install_sound_dma(h, sound, dma, dma_control);
    }

    // The report prints made so far.
    psxhost::Recorded<Print> print_calls() const {
        psxhost::Recorded<Print> v{"the print calls"};
        for (const CallRecord& c : h.calls_to(region::rg_print)) v.push_back(Print{c.a[0], c.a[1], c.a[2]});
        return v;
    }

    uint32_t state(uint32_t offset) { return region::gv_intr_state + offset; }
    uint32_t callback(unsigned source) { return h.read32(state(region::intr_state_rec::callbacks) + 4 * source); }
};

}  // namespace region_test
