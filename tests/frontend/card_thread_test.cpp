// The worker-thread body 0x8013D688 of the first card loop, run from the frontend module in
// the reference host. Its page cases (untranslated guest code from 0x8013D6EC) stand in
// here: the table fe_card_thread_tab is laid out with one case address per page, and each
// case records the registers it was entered with, and the test's run ends there.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "guest/frontend/records.h"
#include "guest/frontend/card_requests.h"
#include "guest/records.h"
#include "host/testing/psxhost_gtest.h"

namespace {

using namespace psxhost;

constexpr uint32_t body = fe_card_thread_body;
constexpr uint32_t case_addr(uint32_t k) { return 0x8013D6EC + 8 * k; }

// What a page case saw.
struct CaseEntry {
    uint32_t index;
    uint32_t s0, s1, s2, s3, v0, v1, sp;
    uint64_t vblank;
};

class CardThread : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/frontend.so");
        for (uint32_t k = 0; k < fe_card_thread_pages; ++k) {
            h.write32(fe_card_thread_tab + 4 * k, case_addr(k));
            h.stand_in(case_addr(k), [this, k](Host& host) {
                entered_.push_back(CaseEntry{k, host.reg(reg::s0), host.reg(reg::s1), host.reg(reg::s2),
                                             host.reg(reg::s3), host.reg(reg::v0), host.reg(reg::v1),
                                             host.reg(reg::sp), host.vblanks()});
                host.end_run();
            }, "page case " + std::to_string(k));
        }
    }

    psxhost::Recorded<CaseEntry> entered_{"the card thread's cases entered"};
};

TEST_F(CardThread, JumpsToThePageCaseWithItsRegistersSet) {
    for (uint16_t page : {14, 15, 30, 47, 48}) {
        SCOPED_TRACE(page);
        entered_.clear();
        h.write16(fe_card_page, page);
        for (unsigned r : {reg::s0, reg::s1, reg::s2, reg::s3}) h.set_reg(r, 0xC0DE0000u + r);
        h.call(body);
        ASSERT_EQ(entered_.size(), 1u);
        const CaseEntry& e = entered_[0];
        const uint32_t k = page - fe_card_thread_first_page;
        EXPECT_EQ(e.index, k);
        EXPECT_EQ(e.s0, 13u);
        EXPECT_EQ(e.s1, gv_card_status);
        EXPECT_EQ(e.s2, fe_card_thread_tab);
        EXPECT_EQ(e.s3, 0x80140000u);
        EXPECT_EQ(e.v1, k);
        EXPECT_EQ(e.v0, case_addr(k));
        // The 40-byte frame stays; it holds the thread's first s0..s3 and ra.
        EXPECT_EQ(e.sp, kDefaultStackTop - 40);
        EXPECT_EQ(h.read32(e.sp + 16), 0xC0DE0000u + reg::s0);
        EXPECT_EQ(h.read32(e.sp + 20), 0xC0DE0000u + reg::s1);
        EXPECT_EQ(h.read32(e.sp + 24), 0xC0DE0000u + reg::s2);
        EXPECT_EQ(h.read32(e.sp + 28), 0xC0DE0000u + reg::s3);
        EXPECT_EQ(h.read32(e.sp + 32), kReturnSentinel);
        EXPECT_TRUE(h.calls().empty()) << "a jump to the case, no guest call";
    }
}

// A page the thread does not serve keeps it in its wait loop, re-reading the page word on
// every pass and reading no table word, until the page changes (here at the second
// vertical blank, while the loop was stopped by the time slice).
TEST_F(CardThread, WaitsWhileThePageIsNotServed) {
    h.set_cycles_per_vblank(3000);
    for (uint16_t page : {49, 13, 0, 0xFFFF, 0x8000 + 20}) {
        SCOPED_TRACE(page);
        entered_.clear();
        h.write16(fe_card_page, page);
        const uint64_t start = h.vblanks();
        h.on_vblank([this, start] {
            if (h.vblanks() == start + 2) h.write16(fe_card_page, 20);
        });
        h.clear_records();
        h.log_slots(true);
        h.call(body);
        h.log_slots(false);
        ASSERT_EQ(entered_.size(), 1u);
        EXPECT_EQ(entered_[0].index, 6u);
        EXPECT_EQ(entered_[0].vblank, start + 2);
        uint32_t page_reads = 0, table_reads = 0;
        for (const SlotCall& s : h.slot_log()) {
            const std::string name = s.name;
            if (name == "load16" && s.args[0] == fe_card_page) ++page_reads;
            if (name == "load32" && s.args[0] >= fe_card_thread_tab && s.args[0] < fe_card_thread_tab + 4 * 35) {
                ++table_reads;
                EXPECT_EQ(s.args[0], fe_card_thread_tab + 4 * 6);
            }
        }
        EXPECT_GT(page_reads, 100u);
        EXPECT_EQ(table_reads, 1u);
    }
}

// Entered again at the wait-loop head the body relies on s3 alone; at the table jump on
// v0 (the byte offset) and s2.
TEST_F(CardThread, ResumesAtTheLoopHeadAndAtTheTableJump) {
    h.write16(fe_card_page, 33);
    h.set_reg(reg::s2, fe_card_thread_tab);
    h.set_reg(reg::s3, 0x80140000);
    h.call(0x8013D6B8);
    ASSERT_EQ(entered_.size(), 1u);
    EXPECT_EQ(entered_[0].index, 19u);
    EXPECT_EQ(entered_[0].sp, kDefaultStackTop) << "no frame is opened";

    entered_.clear();
    h.set_reg(reg::v0, 4 * 9);
    h.call(0x8013D6D8);
    ASSERT_EQ(entered_.size(), 1u);
    EXPECT_EQ(entered_[0].index, 9u);
    EXPECT_TRUE(h.entries().empty()) << "resuming a block is no routine entry";
}

}  // namespace
