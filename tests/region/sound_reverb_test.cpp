// The sound driver's reverb control on the sound chip: the type with its preset row, reverb
// off, the depth (stereo and mono), and the delay and feedback of types 7 and 8.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "guest/region/sound.h"
#include "host/hardware/sound_chip.h"
#include "tests/region/sound_fixture.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;

constexpr uint32_t kType = gv_snd_state + snd_state_rec::reverb_type;
constexpr uint32_t kMono = gv_snd_state + snd_state_rec::mono;

class SoundReverb : public SoundChipHost {
protected:
    void SetUp() override {
        SoundChipHost::SetUp();
        h.write32(gv_spu_regs, 0);   // the reverb entries reach the chip at its fixed base
        // Preset halfword k of row r: 0x1000 r + k + 1 (any distinct values).
        for (uint32_t row = 0; row < snd_reverb_preset_rows; ++row)
            for (uint32_t k = 0; k < snd_reverb_preset_halfs; ++k)
                h.write16(gv_snd_reverb_presets + 2 * (snd_reverb_preset_halfs * row + k), 0x1000 * row + k + 1);
    }
    void set_type(uint16_t t) { h.write16(kType, t); }
    std::vector<std::pair<uint32_t, uint16_t>> chip_writes() const {
        std::vector<std::pair<uint32_t, uint16_t>> v;
        for (const SoundChipWrite& w : chip->writes) v.emplace_back(w.offset, w.value);
        return v;
    }
    void clear() {
        chip->writes.clear();
        h.clear_records();
    }
};

TEST_F(SoundReverb, ExportsItsFiveRoutinesAsPlainEntries) {
    const Module& m = *h.modules()[0];
    for (uint32_t pc : {rg_snd_reverb_type, rg_snd_reverb_off, rg_snd_reverb_depth, rg_snd_reverb_delay,
                        rg_snd_reverb_feedback})
        expect_exports(m, ExportedRoutine{pc, {}});
    const std::pair<uint32_t, uint32_t> refused[] = {
        {rg_snd_reverb_type, 0x80127B9C}, {rg_snd_reverb_off, 0x80127BCC}, {rg_snd_reverb_depth, 0x80127C54},
        {rg_snd_reverb_delay, 0x80127CA8}, {rg_snd_reverb_feedback, 0x80127D50},
    };
    for (auto [entry, pc] : refused) expect_refused_entry(h, entry, pc, entry);
}

// Each type 1..9 stores itself, clears the per-voice enables, sets the master enable keeping
// the control register's other bits, and loads its own row in register order.
TEST_F(SoundReverb, ATypeLoadsItsPresetRow) {
    for (uint32_t type : {1u, 4u, 9u, 0x10004u}) {
        SCOPED_TRACE(type);
        h.write16(spu_reg_base + spu_reg::control, 0xC040);
        clear();
        h.call(rg_snd_reverb_type, {type});
        const uint32_t row = (type & 0xFFFF) - 1;
        std::vector<std::pair<uint32_t, uint16_t>> want = {
            {0x19A, 0}, {0x198, 0}, {0x1AA, 0xC0C0}, {0x1A2, static_cast<uint16_t>(0x1000 * row + 1)}};
        for (uint32_t i = 0; i < 32; ++i) want.emplace_back(0x1C0 + 2 * i, static_cast<uint16_t>(0x1000 * row + i + 2));
        EXPECT_EQ(chip_writes(), want);
        EXPECT_EQ(h.read16(kType), type & 0xFFFF);
        EXPECT_TRUE(h.writes_in(0x80135570, 0x801357C2).empty()) << "the preset table is only read";
    }
}

TEST_F(SoundReverb, TypeZeroSwitchesReverbOff) {
    for (uint32_t type : {0u, 0x10000u}) {
        SCOPED_TRACE(type);
        set_type(4);
        h.write16(spu_reg_base + spu_reg::control, 0xC0C0);
        clear();
        h.call(rg_snd_reverb_type, {type});
        const std::vector<std::pair<uint32_t, uint16_t>> want = {
            {0x18A, 0}, {0x188, 0}, {0x186, 0}, {0x184, 0}, {0x1AA, 0xC040}};
        EXPECT_EQ(chip_writes(), want);
        EXPECT_EQ(h.read16(kType), 0u);
    }
}

