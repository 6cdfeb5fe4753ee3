// The GTE library's start-up and its kernel patch in the reference host: the kernel's B 0x56
// table, A 0x44 recorded, the critical sections as system calls, the host GTE.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guest/gte.h"
#include "guest/region/gte.h"
#include "guest/region/system.h"
#include "region_host.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;
namespace img = region_image;

constexpr uint32_t kPatchAt = KernelRecord::b56_code + kernel_patch_offset;   // P

class GteStart : public RegionHost {
protected:
    void SetUp() override {
        RegionHost::SetUp();
        h.cpu().cop0[PSX_COP0_STATUS] = 0x00000401;
    }
    void kernel_holds(const uint32_t (&words)[6]) {
        for (uint32_t k = 0; k < 6; ++k) h.write32(kPatchAt + 4 * k, words[k]);
    }
    std::vector<uint32_t> kernel_words() {
        std::vector<uint32_t> v;
        for (uint32_t k = 0; k < 6; ++k) v.push_back(h.read32(kPatchAt + 4 * k));
        return v;
    }
    std::vector<uint32_t> syscall_codes() {
        std::vector<uint32_t> v;
        for (const auto& s : h.syscalls()) v.push_back(s.a0);
        return v;
    }
    void start() { h.call(rg_gte_start); }
};

TEST_F(GteStart, ExportsTheStartUpWithMainsEntryAndTheKernelPatchAndStub) {
    const Module& m = *h.modules().front();
    expect_exports(m, {rg_gte_start_plain, {rg_gte_start}});
    expect_exports(m, {rg_kernel_patch, {}});
    expect_exports(m, {rg_bios_a44, {}});
    expect_refused_entry(h, rg_gte_start, rg_gte_start_plain, rg_gte_start);
    expect_refused_entry(h, rg_gte_start, rg_gte_start + 4, rg_gte_start);
    expect_refused_entry(h, rg_gte_start_plain, rg_gte_start_plain + 4, rg_gte_start_plain);

    // The body resumes at the kernel patch's return address: the parked ra, then the tail.
    h.write32(gv_gte_start_ra, kReturnSentinel);
    h.cpu().pc = rg_gte_start_resume;
    h.export_at(rg_gte_start)(&h.cpu());
    EXPECT_EQ(h.cpu().pc, kReturnSentinel);
    EXPECT_EQ(h.cpu().gte_ctrl[gte_h], 1000u);
}

// The kernel's six words at P against gv_kernel_patch_old: the new block only when all six
// agree; A 0x44 and the leave call either way, inside one critical section.
TEST_F(GteStart, PatchesTheKernelOnlyWhenItHoldsTheExpectedWords) {
    struct Case {
        const char* what;
        int differs;             // word that differs, -1 none
    };
    const Case cases[] = {{"all equal", -1}, {"first differs", 0}, {"last differs", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        kernel->a44_calls = 0;
        kernel->b56_calls = 0;
        uint32_t words[6];
        for (uint32_t k = 0; k < 6; ++k) words[k] = img::kernel_patch_old[k] ^ (static_cast<int>(k) == c.differs ? 0x100u : 0u);
        kernel_holds(words);
        start();
        const std::vector<uint32_t> before(words, words + 6);
        const std::vector<uint32_t> patched(img::kernel_patch_new, img::kernel_patch_new + 6);
        EXPECT_EQ(kernel_words(), c.differs < 0 ? patched : before);
        EXPECT_EQ(h.writes_in(kPatchAt, kPatchAt + 24).size(), c.differs < 0 ? 6u : 0u);
        EXPECT_EQ(kernel->b56_calls, 1u);
        EXPECT_EQ(kernel->a44_calls, 1u);
        EXPECT_EQ(syscall_codes(), (std::vector<uint32_t>{1, 2}));
        EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{rg_kernel_patch, rg_enter_critical, 0xB0, rg_bios_a44, 0xA0,
                                                            rg_exit_critical}));
        EXPECT_EQ(h.read32(gv_gte_start_ra), kReturnSentinel);
        EXPECT_EQ(h.read32(gv_kernel_patch_ra), rg_gte_start_resume);
    }
}

