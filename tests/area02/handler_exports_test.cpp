// The exports of area02's task handlers and path stepper - each plain routine with the
// wrappers of its resume points - and of the path stepper's copies: area07's with the wrapper of
// its resume after res_start_record_sound (area02's, moved), area13's and area19's with theirs.
#include <string>
#include <vector>

#include "host/testing/psxhost_gtest.h"
#include "tests/support/export_checks.h"

using namespace psxhost;

namespace {

class HandlerExports : public HostTest {
protected:
    const Module& load(const char* module) { return h.load(std::string(PSX_MODULE_DIR) + "/" + module + ".so"); }
};

TEST_F(HandlerExports, Area02HandlersAndPathStepper) {
    const Module& m = load("area02");
    const ExportedRoutine routines[] = {
        {0x8013D08C, {0x8013D140, 0x8013D14C, 0x8013D17C}},                 // event trigger
        {0x8013D31C, {0x8013D39C}},                                         // model-state follower
        {0x8013D3C4, {0x8013D444}},                                         // one-shot follower
        {0x8013D620, {0x8013D69C}},                                         // path placement
        {0x8013D6D0, {0x8013D7E0, 0x8013D840, 0x8013D89C}},                 // touch-started mover
        {0x8013D94C, {0x8013DAE8}},                                         // path stepper
        {0x8013DC5C, {0x8013DCE0, 0x8013DCF0, 0x8013DD40}},                 // timed sound event
        {0x8013E774, {0x8013E818, 0x8013E840, 0x8013E864, 0x8013E894, 0x8013E8CC, 0x8013E8E4, 0x8013E954,
                      0x8013E978, 0x8013E9D4, 0x8013E9DC, 0x8013EA28}},     // lift
    };
    for (const ExportedRoutine& r : routines) expect_exports(m, r);
}

TEST_F(HandlerExports, PathStepperCopies) {
    const std::pair<const char*, ExportedRoutine> copies[] = {
        {"area07", {0x80141134, {0x801412D0}}}, {"area13", {0x80140368, {0x80140504}}}, {"area19", {0x8013E54C, {0x8013E6E8}}}};
    for (const auto& [module, routine] : copies) {
        SCOPED_TRACE(module);
        expect_exports(load(module), routine);
    }
}

}  // namespace
