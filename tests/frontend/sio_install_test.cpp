// Installing and removing the serial driver (0x80141B90, 0x80141C00), the chain append
// 0x80141C40 and the fast byte handler's hook removal 0x80145374 / test 0x80145400, run
// from the frontend module in the reference host with its interrupt chains.
#include <gtest/gtest.h>

#include <vector>

#include "sio_fixture.h"

namespace {

using namespace sio_test;

constexpr uint32_t rec_a = 0x80100300, rec_b = 0x80100310;
constexpr uint32_t hook_site = 0x80100400;

class SioInstall : public DriverTest {
protected:
    uint32_t head(uint32_t p) { return h.read32(h.read32(bios_kernel_dir) + 8 * p); }
    std::vector<uint32_t> chain(uint32_t p) {
        std::vector<uint32_t> v;
        for (uint32_t r = head(p); r != 0 && v.size() < 8; r = h.read32(r)) v.push_back(r);
        return v;
    }
};

TEST_F(SioInstall, InstallAppendsTheTickRecordAndUnmasksBit0) {
    struct Case {
        std::vector<uint32_t> before;
    };
    for (const Case& c : {Case{{}}, Case{{rec_a}}, Case{{rec_a, rec_b}}}) {
        SCOPED_TRACE(c.before.size());
        h.write32(h.read32(bios_kernel_dir) + 16, 0);
        for (size_t i = 0; i < c.before.size(); ++i) {
            h.write32(c.before[i], i + 1 < c.before.size() ? c.before[i + 1] : 0);
        }
        if (!c.before.empty()) h.write32(h.read32(bios_kernel_dir) + 16, c.before[0]);
        h.write32(sio_tick_rec, 0x5555);
        h.set_irq_status(0x85);
        h.set_irq_mask(0x0C);
        h.clear_records();
        for (int twice = 0; twice < 2; ++twice) h.call(fe_serial_install);
        std::vector<uint32_t> want = c.before;
        want.push_back(sio_tick_rec);
        EXPECT_EQ(chain(2), want) << "last, and once however often installed";
        EXPECT_EQ(h.read32(sio_tick_rec), 0u);
        EXPECT_EQ(h.irq_status(), 0x84u) << "bit 0 acknowledged, the others pending";
        EXPECT_EQ(h.irq_mask(), 0x0Du);
        std::vector<uint32_t> calls;
        for (const CallRecord& r : h.calls()) calls.push_back(r.pc);
        const std::vector<uint32_t> once = {res_enter_critical, res_remove_int_handler, sio_append_handler,
                                            res_set_counter_switch, res_exit_critical};
        std::vector<uint32_t> all = once;
        all.insert(all.end(), once.begin(), once.end());
        EXPECT_EQ(calls, all);
        const CallRecord sw = h.calls_to(res_set_counter_switch).at(0);
        EXPECT_EQ(sw.a[0], 3u);
        EXPECT_EQ(sw.a[1], 0u);
        EXPECT_EQ(h.calls_to(sio_append_handler).at(0).a[0], 2u);
        EXPECT_EQ(h.calls_to(sio_append_handler).at(0).a[1], sio_tick_rec);
        EXPECT_EQ(h.writes_in(kIrqStatus, kIrqStatus + 4).at(0).value, 0xFFFFFFFEu);
        EXPECT_FALSE(h.critical());
    }
}

// The hook removal: the site is tested only when set; a site holding all four words of
// sio_hook_code gets the three pass-on words and a cache flush; a partial match is left.
TEST_F(SioInstall, RemovalTakesTheHookOutOnlyWhereItIsWhole) {
    struct Case {
        const char* name;
        uint32_t site;
        int matching;       // leading words of sio_hook_code at the site
        bool written;
    };
    const std::vector<Case> cases = {
        {"no hook", 0, 4, false},
        {"first three words only", hook_site, 3, false},
        {"first word differs", hook_site, 0, false},
        {"whole hook", hook_site, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        install_driver();
        for (uint32_t k = 0; k < 4; ++k) h.write32(hook_site + 4 * k, static_cast<int>(k) < c.matching ? kHookCode[k] : 0x1111);
        h.write32(sio_pass_on_code, 0xA0);
        h.write32(sio_pass_on_code + 4, 0xA4);
        h.write32(sio_pass_on_code + 8, 0xA8);
        h.write32(sio_hook_site, c.site);
        h.clear_records();
        h.call(fe_serial_remove);
        EXPECT_TRUE(chain(2).empty());
        EXPECT_EQ(h.calls_to(sio_hook_test).size(), c.site != 0 ? 1u : 0u);
        EXPECT_EQ(h.calls_to(res_flush_cache).size(), c.written ? 1u : 0u);
        const auto site = h.writes_in(hook_site, hook_site + 16);
        ASSERT_EQ(site.size(), c.written ? 3u : 0u);
        if (c.written) {
            EXPECT_EQ(h.read32(hook_site), 0xA0u);
            EXPECT_EQ(h.read32(hook_site + 4), 0xA4u);
            EXPECT_EQ(h.read32(hook_site + 8), 0xA8u);
            EXPECT_EQ(h.read32(hook_site + 12), kHookCode[3]) << "the fourth word stays";
            EXPECT_LT(site.back().seq, h.calls_to(res_flush_cache).at(0).seq);
            // A second removal tests the site again and finds no hook.
            h.clear_records();
            h.call(fe_serial_remove);
            EXPECT_EQ(h.calls_to(sio_hook_test).size(), 1u);
            EXPECT_TRUE(h.writes_in(hook_site, hook_site + 16).empty());
        }
        EXPECT_EQ(h.read32(sio_hook_site), c.site);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        EXPECT_FALSE(h.critical());
    }
}

// Removal leaves the mask, the counter switch and the byte record alone.
TEST_F(SioInstall, RemovalUnlinksOnlyTheTickRecord) {
    install_driver();
    h.call(res_install_int_handler, {1, sio_byte_rec});
    h.clear_records();
    h.call(fe_serial_remove);
    EXPECT_TRUE(chain(2).empty());
    EXPECT_EQ(chain(1), (std::vector<uint32_t>{sio_byte_rec}));
    EXPECT_EQ(h.irq_mask(), 1u);
    EXPECT_TRUE(h.writes_in(kIrqStatus, kIrqStatus + 8).empty());
    EXPECT_EQ(h.call_sequence(), (std::vector<uint32_t>{res_enter_critical, sio_unhook, res_remove_int_handler, res_exit_critical}));
    // Removing what is not installed unlinks nothing.
    h.call(fe_serial_remove);
    EXPECT_EQ(chain(1), (std::vector<uint32_t>{sio_byte_rec}));
}

TEST_F(SioInstall, HookTestComparesFourWordsInOrder) {
    for (int differing = 0; differing <= 4; ++differing) {
        for (uint32_t k = 0; k < 4; ++k) h.write32(hook_site + 4 * k, static_cast<int>(k) == differing ? 0x1111 : kHookCode[k]);
        h.set_reg(reg::v0, hook_site);
        h.start(sio_hook_test);
        h.set_reg(reg::v0, hook_site);
        h.run();
        EXPECT_EQ(h.reg(reg::v0), differing == 4 ? 1u : 0u) << differing;
    }
}

}  // namespace
