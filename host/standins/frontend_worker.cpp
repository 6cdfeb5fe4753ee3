#include "host/standins/frontend_worker.h"

#include <cstdio>
#include <string>

#include "guest/bios.h"
#include "guest/frontend_worker.h"

namespace psxhost {

namespace {

bool running(Host& h) { return static_cast<int16_t>(h.guest_read(worker_running, 2)) != 0; }

}  // namespace

std::shared_ptr<FrontendWorker> install_frontend_worker(Host& h, const ThreadLayout& layout) {
    auto w = std::make_shared<FrontendWorker>();
    const uint32_t index = layout.count - 1;
    const uint32_t context = layout.threads + thread_ctx_rec::size * index;
    h.write32(worker_sys_tables, bios_kernel_dir);

    h.stand_in(
        fe_worker_create,
        [w, index, context](Host& host) {
            ++w->creates;
            if (w->routine != 0) host.fault("worker create: a worker is already open (routine " + hex8(w->routine) + ")");
            const uint32_t routine = host.arg(0);
            for (uint32_t off = 0; off < thread_ctx_rec::size; off += 4) host.guest_write(context + off, 4, 0);
            host.guest_write(context + thread_ctx_rec::regs + 4 * reg::sp, 4, worker_stack_top);
            host.guest_write(context + thread_ctx_rec::regs + 4 * reg::gp, 4, host.reg(reg::gp));
            host.guest_write(context + thread_ctx_rec::pc, 4, routine);
            w->routine = routine;
            w->handle = 0xFF000000u | index;
            host.guest_write(worker_handle, 4, w->handle);
            host.guest_write(worker_running, 2, 1);
            const uint32_t tables = host.guest_read(worker_sys_tables, 4);
            const uint32_t array = host.guest_read(tables + (bios_dir_threads - bios_kernel_dir), 4);
            const uint32_t i = host.guest_read(worker_handle, 2);
            host.guest_write(array + thread_ctx_rec::size * i + thread_ctx_rec::status, 4, worker_status);
            const uint32_t slot = host.guest_read(tables + (bios_dir_process - bios_kernel_dir), 4);
            host.guest_write(worker_cur_slot, 4, slot);
            host.guest_write(worker_main_ctx, 4, host.guest_read(slot, 4));
            host.ret(0);
        },
        "worker_create");

    h.stand_in(
        fe_worker_close,
        [w](Host& host) {
            ++w->closes;
            host.guest_write(worker_running, 2, 0);
            const uint32_t handle = host.guest_read(worker_handle, 4);
            if (w->routine == 0 || handle != w->handle) {
                host.fault("worker close: no open worker with handle " + hex8(handle));
            }
            w->routine = 0;
            host.ret(0);
        },
        "worker_close");

    h.stand_in(
        fe_worker_clear_flag,
        [](Host& host) {
            host.guest_write(worker_running, 2, 0);
            host.ret(0);
        },
        "worker_clear_flag");

    h.stand_in(
        fe_worker_turn,
        [w](Host& host) {
            host.ret(0);
            if (!running(host)) return;
            const uint32_t handle = host.guest_read(worker_handle, 4);
            if (w->routine == 0 || handle != w->handle) {
                host.fault("worker turn: no open worker with handle " + hex8(handle));
                return;
            }
            ++w->switches;
            const uint32_t process = host.guest_read(bios_dir_process, 4);
            const uint32_t current = host.guest_read(process + process_rec::current_thread, 4);
            host.save_context(current, host.reg(reg::ra));
            const uint32_t target = thread_context(host, handle);
            host.guest_write(process + process_rec::current_thread, 4, target);
            host.load_context(target);
        },
        "worker_turn");

    h.stand_in(
        fe_worker_hand_back,
        [w](Host& host) {
            host.ret(0);
            if (!running(host)) return;
            ++w->hand_backs;
            host.guest_write(host.guest_read(worker_cur_slot, 4), 4, host.guest_read(worker_main_ctx, 4));
        },
        "worker_hand_back");

    h.stand_in(
        fe_serial_install,
        [w](Host& host) {
            ++w->serial_installs;
            w->serial_installed = true;
            host.guest_write(hw_irq_status, 4, 0xFFFFFFFEu);
            host.guest_write(hw_irq_mask, 4, host.guest_read(hw_irq_mask, 4) | 1u);
        },
        "serial_install");

    h.stand_in(
        fe_serial_remove,
        [w](Host&) {
            ++w->serial_removes;
            w->serial_installed = false;
        },
        "serial_remove");

    return w;
}

}  // namespace psxhost
