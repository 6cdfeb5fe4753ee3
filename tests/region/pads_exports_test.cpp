// The exports of the frame end, the controller poll, the vibration and the direct button
// read: each a plain routine without wrappers, refusing a pc that starts none of its blocks.
#include <gtest/gtest.h>

#include "tests/support/export_checks.h"
#include "pads_fixture.h"

namespace pads_test {
namespace {

class PadsExports : public PadsHost {};

TEST_F(PadsExports, EachRoutineIsOnePlainEntry) {
    const psxhost::Module& m = *h.modules().front();
    for (uint32_t pc : {rg_vib_update, rg_pad_poll, rg_frame_end, rg_frame_end_body, rg_vib_clear, rg_vib_pulse,
                        rg_vib_rumble, rg_vib_strength, rg_pad_read, rg_pad_read_none}) {
        const psxhost::ExportedRoutine r{pc, {}};
        psxhost::expect_exports(m, r);
        psxhost::expect_refusals(h, r);
    }
    // The frame end's resume points belong to its routine proper, the poll's to the poll.
    for (uint32_t pc : {0x80113464u, 0x80113480u, 0x801134CCu, 0x801134D4u}) EXPECT_EQ(h.owner_of(pc), rg_frame_end_body);
    for (uint32_t pc : {0x801132E8u, 0x80113348u, 0x801133A4u, 0x801133CCu, 0x801133E4u}) EXPECT_EQ(h.owner_of(pc), rg_pad_poll);
    psxhost::expect_refused_entry(h, rg_frame_end, 0x80113438, rg_frame_end);
}

}  // namespace
}  // namespace pads_test
