// The region program's interrupt-callback service (region_main 0x80120A24 .. 0x801210CF)
// and its critical sections, run in the reference host with the kernel's exceptions: the
// table front ends, the start with its custom exit, the set-callback routine and what it
// tells the kernel, the dispatcher as exceptions reach it, stop and restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "region_host.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;
namespace img = region_image;

constexpr uint32_t kRoutineA = 0x80190000, kRoutineB = 0x80190100;

class IntrService : public RegionHost {
protected:
    // Stand-in callbacks that note the source and the interrupt status they see.
    struct Seen {
        uint32_t routine, status;
    };
    psxhost::Recorded<Seen> seen{"the callbacks run"};

    void callback_at(uint32_t pc) {
        h.stand_in(pc, [this, pc](Host& host) { seen.push_back(Seen{pc, host.irq_status()}); }, "callback");
    }
    uint32_t start() { return h.call(rg_intr_start); }
    uint32_t set_callback(uint32_t source, uint32_t routine) { return h.call(rg_set_callback, {source, routine}); }
    uint16_t enabled() { return static_cast<uint16_t>(h.read16(state(intr_state_rec::enabled))); }
    uint16_t started() { return static_cast<uint16_t>(h.read16(state(intr_state_rec::started))); }
    // A delivery point: the exception runs before the leaf query does.
    void deliver() { h.call(rg_in_dispatch); }
    std::vector<uint32_t> syscall_codes() {
        std::vector<uint32_t> v;
        for (const auto& s : h.syscalls()) v.push_back(s.a0);
        return v;
    }
};

TEST_F(IntrService, FrontEndsCallTheirTableSlot) {
    struct Case {
        uint32_t front, slot, a0, a1;
        uint32_t want_a0, want_a1;
    };
    const Case cases[] = {
        {rg_intr_start_front, intr_service_rec::start, 7, 8, 7, 8},
        {rg_set_callback_front, intr_service_rec::set_callback, 2, kRoutineA, 2, kRoutineA},
        {rg_set_dma_front, intr_service_rec::set_dma_callback, 4, kRoutineA, 4, kRoutineA},
        {rg_set_vsync4_front, intr_service_rec::set_vsync_callback, kRoutineA, 9, 4, kRoutineA},
        {rg_set_vsync_front, intr_service_rec::set_vsync_callback, 6, kRoutineB, 6, kRoutineB},
        {rg_intr_stop_front, intr_service_rec::stop, 1, 2, 1, 2},
        {rg_intr_restart_front, intr_service_rec::restart, 3, 4, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "front end " << std::hex << c.front);
        const uint32_t slot_routine = 0x80191000 + c.slot;
        h.write32(img::intr_service_table + c.slot, slot_routine);
        h.stand_in_value(slot_routine, 0x5A00 + c.slot, "slot");
        h.clear_records();
        EXPECT_EQ(h.call(c.front, {c.a0, c.a1}), 0x5A00 + c.slot);
        expect_calls(h.calls(), {{slot_routine, {c.want_a0, c.want_a1}}});
    }
}

TEST_F(IntrService, QueriesReadTheMaskAndTheDispatchFlag) {
    h.set_irq_mask(0x0485);
    EXPECT_EQ(h.call(rg_get_intr_mask), 0x0485u);
    EXPECT_EQ(h.call(rg_set_intr_mask, {0xFFFF0021}), 0x0485u);
    EXPECT_EQ(h.irq_mask(), 0x0021u);   // the low half of a0, as a halfword
    const auto w = h.writes_in(img::io_intr_mask, img::io_intr_mask + 4);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].width, 2u);
    for (uint32_t flag : {0u, 1u}) {
        h.write16(state(intr_state_rec::in_dispatch), flag);
        EXPECT_EQ(h.call(rg_in_dispatch), flag);
    }
}

