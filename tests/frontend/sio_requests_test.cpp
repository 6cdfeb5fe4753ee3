// The serial driver's request layer: the request entries (6, 7, 12, 19 and the device
// memory requests 4 and 5 with their address check 0x80144F80) and the status entry
// 0x8014236C, run from the frontend module in the reference host.
#include <gtest/gtest.h>

#include <vector>

#include "sio_fixture.h"

namespace {

using namespace sio_test;

class SioRequests : public DriverTest {
protected:
    // The driver words an entry wrote, in order, as (address, value).
    std::vector<std::pair<uint32_t, uint32_t>> block_writes() {
        std::vector<std::pair<uint32_t, uint32_t>> v;
        for (const WriteRecord& w : h.writes_in(0x801450C0, 0x80145280)) v.emplace_back(w.norm, w.value);
        return v;
    }
    static std::vector<std::pair<uint32_t, uint32_t>> common(uint32_t port) {
        return {{sio_sent_count, 0}, {sio_recv_count, 0}, {sio_bytes_left, 0}, {sio_event_count, 0}, {sio_port, port}};
    }
};

TEST_F(SioRequests, EntriesFillTheBlockAndPublishLast) {
    struct Case {
        const char* name;
        uint32_t pc;
        std::vector<uint32_t> args;
        std::vector<std::pair<uint32_t, uint32_t>> own;
    };
    const std::vector<Case> cases = {
        {"request 6", fe_serial_request6, {0x21, 1, 60},
         {{sio_request, 6}, {sio_send_step, sio_send_step6}, {sio_recv_step, sio_recv_step6}, {sio_addr, 1}, {sio_data_len, 60}, {sio_variant, 0}}},
        {"request 7", fe_serial_request7, {0x21, 5, 6},
         {{sio_variant, 1}, {sio_request, 7}, {sio_send_step, sio_send_step6}, {sio_recv_step, sio_recv_step6}}},
        {"request 12", fe_serial_request12, {0x21, 0x80100800},
         {{sio_request, 12}, {sio_send_step, sio_send_step12}, {sio_recv_step, sio_recv_step12}, {sio_buffer, 0x80100800}}},
        {"request 19", fe_serial_request19_with, {0x21, 0x11, 0x22},
         {{sio_request, 19}, {sio_send_step, sio_send_step19}, {sio_recv_step, sio_recv_step19}, {sio_param_a, 0x11}, {sio_param_b, 0x22}}},
        {"request 19 with the module's words", fe_serial_request19, {0x21},
         {{sio_request, 19}, {sio_send_step, sio_send_step19}, {sio_recv_step, sio_recv_step19}, {sio_param_a, sio_value_a}, {sio_param_b, sio_value_b}}},
        {"request 4", fe_serial_request4, {0x21, 0x80100800, 0x00001000, 16},
         {{sio_request, 4}, {sio_send_step, sio_send_step4}, {sio_recv_step, sio_recv_step4}, {sio_buffer, 0x80100800}, {sio_addr, 0x1000}, {sio_data_len, 16}}},
        {"request 5", fe_serial_request5, {0x21, 0x80100800, 0x06000010, 4},
         {{sio_request, 5}, {sio_send_step, sio_send_step5}, {sio_recv_step, sio_recv_step5}, {sio_buffer, 0x80100800}, {sio_addr, 0x06000010}, {sio_data_len, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint32_t busy : {2u, 4u, 0u}) {
            h.write32(sio_state, busy);
            h.clear_records();
            EXPECT_EQ(h.call(c.pc, c.args), 0u);
            EXPECT_TRUE(block_writes().empty());
        }
        for (uint32_t idle : {1u, sio_timed_out, sio_failed, sio_complete}) {
            h.write32(sio_state, idle);
            h.clear_records();
            EXPECT_EQ(h.call(c.pc, c.args), 1u);
            auto want = common(0x21);
            want.insert(want.end(), c.own.begin(), c.own.end());
            want.push_back({sio_state, sio_queued});
            EXPECT_EQ(block_writes(), want);
            EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        }
    }
}

// The status entry, for each state it may find, in both modes and with and without the
// result word; the code word's address 0 is written on no path.
TEST_F(SioRequests, StatusEntryReportsEachState) {
    struct Case {
        uint32_t state, sent;
        uint8_t flag;
        uint32_t v0, result;      // look-once mode with a result word
    };
    const std::vector<Case> cases = {
        {sio_queued, 0, 0, 0, 0},
        {sio_running, 2, 0, 0, 0},
        {sio_complete, 4, 0, 1, 0},
        {sio_complete, 4, 8, 1, 3},
        {sio_complete, 4, 9, 1, 0},
        {sio_complete, 4, 0x88, 1, 0},
        {sio_timed_out, 1, 8, 1, 1},
        {sio_timed_out, 2, 0, 1, 2},
        {sio_failed, 1, 8, 1, 2},
        {0, 0, 8, 1, 3},
        {3, 0, 0, 1, 0},
        {0xFFFFFFFF, 0, 8, 1, 3},
        {0x81, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        for (bool with_result : {true, false}) {
            for (bool with_code : {true, false}) {
                h.write32(sio_request, 12);
                h.write32(sio_state, c.state);
                h.write32(sio_sent_count, c.sent);
                h.write8(sio_recv_log + 1, c.flag);
                h.write32(code_word, 0xDEAD);
                h.write32(result_word, 0xDEAD);
                h.clear_records();
                const uint32_t v0 = h.call(fe_serial_sync, {1, with_code ? code_word : 0, with_result ? result_word : 0});
                EXPECT_EQ(v0, c.v0);
                EXPECT_EQ(h.read32(code_word), with_code ? 12u : 0xDEADu);
                EXPECT_EQ(h.read32(result_word), with_result ? c.result : 0xDEADu);
                EXPECT_EQ(h.read32(sio_request), c.v0 == 1 ? 0u : 12u);
                EXPECT_TRUE(h.writes_in(0, 4).empty());
            }
        }
    }
}

TEST_F(SioRequests, StatusEntryWithNoRequestZeroesTheWordsItIsGiven) {
    for (uint32_t request : {0u, 12u}) {
        h.write32(sio_request, request);
        h.write32(sio_state, request == 0 ? sio_complete : 1);
        h.write32(code_word, 0xDEAD);
        h.write32(result_word, 0xDEAD);
        h.clear_records();
        EXPECT_EQ(h.call(fe_serial_sync, {0, 0, 0}), 0xFFFFFFFFu);
        EXPECT_TRUE(h.writes_in(code_word, code_word + 8).empty());
        EXPECT_EQ(h.call(fe_serial_sync, {0, code_word, result_word}), 0xFFFFFFFFu);
        EXPECT_EQ(h.read32(code_word), 0u);
        EXPECT_EQ(h.read32(result_word), 0u);
    }
}

// Two requests in a row: the second is refused while the first runs and accepted once it
// has ended; the status entry then reports only the second. Request 7 keeps request 6's
// numbers.
TEST_F(SioRequests, ARequestOverAnUncollectedOneReplacesIt) {
    install_driver();
    drv.port->otherwise = card_frame(4);
    EXPECT_EQ(h.call(fe_serial_request6, {0, 3, 70}), 1u);
    EXPECT_EQ(h.call(fe_serial_request7, {0}), 0u);
    EXPECT_EQ(h.read32(sio_request), 6u);
    h.call(res_wait_vsync, {0});
    h.call(res_wait_vsync, {0});
    EXPECT_EQ(h.read32(sio_state), sio_complete);
    EXPECT_EQ(h.call(fe_serial_request7, {0}), 1u);
    EXPECT_EQ(h.read32(sio_addr), 3u);
    EXPECT_EQ(h.read32(sio_data_len), 70u);
    EXPECT_EQ(h.read32(sio_variant), 1u);
    EXPECT_EQ(collect(), 1u);
    EXPECT_EQ(h.read32(code_word), 7u);
    EXPECT_EQ(collect(), 0xFFFFFFFFu) << "reported once";
}

TEST_F(SioRequests, AddressCheckByRegion) {
    struct Case {
        uint32_t addr;
        uint32_t read, write;
    };
    const std::vector<Case> cases = {
        {0x00000000, 1, 1}, {0x00FFFFFF, 1, 1}, {0x01000000, 0, 0}, {0x02000000, 1, 0}, {0x03FFFFFF, 0, 0},
        {0x04123456, 1, 0}, {0x05000000, 0, 0}, {0x06FFFFFF, 1, 1}, {0x07000000, 0, 0}, {0x08000000, 1, 0},
        {0x09FFFFFF, 0, 0}, {0x0A000000, 1, 1}, {0x0B000001, 1, 1}, {0x0C000000, 1, 1}, {0x0DFFFFFF, 1, 1},
        {0x0E000000, 0, 0}, {0x80000000, 0, 0}, {0xFFFFFFFF, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.addr);
        EXPECT_EQ(h.call(sio_address_check, {0, c.addr}), c.read);
        EXPECT_EQ(h.reg(reg::a1), c.addr & 0xFF000000u);
        for (uint32_t mode : {1u, 2u, 0xFFFFFFFFu}) EXPECT_EQ(h.call(sio_address_check, {mode, c.addr}), c.write);
    }
}

// Requests 4 and 5: both ends of the range are checked before the busy test; a range of
// one byte or more is refused when it runs past 0xFFFFFFFF or covers a closed region
// between its ends.
TEST_F(SioRequests, DeviceMemoryRequestsCheckTheRange) {
    struct Case {
        const char* name;
        uint32_t addr, len;
        uint32_t read, write;
    };
    const std::vector<Case> cases = {
        {"16 bytes in read-only 0x02", 0x02000000, 16, 1, 0},
        {"4 bytes at 0x0D000000", 0x0D000000, 4, 1, 1},
        {"4 bytes at 0x0E000000", 0x0E000000, 4, 0, 0},
        {"last byte in 0x0E", 0x0DFFFFFE, 3, 0, 0},
        {"last byte still in 0x0D", 0x0DFFFFFE, 2, 1, 1},
        {"0x00 to 0x06 over 0x02 and 0x04", 0x00FFFF00, 0x05000200, 0, 0},
        {"0x08 to 0x0A over 0x09", 0x08FFFFFF, 0x01000002, 0, 0},
        {"0x0A to 0x0D", 0x0A000000, 0x04000000, 1, 1},
        {"0x0D wrapping round to 0x00", 0x0D000000, 0xF3000001, 0, 0},
        {"length 0 at 0: the byte before wraps", 0x00000000, 0, 0, 0},
        {"length 0 inside 0x06", 0x06000010, 0, 1, 1},
        {"length 0 at the start of 0x06: 0x05 before it", 0x06000000, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint32_t pc : {fe_serial_request4, fe_serial_request5}) {
            h.write32(sio_state, 1);
            h.clear_records();
            const uint32_t want = pc == fe_serial_request4 ? c.read : c.write;
            EXPECT_EQ(h.call(pc, {0, 0x80100800, c.addr, c.len}), want);
            EXPECT_EQ(h.read32(sio_state), want ? sio_queued : 1u);
            if (!want) {
                EXPECT_TRUE(block_writes().empty());
            }
            EXPECT_LE(h.calls_to(sio_address_check).size(), 2u);
        }
    }
    // A range that fails the check is refused without reading the state; a busy driver
    // refuses a good one.
    h.write32(sio_state, sio_running);
    h.clear_records();
    EXPECT_EQ(h.call(fe_serial_request4, {0, 0x80100800, 0x1000, 16}), 0u);
    EXPECT_EQ(h.calls_to(sio_address_check).size(), 2u);
}

// A whole request 4 frame whose send step never sets its length runs until the tick times
// it out: result 2, more than the first byte having gone out.
TEST_F(SioRequests, AFrameWithoutALengthTimesOut) {
    install_driver();
    drv.port->otherwise = card_frame(100);
    drv.steps->scripts[4].sets_length = false;
    EXPECT_EQ(h.call(fe_serial_request4, {0, 0x80100800, 0x1000, 16}), 1u);
    EXPECT_EQ(collect(), 1u);
    EXPECT_EQ(h.read32(code_word), 4u);
    EXPECT_EQ(result(), 2u);
    EXPECT_GT(h.read32(sio_sent_count), 1u);
}

}  // namespace
