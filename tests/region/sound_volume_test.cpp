// The sound driver's level arithmetic (0x80126C3C, 0x80126C64, 0x80126CC4) and voice volumes
// (0x80126540, 0x801263DC, 0x80126AEC), run from region_main on the sound chip; and the
// exports of the driver's volume and ramp routines.
#include "sound_volume_fixture.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region_test;

class SoundVolume : public SoundVolumeHost {};

TEST_F(SoundVolume, Exports) {
    const uint32_t plain[] = {rg_snd_voice_refresh, rg_snd_voice_volume, rg_snd_voice_ramps, rg_snd_track_ramps,
                              rg_snd_ramp_setup, rg_snd_master_fade_step, rg_snd_channel_volume, rg_snd_mono_level,
                              rg_snd_volume_factor, rg_snd_apply_factor, rg_snd_channel_ramp, rg_snd_track_fade_in,
                              rg_snd_track_ramp};
    for (uint32_t pc : plain) {
        expect_exports(module(), {pc, {}});
        expect_refused_entry(h, pc, pc + 2, pc);
    }
}

uint32_t s32(int32_t v) { return static_cast<uint32_t>(v); }

TEST_F(SoundVolume, LargerOfTwoLevels) {
    struct Case {
        uint32_t a0, a1;
        int32_t larger, a1_after;
        uint32_t v1;
    };
    const Case cases[] = {
        {s32(-1), 1, 1, 1, 0},
        {0x8000, 0, 0, 0, 0},
        {0x7FFF, 0x8000, 0x7FFF, -32768, 1},
        {0x10005, 3, 5, 3, 1},        // only the low halves count
        {7, 0x30007, 7, 7, 0},        // equal: a1's
        {2, 0xFFFF, 2, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.a0 << " " << c.a1);
        EXPECT_EQ(h.call(rg_snd_mono_level, {c.a0, c.a1}), s32(c.larger));
        EXPECT_EQ(h.reg(reg::a1), s32(c.a1_after));
        EXPECT_EQ(h.reg(reg::v1), c.v1);
    }
}

TEST_F(SoundVolume, VolumeFactorOfASignedVolume) {
    struct Case {
        int32_t volume;
        uint16_t factor;
    };
    const Case cases[] = {
        {4096, 0x1000}, {4097, 0x1000}, {5000, 0x1000}, {4095, 0x0FFF}, {100, 0x0064}, {0, 0x0000},
        {-1, 0x8001},   {-4095, 0x8FFF}, {-4096, 0x9000}, {-4097, 0x9000}, {-5000, 0x9000},
        {-32768, 0x8000},              // its negation compares as negative: magnitude 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        EXPECT_EQ(h.call(rg_snd_volume_factor, {4096, s32(c.volume)}), s32(static_cast<int16_t>(c.factor)));
    }
    EXPECT_EQ(h.call(rg_snd_volume_factor, {0x20000 + 50, 80}), 50u) << "the limit's low half";
}

TEST_F(SoundVolume, LevelScaledByAFactor) {
    struct Case {
        uint32_t level, factor, scaled;
    };
    const Case cases[] = {
        {0x807F, 0x1000, 0x3F80},     // sweep form: its bits 0..6 << 7
        {0x4000, 0x0800, 0x2000},
        {0x3FFF, 0x0000, 0x0000},
        {0x3FFF, 0x9000, 0x4000},     // inverted, 1.0
        {0x1000, 0x9000, 0x6FFF},
        {0x8040, 0x8800, 0x6FFF},
        {0x3FFF, 0x8000, 0x7FFF},     // inverted, magnitude 0
        {0x7FFF, 0x7FFF, 0xFFFFFFF0}, // no saturation: 0x3FFF0 in 16 bits
        {0x12345, 0x1000, 0x2345},    // the level's low half
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.level << " " << c.factor);
        EXPECT_EQ(h.call(rg_snd_apply_factor, {c.level, c.factor}), c.scaled);
    }
}

