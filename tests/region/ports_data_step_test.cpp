// The data step of a transfer (step 4): the other port's due reply decoded first, one
// exchange per data byte but the last, the release wait unless at the fast rate, the last
// byte only received, and the port ended with 0; failures -20 and -3 returned unended. The
// byte exchange, the waits and the hooks stand in; the serial registers are a block of RAM.
#include "tests/region/ports_modes_fixture.h"

namespace psxhost {
namespace {

class PortDataStepTest : public PortModesFixture {
protected:
    static constexpr uint32_t kSio = 0x80170F60;   // data register at +0, baud reload at +0xE
    static constexpr uint32_t kDecode = 0x80170F04, kTaken = 0x80170F08, kTx = 0x80170F0C, kFinish = 0x80170F14;

    void SetUp() override {
        PortModesFixture::SetUp();
        sent.clear();
        exchanges = waits = 0;
        h.write32(gv_port_sio_regs2, kSio);
        h.write32(gv_port_hook_decode, kDecode);
        h.write32(gv_port_hook_cmd_taken, kTaken);
        h.write32(gv_port_hook_tx_byte, kTx);
        h.write32(gv_port_hook_finish, kFinish);
        h.stand_in(kDecode, [](Host&) {}, "decode");
        h.stand_in(kTaken, [](Host&) {}, "cmd_taken");
        h.stand_in(kTx, [](Host& host) {
            const uint32_t rec = host.arg(0);
            host.ret(0x100 + host.read8(rec + port_rec::tx_index));   // the low byte goes out
        }, "tx_byte");
        h.stand_in(kFinish, [](Host&) {}, "finish");
        h.stand_in(rg_port_exchange, [this](Host& host) {
            const uint32_t rec = host.arg(0);
            sent.push_back(host.arg(1));
            if (exchanges++ == fail_exchange) {
                host.ret(static_cast<uint32_t>(port_err_data_ack));
                return;
            }
            const uint32_t n = host.read8(rec + port_rec::rx_count);
            host.write8(work(rec) + n, 0xA0 + n);
            host.write8(rec + port_rec::rx_count, n + 1);
            host.write8(rec + port_rec::tx_index, host.read8(rec + port_rec::tx_index) + 1);
            if (exchanges == fast_after) host.write16(kSio + 0xE, sio_baud_fast);
            host.ret(0xA0 + n);
        }, "exchange");
        h.stand_in(rg_port_timeout_arm, [](Host&) {}, "timeout_arm");
        h.stand_in(rg_port_release_wait, [this](Host& host) { host.ret(++waits == fail_wait ? 0 : 1); },
                   "release_wait");
        h.stand_in(rg_port_rx_wait, [](Host&) {}, "rx_wait");
    }
    psxhost::Recorded<uint32_t> sent{"the bytes handed to the exchange"};
    uint32_t exchanges = 0, waits = 0;
    uint32_t fail_exchange = ~0u, fail_wait = ~0u, fast_after = ~0u;
};

TEST_F(PortDataStepTest, DataBytesAreExchangedThenTheLastReceived) {
    struct Case {
        const char* name;
        uint32_t cur, due_other, n;
        uint32_t fail_exchange, fail_wait, fast_after;
        // results
        uint32_t v0, exchanges, waits, decodes, finishes, rx_count;
    };
    const Case cases[] = {
        {"id 0x41, port 2's reply due", 0, 0, 2, ~0u, ~0u, ~0u, 0, 1, 1, 1, 1, 4},
        {"id 0x41, nothing due", 1, 0xFFFFFFFF, 2, ~0u, ~0u, ~0u, 0, 1, 1, 0, 1, 4},
        {"id 0x73", 1, 0, 8, ~0u, ~0u, ~0u, 0, 7, 7, 1, 1, 10},
        {"id 0x80, fast from reply byte 9", 0, 0xFFFFFFFF, 32, ~0u, ~0u, 8, 0, 31, 7, 0, 1, 34},
        {"no acknowledge of the first data byte", 0, 0, 8, 0, ~0u, ~0u, static_cast<uint32_t>(port_err_data_ack), 1,
         0, 1, 0, 2},
        {"no acknowledge of the fifth", 0, 0xFFFFFFFF, 8, 4, ~0u, ~0u, static_cast<uint32_t>(port_err_data_ack), 5,
         4, 0, 0, 6},
        {"acknowledge held after the first", 1, 0, 8, ~0u, 1, ~0u, static_cast<uint32_t>(port_err_release), 1, 1, 1,
         0, 3},
        {"acknowledge held after the third", 1, 0xFFFFFFFF, 8, ~0u, 3, ~0u, static_cast<uint32_t>(port_err_release),
         3, 3, 0, 0, 5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SetUp();
        fail_exchange = k.fail_exchange;
        fail_wait = k.fail_wait;
        fast_after = k.fast_after;
        h.write16(kSio + 0xE, sio_baud_normal);
        h.write8(kSio, 0x5C);                                      // the last byte received
        const uint32_t rec = kRec1 + k.cur * port_rec::size, other = kRec1 + (1 - k.cur) * port_rec::size;
        h.write32(gv_port_cur, k.cur);
        h.write32(gv_port_decode_due + 4 * (1 - k.cur), k.due_other);
        h.write32(gv_port_decode_due + 4 * k.cur, 0xFFFFFFFF);
        h.write32(gv_port_rx_left, k.n);
        set8(rec, port_rec::rx_count, 2);                          // the id and the third byte's reply
        set8(rec, port_rec::tx_index, 4);
        EXPECT_EQ(h.call(rg_port_step4, {rec}), k.v0);
        EXPECT_EQ(exchanges, k.exchanges);
        EXPECT_EQ(waits, k.waits);
        EXPECT_EQ(h.calls_to(kDecode).size(), k.decodes);
        EXPECT_EQ(h.calls_to(kTaken).size(), k.decodes);
        if (k.decodes) {
            EXPECT_EQ(h.calls_to(kDecode)[0].arg(0), other);
        }
        EXPECT_EQ(h.read32(gv_port_decode_due + 4 * (1 - k.cur)), 0xFFFFFFFFu) << "nothing due afterwards";
        EXPECT_EQ(h.calls_to(kFinish).size(), k.finishes);
        if (k.finishes) {
            EXPECT_EQ(h.calls_to(kFinish)[0].arg(0), 0u);
            EXPECT_EQ(h.read8(work(rec) + k.rx_count - 1), 0x5Cu) << "the last byte from the data register";
        }
        EXPECT_EQ(u8(rec, port_rec::rx_count), k.rx_count);
        for (uint32_t i = 0; i < sent.size(); ++i) EXPECT_EQ(sent[i], 4 + i) << "byte of position " << 4 + i;
    }
}

}  // namespace
}  // namespace psxhost
