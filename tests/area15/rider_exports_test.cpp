// The exports of area15's rider, dropper and scene tasks: each plain routine with the
// wrappers of its return points, and the pcs each refuses.
#include "host/testing/psxhost_gtest.h"
#include "tests/support/export_checks.h"

namespace psxhost {
namespace {

const ExportedRoutine kRoutines[] = {
    {0x8013DED0, {}},
    {0x8013DEFC, {0x8013DF70}},
    {0x8013DF80, {0x8013DFF0, 0x8013E048, 0x8013E0A0, 0x8013E12C, 0x8013E140, 0x8013E158}},
    {0x8013E174, {0x8013E1F4, 0x8013E234, 0x8013E244, 0x8013E298, 0x8013E2A4, 0x8013E2CC, 0x8013E2D8, 0x8013E2EC,
                  0x8013E31C, 0x8013E32C, 0x8013E334, 0x8013E340, 0x8013E34C}},
    {0x8013ED00, {0x8013ED74, 0x8013EDE4, 0x8013EE2C, 0x8013EE64, 0x8013EED4, 0x8013EEE8, 0x8013EF34, 0x8013EF40}},
    {0x8013F678, {0x8013F728, 0x8013F818, 0x8013F820}},
    {0x8013FD2C, {0x8013FDA8, 0x8013FDEC, 0x8013FDF4, 0x8013FE38, 0x8013FE94}},
    {0x801400C4, {0x80140258, 0x8014026C, 0x8014028C}},
    {0x8014039C, {0x80140448, 0x8014045C, 0x8014046C}},
    {0x80140484, {0x80140500, 0x8014050C, 0x80140514, 0x8014051C, 0x80140554, 0x80140590, 0x80140628, 0x80140674,
                  0x8014067C, 0x80140698, 0x801406AC, 0x8014075C, 0x801407E8, 0x80140840, 0x80140848, 0x801408C4}},
    {0x80140938, {0x80140978}},
};

class RiderExports : public HostTest {
protected:
    void SetUp() override { module = &h.load(PSX_MODULE_DIR "/area15.so"); }
    const Module* module = nullptr;
};

TEST_F(RiderExports, EachPlainRoutineCarriesTheWrappersOfItsReturnPoints) {
    for (const ExportedRoutine& r : kRoutines) expect_exports(*module, r);
}

TEST_F(RiderExports, EachRoutineRefusesThePcsItDoesNotOwn) {
    for (const ExportedRoutine& r : kRoutines) expect_refusals(h, r);
}

TEST_F(RiderExports, BodiesRefuseTheBlocksOnlyThePlainEntryReaches) {
    struct Case {
        uint32_t wrapper, pc, expected;
    };
    const Case cases[] = {
        {0x8013E158, 0x8013E148, 0x8013DFF0},   // the shot's count-2 blocks
        {0x8013E158, 0x8013E150, 0x8013DFF0},
        {0x8013E158, 0x8013DFCC, 0x8013DFF0},
        {0x8013E34C, 0x8013E1CC, 0x8013E1F4},   // the rider's set-up before its call
        {0x8013EF40, 0x8013ED2C, 0x8013ED74},   // the dropper's set-up before its call
        {0x8014046C, 0x801403E4, 0x80140448},
        {0x8013DF70, 0x8013DF44, 0x8013DF70},
        {0x8013FE94, 0x8013FE40, 0x8013FDA8},   // the countdown's idle test
        {0x8013FE94, 0x8013FED0, 0x8013FDA8},   // its sequence, reached from no extra entry
        {0x8014028C, 0x801401CC, 0x80140258},   // the follower's step logic
        {0x80140978, 0x80140938, 0x80140978},
        {0x801408C4, 0x80140684, 0x80140500},   // the turning task's running branch start
        {0x801408C4, 0x801404C0, 0x80140500},
        {0x8013F820, 0x8013F7D8, 0x8013F728},   // the flakes' no-request jump
        {0x8013F820, 0x8013F70C, 0x8013F728},
    };
    for (const Case& c : cases) expect_refused_entry(h, c.wrapper, c.pc, c.expected);
}

}  // namespace
}  // namespace psxhost