TEST_F(SoundVolume, RegisterValueOfASide) {
    struct Case {
        const char* what;
        uint16_t factor, pan_l, pan_r, mode;
        uint32_t side, value;
    };
    const Case cases[] = {
        {"all 127", 127, 127, 0, 0, 0, 0x3D88},
        {"the right pan", 127, 0, 127, 0, 1, 0x3D88},
        {"a pan of 0", 127, 127, 0, 0, 1, 0},
        {"the side's low byte", 127, 127, 0, 0, 0x100, 0x3D88},
        {"volume mode 0x80", 127, 127, 127, 0x80, 0, 0xFFFF807B},
        {"a product negative in 32 bits", 255, 127, 127, 0, 0, 0xFFFFF036},
        {"small factors", 64, 100, 100, 0, 1, ((64 * 64 * 64 * 64 >> 14) * 100) >> 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sound(5, {0, 0, 0}, c.factor, c.pan_l, c.pan_r, c.mode);
        EXPECT_EQ(h.call(rg_snd_voice_volume, {0x105, c.side}), c.value);
    }
    EXPECT_TRUE(h.writes_in(gv_snd_voices, gv_snd_state + snd_state_rec::size).empty());
}

// A channel note takes its entry from the track's header, a bank-table note from the bank's
// channel table (and names the bank header in gv_snd_cur_bank); both registers follow.
TEST_F(SoundVolume, RefreshTakesTheEntryAndWritesBothRegisters) {
    open_track(2, 9, 100, 64);
    h.write8(entry(header(2), 6) + snd_seq_chan_rec::eff_volume, 127);
    register_bank(9, 6, 32);
    h.write32(gv_snd_cur_bank, 0x12345678);
    struct Case {
        const char* what;
        uint16_t bank_chan;
        uint32_t work_chan, cur_bank;
        uint16_t chan_vol;
    };
    const Case cases[] = {
        {"a channel note", 0, entry(header(2), 6), 0x12345678, 127},
        {"a bank-table note", 1, entry(kBankHeader + kBankChanTable, 6), kBankHeader, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        chip->writes.clear();
        sound(20, {2, 6, 9, c.bank_chan}, 0, 127, 64);
        for (int16_t f : {snd_voice_rec::prog_vol, snd_voice_rec::note_vol, snd_voice_rec::tone_vol})
            h.write16(voice(20) + static_cast<uint32_t>(f), 127);
        h.set_reg(reg::s0, 0x5050);
        h.set_reg(reg::s1, 0x5151);
        h.call(rg_snd_voice_refresh, {0x314});
        EXPECT_EQ(h.read32(state_word(snd_state_rec::work_chan)), c.work_chan);
        EXPECT_EQ(h.read32(gv_snd_cur_bank), c.cur_bank);
        EXPECT_EQ(h.read16(voice(20) + snd_voice_rec::chan_vol), c.chan_vol);
        const uint32_t p = uint32_t{c.chan_vol} * 127 * 127 * 127 >> 14;
        EXPECT_EQ(volume_writes(20), (std::vector<uint16_t>{static_cast<uint16_t>(p * 127 >> 7),
                                                            static_cast<uint16_t>(p * 64 >> 7)}));
        EXPECT_EQ(chip->writes.size(), 2u);
        EXPECT_EQ(h.reg(reg::s0), 0x5050u);
        EXPECT_EQ(h.reg(reg::s1), 0x5151u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        h.write32(gv_snd_cur_bank, 0x12345678);
    }
}

// The entry's volume and effective volume are rewritten; only the voices sounding a channel
// note of the track's current bank, track and channel are refreshed, in ascending order.
TEST_F(SoundVolume, ChannelVolumeRefreshesItsVoices) {
    open_track(4, 3, 100, 90);
    struct Voice {
        uint32_t v;
        Note note;
        bool refreshed;
    };
    const Voice voices[] = {
        {0, {4, 7, 3}, true},
        {1, {4, 7, 2}, false},         // another bank than the track's now
        {2, {4, 7, 3, 1}, false},      // a bank-table note
        {3, {4, 7, 3, 0, 0}, false},   // free
        {4, {4, 7, 3, 0, 2}, false},   // state 2
        {5, {5, 7, 3}, false},         // another track
        {6, {4, 6, 3}, false},         // another channel
        {23, {4, 7, 3}, true},         // the last voice
    };
    for (const Voice& v : voices) sound(v.v, v.note);
    h.set_reg(reg::s0, 0xA0);
    h.set_reg(reg::s4, 0xA4);
    h.call(rg_snd_channel_volume, {0x10004, 0xF0007, 64});
    EXPECT_EQ(h.read8(entry(header(4), 7) + snd_seq_chan_rec::volume), 64u);
    EXPECT_EQ(h.read8(entry(header(4), 7) + snd_seq_chan_rec::eff_volume), 50u) << "100 x 64 >> 7";
    EXPECT_EQ(h.read8(entry(header(4), 6) + snd_seq_chan_rec::volume), 90u);
    EXPECT_EQ(h.read32(state_word(snd_state_rec::work_seq)), header(4));
    EXPECT_EQ(h.read32(state_word(snd_state_rec::work_chan)), entry(header(4), 7));
    std::vector<uint32_t> refreshed, want;
    for (const psxhost::CallRecord& c : h.calls_to(rg_snd_voice_refresh)) refreshed.push_back(c.arg(0));
    for (const Voice& v : voices) {
        if (v.refreshed) want.push_back(v.v);
    }
    EXPECT_EQ(refreshed, want);
    EXPECT_EQ(h.read16(voice(0) + snd_voice_rec::chan_vol), 50u);
    EXPECT_EQ(h.read16(voice(1) + snd_voice_rec::chan_vol), 127u);
    EXPECT_EQ(h.reg(reg::s0), 0xA0u);
    EXPECT_EQ(h.reg(reg::s4), 0xA4u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// The effective volume takes the new volume as a signed half: 0xFF80 (-128) gives
// (100 x -128) >> 7 = -100, stored as its low byte; the volume byte is a2's low byte.
TEST_F(SoundVolume, ChannelVolumeTakesTheVolumeAsASignedHalf) {
    open_track(1, 0, 100, 90);
    h.call(rg_snd_channel_volume, {1, 2, 0xFF80});
    EXPECT_EQ(h.read8(entry(header(1), 2) + snd_seq_chan_rec::volume), 0x80u);
    EXPECT_EQ(h.read8(entry(header(1), 2) + snd_seq_chan_rec::eff_volume), 0x9Cu);
    EXPECT_TRUE(h.calls_to(rg_snd_voice_refresh).empty());
}

}  // namespace
