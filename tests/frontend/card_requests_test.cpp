// The card-driver request wrappers 0x8013E098 (request 19), 0x8013E114 (request 12),
// 0x8013E188 (request 6) and 0x8013E22C (request 7), run from the frontend module in the
// reference host over the module's own serial driver: the driver's tick runs at the
// vertical blank, the host's card port answers each frame as the test scripts it and the
// host stands in for the requests' step routines; res_card_sync comes from the host's
// card service. The last tests run a result handler on the real wrappers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "guest/frontend/records.h"
#include "guest/frontend/card_loops.h"
#include "guest/frontend/card_requests.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"
#include "host/standins/frontend_driver.h"
#include "resident_words.h"

namespace {

using namespace fetest;
using namespace psxhost;

constexpr uint32_t req19 = fe_card_request19;
constexpr uint32_t req12 = fe_card_request12;
constexpr uint32_t req6 = fe_card_request6;
constexpr uint32_t req7 = fe_card_request7;
constexpr uint32_t data_ptr = gv_card_status + card_status_rec::data_ptr;

// Frames: request 12 has a 72-byte frame (reply at sp+16, w at sp+48, r at sp+52), the
// others 40 bytes (w at sp+16, r at sp+20).
constexpr uint32_t sp40 = kDefaultStackTop - 40;
constexpr uint32_t sp72 = kDefaultStackTop - 72;
constexpr uint32_t reply_at = sp72 + 16;

class CardRequests : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/frontend.so");
        card_ = install_card_service(h);
        install_thread_services(h);
        drv_ = install_frontend_driver(h);
        h.call(fe_serial_install);
        h.write32(data_ptr, card_work_block);
        h.write16(fe_card_req_failed, 0);
    }

    // Runs a wrapper; checks v0 and the callee-saved registers.
    uint32_t run(uint32_t pc, uint32_t a0 = 0) {
        h.clear_records();
        h.set_reg(reg::s0, 0x5A5A0016);
        h.set_reg(reg::s1, 0x5A5A0017);
        const uint32_t v0 = h.call(pc, {a0});
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        EXPECT_EQ(h.reg(reg::s0), 0x5A5A0016u);
        EXPECT_EQ(h.reg(reg::s1), 0x5A5A0017u);
        return v0;
    }

    // A transfer of request `code` is already queued on the port (its frame is answered
    // by the next scripted answer).
    void transfer_running(uint32_t code) {
        h.call(fe_serial_request6, {0, 1, 60});
        h.write32(sio_request, code);
    }
    // The request entries the wrappers called, in order, with their v0 (1 accepted).
    psxhost::Recorded<std::pair<uint32_t, uint32_t>> entries_called() const {
        psxhost::Recorded<std::pair<uint32_t, uint32_t>> v{"the serial requests called"};
        for (const CallRecord& c : h.calls()) {
            if (c.pc == fe_serial_request19 || c.pc == fe_serial_request12 || c.pc == fe_serial_request6 ||
                c.pc == fe_serial_request7)
                v.push_back({c.pc, c.v0});
        }
        return v;
    }
    static bool in_wrappers(uint32_t pc) { return pc >= 0x8013E098 && pc < 0x8013E2D0; }

    int16_t failed() { return static_cast<int16_t>(h.read16(fe_card_req_failed)); }

    // The calls made, each as pc and the arguments its callee reads (others shown as 0).
    struct Call {
        uint32_t pc, a0, a1, a2;
        bool operator==(const Call&) const = default;
        friend void PrintTo(const Call& c, std::ostream* os) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%08X(%X, %X, %X)", c.pc, c.a0, c.a1, c.a2);
            *os << buf;
        }
    };
    std::vector<Call> calls() const {
        std::vector<Call> v;
        for (const CallRecord& c : h.calls()) {
            if (c.interrupt || !in_wrappers(c.ra)) continue;   // only the wrappers' own calls
            const unsigned n = c.pc == fe_serial_request19 || c.pc == fe_serial_request7 ? 1
                               : c.pc == fe_serial_request12                             ? 2
                                                                                          : 3;
            v.push_back(Call{c.pc, c.a[0], n > 1 ? c.a[1] : 0, n > 2 ? c.a[2] : 0});
        }
        return v;
    }
    // The three calls of a wrapper whose w and r lie at `w` and w + 4.
    static std::vector<Call> sequence(uint32_t queue, uint32_t w, uint32_t q1 = 0, uint32_t q2 = 0) {
        return {Call{res_card_sync, 0, w, w + 4}, Call{queue, 0, q1, q2}, Call{fe_serial_sync, 0, w, w + 4}};
    }

    std::shared_ptr<CardService> card_;
    FrontendDriver drv_;
};

