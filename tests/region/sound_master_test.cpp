// The sound driver's master volume, bank-table volume, global settings, master fade starts
// and audio inputs, on the sound chip's registers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "guest/region/sound.h"
#include "guest/region/sound_services.h"
#include "host/hardware/sound_chip.h"
#include "sound_fixture.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;

constexpr uint32_t fx_bank_hdr = 0x80180000;     // a bank header, its channel table at +0x100
constexpr uint32_t chan_table = fx_bank_hdr + 0x100;

uint32_t voice(uint32_t v) { return gv_snd_voices + snd_voice_rec::size * v; }
uint32_t track(uint32_t t) { return gv_snd_tracks + snd_track_rec::size * t; }
uint32_t slot(int32_t id) { return gv_snd_banks + static_cast<uint32_t>(snd_bank_slot_rec::size * id); }
uint32_t sv(int16_t off) { return gv_snd_state + off; }

class SoundMaster : public SoundChipHost {
protected:
    void SetUp() override {
        SoundChipHost::SetUp();
    }
    int32_t call(uint32_t pc, std::vector<uint32_t> args = {}) { return static_cast<int32_t>(h.call(pc, args)); }
    uint16_t reg(int16_t off) const { return chip->reg(static_cast<uint32_t>(off)); }
    // Bank 2 registered with a channel table of volume 90 whose 24 entries have channel
    // volumes 64 + n.
    void register_bank(uint32_t id) {
        h.write32(slot(id) + snd_bank_slot_rec::in_use, 1);
        h.write32(slot(id) + snd_bank_slot_rec::hdr, fx_bank_hdr);
        h.write32(fx_bank_hdr + 32, chan_table - fx_bank_hdr);
        h.write8(chan_table, 90);
        for (uint32_t n = 0; n < 25; ++n) h.write8(chan_table + 16 + 16 * n + snd_seq_chan_rec::volume, 64 + n);
    }
    void sounding(uint32_t v, uint32_t bank_chan, uint32_t bank) {
        h.write16(voice(v) + snd_voice_rec::state, 1);
        h.write16(voice(v) + snd_voice_rec::bank_chan, bank_chan);
        h.write16(voice(v) + snd_voice_rec::bank, bank);
    }
    std::vector<uint32_t> refreshed() const {
        std::vector<uint32_t> v;
        for (const CallRecord& c : h.calls_to(rg_snd_voice_refresh)) v.push_back(c.arg(0));
        return v;
    }
};

TEST_F(SoundMaster, ExportsEachEntryPlain) {
    const Module& m = *h.modules().front();
    for (uint32_t pc : {rg_snd_master_volume, rg_snd_bank_volume, rg_snd_set_voice_limit, rg_snd_set_mono,
                        rg_snd_tick_rate, rg_snd_tick_rate_60, rg_snd_tick_rate_50, rg_snd_status_mask,
                        rg_snd_fade_in, rg_snd_fade_out, rg_snd_input_on, rg_snd_input_on_ext, rg_snd_input_off,
                        rg_snd_input_off_ext, rg_snd_input_reverb, rg_snd_input_reverb_ext,
                        rg_snd_input_reverb_off, rg_snd_input_reverb_off_ext, rg_snd_cd_volume, rg_snd_ext_volume})
        expect_exports(m, {pc, {}});
    expect_refused_entry(h, rg_snd_bank_volume, rg_snd_bank_volume + 4, rg_snd_bank_volume);
    expect_refused_entry(h, rg_snd_tick_rate_60, rg_snd_tick_rate_60 + 4, rg_snd_tick_rate_60);
}