// A type without a row (above 9) leaves the chip and the stored type as they were.
TEST_F(SoundReverb, ATypeAboveNineChangesNothing) {
    for (uint32_t type : {10u, 127u, 0xFFFFu}) {
        SCOPED_TRACE(type);
        clear();
        set_type(4);
        h.call(rg_snd_reverb_type, {type});
        EXPECT_TRUE(chip->writes.empty());
        EXPECT_EQ(h.read16(kType), 4u);
    }
}

TEST_F(SoundReverb, DepthWhileReverbIsOn) {
    struct Case {
        uint16_t type, mono;
        uint32_t left, right;
        bool written;
        uint16_t want_l, want_r;
    };
    const Case cases[] = {
        {0, 0, 20, 20, false, 0, 0},          {4, 0, 20, 20, true, 0x1400, 0x1400},
        {4, 0, 127, 127, true, 0x7F00, 0x7F00}, {4, 0, 127, 128, false, 0, 0},
        {4, 0, 128, 5, false, 0, 0},          {4, 0, 0xFFFF, 5, true, 0xFF00, 0x0500},
        {4, 0, 0x10005, 3, true, 0x0500, 0x0300}, {4, 1, 100, 50, true, 0x6400, 0x6400},
        {4, 1, 50, 100, true, 0x6400, 0x6400}, {4, 1, 127, 128, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " mono " << c.mono << " " << c.left << "/" << c.right);
        clear();
        set_type(c.type);
        h.write16(kMono, c.mono);
        h.set_reg(reg::s0, 0x5050);
        h.call(rg_snd_reverb_depth, {c.left, c.right});
        if (c.written) {
            const std::vector<std::pair<uint32_t, uint16_t>> want = {{0x184, c.want_l}, {0x186, c.want_r}};
            EXPECT_EQ(chip_writes(), want);
        } else {
            EXPECT_TRUE(chip->writes.empty());
        }
        const auto max_calls = h.calls_to(rg_snd_mono_level);
        ASSERT_EQ(max_calls.size(), c.mono && c.written ? 1u : 0u);
        if (!max_calls.empty()) {
            EXPECT_EQ(max_calls[0].arg(0), (c.left & 0xFF) << 8);
            EXPECT_EQ(max_calls[0].arg(1), (c.right & 0xFF) << 8);
        }
        EXPECT_EQ(h.reg(reg::s0), 0x5050u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(SoundReverb, DelayOfTypesSevenAndEight) {
    struct Case {
        uint16_t type;
        uint32_t d;
        std::vector<uint16_t> want;   // DD4, DD6, DD8, DE0, DF4, DF6; empty: nothing
    };
    const Case cases[] = {
        {7, 0, {0xFFFF, 0xFFFF, 5, 5, 4, 2}},
        {8, 1, {0x003F, 0x001F, 0x0025, 0x0025, 0x0024, 0x0022}},
        {7, 64, {0x101F, 0x080F, 0x0815, 0x0815, 0x0814, 0x0812}},
        {7, 127, {0x1FFF, 0x0FFF, 0x1005, 0x1005, 0x1004, 0x1002}},
        {7, 0xFFFF, {static_cast<uint16_t>(-65), static_cast<uint16_t>(-33), static_cast<uint16_t>(-27),
                     static_cast<uint16_t>(-27), static_cast<uint16_t>(-28), static_cast<uint16_t>(-30)}},
        {7, 128, {}}, {6, 20, {}}, {9, 20, {}}, {0, 20, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " d " << c.d);
        clear();
        set_type(c.type);
        h.call(rg_snd_reverb_delay, {c.d});
        std::vector<std::pair<uint32_t, uint16_t>> want;
        const uint32_t regs[] = {0x1D4, 0x1D6, 0x1D8, 0x1E0, 0x1F4, 0x1F6};
        for (size_t i = 0; i < c.want.size(); ++i) want.emplace_back(regs[i], c.want[i]);
        EXPECT_EQ(chip_writes(), want);
    }
}

TEST_F(SoundReverb, FeedbackOfTypesSevenAndEight) {
    struct Case {
        uint16_t type;
        uint32_t f;
        bool written;
        uint16_t want;
    };
    const Case cases[] = {
        {7, 1, true, 0x0104}, {8, 64, true, 0x4102}, {7, 127, true, 0x8100}, {7, 0, true, 0},
        {7, 128, false, 0},   {6, 64, false, 0},     {9, 64, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " f " << c.f);
        clear();
        set_type(c.type);
        h.call(rg_snd_reverb_feedback, {c.f});
        std::vector<std::pair<uint32_t, uint16_t>> want;
        if (c.written) want.emplace_back(0x1CE, c.want);
        EXPECT_EQ(chip_writes(), want);
    }
}

}  // namespace
