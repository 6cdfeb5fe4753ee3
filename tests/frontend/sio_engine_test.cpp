// The serial driver's engine (tick 0x80141D14, byte event 0x80141EBC, byte step
// 0x80142530, preparation 0x801424E0, connector selection 0x80142040) run from the
// frontend module in the reference host: whole requests from the request entry through the
// tick at the vertical blank, the port interrupts of the card port and the step routines
// to the status entry, and the engine's own edge cases.
#include <gtest/gtest.h>

#include <vector>

#include "sio_fixture.h"

namespace {

using namespace sio_test;

class SioEngine : public DriverTest {
protected:
    void SetUp() override {
        DriverTest::SetUp();
        install_driver();
    }
};

// Each outcome of a whole request 6 frame, from the entry to the status entry.
TEST_F(SioEngine, WholeRequestsGiveEachResult) {
    struct Case {
        const char* name;
        CardFrame frame;
        SioStepScript steps;
        uint32_t result;
        uint32_t state;
        uint32_t sent;
    };
    CardFrame held = card_frame(4);
    held.held_from = 1;
    CardFrame silent = card_frame(4);
    silent.silent_from = 2;
    SioStepScript failing;
    failing.fail_at = 1;
    SioStepScript failing_last;
    failing_last.fail_at = 3;
    const std::vector<Case> cases = {
        {"complete", card_frame(4, 0x5A), {}, 0, sio_complete, 4},
        {"flag byte 8", card_frame(4, 8), {}, 3, sio_complete, 4},
        {"flag byte 0x88", card_frame(4, 0x88), {}, 0, sio_complete, 4},
        {"no card", CardFrame{{}, true}, {}, 1, sio_timed_out, 1},
        {"silent after byte 2", silent, {}, 2, sio_timed_out, 3},
        {"acknowledge line held", held, {}, 2, sio_failed, 3},
        {"receive step error", card_frame(4), failing, 2, sio_failed, 3},
        {"receive step error on the last reply", card_frame(4), failing_last, 2, sio_failed, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drv.port->frames = {c.frame};
        drv.steps->otherwise = c.steps;
        EXPECT_EQ(h.call(fe_serial_request6, {0, 1, 60}), 1u);
        EXPECT_EQ(collect(), 1u);
        EXPECT_EQ(h.read32(code_word), 6u);
        EXPECT_EQ(result(), c.result);
        EXPECT_EQ(h.read32(sio_state), c.state);
        EXPECT_EQ(h.read32(sio_sent_count), c.sent);
        EXPECT_EQ(h.read32(sio_request), 0u);
        EXPECT_EQ(h.read32(sio_event_count), 0u);
        EXPECT_EQ(h.irq_mask() & 0x80, 0u) << "interrupt 7 masked at the end";
        EXPECT_EQ(h.chain_routines(1).size(), 0u) << "the byte record unlinked";
        if (c.result == 0 && c.frame.replies[1] == 0x5A) {
            EXPECT_EQ(send_log(4), (std::vector<uint8_t>{0x81, 1, 2, 3}));
            EXPECT_EQ(recv_log(4), (std::vector<uint8_t>{0, 0x5A, 0, 0}));
            EXPECT_EQ(drv.port->sent.back(), (std::vector<uint8_t>{0x81, 1, 2, 3}));
            EXPECT_EQ(drv.steps->replies, (std::vector<uint8_t>{0, 0x5A, 0, 0}));
        }
        drv.steps->replies.clear();
    }
}

// A frame that does not end by the next tick: request 17 restarts at once while the
// incremented retry count stays below 3 (state 17, 2, then 4 within that tick); the third
// stuck tick gives up and resets the port. Any other request gives up at its first.
TEST_F(SioEngine, StuckFramesRestartOnlyForRequest17ThenGiveUpAndResetThePort) {
    drv.port->otherwise = CardFrame{{}, true};
    struct Case {
        uint32_t code, retry_before, restarts;
    };
    // sio_retry is kept across frames: a count left by earlier frames leaves fewer restarts.
    for (const Case& c : {Case{17, 0, 2}, Case{17, 1, 1}, Case{6, 0, 0}}) {
        const uint32_t code = c.code;
        SCOPED_TRACE(code);
        h.write32(sio_retry, c.retry_before);
        h.call(fe_serial_request6, {0, 1, 60});
        h.write32(sio_request, code);
        EXPECT_EQ(h.call(sio_tick), 0u);
        EXPECT_EQ(h.read32(sio_state), sio_running);
        EXPECT_EQ(h.read32(sio_event_count), 1u);
        EXPECT_EQ(h.irq_mask() & 0x80, 0x80u);
        for (uint32_t k = c.retry_before + 1; k <= c.retry_before + c.restarts; ++k) {
            h.clear_records();
            h.call(sio_tick);
            std::vector<uint32_t> states;
            for (const WriteRecord& w : h.writes_in(sio_state, sio_state + 4)) states.push_back(w.value);
            EXPECT_EQ(states, (std::vector<uint32_t>{sio_timed_out, sio_queued, sio_running}));
            EXPECT_EQ(h.read32(sio_retry), k);
            EXPECT_EQ(drv.port->sent.back(), (std::vector<uint8_t>{0x81}));
        }
        h.clear_records();
        h.write32(sio_fast_left, 9);
        h.call(sio_tick);
        EXPECT_EQ(h.read32(sio_state), sio_timed_out);
        EXPECT_EQ(h.read32(sio_retry), 0u);
        EXPECT_EQ(h.read32(sio_fast_left), 0u);
        EXPECT_EQ(h.read32(sio_event_count), 0u);
        EXPECT_EQ(h.irq_mask() & 0x80, 0u);
        std::vector<std::pair<uint32_t, uint32_t>> port;
        for (const WriteRecord& w : h.writes_in(hw_joy_data, hw_joy_data + 16)) port.emplace_back(w.addr, w.value);
        EXPECT_EQ(port, (std::vector<std::pair<uint32_t, uint32_t>>{
                            {hw_joy_ctrl, 0}, {hw_joy_ctrl, 0x40}, {hw_joy_baud, 0x88}, {hw_joy_mode, 0x0D}, {hw_joy_ctrl, 0}}));
        EXPECT_EQ(collect(), 1u);
        EXPECT_EQ(result(), 1u) << "only the first byte went out";
    }
}

TEST_F(SioEngine, IdleTickWritesNothing) {
    h.clear_records();
    EXPECT_EQ(h.call(sio_tick), 0u);
    EXPECT_TRUE(h.writes_in(0x80140000, 0x80150000).empty());
    EXPECT_TRUE(h.writes_in(kIoBase, kIoEnd).empty());
    EXPECT_TRUE(h.calls().empty());
}

// sio_repeat = 2: the frame runs three times, the counters cleared before each run.
TEST_F(SioEngine, RepeatRunsTheFrameAgain) {
    drv.port->otherwise = card_frame(4, 0x11);
    h.write32(sio_repeat, 2);
    h.call(fe_serial_request6, {0, 1, 60});
    EXPECT_EQ(collect(), 1u);
    EXPECT_EQ(result(), 0u);
    EXPECT_EQ(drv.port->sent.size(), 3u);
    for (const auto& frame : drv.port->sent) EXPECT_EQ(frame, (std::vector<uint8_t>{0x81, 1, 2, 3}));
    EXPECT_EQ(h.read32(sio_repeat), 0u);
    EXPECT_EQ(h.read32(sio_state), sio_complete);
    EXPECT_EQ(h.read32(sio_sent_count), 4u);
    EXPECT_EQ(h.read32(sio_recv_count), 4u);
    std::vector<uint32_t> states;
    for (const WriteRecord& w : h.writes_in(sio_state, sio_state + 4)) states.push_back(w.value);
    EXPECT_EQ(states, (std::vector<uint32_t>{sio_queued, sio_running, sio_complete, sio_queued, sio_running, sio_complete,
                                             sio_queued, sio_running, sio_complete}));
}

// A step routine that sets sio_bytes_left to 0 ends the frame after the current reply.
TEST_F(SioEngine, BytesLeftZeroCompletesWithoutTheLastRead) {
    drv.port->otherwise = card_frame(6);
    drv.steps->otherwise.length = 6;
    h.stand_in(sio_recv_step6, [](Host& host) {
        host.guest_write(sio_bytes_left, 4, 0);
        host.ret(0);
    });
    h.call(fe_serial_request6, {0, 1, 60});
    EXPECT_EQ(collect(), 1u);
    EXPECT_EQ(h.read32(sio_state), sio_complete);
    EXPECT_EQ(h.read32(sio_sent_count), 2u);
    EXPECT_EQ(h.read32(sio_recv_count), 1u);
}

// Requests 14 and 15 read the last reply without polling when sio_recv_count equals
// sio_data_len + 4; another data length, or another request, polls JOY_STAT first.
TEST_F(SioEngine, Requests14And15SkipTheLastPollAtDataLengthPlus4) {
    struct Case {
        uint32_t request, data_len;
        bool polls;
    };
    drv.port->ack_hold = 0;   // the acknowledge line never holds: one status read per byte send
    for (const Case& c : {Case{14, 1, false}, Case{15, 1, false}, Case{14, 2, true}, Case{6, 1, true}}) {
        SCOPED_TRACE(c.request);
        drv.port->frames = {card_frame(6)};
        drv.steps->scripts[c.request].length = 6;
        h.call(fe_serial_request6, {0, 1, c.data_len});
        h.write32(sio_request, c.request);
        h.advance_to_next_vblank();
        h.set_stack_top(kDefaultStackTop);
        // Run up to the last event, then count the status reads of the last-byte path.
        uint32_t reads_before_last = 0;
        h.stand_in(sio_send_step6, [&](Host& host) {
            const uint32_t i = host.read32(sio_sent_count);
            if (i == 1) host.guest_write(sio_bytes_left, 4, 5);
            reads_before_last = drv.port->stat_reads;
            host.ret(i);
        });
        EXPECT_EQ(collect(), 1u);
        EXPECT_EQ(h.read32(sio_state), sio_complete);
        EXPECT_EQ(h.read32(sio_recv_count), 6u);
        // After the last send: the acknowledge-line read of the byte send, plus the poll.
        EXPECT_EQ(drv.port->stat_reads - reads_before_last, c.polls ? 2u : 1u);
    }
}
}  // namespace

namespace {

// The first event selects the connector (port word >> 4) and sends 0x81 + the device
// nibble; the card answers only on its own connector with its own address.
TEST_F(SioEngine, FirstEventSelectsTheConnectorAndAddressesTheDevice) {
    struct Case {
        uint32_t port;
        uint32_t card_device, card_connector;
        uint16_t select;
        uint32_t result;
    };
    for (const Case& c : {Case{0x03, 3, 0, 0x1003, 0}, Case{0x12, 2, 1, 0x3003, 0}, Case{0x12, 2, 0, 0x3003, 1},
                          Case{0x02, 3, 0, 0x1003, 1}}) {
        SCOPED_TRACE(c.port);
        drv.port->device = c.card_device;
        drv.port->connector = c.card_connector;
        drv.port->frames = {card_frame(4)};
        h.clear_records();
        h.call(fe_serial_request6, {c.port, 1, 60});
        h.call(sio_tick);
        EXPECT_EQ(h.read32(sio_state), sio_running);
        EXPECT_EQ(h.read32(sio_event_count), 1u);
        EXPECT_EQ(h.read32(sio_sent_count), 1u);
        EXPECT_EQ(h.read8(sio_send_log), 0x81 + (c.port & 0xF));
        EXPECT_EQ(h.irq_mask() & 0x80, 0x80u);
        std::vector<uint32_t> ctrl;
        for (const WriteRecord& w : h.writes_in(hw_joy_ctrl, hw_joy_ctrl + 2)) ctrl.push_back(w.value);
        EXPECT_EQ(ctrl, (std::vector<uint32_t>{0, c.select}));
        EXPECT_EQ(collect(), 1u);
        EXPECT_EQ(result(), c.result);
        drv.port->frames.clear();
    }
}

TEST_F(SioEngine, PreparationAcceptsOnlyWhileIdle) {
    for (uint32_t state : {2u, 4u, 0u}) {
        h.write32(sio_state, state);
        h.write32(sio_sent_count, 7);
        h.clear_records();
        EXPECT_EQ(h.call(sio_prepare, {0x15}), 0u);
        EXPECT_TRUE(h.writes_in(0x80140000, 0x80150000).empty());
    }
    h.write32(sio_state, sio_failed);
    EXPECT_EQ(h.call(sio_prepare, {0x15}), 1u);
    EXPECT_EQ(h.read32(sio_port), 0x15u);
    EXPECT_EQ(h.read32(sio_sent_count), 0u);
}

// The logs hold 160 bytes each and sio_request follows the reply log: a frame of 160
// bytes completes; one byte more fails the frame before the send log would run over.
TEST_F(SioEngine, FramesEndAtTheLogSize) {
    for (uint32_t n : {160u, 161u}) {
        SCOPED_TRACE(n);
        CardFrame f;
        f.replies.assign(n, 0xAA);
        drv.port->frames = {f};
        drv.steps->otherwise.length = n;
        h.fill(sio_send_log, 2 * sio_log_size, 0);
        h.call(fe_serial_request6, {0, 1, 60});
        // Two vertical-blank waits: the tick starts the frame at the first, which ends
        // before the second; sio_request still names it.
        h.call(res_wait_vsync, {0});
        h.call(res_wait_vsync, {0});
        EXPECT_EQ(h.read32(sio_request), 6u);
        EXPECT_EQ(h.read32(sio_state), n == 160 ? sio_complete : sio_failed);
        EXPECT_EQ(h.read32(sio_sent_count), 160u);
        EXPECT_EQ(h.read8(sio_recv_log), 0xAAu) << "the reply log's first byte is still the first reply";
        EXPECT_EQ(collect(), 1u);
        EXPECT_EQ(result(), n == 160 ? 0u : 2u);
    }
}

// A fast block set up by a step routine after byte 1: the next three port interrupts
// reach the fast byte handler through the byte event (each receives the reply to the byte
// before and sends 0), then the step routines carry on to the end of the frame.
TEST_F(SioEngine, FastBlockByByteEvent) {
    constexpr uint32_t buf = 0x80100100, sum = 0x80100200;
    CardFrame f = card_frame(7, 0x21);
    f.replies = {0, 0x21, 0x12, 0x34, 0x56, 0x77, 0x99};
    drv.port->frames = {f};
    h.write8(sum, 0x0F);
    h.stand_in(sio_send_step6, [&](Host& host) {
        const uint32_t i = host.read32(sio_sent_count);
        if (i == 1) {
            host.guest_write(sio_bytes_left, 4, 3);
            host.guest_write(sio_fast_send, 4, 0);
            host.guest_write(sio_fast_ptr, 4, buf);
            host.guest_write(sio_fast_sum_ptr, 4, sum);
            host.guest_write(sio_fast_left, 4, 3);
        }
        host.ret(0x40 + i);
    });
    h.call(fe_serial_request6, {0, 1, 60});
    EXPECT_EQ(collect(), 1u);
    EXPECT_EQ(result(), 0u);
    EXPECT_EQ(h.read32(sio_state), sio_complete);
    EXPECT_EQ(drv.port->sent.back(), (std::vector<uint8_t>{0x81, 0x41, 0, 0, 0, 0x42, 0x43}));
    EXPECT_EQ(h.read_bytes(buf, 3), (std::vector<uint8_t>{0x21, 0x12, 0x34}));
    EXPECT_EQ(h.read8(sum), 0x0Fu ^ 0x21 ^ 0x12 ^ 0x34);
    EXPECT_EQ(h.read32(sio_fast_left), 0u);
    EXPECT_EQ(h.read32(sio_fast_ptr), buf + 3);
    EXPECT_EQ(h.read32(sio_fast_direct), 0u);
    // The step routines saw the replies to bytes 0, 4, 5 and 6 only.
    EXPECT_EQ(recv_log(4), (std::vector<uint8_t>{0, 0x56, 0x77, 0x99}));
    EXPECT_EQ(h.read32(sio_sent_count), 4u);
}

}  // namespace

// The connector selection with the card port left out: registers scripted.
class SioSelect : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/frontend.so");
        install_frontend_image(h);
    }
};

