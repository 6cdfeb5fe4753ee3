// The satellite carrier's exports: each routine's plain entry with the wrappers of its return
// points and state blocks, and the pcs each refuses.
#include <cstdint>
#include <vector>

#include "tests/area14/owner_fixture.h"

using namespace psxhost;
using namespace a14test;

namespace {

const std::vector<ExportedRoutine> kRoutines = {
    {0x8013D910, {0x8013D9B8, 0x8013D9C4, 0x8013DA14}},
    {0x8013E2C4, {0x8013E2F0, 0x8013E2F8}},
    {0x8013E650, {0x8013E6CC, 0x8013E6F8, 0x8013E700}},
    {0x8013E730, {0x8013E780}},
    {0x8013E7A0, {0x8013E7B8}},
    {0x8013E7C8, {}},
    {0x8013E7F0, {}},
    {0x8013E814, {}},
    {0x8013E83C, {0x8013E854}},
    {0x8013E864, {0x8013E87C}},
    {0x8013E88C, {0x8013E89C, 0x8013E8A8, 0x8013E8B4, 0x8013E8BC}},
    {0x8013E8CC, {0x8013E90C, 0x8013E914, 0x8013E920, 0x8013E9EC, 0x8013EA24, 0x8013EA3C, 0x8013EA44, 0x8013EA98}},
    {0x8013EAD4, {0x8013EB0C, 0x8013EB20, 0x8013EB34, 0x8013EB5C, 0x8013EBAC}},
    {0x8013EBC0, {0x8013EC00, 0x8013EC0C}},
    {0x8013EC24, {}},
    {0x8013EC70, {0x8013EC88, 0x8013EC98, 0x8013ECD4, 0x8013ECEC, 0x8013ECF8, 0x8013ED00, 0x8013ED08, 0x8013ED2C}},
    {0x8013ED4C, {0x8013EE04, 0x8013EE14, 0x8013EE20, 0x8013EE38}},
    {0x8013EE4C, {0x8013EE7C, 0x8013EE88, 0x8013EEC8, 0x8013EED0, 0x8013EEE0, 0x8013EEE8, 0x8013EF64, 0x8013EF84,
                  0x8013EFA0, 0x8013EFB8, 0x8013EFC0, 0x8013F064, 0x8013F070, 0x8013F078, 0x8013F084, 0x8013F09C,
                  0x8013F0C4, 0x8013F0F8, 0x8013F108, 0x8013F110, 0x8013F118, 0x8013F150, 0x8013F158, 0x8013F160,
                  0x8013F190, 0x8013F1D4, 0x8013F218, 0x8013F224, 0x8013F22C, 0x8013F234, 0x8013F294, 0x8013F2A4,
                  0x8013F2B0, 0x8013F2B8, 0x8013F2C4, 0x8013F35C, 0x8013F364, 0x8013F36C}},
};

class OwnerExports : public OwnerTest {};

TEST_F(OwnerExports, PlainEntriesAndWrappers) {
    for (const ExportedRoutine& r : kRoutines) expect_exports(*mod, r);
}

TEST_F(OwnerExports, RefusedEntries) {
    for (const ExportedRoutine& r : kRoutines) expect_refusals(h, r);
}

// The bodies refuse the blocks only their plain entries reach.
TEST_F(OwnerExports, BodiesRefuseThePlainOnlyBlocks) {
    struct Case {
        uint32_t wrapper, pc, expected;
    };
    const Case cases[] = {{0x8013EE88, 0x8013EE74, 0x8013EE7C}, {0x8013E914, 0x8013E8EC, 0x8013E90C},
                          {0x8013E914, 0x8013E9F4, 0x8013E90C}, {0x8013E914, 0x8013EA0C, 0x8013E90C},
                          {0x8013EB20, 0x8013EB14, 0x8013EB0C}, {0x8013EB20, 0x8013EB04, 0x8013EB0C},
                          {0x8013E780, 0x8013E750, 0x8013E780}, {0x8013EC0C, 0x8013EBE8, 0x8013EC00},
                          {0x8013E2F8, 0x8013E2E4, 0x8013E2F0}};
    for (const Case& c : cases) expect_refused_entry(h, c.wrapper, c.pc, c.expected);
}

// A state block entered through its own wrapper runs with the actor in s0, as the routine's
// first block left it.
TEST_F(OwnerExports, StateBlockWrapperRunsTheBlock) {
    ready(a14_owner_advance, 0, first(0));
    h.set_reg(reg::s0, a);
    h.cpu().pc = 0;
    h.export_at(a14_owner_advance)(&h.cpu());
    EXPECT_EQ(h.cpu().pc, res_apply_actor_rate);
    EXPECT_EQ(h.reg(reg::a0), a);
    EXPECT_EQ(h.reg(reg::a1), 12u);
}

}  // namespace