// Bit 7 of a level adds 0x7FFF to level << 7; the registers take the low 16 bits.
TEST_F(SoundMaster, MasterVolumeScalesEachSide) {
    struct Case { uint32_t x; uint16_t value; };
    const Case cases[] = {{0, 0x0000}, {1, 0x0080}, {64, 0x2000}, {127, 0x3F80}, {128, 0xBFFF},
                          {255, 0xFF7F}, {256, 0x8000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        call(rg_snd_master_volume, {c.x, 127 - (c.x & 127)});
        EXPECT_EQ(reg(spu_reg::main_vol_l), c.value);
        EXPECT_EQ(reg(spu_reg::main_vol_r), static_cast<uint16_t>((127 - (c.x & 127)) << 7));
    }
}

TEST_F(SoundMaster, BankVolumeSetsTheTableAndRefreshesTheBanksTableVoices) {
    register_bank(2);
    sounding(3, 1, 2);    // refreshed
    sounding(5, 0, 2);    // a sequence note
    sounding(7, 1, 3);    // another bank
    sounding(23, 1, 2);   // refreshed
    h.write16(voice(9) + snd_voice_rec::bank_chan, 1);
    h.write16(voice(9) + snd_voice_rec::bank, 2);   // not sounding
    h.write8(chan_table + 16 + 16 * 24 + snd_seq_chan_rec::eff_volume, 0xEE);

    const uint32_t s0 = h.reg(reg::s0);
    EXPECT_EQ(call(rg_snd_bank_volume, {2, 100}), 90);
    EXPECT_EQ(h.read8(chan_table), 100u);
    for (uint32_t n = 0; n < 24; ++n)
        EXPECT_EQ(h.read8(chan_table + 16 + 16 * n + snd_seq_chan_rec::eff_volume), (64 + n) * 100 >> 7) << n;
    EXPECT_EQ(h.read8(chan_table + 16 + snd_seq_chan_rec::eff_volume), 50u) << "64 at 100";
    EXPECT_EQ(h.read8(chan_table + 16 + 16 * 24 + snd_seq_chan_rec::eff_volume), 0xEEu) << "exactly 24 entries";
    EXPECT_EQ(refreshed(), (std::vector<uint32_t>{3, 23}));
    EXPECT_EQ(h.reg(reg::s0), s0) << "restored";
    // The refreshes use the driver's scratch words too; with no voice of the bank sounding
    // the words stay as the walk leaves them.
    for (uint32_t v : {3u, 23u}) h.write16(voice(v) + snd_voice_rec::state, 0);
    h.clear_records();
    EXPECT_EQ(call(rg_snd_bank_volume, {2, 100}), 100);
    EXPECT_TRUE(refreshed().empty());
    EXPECT_EQ(h.read32(gv_snd_cur_bank), fx_bank_hdr);
    EXPECT_EQ(h.read32(sv(snd_state_rec::work_seq)), chan_table);
    EXPECT_EQ(h.read32(sv(snd_state_rec::work_chan)), chan_table + 400);
}

// Refusals return -1 with the table unchanged; only ids inside 0..127 reach the slot, whose
// header goes into gv_snd_cur_bank whatever follows. The old volume byte comes back unsigned.
TEST_F(SoundMaster, BankVolumeRefusals) {
    struct Case { const char* what; uint32_t id, vol; int32_t result; bool cur_bank_set; uint32_t old = 90; };
    const Case cases[] = {
        {"volume 127", 2, 127, 90, true},
        {"volume 128", 2, 128, -1, true},
        {"negative volume passes", 2, 0xFFFF, 90, true},
        {"the 255 a negative volume left", 2, 10, 255, true, 255},
        {"free slot", 4, 10, -1, true},
        {"id 127, never registered", 127, 127, -1, true},
        {"id 128", 128, 10, -1, false},
        {"id -1", 0xFFFF, 10, -1, false},
        {"id -128", 0xFF80, 10, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        register_bank(2);
        h.write8(chan_table, c.old);
        h.write32(slot(4) + snd_bank_slot_rec::hdr, 0x80190000);
        // Slots outside the table are made to look registered: only the id test refuses them.
        h.write32(slot(static_cast<int16_t>(c.id)) + snd_bank_slot_rec::in_use, c.id == 4 || c.id == 127 ? 0 : 1);
        if (c.id != 2) h.write32(slot(static_cast<int16_t>(c.id)) + snd_bank_slot_rec::hdr, 0x80190000);
        h.write32(gv_snd_cur_bank, 0x12345678);
        EXPECT_EQ(call(rg_snd_bank_volume, {c.id, c.vol}), c.result);
        EXPECT_EQ(h.read8(chan_table), c.result < 0 ? c.old : c.vol & 0xFF);
        EXPECT_EQ(h.read32(gv_snd_cur_bank) != 0x12345678, c.cur_bank_set);
        if (c.id == 127 || c.id >= 128) h.write32(slot(static_cast<int16_t>(c.id)), 0);
    }
    register_bank(2);
    h.write32(fx_bank_hdr + 32, 0xFFFFFFFF);
    EXPECT_EQ(call(rg_snd_bank_volume, {2, 10}), -1) << "no channel table";
    EXPECT_EQ(h.read8(chan_table), 90u);
}

// A tick that works on another header between two entries of the walk leaves its own
// work_chan behind; the walk goes on at its own position.
TEST_F(SoundMaster, BankVolumeWalkKeepsItsPositionAcrossTicks) {
    register_bank(2);
    constexpr uint32_t other = 0x801A0000;
    for (uint64_t k = 1; k < 400; ++k)
        h.schedule(h.cycles() + 8 * k, [this] { h.write32(sv(snd_state_rec::work_chan), other); });
    EXPECT_EQ(call(rg_snd_bank_volume, {2, 127}), 90);
    for (uint32_t n = 0; n < 24; ++n)
        EXPECT_EQ(h.read8(chan_table + 16 + 16 * n + snd_seq_chan_rec::eff_volume), (64 + n) * 127 >> 7) << n;
    EXPECT_TRUE(h.writes_in(other, other + 0x200).empty());
}

TEST_F(SoundMaster, VoiceLimitIsRefusedBelowTheBankTableVoices) {
    struct Case { uint32_t n; uint32_t bank_voices; int32_t result; };
    const Case cases[] = {{24, 0, 0}, {25, 0, -1}, {0x10018, 0, 0}, {0xFFFF, 0, -1}, {0, 0, 0},
                          {4, 5, -1}, {5, 5, 0}, {24, 24, 0}, {23, 24, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " with " << c.bank_voices);
        for (uint32_t v = 0; v < 24; ++v) h.write16(voice(v) + snd_voice_rec::bank_chan, v < c.bank_voices ? 2 : 0);
        h.write8(sv(snd_state_rec::voice_limit), 8);
        EXPECT_EQ(call(rg_snd_set_voice_limit, {c.n}), c.result);
        EXPECT_EQ(h.read8(sv(snd_state_rec::voice_limit)), c.result == 0 ? (c.n & 0xFF) : 8u);
    }
}

TEST_F(SoundMaster, MonoFlagAndTickRate) {
    call(rg_snd_set_mono, {0x12345});
    EXPECT_EQ(h.read16(sv(snd_state_rec::mono)), 0x2345u);
    EXPECT_EQ(h.read16(sv(snd_state_rec::mono) + 2), 0u);

    struct Case { uint32_t m; uint32_t rate; uint32_t v0; };
    const Case cases[] = {{0, 60, 60}, {1, 50, 50}, {2, 77, 50}, {0xFFFF, 77, 50}, {0x10001, 50, 50}, {0x10000, 60, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m);
        h.write16(sv(snd_state_rec::tick_rate), 77);
        EXPECT_EQ(h.call(rg_snd_tick_rate, {c.m}), c.v0);
        EXPECT_EQ(h.read16(sv(snd_state_rec::tick_rate)), c.rate);
    }
}

TEST_F(SoundMaster, StatusMaskByKind) {
    sounding(0, 1, 2);
    sounding(4, 0, 2);
    sounding(23, 1, 2);
    h.write16(voice(6) + snd_voice_rec::bank_chan, 1);   // not sounding
    h.write16(voice(8) + snd_voice_rec::state, 2);
    h.write8(track(0) + snd_track_rec::fx_active, 1);
    h.write8(track(23) + snd_track_rec::fx_active, 1);
    struct Case { uint32_t kind; uint32_t mask; };
    const Case cases[] = {{0, 0x800001}, {1, 0x000010}, {2, 0x800001}, {3, 0}, {0x10001, 0x000010}, {0xFFFF, 0}};
    for (const Case& c : cases) EXPECT_EQ(h.call(rg_snd_status_mask, {c.kind}), c.mask) << c.kind;
    h.write8(track(1) + snd_track_rec::fx_active, 2);
    EXPECT_EQ(h.call(rg_snd_status_mask, {2}), 0x800005u) << "the byte's value, shifted";
}

TEST_F(SoundMaster, FadeInStartsAfterSilencingTheMasterVolume) {
    struct Case { uint32_t len, target; int32_t result; };
    const Case cases[] = {{255, 127, 0}, {256, 0, -1}, {0, 128, -1}, {0, 0, 0}, {0x8000, 0xFFFF, 0},
                          {0x10005, 0x10007, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.len << ", " << c.target);
        h.write8(sv(snd_state_rec::fade_in), 0);
        h.write16(sv(snd_state_rec::fade_len), 99);
        h.write16(sv(snd_state_rec::fade_in_level), 99);
        h.write8(gv_snd_fade_step, 7);
        chip->writes.clear();
        call(rg_snd_master_volume, {100, 100});
        chip->writes.clear();
        EXPECT_EQ(call(rg_snd_fade_in, {c.len, c.target}), c.result);
        const bool ok = c.result == 0;
        EXPECT_EQ(h.read8(sv(snd_state_rec::fade_in)), ok ? 1u : 0u);
        EXPECT_EQ(h.read16(sv(snd_state_rec::fade_len)), ok ? c.len & 0xFFFF : 99u);
        EXPECT_EQ(h.read16(sv(snd_state_rec::fade_in_level)), ok ? c.target & 0xFFFF : 99u);
        EXPECT_EQ(chip->writes.size(), ok ? 2u : 0u);
        EXPECT_EQ(reg(spu_reg::main_vol_l), ok ? 0u : 100u << 7);
        EXPECT_EQ(h.read8(gv_snd_fade_step), 7u) << "the step counter is the tick's";
    }
    EXPECT_EQ(h.calls_to(rg_snd_master_volume).back().arg(0), 0u);
    EXPECT_EQ(h.calls_to(rg_snd_master_volume).back().arg(1), 0u);
}

TEST_F(SoundMaster, EachFadeIsRefusedWhileTheOtherRuns) {
    h.write8(sv(snd_state_rec::fade_out), 1);
    call(rg_snd_master_volume, {100, 100});
    chip->writes.clear();
    EXPECT_EQ(call(rg_snd_fade_in, {10, 10}), -1);
    EXPECT_TRUE(chip->writes.empty()) << "the master volume stays";
    EXPECT_EQ(h.read8(sv(snd_state_rec::fade_in)), 0u);

    h.write8(sv(snd_state_rec::fade_out), 0);
    EXPECT_EQ(call(rg_snd_fade_in, {10, 10}), 0);
    EXPECT_EQ(call(rg_snd_fade_in, {20, 30}), 0) << "a second fade-in replaces the first";
    EXPECT_EQ(h.calls_to(rg_snd_master_volume).size(), 2u);
    EXPECT_EQ(h.read16(sv(snd_state_rec::fade_len)), 20u);
    EXPECT_EQ(call(rg_snd_fade_out, {10}), -1);
    EXPECT_EQ(h.read8(sv(snd_state_rec::fade_out)), 0u);
}

// The fade-out starts from the chip's current main volume, high bytes.
TEST_F(SoundMaster, FadeOutStartsFromTheCurrentMainVolume) {
    chip->main_volume_now = {0x7F00, 0x3F80};
    struct Case { uint32_t len; int32_t result; };
    for (const Case& c : {Case{255, 0}, Case{256, -1}, Case{0x8000, 0}, Case{0x10005, 0}}) {
        SCOPED_TRACE(c.len);
        h.write8(sv(snd_state_rec::fade_out), 0);
        h.write16(sv(snd_state_rec::fade_len), 99);
        h.write16(sv(snd_state_rec::fade_out_l), 99);
        EXPECT_EQ(call(rg_snd_fade_out, {c.len}), c.result);
        const bool ok = c.result == 0;
        EXPECT_EQ(h.read8(sv(snd_state_rec::fade_out)), ok ? 1u : 0u);
        EXPECT_EQ(h.read16(sv(snd_state_rec::fade_len)), ok ? c.len & 0xFFFF : 99u);
        EXPECT_EQ(h.read16(sv(snd_state_rec::fade_out_l)), ok ? 127u : 99u);
        if (ok) {
            EXPECT_EQ(h.read16(sv(snd_state_rec::fade_out_r)), 63u);
        }
    }
}

// Each entry changes one control bit and leaves the others; the continuations run through
// the host from the branch that leaves to them.
TEST_F(SoundMaster, InputSwitchesChangeOneControlBit) {
    struct Case { uint32_t entry, a0, a1; uint16_t bit; bool set; };
    const Case cases[] = {
        {rg_snd_input_on, 1, 1, spu_control_cd_on, true},
        {rg_snd_input_on, 0x20001, 0, spu_control_ext_on, true},
        {rg_snd_input_on, 1, 0x10000, spu_control_ext_on, true},
        {rg_snd_input_on, 0x10000, 1, spu_control_cd_on, false},
        {rg_snd_input_on, 0, 0, spu_control_ext_on, false},
        {rg_snd_input_reverb, 5, 7, spu_control_cd_reverb, true},
        {rg_snd_input_reverb, 5, 0, spu_control_ext_reverb, true},
        {rg_snd_input_reverb, 0, 7, spu_control_cd_reverb, false},
        {rg_snd_input_reverb, 0, 0x10000, spu_control_ext_reverb, false},
    };
    for (const Case& c : cases) {
        for (uint16_t before : {uint16_t{0xC040}, uint16_t{0xC04F}}) {
            SCOPED_TRACE(testing::Message() << std::hex << c.entry << " " << c.a0 << " " << c.a1 << " from " << before);
            h.write16(spu_reg_base + spu_reg::control, before);
            const uint16_t after = c.set ? before | c.bit : before & ~c.bit;
            EXPECT_EQ(h.call(c.entry, {c.a0, c.a1}), after) << "v0 = the value written";
            EXPECT_EQ(reg(spu_reg::control), after);
        }
    }
}

TEST_F(SoundMaster, InputVolumesTakeSignedByteLevels) {
    struct Case { uint32_t mono, left, right; uint16_t l, r; };
    const Case cases[] = {
        {0, 0x80, 0x7F, 0x8000, 0x7F00},
        {0, 0x17F, 0x01, 0x7F00, 0x0100},
        {1, 0x80, 0x7F, 0x7F00, 0x7F00},
        {1, 0x10, 0x20, 0x2000, 0x2000},
        {1, 0x40, 0x40, 0x4000, 0x4000},
        {1, 0xF0, 0xE0, 0xF000, 0xF000},
    };
    struct Input { uint32_t entry; int16_t left; };
    for (const Input& in : {Input{rg_snd_cd_volume, spu_cd_vol_l}, Input{rg_snd_ext_volume, spu_ext_vol_l}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << std::hex << in.entry << " " << c.mono << " " << c.left << " " << c.right);
            h.write16(sv(snd_state_rec::mono), c.mono);
            const size_t mono_calls = h.calls_to(rg_snd_mono_level).size();
            call(in.entry, {c.left, c.right});
            EXPECT_EQ(reg(in.left), c.l);
            EXPECT_EQ(reg(static_cast<int16_t>(in.left + 2)), c.r);
            EXPECT_EQ(h.calls_to(rg_snd_mono_level).size(), mono_calls + c.mono);
            if (c.mono) {
                const CallRecord m = h.calls_to(rg_snd_mono_level).back();
                EXPECT_EQ(m.arg(0), static_cast<uint32_t>(static_cast<int8_t>(c.left & 0xFF) * 256));
                EXPECT_EQ(m.arg(1), static_cast<uint32_t>(static_cast<int8_t>(c.right & 0xFF) * 256));
            }
        }
    }
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

}  // namespace
