// The CD-ROM library's command protocol against the drive at register level, its answers
// arriving as interrupts through the interrupt service: sending a command (0x8011E620), the
// completion and data waits (0x8011E0D8, 0x8011E358) with their time-out, the waits serving the
// drive themselves inside the dispatcher, the abort (0x8011EAB4), the forwarding entries and
// the string print (0x8011F2E4).
#include <gtest/gtest.h>

#include <optional>

#include "cd_fixture.h"
#include "guest/region/console.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;

constexpr uint32_t kParams = 0x80180000, kResp = 0x80180100, kDoneCb = 0x80050100;

class CdCommands : public CdHost {
protected:
    void SetUp() override {
        CdHost::SetUp();
        hook_drive();
    }
    uint32_t send(uint32_t code, std::vector<uint8_t> params, bool nowait = false, uint32_t resp = kResp) {
        uint32_t a1 = 0;
        if (!params.empty()) {
            h.write_bytes(kParams, params.data(), params.size());
            a1 = kParams;
        }
        return h.call(rg_cd_command, {code, a1, resp, nowait ? 1u : 0u});
    }
    uint8_t done() { return static_cast<uint8_t>(h.read8(gv_cd_done_result)); }
    uint8_t ready() { return static_cast<uint8_t>(h.read8(gv_cd_ready_result)); }
    psxhost::Recorded<uint8_t> resp() { return psxhost::Recorded<uint8_t>("the response bytes", h.read_bytes(kResp, 8)); }
    std::vector<uint32_t> formats_printed(size_t from = 0) {
        std::vector<uint32_t> v;
        const auto calls = h.calls_to(rg_print);
        for (size_t i = from; i < calls.size(); ++i) v.push_back(calls[i].a[0]);
        return v;
    }
    // For the time-out tests: no vertical-blank interrupt and no drive handler, so that the
    // blank count stands still and the wait, marked as inside the dispatcher, takes the drive's
    // answer itself after its check. At the next blank, once: the deadline set from the count,
    // the pass count set, the flag set and the drive's answer `irq` given.
    void at_next_blank(int32_t deadline_from_count, uint32_t polls, std::optional<CdInterrupt> irq) {
        h.call(rg_set_callback_front, {2, 0});
        h.set_irq_mask(h.irq_mask() & ~1u);
        h.on_vblank([this, deadline_from_count, polls, irq, fired = false]() mutable {
            if (fired) return;
            fired = true;
            h.write32(gv_cd_wait_deadline, h.read32(gv_vsync_count) + static_cast<uint32_t>(deadline_from_count));
            h.write32(gv_cd_wait_polls, polls);
            h.write16(gv_intr_state + intr_state_rec::in_dispatch, 1);
            // The answer well after the next check, whatever point of its pass the wait is at.
            if (irq) h.schedule(h.cycles() + 20000, [this, irq] { drive->interrupt(h, *irq); });
        });
    }
    // The last time-out message printed (a copy: calls_to answers a list of its own).
    std::optional<CallRecord> timeout_message() {
        const auto prints = h.calls_to(rg_print);
        for (auto it = prints.rbegin(); it != prints.rend(); ++it)
            if (it->a[0] == txt_cd_timeout) return *it;
        return std::nullopt;
    }
};

TEST_F(CdCommands, ExportsEachRoutineAlone) {
    const Module& m = *h.modules().front();
    for (uint32_t pc : {rg_cd_abort_front, rg_cd_wait_done_front, rg_cd_wait_data_front, rg_cd_wait_done,
                        rg_cd_wait_data, rg_cd_command, rg_cd_abort, rg_console_text})
        expect_exports(m, {pc, {}});
    expect_refused_entry(h, rg_cd_command, rg_cd_command + 2, rg_cd_command);
}

