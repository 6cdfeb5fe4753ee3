// Every set-piece overlay's copy of the scene library (slot_b/scene_library) as the tests
// see it: per module, the address of each library routine it carries and of the tables they
// work on, 0 where the module has none. A suite runs on the copies that carry its routines
// (copies_with), each in its own module loaded into the reference host.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "host/testing/psxhost_gtest.h"

namespace libtest {

struct LibraryCopy {
    const char* module;
    uint32_t bind;              // pack binding
    uint32_t models, anims;     // its two pointer tables, a u32 per pack entry
    uint32_t colour;            // colour table and scene-part drawer call
    uint32_t draw;              // model draw
    uint32_t parts;             // what the model draw hands the posed model to
    uint32_t body;              // collision body for a holder near the player
    uint32_t request;           // its request form
    uint32_t empty, burst, step;   // particles: emptied, refilled around a point, stepped
    uint32_t particles;         // the table of 80 particles
    uint32_t vibration[3];      // strength 200 for 10 frames, 60 for 2, 120 for 2
    uint32_t query;             // scene query of a random kind
};

inline const LibraryCopy kLibraryCopies[] = {
    {"setpiece1", 0x8013D000, 0x80144410, 0x80144438, 0x8013D0A0, 0x8013D1FC, 0x8013D0A0, 0x8013D33C, 0x8013D450,
     0x8013D47C, 0x8013D4A4, 0x8013D60C, 0x80144C18, {0x8013D9DC, 0x8013DA04, 0x8013DA2C}, 0x8013DA54},
    {"setpiece2", 0x8013D1F0, 0x80143D50, 0x80143D60, 0x8013D290, 0, 0, 0x8013D3EC, 0x8013D500,
     0x8013D52C, 0x8013D554, 0x8013D6BC, 0x80143F08, {0x8013DA8C, 0x8013DAB4, 0x8013DADC}, 0x8013DB04},
    // setpiece3's two pointer tables lie one word apart.
    {"setpiece3", 0x8013D000, 0x80142330, 0x80142334, 0x8013D0A0, 0, 0, 0x8013D1FC, 0x8013D310,
     0x8013D33C, 0x8013D364, 0x8013D4CC, 0x801423D8, {0x8013D89C, 0x8013D8C4, 0x8013D8EC}, 0x8013D914},
    // setpiece4's model draw hands the posed model to the overlay's own part drawer.
    {"setpiece4", 0x8013D10C, 0x80140870, 0x80140898, 0, 0x8013D43C, 0x8013D324, 0, 0,
     0, 0, 0, 0, {0x8013D000, 0x8013D028, 0x8013D050}, 0x8013D078},
};

inline bool carries(uint32_t routine) { return routine != 0; }
inline bool carries(const uint32_t (&routines)[3]) { return routines[0] != 0; }

// The copies that carry the routine (a field of LibraryCopy), in module order.
template <class Field>
std::vector<LibraryCopy> copies_with(Field LibraryCopy::*routine) {
    std::vector<LibraryCopy> out;
    for (const LibraryCopy& c : kLibraryCopies) {
        if (carries(c.*routine)) out.push_back(c);
    }
    return out;
}

inline std::string copy_name(const testing::TestParamInfo<LibraryCopy>& info) { return info.param.module; }
inline void PrintTo(const LibraryCopy& c, std::ostream* os) { *os << c.module; }

// A test on one copy: its module, and a routine resumed as the host resumes it.
class LibraryCopyTest : public psxhost::HostTest, public testing::WithParamInterface<LibraryCopy> {
protected:
    const LibraryCopy& copy() const { return GetParam(); }
    void load_copy() { h.load(std::string(PSX_MODULE_DIR "/") + copy().module + ".so"); }

    // Runs a resume entry as the host does after the routine's guest call: sp at the
    // routine's frame of `frame` bytes, whose saved ra (at sp + ra_at) returns to the test.
    uint32_t resume(uint32_t entry, uint32_t frame, uint32_t ra_at) {
        const uint32_t sp = psxhost::kDefaultStackTop - frame;
        h.write32(sp + ra_at, psxhost::kReturnSentinel);
        h.set_stack_top(sp);
        const uint32_t v0 = h.call(entry);
        h.set_stack_top(psxhost::kDefaultStackTop);
        return v0;
    }

    // A routine with a 24-byte frame (ra at sp + 16) resumed through its wrapper at `entry`
    // after its last guest call, whose v0 was `v0`: it hands that v0 back, restores sp and
    // calls nothing.
    void expect_hands_back(uint32_t entry, uint32_t v0) {
        h.clear_records();
        h.set_reg(psxhost::reg::v0, v0);
        EXPECT_EQ(resume(entry, 24, 16), v0);
        EXPECT_EQ(h.reg(psxhost::reg::sp), psxhost::kDefaultStackTop);
        EXPECT_EQ(h.entries(), std::vector<uint32_t>{entry});
        EXPECT_TRUE(h.calls().empty());
    }
};

}  // namespace libtest
