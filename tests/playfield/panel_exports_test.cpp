// The exports of the edge indicators, the segment-digit panels, the prompt line, the number
// formatter, the bonus tally and the end-of-game step: every return point the host resumes
// through a wrapper, and the blocks each body accepts.
#include "guest/playfield/routines.h"
#include "host/testing/psxhost_gtest.h"
#include "tests/support/export_checks.h"

namespace psxhost {
namespace {

class PanelExportsTest : public HostTest {
protected:
    const Module* m = nullptr;
    void SetUp() override { m = &h.load(PSX_MODULE_DIR "/playfield.so"); }
};

TEST_F(PanelExportsTest, EveryReturnPointHasItsWrapper) {
    const ExportedRoutine routines[] = {
        {edge_warnings, {}},
        {segment_digit, {}},
        {time_panel, {0x8013CC84, 0x8013CCA4, 0x8013CCB8, 0x8013CD0C, 0x8013CD2C}},
        {prompt_line, {0x8013DB10, 0x8013DB2C, 0x8013DB48, 0x8013DB58, 0x8013DB68}},
        {format_number, {}},
        {restart_tally, {}},
        {bonus_tally, {0x8013E098, 0x8013E0B4, 0x8013E0D0, 0x8013E1D4, 0x8013E1E0, 0x8013E1F0, 0x8013E1FC, 0x8013E21C,
                       0x8013E238, 0x8013E240, 0x8013E24C, 0x8013E268, 0x8013E284, 0x8013E29C, 0x8013E2B4, 0x8013E2CC,
                       0x8013E2E4, 0x8013E398, 0x8013E3B4, 0x8013E3BC, 0x8013E3C8, 0x8013E3E4, 0x8013E400, 0x8013E418,
                       0x8013E430, 0x8013E448, 0x8013E460, 0x8013E534, 0x8013E60C, 0x8013E628, 0x8013E64C, 0x8013E668,
                       0x8013E678, 0x8013E694, 0x8013E6B0, 0x8013E6C0}},
        {end_of_play, {0x8013E75C, 0x8013E764, 0x8013E77C, 0x8013E7A4, 0x8013E7C8, 0x8013E7D0, 0x8013E7F8, 0x8013E808}},
        {number_panel, {0x8013E9B8}},
        {highscore_panel, {0x8013E9F4, 0x8013EA10, 0x8013EA18, 0x8013EA34, 0x8013EA4C, 0x8013EA54, 0x8013EA70, 0x8013EA80}},
    };
    for (const ExportedRoutine& r : routines) expect_exports(*m, r);
}

// A body takes the blocks reachable from its entries; the blocks that only the plain entry
// reaches (each routine's start, the tally's first frame and prompt test, the end-of-game
// step's first-frame test) are refused and reported with the lowest extra entry.
TEST_F(PanelExportsTest, BodiesTakeOnlyTheBlocksAfterTheirEntries) {
    const struct {
        uint32_t wrapper, pc;
        bool accepted;
    } cases[] = {
        {0x8013CC84, 0x8013CBF0, false}, {0x8013CC84, 0x8013CC28, false}, {0x8013CC84, 0x8013CC38, false},
        {0x8013CC84, 0x8013CD3C, true},  {0x8013CC84, 0x8013CD8C, true},  {0x8013DB10, 0x8013DAF0, false},
        {0x8013DB10, 0x8013DB68, true},  {0x8013E098, 0x8013DF88, false}, {0x8013E098, 0x8013DFF0, false},
        {0x8013E098, 0x8013E088, false}, {0x8013E098, 0x8013E0FC, true},  {0x8013E098, 0x8013E6EC, true},
        {0x8013E75C, 0x8013E71C, false}, {0x8013E75C, 0x8013E744, false}, {0x8013E75C, 0x8013E750, false},
        {0x8013E75C, 0x8013E774, true},  {0x8013E75C, 0x8013E85C, true},  {0x8013E9B8, 0x8013E940, false},
        {0x8013E9B8, 0x8013E978, true},  {0x8013E9B8, 0x8013E9C0, true},  {0x8013E9F4, 0x8013E9E0, false},
        {0x8013E9F4, 0x8013EA80, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(hex8(c.pc));
        expect_body_entry(c.wrapper, c.pc, c.accepted);
    }
}

}  // namespace
}  // namespace psxhost
