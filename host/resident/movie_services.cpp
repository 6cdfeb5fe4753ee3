#include "host/resident/movie_services.h"

#include "guest/resident.h"

namespace psxhost {

std::shared_ptr<MovieServices> install_movie_services(Host& h) {
    auto s = std::make_shared<MovieServices>();
    h.stand_in(
        res_printf,
        [s](Host& host) {
            PrintRecord p;
            p.format = host.arg(0);
            p.text = host.read_string(p.format, 256);
            for (unsigned i = 0; i < 3; ++i) p.args[i] = host.arg(i + 1);
            s->prints.push_back(p);
            host.ret(0);
        },
        "res_printf");
    h.stand_in(
        res_prepare_movie,
        [s](Host& host) {
            ++s->prepares;
            host.ret(0);
        },
        "res_prepare_movie");
    return s;
}

}  // namespace psxhost
