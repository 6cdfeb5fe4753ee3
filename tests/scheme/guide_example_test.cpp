// The example routine of docs/writing-routines.md (draw_rows, 0x80136E80 in test_scheme),
// run through the reference host the way the guide shows.
#include <vector>

#include "host/testing/psxhost_gtest.h"

namespace psxhost {
namespace {

constexpr uint32_t draw_rows = 0x80136E80;
constexpr uint32_t draw_row = 0x80140000;

class SchemeGuideExample : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_TEST_MODULE_DIR "/test_scheme.so");
        h.stand_in_value(draw_row, 0, "draw_row");  // the callee, run by the host
    }

    std::vector<uint32_t> rows_drawn() const {
        std::vector<uint32_t> rows;
        for (const CallRecord& c : h.calls_to(draw_row)) rows.push_back(c.arg(0));
        return rows;
    }
};

TEST_F(SchemeGuideExample, DrawsRowsFromCountDownToOne) {
    h.set_reg(reg::s0, 0x5050);
    h.call(draw_rows, {3});
    EXPECT_EQ(rows_drawn(), (std::vector<uint32_t>{3, 2, 1}));
    EXPECT_EQ(h.reg(reg::s0), 0x5050u) << "s0 is restored from the frame";
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    EXPECT_EQ(h.entries(), (std::vector<uint32_t>{draw_rows})) << "resumes call no trace hook";
}

TEST_F(SchemeGuideExample, DrawsNothingForACountBelowOne) {
    for (const uint32_t count : {0u, 0xFFFFFFFFu}) {
        h.clear_records();
        h.call(draw_rows, {count});
        EXPECT_TRUE(rows_drawn().empty()) << count;
    }
}

}  // namespace
}  // namespace psxhost
