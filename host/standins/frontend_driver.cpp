#include "host/standins/frontend_driver.h"

#include "guest/bios.h"
#include "guest/frontend/worker.h"
#include "host/resident/resident.h"

namespace psxhost {

// lui k0, 0x8014; addiu k0, k0, 0x5440; jr k0; nop: a jump to the fast byte handler.
const uint32_t kHookCode[4] = {0x3C1A8014, 0x275A5440, 0x03400008, 0x00000000};

void install_frontend_image(Host& h) {
    h.write32(worker_sys_tables, bios_kernel_dir);
    h.write32(sio_regs_tick, hw_joy_data);
    h.write32(sio_irq_tick, hw_irq_status);
    h.write32(sio_chains, bios_kernel_dir);
    h.write32(sio_tick_rec + 4, sio_tick);
    h.write32(sio_byte_rec + 4, sio_byte_event);
    h.write32(sio_regs_byte, hw_joy_data);
    h.write32(sio_irq_byte, hw_irq_status);
    h.write32(sio_regs_engine, hw_joy_data);
    h.write32(sio_state, 1);
    h.write32(sio_request, 0);
    for (uint32_t k = 0; k < 4; ++k) {
        h.write32(sio_hook_code + 4 * k, kHookCode[k]);
        h.write32(sio_pass_on_code + 4 * k, 0);
    }
}

std::shared_ptr<SioSteps> install_sio_steps(Host& h) {
    auto steps = std::make_shared<SioSteps>();
    auto script = [steps](Host& host) -> const SioStepScript& {
        auto it = steps->scripts.find(host.read32(sio_request));
        return it != steps->scripts.end() ? it->second : steps->otherwise;
    };
    auto send = [steps, script](Host& host) {
        const SioStepScript& s = script(host);
        steps->sends.push_back(host.read32(sio_request));
        const uint32_t i = host.read32(sio_sent_count);
        if (i == 1 && s.sets_length) host.guest_write(sio_bytes_left, 4, s.length - 1);
        host.ret(i - 1 < s.send.size() ? s.send[i - 1] : i);
    };
    auto receive = [steps, script](Host& host) {
        const SioStepScript& s = script(host);
        const uint32_t reply = host.arg(0) & 0xFF;
        const uint32_t i = host.read32(sio_recv_count) - 1;
        steps->replies.push_back(static_cast<uint8_t>(reply));
        if (host.read32(sio_request) == 12 && i >= 2 && i - 2 < 32) host.guest_write(host.read32(sio_buffer) + i - 2, 1, reply);
        host.ret(static_cast<int>(i) == s.fail_at ? 1 : 0);
    };
    for (uint32_t pc : {sio_send_step4, sio_send_step5, sio_send_step6, sio_send_step12, sio_send_step19}) {
        h.stand_in(pc, send, "sio_send_step_" + hex8(pc));
    }
    for (uint32_t pc : {sio_recv_step4, sio_recv_step5, sio_recv_step6, sio_recv_step12, sio_recv_step19}) {
        h.stand_in(pc, receive, "sio_recv_step_" + hex8(pc));
    }
    return steps;
}

void FrontendDriver::answer(uint32_t result, uint32_t length, std::vector<uint8_t> data, int silent_from) {
    CardFrame f = card_frame(length, result == 3 ? 8 : 0);
    for (size_t k = 0; k < data.size() && k + 2 < length; ++k) f.replies[k + 2] = data[k];
    if (result == 1) f.no_card = true;
    if (result == 2) f.silent_from = silent_from;
    port->frames.push_back(f);
}

FrontendDriver install_frontend_driver(Host& h) {
    install_interrupt_services(h);
    install_frontend_image(h);
    FrontendDriver d;
    d.port = install_card_port(h);
    d.steps = install_sio_steps(h);
    d.steps->scripts[12].length = 34;
    return d;
}

}  // namespace psxhost
