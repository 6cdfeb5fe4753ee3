#include "host/file_load.h"

#include "guest/resident.h"

namespace psxhost {

std::shared_ptr<LoadService> install_load_services(Host& h) {
    auto loader = std::make_shared<LoadService>();
    h.stand_in(
        res_start_entry_load,
        [loader](Host& host) {
            loader->loads.push_back(LoadService::Load{host.arg(0), host.arg(1), 0, 0});
            loader->loading = true;
            loader->polls_left = loader->polls_while_loading;
            host.ret(0);
        },
        "res_start_entry_load");
    h.stand_in(
        res_poll_file_load,
        [loader](Host& host) {
            if (!loader->loads.empty()) ++loader->loads.back().polls;
            if (loader->loading && loader->polls_left != 0) {
                --loader->polls_left;
                host.ret(0);
                return;
            }
            loader->loading = false;
            host.ret(0xFFFFFFFFu);
        },
        "res_poll_file_load");
    h.stand_in(
        res_service_file_load,
        [loader](Host& host) {
            if (!loader->loads.empty()) ++loader->loads.back().services;
            host.ret(0);
        },
        "res_service_file_load");
    return loader;
}

}  // namespace psxhost
