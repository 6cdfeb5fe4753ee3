#include "host/resident.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "guest/bios.h"
#include "guest/resident.h"

namespace psxhost {

namespace {

std::string hex(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08X", v);
    return buf;
}

struct Threads {
    ThreadLayout layout;
    std::vector<bool> open;
};

// The open context of a handle, or 0 (with a fault) when the handle names none.
uint32_t open_context(Host& h, const Threads& t, uint32_t handle, const char* who) {
    const uint32_t index = handle & thread_handle_index_mask;
    if (index >= t.open.size() || !t.open[index]) {
        h.fault(std::string(who) + ": no open thread with handle " + hex(handle));
        return 0;
    }
    return t.layout.threads + thread_ctx_rec::size * index;
}

}  // namespace

uint32_t thread_context(Host& h, uint32_t handle) {
    return h.read32(bios_dir_threads) + thread_ctx_rec::size * (handle & thread_handle_index_mask);
}

void install_thread_services(Host& h, const ThreadLayout& layout) {
    auto t = std::make_shared<Threads>();
    t->layout = layout;
    t->open.assign(layout.count, false);
    t->open[0] = true;
    h.fill(layout.threads, size_t{thread_ctx_rec::size} * layout.count, 0);
    h.write32(bios_dir_process, layout.process_rec);
    h.write32(bios_dir_threads, layout.threads);
    h.write32(layout.process_rec + process_rec::current_thread, layout.threads);
    h.use_thread_contexts(true);

    h.stand_in(res_get_gp, [](Host& host) { host.ret(host.reg(reg::gp)); }, "res_get_gp");
    h.stand_in(res_enter_critical, [](Host& host) { host.set_critical(true); }, "res_enter_critical");
    h.stand_in(res_exit_critical, [](Host& host) { host.set_critical(false); }, "res_exit_critical");

    h.stand_in(
        res_open_thread,
        [t](Host& host) {
            for (uint32_t i = 1; i < t->open.size(); ++i) {
                if (t->open[i]) continue;
                t->open[i] = true;
                const uint32_t c = t->layout.threads + thread_ctx_rec::size * i;
                host.fill(c, thread_ctx_rec::size, 0);
                host.write32(c + thread_ctx_rec::regs + 4 * reg::sp, host.arg(1));
                host.write32(c + thread_ctx_rec::regs + 4 * reg::gp, host.arg(2));
                host.write32(c + thread_ctx_rec::pc, host.arg(0));
                host.ret(0xFF000000u | i);
                return;
            }
            host.fault("res_open_thread: every thread context is in use");
            host.ret(0xFFFFFFFFu);
        },
        "res_open_thread");

    h.stand_in(
        res_close_thread,
        [t](Host& host) {
            const uint32_t handle = host.arg(0);
            if (open_context(host, *t, handle, "res_close_thread") == 0) {
                host.ret(0);
                return;
            }
            t->open[handle & thread_handle_index_mask] = false;
            host.ret(1);
        },
        "res_close_thread");

    h.stand_in(
        res_change_thread,
        [t](Host& host) {
            const uint32_t target = open_context(host, *t, host.arg(0), "res_change_thread");
            if (target == 0) {
                host.ret(0);
                return;
            }
            const uint32_t process = host.read32(bios_dir_process);
            const uint32_t current = host.read32(process + process_rec::current_thread);
            host.save_context(current, host.reg(reg::ra));
            host.write32(process + process_rec::current_thread, target);
            host.load_context(target);
        },
        "res_change_thread");
}

void install_vsync_services(Host& h) {
    h.stand_in(
        res_set_vsync_callback,
        [](Host& host) {
            const uint32_t previous = host.interrupt_routine();
            host.set_interrupt_routine(host.arg(0));
            host.ret(previous);
        },
        "res_set_vsync_callback");
    h.stand_in(
        res_wait_vsync,
        [](Host& host) {
            host.advance_to_next_vblank();
            host.ret(0);
        },
        "res_wait_vsync");
}

}  // namespace psxhost