TEST_F(IntrService, StartSetsUpTheServiceOnce) {
    h.fill(gv_intr_state, intr_state_rec::words * 4, 0xA5);
    h.write16(gv_intr_state, 0);
    h.set_irq_status(0x000C);
    h.set_irq_mask(0x000D);
    h.set_critical(true);   // as the program's start code runs: interrupts off
    h.write32(img::io_dma_ctrl, 0x0BAD0BAD);
    EXPECT_EQ(start(), gv_intr_state);

    EXPECT_EQ(started(), 1);
    EXPECT_EQ(h.read32(intr_exit_buf), rg_intr_landing);          // ra
    EXPECT_EQ(h.read32(intr_exit_buf + 4), intr_stack_top);       // sp
    EXPECT_EQ(h.read32(intr_exit_buf + 12), gv_intr_state);       // s0
    EXPECT_EQ(h.kernel_custom_exit(), intr_exit_buf);
    EXPECT_EQ(h.read32(img::intr_service_table + intr_service_rec::set_vsync_callback), rg_vblank_set_slot);
    EXPECT_EQ(h.read32(img::intr_service_table + intr_service_rec::set_dma_callback), rg_dma_set_callback);
    EXPECT_EQ(h.io_value(img::io_dma_ctrl), 0x33333333u);
    EXPECT_EQ(h.irq_status(), 0u);                                  // everything acknowledged
    EXPECT_EQ(h.irq_mask(), 0x0009u);                               // sources 0 and 3 only
    EXPECT_EQ(callback(0), rg_vblank_callback);
    EXPECT_EQ(callback(3), rg_dma_callback);
    EXPECT_EQ(enabled(), 0x0009);
    EXPECT_EQ(h.read16(state(intr_state_rec::saved_mask)), 0u);   // the state was cleared
    EXPECT_EQ(h.read32(state(intr_state_rec::stack)), 0u);
    EXPECT_EQ(kernel->a72_calls, 1u);
    EXPECT_EQ(syscall_codes(), (std::vector<uint32_t>{2}));
    EXPECT_FALSE(h.critical());

    // Running already: 0, and nothing at all happens.
    h.clear_records();
    EXPECT_EQ(start(), 0u);
    EXPECT_TRUE(h.writes_in(0x80100000, 0x80180000).empty());
    EXPECT_TRUE(h.writes_in(kIoBase, kIoEnd).empty());
    EXPECT_TRUE(h.syscalls().empty());
    EXPECT_EQ(h.calls().size(), 0u);
}

