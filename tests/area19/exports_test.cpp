// area19's own exports: ten plain routines with their return-point wrappers, and the path
// walk copy's wrapper of its return from res_start_record_sound.
#include <cstdint>
#include <vector>

#include "tests/area19/area19_fixture.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using namespace a19test;

namespace {

const ExportedRoutine kOwn[] = {
    {linked_event_task, {0x8013DA18}},
    {path_gate_task, {0x8013DC08, 0x8013DC54}},
    {partner_start, {}},
    {link_event_task, {0x8013DDB8}},
    {step_event_task, {0x8013DE74}},
    {raise_event_task, {0x8013DF24}},
    {sinking_task, {0x8013E0C8}},
    {breakable_task, {0x8013E268, 0x8013E2F0, 0x8013E300, 0x8013E314, 0x8013E320, 0x8013E330, 0x8013E348,
                      0x8013E370, 0x8013E38C}},
    {path_restore_task, {0x8013E474}},
    {path_stop_task, {0x8013E53C}},
    {path_walk, {path_walk_resume}},
};

class Area19Exports : public A19Test {};

TEST_F(Area19Exports, PlainRoutinesAndTheirWrappers) {
    const Module& m = *h.modules().front();
    size_t wrappers = 0;
    for (const ExportedRoutine& r : kOwn) {
        expect_exports(m, r);
        wrappers += r.wrappers.size();
    }
    EXPECT_EQ(wrappers, 19u);
}

TEST_F(Area19Exports, WrappersRefuseThePlainEntryAndForeignPcs) {
    expect_refused_entry(h, 0x8013DA18, linked_event_task, 0x8013DA18);
    expect_refused_entry(h, 0x8013E2F0, 0x8013E2F4, 0x8013E268);
    expect_refused_entry(h, path_walk_resume, path_walk, path_walk_resume);
    expect_refused_entry(h, partner_start, 0x8013DC74, partner_start);
}

}  // namespace
