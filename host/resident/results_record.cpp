#include "host/resident/results_record.h"

#include <string>

#include "guest/resident.h"

namespace psxhost {

std::shared_ptr<ResultsRecord> install_results_record(Host& h, uint32_t addr) {
    auto rec = std::make_shared<ResultsRecord>();
    rec->addr = addr;
    for (uint32_t i = 0; i < 3; ++i) h.write32(addr + 4 * i, 0);
    h.stand_in(
        res_get_results_record,
        [rec](Host& host) {
            ++rec->calls;
            if (host.arg(0) != 2) {
                host.fault("res_get_results_record: a0 = " + std::to_string(host.arg(0)) + ", not 2");
                host.ret(0);
                return;
            }
            host.ret(rec->addr);
        },
        "res_get_results_record");
    return rec;
}

}  // namespace psxhost