TEST_F(IntrService, SetCallbackChangesEntryBitsAndTellsTheKernel) {
    struct Case {
        const char* what;
        uint32_t source;
        uint32_t before;          // the entry's routine before
        uint32_t routine;
        bool running;
        uint32_t result;
        uint32_t entry_after;
        bool bit_after;           // enabled and mask bit of the source
        std::vector<uint32_t> b5b;
        std::vector<std::pair<uint32_t, uint32_t>> c0a;
        bool touches_mask;
    };
    const std::vector<Case> cases = {
        {"source 0 installed", 0, 0, kRoutineA, true, 0, kRoutineA, true, {0}, {{3, 0}}, true},
        {"source 0 removed", 0, kRoutineA, 0, true, kRoutineA, 0, false, {1}, {{3, 1}}, true},
        {"source 2 installed", 2, 0, kRoutineA, true, 0, kRoutineA, true, {}, {}, true},
        {"source 2 removed", 2, kRoutineA, 0, true, kRoutineA, 0, false, {}, {}, true},
        {"source 2 replaced", 2, kRoutineA, kRoutineB, true, kRoutineA, kRoutineB, true, {}, {}, true},
        {"source 4: counter 0", 4, 0, kRoutineA, true, 0, kRoutineA, true, {}, {{0, 0}}, true},
        {"source 5: counter 1", 5, 0, kRoutineA, true, 0, kRoutineA, true, {}, {{1, 0}}, true},
        {"source 6 removed: counter 2", 6, kRoutineA, 0, true, kRoutineA, 0, false, {}, {{2, 1}}, true},
        {"source 10, the last", 10, 0, kRoutineA, true, 0, kRoutineA, true, {}, {}, true},
        {"the routine it has", 2, kRoutineA, kRoutineA, true, kRoutineA, kRoutineA, true, {}, {}, false},
        {"stopped", 2, kRoutineA, kRoutineB, false, kRoutineA, kRoutineA, true, {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint32_t bit = 1u << c.source;
        h.write32(state(intr_state_rec::callbacks) + 4 * c.source, c.before);
        h.write16(state(intr_state_rec::enabled), c.before ? 0x0100 | bit : 0x0100);
        h.write16(state(intr_state_rec::started), c.running ? 1 : 0);
        h.set_irq_mask(c.before ? 0x0100 | bit : 0x0100);
        const size_t b5b = kernel->b5b_flags.size();
        h.clear_records();
        EXPECT_EQ(set_callback(c.source, c.routine), c.result);
        EXPECT_EQ(callback(c.source), c.entry_after);
        EXPECT_EQ(enabled(), c.bit_after ? 0x0100 | bit : 0x0100);
        EXPECT_EQ(h.irq_mask(), c.bit_after ? 0x0100 | bit : 0x0100u);
        EXPECT_EQ(std::vector<uint32_t>(kernel->b5b_flags.begin() + static_cast<std::ptrdiff_t>(b5b),
                                        kernel->b5b_flags.end()),
                  c.b5b);
        std::vector<std::pair<uint32_t, uint32_t>> c0a;
        for (const CallRecord& k : h.calls_to(rg_bios_c0a)) c0a.emplace_back(k.a[0], k.a[1]);
        EXPECT_EQ(c0a, c.c0a);
        // The mask is cleared while the entry changes, then written back.
        const auto mask_writes = h.writes_in(img::io_intr_mask, img::io_intr_mask + 4);
        EXPECT_EQ(mask_writes.size(), c.touches_mask ? 2u : 0u);
        if (c.touches_mask && mask_writes.size() == 2) {
            EXPECT_EQ(mask_writes[0].value, 0u);
        }
    }
}

// A source above 10 has no entry: nothing changes, the answer is 0.
TEST_F(IntrService, SetCallbackRefusesSourcesPastTen) {
    h.write16(state(intr_state_rec::started), 1);
    h.set_irq_mask(0x0005);
    for (uint32_t source : {11u, 15u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(source);
        h.clear_records();
        EXPECT_EQ(set_callback(source, kRoutineA), 0u);
        EXPECT_TRUE(h.writes_in(0x80100000, 0x80180000).empty());
        EXPECT_TRUE(h.writes_in(kIoBase, kIoEnd).empty());
        EXPECT_EQ(h.calls().size(), 0u);
        EXPECT_EQ(h.irq_mask(), 0x0005u);
    }
}

class Dispatcher : public IntrService {
protected:
    void SetUp() override {
        IntrService::SetUp();
        ASSERT_EQ(start(), gv_intr_state);
        callback_at(kRoutineA);
        callback_at(kRoutineB);
        h.clear_records();
    }
};

TEST_F(Dispatcher, ServesPendingSourcesInOrderEachAcknowledgedBeforeItsCallback) {
    set_callback(0, kRoutineA);
    set_callback(3, kRoutineB);
    set_callback(2, kRoutineA);
    h.set_irq_mask(0x000D);
    h.set_irq_status(0x0009 | 0x0002);   // 0 and 3 pending; 1 pending but masked
    h.clear_records();
    deliver();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].routine, kRoutineA);
    EXPECT_EQ(seen[0].status, 0x000Au);   // source 0 acknowledged, 3 still pending
    EXPECT_EQ(seen[1].routine, kRoutineB);
    EXPECT_EQ(seen[1].status, 0x0002u);
    EXPECT_EQ(h.irq_status(), 0x0002u);   // the masked source is left alone
    EXPECT_EQ(h.exceptions(), 1u);
    EXPECT_FALSE(h.in_exception());
    EXPECT_EQ(h.read16(state(intr_state_rec::in_dispatch)), 0u);
    // Each acknowledgement writes the complement of the source's bit, as a halfword.
    std::vector<uint32_t> acks;
    for (const auto& w : h.writes_in(img::io_intr_status, img::io_intr_status + 4)) acks.push_back(w.value);
    EXPECT_EQ(acks, (std::vector<uint32_t>{0xFFFE, 0xFFF7}));
}

TEST_F(Dispatcher, ASourceRaisedByACallbackIsServedInTheNextPass) {
    set_callback(3, kRoutineB);
    h.stand_in(kRoutineA, [this](Host& host) {
        seen.push_back(Seen{kRoutineA, host.irq_status()});
        host.raise_irq(3);
    });
    set_callback(2, kRoutineA);
    h.set_irq_mask(0x000C);
    h.set_irq_status(0x0004);
    deliver();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].routine, kRoutineA);
    EXPECT_EQ(seen[1].routine, kRoutineB);
    EXPECT_EQ(h.exceptions(), 1u);
}

