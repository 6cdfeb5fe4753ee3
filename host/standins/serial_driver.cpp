#include "host/standins/serial_driver.h"

#include <string>

#include "guest/frontend_card_requests.h"

namespace psxhost {

namespace {

int32_t state_of(Host& h) { return static_cast<int32_t>(h.guest_read(serial_state, 4)); }

void write_word(Host& h, uint32_t addr, uint32_t value) {
    if (addr != 0) h.guest_write(addr, 4, value);
}

// A queue entry for `code`: accepted only while no transfer runs.
void install_queue(Host& h, const std::shared_ptr<SerialDriver>& d, uint32_t pc, uint32_t code, const char* name) {
    h.stand_in(
        pc,
        [d, code](Host& host) {
            SerialRequest req{code, host.arg(0), 0, 0, false};
            if (code == 12) req.arg1 = host.arg(1);
            if (code == 6) {
                req.arg1 = host.arg(1);
                req.arg2 = host.arg(2);
            }
            req.accepted = (state_of(host) & 1) != 0;
            d->requests.push_back(req);
            if (!req.accepted) {
                host.ret(0);
                return;
            }
            if (code == 12) d->reply_buffer = req.arg1;
            host.guest_write(serial_pending, 4, code);
            host.guest_write(serial_state, 4, 2);
            host.ret(1);
        },
        name);
}

}  // namespace

SerialAnswer serial_answer(uint32_t result_class, std::vector<uint8_t> reply) {
    SerialAnswer a;
    a.reply = std::move(reply);
    switch (result_class) {
    case 0: a.state = 5; break;
    case 1: a.state = 17; a.fail_word = 1; break;
    case 2: a.state = 33; break;
    default: a.state = 5; a.fail_byte = 8; break;
    }
    return a;
}

std::shared_ptr<SerialDriver> install_serial_driver(Host& h) {
    auto d = std::make_shared<SerialDriver>();
    h.write32(serial_state, 1);
    h.write32(serial_pending, 0);
    h.write32(serial_fail_word, 0);
    h.write8(serial_fail_byte, 0);

    install_queue(h, d, fe_serial_request19, 19, "serial request 19");
    install_queue(h, d, fe_serial_request12, 12, "serial request 12");
    install_queue(h, d, fe_serial_request6, 6, "serial request 6");
    install_queue(h, d, fe_serial_request7, 7, "serial request 7");

    h.stand_in(
        fe_serial_sync,
        [d](Host& host) {
            const uint32_t mode = host.arg(0), code_at = host.arg(1), class_at = host.arg(2);
            const uint32_t pending = host.guest_read(serial_pending, 4);
            if (pending == 0 || state_of(host) == 1) {
                write_word(host, code_at, 0);
                write_word(host, class_at, 0);
                host.ret(0xFFFFFFFFu);
                return;
            }
            if (mode == 0 && state_of(host) < 5) {
                // The transfer machine runs the pending transfer to its end.
                if (d->answers.empty() && !d->otherwise) {
                    host.fault("serial sync: the transfer of request " + std::to_string(pending) +
                               " never ends (no answer scripted)");
                    host.ret(0);
                    return;
                }
                const SerialAnswer a = d->answers.empty() ? *d->otherwise : d->answers.front();
                if (!d->answers.empty()) d->answers.pop_front();
                if (pending == 12 && d->reply_buffer != 0) {
                    for (size_t i = 0; i < a.reply.size() && i < 32; ++i) {
                        host.guest_write(d->reply_buffer + static_cast<uint32_t>(i), 1, a.reply[i]);
                    }
                }
                host.guest_write(serial_fail_word, 4, a.fail_word);
                host.guest_write(serial_fail_byte, 1, a.fail_byte);
                host.guest_write(serial_state, 4, static_cast<uint32_t>(a.state));
                ++d->transfers_ended;
            }
            write_word(host, code_at, pending);
            const int32_t state = state_of(host);
            const bool running = state == 2 || state == 4;
            if (class_at == 0) {
                if (running) {
                    host.ret(0);
                    return;
                }
            } else {
                uint32_t cls = 0;
                if (running) {
                    host.guest_write(class_at, 4, 0);
                    host.ret(0);
                    return;
                }
                if (state == 17) {
                    cls = host.guest_read(serial_fail_word, 4) == 1 ? 1 : 2;
                } else if (state == 33) {
                    cls = 2;
                } else {
                    cls = host.guest_read(serial_fail_byte, 1) == 8 ? 3 : 0;
                }
                host.guest_write(class_at, 4, cls);
            }
            host.guest_write(serial_pending, 4, 0);
            host.ret(1);
        },
        "serial sync");
    return d;
}

}  // namespace psxhost