TEST_F(CardRequests, Request19SetsTheFlagFromTheResultClass) {
    for (uint32_t cls : {0u, 1u, 2u, 3u}) {
        for (uint16_t before : {0, 1}) {
            SCOPED_TRACE("class " + std::to_string(cls) + ", flag before " + std::to_string(before));
            h.write16(fe_card_req_failed, before);
            drv_.answer(cls);
            EXPECT_EQ(run(req19), 0u);
            EXPECT_EQ(calls(), sequence(fe_serial_request19, sp40 + 16));
            EXPECT_EQ(failed(), cls == 0 ? 0 : 1);
            EXPECT_EQ(h.read32(sp40 + 16), 19u) << "the wait left the request code in w";
            const auto flag_writes = h.writes_in(fe_card_req_failed, fe_card_req_failed + 2);
            ASSERT_EQ(flag_writes.size(), 1u);
            EXPECT_EQ(flag_writes[0].width, 2);
        }
    }
}

// A refused request 19 is a failure: with another transfer running the wait reports that
// transfer's end, with nothing pending it returns at once with w = r = 0; both leave the
// flag set (the port did not answer request 19).
TEST_F(CardRequests, Request19RefusedByTheDriverSetsTheFlag) {
    transfer_running(12);
    drv_.answer(0, 34);
    EXPECT_EQ(run(req19), 0u);
    EXPECT_EQ(entries_called(), (std::vector<std::pair<uint32_t, uint32_t>>{{fe_serial_request19, 0}}));
    EXPECT_EQ(h.read32(sio_state), sio_complete) << "the wait still let the running transfer end";
    EXPECT_EQ(h.read32(sio_request), 0u);
    EXPECT_EQ(h.read32(sp40 + 16), 12u);
    EXPECT_EQ(failed(), 1);

    // The port is free again: the next request 19 is taken and answered.
    drv_.answer(0);
    run(req19);
    EXPECT_EQ(entries_called().back().second, 1u);
    EXPECT_EQ(failed(), 0);

    // Refused with nothing pending (no transfer state the driver accepts in).
    h.write32(sio_state, 0);
    h.write32(sio_request, 0);
    EXPECT_EQ(run(req19), 0u);
    EXPECT_EQ(entries_called().back().second, 0u);
    EXPECT_EQ(h.calls_to(fe_serial_sync).at(0).v0, 0xFFFFFFFFu);
    EXPECT_EQ(failed(), 1);
}

TEST_F(CardRequests, Request12AnswersTheFirstHalfwordOfTheReply) {
    struct Case {
        std::vector<uint8_t> reply;
        uint32_t cls;
        uint32_t v0;
    };
    const Case cases[] = {
        {{0x34, 0x12, 0xAA}, 0, 0x1234},
        {{0x00, 0x80}, 0, 0xFFFF8000},
        {{0xFF, 0xFF}, 0, 0xFFFFFFFF},
        {{0x00, 0x00, 0x55}, 0, 0},
        {{0x42, 0x00}, 2, 0x42},        // the result is not looked at
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v0);
        drv_.answer(c.cls, 34, c.reply, 8);   // a failure after the first reply bytes
        EXPECT_EQ(run(req12), c.v0);
        EXPECT_EQ(calls(), sequence(fe_serial_request12, sp72 + 48, reply_at));
    }
}

// The reply buffer is a stack area: a reply that never came must not answer with what an
// earlier call (or anything else) left there.
TEST_F(CardRequests, Request12WithoutAReplyAnswers0) {
    drv_.answer(0, 34, {0x34, 0x12});
    EXPECT_EQ(run(req12), 0x1234u);

    // Refused: a request 19 is still running; the wait sees that one end.
    transfer_running(19);
    drv_.answer(0);
    EXPECT_EQ(run(req12), 0u);
    EXPECT_EQ(entries_called().back().second, 0u);

    // Refused with nothing pending.
    h.fill(reply_at, 32, 0x77);
    h.write32(sio_state, 0);
    EXPECT_EQ(run(req12), 0u);

    // Taken, but no card answered: no reply byte arrived.
    h.write32(sio_state, 1);
    h.fill(reply_at, 32, 0x77);
    drv_.answer(1);
    EXPECT_EQ(run(req12), 0u);
    EXPECT_EQ(h.read32(sp72 + 52), 1u);
}

TEST_F(CardRequests, Request6ResetsTheCountsWhenAskedThenRequests) {
    struct Case {
        uint32_t a0;
        uint16_t value;
        uint16_t flag;
        bool reset;
        bool request;
    };
    const Case cases[] = {
        {1, 0x0123, 0, true, true},
        {1, 0xFFFF, 0, true, true},
        {0x100, 0x8000, 0, true, true},
        {1, 0x0040, 1, true, false},
        {0, 0x0040, 0, false, true},
        {0, 0x0040, 1, false, false},
    };
    const uint32_t block = card_work_block;
    for (const Case& c : cases) {
        SCOPED_TRACE("a0 " + std::to_string(c.a0) + ", flag " + std::to_string(c.flag));
        for (uint32_t i = 0; i < 7; ++i) h.write32(block + card_block_counts + 4 * i, 0x1000 + i);
        h.write16(fe_card_value, c.value);
        h.write16(fe_card_value + 2, 0x7777);
        h.write16(fe_card_req_failed, c.flag);
        if (c.request) drv_.answer(2);
        EXPECT_EQ(run(req6, c.a0), 0u);

        std::vector<uint32_t> written;
        for (const WriteRecord& w : h.writes_in(block, block + 0x200)) {
            EXPECT_EQ(w.width, 4);
            written.push_back(w.norm - block);
        }
        if (c.reset) {
            EXPECT_EQ(written, (std::vector<uint32_t>{0x128, 0x120, 0x11C, 0x118, 0x114, 0x110}));
            for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(h.read32(block + card_block_counts + 4 * i), 0u) << i;
            EXPECT_EQ(h.read32(block + card_block_single),
                      static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(c.value))));
        } else {
            EXPECT_TRUE(written.empty());
        }
        EXPECT_EQ(h.read32(block + 0x124), 0x1005u) << "word 5 is kept";
        EXPECT_EQ(calls(), c.request ? sequence(fe_serial_request6, sp40 + 16, 1, 60) : std::vector<Call>{});
        EXPECT_EQ(h.read16(fe_card_req_failed), c.flag) << "only request 19 writes the flag";
    }
}

