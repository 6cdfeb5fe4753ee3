// The exports of the gameplay set-up, the play start, loop A, the quit prompt, and loop B with
// its routines: every return point the host resumes through a wrapper, and the blocks each
// body accepts.
#include "host/testing/psxhost_gtest.h"
#include "tests/support/export_checks.h"

namespace psxhost {
namespace {

class LoopExportsTest : public HostTest {
protected:
    const Module* m = nullptr;
    void SetUp() override { m = &h.load(PSX_MODULE_DIR "/playfield.so"); }
};

TEST_F(LoopExportsTest, EveryReturnPointHasItsWrapper) {
    const ExportedRoutine routines[] = {
        {0x801385B8, {}},
        {0x801385F4, {0x8013864C, 0x8013868C, 0x80138754, 0x801387AC, 0x801387C0, 0x801387DC, 0x801387EC}},
        {0x80138860, {0x801388A4, 0x801388AC, 0x801388B4, 0x801388BC, 0x801388C4, 0x801388CC}},
        {0x80138934, {}},
        {0x80138C30, {0x80138C54, 0x80138C5C, 0x80138C64, 0x80138CB0, 0x80138CB8, 0x80138CD4, 0x80138CDC, 0x80138CE4,
                      0x80138CEC, 0x80138CF4, 0x80138D08, 0x80138D10, 0x80138D18, 0x80138D20, 0x80138D28, 0x80138D30,
                      0x80138D38, 0x80138D40, 0x80138D48, 0x80138DA4, 0x80138DAC, 0x80138DB4, 0x80138DBC, 0x80138DC4,
                      0x80138DEC, 0x80138E10, 0x80138E18, 0x80138E20, 0x80138E28, 0x80138E48, 0x80138E60, 0x80138E78,
                      0x80138E80, 0x80138E90, 0x80138E98, 0x80138EC0, 0x80138EE8, 0x80138F10, 0x80138F18, 0x80138F28,
                      0x80138F30, 0x80138F60, 0x80138F88, 0x80138FB0}},
        {0x80138FD4, {}},
        {0x80139098, {0x801390CC, 0x801390D4, 0x80139104, 0x8013912C, 0x80139154, 0x8013915C, 0x8013919C, 0x801391C0,
                      0x801391EC, 0x801391F4, 0x80139224, 0x8013924C, 0x80139278, 0x80139280, 0x801392AC, 0x801392B4,
                      0x801392BC, 0x801392F8, 0x80139304, 0x80139320, 0x80139328, 0x8013934C, 0x80139374, 0x80139388,
                      0x80139390, 0x80139398, 0x801393A0, 0x801393C0, 0x801393E8, 0x801393F0}},
        {0x8013CDB0, {0x8013CDE4, 0x8013CE28, 0x8013CE3C, 0x8013CE5C, 0x8013CE7C, 0x8013CE88, 0x8013CEC8, 0x8013CED8,
                      0x8013CEEC, 0x8013CF00, 0x8013CF08, 0x8013CF4C, 0x8013CF60, 0x8013CF80, 0x8013CFA0, 0x8013CFAC,
                      0x8013CFEC, 0x8013CFFC, 0x8013D010, 0x8013D024}},
        {0x8013D044, {0x8013D0DC, 0x8013D0F0, 0x8013D124, 0x8013D12C, 0x8013D184, 0x8013D1A0, 0x8013D1C8}},
        {0x8013D1F0, {0x8013D26C, 0x8013D284, 0x8013D44C, 0x8013D468, 0x8013D484, 0x8013D4A0, 0x8013D4BC, 0x8013D4F8}},
        {0x8013D528, {}},
        {0x8013D578, {0x8013D638, 0x8013D658, 0x8013D674, 0x8013D684, 0x8013D6B0, 0x8013D6C0, 0x8013D6D0, 0x8013D6DC,
                      0x8013D6EC, 0x8013D6FC, 0x8013D70C, 0x8013D71C, 0x8013D728, 0x8013D764, 0x8013D788, 0x8013D7E0,
                      0x8013D804, 0x8013D838}},
        {0x8013D8B8, {}},
        {0x8013D910, {0x8013DAA0, 0x8013DAB8}},
        {0x8013DB7C, {0x8013DBA4, 0x8013DBAC, 0x8013DBB4, 0x8013DBBC, 0x8013DBC4, 0x8013DBCC, 0x8013DC18, 0x8013DC20,
                      0x8013DC38, 0x8013DC40, 0x8013DC48, 0x8013DC50, 0x8013DC7C, 0x8013DC84, 0x8013DC8C, 0x8013DC94,
                      0x8013DCC8, 0x8013DCE4, 0x8013DCF4, 0x8013DCFC, 0x8013DD04, 0x8013DD0C, 0x8013DD14, 0x8013DD30,
                      0x8013DD44, 0x8013DD60, 0x8013DD94, 0x8013DD9C, 0x8013DDA4, 0x8013DDAC, 0x8013DDB4, 0x8013DDDC,
                      0x8013DE04, 0x8013DE2C, 0x8013DE34, 0x8013DE44, 0x8013DE4C, 0x8013DE54, 0x8013DE84, 0x8013DEAC,
                      0x8013DED4}},
        {0x8013E700, {}},
        {0x8013E874, {}},
        {0x8013E8D0, {}},
    };
    for (const ExportedRoutine& r : routines) expect_exports(*m, r);
}

// A body takes the blocks reachable from its entries; the blocks that only the plain entry
// reaches (the start of each routine, the play start's chase-target loop, the demonstration
// input's row entries, the line-up's case blocks and label block) are refused.
TEST_F(LoopExportsTest, BodiesTakeOnlyTheBlocksAfterTheirEntries) {
    const struct {
        uint32_t wrapper, pc;
        bool accepted;
    } cases[] = {
        {0x8013864C, 0x801385F4, false}, {0x8013864C, 0x80138634, true},  {0x801387EC, 0x80138810, true},
        {0x801388A4, 0x80138860, false}, {0x801388A4, 0x8013888C, false}, {0x801388A4, 0x8013889C, false},
        {0x801388A4, 0x801388E4, true},  {0x80138C54, 0x80138C30, false}, {0x80138C54, 0x80138CCC, true},
        {0x80138C54, 0x80138E58, true},  {0x801390CC, 0x80139098, false}, {0x801390CC, 0x80139410, true},
        {0x801390CC, 0x801392A4, true},
        {0x8013CDE4, 0x8013CDB0, false}, {0x8013CDE4, 0x8013CDDC, false}, {0x8013CDE4, 0x8013CF20, true},
        {0x8013D0DC, 0x8013D044, false}, {0x8013D0DC, 0x8013D0D0, false}, {0x8013D0DC, 0x8013D0FC, false},
        {0x8013D0DC, 0x8013D1B0, true},  {0x8013D26C, 0x8013D23C, false}, {0x8013D26C, 0x8013D258, true},
        {0x8013D26C, 0x8013D3A8, true},  {0x8013D638, 0x8013D578, false}, {0x8013D638, 0x8013D5F0, false},
        {0x8013D638, 0x8013D6B8, false}, {0x8013D638, 0x8013D714, false}, {0x8013D638, 0x8013D68C, true},
        {0x8013D638, 0x8013D88C, true},  {0x8013DAA0, 0x8013D910, false}, {0x8013DAA0, 0x8013D9BC, false},
        {0x8013DAA0, 0x8013DA58, false}, {0x8013DAA0, 0x8013D950, true},  {0x8013DAA0, 0x8013DACC, true},
        {0x8013DBA4, 0x8013DB7C, false}, {0x8013DBA4, 0x8013DCB0, true},  {0x8013DBA4, 0x8013DE3C, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(hex8(c.pc));
        expect_body_entry(c.wrapper, c.pc, c.accepted);
    }
}

}  // namespace
}  // namespace psxhost
