// The exports of the gameplay set-up, the play start, loop A and the quit prompt: every
// return point the host resumes through a wrapper, and the blocks each body accepts.
#include "host/psxhost_gtest.h"
#include "tests/playfield/export_checks.h"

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
    };
    for (const ExportedRoutine& r : routines) expect_exports(*m, r);
}

// A body takes the blocks reachable from its entries; the blocks that only the plain entry
// reaches (the start of each routine, the play start's chase-target loop) are refused.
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(hex8(c.pc));
        expect_body_entry(c.wrapper, c.pc, c.accepted);
    }
}

}  // namespace
}  // namespace psxhost
