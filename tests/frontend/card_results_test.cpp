// The card result handlers 0x8013D92C .. 0x8013DEB4 and the retry handler 0x8013DF40, run
// from the frontend module in the reference host. The card-driver request wrappers, the
// page entry 0x8013CD1C and the card-data step 0x8013784C stand in here and are recorded
// (the page entry makes its a0 the current page, as the handlers rely on); the resident
// card requests come from the host's card service with scripted result codes. The result
// tables are laid out per test: a code reaches a reaction only through its table word.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "guest/frontend/records.h"
#include "guest/frontend/card_loops.h"
#include "guest/frontend/card_requests.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"
#include "resident_words.h"

namespace {

using namespace fetest;
using namespace psxhost;
using Trace = std::vector<std::string>;

constexpr uint32_t retry = fe_card_retry_handler;

// Page-entry block and epilogue of each handler.
constexpr uint32_t page_entry_block[8] = {0x8013D9E8, 0x8013DA64, 0x8013DB30, 0x8013DBD8,
                                          0x8013DC60, 0x8013DDD4, 0x8013DE9C, 0x8013DF28};
constexpr uint32_t epilogue_block[8] = {0x8013D9F0, 0x8013DA6C, 0x8013DB38, 0x8013DBE0,
                                        0x8013DC68, 0x8013DDDC, 0x8013DEA4, 0x8013DF30};

constexpr uint32_t handler(int n) { return fe_card_result_handlers[n - 1]; }

class CardResults : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/frontend.so");
        card_ = install_card_service(h);
        h.stand_in(fe_card_page_enter, [](Host& host) {
            host.write16(fe_card_page, host.arg(0));
            host.ret(0);
        }, "page entry");
        h.stand_in_value(fe_card_page_change, 0, "card-data step");
        // Request 19 leaves the failure flag as the test scripts it; request 12 answers.
        h.stand_in(fe_card_request19, [this](Host& host) {
            host.write16(fe_card_req_failed, failed_ ? 1 : 0);
            host.ret(0);
        }, "request 19");
        h.stand_in(fe_card_request12, [this](Host& host) { host.ret(reply_); }, "request 12");
        h.stand_in_value(fe_card_request6, 0, "request 6");
        h.stand_in_value(fe_card_request7, 0, "request 7");

        // Every table word 0: a word read that the test did not lay out stops the run.
        h.fill(fe_card_result_tabs, 8 * fe_card_result_tab_size, 0);
        h.write16(fe_card_page, 30);
        h.write16(card_info, 0);
        h.write32(fe_card_confirm, 1);
        h.write32(fe_card_choice, 0);
        h.write16(fe_card_attempts, 0);
        h.write16(fe_card_req_failed, 0);
    }

    // Result code `code` of handler n goes to `target`.
    void route(int n, int code, uint32_t target) {
        h.write32(fe_card_result_tab(static_cast<uint32_t>(n)) + 4 * static_cast<uint32_t>(code + 8), target);
    }

    // Runs routine pc with a0 and checks what every handler guarantees: v0 = 0, sp, ra and
    // s0 as they were, no bad entry.
    void run(uint32_t pc, uint32_t a0 = 0) {
        h.clear_records();
        h.set_reg(reg::s0, 0x5A5A0016);
        EXPECT_EQ(h.call(pc, {a0}), 0u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        EXPECT_EQ(h.reg(reg::s0), 0x5A5A0016u);
        EXPECT_TRUE(h.bad_entries().empty());
    }

    // The guest calls made, as short names with the arguments that matter.
    Trace trace() const {
        Trace t;
        for (const CallRecord& c : h.calls()) {
            const int32_t a0 = static_cast<int32_t>(c.a[0]);
            if (c.pc == fe_card_page_enter) {
                t.push_back("page " + std::to_string(a0) + (c.a[1] != 0 ? " a1=" + std::to_string(c.a[1]) : ""));
            } else if (c.pc == fe_card_page_change) {
                t.push_back("change " + std::to_string(a0) + "," + std::to_string(c.a[1]));
            } else if (c.pc == res_card_request) {
                t.push_back("card " + std::to_string(a0) + (c.a[1] != 0 ? " a1=" + std::to_string(c.a[1]) : ""));
            } else if (c.pc == fe_card_request19) {
                t.push_back("req19");
            } else if (c.pc == fe_card_request12) {
                t.push_back("req12");
            } else if (c.pc == fe_card_request6) {
                t.push_back("req6(" + std::to_string(a0) + ")");
            } else if (c.pc == fe_card_request7) {
                t.push_back("req7(" + std::to_string(a0) + ")");
            } else {
                t.push_back("? " + h.name_of(c.pc));
            }
        }
        return t;
    }

    int16_t result() { return static_cast<int16_t>(h.read16(card_result)); }

    std::shared_ptr<CardService> card_;
    bool failed_ = false;   // what request 19 leaves in fe_card_req_failed
    uint32_t reply_ = 0;    // what request 12 answers
};

