#include "host/resident/runtime_services.h"

#include <vector>

#include "guest/resident.h"

namespace psxhost {

std::shared_ptr<RuntimeServices> install_runtime_services(Host& h) {
    auto rt = std::make_shared<RuntimeServices>();
    h.stand_in(
        res_query_status,
        [rt](Host& host) {
            const uint32_t selector = host.arg(0);
            rt->selectors.push_back(selector);
            uint32_t v0 = rt->otherwise;
            auto it = rt->answers.find(selector);
            if (it != rt->answers.end() && !it->second.empty()) {
                v0 = it->second.front();
                if (it->second.size() > 1) it->second.pop_front();
            }
            host.ret(v0);
        },
        "res_query_status");
    h.stand_in(
        res_memset,
        [](Host& host) {
            const uint32_t addr = host.arg(0), value = host.arg(1) & 0xFF, count = host.arg(2);
            for (uint32_t i = 0; i < count; ++i) host.guest_write(addr + i, 1, value);
            host.ret(addr);
        },
        "res_memset");
    h.stand_in(
        res_memcpy,
        [](Host& host) {
            const uint32_t to = host.arg(0);
            const std::vector<uint8_t> bytes = host.read_bytes(host.arg(1), host.arg(2));
            for (size_t i = 0; i < bytes.size(); ++i) host.guest_write(to + static_cast<uint32_t>(i), 1, bytes[i]);
            host.ret(to);
        },
        "res_memcpy");
    return rt;
}

}  // namespace psxhost
