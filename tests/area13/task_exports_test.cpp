// The exports of area13's task handlers and of its path stepper copy, and their refusal of
// pcs they do not own.
#include "tests/area13/task_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace a13test;

namespace {

const ExportedRoutine kRoutines[] = {
    {quarter_turn, {0x8013F9B0}},
    {contact, {0x8013FB80, 0x8013FB90, 0x8013FBC8, 0x8013FC00}},
    {spinner, {0x8013FD38, 0x8013FE90, 0x8013FF08, 0x8013FF80, 0x8013FF98, 0x80140030}},
    {shuttle, {0x801401B8, 0x801402B8, 0x801402C4, 0x80140328, 0x80140334}},
    {path_stepper, {0x80140504}},
    {cycling_setup, {0x80140750}},
    {cycling, {0x80140840, 0x8014088C, 0x801408F4}},
    {pulse_setup, {0x8014098C, 0x801409C0}},
    {pulse, {0x80140A5C, 0x80140AD0, 0x80140B38}},
    {slide, {0x80140CB4}},
    {sinking, {0x80140DD4, 0x80140E44, 0x80140E4C, 0x80140E68, 0x80140E70, 0x80140F9C}},
    {box_test, {}},
    {match_sound, {0x80141140}},
};

class TaskExports : public HostTest {
protected:
    void SetUp() override { mod = &h.load(PSX_MODULE_DIR "/area13.so"); }
    const Module* mod = nullptr;
};

TEST_F(TaskExports, EachHandlerHasItsPlainEntryAndTheWrappersOfItsReturnPoints) {
    for (const ExportedRoutine& r : kRoutines) expect_exports(*mod, r);
}

TEST_F(TaskExports, PcsTheRoutinesDoNotOwnAreRefused) {
    for (const ExportedRoutine& r : kRoutines) expect_refusals(h, r);
}

}  // namespace
