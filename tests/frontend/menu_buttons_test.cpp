// The confirm test 0x8013A400 and the cancel test 0x8013A43C of the front-end menus, run
// from the frontend module in the reference host.
#include <gtest/gtest.h>

#include <vector>

#include "guest/frontend/records.h"
#include "guest/records.h"
#include "host/testing/guest_data.h"
#include "host/testing/psxhost_gtest.h"

namespace {

using namespace psxhost;

constexpr uint32_t confirm_test = 0x8013A400;
constexpr uint32_t cancel_test = 0x8013A43C;

class MenuButtons : public HostTest {
protected:
    void SetUp() override { h.load(PSX_MODULE_DIR "/frontend.so"); }

    void pad(int16_t phase, uint32_t held, uint32_t edge) {
        h.write16(fe_fade_phase, static_cast<uint16_t>(phase));
        GuestRecord(h, gv_input).set32(input_rec::held, held).set32(input_rec::edge, edge);
    }
};

TEST_F(MenuButtons, AnswerANewPressOfTheirMaskWhileTheScreenIsSteady) {
    struct Case {
        const char* what;
        int16_t phase;
        uint32_t held, edge;
        uint32_t confirm, cancel;
    };
    const Case cases[] = {
        {"bit 5 pressed", 1, 0x0020, 0x0020, 1, 0},
        {"bit 6 pressed", 1, 0x0040, 0x0040, 1, 0},
        {"bit 4 pressed", 1, 0x0010, 0x0010, 0, 1},
        {"bit 7 pressed", 1, 0x0080, 0x0080, 0, 1},
        {"one of each mask", 1, 0x0050, 0x0050, 1, 1},
        {"held from an earlier frame", 1, 0x00F0, 0x0000, 0, 0},
        {"edge without held", 1, 0x0000, 0x00F0, 0, 0},
        {"edge of one mask, held of the other", 1, 0x0090, 0x0060, 0, 0},
        {"other buttons only", 1, 0xFF0F, 0xFF0F, 0, 0},
        {"confirm among other buttons", 1, 0xF02F, 0x1020, 1, 0},
        {"fading in", 0, 0x00F0, 0x00F0, 0, 0},
        {"fading out", 2, 0x00F0, 0x00F0, 0, 0},
        {"phase -1", -1, 0x00F0, 0x00F0, 0, 0},
        {"phase 257 (low byte 1)", 257, 0x00F0, 0x00F0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pad(c.phase, c.held, c.edge);
        EXPECT_EQ(h.call(confirm_test), c.confirm);
        EXPECT_EQ(h.call(cancel_test), c.cancel);
    }
}

TEST_F(MenuButtons, ChangeOnlyV0AndV1AndWriteNothing) {
    pad(1, 0x0060, 0x0060);
    for (uint32_t routine : {confirm_test, cancel_test}) {
        SCOPED_TRACE(routine);
        std::vector<uint32_t> before(32);
        for (unsigned r = 1; r < 32; ++r) {
            if (r == reg::sp || r == reg::ra) continue;
            h.set_reg(r, 0x5A5A0000u + r);
        }
        for (unsigned r = 0; r < 32; ++r) before[r] = h.reg(r);
        h.clear_records();
        h.call(routine, {before[reg::a0], before[reg::a1], before[reg::a2], before[reg::a3]});
        for (unsigned r = 0; r < 32; ++r) {
            if (r == reg::v0 || r == reg::v1 || r == reg::sp || r == reg::ra) continue;
            EXPECT_EQ(h.reg(r), before[r]) << "register " << r;
        }
        EXPECT_TRUE(h.writes().empty());
        EXPECT_TRUE(h.calls().empty());
    }
}

}  // namespace
