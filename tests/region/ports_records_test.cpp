// The registration, record reset, end of a transfer, command hand-over and transmit byte of
// the controller library; the routines of the rest of the library stand in.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "guest/region/ports.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/region/region_image.h"

namespace psxhost {
namespace {

using namespace region;
using Bytes = std::vector<uint8_t>;
constexpr uint32_t kRec1 = gv_port_rec_table, kRec2 = gv_port_rec_table + port_rec::size;
constexpr uint32_t kBuf1 = 0x80169FF8, kBuf2 = 0x8016A01A, kSio = region_image::io_sio0;

class PortRecordsTest : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/region_main.so");
        region_image::write_ports(h);
        h.stand_in(rg_port_install_hooks, [this](Host& host) { enabled_at_hooks = host.read32(gv_port_enabled); },
                   "install_hooks");
        h.stand_in(rg_port_zero_fill, [](Host& host) { host.fill(host.arg(0), host.arg(1), 0); host.ret(host.arg(0)); },
                   "zero_fill");
        h.stand_in_value(rg_port_book_error, 0, "book_error");
        h.stand_in(rg_port_begin, [this](Host& host) {
            host.ret(begins.empty() ? 1 : begins.front());
            if (!begins.empty()) begins.erase(begins.begin());
        }, "begin");
    }
    uint32_t enabled_at_hooks = 0xDEAD;
    std::vector<uint32_t> begins;
};

// Registration: the hooks in their words, both records zero but for their buffers, their own
// address and an empty actuator map, the receive buffers marked empty, the kernel record
// filled, the library disabled until the end.
TEST_F(PortRecordsTest, RegistrationSetsUpBothRecordsAndTheHooks) {
    h.fill(kRec1, 2 * port_rec::size, 0xAA);
    h.write32(gv_port_enabled, 1);
    h.write32(gv_port_expand_mode, 5);
    EXPECT_EQ(h.call(rg_port_register, {kBuf1, kBuf2}), 1u);
    EXPECT_EQ(enabled_at_hooks, 0u);
    EXPECT_EQ(h.read32(gv_port_enabled), 1u);
    EXPECT_EQ(h.read32(gv_port_expand_mode), 0u);
    const uint32_t hooks[][2] = {{gv_port_hook_finish, rg_port_finish}, {gv_port_hook_reset, rg_port_reset},
                                 {gv_port_hook_tx_byte, rg_port_tx_byte}, {gv_port_hook_act_plan, rg_port_act_plan},
                                 {gv_port_hook_rec_to_port, rg_port_rec_to_port},
                                 {gv_port_hook_port_to_rec, rg_port_port_to_rec}, {gv_port_recs, gv_port_rec_table},
                                 {gv_port_hook_cmd_taken, rg_port_cmd_taken}};
    for (const auto& w : hooks) EXPECT_EQ(h.read32(w[0]), w[1]) << std::hex << w[0];
    EXPECT_EQ(h.calls_to(rg_port_zero_fill)[0].arg(0), gv_port_rec_table);
    EXPECT_EQ(h.calls_to(rg_port_zero_fill)[0].arg(1), 0x1E0u);
    for (uint32_t p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        const uint32_t rec = gv_port_rec_table + port_rec::size * p, buf = p == 0 ? kBuf1 : kBuf2;
        Bytes want(port_rec::size, 0);
        auto put32 = [&want](uint32_t off, uint32_t v) {
            for (uint32_t i = 0; i < 4; ++i) want[off + i] = static_cast<uint8_t>(v >> (8 * i));
        };
        put32(port_rec::link_rec, rec);
        put32(port_rec::rx_buf, buf);
        put32(port_rec::rx_work, gv_port_rx_work + port_work_size * p);
        put32(port_rec::tx_buf, gv_port_tx_buf + port_work_size * p);
        for (uint32_t i = 0; i < 6; ++i) want[port_rec::act_map + i] = 0xFF;
        EXPECT_EQ(h.read_bytes(rec, port_rec::size), want);
        EXPECT_EQ(h.read8(buf), 0xFFu);
        EXPECT_EQ(h.read8(buf + 1), 0u);
    }
    EXPECT_EQ(h.read32(gv_port_int_rec + 4), rg_port_vblank);
}

// The reset changes nothing in state 0; otherwise it clears the machine, counts, id, routines
// and tables and empties the map, and keeps everything else.
TEST_F(PortRecordsTest, ResetClearsTheIdentificationOnly) {
    for (uint32_t state : {0u, 6u}) {
        SCOPED_TRACE(state);
        h.fill(kRec1, port_rec::size, 0xAA);
        h.write8(kRec1 + port_rec::state, state);
        Bytes want = h.read_bytes(kRec1, port_rec::size);
        if (state != 0) {
            for (uint32_t off : {port_rec::state, port_rec::mode_step, port_rec::mode_count, port_rec::mode_index,
                                 port_rec::act_count, port_rec::list_count}) {
                want[off] = 0;
            }
            for (uint32_t off : {port_rec::mode_id, port_rec::mode_id + 1}) want[off] = 0;
            for (uint32_t word : {port_rec::step_build, port_rec::step_reply, port_rec::mode_ids, port_rec::act_descs,
                                  port_rec::list_table}) {
                for (uint32_t i = 0; i < 4; ++i) want[word + i] = 0;
            }
            for (uint32_t i = 0; i < 6; ++i) want[port_rec::act_map + i] = 0xFF;
        }
        h.call(rg_port_reset, {kRec1});
        EXPECT_EQ(h.read_bytes(kRec1, port_rec::size), want);
    }
}