TEST_F(CdCommands, ACommandIsWrittenWithItsParametersAndAnswered) {
    struct Case {
        const char* what;
        uint32_t code;
        std::vector<uint8_t> params;
        bool nowait;
        uint32_t answer;
        uint8_t done;
        std::vector<uint8_t> written;        // parameter bytes the drive got
        std::vector<uint8_t> response;       // in the caller's buffer
    };
    const std::vector<Case> cases = {
        {"status", 0x01, {}, false, 0, 2, {}, {0x02}},
        {"set position: three bytes", 0x02, {0x00, 0x02, 0x10, 0x77}, false, 0, 2, {0x00, 0x02, 0x10}, {0x02}},
        {"set mode: one byte", 0x0E, {0xA0, 0x55}, false, 0, 2, {0xA0}, {0x02}},
        {"pause: back at the acknowledgement", 0x09, {}, false, 0, 3, {}, {0x02}},
        {"not waited for", 0x01, {}, true, 0, 0, {}, {}},
        {"an error answer", 0x0C, {}, false, static_cast<uint32_t>(-1), 5, {}, {0x03, 0x40}},
    };
    drive->answers[0x0C].push_back({CdInterrupt{5, {0x03, 0x40}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.call(rg_cd_wait_done, {0, 0});              // the previous command done
        h.fill(kResp, 8, 0xEE);
        const size_t logged = drive->log.size();
        EXPECT_EQ(send(c.code, c.params, c.nowait), c.answer);
        EXPECT_EQ(done(), c.done);
        ASSERT_EQ(drive->log.size(), logged + 1);
        EXPECT_EQ(drive->log.back().code, c.code);
        EXPECT_EQ(drive->log.back().params, c.written);
        EXPECT_EQ(h.read8(gv_cd_last_command), c.code);
        std::vector<uint8_t> want = c.response;
        want.resize(8, c.nowait ? 0xEE : 0);
        EXPECT_EQ(resp(), want);
    }
    EXPECT_EQ(h.read_bytes(gv_cd_last_pos, 4), (std::vector<uint8_t>{0x00, 0x02, 0x10, 0x77}));
    EXPECT_EQ(h.read8(gv_cd_last_mode), 0xA0u);
    EXPECT_EQ(drive->target, 10u);
    EXPECT_EQ(drive->mode, 0xA0);
}

TEST_F(CdCommands, NoResponseBufferNoCopy) {
    h.fill(kResp, 8, 0xEE);
    EXPECT_EQ(send(0x01, {}, false, 0), 0u);
    EXPECT_EQ(resp(), std::vector<uint8_t>(8, 0xEE));
    EXPECT_EQ(h.read_bytes(gv_cd_done_response, 1), (std::vector<uint8_t>{0x02}));
}

TEST_F(CdCommands, MissingParameterBytesSendNothing) {
    struct Case {
        int32_t level;
        std::vector<uint32_t> printed;
    };
    for (const Case& c : std::vector<Case>{{0, {}}, {1, {txt_cd_missing_params}},
                                           {2, {txt_cd_command_trace, txt_cd_missing_params}}}) {
        SCOPED_TRACE(c.level);
        h.write32(gv_cd_debug_level, static_cast<uint32_t>(c.level));
        const size_t before = h.calls_to(rg_print).size();
        EXPECT_EQ(send(0x02, {}), static_cast<uint32_t>(-2));
        EXPECT_EQ(formats_printed(before), c.printed);
        for (const CallRecord& p : h.calls_to(rg_print))
            if (p.a[0] == txt_cd_missing_params) {
                EXPECT_EQ(p.a[1], h.read32(gv_cd_command_names + 8));
            }
        EXPECT_TRUE(drive->log.empty());
        EXPECT_EQ(done(), 2) << "no state changes";
    }
    // A command that takes none goes out without a parameter block.
    EXPECT_EQ(send(0x01, {}), 0u);
}

TEST_F(CdCommands, EachCommandIsTracedFromLevelTwo) {
    for (int32_t level : {1, 2, 3}) {
        SCOPED_TRACE(level);
        h.write32(gv_cd_debug_level, static_cast<uint32_t>(level));
        const size_t before = h.calls_to(rg_print).size();
        send(0x0C, {});
        EXPECT_EQ(formats_printed(before),
                  level >= 2 ? std::vector<uint32_t>{txt_cd_command_trace} : std::vector<uint32_t>{});
    }
    EXPECT_EQ(h.calls_to(rg_print).back().a[1], h.read32(gv_cd_command_names + 4 * 0x0C));
}

TEST_F(CdCommands, OnlyACommandThatClearsItDropsAWaitingDataEvent) {
    for (const auto& [code, left] : std::vector<std::pair<uint32_t, uint8_t>>{{0x01, 1}, {0x09, 0}, {0x06, 0}}) {
        SCOPED_TRACE(code);
        h.call(rg_cd_wait_done, {0, 0});
        h.write8(gv_cd_ready_result, 1);
        send(code, {}, true);
        EXPECT_EQ(ready(), left);
        h.call(rg_cd_abort);
    }
}

// A command after one whose completion is still to come is written only once that completion
// has arrived.
TEST_F(CdCommands, ACommandWaitsForThePreviousCompletion) {
    EXPECT_EQ(send(0x09, {}), 0u);
    EXPECT_EQ(done(), 3);
    EXPECT_EQ(send(0x01, {}), 0u);
    ASSERT_EQ(drive->log.size(), 2u);
    ASSERT_GE(drive->delivered.size(), 2u);
    EXPECT_EQ(drive->delivered[1].type, 2);
    EXPECT_EQ(done(), 2);
    const uint64_t pause_at = drive->log[0].cycle;
    EXPECT_GT(drive->log[1].cycle, pause_at + drive->ack_cycles + drive->complete_cycles);
}

TEST_F(CdCommands, TheCompletionWaitTakesAFinalResultOnce) {
    struct Case {
        uint8_t result;
        uint32_t answer;      // tested once
        uint8_t left;
    };
    const std::vector<Case> cases = {{0, 0, 0}, {3, 0, 3}, {2, 2, 2}, {5, 5, 2}};
    h.write_bytes(gv_cd_done_response, std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}.data(), 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(unsigned{c.result});
        h.fill(kResp, 8, 0xEE);
        h.write8(gv_cd_done_result, c.result);
        EXPECT_EQ(h.call(rg_cd_wait_done, {1, kResp}), c.answer);
        EXPECT_EQ(done(), c.left);
        EXPECT_EQ(resp(), (c.answer != 0 ? std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8} : std::vector<uint8_t>(8, 0xEE)));
    }
    h.write8(gv_cd_done_result, 5);
    EXPECT_EQ(h.call(rg_cd_wait_done, {0, 0}), 5u);
    EXPECT_EQ(h.call(rg_cd_wait_done, {0, 0}), 2u) << "a failure is answered once";
    EXPECT_EQ(h.call(rg_cd_wait_done_front, {1, 0}), 2u);
}

