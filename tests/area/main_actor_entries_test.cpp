// The main actor's routines as area01 exports them: each routine's plain entry and exactly
// the wrappers of its return points and state blocks, and the bodies refusing their plain
// starts.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "host/testing/psxhost_gtest.h"

using namespace psxhost;

namespace {

struct Routine {
    uint32_t start, end;                 // [start, end)
    std::vector<uint32_t> wrappers;
};

const std::vector<Routine> kRoutines = {
    {0x8013DC04, 0x8013DD40, {0x8013DC34, 0x8013DC40, 0x8013DD10, 0x8013DD1C}},
    {0x8013DD40, 0x8013DD64, {0x8013DD54}},
    {0x8013DD64, 0x8013DF2C, {0x8013DDB0, 0x8013DDBC, 0x8013DE28, 0x8013DE70}},
    {0x8013DF2C, 0x8013E134,
     {0x8013DFF0, 0x8013E018, 0x8013E0A0, 0x8013E0B4, 0x8013E0C0, 0x8013E0C8, 0x8013E0F4, 0x8013E0FC}},
    {0x8013E134, 0x8013E15C, {0x8013E14C}},
    {0x8013E15C, 0x8013E17C, {0x8013E16C}},
    {0x8013E17C, 0x8013E1D0, {0x8013E190, 0x8013E1A8, 0x8013E1B0, 0x8013E1B8, 0x8013E1C0}},
    {0x8013E1D0, 0x8013E1F4, {0x8013E1E4}},
    {0x8013E1F4, 0x8013E308, {0x8013E234, 0x8013E260, 0x8013E2A4, 0x8013E2B0, 0x8013E2CC, 0x8013E2F0}},
    {0x8013E308, 0x8013E334, {0x8013E320}},
    {0x8013E334, 0x8013E384, {0x8013E350, 0x8013E364}},
    {0x8013E384, 0x8013E4C4, {0x8013E3C4, 0x8013E404, 0x8013E4A0}},
    {0x8013E4C4, 0x8013E500, {}},
    {0x8013E500, 0x8013E654, {0x8013E590, 0x8013E5C0, 0x8013E5EC, 0x8013E618}},
    {0x8013E654, 0x8013E6A4, {0x8013E694}},
    {0x8013E6A4, 0x8013E7A8, {0x8013E6E0, 0x8013E728, 0x8013E754, 0x8013E768, 0x8013E784, 0x8013E794}},
    {0x8013E7A8, 0x8013E814, {}},
    {0x8013E814, 0x8013E888, {0x8013E828, 0x8013E834, 0x8013E850, 0x8013E860, 0x8013E868, 0x8013E878}},
    {0x8013E888, 0x8013E8EC, {0x8013E8B4}},
    {0x8013E8EC, 0x8013E930, {0x8013E900}},
    {0x8013E930, 0x8013EA4C, {0x8013E9B4, 0x8013E9C8, 0x8013EA0C, 0x8013EA18, 0x8013EA20}},
    {0x8013EA4C, 0x8013F124,
     {0x8013EA7C, 0x8013EA98, 0x8013EAFC, 0x8013EB30, 0x8013EB70, 0x8013EB80, 0x8013EBA4, 0x8013EBB4,
      0x8013EBE8, 0x8013EBF0, 0x8013EC08, 0x8013EC1C, 0x8013EC2C, 0x8013EC34, 0x8013EC3C, 0x8013EC64,
      0x8013EC6C, 0x8013EC74, 0x8013ECA4, 0x8013ECAC, 0x8013ECB8, 0x8013ED04, 0x8013ED50, 0x8013ED94,
      0x8013EDC8, 0x8013EE28, 0x8013EE30, 0x8013EE4C, 0x8013EF1C, 0x8013EF88, 0x8013EF90, 0x8013EF98,
      0x8013EFA4, 0x8013EFB4, 0x8013EFC0, 0x8013EFC8, 0x8013EFD0, 0x8013EFD8, 0x8013EFF0, 0x8013F03C,
      0x8013F044, 0x8013F054, 0x8013F060, 0x8013F068, 0x8013F070, 0x8013F07C, 0x8013F0CC}},
    {0x801401D4, 0x801401F8, {0x801401E8}},
};

class MainActorEntries : public HostTest {
protected:
    void SetUp() override { m = &h.load(PSX_MODULE_DIR "/area01.so"); }
    const Module* m = nullptr;
};

TEST_F(MainActorEntries, EachRoutineExportsItsStartAndItsWrappers) {
    for (const Routine& r : kRoutines) {
        SCOPED_TRACE(testing::Message() << std::hex << r.start);
        EXPECT_NE(std::find(m->plain.begin(), m->plain.end(), r.start), m->plain.end());
        std::vector<uint32_t> inside;
        for (uint32_t w : m->wrappers) {
            if (w >= r.start && w < r.end) inside.push_back(w);
        }
        EXPECT_EQ(inside, r.wrappers);
    }
}

TEST_F(MainActorEntries, BodiesRefuseThePlainStartAndPcsTheyDoNotOwn) {
    struct Case {
        uint32_t wrapper, pc;
        bool accepted;
    };
    const Case cases[] = {
        {0x8013EA7C, 0x8013EA4C, false},   // the main routine's start
        {0x8013EA7C, 0x8013F0CC, true},    // a state block
        {0x8013EA7C, 0x8013F114, true},    // the exit
        {0x8013EA7C, 0x8013F118, false},   // inside a block
        {0x8013E6E0, 0x8013E6A4, false},
        {0x8013E6E0, 0x8013E734, false},   // not reached from the body's entries
        {0x8013DC34, 0x8013DC70, true},
        {0x801401E8, 0x801401D4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.wrapper << " " << c.pc);
        expect_body_entry(c.wrapper, c.pc, c.accepted);
    }
}

}  // namespace