// The end of a transfer by code and by what the next port's start answers.
TEST_F(PortRecordsTest, FinishEndsThePortAndStartsTheNext) {
    struct Case {
        const char* name;
        uint32_t cur, last, code;
        std::vector<uint32_t> begins;   // what the starts answer
        uint32_t v0, cur_after;
        std::vector<uint32_t> booked;   // records whose error was booked
        std::vector<uint32_t> started;  // records whose transfer was started
        uint32_t due1, due2;
    };
    constexpr uint32_t none = 0xFFFFFFFF;
    const Case cases[] = {
        {"0, last port", 1, 1, 0, {}, 1, 2, {}, {}, none, 0},
        {"0, next port starts", 0, 1, 0, {1}, 1, 1, {}, {kRec2}, 0, none},
        {"-2, next port starts", 0, 1, static_cast<uint32_t>(-2), {1}, 1, 1, {kRec1}, {kRec2}, none, none},
        {"0, next port does not start", 0, 1, 0, {0}, 1, 2, {kRec2}, {kRec2}, 0, none},
        {"0xFFFF, last port", 0, 0, 0xFFFF, {}, 1, 1, {kRec1}, {}, none, none},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        h.clear_records();
        begins = k.begins;
        h.write32(gv_port_cur, k.cur);
        h.write32(gv_port_last, k.last);
        h.write32(gv_port_step, 4);
        h.write32(gv_port_decode_due, none);
        h.write32(gv_port_decode_due + 4, none);
        h.write16(kSio + sio_reg::ctrl, 0x1003);
        for (uint32_t rec : {kRec1, kRec2}) {
            h.write8(rec + port_rec::cmd, 0x45);
            h.write8(rec + port_rec::cmd_sent, 0);
        }
        EXPECT_EQ(h.call(rg_port_finish, {k.code}), k.v0);
        EXPECT_EQ(h.read32(gv_port_cur), k.cur_after);
        EXPECT_EQ(h.read32(gv_port_step), 0u);
        EXPECT_EQ(h.read16(kSio + sio_reg::ctrl), 0u);
        std::vector<uint32_t> booked, started;
        for (const CallRecord& c : h.calls_to(rg_port_book_error)) booked.push_back(c.arg(0));
        for (const CallRecord& c : h.calls_to(rg_port_begin)) started.push_back(c.arg(0));
        EXPECT_EQ(booked, k.booked);
        EXPECT_EQ(started, k.started);
        EXPECT_EQ(h.read32(gv_port_decode_due), k.due1);
        EXPECT_EQ(h.read32(gv_port_decode_due + 4), k.due2);
        for (uint32_t rec : {kRec1, kRec2}) {
            const bool taken = std::count(booked.begin(), booked.end(), rec) != 0;
            EXPECT_EQ(h.read8(rec + port_rec::cmd), taken ? 0u : 0x45u);
            EXPECT_EQ(h.read8(rec + port_rec::cmd_sent), taken ? 0x45u : 0u);
        }
    }
}

// The byte of each data position: a poll's actuator bytes gated by act_send in the first six
// positions, a command's parameters padded with 0 (0xFF for 0x4D).
TEST_F(PortRecordsTest, TransmitByteByCommandAndPosition) {
    constexpr uint32_t kActBuf = 0x80170F00, kParams = 0x80170F10;
    h.write_bytes(kActBuf, Bytes{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88}.data(), 8);
    h.write_bytes(kParams, Bytes{0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6}.data(), 7);
    h.write32(kRec1 + port_rec::act_buf, kActBuf);
    h.write32(kRec1 + port_rec::cmd_params, kParams);
    struct Case {
        const char* name;
        uint8_t cmd, count, act_len;
        Bytes act_send;
        Bytes bytes;   // data bytes 0..7
    };
    const Case cases[] = {
        {"poll, two bytes sent", 0, 0, 2, {1, 1, 0, 0, 0, 0}, {0x11, 0x22, 0, 0, 0, 0, 0, 0}},
        {"poll, byte 0 held", 0, 0, 2, {0, 1, 0, 0, 0, 0}, {0, 0x22, 0, 0, 0, 0, 0, 0}},
        {"poll, eight bytes", 0, 0, 8, {1, 1, 1, 1, 1, 0}, {0x11, 0x22, 0x33, 0x44, 0x55, 0, 0x77, 0x88}},
        {"0x4D", 0x4D, 6, 0, {}, {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xFF, 0xFF}},
        {"0x43", 0x43, 1, 0, {}, {0xA0, 0, 0, 0, 0, 0, 0, 0}},
        {"0x44", 0x44, 2, 0, {}, {0xA0, 0xA1, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        h.write8(kRec1 + port_rec::cmd, k.cmd);
        h.write8(kRec1 + port_rec::cmd_param_count, k.count);
        h.write8(kRec1 + port_rec::act_len, k.act_len);
        h.fill(kRec1 + port_rec::act_send, 6, 0);
        if (!k.act_send.empty()) h.write_bytes(kRec1 + port_rec::act_send, k.act_send.data(), 6);
        Bytes got;
        for (uint32_t pos = 3; pos < 11; ++pos) {
            h.write8(kRec1 + port_rec::tx_index, pos);
            got.push_back(static_cast<uint8_t>(h.call(rg_port_tx_byte, {kRec1})));
        }
        EXPECT_EQ(got, k.bytes);
    }
    h.write8(kRec1 + port_rec::cmd, 0x47);
    h.write8(kRec1 + port_rec::cmd_sent, 0x45);
    EXPECT_EQ(h.call(rg_port_cmd_taken, {kRec1}), 0x47u);
    EXPECT_EQ(h.read8(kRec1 + port_rec::cmd), 0u);
    EXPECT_EQ(h.read8(kRec1 + port_rec::cmd_sent), 0x47u);
}

}  // namespace
}  // namespace psxhost