TEST_F(CdCommands, TheDataWaitTakesADataEndBeforeADataEvent) {
    const std::vector<uint8_t> end_bytes{4, 4, 4, 4, 4, 4, 4, 4}, ready_bytes{1, 1, 1, 1, 1, 1, 1, 1};
    h.write_bytes(gv_cd_end_response, end_bytes.data(), 8);
    h.write_bytes(gv_cd_ready_response, ready_bytes.data(), 8);
    h.write8(gv_cd_end_result, 4);
    h.write8(gv_cd_ready_result, 4);
    EXPECT_EQ(h.call(rg_cd_wait_data, {0, kResp}), 4u);
    EXPECT_EQ(resp(), end_bytes);
    EXPECT_EQ(h.read8(gv_cd_end_result), 0u);
    EXPECT_EQ(ready(), 4) << "the data end's ready result stays";
    EXPECT_EQ(h.call(rg_cd_wait_data_front, {1, kResp}), 4u);
    EXPECT_EQ(resp(), ready_bytes);
    EXPECT_EQ(ready(), 0);
    EXPECT_EQ(h.call(rg_cd_wait_data, {1, kResp}), 0u);
    h.write8(gv_cd_ready_result, 5);
    EXPECT_EQ(h.call(rg_cd_wait_data, {1, 0}), 5u);
}

