// The input-level test in each instance, each module loaded alone: area05's above 400 and
// above 1600, and area11's copy of the one above 1600. One table of cases around each limit.
#include <cstdint>
#include <string>

#include "guest/area05/spinner.h"
#include "guest/records.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/support/export_checks.h"

using namespace psxhost;

namespace {

struct Instance {
    const char* name;
    const char* module;
    uint32_t code;
    int16_t limit;
};

constexpr uint32_t kLevel1 = gv_input + input_rec::limit_1bc, kLevel2 = kLevel1 + 2;

class LevelTest : public HostTest, public testing::WithParamInterface<Instance> {
protected:
    void SetUp() override { module = &h.load(std::string(PSX_MODULE_DIR) + "/" + GetParam().module + ".so"); }
    const Module* module = nullptr;
};

TEST_P(LevelTest, IsExportedAsAPlainRoutineAlone) {
    expect_wrapper_count(*module, GetParam().code, 0);
}

TEST_P(LevelTest, AnswersOneWhileEitherLevelIsAboveTheLimit) {
    const int limit = GetParam().limit;
    struct Case {
        int first, second;
        uint32_t v0;
    };
    const Case cases[] = {
        {limit, limit, 0},
        {limit + 1, 0, 1},
        {0, limit + 1, 1},
        {limit + 1, limit + 1, 1},
        {-32768, limit + 1, 1},
        {limit + 1, -32768, 1},
        {32767, 0, 1},
        {-1, -1, 0},
        {0, 0, 0},
        {-limit - 1, -limit - 1, 0},   // below minus the limit is not above it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.second);
        h.write16(kLevel1, static_cast<uint16_t>(c.first));
        h.write16(kLevel2, static_cast<uint16_t>(c.second));
        EXPECT_EQ(h.call(GetParam().code), c.v0);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop) << "a leaf without a frame";
    }
}

INSTANTIATE_TEST_SUITE_P(Carriers, LevelTest,
                         testing::Values(Instance{"Area05Above400", "area05", area05::level_above_400, 400},
                                         Instance{"Area05Above1600", "area05", area05::level_above_1600, 1600},
                                         Instance{"Area11Above1600", "area11", area05::area11_level_above_1600, 1600}),
                         [](const testing::TestParamInfo<Instance>& i) { return std::string(i.param.name); });

}  // namespace
