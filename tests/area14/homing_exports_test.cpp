// The exports of area14's camera, queries, chaser actor and satellites: each routine's plain
// entry and the wrappers of its return points, and the pcs each refuses.
#include <cstdint>
#include <vector>

#include "tests/area14/homing_fixture.h"

using namespace psxhost;
using namespace a14test;

namespace {

const std::vector<ExportedRoutine> kRoutines = {
    {0x8013D000, {}},
    {0x8013D280, {0x8013D298, 0x8013D2AC}},
    {0x8013D2D0, {0x8013D2F4, 0x8013D34C, 0x8013D360}},
    {0x8013D3B4, {0x8013D3D4}},
    {0x8013D3E4, {0x8013D404, 0x8013D410, 0x8013D418, 0x8013D424, 0x8013D42C}},
    {0x8013D43C, {0x8013D474, 0x8013D480, 0x8013D4B4, 0x8013D4C0, 0x8013D4C8}},
    {0x8013D4D8, {0x8013D508, 0x8013D510, 0x8013D528}},
    {0x8013D538, {0x8013D5D4}},
    {0x8013D62C, {0x8013D65C, 0x8013D670}},
    {0x8013D684, {0x8013D6F4, 0x8013D70C}},
    {0x8013D738, {0x8013D768, 0x8013D784, 0x8013D794, 0x8013D7D0, 0x8013D7EC, 0x8013D808, 0x8013D870,
                  0x8013D878, 0x8013D8A8, 0x8013D8C8, 0x8013D8D0, 0x8013D8D8, 0x8013D8E0}},
    {0x8013D8F0, {}},
    {0x8013DA44, {0x8013DA70}},
    {0x8013DA84, {0x8013DAB0}},
    {0x8013DAC8, {0x8013DB04, 0x8013DB20, 0x8013DB2C, 0x8013DC00, 0x8013DC10, 0x8013DC54, 0x8013DC60,
                  0x8013DC68, 0x8013DCA4}},
    {0x8013DCC4, {0x8013DCF0, 0x8013DD3C, 0x8013DD50}},
    {0x8013DD64, {}},
    {0x8013DDAC, {0x8013DE34, 0x8013DE60, 0x8013DECC}},
    {0x8013DF10, {0x8013DF2C}},
    {0x8013DF60, {0x8013DFA0}},
    {0x8013DFF4, {0x8013E01C, 0x8013E024}},
    {0x8013E034, {0x8013E048, 0x8013E088}},
    {0x8013E098, {0x8013E0C8, 0x8013E0E0, 0x8013E178, 0x8013E184}},
    {0x8013E1A4, {0x8013E234}},
    {0x8013E27C, {0x8013E2A4, 0x8013E2AC}},
    {0x8013E310, {}},
    {0x8013E3B8, {0x8013E3F0, 0x8013E3F8, 0x8013E42C, 0x8013E434, 0x8013E43C}},
    {0x8013E44C, {0x8013E484, 0x8013E48C, 0x8013E494, 0x8013E49C, 0x8013E4A8, 0x8013E4B0, 0x8013E4B8,
                  0x8013E4D0}},
    {0x8013E4E0, {0x8013E560, 0x8013E568, 0x8013E574, 0x8013E59C, 0x8013E5CC, 0x8013E5D4, 0x8013E5DC,
                  0x8013E5F8, 0x8013E610, 0x8013E628}},
};

class HomingExports : public HomingTest {};

TEST_F(HomingExports, EachRoutineWithTheWrappersOfItsReturnPoints) {
    size_t wrappers = 0;
    for (const ExportedRoutine& r : kRoutines) {
        expect_exports(*module, r);
        wrappers += r.wrappers.size();
    }
    EXPECT_EQ(wrappers, 90u);   // 37 of the chaser's units and the queries, 53 of the satellites'
}

TEST_F(HomingExports, RefuseWhatTheyDoNotOwn) {
    for (const ExportedRoutine& r : kRoutines) expect_refusals(h, r);
}

// A body refuses the blocks only its plain routine reaches, naming its first wrapper; the
// plain routine resumes there.
TEST_F(HomingExports, BodiesRefuseTheBlocksOnlyThePlainEntryReaches) {
    struct Case {
        uint32_t wrapper, pc, expected;
    };
    const Case cases[] = {
        {0x8013D3D4, 0x8013D3CC, 0x8013D3D4}, {0x8013D528, 0x8013D518, 0x8013D508},
        {0x8013D508, 0x8013D500, 0x8013D508}, {0x8013D5D4, 0x8013D594, 0x8013D5D4},
        {0x8013D5D4, 0x8013D538, 0x8013D5D4}, {0x8013D8E0, 0x8013D760, 0x8013D768},
        {0x8013DA70, 0x8013DA64, 0x8013DA70}, {0x8013DAB0, 0x8013DAA8, 0x8013DAB0},
        {0x8013DECC, 0x8013DDE8, 0x8013DE34}, {0x8013DF2C, 0x8013DF10, 0x8013DF2C},
        {0x8013E234, 0x8013E200, 0x8013E234}, {0x8013E2AC, 0x8013E29C, 0x8013E2A4},
        {0x8013E4D0, 0x8013E4C8, 0x8013E484}, {0x8013E484, 0x8013E474, 0x8013E484},
        {0x8013E628, 0x8013E50C, 0x8013E560}, {0x8013D298, 0x8013D280, 0x8013D298},
    };
    for (const Case& c : cases) expect_refused_entry(h, c.wrapper, c.pc, c.expected);
}

// A wrapper resumes at any block its body holds, not only at its own address.
TEST_F(HomingExports, AWrapperResumesAtAnotherBlockOfItsBody) {
    svc->runtime->otherwise = 0;
    h.set_reg(reg::v0, 2);                                // the status query answered 2
    h.set_reg(reg::s0, 4);
    h.cpu().pc = 0x8013D2A4;                               // the event query's call block
    const uint32_t sp0 = h.reg(reg::sp);
    h.write32(sp0 + 16, 0x1234);
    h.write32(sp0 + 20, 0xFFFF0000);
    h.export_at(0x8013D298)(&h.cpu());
    EXPECT_EQ(h.cpu().pc, res_query_event);
    EXPECT_EQ(h.reg(reg::a0), 0u);
    EXPECT_EQ(h.reg(reg::ra), 0x8013D2ACu);
}

}  // namespace
