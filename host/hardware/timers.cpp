#include "host/hardware/timers.h"

namespace psxhost {

uint32_t Timers::count(const Host& h, unsigned n) const {
    const Counter& c = counter[n];
    const uint64_t counts = c.cycles_per_count == 0 ? 0 : (h.cycles() - c.origin) / c.cycles_per_count;
    return static_cast<uint32_t>((c.start + counts) & 0xFFFF);
}

void Timers::set_count(Host& h, unsigned n, uint32_t value) {
    counter[n].start = value & 0xFFFF;
    counter[n].origin = h.cycles();
}

void Timers::set_rate(Host& h, unsigned n, uint32_t cycles_per_count) {
    set_count(h, n, count(h, n));
    counter[n].cycles_per_count = cycles_per_count;
}

std::shared_ptr<Timers> install_timers(Host& h) {
    auto t = std::make_shared<Timers>();
    Host* host = &h;
    h.io_device(
        kRootCounter0, 0x20,
        [host, t](uint32_t addr, unsigned) -> uint32_t {
            const unsigned n = (addr - kRootCounter0) >> 4;
            switch ((addr - kRootCounter0) & 0xF) {
            case 0: return t->count(*host, n);
            case 4: return t->counter[n].mode;
            case 8: return t->counter[n].target;
            default: return 0;
            }
        },
        [host, t](uint32_t addr, unsigned, uint32_t v) {
            const unsigned n = (addr - kRootCounter0) >> 4;
            const uint32_t reg = (addr - kRootCounter0) & 0xF;
            switch (reg) {
            case 0: t->set_count(*host, n, v); break;
            case 4:
                t->counter[n].mode = v & 0xFFFF;
                t->set_count(*host, n, 0);
                t->log.push_back({n, reg, v & 0xFFFF, host->cycles()});
                break;
            case 8:
                t->counter[n].target = v & 0xFFFF;
                t->log.push_back({n, reg, v & 0xFFFF, host->cycles()});
                break;
            default: break;
            }
        });
    return t;
}

}  // namespace psxhost
