#include "host/resident/pad_library.h"

#include <string>

#include "guest/resident.h"

namespace psxhost {

int32_t PadController::state_at(uint64_t frame) const {
    if (states.empty()) return 0;
    return states[frame < states.size() ? frame : states.size() - 1];
}

std::shared_ptr<PadLibrary> install_pad_library(Host& h) {
    auto lib = std::make_shared<PadLibrary>();
    lib->ports[0x00] = PadController{};
    lib->ports[0x10] = PadController{};
    lib->first_vblank = h.vblanks();

    // The controller of a0, or null after a fault (v0 = 0).
    auto port_of = [lib](Host& host, const char* name) -> PadController* {
        auto it = lib->ports.find(host.arg(0));
        if (it == lib->ports.end()) {
            host.fault(std::string(name) + ": no controller port " + hex8(host.arg(0)));
            host.ret(0);
            return nullptr;
        }
        return &it->second;
    };
    auto next_answer = [](std::deque<bool>& answers) {
        if (answers.empty()) return true;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    };

    h.stand_in(
        res_pad_port_state,
        [lib, port_of](Host& host) {
            if (PadController* p = port_of(host, "res_pad_port_state")) {
                host.ret(static_cast<uint32_t>(p->state_at(host.vblanks() - lib->first_vblank)));
            }
        },
        "res_pad_port_state");
    h.stand_in(
        res_pad_bind_levels,
        [port_of](Host& host) {
            if (PadController* p = port_of(host, "res_pad_bind_levels")) {
                p->bound_levels = host.arg(1);
                p->bound_count = host.arg(2);
                ++p->binds;
                host.ret(0);
            }
        },
        "res_pad_bind_levels");
    h.stand_in(
        res_pad_query_mode,
        [port_of](Host& host) {
            PadController* p = port_of(host, "res_pad_query_mode");
            if (!p) return;
            const uint32_t kind = host.arg(1);
            const int32_t which = static_cast<int32_t>(host.arg(2));
            auto id_of = [p](int64_t i) { return i >= 0 && i < static_cast<int64_t>(p->modes.size()) ? p->modes[i] : 0; };
            if (kind == 1) {
                host.ret(static_cast<uint32_t>(id_of(p->current_index)));
            } else if (kind == 3) {
                host.ret(p->current_index);
            } else if (kind == 4 && which == -1) {
                host.ret(static_cast<uint32_t>(p->mode_count_set ? p->mode_count : static_cast<int32_t>(p->modes.size())));
            } else if (kind == 4) {
                host.ret(static_cast<uint32_t>(id_of(which)));
            } else {
                host.fault("res_pad_query_mode: query kind " + std::to_string(kind));
                host.ret(0);
            }
        },
        "res_pad_query_mode");
    h.stand_in(
        res_pad_switch_mode,
        [port_of, next_answer](Host& host) {
            PadController* p = port_of(host, "res_pad_switch_mode");
            if (!p) return;
            const bool ok = next_answer(p->switch_answers);
            p->switches.push_back(PadController::Switch{host.arg(1), host.arg(2), ok});
            if (ok) p->current_index = host.arg(1);
            host.ret(ok ? 1 : 0);
        },
        "res_pad_switch_mode");
    h.stand_in(
        res_pad_query_actuator,
        [port_of](Host& host) {
            PadController* p = port_of(host, "res_pad_query_actuator");
            if (!p) return;
            const int32_t index = static_cast<int32_t>(host.arg(1));
            const uint32_t what = host.arg(2);
            if (index == -1) {
                host.ret(static_cast<uint32_t>(p->actuators.size()));
                return;
            }
            const bool in = index >= 0 && index < static_cast<int32_t>(p->actuators.size());
            if (what == 1) {
                host.ret(in ? static_cast<uint32_t>(p->actuators[index].kind) : 0);
            } else if (what == 2) {
                host.ret(in ? static_cast<uint32_t>(p->actuators[index].sub_kind) : 0);
            } else {
                host.fault("res_pad_query_actuator: query " + std::to_string(what));
                host.ret(0);
            }
        },
        "res_pad_query_actuator");
    h.stand_in(
        res_pad_send_actuator_map,
        [port_of, next_answer](Host& host) {
            PadController* p = port_of(host, "res_pad_send_actuator_map");
            if (!p) return;
            std::vector<uint8_t> map(6);
            for (uint32_t i = 0; i < 6; ++i) map[i] = host.read8(host.arg(1) + i);
            p->maps_sent.push_back(map);
            const bool ok = next_answer(p->map_answers);
            p->maps_accepted.push_back(ok);
            host.ret(ok ? 1 : 0);
        },
        "res_pad_send_actuator_map");
    return lib;
}

}  // namespace psxhost
