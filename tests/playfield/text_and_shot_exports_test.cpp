// The exports of the playfield's text, text-box, shot-list and shot-renderer routines: each
// routine's plain entry and every wrapper its return points have; the fonts' case blocks
// have no export of their own (the host resumes the drawer there through its plain routine).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "host/core/host.h"

namespace {

using namespace psxhost;

bool listed(const std::vector<uint32_t>& v, uint32_t pc) { return std::find(v.begin(), v.end(), pc) != v.end(); }

TEST(TextAndShotExports, EveryEntryHasItsExport) {
    Host h;
    const Module& m = h.load(PSX_MODULE_DIR "/playfield.so");
    const std::vector<uint32_t> plain = {
        0x80138350, 0x80138368, 0x801384CC,                                   // style and fonts
        0x801380B4, 0x801380E0, 0x80138110, 0x8013825C, 0x801382C0,           // box and messages
        0x80139444, 0x80139480, 0x801394A4, 0x801394C8, 0x8013966C, 0x80139840,
        0x801396F4, 0x8013978C, 0x801395B8,                                   // shot lists
        0x80139888, 0x80139A74,                                               // renderers
    };
    const std::vector<uint32_t> wrappers = {
        0x801381D4, 0x801381EC, 0x80138320,
        0x80139458, 0x8013946C, 0x80139764, 0x80139778, 0x801397BC, 0x801397C8, 0x80139814,
        0x801395E8, 0x801395F4, 0x80139640,
        0x801398C4, 0x801398CC, 0x80139AB4, 0x80139ABC,
    };
    for (uint32_t pc : plain) EXPECT_TRUE(listed(m.plain, pc)) << std::hex << pc;
    for (uint32_t pc : wrappers) EXPECT_TRUE(listed(m.wrappers, pc)) << std::hex << pc;
    for (uint32_t pc : {0x801383ECu, 0x801383F4u, 0x801383FCu, 0x80138404u, 0x8013840Cu, 0x80138414u, 0x80138418u,
                        0x8013852Cu, 0x80138534u, 0x80138538u}) {
        EXPECT_FALSE(listed(m.plain, pc)) << std::hex << pc;
        EXPECT_FALSE(listed(m.wrappers, pc)) << std::hex << pc;
    }
}

}  // namespace
