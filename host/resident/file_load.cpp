#include "host/resident/file_load.h"

#include "guest/resident.h"

namespace psxhost {

namespace {
uint32_t next_polls(LoadService& loader) {
    if (loader.polls_per_load.empty()) return loader.polls_while_loading;
    const uint32_t n = loader.polls_per_load.front();
    loader.polls_per_load.pop_front();
    return n;
}
}  // namespace

std::shared_ptr<LoadService> install_load_services(Host& h) {
    auto loader = std::make_shared<LoadService>();
    h.stand_in(
        res_start_entry_load,
        [loader](Host& host) {
            loader->loads.push_back(LoadService::Load{host.arg(0), host.arg(1), 0, 0, {}});
            loader->loading = true;
            loader->polls_left = next_polls(*loader);
            host.ret(0);
        },
        "res_start_entry_load");
    h.stand_in(
        res_start_file_load,
        [loader](Host& host) {
            LoadService::Load l;
            l.name = host.read_string(host.arg(0));
            loader->loads.push_back(l);
            loader->loading = true;
            loader->polls_left = next_polls(*loader);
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
            if (loader->loading && !loader->loads.empty() && !loader->loads.back().name.empty()) {
                auto file = loader->files.find(loader->loads.back().name);
                if (file != loader->files.end())
                    host.write_bytes(file->second.at, file->second.bytes.data(), file->second.bytes.size());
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

std::shared_ptr<EntryLoads> install_entry_loads(Host& h) {
    auto loads = std::make_shared<EntryLoads>();
    h.stand_in(
        res_load_entry_to,
        [loads](Host& host) {
            loads->loads.push_back(EntryLoads::LoadTo{host.arg(0), host.arg(1), false});
            host.ret(0);
        },
        "res_load_entry_to");
    h.stand_in(
        res_wait_load_done,
        [loads](Host& host) {
            ++loads->waits;
            if (!loads->loads.empty() && !loads->loads.back().done) {
                EntryLoads::LoadTo& l = loads->loads.back();
                l.done = true;
                auto it = loads->entry_bytes.find(l.entry);
                if (it != loads->entry_bytes.end()) {
                    for (size_t i = 0; i < it->second.size(); ++i)
                        host.guest_write(l.dest + static_cast<uint32_t>(i), 1, it->second[i]);
                }
            }
            host.ret(0);
        },
        "res_wait_load_done");
    h.stand_in(
        res_install_data,
        [loads](Host& host) {
            loads->installed.push_back(host.arg(0));
            host.ret(0);
        },
        "res_install_data");
    h.stand_in(
        res_loader_control,
        [loads](Host& host) {
            loads->controls.push_back(host.arg(0));
            host.ret(0);
        },
        "res_loader_control");
    return loads;
}

}  // namespace psxhost