// A sector's data-ready interrupt, taken by the data wait as it arrives.
TEST_F(CdCommands, TheDataWaitWaitsForTheDrivesNextSector) {
    disc->add_file("A", 0, std::vector<uint8_t>(2 * kSectorBytes, 1));
    send(0x02, {0x00, 0x02, 0x00});
    send(0x06, {});
    EXPECT_EQ(h.call(rg_cd_wait_data, {0, kResp}), 1u);
    EXPECT_EQ(resp()[0], 0x22);
    EXPECT_EQ(drive->sectors, (std::vector<uint32_t>{0}));
}

// The deadline passes once the blank count is above it: set at a blank, with the answer
// coming later, the next pass decides.
TEST_F(CdCommands, AWaitTimesOutOnceTheCountIsPastItsDeadline) {
    struct Case {
        const char* what;
        int32_t deadline;      // from the blank count
        uint32_t polls;
        uint32_t answer;
    };
    const std::vector<Case> cases = {
        {"count at the deadline", 0, 0, 0},
        {"count past the deadline", -1, 0, static_cast<uint32_t>(-1)},
        {"a pass count far below its limit", 100, 0x3B0000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.call(rg_cd_abort);
        h.write16(gv_intr_state + intr_state_rec::in_dispatch, 0);
        drive->answers[0x01].push_back({});   // silence but for the answer given at the blank
        at_next_blank(c.deadline, c.polls, CdInterrupt{3, {0x02}});
        const size_t aborts = h.call_count(rg_cd_abort);
        EXPECT_EQ(send(0x01, {}), c.answer);
        EXPECT_EQ(h.call_count(rg_cd_abort), aborts + (c.answer != 0 ? 1 : 0));
    }
}

TEST_F(CdCommands, ATimedOutWaitNamesItselfTheCommandAndTheResults) {
    struct Case {
        uint32_t routine;
        uint32_t label;
    };
    for (const Case& c : std::vector<Case>{{rg_cd_command, txt_cd_label_command},
                                           {rg_cd_wait_done, txt_cd_label_done},
                                           {rg_cd_wait_data, txt_cd_label_data}}) {
        SCOPED_TRACE(testing::Message() << std::hex << c.routine);
        h.call(rg_cd_abort);
        h.write16(gv_intr_state + intr_state_rec::in_dispatch, 0);
        drive->answers[0x0E].push_back({});
        h.write8(gv_cd_last_command, 0x0E);
        h.write8(gv_cd_done_result, c.routine == rg_cd_wait_done ? 3 : 2);
        h.write8(gv_cd_ready_result, 0);
        at_next_blank(100, 0x3C0001, std::nullopt);
        const std::string before = console();
        const uint32_t v0 = c.routine == rg_cd_command ? send(0x0E, {0x80}) : h.call(c.routine, {0, 0});
        EXPECT_EQ(v0, static_cast<uint32_t>(-1));
        EXPECT_NE(console().find("cd timeout: ", before.size()), std::string::npos);
        const std::optional<CallRecord> message = timeout_message();
        ASSERT_TRUE(message.has_value());
        const CallRecord& msg = *message;
        EXPECT_EQ(msg.a[1], c.label);
        EXPECT_EQ(msg.a[2], h.read32(gv_cd_command_names + 4 * 0x0E));
        const uint32_t done_then = c.routine == rg_cd_command ? 0 : (c.routine == rg_cd_wait_done ? 3 : 2);
        EXPECT_EQ(msg.a[3], h.read32(gv_cd_intr_names + 4 * done_then));
        EXPECT_EQ(msg.stack[0], h.read32(gv_cd_intr_names));
        EXPECT_EQ(done(), 2) << "the abort leaves the interface idle";
    }
}

// With the blank count standing still the wait gives up at its pass limit: passes with
// 0 to 0x3C0000 before them go on, the one after 0x3C0001 times out.
TEST_F(CdCommands, AWaitGivesUpAfterItsPassLimit) {
    h.call(rg_set_callback_front, {2, 0});
    h.set_irq_mask(h.irq_mask() & ~1u);
    drive->answers[0x01].push_back({});
    h.log_calls(false);
    h.log_writes(false);
    h.set_step_limit(40000000);
    const uint64_t served = h.call_count(rg_in_dispatch);
    EXPECT_EQ(send(0x01, {}), static_cast<uint32_t>(-1));
    // One pass of the completion wait before the command (the previous one done), then the
    // command's own passes.
    EXPECT_EQ(h.call_count(rg_in_dispatch) - served, uint64_t{1 + 0x3C0001});
    EXPECT_EQ(h.read32(gv_cd_wait_polls), 0x3C0002u);
    EXPECT_EQ(h.call_count(rg_cd_abort), 1u);
}

// The wait for the previous command's end may time out; the command is written all the same.
TEST_F(CdCommands, ACommandGoesOutAfterThePreviousOnesWaitTimedOut) {
    drive->answers[0x09].push_back({});                 // the pause is never answered
    EXPECT_EQ(send(0x09, {}, true), 0u);
    at_next_blank(-1, 0, std::nullopt);
    EXPECT_EQ(send(0x01, {}), 0u);
    EXPECT_EQ(drive->codes(), (std::vector<uint8_t>{0x09, 0x01}));
    ASSERT_TRUE(timeout_message().has_value());
    EXPECT_EQ(timeout_message()->a[1], txt_cd_label_done);
    EXPECT_EQ(h.call_count(rg_cd_abort), 1u);
}

TEST_F(CdCommands, TheWaitIsArmedFromTheBlankCount) {
    const uint32_t before = blanks();
    send(0x01, {});
    const uint32_t deadline = h.read32(gv_cd_wait_deadline);
    EXPECT_GE(deadline, before + 960);
    EXPECT_LE(deadline, blanks() + 960);
    EXPECT_EQ(h.read32(gv_cd_wait_label), txt_cd_label_command);
    EXPECT_GT(h.read32(gv_cd_wait_polls), 0u);
}

// Inside the interrupt dispatcher (the flag set, as a callback that sends a command finds it)
// the wait runs the core and the callbacks itself and puts the bank back.
TEST_F(CdCommands, InsideTheDispatcherTheWaitServesTheDrive) {
    h.stand_in_value(kDoneCb, 0, "done callback");
    h.write32(gv_cd_done_callback, kDoneCb);
    h.call(rg_set_callback_front, {2, 0});           // the handler out of the way
    h.write16(gv_intr_state + intr_state_rec::in_dispatch, 1);
    EXPECT_EQ(send(0x0A, {}), 0u);
    EXPECT_EQ(done(), 3);
    EXPECT_EQ(drive->bank, 0) << "the bank of the wait's caller";
    EXPECT_EQ(h.call(rg_cd_wait_done, {0, kResp}), 2u);
    ASSERT_EQ(h.calls_to(kDoneCb).size(), 1u) << "the completion's callback; the acknowledgement has none";
    EXPECT_EQ(h.calls_to(kDoneCb)[0].a[0], 2u);
    EXPECT_EQ(h.calls_to(kDoneCb)[0].a[1], gv_cd_done_response);
}

// An error interrupt taken by each wait's own service runs the ready callback, then the done
// callback.
TEST_F(CdCommands, InsideTheDispatcherEachWaitRunsBothCallbacksOfAnError) {
    constexpr uint32_t kReadyCb = 0x80050000;
    h.stand_in_value(kReadyCb, 0, "ready callback");
    h.stand_in_value(kDoneCb, 0, "done callback");
    h.write32(gv_cd_ready_callback, kReadyCb);
    h.write32(gv_cd_done_callback, kDoneCb);
    h.call(rg_set_callback_front, {2, 0});
    h.write16(gv_intr_state + intr_state_rec::in_dispatch, 1);
    drive->answers[0x0C].push_back({CdInterrupt{5, {0x03, 0x40}}});
    struct Case {
        uint32_t routine;
        uint32_t answer;
    };
    for (const Case& c : std::vector<Case>{{rg_cd_command, static_cast<uint32_t>(-1)}, {rg_cd_wait_done, 5},
                                           {rg_cd_wait_data, 5}}) {
        SCOPED_TRACE(testing::Message() << std::hex << c.routine);
        const size_t calls = h.calls().size();
        uint32_t v0 = 0;
        if (c.routine == rg_cd_command) {
            v0 = send(0x0C, {});
        } else {
            h.write8(gv_cd_done_result, 0);
            h.write8(gv_cd_ready_result, 0);
            drive->interrupt(h, {5, {0x03, 0x40}});
            v0 = h.call(c.routine, {0, 0});
        }
        EXPECT_EQ(v0, c.answer);
        std::vector<uint32_t> order;
        for (size_t i = calls; i < h.calls().size(); ++i) {
            const CallRecord& r = h.calls()[i];
            if (r.pc == kReadyCb || r.pc == kDoneCb) {
                order.push_back(r.pc);
                EXPECT_EQ(r.a[0], 5u);
            }
        }
        EXPECT_EQ(order, (std::vector<uint32_t>{kReadyCb, kDoneCb}));
    }
}

TEST_F(CdCommands, TheAbortAcknowledgesEverythingAndIdles) {
    h.call(rg_set_callback_front, {2, 0});   // the interrupts left for the abort
    drive->gap_cycles = 0;
    for (uint8_t t : {1, 2, 3}) drive->interrupt(h, {t, {0x02, 0x55}});
    h.write8(gv_cd_done_result, 0);
    h.write8(gv_cd_ready_result, 1);
    h.write8(gv_cd_end_result, 4);
    h.write8(kCdRegisters, 0);
    h.write8(kCdRegisters + 3, 0x80);
    h.call(rg_cd_abort_front);
    EXPECT_EQ(drive->acknowledged, 3u);
    EXPECT_EQ(drive->queued(), 0u);
    EXPECT_EQ(done(), 2);
    EXPECT_EQ(ready(), 0);
    EXPECT_EQ(h.read8(gv_cd_end_result), 0u);
    EXPECT_EQ(drive->bank, 0);
    EXPECT_EQ(drive->enable, 7);
    EXPECT_EQ(drive->data_left(), 0u);
    EXPECT_EQ(h.io_value(region_image::io_cd_bus_delay), 0x1325u);
    EXPECT_EQ(h.read32(gv_cd_status), 0u) << "the status is not read";
}

TEST_F(CdCommands, TheStringPrintSendsEachByteSignExtended) {
    h.write_string(0x80180200, "a\x80\xFFz");
    h.call(rg_console_text, {0x80180200});
    std::vector<uint32_t> chars;
    for (const CallRecord& c : h.calls_to(rg_put_char)) chars.push_back(c.a[0]);
    EXPECT_EQ(chars, (std::vector<uint32_t>{'a', 0xFFFFFF80, 0xFFFFFFFF, 'z'}));
    EXPECT_EQ(h.calls_to(rg_console_flush).size(), 1u);
    h.call(rg_console_text, {0});
    EXPECT_NE(console().find("<none>"), std::string::npos);
    h.call(rg_console_text, {0x80180300});   // an empty string: only the flush
    EXPECT_EQ(h.calls_to(rg_put_char).size(), 4u + 6u);
    EXPECT_EQ(h.calls_to(rg_console_flush).size(), 3u);
}

}  // namespace