// The copy goes word by word in increasing order, each after the compare of all six.
TEST_F(GteStart, CopiesTheSixWordsInIncreasingOrderAfterTheCompare) {
    kernel_holds(img::kernel_patch_old);
    start();
    std::vector<uint32_t> order;
    for (const WriteRecord& w : h.writes_in(kPatchAt, kPatchAt + 24)) order.push_back(w.addr - kPatchAt);
    EXPECT_EQ(order, (std::vector<uint32_t>{0, 4, 8, 12, 16, 20}));
    EXPECT_TRUE(h.writes_in(KernelRecord::b56_code, kPatchAt).empty());
    EXPECT_TRUE(h.writes_in(kPatchAt + 24, KernelRecord::b56_code + 64).empty());
}

// A second start-up finds the new words where the old ones were and writes nothing.
TEST_F(GteStart, SecondStartUpLeavesThePatchedKernelAlone) {
    kernel_holds(img::kernel_patch_old);
    start();
    h.clear_records();
    start();
    EXPECT_TRUE(h.writes_in(kPatchAt, kPatchAt + 24).empty());
    EXPECT_EQ(kernel_words(), std::vector<uint32_t>(img::kernel_patch_new, img::kernel_patch_new + 6));
    EXPECT_EQ(kernel->a44_calls, 2u);
}

// Bit 30 set, every other status bit kept; the seven defaults whatever the GTE held.
TEST_F(GteStart, MakesTheGteUsableAndLoadsItsDefaults) {
    for (uint32_t status : {0x00000401u, 0x40000000u, 0xBFFFFFFFu, 0u}) {
        SCOPED_TRACE(testing::Message() << "status " << hex8(status));
        h.cpu().cop0[PSX_COP0_STATUS] = status;
        for (uint32_t reg : {gte_ofx, gte_ofy, gte_h, gte_dqa, gte_dqb, gte_zsf3, gte_zsf4}) h.cpu().gte_ctrl[reg] = 0x1234;
        start();
        EXPECT_EQ(h.cpu().cop0[PSX_COP0_STATUS], status | status_cu2);
        EXPECT_EQ(h.reg(reg::v0), status | status_cu2);
        const uint32_t* c = h.cpu().gte_ctrl;
        EXPECT_EQ(c[gte_zsf3], 341u);
        EXPECT_EQ(c[gte_zsf4], 256u);
        EXPECT_EQ(c[gte_h], 1000u);
        EXPECT_EQ(static_cast<int32_t>(c[gte_dqa]), -4194);
        EXPECT_EQ(c[gte_dqb], 0x01400000u);
        EXPECT_EQ(c[gte_ofx], 0u);
        EXPECT_EQ(c[gte_ofy], 0u);
    }
}

// The block that sets the status register asks for its time slice with the flag 1.
TEST_F(GteStart, StatusBlockAsksForItsSliceWithTheFlag) {
    h.log_slots(true);
    start();
    const std::string log = h.slot_log_text();
    EXPECT_NE(log.find("slice_block(8011C35C,14,1)"), std::string::npos);
    EXPECT_NE(log.find("slice_block(8011C34C,4,0)"), std::string::npos);
}

// From its first address the routine copies hi into t6 first; the rest is the same.
TEST_F(GteStart, PlainEntryCopiesHiThenRunsAsMainsEntry) {
    kernel_holds(img::kernel_patch_old);
    h.cpu().hi = 0xCAFE0001;
    h.set_reg(reg::a1, 0x5555);
    EXPECT_EQ(h.call(rg_gte_start_plain), 0x00000401u | status_cu2);
    EXPECT_EQ(h.reg(reg::t6), 0xCAFE0001u);
    EXPECT_EQ(h.reg(reg::a1), 0x5555u);
    EXPECT_EQ(kernel_words(), std::vector<uint32_t>(img::kernel_patch_new, img::kernel_patch_new + 6));
    EXPECT_EQ(h.cpu().gte_ctrl[gte_h], 1000u);
    EXPECT_EQ(h.read32(gv_gte_start_ra), kReturnSentinel);
}

// The stub reaches A 0x44 with t2 = 0xA0, t1 = 0x44 and the caller's ra.
TEST_F(GteStart, StubCallsKernelA44WithTheCallersReturnAddress) {
    uint32_t seen[3] = {};
    h.bios_stand_in(0xA0, 0x44, [&](Host& host) {
        seen[0] = host.reg(reg::t2);
        seen[1] = host.reg(reg::t1);
        seen[2] = host.reg(reg::ra);
        host.ret(0);
    });
    h.call(rg_bios_a44);
    EXPECT_EQ(seen[0], 0xA0u);
    EXPECT_EQ(seen[1], 0x44u);
    EXPECT_EQ(seen[2], kReturnSentinel);
}

}  // namespace