TEST_F(Dispatcher, TheCustomExitRunsOnTheDispatchersStackAndResumesTheInterruptedCode) {
    set_callback(2, kRoutineA);
    h.set_irq_mask(0x0004);
    h.set_irq_status(0x0004);
    h.stand_in(kRoutineA, [this](Host& host) {
        seen.push_back(Seen{kRoutineA, host.reg(reg::sp)});
        EXPECT_EQ(host.read16(state(intr_state_rec::in_dispatch)), 1u);
    });
    h.start(rg_in_dispatch);
    h.set_reg(reg::s3, 0x1234);
    h.set_reg(reg::t5, 0x5678);
    h.run();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_LT(seen[0].status, intr_stack_top);                      // the callback's sp
    EXPECT_GT(seen[0].status, state(intr_state_rec::stack));
    EXPECT_EQ(h.reg(reg::s3), 0x1234u);
    EXPECT_EQ(h.reg(reg::t5), 0x5678u);
    EXPECT_EQ(h.reg(reg::v0), 0u);                                   // the query's own answer
}

TEST_F(Dispatcher, UnservedSourceIsReportedOnThe2050thRunAndAllIsAcknowledged) {
    h.log_writes(false);
    h.set_irq_mask(0x0004 | h.irq_mask());
    h.set_irq_status(0x0004);   // unmasked, no callback
    deliver();
    EXPECT_EQ(h.exceptions(), 2050u);
    const auto prints = print_calls();
    ASSERT_EQ(prints.size(), 1u);
    EXPECT_EQ(prints[0].format, txt_intr_unserved);
    EXPECT_EQ(prints[0].a1, 0x0004u);
    EXPECT_EQ(prints[0].a2, 0x000Du);
    EXPECT_EQ(h.read32(gv_intr_unserved), 0u);
    EXPECT_EQ(h.irq_status(), 0u);
}

TEST_F(Dispatcher, ARunWithNothingUnservedRestartsTheCount) {
    set_callback(2, kRoutineA);
    h.set_irq_mask(0x0004);
    struct Case {
        uint32_t count_before, status;
        uint32_t count_after;
    };
    const Case cases[] = {
        {5, 0x0004, 0},         // served: nothing left
        {2048, 0x0004, 0},
    };
    for (const Case& c : cases) {
        h.write32(gv_intr_unserved, c.count_before);
        h.set_irq_status(c.status);
        deliver();
        EXPECT_EQ(h.read32(gv_intr_unserved), c.count_after);
    }
    EXPECT_TRUE(print_calls().empty());
}

TEST_F(Dispatcher, StoppedStateReportsTheStatusAndAcknowledgesNothing) {
    set_callback(2, kRoutineA);
    h.set_irq_mask(0x0004);
    h.write16(state(intr_state_rec::started), 0);
    // The report's print stands in for what ends the exception source here.
    h.stand_in(rg_print, [this](Host& host) {
        prints.push_back(Print{host.arg(0), host.arg(1), host.arg(2)});
        host.set_irq_mask(0);
    });
    h.set_irq_status(0x0004);
    deliver();
    ASSERT_EQ(prints.size(), 1u);
    EXPECT_EQ(prints[0].format, txt_intr_not_started);
    EXPECT_EQ(prints[0].a1, 0x0004u);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(h.irq_status(), 0x0004u);
    EXPECT_TRUE(h.writes_in(img::io_intr_status, img::io_intr_status + 4).empty());
}

