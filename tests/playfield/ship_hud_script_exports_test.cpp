// The exports of the ship entry, the HUD, the spawn script and the markers: every return
// point the host resumes through a wrapper, and the blocks each body accepts.
#include "host/testing/psxhost_gtest.h"
#include "tests/support/export_checks.h"

namespace psxhost {
namespace {

class ShipHudScriptExports : public HostTest {
protected:
    const Module* m = nullptr;
    void SetUp() override { m = &h.load(PSX_MODULE_DIR "/playfield.so"); }
};

TEST_F(ShipHudScriptExports, EveryReturnPointHasItsWrapper) {
    const ExportedRoutine routines[] = {
        {0x8013A760, {}},
        {0x8013A794, {0x8013A840}},
        {0x8013AE1C, {}},
        {0x8013AE64, {}},
        {0x8013AF14, {0x8013AF3C, 0x8013AF90, 0x8013AF98, 0x8013AFAC}},
        {0x8013AFC0, {0x8013B03C, 0x8013B06C, 0x8013B080, 0x8013B094, 0x8013B0A8, 0x8013B0BC, 0x8013B0D0, 0x8013B0E4,
                      0x8013B0F8, 0x8013B10C, 0x8013B134}},
        {0x8013B14C, {0x8013B1A8, 0x8013B228, 0x8013B230, 0x8013B24C, 0x8013B254, 0x8013B2D8, 0x8013B2E0, 0x8013B2FC,
                      0x8013B304, 0x8013B370, 0x8013B38C, 0x8013B3C8, 0x8013B418}},
        {0x8013B444, {}},
        {0x8013B4B4, {}},
        {0x8013B4F8, {}},
        {0x8013B530, {0x8013B648, 0x8013B69C, 0x8013B6AC, 0x8013B720, 0x8013B768, 0x8013B870}},
        {0x8013B890, {}},
        {0x8013B8B8, {}},
        {0x8013B92C, {0x8013B96C, 0x8013B974}},
        {0x8013BAC0, {0x8013BBD0, 0x8013BBEC}},
        {0x8013C7F0, {}},
        {0x8013C7FC, {}},
    };
    for (const ExportedRoutine& r : routines) expect_exports(*m, r);
}

// A body takes the blocks reachable from its entries; the blocks that only the plain entry
// reaches (each routine's start, the spawner's slot search, the script step's opcode tests
// and the commands that make no call) are refused.
TEST_F(ShipHudScriptExports, BodiesTakeOnlyTheBlocksAfterTheirEntries) {
    const struct {
        uint32_t wrapper, pc;
        bool accepted;
    } cases[] = {
        {0x8013A840, 0x8013A794, false}, {0x8013A840, 0x8013A810, false}, {0x8013A840, 0x8013A89C, true},
        {0x8013AF3C, 0x8013AF14, false}, {0x8013AF3C, 0x8013AFAC, true},  {0x8013B03C, 0x8013AFC0, false},
        {0x8013B03C, 0x8013B054, false}, {0x8013B03C, 0x8013B04C, true},  {0x8013B03C, 0x8013B120, true},
        {0x8013B1A8, 0x8013B14C, false}, {0x8013B1A8, 0x8013B180, false}, {0x8013B1A8, 0x8013B1D8, true},
        {0x8013B1A8, 0x8013B3E0, true},  {0x8013B648, 0x8013B530, false}, {0x8013B648, 0x8013B5A0, false},
        {0x8013B648, 0x8013B6A4, false}, {0x8013B648, 0x8013B6BC, false}, {0x8013B648, 0x8013B74C, false},
        {0x8013B648, 0x8013B678, true},  {0x8013B648, 0x8013B798, true},  {0x8013B648, 0x8013B87C, true},
        {0x8013B96C, 0x8013B92C, false}, {0x8013B96C, 0x8013BA58, true},  {0x8013BBD0, 0x8013BAC0, false},
        {0x8013BBD0, 0x8013BB2C, true},  {0x8013BBD0, 0x8013BC00, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(hex8(c.pc));
        expect_body_entry(c.wrapper, c.pc, c.accepted);
    }
}

}  // namespace
}  // namespace psxhost
