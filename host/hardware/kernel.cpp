#include "host/hardware/kernel.h"

namespace psxhost {

KernelEvent* KernelRecord::event(uint32_t handle) {
    for (KernelEvent& e : events) {
        if (e.handle == handle && !e.closed) return &e;
    }
    return nullptr;
}

std::shared_ptr<KernelRecord> install_kernel(Host& h) {
    auto rec = std::make_shared<KernelRecord>();
    h.use_kernel_exceptions(true);
    h.bios_stand_in(0xA0, 0x72, [rec](Host& host) { ++rec->a72_calls; host.ret(0); }, "bios_a72");
    h.bios_stand_in(0xA0, 0x44, [rec](Host& host) { ++rec->a44_calls; host.ret(0); }, "bios_a44");
    h.bios_stand_in(0xA0, 0x49, [rec](Host& host) { rec->a49_args.push_back(host.arg(0)); host.ret(0); }, "bios_a49");
    h.fill(KernelRecord::b56_code, 64, 0);
    h.write32(KernelRecord::b56_table + 24, KernelRecord::b56_code);
    h.bios_stand_in(0xB0, 0x56, [rec](Host& host) { ++rec->b56_calls; host.ret(KernelRecord::b56_table); }, "bios_b56");
    h.bios_stand_in(0xB0, 0x17, [](Host& host) { host.kernel_return_from_exception(); },
                    "bios_return_from_exception");
    h.bios_stand_in(0xB0, 0x18, [](Host& host) { host.kernel_set_default_exit(); host.ret(1); },
                    "bios_set_default_exit");
    h.bios_stand_in(0xB0, 0x19, [](Host& host) { host.kernel_set_custom_exit(host.arg(0)); host.ret(1); },
                    "bios_set_custom_exit");
    h.bios_stand_in(
        0xB0, 0x35,
        [rec](Host& host) {
            const uint32_t file = host.arg(0), buf = host.arg(1), n = host.arg(2);
            if (file == 1) {
                for (uint32_t i = 0; i < n; ++i) rec->console += static_cast<char>(host.read8(buf + i));
                rec->writes.push_back(n);
            }
            host.ret(n);
        },
        "bios_write");
    h.bios_stand_in(
        0xB0, 0x08,
        [rec](Host& host) {
            KernelEvent e;
            e.handle = KernelRecord::first_event + static_cast<uint32_t>(rec->events.size());
            e.cls = host.arg(0);
            e.kind = host.arg(1);
            e.mode = host.arg(2);
            e.routine = host.arg(3);
            rec->events.push_back(e);
            host.ret(e.handle);
        },
        "bios_open_event");
    h.bios_stand_in(
        0xB0, 0x0C,
        [rec](Host& host) {
            rec->enables.push_back(host.arg(0));
            KernelEvent* e = rec->event(host.arg(0));
            if (e != nullptr) e->enabled = true;
            host.ret(e != nullptr ? 1 : 0);
        },
        "bios_enable_event");
    h.bios_stand_in(
        0xB0, 0x09,
        [rec](Host& host) {
            rec->closes.push_back(host.arg(0));
            KernelEvent* e = rec->event(host.arg(0));
            if (e != nullptr) e->closed = true;
            host.ret(e != nullptr ? 1 : 0);
        },
        "bios_close_event");
    h.bios_stand_in(
        0xB0, 0x07,
        [rec](Host& host) {
            rec->deliveries.push_back({host.arg(0), host.arg(1)});
            host.ret(0);
        },
        "bios_deliver_event");
    h.bios_stand_in(0xB0, 0x5B, [rec](Host& host) { rec->b5b_flags.push_back(host.arg(0)); host.ret(0); }, "bios_b5b");
    h.bios_stand_in(0xC0, 0x02, [](Host& host) { host.kernel_install_handler(host.arg(0), host.arg(1)); host.ret(1); },
                    "bios_install_int_handler");
    h.bios_stand_in(0xC0, 0x03, [](Host& host) { host.kernel_remove_handler(host.arg(0), host.arg(1)); host.ret(1); },
                    "bios_remove_int_handler");
    h.bios_stand_in(
        0xC0, 0x0A,
        [](Host& host) {
            const uint32_t counter = host.arg(0);
            const bool was = host.kernel_auto_ack(counter);
            host.kernel_set_auto_ack(counter, host.arg(1) != 0);
            host.ret(was ? 1 : 0);
        },
        "bios_c0a");
    return rec;
}

}  // namespace psxhost
