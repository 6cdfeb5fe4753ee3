#include "host/testing/pad_buffers.h"

#include "guest/records.h"

namespace psxhost {

void write_pad_buf(Host& h, uint32_t buf, const PadBufFrame& f) {
    h.write8(buf + 0, f.status);
    h.write8(buf + 1, f.type);
    h.write8(buf + 2, static_cast<uint8_t>(~(f.buttons >> 8)));
    h.write8(buf + 3, static_cast<uint8_t>(~f.buttons));
    for (uint32_t i = 0; i < 4; ++i) h.write8(buf + 4 + i, f.axes[i]);
}

struct PadBufScript::State {
    Host* host = nullptr;
    std::vector<PadBufFrame> ports[2];
    size_t next = 0;

    void apply() {
        const uint32_t bufs[2] = {gv_pad_buf, gv_pad_buf2};
        for (int p = 0; p < 2; ++p) {
            const PadBufFrame f = next < ports[p].size() ? ports[p][next] : PadBufFrame{};
            write_pad_buf(*host, bufs[p], f);
        }
        ++next;
    }
};

PadBufScript::PadBufScript(Host& h, std::vector<PadBufFrame> port1, std::vector<PadBufFrame> port2, Apply when)
    : state_(std::make_shared<State>()) {
    state_->host = &h;
    state_->ports[0] = std::move(port1);
    state_->ports[1] = std::move(port2);
    if (when == Apply::AtVblank) {
        auto s = state_;
        h.on_vblank([s] { s->apply(); });
    }
}

void PadBufScript::apply_next() { state_->apply(); }

size_t PadBufScript::applied() const { return state_->next; }

}  // namespace psxhost
