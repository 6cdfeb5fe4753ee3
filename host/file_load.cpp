#include "host/file_load.h"

#include "guest/resident.h"

namespace psxhost {

std::shared_ptr<LoadService> install_load_services(Host& h) {
    auto loader = std::make_shared<LoadService>();
    h.stand_in(
        res_start_entry_load,
        [loader](Host& host) {
            loader->loads.push_back(LoadService::Load{host.arg(0), host.arg(1), 0, 0});
            loader->running_file.clear();
            loader->loading = true;
            loader->polls_left = loader->polls_while_loading;
            host.ret(0);
        },
        "res_start_entry_load");
    h.stand_in(
        res_start_file_load,
        [loader](Host& host) {
            loader->loads.push_back(LoadService::Load{0, host.arg(0), 0, 0});
            loader->file_names.push_back(host.read_string(host.arg(0)));
            loader->running_file = loader->file_names.back();
            loader->loading = true;
            loader->polls_left = loader->polls_while_loading;
            host.ret(0);
        },
        "res_start_file_load");
    h.stand_in(
        res_poll_file_load,
        [loader](Host& host) {
            if (!loader->loads.empty()) ++loader->loads.back().polls;
            if (loader->loading && loader->polls_left != 0) {
                --loader->polls_left;
                host.ret(0);
                return;
            }
            if (loader->loading && !loader->running_file.empty()) {
                auto file = loader->files.find(loader->running_file);
                if (file != loader->files.end()) {
                    host.write_bytes(file->second.at, file->second.bytes.data(), file->second.bytes.size());
                }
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
    h.stand_in(
        res_end_file_load,
        [loader](Host& host) {
            ++loader->ends;
            host.ret(0);
        },
        "res_end_file_load");
    return loader;
}

}  // namespace psxhost