TEST_F(SioSelect, APendingPortInterruptThatDoesNotClearClocksAByteThrough) {
    struct Case {
        std::vector<uint32_t> stat;
        uint32_t v0;
        bool acked, clocked;
    };
    const std::vector<Case> cases = {
        {{0x000}, 1, false, false},
        {{0x200, 0x000}, 1, true, false},
        {{0x200, 0x200, 0x000, 0x000, 0x002}, 0, false, true},
    };
    for (const Case& c : cases) {
        h.clear_records();
        h.script_io(hw_joy_stat, c.stat);
        h.script_io(hw_joy_data, {0x5C});
        h.set_irq_status(0xFF);
        EXPECT_EQ(h.call(sio_select, {1}), c.v0);
        std::vector<std::pair<uint32_t, uint32_t>> port;
        for (const WriteRecord& w : h.writes_in(hw_joy_data, hw_joy_data + 16)) port.emplace_back(w.addr, w.value);
        std::vector<std::pair<uint32_t, uint32_t>> want = {{hw_joy_ctrl, 0}, {hw_joy_ctrl, 0x3003}};
        if (c.stat[0] & 0x200) want.push_back({hw_joy_ctrl, 0x3013});
        if (c.clocked) want.push_back({hw_joy_data, 1});
        EXPECT_EQ(port, want);
        EXPECT_EQ(h.irq_status(), c.acked ? 0x7Fu : 0xFFu);
        EXPECT_EQ(h.read32(sio_timer_limit), 145u);
    }
}
