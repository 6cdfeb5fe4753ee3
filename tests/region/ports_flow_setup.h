// The host of the controller library's runs over frames: region_main with the kernel, the
// library's image words, the serial port's controllers (port 1: a digital pad pressing one
// button; port 2: none), an idle loop for the frames to run in, and the critical-section and
// C 0x0A calls standing in.
#pragma once

#include <memory>

#include "guest/region/ports.h"
#include "host/hardware/controller_port.h"
#include "host/hardware/kernel.h"
#include "host/core/host.h"
#include "tests/region/region_image.h"

namespace psxhost {

inline std::shared_ptr<ControllerPort> install_port_flow_host(Host& h, uint32_t idle) {
    using namespace region;
    h.load(PSX_MODULE_DIR "/region_main.so");
    install_kernel(h);
    region_image::write_ports(h);
    std::shared_ptr<ControllerPort> port = install_controller_port(h);
    port->pads[0].otherwise.pressed = 0x0008;
    port->pads[1].otherwise.absent = true;
    h.stand_in(idle, [idle](Host& host) { host.add_cycles(2000); host.jump(idle); }, "idle");
    h.stand_in(rg_enter_critical, [](Host& host) { host.set_critical(true); }, "enter_critical");
    h.stand_in(rg_exit_critical, [](Host& host) { host.set_critical(false); }, "exit_critical");
    h.stand_in(rg_bios_c0a, [](Host& host) { host.kernel_set_auto_ack(host.arg(0), host.arg(1) != 0); }, "c0a");
    return port;
}

}  // namespace psxhost
