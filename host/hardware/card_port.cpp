#include "host/hardware/card_port.h"

namespace psxhost {

namespace {

constexpr uint32_t kJoyData = 0x1F801040, kJoyStat = 0x1F801044, kJoyMode = 0x1F801048;
constexpr uint32_t kJoyCtrl = 0x1F80104A, kJoyBaud = 0x1F80104E;
constexpr uint64_t kUnit = 8;   // cycles per time-out unit

void end_frame(CardPort& p) {
    p.selected = false;
    p.frame.reset();
    p.addressed = false;
    ++p.generation;
    p.line_until = 0;
}

void write_byte(Host& h, const std::shared_ptr<CardPort>& port, uint8_t b) {
    CardPort& p = *port;
    const bool ours = p.selected && ((p.ctrl >> 13) & 1) == p.connector;
    if (ours) p.sent.back().push_back(b);
    const size_t i = ours ? p.sent.back().size() - 1 : 0;
    if (ours && i == 0) {
        p.addressed = b == 0x81 + p.device;
        if (p.addressed) {
            if (!p.frames.empty()) {
                p.frame = p.frames.front();
                p.frames.pop_front();
            } else if (p.otherwise) {
                p.frame = *p.otherwise;
            } else {
                p.frame = CardFrame{{}, true};
            }
        }
    }
    p.rx_ready = true;
    p.rx = 0xFF;
    if (!ours || !p.addressed || !p.frame || p.frame->no_card) return;
    const CardFrame& f = *p.frame;
    if (i < f.replies.size()) p.rx = f.replies[i];
    if (i + 1 >= f.replies.size()) return;                       // the last byte
    if (f.silent_from >= 0 && i >= static_cast<size_t>(f.silent_from)) return;
    const bool held = f.held_from >= 0 && i >= static_cast<size_t>(f.held_from);
    const uint64_t at = h.cycles() + p.ack_delay * kUnit;
    const uint32_t gen = p.generation;
    h.schedule(at, [&h, port, gen, at, held] {
        CardPort& q = *port;
        if (q.generation != gen) return;
        ++q.acks;
        q.line_from = at;
        q.line_until = held ? UINT64_MAX : at + q.ack_hold * kUnit;
        q.irq = true;
        h.raise_irq(kIrqPort);
    });
}

}  // namespace

CardFrame card_frame(uint32_t n, uint8_t flag) {
    CardFrame f;
    f.replies.assign(n, 0);
    if (n > 1) f.replies[1] = flag;
    return f;
}

uint32_t serial_lines_read(Host& h, SerialLines& s, uint32_t addr) {
    switch (addr) {
    case kJoyData:
        s.rx_ready = false;
        return s.rx;
    case kJoyStat: {
        ++s.stat_reads;
        const uint64_t now = h.cycles();
        const bool line = now >= s.line_from && now < s.line_until;
        return 0x1u | 0x4u | (s.rx_ready ? 0x2u : 0) | (line ? 0x80u : 0) | (s.irq ? 0x200u : 0);
    }
    case kJoyCtrl: return s.ctrl;
    default: return 0;
    }
}

void card_port_write(Host& h, const std::shared_ptr<CardPort>& port, uint32_t addr, uint32_t value) {
    CardPort& p = *port;
    switch (addr) {
    case kJoyData: write_byte(h, port, static_cast<uint8_t>(value)); break;
    case kJoyCtrl: {
        if (value & 0x10) p.irq = false;
        if (value & 0x40) {
            ++p.resets;
            end_frame(p);
            p.irq = false;
            p.rx_ready = false;
            p.ctrl = 0;
            break;
        }
        p.ctrl = static_cast<uint16_t>(value & ~0x50u);
        const bool select = (value & 0x2) != 0;
        if (select && !p.selected) {
            p.selected = true;
            p.sent.emplace_back("card port bytes sent");
        } else if (!select && p.selected) {
            end_frame(p);
        }
        break;
    }
    case kJoyMode:
    case kJoyBaud: p.config.emplace_back(addr, value); break;
    default: break;
    }
}

std::shared_ptr<CardPort> install_card_port(Host& h) {
    auto port = std::make_shared<CardPort>();
    Host* host = &h;
    h.io_device(
        kJoyData, 0x10, [host, port](uint32_t addr, unsigned) { return serial_lines_read(*host, *port, addr); },
        [host, port](uint32_t addr, unsigned, uint32_t value) { card_port_write(*host, port, addr, value); });
    return port;
}

}  // namespace psxhost
