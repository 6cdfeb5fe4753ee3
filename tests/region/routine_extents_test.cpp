// Which loaded routine the host runs for a pc that no module exports, with both region
// modules loaded: region_extra's precision-digit routines start inside the formatter of
// region_main, so the greatest start below a pc is not always the routine that holds it.
#include <gtest/gtest.h>

#include "guest/region/console.h"
#include "region_host.h"

namespace {

using namespace region;
using namespace region_test;

class RoutineExtents : public RegionHost {
protected:
    void SetUp() override { set_up({"region_extra"}); }
};

TEST_F(RoutineExtents, APcBelongsToTheGreatestStartWhoseRoutineHoldsIt) {
    struct Case {
        uint32_t pc;
        uint32_t owner;
    };
    const Case cases[] = {
        {0x80118B48, rg_fmt_engine},   // a conversion of the engine, above region_extra's routines
        {0x80118954, rg_fmt_engine},   // the engine's width digits, just past the last precision routine
        {0x80118944, 0x8011893C},      // the last precision routine's own block
        {0x80118910, 0x801188F0},      // a pc both modules hold: region_extra's routine runs it
        {0x80120C40, rg_intr_start},   // an ordinary resume point
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.pc);
        EXPECT_EQ(h.owner_of(c.pc), c.owner);
    }
}

}  // namespace
