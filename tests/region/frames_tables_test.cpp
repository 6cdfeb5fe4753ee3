// The ordering-table reset and the small flow routines: every table of both buffers emptied;
// a character file read into its slot unless the slot holds it; the sound output option
// handed to the driver; the option word's default.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "frames_fixture.h"
#include "guest/region/game_services.h"
#include "guest/region/players.h"
#include "guest/region/sound_services.h"
#include "tests/support/export_checks.h"

namespace {

using namespace frames_test;

constexpr uint32_t kDirt = 0xDEADBEEF;

class FrameTables : public FramesHost {
protected:
    // The six tables, filled with a word no clear writes.
    void dirty_tables() {
        for (uint32_t b = 0; b < 2; ++b) {
            h.fill(ot2d_of(b), ot2d_stride, 0xEF);
            h.fill(ot3d_a_of(b), ot3d_stride, 0xEF);
        }
    }
    void expect_empty(uint32_t table, uint32_t entries) {
        SCOPED_TRACE(hex8(table));
        for (uint32_t i = 0; i + 1 < entries; ++i) ASSERT_EQ(h.read32(table + 4 * i), link_of(table + 4 * (i + 1))) << i;
        EXPECT_EQ(h.read32(table + 4 * (entries - 1)), gpu_end_link);
    }
};

TEST_F(FrameTables, ExportsEachRoutine) {
    const Module& m = *h.modules().front();
    for (uint32_t pc : {rg_ot_reset, rg_char_slot_load, rg_sound_output, rg_options_default}) {
        expect_exports(m, {pc, {}});
        expect_refusals(h, {pc, {}});
    }
}

// All 4128 entries of the six tables become empty lists, by six clears in buffer order; the
// current tables' pointers and gv_buffer stay as they were, v0 is 0, a second reset writes
// the same memory again.
TEST_F(FrameTables, ResetEmptiesEveryTableOfBothBuffers) {
    dirty_tables();
    h.write16(gv_buffer, 1);
    h.write32(gv_ot2d, kDirt);
    h.write32(gv_ot3d_a, kDirt + 4);
    h.write32(gv_ot3d_b, kDirt + 8);
    h.set_reg(reg::s3, 0x5353);
    h.set_reg(reg::s4, 0x5454);
    EXPECT_EQ(h.call(rg_ot_reset), 0u);
    expect_calls(h.calls_to(rg_ot_clear), {{rg_ot_clear, {ot2d_of(0), 16}},
                                           {rg_ot_clear, {ot3d_a_of(0), 1024}},
                                           {rg_ot_clear, {ot3d_b_of(0), 1024}},
                                           {rg_ot_clear, {ot2d_of(1), 16}},
                                           {rg_ot_clear, {ot3d_a_of(1), 1024}},
                                           {rg_ot_clear, {ot3d_b_of(1), 1024}}});
    for (uint32_t b = 0; b < 2; ++b) {
        expect_empty(ot2d_of(b), ot2d_entries);
        expect_empty(ot3d_a_of(b), ot3d_entries);
        expect_empty(ot3d_b_of(b), ot3d_entries);
    }
    EXPECT_EQ(h.read16(gv_buffer), 1u);
    EXPECT_EQ(h.read32(gv_ot2d), kDirt);
    EXPECT_EQ(h.read32(gv_ot3d_a), kDirt + 4);
    EXPECT_EQ(h.read32(gv_ot3d_b), kDirt + 8);
    EXPECT_EQ(h.reg(reg::s3), 0x5353u);
    EXPECT_EQ(h.reg(reg::s4), 0x5454u);

    std::vector<uint32_t> once;
    for (uint32_t a = ot2d_of(0); a < ot3d_b_of(1) + 4 * ot3d_entries; a += 4) once.push_back(h.read32(a));
    h.call(rg_ot_reset);
    std::vector<uint32_t> twice;
    for (uint32_t a = ot2d_of(0); a < ot3d_b_of(1) + 4 * ot3d_entries; a += 4) twice.push_back(h.read32(a));
    EXPECT_EQ(once, twice);
}

class CharSlotLoad : public FramesHost {
protected:
    void SetUp() override {
        FramesHost::SetUp();
        // The file loader itself reads the disc; here it only records what it was asked.
        h.stand_in(rg_load_file, [](Host& x) { x.ret(x.arg(1)); }, "file loader");
        h.write16(gv_loaded_char, 0xFFFF);
        h.write16(gv_loaded_char + 2, 0xFFFF);
        h.fill(gv_char_file_name, 2, 0x55);
    }
};

// The slot and the entry are taken as signed halfwords; a slot that holds the entry loads
// nothing, otherwise its entry is noted, the indexed name gets 0 and the entry's low byte,
// and the file goes to the slot's block. The other slot's word is never touched.
TEST_F(CharSlotLoad, LoadsIntoTheSlotUnlessItHoldsTheEntry) {
    struct Case {
        uint32_t slot, entry;
        uint16_t held0, held1;
        bool loads;
        uint32_t dest;
        uint16_t after0, after1;
    };
    const Case cases[] = {
        {0, 5, 0xFFFF, 0xFFFF, true, gv_char_data, 5, 0xFFFF},
        {1, 5, 0xFFFF, 0xFFFF, true, char_file1, 0xFFFF, 5},
        {0, 5, 5, 7, false, 0, 5, 7},
        {1, 7, 5, 7, false, 0, 5, 7},
        {1, 5, 5, 7, true, char_file1, 5, 5},              // the other slot's entry counts for nothing
        {0x00010001, 0x00000009, 2, 3, true, char_file1, 2, 9},   // slot's upper half dropped
        {0, 0x0001FFFF, 0xFFFF, 3, false, 0, 0xFFFF, 3},    // entry compared as a halfword: -1
        {0, 0x00000100, 0x0000, 3, true, gv_char_data, 0x0100, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.slot << " " << c.entry << " held " << c.held0 << "," << c.held1);
        h.write16(gv_loaded_char, c.held0);
        h.write16(gv_loaded_char + 2, c.held1);
        h.fill(gv_char_file_name, 2, 0x55);
        h.clear_records();
        h.call(rg_char_slot_load, {c.slot, c.entry});
        const auto loads = h.calls_to(rg_load_file);
        ASSERT_EQ(loads.size(), c.loads ? 1u : 0u);
        if (c.loads) {
            expect_calls(loads, {{rg_load_file, {gv_char_file_name, c.dest}}});
            EXPECT_EQ(h.read8(gv_char_file_name), 0u);
            EXPECT_EQ(h.read8(gv_char_file_name + 1), c.entry & 0xFF);
        } else {
            EXPECT_TRUE(h.writes_in(gv_char_file_name, gv_char_file_name + 2).empty());
            EXPECT_EQ(h.read8(gv_char_file_name), 0x55u);
        }
        EXPECT_EQ(h.read16(gv_loaded_char), c.after0);
        EXPECT_EQ(h.read16(gv_loaded_char + 2), c.after1);
    }
}

// Twice with the same slot and entry loads once; after the slot's word is set to 0xFFFF again
// it loads again.
TEST_F(CharSlotLoad, LoadsOnceUntilTheSlotIsForgotten) {
    h.call(rg_char_slot_load, {1, 12});
    h.call(rg_char_slot_load, {1, 12});
    EXPECT_EQ(h.calls_to(rg_load_file).size(), 1u);
    h.write16(gv_loaded_char + 2, 0xFFFF);
    h.call(rg_char_slot_load, {1, 12});
    EXPECT_EQ(h.calls_to(rg_load_file).size(), 2u);
}

// The sound output: the driver's mono flag is 1 while the stereo option (bit 0) is clear.
TEST_F(FrameTables, SoundOutputFollowsTheStereoOption) {
    struct Case {
        uint32_t options, mono;
    };
    const Case cases[] = {{0, 1}, {1, 0}, {0xFFFFFFFE, 1}, {0x00010003, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        h.write32(gv_options, c.options);
        h.clear_records();
        h.call(rg_sound_output);
        expect_calls(h.calls_to(rg_snd_set_mono), {{rg_snd_set_mono, {c.mono}}});
        EXPECT_EQ(h.calls_to(rg_sound_apply_output).size(), 1u);
    }
}

TEST_F(FrameTables, OptionsDefaultIsStoredAndLeftInV0) {
    h.write32(gv_options, 0);
    EXPECT_EQ(h.call(rg_options_default), options_default);
    EXPECT_EQ(h.read32(gv_options), options_default);
}

}  // namespace
