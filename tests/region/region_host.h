// A reference host set up for the region program: region_main loaded (and the fragment
// modules when a test asks), the synthetic image, the kernel with its exceptions, the DMA
// interrupt register, and stand-ins for the routines of region_main that a test reaches
// but the module does not carry (each only while no loaded module exports its pc).
#pragma once

#include <memory>
#include <vector>

#include "guest/region/system.h"
#include "host/dma_interrupt.h"
#include "host/kernel.h"
#include "host/psxhost_gtest.h"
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
    std::vector<Print> prints;   // only while the print is a stand-in

    void SetUp() override { set_up({}); }

    void set_up(std::vector<const char*> fragments) {
        h.load(PSX_MODULE_DIR "/region_main.so");
        for (const char* f : fragments) h.load(std::string(PSX_MODULE_DIR "/") + f + ".so");
        region_image::install_region_image(h);
        kernel = install_kernel(h);
        dma = install_dma_interrupt(h);
        stand_in_missing();
    }

    void stand_in_if_missing(uint32_t pc, Host::StandIn fn, const char* name) {
        if (h.export_at(pc) == nullptr) h.stand_in(pc, std::move(fn), name);
    }

    void stand_in_missing() {
        using namespace region;
        for (uint32_t pc : {rg_clear_words, rg_vblank_clear_words, rg_dma_clear_words}) {
            stand_in_if_missing(
                pc,
                [](Host& host) {
                    const uint32_t at = host.arg(0), n = host.arg(1);
                    for (uint32_t i = 0; i < n; ++i) host.guest_write(at + 4 * i, 4, 0);
                    host.ret(0xFFFFFFFF);
                },
                "clear_words");
        }
        stand_in_if_missing(
            rg_save_regs,
            [](Host& host) {
                const uint32_t buf = host.arg(0);
                const unsigned order[12] = {reg::ra, reg::sp, reg::fp, reg::s0, reg::s1, reg::s2,
                                            reg::s3, reg::s4, reg::s5, reg::s6, reg::s7, reg::gp};
                for (unsigned i = 0; i < 12; ++i) host.guest_write(buf + 4 * i, 4, host.reg(order[i]));
                host.ret(0);
            },
            "save_regs");
        struct Stub {
            uint32_t pc, table, function;
            const char* name;
        };
        const Stub stubs[] = {
            {rg_bios_a72, 0xA0, 0x72, "stub_a72"},
            {rg_bios_return_from_exception, 0xB0, 0x17, "stub_b17"},
            {rg_bios_set_default_exit, 0xB0, 0x18, "stub_b18"},
            {rg_bios_set_custom_exit, 0xB0, 0x19, "stub_b19"},
            {rg_bios_b5b, 0xB0, 0x5B, "stub_b5b"},
        };
        for (const Stub& s : stubs) {
            stand_in_if_missing(
                s.pc,
                [s](Host& host) {
                    host.set_reg(reg::t2, s.table);
                    host.set_reg(reg::t1, s.function);
                    host.jump(s.table);
                },
                s.name);
        }
        stand_in_if_missing(
            rg_print,
            [this](Host& host) {
                prints.push_back(Print{host.arg(0), host.arg(1), host.arg(2)});
                host.ret(0);
            },
            "print");
    }

    // The report prints made so far (through the stand-in or the module's print).
    std::vector<Print> print_calls() const {
        std::vector<Print> v;
        for (const CallRecord& c : h.calls_to(region::rg_print)) v.push_back(Print{c.a[0], c.a[1], c.a[2]});
        return v;
    }

    uint32_t state(uint32_t offset) { return region::gv_intr_state + offset; }
    uint32_t callback(unsigned source) { return h.read32(state(region::intr_state_rec::callbacks) + 4 * source); }
};

}  // namespace region_test
