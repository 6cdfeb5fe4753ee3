#include "host/hardware/bus_control.h"

namespace psxhost {

Recorded<uint32_t> BusControl::values(uint32_t addr) const {
    Recorded<uint32_t> out{selection_name("bus register writes to", addr)};
    for (const BusWrite& w : writes) {
        if (w.addr == addr) out.push_back(w.value);
    }
    return out;
}

uint32_t BusControl::at(uint32_t addr, uint64_t cycle) const {
    uint32_t v = 0;
    for (const BusWrite& w : writes) {
        if (w.addr == addr && w.cycle <= cycle) v = w.value;
    }
    return v;
}

std::shared_ptr<BusControl> install_bus_control(Host& h) {
    auto bus = std::make_shared<BusControl>();
    Host* host = &h;
    for (uint32_t addr : {kCdBusConfig, kCommonDelay}) {
        h.io_device(
            addr, 4,
            [host, bus](uint32_t a, unsigned width) -> uint32_t {
                if (width != 4 || (a != kCdBusConfig && a != kCommonDelay)) {
                    host->fault("the bus registers are read only as words");
                    return 0;
                }
                return a == kCdBusConfig ? bus->cd_config : bus->common_delay;
            },
            [host, bus](uint32_t a, unsigned width, uint32_t v) {
                if (width != 4 || (a != kCdBusConfig && a != kCommonDelay)) {
                    host->fault("the bus registers are written only as words");
                    return;
                }
                (a == kCdBusConfig ? bus->cd_config : bus->common_delay) = v;
                bus->writes.push_back({a, v, host->cycles()});
            });
    }
    return bus;
}

}  // namespace psxhost
