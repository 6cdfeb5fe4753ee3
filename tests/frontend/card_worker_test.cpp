// The memory-card worker of the front end, run from the frontend module in the reference
// host: its start routine 0x80137DA8, the worker thread body 0x8013829C with its page
// operations, and the result handlers 0x801383E0 .. 0x801387FC acting on each result code.
// The card service (res_card_request), res_prepare_card_slot, the page change 0x8013784C
// (it stores the page, as the real one does) and the card screens' handler 0x8013B400
// stand in; the case tables, the page table and the card data are laid out in guest RAM.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "guest/frontend/records.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/testing/guest_data.h"
#include "host/testing/psxhost_gtest.h"
#include "resident_words.h"

namespace {

using namespace fetest;
using namespace psxhost;

constexpr uint32_t start_routine = 0x80137DA8;
constexpr uint32_t worker = 0x8013829C;
constexpr uint32_t page_change = 0x8013784C;
constexpr uint32_t name_handler = 0x8013B400;
constexpr uint32_t poll_handler = 0x801387FC;

constexpr uint32_t card_aux = gv_card_status + card_status_rec::aux;

uint32_t slot_record(unsigned k) { return gv_card_slots + card_slot_rec::size * k; }

std::string fmt_call(const char* name, std::initializer_list<uint32_t> args) {
    std::string s = name;
    s += '(';
    bool first = true;
    for (uint32_t a : args) {
        char buf[16];
        std::snprintf(buf, sizeof buf, a > 0xFFFF ? "%X" : "%d", a > 0xFFFF ? a : static_cast<int>(a));
        if (!first) s += ',';
        s += buf;
        first = false;
    }
    return s + ')';
}

// The six family handlers, each with its case table and its cases in table order.
struct Family {
    uint32_t handler;
    uint32_t table;
    std::vector<uint32_t> cases;
};
const Family families[] = {
    {0x801383E0, fe_card_result_cases1, {0x80138424, 0x80138458, 0x8013846C, 0x80138484, 0x80138494}},
    {0x801384BC, fe_card_result_cases2, {0x80138500, 0x80138508}},
    {0x80138524, fe_card_result_cases3, {0x80138568, 0x801385B8, 0x801385C0, 0x801385C8, 0x801385D0}},
    {0x801385EC, fe_card_result_cases4, {0x80138630, 0x80138638, 0x80138690, 0x80138698, 0x801386A0, 0x801386A8, 0x801386B0}},
    {0x801386CC, fe_card_result_cases5, {0x80138710, 0x8013871C, 0x80138724}},
    {0x80138744, fe_card_result_cases6, {0x80138788, 0x8013879C, 0x801387A4, 0x801387D4}},
};

class CardWorker : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/frontend.so");
        h.stand_in(res_card_request, [this](Host& host) {
            request_results.push_back(static_cast<int16_t>(host.read16(card_result)));
            auto it = card_service.find(host.arg(0));
            if (it != card_service.end()) it->second(host);
            host.ret(0x55);  // not a result anyone uses
        }, "res_card_request");
        h.stand_in_value(res_prepare_card_slot, 0x55, "res_prepare_card_slot");
        h.stand_in(page_change, [](Host& host) {
            host.write16(fe_card_page, host.arg(0));
            host.ret(0);
        }, "page change");
        h.stand_in_value(name_handler, 0, "card-screen result handler");

        // The card data: four save slots, the status as a finished request left it.
        for (unsigned k = 0; k < 4; ++k) GuestRecord(h, slot_record(k)).set16(card_slot_rec::state, k == 1 ? 0xFFFF : k);
        GuestRecord(h, gv_card_status).set16(card_status_rec::result, 1).set16(card_status_rec::info, 4)
            .set16(card_status_rec::slot, 3).set16(card_status_rec::aux, 9);
        h.write16(fe_card_flag, 7);
        for (const Family& f : families) {
            GuestData d(h, f.table);
            for (size_t i = 0; i < 10; ++i) d.u32(f.cases[i % f.cases.size()]);
        }
    }

    // The calls of interest in order: card requests, slot preparations, page changes and
    // any other callee by name.
    psxhost::Recorded<std::string> events() const {
        psxhost::Recorded<std::string> out{"the calls made"};
        for (const CallRecord& c : h.calls()) {
            if (c.pc == res_card_request) out.push_back(fmt_call("req", {c.a[0], c.a[1]}));
            else if (c.pc == res_prepare_card_slot) out.push_back(fmt_call("prep", {c.a[0]}));
            else if (c.pc == page_change) out.push_back(fmt_call("page", {c.a[0], c.a[1]}));
            else out.push_back(h.name_of(c.pc));
        }
        return out;
    }
    int16_t word(uint32_t addr) { return static_cast<int16_t>(h.read16(addr)); }
    void set_word(uint32_t addr, int32_t v) { h.write16(addr, static_cast<uint16_t>(v)); }

    std::vector<int16_t> request_results;                  // gv_card_status.result at each request
    std::map<uint32_t, std::function<void(Host&)>> card_service;  // effect of a request code
};