TEST_F(CardRequests, Request7IsGatedByTheFlagAndIgnoresTheClass) {
    for (uint16_t flag : {0, 1}) {
        for (uint32_t cls : {0u, 3u}) {
            SCOPED_TRACE("flag " + std::to_string(flag) + ", class " + std::to_string(cls));
            h.write16(fe_card_req_failed, flag);
            if (flag == 0) drv_.answer(cls);
            EXPECT_EQ(run(req7, 0xFFFFFFFC), 0u);
            EXPECT_EQ(calls(), flag == 0 ? sequence(fe_serial_request7, sp40 + 16) : std::vector<Call>{});
            EXPECT_EQ(failed(), flag);
        }
    }
}

TEST_F(CardRequests, FlagSetMeansNoCallForRequests12And6And7) {
    h.write16(fe_card_req_failed, 1);
    for (uint32_t pc : {req12, req6, req7}) {
        SCOPED_TRACE(pc);
        EXPECT_EQ(run(pc), 0u);
        EXPECT_TRUE(h.calls().empty());
    }
}

// Each wrapper is resumed after its calls through the exported entries of its return points.
TEST_F(CardRequests, ResumeThroughTheReturnPointEntries) {
    drv_.port->otherwise = card_frame(34);
    drv_.port->otherwise->replies[2] = 1;
    const std::vector<uint32_t> expected[] = {
        {0x8013E098, 0x8013E0C0, 0x8013E0C8, 0x8013E0D8},
        {0x8013E114, 0x8013E148, 0x8013E154, 0x8013E164},
        {0x8013E188, 0x8013E1F4, 0x8013E204, 0x8013E214},
        {0x8013E22C, 0x8013E260, 0x8013E268, 0x8013E278},
    };
    const Module& m = *h.modules().at(0);
    for (const auto& e : expected) {
        EXPECT_NE(std::find(m.plain.begin(), m.plain.end(), e[0]), m.plain.end());
        for (size_t i = 1; i < e.size(); ++i) EXPECT_NE(std::find(m.wrappers.begin(), m.wrappers.end(), e[i]), m.wrappers.end());
        run(e[0]);
        std::vector<uint32_t> entries;
        for (uint32_t pc : h.entries()) {
            if (in_wrappers(pc)) entries.push_back(pc);
        }
        EXPECT_EQ(entries, e);
    }
}

// Handler 7 on the real wrappers: the refused request 19 of a busy port now leads to the
// failure page instead of going on with requests 12 and 6.
TEST_F(CardRequests, HandlerOnTheWrappersTakesTheFailurePageWhenThePortIsBusy) {
    const uint32_t handler7 = fe_card_result_handlers[6];
    h.stand_in(fe_card_page_enter, [](Host& host) {
        host.write16(fe_card_page, host.arg(0));
        host.ret(0);
    }, "page entry");
    h.write32(fe_card_result_tab(7) + 4 * (8 - 3), 0x8013DE34);
    h.write32(fe_card_choice, 0);
    h.write16(card_result, static_cast<uint16_t>(-3));

    drv_.answer(0);
    drv_.answer(0, 34, {0, 0});
    drv_.answer(0);
    EXPECT_EQ(h.call(handler7), 0u);
    EXPECT_EQ(h.read16(fe_card_page), 33u);
    std::vector<uint32_t> codes;
    for (const auto& [pc, v0] : entries_called()) codes.push_back(pc);
    EXPECT_EQ(codes, (std::vector<uint32_t>{fe_serial_request19, fe_serial_request12, fe_serial_request6}));
    EXPECT_EQ(card_->requests, (std::vector<uint32_t>{15}));

    transfer_running(7);
    drv_.answer(0);
    card_->requests.clear();
    h.clear_records();
    EXPECT_EQ(h.call(handler7), 0u);
    EXPECT_EQ(h.read16(fe_card_page), 36u);
    EXPECT_EQ(entries_called(), (std::vector<std::pair<uint32_t, uint32_t>>{{fe_serial_request19, 0}}))
        << "only the refused request 19";
    EXPECT_TRUE(card_->requests.empty());
}

}  // namespace
