#include "host/hardware/controller_port.h"

namespace psxhost {

namespace {

constexpr uint32_t kJoyData = 0x1F801040, kJoyStat = 0x1F801044, kJoyMode = 0x1F801048;
constexpr uint32_t kJoyCtrl = 0x1F80104A, kJoyBaud = 0x1F80104E;
constexpr uint64_t kUnit = 8;   // cycles per time-out unit
constexpr uint8_t kConfigId = 0xF3;

void end_frame(ControllerPort& p) {
    p.selected = false;
    p.frame.reset();
    p.addressed = false;
    p.answer.clear();
    ++p.generation;
    p.line_until = 0;
}

// The data bytes of a poll reply: the buttons (active-low), then the axes, then zeros.
std::vector<uint8_t> poll_data(const ControllerFrame& f, size_t n) {
    std::vector<uint8_t> d(n, 0);
    const uint16_t lines = static_cast<uint16_t>(~f.pressed);
    const uint8_t src[6] = {static_cast<uint8_t>(lines & 0xFF), static_cast<uint8_t>(lines >> 8),
                            f.axes[0], f.axes[1], f.axes[2], f.axes[3]};
    for (size_t i = 0; i < n && i < 6; ++i) d[i] = src[i];
    return d;
}

// The six data bytes of a configuration-mode reply to `cmd` with first parameter `p`; the
// command's effects on the controller's state that come with its first parameter.
std::vector<uint8_t> config_data(Controller& c, const ControllerFrame& f, uint8_t cmd, uint8_t p) {
    std::vector<uint8_t> d(6, 0);
    const ControllerKind& k = c.kind;
    switch (cmd) {
    case 0x42: d = poll_data(f, 6); break;
    case 0x43:
        if (p == 0) c.config = false;
        break;
    case 0x44:
        if (p < k.modes.size()) c.mode = p;
        break;
    case 0x45:
        d = {k.type_byte, static_cast<uint8_t>(k.modes.size()), static_cast<uint8_t>(c.mode),
             static_cast<uint8_t>(k.actuators.size()), static_cast<uint8_t>(k.lists.size()), 0};
        break;
    case 0x46:
        if (p < k.actuators.size()) {
            for (size_t i = 0; i < 4; ++i) d[2 + i] = k.actuators[p][i];
        }
        break;
    case 0x47:
        c.list = p;
        c.list_pos = 0;
        if (p < k.lists.size()) {
            const std::vector<uint8_t>& l = k.lists[p];
            d[2] = static_cast<uint8_t>(l.size());
            for (size_t i = 0; i < 3 && i < l.size(); ++i) d[3 + i] = l[i];
            c.list_pos = 3;
        }
        break;
    case 0x4B:
        if (c.list < k.lists.size()) {
            const std::vector<uint8_t>& l = k.lists[c.list];
            for (size_t i = 0; i < 5 && c.list_pos + i < l.size(); ++i) d[1 + i] = l[c.list_pos + i];
            c.list_pos += 5;
        }
        break;
    case 0x4C:
        if (p < k.modes.size()) {
            d[2] = static_cast<uint8_t>(k.modes[p].id >> 8);
            d[3] = static_cast<uint8_t>(k.modes[p].id & 0xFF);
        }
        break;
    default: break;
    }
    return d;
}

// The reply to byte i of the running frame, whose earlier bytes are in `sent`; extends the
// frame's answer and applies the command's effects as its parameters arrive.
void answer_byte(Controller& c, const ControllerFrame& f, std::vector<uint8_t>& answer,
                 const std::vector<uint8_t>& sent) {
    const size_t i = sent.size() - 1;
    const uint8_t b = sent[i];
    if (i == 0) {
        answer = {0xFF};
    } else if (i == 1) {
        answer.push_back(c.config ? kConfigId : c.kind.modes[c.mode].id_byte);
        if (!c.config) {
            const uint32_t words = answer[1] & 0xF;
            std::vector<uint8_t> d = poll_data(f, words == 0 ? 32 : 2 * words);
            answer.push_back(0x5A);
            answer.insert(answer.end(), d.begin(), d.end());
        }
    } else if (i == 2 && answer.size() == 2) {
        answer.push_back(0x5A);
    } else if (i == 3 && c.config && answer.size() == 3) {
        std::vector<uint8_t> d = config_data(c, f, sent[1], b);
        answer.insert(answer.end(), d.begin(), d.end());
    }
    if (i == 3 && !c.config && sent[1] == 0x43 && b == 1 && c.kind.configurable) c.config = true;
    if (i >= 3 && i < 9 && c.config && sent[1] == 0x4D) c.act_map[i - 3] = b;
}

void write_byte(Host& h, const std::shared_ptr<ControllerPort>& port, uint8_t b) {
    ControllerPort& p = *port;
    p.rx_ready = true;
    p.rx = 0xFF;
    if (!p.selected || !p.frame) return;
    Controller& c = p.pads[p.connector];
    Record<uint8_t>& sent = c.sent.back();
    sent.push_back(b);
    const size_t i = sent.size() - 1;
    if (i == 0) p.addressed = b == 0x01;
    const ControllerFrame& f = *p.frame;
    if (!p.addressed || f.absent) return;
    size_t length = 0;
    if (f.replies.empty()) {
        answer_byte(c, f, p.answer, sent);
        if (i == 2 && f.third) p.answer[2] = *f.third;
        // The id byte gives the length once it has been answered.
        const uint32_t words = p.answer.size() > 1 ? (p.answer[1] & 0xF) : 1;
        length = 3 + 2 * (words == 0 ? 16 : words);
    } else {
        p.answer = f.replies;
        length = f.replies.size();
    }
    if (i < p.answer.size()) {
        p.rx = p.answer[i];
        c.replied.back().push_back(p.rx);
    }
    if (i + 1 >= length) return;                                  // the last byte
    if (f.silent_from >= 0 && i >= static_cast<size_t>(f.silent_from)) return;
    const bool held = f.held_from >= 0 && i >= static_cast<size_t>(f.held_from);
    const uint64_t at = h.cycles() + c.ack_delay * kUnit;
    const uint32_t gen = p.generation;
    const uint64_t hold = c.ack_hold * kUnit;
    const int connector = p.connector;
    h.schedule(at, [&h, port, gen, at, held, hold, connector] {
        ControllerPort& q = *port;
        if (q.generation != gen) return;
        ++q.pads[connector].acks;
        q.line_from = at;
        q.line_until = held ? UINT64_MAX : at + hold;
        q.irq = true;
        h.raise_irq(kIrqPort);
    });
}

bool step_holds(Host& h, const ControllerStep& s) {
    if (s.entry != 0 && !s.entered) return false;
    if (s.word == 0) return true;
    const uint32_t v = s.width == 1 ? h.read8(s.word) : s.width == 2 ? h.read16(s.word) : h.read32(s.word);
    return (v & s.mask) == s.equals;
}

void select(Host& h, ControllerPort& p, int connector) {
    p.selected = true;
    p.connector = connector;
    Controller& c = p.pads[connector];
    // The script's next steps whose conditions hold release their frames.
    while (c.frames.empty() && !c.steps.empty() && step_holds(h, c.steps.front())) {
        ControllerStep& s = c.steps.front();
        c.frames.insert(c.frames.end(), s.frames.begin(), s.frames.end());
        if (s.then) c.otherwise = *s.then;
        c.steps.pop_front();
    }
    c.sent.emplace_back("controller bytes sent");
    c.replied.emplace_back("controller replies");
    if (!c.frames.empty()) {
        p.frame = c.frames.front();
        c.frames.pop_front();
    } else {
        p.frame = c.otherwise;
    }
}

void controller_port_write(Host& h, const std::shared_ptr<ControllerPort>& port, uint32_t addr, uint32_t value) {
    ControllerPort& p = *port;
    switch (addr) {
    case kJoyData: write_byte(h, port, static_cast<uint8_t>(value)); break;
    case kJoyCtrl: {
        if ((value & 0x10) && !p.irq_stuck) p.irq = false;
        if (value & 0x40) {   // the reset leaves the request: only bit 4 clears it
            ++p.resets;
            end_frame(p);
            p.rx_ready = false;
            p.ctrl = 0;
            break;
        }
        p.ctrl = static_cast<uint16_t>(value & ~0x50u);
        const bool on = (value & 0x2) != 0;
        const int connector = static_cast<int>((value >> 13) & 1);
        if (p.selected && (!on || connector != p.connector)) end_frame(p);
        if (on && !p.selected) select(h, p, connector);
        break;
    }
    case kJoyMode:
    case kJoyBaud: p.config.emplace_back(addr, value); break;
    default: break;
    }
}

}  // namespace

ControllerKind digital_pad() { return ControllerKind{}; }

ControllerStep after_entry(uint32_t pc, std::vector<ControllerFrame> frames, std::optional<ControllerFrame> then) {
    ControllerStep s;
    s.entry = pc;
    s.frames = std::move(frames);
    s.then = std::move(then);
    return s;
}

ControllerStep when_word(uint32_t addr, unsigned width, uint32_t mask, uint32_t equals, std::vector<ControllerFrame> frames,
                         std::optional<ControllerFrame> then) {
    ControllerStep s;
    s.word = addr;
    s.width = width;
    s.mask = mask;
    s.equals = equals;
    s.frames = std::move(frames);
    s.then = std::move(then);
    return s;
}

ControllerKind analog_pad() {
    ControllerKind k;
    k.modes = {ControllerMode{0x41, 0x0004}, ControllerMode{0x73, 0x0007}};
    k.configurable = true;
    k.type_byte = 0x03;
    k.actuators = {{0x00, 0x01, 0x00, 10}, {0x01, 0x01, 0x01, 20}};
    k.lists = {{0x01, 0x02}, {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17}};
    return k;
}

std::shared_ptr<ControllerPort> install_controller_port(Host& h, std::shared_ptr<CardPort> card) {
    auto port = std::make_shared<ControllerPort>();
    Host* host = &h;
    // A step waiting for a routine's entry sees it once the frames before it are answered.
    h.on_dispatch([port](uint32_t pc) {
        for (Controller& c : port->pads) {
            if (c.frames.empty() && !c.steps.empty() && c.steps.front().entry == pc) c.steps.front().entered = true;
        }
    });
    h.io_device(
        kJoyData, 0x10,
        [host, port, card](uint32_t addr, unsigned) -> uint32_t {
            const uint32_t ours = serial_lines_read(*host, *port, addr);
            if (!card) return ours;
            // The card shares the port: it answers the frames not addressed to a controller
            // and its status lines join the controllers'.
            const uint32_t cards = serial_lines_read(*host, *card, addr);
            if (addr == kJoyData) return port->addressed ? ours : cards;
            if (addr == kJoyStat) return ours | cards;
            return ours;
        },
        [host, port, card](uint32_t addr, unsigned, uint32_t value) {
            if (card) card_port_write(*host, card, addr, value);
            controller_port_write(*host, port, addr, value);
        });
    return port;
}

}  // namespace psxhost
