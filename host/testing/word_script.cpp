#include "host/testing/word_script.h"

#include <stdexcept>

namespace psxhost {

struct WordScript::State {
    Host* host = nullptr;
    uint32_t addr = 0;
    unsigned width = 4;
    std::vector<uint32_t> values;
    size_t next = 0;

    void apply() {
        if (next < values.size()) {
            const uint32_t v = values[next];
            if (width == 1) host->write8(addr, static_cast<uint8_t>(v));
            else if (width == 2) host->write16(addr, static_cast<uint16_t>(v));
            else host->write32(addr, v);
        }
        ++next;
    }
};

WordScript::WordScript(Host& h, uint32_t addr, unsigned width, std::vector<uint32_t> values, Apply when)
    : state_(std::make_shared<State>()) {
    if (width != 1 && width != 2 && width != 4) throw std::invalid_argument("WordScript: width must be 1, 2 or 4");
    state_->host = &h;
    state_->addr = addr;
    state_->width = width;
    state_->values = std::move(values);
    if (when == Apply::AtVblank) {
        auto s = state_;
        h.on_vblank([s] { s->apply(); });
    }
}

void WordScript::apply_next() { state_->apply(); }

size_t WordScript::applied() const { return state_->next; }

}  // namespace psxhost
