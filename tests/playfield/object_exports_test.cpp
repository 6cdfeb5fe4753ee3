// The exports of the object routines: the plain routines with every return point the host
// resumes through a wrapper, and the blocks each body accepts.
#include "host/testing/psxhost_gtest.h"
#include "tests/support/export_checks.h"

namespace psxhost {
namespace {

class ObjectExportsTest : public HostTest {
protected:
    const Module* m = nullptr;
    void SetUp() override { m = &h.load(PSX_MODULE_DIR "/playfield.so"); }
};

TEST_F(ObjectExportsTest, EveryReturnPointHasItsWrapper) {
    const ExportedRoutine routines[] = {
        {0x8013A2C8, {0x8013A4A4, 0x8013A4DC, 0x8013A508, 0x8013A510}},
        {0x8013A548, {0x8013A60C, 0x8013A644, 0x8013A680, 0x8013A698}},
        {0x8013A6CC, {}},
        {0x8013A8C0, {}},
        {0x8013BC28, {0x8013BCC8, 0x8013BDC4, 0x8013BE24, 0x8013BE40, 0x8013BE48}},
        {0x8013BE5C, {0x8013BF50, 0x8013BF60, 0x8013BF7C, 0x8013C07C, 0x8013C0AC, 0x8013C0C8, 0x8013C0D0}},
        {0x8013C0E4, {0x8013C1D4, 0x8013C1E4, 0x8013C200, 0x8013C300, 0x8013C330, 0x8013C34C, 0x8013C354}},
        {0x8013C368, {0x8013C420, 0x8013C428, 0x8013C43C, 0x8013C448, 0x8013C494, 0x8013C4A8, 0x8013C4BC}},
        {0x8013C4D4, {0x8013C530, 0x8013C544, 0x8013C594, 0x8013C5A4, 0x8013C5D4}},
        {0x8013C5F0, {0x8013C65C, 0x8013C678, 0x8013C730, 0x8013C748, 0x8013C79C, 0x8013C7C8, 0x8013C7DC}},
    };
    for (const ExportedRoutine& r : routines) expect_exports(*m, r);
}

// A body takes the blocks reachable from its entries; the routine's start and the blocks
// that only the plain entry reaches (the object loop's call blocks, the hit step's field
// exit and shot loop, loop B's still pose of the homing flyer) are refused.
TEST_F(ObjectExportsTest, BodiesTakeOnlyTheBlocksAfterTheirEntries) {
    const struct {
        uint32_t wrapper, pc;
        bool accepted;
    } cases[] = {
        {0x8013A60C, 0x8013A548, false}, {0x8013A60C, 0x8013A588, true},  {0x8013A60C, 0x8013A5A4, true},
        {0x8013A60C, 0x8013A5BC, false}, {0x8013A60C, 0x8013A5C4, false}, {0x8013A60C, 0x8013A6A8, true},
        {0x8013A4A4, 0x8013A2C8, false}, {0x8013A4A4, 0x8013A330, false}, {0x8013A4A4, 0x8013A518, false},
        {0x8013A4A4, 0x8013A4F8, true},  {0x8013A4A4, 0x8013A52C, true},
        {0x8013BCC8, 0x8013BC28, false}, {0x8013BCC8, 0x8013BC78, false}, {0x8013BCC8, 0x8013BDA8, true},
        {0x8013BF50, 0x8013BE5C, false}, {0x8013BF50, 0x8013BF10, false}, {0x8013BF50, 0x8013C05C, true},
        {0x8013C1D4, 0x8013C0E4, false}, {0x8013C1D4, 0x8013C2E0, true},  {0x8013C1D4, 0x8013C318, true},
        {0x8013C420, 0x8013C368, false}, {0x8013C420, 0x8013C478, true},
        {0x8013C530, 0x8013C4D4, false}, {0x8013C530, 0x8013C5AC, true},
        {0x8013C65C, 0x8013C5F0, false}, {0x8013C65C, 0x8013C760, false}, {0x8013C65C, 0x8013C780, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(hex8(c.pc));
        expect_body_entry(c.wrapper, c.pc, c.accepted);
    }
}

}  // namespace
}  // namespace psxhost