// ---- start routine --------------------------------------------------------------------------

TEST_F(CardWorker, StartResetsTheCardServiceAndOpensPageZeroOrMakesRequest17) {
    struct Case {
        uint32_t mode;
        std::vector<std::string> events;
        int16_t page;
    };
    const Case cases[] = {
        {0, {"req(8,0)", "req(7,0)", "req(0,0)"}, 0},
        {1, {"req(8,0)", "req(7,0)", "req(17,0)"}, 33},
        {5, {"req(8,0)", "req(7,0)", "req(17,0)"}, 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        h.clear_records();
        request_results.clear();
        set_word(card_result, -3);
        set_word(card_slot, 2);
        set_word(card_aux, 9);
        set_word(fe_card_page, 33);
        EXPECT_EQ(h.call(start_routine, {c.mode}), 0u);
        EXPECT_EQ(events(), c.events);
        EXPECT_EQ(request_results, (std::vector<int16_t>{-3, -3, 1}));  // result 1 before the last request
        EXPECT_EQ(word(fe_card_page), c.page);
        EXPECT_EQ(word(card_slot), 0);
        EXPECT_EQ(word(card_aux), 0);
        EXPECT_EQ(word(card_result), 1);
        for (uint32_t wrapper : {0x80137DC4u, 0x80137DD0u, 0x80137E08u}) {
            EXPECT_NE(std::find(h.entries().begin(), h.entries().end(), wrapper), h.entries().end());
        }
    }
}

// ---- result handlers ------------------------------------------------------------------------

// What each case does (gv_card_status.slot is 3, info 4 unless a case says otherwise).
struct CaseEffect {
    std::vector<std::string> events;
    int16_t flag;  // fe_card_flag afterwards (7: untouched)
};
const std::map<uint32_t, CaseEffect> case_effects = {
    {0x80138424, {{"page(1,5)"}, 0}},           // info 4 is not 0
    {0x80138458, {{"page(1,2)"}, 0}},
    {0x8013846C, {{"page(1,2)"}, 1}},
    {0x80138484, {{"page(2,0)"}, 0}},
    {0x80138494, {{"page(41,0)"}, 0}},
    {0x80138500, {{"page(2,0)"}, 7}},
    {0x80138508, {{"page(41,0)"}, 7}},
    {0x80138568, {{"page(8,0)", "prep(800E30E0)", "req(2,0)"}, 7}},
    {0x801385B8, {{"page(2,0)"}, 7}},
    {0x801385C0, {{"page(4,0)"}, 7}},
    {0x801385C8, {{"page(9,0)"}, 7}},
    {0x801385D0, {{"page(43,0)"}, 7}},
    {0x80138630, {{"req(5,0)"}, 7}},
    {0x80138638, {{"page(11,0)"}, 7}},          // info 4 is not 5
    {0x80138690, {{"page(11,0)"}, 7}},
    {0x80138698, {{"page(2,0)"}, 7}},
    {0x801386A0, {{"page(4,0)"}, 7}},
    {0x801386A8, {{"page(9,0)"}, 7}},
    {0x801386B0, {{"page(43,0)"}, 7}},
    {0x80138710, {{"page(1,5)"}, 7}},
    {0x8013871C, {{"page(2,0)"}, 7}},
    {0x80138724, {{"page(45,0)"}, 7}},
    {0x80138788, {{"page(1,5)"}, 0}},
    {0x8013879C, {{"page(1,2)", "req(7,0)"}, 0}},
    {0x801387A4, {{"page(1,2)", "req(7,0)"}, 1}},
    {0x801387D4, {{"page(41,0)"}, 0}},
};

TEST_F(CardWorker, EachFamilyHandlerActsOnEveryResultCodeThroughItsCaseTable) {
    for (const Family& f : families) {
        for (int code = -8; code <= 1; ++code) {
            const uint32_t which = f.cases[static_cast<size_t>(code + 8) % f.cases.size()];
            SCOPED_TRACE(testing::Message() << std::hex << "handler " << f.handler << " case " << which << std::dec
                                            << " code " << code);
            h.clear_records();
            set_word(card_result, code);
            set_word(fe_card_flag, 7);
            set_word(fe_card_page, 20);
            EXPECT_EQ(h.call(f.handler), 0u);
            const CaseEffect& e = case_effects.at(which);
            EXPECT_EQ(events(), e.events);
            EXPECT_EQ(word(fe_card_flag), e.flag);
            EXPECT_EQ(word(card_result), code);  // the handlers only read the outcome
        }
    }
}

TEST_F(CardWorker, FamilyHandlersDoNothingForCodesOutsideMinus8To1) {
    for (const Family& f : families) {
        for (int code : {2, 3, -9, 0x7FF8, -32768, 0x7FFF}) {
            SCOPED_TRACE(testing::Message() << std::hex << f.handler << std::dec << " code " << code);
            h.clear_records();
            set_word(card_result, code);
            set_word(fe_card_flag, 7);
            EXPECT_EQ(h.call(f.handler), 0u);
            EXPECT_TRUE(events().empty());
            EXPECT_EQ(word(fe_card_flag), 7);
        }
    }
}

TEST_F(CardWorker, CasesThatDependOnTheCardInfoOrTheSelectedSlot) {
    struct Case {
        const char* what;
        uint32_t handler;
        uint32_t target;     // the case entered (every code goes there)
        int16_t info, slot;
        std::vector<std::string> events;
        int16_t flag;
    };
    const Case cases[] = {
        {"no card information yet: request 1", 0x801383E0, 0x80138424, 0, 3, {"req(1,0)"}, 0},
        {"card information: page (1, 5)", 0x801383E0, 0x80138424, -1, 3, {"page(1,5)"}, 0},
        {"info 5: slot 0 prepared and saved", 0x801385EC, 0x80138638, 5, 0, {"prep(800E1A00)", "req(2,0)"}, 7},
        {"info 5: slot 2 prepared and saved", 0x801385EC, 0x80138638, 5, 2, {"prep(800E2940)", "req(2,0)"}, 7},
        {"info 6: page 11", 0x801385EC, 0x80138638, 6, 2, {"page(11,0)"}, 7},
        {"page 8, slot 1 prepared and saved", 0x80138524, 0x80138568, 4, 1, {"page(8,0)", "prep(800E21A0)", "req(2,0)"}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        for (const Family& f : families) {
            if (f.handler != c.handler) continue;
            GuestData d(h, f.table);
            for (int i = 0; i < 10; ++i) d.u32(c.target);
        }
        set_word(card_result, 0);
        set_word(card_info, c.info);
        set_word(card_slot, c.slot);
        set_word(fe_card_flag, 7);
        EXPECT_EQ(h.call(c.handler), 0u);
        EXPECT_EQ(events(), c.events);
        EXPECT_EQ(word(fe_card_flag), c.flag);
    }
}

// ---- poll handler -----------------------------------------------------------------------------

TEST_F(CardWorker, PollHandlerWaitsTwoPassesThenPollsAndActsOnTheOutcome) {
    struct Case {
        int16_t outcome;  // gv_card_status.result after request 3
        std::vector<std::string> third_pass;
    };
    const Case cases[] = {
        {-2, {"req(3,0)", "page(42,0)"}},
        {-1, {"req(3,0)", "page(42,0)"}},
        {1, {"req(3,0)", "page(2,0)"}},
        {-3, {"req(3,0)", "page(2,0)"}},
        {-8, {"req(3,0)", "page(2,0)"}},
        {0x7FFF, {"req(3,0)", "page(2,0)"}},
        {0, {"req(3,0)", "req(4,0)", "page(6,0)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        set_word(fe_card_poll_count, 0);
        set_word(card_result, 99);
        card_service[3] = [o = c.outcome](Host& host) { host.write16(card_result, static_cast<uint16_t>(o)); };
        for (int pass = 1; pass <= 2; ++pass) {
            h.clear_records();
            EXPECT_EQ(h.call(poll_handler), 0u);
            EXPECT_TRUE(events().empty()) << "pass " << pass;
            EXPECT_EQ(word(fe_card_poll_count), pass);
        }
        h.clear_records();
        EXPECT_EQ(h.call(poll_handler), 0u);
        EXPECT_EQ(events(), c.third_pass);
        EXPECT_EQ(word(fe_card_poll_count), 3);
    }
}

TEST_F(CardWorker, PollHandlerKeepsPollingUntilAPageActionClearsTheCount) {
    card_service[3] = [](Host& host) { host.write16(card_result, 2); };
    set_word(fe_card_poll_count, 3);
    h.call(poll_handler);
    h.call(poll_handler);
    EXPECT_EQ(word(fe_card_poll_count), 5);
    EXPECT_EQ(events(), (std::vector<std::string>{"req(3,0)", "page(2,0)", "req(3,0)", "page(2,0)"}));
    // The count is a halfword compared as a signed number: past 0x7FFF it is negative.
    h.clear_records();
    set_word(fe_card_poll_count, 0x7FFF);
    h.call(poll_handler);
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(h.read16(fe_card_poll_count), 0x8000u);
}

// ---- worker thread body -----------------------------------------------------------------------

class CardWorkerThread : public CardWorker {
protected:
    static constexpr uint32_t places[] = {0x801382B8, 0x801382E4, 0x801382F4, 0x80138304, 0x80138314,
                                          0x80138324, 0x80138334, 0x80138344, 0x80138354};

    void SetUp() override {
        CardWorker::SetUp();
        h.set_cycles_per_vblank(20000);
        // Page p < 9 runs place p; every other page is idle.
        GuestData d(h, fe_card_worker_cases);
        for (uint32_t p = 0; p < 46; ++p) d.u32(p < 9 ? places[p] : places[0]);
        set_word(fe_card_page, 0);
    }
    // Every handler stands in and sends the worker to the idle page 0 when it has run.
    void stand_in_handlers() {
        const std::pair<uint32_t, const char*> handlers[] = {
            {0x801383E0, "H1"}, {0x80138744, "H6"}, {0x80138524, "H3"}, {0x801385EC, "H4"},
            {name_handler, "H8"}, {poll_handler, "Poll"}, {0x801386CC, "H5"}, {0x801384BC, "H2"}};
        for (auto [pc, name] : handlers) {
            h.stand_in(pc, [](Host& host) {
                host.write16(fe_card_page, 0);
                host.ret(0);
            }, name);
        }
    }
    void run_worker(uint64_t frames) {
        if (h.finished()) h.start(worker);
        EXPECT_EQ(h.run_frames(frames), Outcome::FramesElapsed) << h.stop_reason();
    }
};

TEST_F(CardWorkerThread, EachPageRunsItsOperationOnce) {
    stand_in_handlers();
    const std::vector<std::string> expected[] = {
        {},
        {"H1", "req(4,0)"},
        {"H6", "req(4,0)"},
        {"H3"},
        {"H4"},
        {"H8"},
        {"Poll"},
        {"H5"},
        {"H2", "req(4,0)"},
    };
    for (uint32_t page = 0; page < 9; ++page) {
        SCOPED_TRACE(page);
        h.clear_records();
        set_word(fe_card_page, static_cast<int32_t>(page));
        run_worker(1);
        EXPECT_EQ(events(), expected[page]);
        EXPECT_EQ(word(fe_card_page), 0);
    }
    // The worker keeps the table and page base in s0 and s1 for its whole life.
    EXPECT_EQ(h.reg(reg::s0), fe_card_worker_cases);
    EXPECT_EQ(h.reg(reg::s1), 0x80140000u);
}

// The body, resumed at the loop head, goes on natively at the seven places that are its own
// (each a handler call, which leaves for the handler with ra after it) and leaves to the host
// at 0x801382E4 and 0x80138324, the two places only the plain entry owns, with nothing of
// them run; the plain routine resumed there calls their handlers.
TEST_F(CardWorkerThread, TheBodyRunsOnlyThePlacesItOwnsAndLeavesAtTheOthers) {
    constexpr uint32_t kSentinel = 0x8012FFF0;
    struct Case {
        uint32_t page, handler;
        bool body_owns;
    } cases[] = {
        {1, 0x801383E0, false}, {2, 0x80138744, true}, {3, 0x80138524, true},
        {4, 0x801385EC, true},  {5, name_handler, false}, {6, poll_handler, true},
        {7, 0x801386CC, true},  {8, 0x801384BC, true},
    };
    psx_func_fn loop_head = h.export_at(0x801382B8), plain = h.export_at(worker);
    ASSERT_NE(loop_head, nullptr);
    ASSERT_NE(plain, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        set_word(fe_card_page, static_cast<int32_t>(c.page));
        h.set_reg(reg::s0, fe_card_worker_cases);
        h.set_reg(reg::s1, 0x80140000);
        h.set_reg(reg::ra, kSentinel);
        h.cpu().pc = 0;
        loop_head(&h.cpu());
        if (!c.body_owns) {
            EXPECT_EQ(h.cpu().pc, places[c.page]) << "the body leaves with the place as the next pc";
            EXPECT_EQ(h.reg(reg::ra), kSentinel) << "nothing of the place ran";
            plain(&h.cpu());
        }
        EXPECT_EQ(h.cpu().pc, c.handler);
        EXPECT_EQ(h.reg(reg::ra), places[c.page] + 8);
    }
}

TEST_F(CardWorkerThread, AHandlerThatFindsNoOutcomeRunsAgainOnEveryPassEachFollowedByRequest4) {
    set_word(fe_card_page, 1);   // the real first family handler
    set_word(card_result, 5);    // no outcome yet
    run_worker(1);
    const auto ev = events();
    ASSERT_GE(ev.size(), 4u);
    for (size_t i = 0; i + 1 < ev.size(); i += 2) {
        EXPECT_EQ(ev[i], "func_801383E0");
        EXPECT_EQ(ev[i + 1], "req(4,0)");
    }
    // The outcome arrives (code -4: the case of page 41, a page without operation): the
    // next pass acts on it and the worker goes idle. The run goes on where the last frame
    // cut it, perhaps just before a request 4.
    h.clear_records();
    set_word(card_result, -4);
    run_worker(1);
    auto after = events();
    if (!after.empty() && after[0] == "req(4,0)") after.erase(after.begin());
    EXPECT_EQ(after, (std::vector<std::string>{"func_801383E0", "page(41,0)", "req(4,0)"}));
}

TEST_F(CardWorkerThread, APageOutsideTheTableParksTheWorkerForGood) {
    stand_in_handlers();
    for (int32_t page : {46, -1, 0x7FFF}) {
        SCOPED_TRACE(page);
        h.clear_records();
        set_word(fe_card_page, page);
        h.start(worker);
        run_worker(1);
        EXPECT_TRUE(events().empty());
        // The page is not read again: a valid page later does not wake the worker.
        set_word(fe_card_page, 1);
        run_worker(2);
        EXPECT_TRUE(events().empty());
    }
}

// The card page machine end to end: the worker on the poll page with the real handlers;
// the third pass polls, the card reports a failure, the worker moves to page 2 whose
// handler (the second family) sends the screens to page 41, which has no operation.
TEST_F(CardWorkerThread, PollFailureLeadsThroughPageTwoToPage41) {
    GuestData(h, fe_card_worker_cases + 4 * 2).u32(0x80138354);   // page 2: second family handler
    card_service[3] = [](Host& host) { host.write16(card_result, 1); };
    set_word(fe_card_page, 6);                                   // the poll page
    set_word(fe_card_poll_count, 0);
    run_worker(1);
    // Three passes of the poll handler: its count goes 1, 2, 3.
    std::vector<uint32_t> counts;
    for (const WriteRecord& w : h.writes_in(fe_card_poll_count, fe_card_poll_count + 2)) counts.push_back(w.value);
    EXPECT_EQ(counts, (std::vector<uint32_t>{1, 2, 3}));
    // (Passes that call the same handler from the same site with no call in between show
    // as one call in the host's trace.)
    auto ev = events();
    ASSERT_FALSE(ev.empty());
    EXPECT_EQ(ev.front(), "func_801387FC");
    while (ev.size() > 1 && ev[1] == "func_801387FC") ev.erase(ev.begin());
    EXPECT_EQ(ev, (std::vector<std::string>{"func_801387FC", "req(3,0)", "page(2,0)", "func_801384BC",
                                            "page(41,0)", "req(4,0)"}));
    EXPECT_EQ(word(fe_card_page), 41);
}

}  // namespace
