#include "host/testing/pad_script.h"

#include "guest/records.h"
#include "guest/resident.h"

namespace psxhost {

struct PadScript::State {
    Host* host = nullptr;
    std::vector<PadFrame> frames;
    size_t next = 0;

    void apply() {
        const PadFrame f = next < frames.size() ? frames[next] : PadFrame{};
        ++next;
        host->write32(gv_input + input_rec::held, f.held);
        host->write32(gv_input + input_rec::edge, f.edge);
        host->write32(gv_input + input_rec::repeat, f.repeat);
        for (uint32_t i = 0; i < 4; ++i) host->write8(gv_input + input_rec::axes + i, static_cast<uint8_t>(f.axes[i]));
        for (uint32_t i = 0; i < 2; ++i)
            host->write32(gv_input + input_rec::stroke_power + 4 * i, static_cast<uint32_t>(f.stroke_power[i]));
    }
};

PadScript::PadScript(Host& h, std::vector<PadFrame> frames, Apply when) : state_(std::make_shared<State>()) {
    state_->host = &h;
    state_->frames = std::move(frames);
    auto s = state_;
    switch (when) {
    case Apply::AtVblank:
        h.on_vblank([s] { s->apply(); });
        break;
    case Apply::AtBeginFrame:
        h.stand_in(res_begin_frame, [s](Host&) { s->apply(); }, "res_begin_frame");
        break;
    case Apply::Manual:
        break;
    }
}

void PadScript::apply_next() { state_->apply(); }

size_t PadScript::applied() const { return state_->next; }

}  // namespace psxhost
