// What each area module exports, loaded alone: area01's routines with the wrappers of their
// return points and state blocks, and each carrier's copies of them, nothing more. A routine
// that gained or lost an entry changes these figures.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "../playfield/export_checks.h"
#include "area_copies.h"

using namespace psxhost;

namespace {

struct ExportFigures {
    const char* module;
    size_t plain, wrappers;
};

const ExportFigures kFigures[] = {
    {"area01", 99, 423}, {"area02", 4, 6}, {"area03", 3, 6},  {"area04", 4, 9},
    {"area08", 1, 0},    {"area10", 6, 22}, {"area17", 1, 0}, {"area19", 11, 31},
};

class AreaExports : public HostTest, public testing::WithParamInterface<ExportFigures> {};

TEST_P(AreaExports, PlainEntriesAndWrappers) {
    const Module& m = h.load(areatest::module_path(GetParam().module));
    EXPECT_EQ(m.plain.size(), GetParam().plain);
    EXPECT_EQ(m.wrappers.size(), GetParam().wrappers);
}

INSTANTIATE_TEST_SUITE_P(Modules, AreaExports, testing::ValuesIn(kFigures),
                         [](const testing::TestParamInfo<ExportFigures>& info) { return info.param.module; });

// area01's clean-up and area02's first script start both sit at 0x8013D000 and have no body:
// their plain entry is all they export.
TEST(AreaExportsAt8013D000, PlainEntryOnly) {
    for (const char* module : {"area01", "area02"}) {
        SCOPED_TRACE(module);
        Host h;
        expect_exports(h.load(areatest::module_path(module)), {0x8013D000, {}});
    }
}

}  // namespace