// Each result code -8..1 selects exactly its own word (code + 8) of the handler's table;
// a word naming the page-entry block enters the page the handler got in a0.
TEST_F(CardResults, CodesMinus8To1SelectTheirOwnTableWord) {
    for (int n = 1; n <= 8; ++n) {
        for (int code = -8; code <= 1; ++code) {
            SCOPED_TRACE("handler " + std::to_string(n) + ", result " + std::to_string(code));
            h.fill(fe_card_result_tab(static_cast<uint32_t>(n)), fe_card_result_tab_size, 0);
            route(n, code, page_entry_block[n - 1]);
            h.write16(card_result, static_cast<uint16_t>(code));
            run(handler(n), 40 + static_cast<uint32_t>(n));
            EXPECT_EQ(trace(), (Trace{"page " + std::to_string(40 + n)}));
        }
    }
}

TEST_F(CardResults, CodesOutsideTheRangeReadNoTableWordAndDoNothing) {
    for (int n = 1; n <= 8; ++n) {
        for (int code : {2, -9, 0x7FFF, -0x8000, 9}) {
            SCOPED_TRACE("handler " + std::to_string(n) + ", result " + std::to_string(code));
            h.write16(card_result, static_cast<uint16_t>(code));
            run(handler(n), 44);
            EXPECT_EQ(trace(), Trace{});
            EXPECT_EQ(h.read16(fe_card_page), 30u);
            EXPECT_TRUE(h.writes_in(0x80000000, kDefaultStackTop - 24).empty()) << "only the frame is written";
        }
    }
}