TEST_F(Dispatcher, StopThenRestartKeepsCallbacksMaskAndDmaControl) {
    set_callback(2, kRoutineA);
    const uint32_t mask = h.irq_mask();
    h.write32(img::io_dma_ctrl, 0x3333BBBB);
    h.set_irq_status(0x0001);
    h.set_critical(true);   // nothing delivered before the stop
    h.clear_records();
    EXPECT_EQ(h.call(rg_intr_stop), gv_intr_state);
    EXPECT_EQ(started(), 0);
    EXPECT_EQ(h.read16(state(intr_state_rec::saved_mask)), mask);
    EXPECT_EQ(h.read32(state(intr_state_rec::saved_dma_ctrl)), 0x3333BBBBu);
    EXPECT_EQ(h.irq_mask(), 0u);
    EXPECT_EQ(h.irq_status(), 0u);
    EXPECT_EQ(h.io_value(img::io_dma_ctrl), 0x33333333u);
    EXPECT_EQ(h.kernel_custom_exit(), 0u);
    EXPECT_EQ(syscall_codes(), (std::vector<uint32_t>{1}));
    EXPECT_TRUE(h.critical());
    EXPECT_EQ(h.call(rg_intr_stop), 0u);
    EXPECT_EQ(set_callback(2, kRoutineB), kRoutineA);   // stopped: kept as it is
    EXPECT_EQ(callback(2), kRoutineA);

    h.clear_records();
    EXPECT_EQ(h.call(rg_intr_restart), gv_intr_state);
    EXPECT_EQ(started(), 1);
    EXPECT_EQ(h.irq_mask(), mask);
    EXPECT_EQ(h.io_value(img::io_dma_ctrl), 0x3333BBBBu);
    EXPECT_EQ(h.kernel_custom_exit(), intr_exit_buf);
    EXPECT_EQ(syscall_codes(), (std::vector<uint32_t>{2}));
    EXPECT_EQ(callback(2), kRoutineA);
    EXPECT_EQ(h.call(rg_intr_restart), 0u);

    // A source of the kept callbacks is served again.
    h.set_irq_status(0x0004);
    deliver();
    ASSERT_EQ(seen.size(), 1u);

    // Stop, then start: every callback registered before is dropped.
    h.call(rg_intr_stop);
    EXPECT_EQ(start(), gv_intr_state);
    EXPECT_EQ(callback(2), 0u);
    EXPECT_EQ(enabled(), 0x0009);
}

// The start's second export: its tail from 0x80120C30 as the context save returns (v0 = 0)
// or as the kernel's custom exit lands (v0 not 0: the dispatcher first).
TEST_F(IntrService, LandingEntryCallsTheDispatcherOnlyForTheCustomExit) {
    for (uint32_t v0 : {0u, 1u}) {
        SCOPED_TRACE(v0);
        h.stand_in_value(rg_intr_dispatch, 0, "dispatcher");
        h.write16(gv_intr_state, 0);
        h.clear_records();
        h.start(rg_intr_landing);
        h.set_reg(reg::v0, v0);
        h.set_reg(reg::s0, gv_intr_state);
        h.set_reg(reg::sp, h.reg(reg::sp) - 24);            // the start's frame
        h.write32(h.reg(reg::sp) + 20, kReturnSentinel);
        h.write32(h.reg(reg::sp) + 16, 0x77);
        h.run();
        EXPECT_EQ(h.reg(reg::v0), gv_intr_state);
        EXPECT_EQ(h.reg(reg::s0), 0x77u);
        std::vector<uint32_t> want;
        if (v0 != 0) want.push_back(rg_intr_dispatch);
        for (uint32_t pc : {rg_bios_set_custom_exit, rg_vblank_start, rg_dma_start, rg_bios_a72, rg_exit_critical}) {
            want.push_back(pc);
        }
        std::vector<uint32_t> got;
        for (const CallRecord& c : h.calls()) {
            if (c.pc == rg_intr_dispatch) {
                EXPECT_EQ(c.ra, 0x80120C40u);
            }
            if (std::find(want.begin(), want.end(), c.pc) != want.end()) got.push_back(c.pc);
        }
        EXPECT_EQ(got, want);
        EXPECT_EQ(h.read32(intr_exit_buf + 4), intr_stack_top);
        EXPECT_EQ(started(), 1);
        h.remove_stand_in(rg_intr_dispatch);
    }
}

TEST_F(IntrService, StartBodyAcceptsItsTailOnly) {
    for (uint32_t pc : {0x80120C38u, 0x80120C40u, 0x80120C58u, 0x80120C64u, 0x80120C74u, 0x80120C84u, 0x80120C8Cu,
                        0x80120C90u}) {
        expect_body_entry(rg_intr_landing, pc, true);
    }
    for (uint32_t pc : {rg_intr_start, 0x80120BECu, 0x80120C28u, 0x80120C34u}) expect_body_entry(rg_intr_landing, pc, false);
}

TEST_F(IntrService, CriticalSectionCallsAreOneSystemCallEach) {
    h.call(rg_enter_critical);
    EXPECT_TRUE(h.critical());
    h.call(rg_exit_critical);
    EXPECT_FALSE(h.critical());
    EXPECT_EQ(syscall_codes(), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(h.reg(reg::a0), 2u);
    EXPECT_TRUE(h.writes().empty());
}

}  // namespace
