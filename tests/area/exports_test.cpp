// What each area module exports, loaded alone: area01's to area08's routines with the
// wrappers of their return points and state blocks, and each carrier's copies of them, nothing more. A routine
// that gained or lost an entry changes these figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "tests/support/export_checks.h"
#include "area_copies.h"

using namespace psxhost;

namespace {

struct ExportFigures {
    const char* module;
    size_t plain, wrappers;
};

const ExportFigures kFigures[] = {
    {"area01", 99, 423}, {"area02", 77, 335}, {"area03", 90, 344}, {"area04", 80, 353},
    {"area05", 76, 344}, {"area06", 61, 292}, {"area07", 61, 313}, {"area08", 54, 295},
    {"area09", 63, 252}, {"area10", 50, 169}, {"area11", 69, 291}, {"area12", 53, 233},
    {"area13", 59, 200}, {"area14", 70, 280}, {"area15", 43, 194}, {"area16", 32, 147},
    {"area17", 28, 162}, {"area18", 15, 31},  {"area19", 22, 50},  {"area20", 6, 22},
    {"area21", 8, 0},    {"area22", 3, 0},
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

// Each carrier's copies export what area01's routines export, moved by the carrier's shift:
// the plain entry, and every wrapper at its distance from the routine's start. area02's
// script start at 0x8013D000 exports its plain entry only.
struct CopiedRoutines {
    const char* module;
    int32_t shift;
    std::vector<uint32_t> area01_starts;
    bool plain_only;
};

const CopiedRoutines kCopies[] = {
    {"area02", -0x56B4, {0x801426B4}, true},
    {"area02", -0x3914, {0x801426B4, 0x80142740}, false},
    {"area02", -0x1444, {0x801423E4}, false},
    {"area03", -0x1DD8, {0x8014246C}, false},
    {"area03", 0x55C, {0x801426B4, 0x80142740}, false},
    {"area04", -0x1688, {0x8013F124, 0x8013F1CC}, false},
    {"area04", -0x1540, {0x8013F65C, 0x8013F6DC}, false},
    {"area08", -0x1374, {0x8013E8EC}, false},
    {"area10", -0x1434, {0x8013FF2C}, false},
    {"area10", -0x1BFC, {0x80141D64, 0x80141DDC, 0x80141EB8, 0x80141F38, 0x80141FDC}, false},
    {"area17", 0x3AC, {0x8013D4F8}, false},
    {"area19", -0x48C8, {0x80141D64, 0x80141DDC, 0x80141EB8, 0x80141F38, 0x80141FDC}, false},
    {"area19", -0x5218, {0x80142218, 0x801422E8, 0x801423E4, 0x80142418, 0x8014246C, 0x801424D4}, false},
};

TEST(AreaCopyExports, EachCopyExportsArea01sEntriesAtTheirDistance) {
    std::vector<uint32_t> plain, wrappers;   // area01's, read with area01 loaded alone
    {
        Host h;
        const Module& m = h.load(areatest::module_path("area01"));
        plain = m.plain;
        wrappers = m.wrappers;
    }
    for (const CopiedRoutines& c : kCopies) {
        SCOPED_TRACE(c.module);
        Host h;
        const Module& m = h.load(areatest::module_path(c.module));
        for (uint32_t start : c.area01_starts) {
            ExportedRoutine copy{start + static_cast<uint32_t>(c.shift), {}};
            if (!c.plain_only) {
                const auto next = std::upper_bound(plain.begin(), plain.end(), start);
                const uint32_t end = next == plain.end() ? 0xFFFFFFFF : *next;
                for (uint32_t w : wrappers) {
                    if (w > start && w < end) copy.wrappers.push_back(w + static_cast<uint32_t>(c.shift));
                }
            }
            expect_exports(m, copy);
        }
    }
}

}  // namespace