TEST_F(CardResults, ReactionsMakeTheirRequestsAndEnterTheirPages) {
    struct Case {
        const char* what;
        int handler;
        uint32_t reaction;
        Trace expect;
        int16_t kind = 0;
        int16_t page = 30;
        uint32_t confirm = 1;
        uint32_t choice = 0;
        bool failed = false;
        uint32_t reply = 0;
    };
    const Case cases[] = {
        {"1: kind 10 makes request 12 only", 1, 0x8013D970, {"card 12"}, 10},
        {"1: kind 11, request 19 fails", 1, 0x8013D970, {"req19", "page 36"}, 11, 30, 1, 0, true},
        {"1: kind 0, request 19 answered", 1, 0x8013D970, {"req19", "page 29"}},
        {"1: page 18", 1, 0x8013D9B8, {"page 18"}},
        {"1: request 19 fails", 1, 0x8013D9C0, {"req19", "page 36"}, 0, 30, 1, 0, true},
        {"1: request 19 answered", 1, 0x8013D9C0, {"req19", "page 30"}},
        {"1: page 41", 1, 0x8013D9E4, {"page 41"}},
        {"1: epilogue", 1, 0x8013D9F0, {}},
        {"2: on page 38 nothing", 2, 0x8013DA44, {}, 0, 38},
        {"2: off page 38 page 18", 2, 0x8013DA44, {"page 18"}, 0, 37},
        {"2: page 41", 2, 0x8013DA60, {"page 41"}},
        {"3: answered, page 37", 3, 0x8013DAC0, {"req19", "page 37"}},
        {"3: failed", 3, 0x8013DAC0, {"req19", "page 36"}, 0, 30, 1, 0, true},
        {"3: answered, page 39", 3, 0x8013DAE4, {"req19", "page 39"}},
        {"3: failed (2)", 3, 0x8013DAE4, {"req19", "page 36"}, 0, 30, 1, 0, true},
        {"3: answered, page 24", 3, 0x8013DB08, {"req19", "page 24"}},
        {"3: failed (3)", 3, 0x8013DB08, {"req19", "page 36"}, 0, 30, 1, 0, true},
        {"3: page 41", 3, 0x8013DB2C, {"page 41"}},
        {"4: answered, page 29", 4, 0x8013DB8C, {"req19", "page 29"}},
        {"4: failed", 4, 0x8013DB8C, {"req19", "page 36"}, 0, 30, 1, 0, true},
        {"4: answered, page 30", 4, 0x8013DBB0, {"req19", "page 30"}},
        {"4: failed (2)", 4, 0x8013DBB0, {"req19", "page 36"}, 0, 30, 1, 0, true},
        {"4: page 41", 4, 0x8013DBD4, {"page 41"}},
        {"5: request 7, page 38", 5, 0x8013DC34, {"req7(0)", "page 38"}},
        {"5: request 7 (-4), page 23", 5, 0x8013DC44, {"req7(-4)", "page 23"}},
        {"5: page 18", 5, 0x8013DC54, {"page 18"}},
        {"5: page 46", 5, 0x8013DC5C, {"page 46"}},
        {"6: not confirmed, page 39", 6, 0x8013DCC0, {}, 0, 39, 0},
        {"6: not confirmed, page 37", 6, 0x8013DCC0, {}, 0, 37, 0},
        {"6: confirmed on page 39", 6, 0x8013DCC0, {"page 26"}, 0, 39},
        {"6: request 19 fails", 6, 0x8013DCC0, {"req19", "page 36"}, 0, 30, 1, 0, true},
        {"6: request 12 answers non-zero", 6, 0x8013DCC0, {"req19", "req12", "page 20"}, 0, 30, 1, 0, false, 5},
        {"6: request 12 answers -1", 6, 0x8013DCC0, {"req19", "req12", "page 20"}, 0, 30, 1, 0, false, 0xFFFFFFFF},
        {"6: off page 37: request 14", 6, 0x8013DCC0, {"req19", "req12", "req6(1)", "card 14", "page 21"}},
        {"6: on page 37: page 48, request 13", 6, 0x8013DCC0,
         {"req19", "req12", "req6(1)", "page 48", "card 13", "page 21"}, 0, 37},
        {"6: page 18", 6, 0x8013DDC8, {"page 18"}},
        {"6: page 46", 6, 0x8013DDD0, {"page 46"}},
        {"7: request 19 fails", 7, 0x8013DE34, {"req19", "page 36"}, 0, 30, 1, 0, true},
        {"7: request 12 answers", 7, 0x8013DE34, {"req19", "req12", "page 20"}, 0, 30, 1, 0, false, 0x8000},
        {"7: no choice: request 6", 7, 0x8013DE34, {"req19", "req12", "req6(0)", "card 15", "page 33"}},
        {"7: a choice: no request 6", 7, 0x8013DE34, {"req19", "req12", "card 15", "page 33"}, 0, 30, 1, 1},
        {"7: page 18", 7, 0x8013DE90, {"page 18"}},
        {"7: page 47", 7, 0x8013DE98, {"page 47"}},
        {"8: no choice: request 7", 8, 0x8013DEF8, {"req7(0)", "page 34"}},
        {"8: a choice: no request 7", 8, 0x8013DEF8, {"page 34"}, 0, 30, 1, 1},
        {"8: page 18", 8, 0x8013DF1C, {"page 18"}},
        {"8: page 47", 8, 0x8013DF24, {"page 47"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        route(c.handler, -3, c.reaction);
        h.write16(card_result, static_cast<uint16_t>(-3));
        h.write16(card_info, static_cast<uint16_t>(c.kind));
        h.write16(fe_card_page, static_cast<uint16_t>(c.page));
        h.write32(fe_card_confirm, c.confirm);
        h.write32(fe_card_choice, c.choice);
        failed_ = c.failed;
        reply_ = c.reply;
        run(handler(c.handler), 99);
        EXPECT_EQ(trace(), c.expect);
        EXPECT_EQ(result(), -3) << "the result code is left alone";
        EXPECT_TRUE(h.writes_in(fe_card_confirm, fe_card_confirm + 4).empty());
    }
}

// The request-13 decision, shared by handler 6 (confirmed on page 37) and the retry
// handler (request 3 answered 0).
TEST_F(CardResults, Request13DecisionMapsItsResult) {
    struct Case {
        int16_t r;
        Trace tail;
        int16_t after;
    };
    const Case cases[] = {
        {0, {"page 21"}, 1},
        {-4, {"req7(-4)", "page 23"}, -4},
        {-7, {"req7(-7)", "page 18"}, -7},
        {-1, {"req7(-1)", "page 46"}, -1},
        {-2, {"req7(-1)", "page 46"}, -2},
        {1, {"page 21"}, 1},
        {-3, {"page 21"}, -3},
        {-5, {"page 21"}, -5},
        {-8, {"page 21"}, -8},
        {0x7FFF, {"page 21"}, 0x7FFF},
    };
    for (uint32_t routine : {handler(6), retry}) {
        for (const Case& c : cases) {
            SCOPED_TRACE((routine == retry ? "retry handler, r = " : "handler 6, r = ") + std::to_string(c.r));
            Trace expect;
            if (routine == retry) {
                h.write16(fe_card_attempts, 2);
                card_->results[3] = {0};
                expect = {"card 3", "req19", "req12", "req6(1)", "page 48", "card 13"};
            } else {
                route(6, -6, 0x8013DCC0);
                h.write16(card_result, static_cast<uint16_t>(-6));
                h.write16(fe_card_page, 37);
                expect = {"req19", "req12", "req6(1)", "page 48", "card 13"};
            }
            card_->results[13] = {c.r};
            expect.insert(expect.end(), c.tail.begin(), c.tail.end());
            run(routine, 99);
            EXPECT_EQ(trace(), expect);
            EXPECT_EQ(result(), c.after);
            // Only the code 0 is written back (as 1, a 16-bit store) after request 13.
            const uint64_t after_request = h.calls_to(res_card_request).back().return_seq;
            psxhost::Recorded<WriteRecord> stores{"stores to the card result after the request"};
            for (const WriteRecord& w : h.writes_in(card_result, card_result + 2)) {
                if (w.seq > after_request) stores.push_back(w);
            }
            if (c.r == 0) {
                ASSERT_EQ(stores.size(), 1u);
                EXPECT_EQ(stores[0].width, 2);
                EXPECT_EQ(stores[0].value, 1u);
            } else {
                EXPECT_TRUE(stores.empty());
            }
        }
    }
}

TEST_F(CardResults, RetryHandlerActsFromItsThirdCallOn) {
    card_->results[3] = {5, 5, 5};
    const Trace nothing{}, acts{"card 3", "page 18"};
    for (const Trace& expect : {nothing, nothing, acts, acts}) {
        run(retry, 99);
        EXPECT_EQ(trace(), expect);
    }
    EXPECT_EQ(h.read16(fe_card_attempts), 4u);
}

TEST_F(CardResults, RetryHandlerComparesItsCountSigned) {
    struct Case {
        uint16_t before;
        bool acts;
    };
    for (const Case& c : {Case{1, false}, Case{2, true}, Case{0x7FFE, true}, Case{0x7FFF, false},
                          Case{0x8000, false}, Case{0xFFFE, false}, Case{0xFFFF, false}}) {
        SCOPED_TRACE(c.before);
        h.write16(fe_card_attempts, c.before);
        card_->results[3] = {-3};
        run(retry, 99);
        EXPECT_EQ(trace(), c.acts ? (Trace{"card 3", "page 18"}) : Trace{});
        EXPECT_EQ(h.read16(fe_card_attempts), static_cast<uint16_t>(c.before + 1));
    }
}

TEST_F(CardResults, RetryHandlerReactsToTheResultOfRequest3) {
    struct Case {
        const char* what;
        int16_t r;
        Trace expect;
        bool failed = false;
        uint32_t reply = 0;
    };
    const Case cases[] = {
        {"-1: the card-data step, page 42", -1, {"card 3", "change 42,0"}},
        {"-2: the card-data step, page 42", -2, {"card 3", "change 42,0"}},
        {"-3: page 18", -3, {"card 3", "page 18"}},
        {"1: page 18", 1, {"card 3", "page 18"}},
        {"-8: page 18", -8, {"card 3", "page 18"}},
        {"0, request 19 fails", 0, {"card 3", "req19", "page 36"}, true},
        {"0, request 12 answers", 0, {"card 3", "req19", "req12", "page 20"}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.write16(fe_card_attempts, 2);
        card_->results[3] = {c.r};
        failed_ = c.failed;
        reply_ = c.reply;
        run(retry, 99);
        EXPECT_EQ(trace(), c.expect);
    }
}

// The host resumes the retry handler after each of its calls through the exported entry
// of the return point; the trace hook sees each.
TEST_F(CardResults, RetryHandlerResumesThroughItsReturnPointEntries) {
    h.write16(fe_card_attempts, 2);
    card_->results[3] = {0};
    card_->results[13] = {-4};
    run(retry, 99);
    EXPECT_EQ(h.entries(), (std::vector<uint32_t>{0x8013DF40, 0x8013DF7C, 0x8013DFC0, 0x8013DFDC, 0x8013DFEC,
                                                  0x8013DFF8, 0x8013E004, 0x8013E030, 0x8013E084}));

    h.write16(fe_card_attempts, 2);
    card_->results[3] = {-1};
    run(retry, 99);
    EXPECT_EQ(h.entries(), (std::vector<uint32_t>{0x8013DF40, 0x8013DF7C, 0x8013DFA4}));
}

// The module exports every handler and the retry handler's eleven return-point entries.
TEST_F(CardResults, ExportsTheHandlersAndTheRetryHandlersEntries) {
    const Module& m = *h.modules().at(0);
    auto has = [](const std::vector<uint32_t>& v, uint32_t pc) { return std::find(v.begin(), v.end(), pc) != v.end(); };
    for (uint32_t pc : fe_card_result_handlers) EXPECT_TRUE(has(m.plain, pc)) << std::hex << pc;
    EXPECT_TRUE(has(m.plain, retry));
    for (uint32_t pc : {0x8013DF7Cu, 0x8013DFA4u, 0x8013DFC0u, 0x8013DFDCu, 0x8013DFECu, 0x8013DFF8u, 0x8013E004u,
                        0x8013E030u, 0x8013E04Cu, 0x8013E070u, 0x8013E084u}) {
        EXPECT_TRUE(has(m.wrappers, pc)) << std::hex << pc;
    }
    for (uint32_t pc = 0x8013D688; pc < retry; pc += 4) {
        EXPECT_FALSE(has(m.wrappers, pc)) << "the body and handlers 1-8 have no extra entries: " << std::hex << pc;
    }
}

}  // namespace
