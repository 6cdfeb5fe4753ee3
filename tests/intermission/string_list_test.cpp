// The packed-string lookup, one guest source carried by two modules: the front end's at
// 0x80136A88 and the intermission screen's at 0x801361D8, both run over the same table of
// cases in the reference host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/testing/psxhost_gtest.h"

namespace {

using namespace psxhost;

struct Copy {
    const char* module;
    uint32_t code;
};

class StringList : public HostTest, public testing::WithParamInterface<Copy> {};

TEST_P(StringList, ReturnsTheAddressPastTheNthNul) {
    constexpr uint32_t kList = 0x80109000;
    struct Case {
        std::vector<uint8_t> list;
        int32_t n;
        uint32_t offset;
    };
    const std::vector<uint8_t> abc = {'A', 0, 'B', 'C', 0, 'D', 0, 'E'};
    const Case cases[] = {
        {abc, 0, 0},   {abc, 1, 2},  {abc, 2, 5}, {abc, 3, 7},
        {abc, -1, 0},  {abc, static_cast<int32_t>(0x80000000), 0},   // n <= 0: the list itself
        {{0, 0, 0, 'X'}, 1, 1}, {{0, 0, 0, 'X'}, 3, 3},              // empty strings count too
    };
    h.load(GetParam().module);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        h.write_bytes(kList, c.list.data(), c.list.size());
        h.clear_records();
        EXPECT_EQ(h.call(GetParam().code, {kList, static_cast<uint32_t>(c.n)}), kList + c.offset);
        EXPECT_TRUE(h.writes().empty()) << "it only reads";
        for (const CallRecord& r : h.calls()) EXPECT_EQ(r.pc, GetParam().code) << "it calls nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(BothModules, StringList,
                         testing::Values(Copy{PSX_MODULE_DIR "/frontend.so", 0x80136A88},
                                         Copy{PSX_MODULE_DIR "/intermission.so", 0x801361D8}),
                         [](const testing::TestParamInfo<Copy>& i) {
                             return std::string(i.param.code == 0x80136A88 ? "frontend" : "intermission");
                         });

}  // namespace
