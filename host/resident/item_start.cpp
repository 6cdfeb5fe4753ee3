#include "host/resident/item_start.h"

#include "guest/resident.h"

namespace psxhost {

std::shared_ptr<ItemStartService> install_item_start(Host& h) {
    auto s = std::make_shared<ItemStartService>();
    h.stand_in(
        res_start_item,
        [s](Host& host) {
            s->started.push_back(host.arg(0));
            host.ret(s->result);
        },
        "res_start_item");
    return s;
}

}  // namespace psxhost
