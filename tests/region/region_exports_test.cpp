// What region_main exports, loaded alone: the system core's and the controller library's
// routines (126 plain entries, 7 wrappers), with the GPU and GTE libraries, the random
// numbers, the TIM upload and the renderer (130 plain entries, 41 wrappers), the sound driver
// and the game's sound services (88 plain entries) and the sound sequencer (44 plain entries,
// 16 wrappers), the CD-ROM library and file services (74 plain entries, 1 wrapper), the
// fighters (61 plain entries, 16 wrappers), the main program and the game flow (65 plain
// entries, 2 wrappers). A routine that gained or lost an entry changes these figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "guest/region/render.h"
#include "host/testing/psxhost_gtest.h"

namespace {

using namespace psxhost;
using namespace region;

constexpr size_t kSystemPlain = 126, kSystemWrappers = 7;
constexpr size_t kGraphicsPlain = 130, kGraphicsWrappers = 41;
constexpr size_t kSoundPlain = 88, kSoundWrappers = 0;   // the sound driver and the game's sound services
constexpr size_t kSequencerPlain = 44, kSequencerWrappers = 16;   // the tick's entry and the parameter cases
constexpr size_t kDiscPlain = 74, kDiscWrappers = 1;   // the CD-ROM library and the file services (heap's 0x80111CB4)
// The fighters, their bodies, the cameras, effects, hit meter, opponent and vector arithmetic.
constexpr size_t kFighterPlain = 61, kFighterWrappers = 16;
constexpr size_t kMainPlain = 65, kMainWrappers = 2;   // the main program and game flow

class RegionExports : public HostTest {};

TEST_F(RegionExports, PlainEntriesAndWrappers) {
    const Module& m = h.load(PSX_MODULE_DIR "/region_main.so");
    EXPECT_EQ(m.plain.size(),
              kSystemPlain + kGraphicsPlain + kSoundPlain + kSequencerPlain + kDiscPlain + kFighterPlain +
                  kMainPlain);
    EXPECT_EQ(m.wrappers.size(), kSystemWrappers + kGraphicsWrappers + kSoundWrappers + kSequencerWrappers +
                                      kDiscWrappers + kFighterWrappers + kMainWrappers);
}

// The fragment modules: region_extra's seven routines (the start code among them) and the
// three of region_other, each a plain entry without wrappers.
TEST_F(RegionExports, TheFragmentModulesExportTheirRoutines) {
    const struct { const char* path; size_t plain; } modules[] = {
        {PSX_MODULE_DIR "/region_extra.so", 7},
        {PSX_MODULE_DIR "/region_other.so", 3},
    };
    for (const auto& c : modules) {
        SCOPED_TRACE(c.path);
        const Module& m = h.load(c.path);
        EXPECT_EQ(m.plain.size(), c.plain);
        EXPECT_TRUE(m.wrappers.empty());
    }
}

// The primitive-list renderer's type table and the eight layout handlers it names: the
// renderer switches over them natively, so none of them is an entry.
TEST_F(RegionExports, TheTypeTableAndItsHandlersAreNoEntries) {
    const Module& m = h.load(PSX_MODULE_DIR "/region_main.so");
    auto exported = [&](uint32_t pc) {
        return std::binary_search(m.plain.begin(), m.plain.end(), pc) ||
               std::binary_search(m.wrappers.begin(), m.wrappers.end(), pc);
    };
    EXPECT_FALSE(exported(rg_prim_types));
    for (uint32_t pc : rg_prim_handlers) {
        SCOPED_TRACE(hex8(pc));
        EXPECT_FALSE(exported(pc));
        EXPECT_EQ(h.owner_of(pc), rg_prim_render);
    }
}

}  // namespace
