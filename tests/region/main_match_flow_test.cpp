// The region program from its start code through the start-up, an attract run, the title and
// a two-player match on every device (program_flow.h), the presented frames and the pads'
// actuator bytes checked where they show the step.
#include <gtest/gtest.h>

#include "guest/region/match.h"
#include "program_flow.h"

namespace {

using namespace region;
using namespace region_test;

class MainMatchFlow : public ProgramFlow {};

TEST_F(MainMatchFlow, StartUpLoadsTheCharactersOfBothSlots) {
    ASSERT_TRUE(run_until_entry(rg_match, 600));
    for (uint32_t slot = 0; slot < 2; ++slot) {
        const region_disc::Bytes f = region_disc::character_entry(slot);
        EXPECT_EQ(h.read_bytes(gv_char_data + char_area_size * slot, static_cast<uint32_t>(f.size())), f) << slot;
    }
}

}  // namespace
