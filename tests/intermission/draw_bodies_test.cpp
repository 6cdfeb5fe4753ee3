// The resume sides of the intermission drawing routines: behind each wrapper, the routine's
// body resumes only at the block starts reachable from its extra entries (its return
// addresses), whichever wrapper is entered; every other pc is a bad entry naming the lowest
// extra entry, and the plain routine still resumes at any of its block starts.
#include <gtest/gtest.h>

#include <vector>

#include "draw_fixture.h"

namespace {

using namespace imtest;

struct Body {
    const char* name;
    uint32_t start, end;              // the routine's guest code, [start, end)
    std::vector<uint32_t> entries;    // its extra entries, lowest first
    size_t resume_pcs;                // block starts reachable from them
};

const Body kBodies[] = {
    {"doubled text", 0x80137334, 0x801373A4, {0x80137364, 0x8013736C, 0x80137384, 0x8013738C}, 4},
    {"camera", 0x80136000, 0x801361D8,
     {0x80136098, 0x801360C0, 0x801360EC, 0x80136170, 0x80136184, 0x80136190, 0x801361AC, 0x801361BC}, 8},
    {"model slots", 0x80137DF0, 0x801380D8, {0x80138010, 0x8013801C, 0x80138078, 0x80138080, 0x801380AC}, 44},
    {"variant object", 0x801380D8, 0x801383B8,
     {0x801381E0, 0x801381F0, 0x80138240, 0x80138248, 0x80138254, 0x801382A0, 0x801382D0, 0x801382E0, 0x80138304,
      0x80138320, 0x80138344, 0x80138354, 0x80138364, 0x8013838C, 0x8013839C},
     25},
    {"monitor overlay", 0x80138490, 0x80138880, {0x80138758, 0x80138794, 0x801387DC, 0x80138818}, 16},
};

class DrawBodies : public DrawTest {
protected:
    // Enters `fn` with ctx->pc = pc, stopping at the block if it is entered; true when it
    // was accepted.
    bool accepts(uint32_t fn, uint32_t pc) {
        h.clear_records();
        psx_func_fn f = h.export_at(fn);
        EXPECT_NE(f, nullptr);
        if (f == nullptr) return false;
        h.stop_at_block(pc);
        h.cpu().pc = pc;
        faults_of([&] {
            h.expect_bad_entries(true);
            f(&h.cpu());
        });
        h.expect_bad_entries(false);
        return h.bad_entries().empty();
    }
};

TEST_F(DrawBodies, EachBodyResumesExactlyAtTheBlocksItsEntriesReach) {
    for (const Body& b : kBodies) {
        SCOPED_TRACE(b.name);
        size_t accepted = 0;
        for (uint32_t pc = b.start; pc < b.end; pc += 4) {
            const bool first = accepts(b.entries.front(), pc);
            if (!first) {
                ASSERT_EQ(h.bad_entries().size(), 1u);
                EXPECT_EQ(h.bad_entries()[0].expected, b.entries.front()) << std::hex << pc;
                EXPECT_EQ(h.bad_entries()[0].received, pc);
                EXPECT_EQ(h.cpu().pc, pc);
            }
            EXPECT_EQ(accepts(b.entries.back(), pc), first) << "the entry is not consulted: " << std::hex << pc;
            accepted += first ? 1 : 0;
        }
        EXPECT_EQ(accepted, b.resume_pcs);
        for (uint32_t e : b.entries) EXPECT_TRUE(accepts(b.entries.front(), e)) << std::hex << e;
    }
}

TEST_F(DrawBodies, BlocksOnlyThePlainEntryReachesAreStillItsResumePoints) {
    struct Case {
        uint32_t routine, wrapper, pc;
    };
    const Case cases[] = {
        {0x80137334, 0x80137364, 0x80137334},   // the start itself
        {0x80136000, 0x80136098, 0x8013607C},   // the look-straight-down test
        {0x80136000, 0x80136098, 0x80136088},
        {0x80137DF0, 0x80138010, 0x80137DF0},
        {0x801380D8, 0x801381E0, 0x801380D8},
        {0x80138490, 0x80138758, 0x801384E4},   // the scan-line loop
        {0x80138490, 0x80138758, 0x8013857C},
        {0x80138490, 0x80138758, 0x80138604},   // the jitter timer
        {0x80138490, 0x80138758, 0x8013866C},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.pc);
        expect_body_entry(c.wrapper, c.pc, false);
        expect_body_entry(c.routine, c.pc, true);
    }
}

}  // namespace
