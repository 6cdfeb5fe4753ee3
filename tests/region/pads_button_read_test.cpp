// The direct button read (0x80117E3C) and its exit for a port without data (0x80117E84).
#include <gtest/gtest.h>

#include <vector>

#include "pads_fixture.h"

namespace pads_test {
namespace {

class ButtonRead : public PadsHost {};

// A ready port's buttons straight from its receive buffer (whatever the reply's type); any
// other state leaves through 0x80117E84 with 0. The port is a0's bit 0.
TEST_F(ButtonRead, AReadyPortGivesItsButtonsElseZero) {
    struct Case {
        uint32_t a0;
        int16_t state;
        uint16_t pressed;
        uint32_t v0;
    };
    const Case cases[] = {
        {0, 2, 0, 0xFFFF0000},      {0, 2, 0x0001, 0xFFFF0001}, {1, 2, 0x8100, 0xFFFF8100},
        {2, 2, 0x0040, 0xFFFF0040}, {3, 2, 0x0040, 0xFFFF0040}, {0, 1, 0x0040, 0},
        {1, 0, 0x0040, 0},          {3, -2, 0x0040, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "a0 " << c.a0 << " state " << c.state);
        const uint32_t p = c.a0 & 1;
        h.write16(gv_pad_state + 2 * p, static_cast<uint16_t>(c.state));
        h.write16(gv_pad_state + 2 * (1 - p), pad_ready);
        put_reply(p, Reply{0xFF, 0x41, c.pressed});
        put_reply(1 - p, Reply{0, 0x73, 0x0FF0});
        h.clear_records();
        EXPECT_EQ(h.call(rg_pad_read, {c.a0}), c.v0);
        const std::vector<uint32_t> none = {rg_pad_read, rg_pad_read_none}, ready = {rg_pad_read};
        EXPECT_EQ(h.entries(), c.state == pad_ready ? ready : none) << "the guest jump's target entered";
        EXPECT_TRUE(h.writes().empty());
    }
}

}  // namespace
}  // namespace pads_test
