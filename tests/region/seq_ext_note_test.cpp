// The extended note (event 0xAn): the key's own tone on a voice of the extended-note
// allocation, set up as an extended note with the effect's factors, reverb and noise; its
// release at velocity 0; the notes it skips.
#include <gtest/gtest.h>

// GCC sees the fixture's default tone list (Program::tones{Tone{}}) as maybe uninitialized.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <vector>

#include "seq_fixture.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;
namespace vr = snd_voice_rec;
namespace tr = snd_track_rec;

constexpr uint32_t kTrack = 5, kBank = 2, kChan = 1, kSpu8 = 0x300;
constexpr uint16_t pitch_entry(uint32_t i) { return static_cast<uint16_t>(0x2000 + 2 * i); }

class SeqExtNote : public SeqHost {
protected:
    seq::Bank bank;
    uint32_t tune = seq::tune_at + seq::tune_stride;

    void SetUp() override {
        SeqHost::SetUp();
        seq::write_pitch_table(h, pitch_entry);
        seq::write_pan_pairs(h);
        free_all_voices();
        // program 0: first key 40, tones 0..3 (mode 3), tone t of group t + 1, priority 10 t
        seq::Program p;
        p.mode = 3;
        p.first_key = 40;
        p.bend_range = 12;
        p.vib_wave = 6;
        p.tones.clear();
        for (uint8_t t = 0; t < 4; ++t) {
            seq::Tone tone;
            tone.key_low = static_cast<uint8_t>(t + 1);
            tone.key_high = static_cast<uint8_t>(10 * t);
            tone.root_key = 40;
            tone.pan = static_cast<uint8_t>(20 + 10 * t);
            tone.sample = static_cast<uint16_t>(0x40 * (t + 1));
            tone.vib_wave = 3;
            p.tones.push_back(tone);
        }
        seq::BankContents contents;
        contents.music.emplace_back(p);
        bank = seq::write_bank(h, seq::bank_at + seq::bank_stride, contents);
        seq::register_bank(h, kBank, bank.hdr, kSpu8);
        seq::TuneContents t;
        t.chans[kChan].bend = 80;
        t.chans[kChan].vib_rate = 9;
        seq::write_tune(h, tune, t);
        seq::open_music_track(h, kTrack, tune, kBank);
        h.write8(seq::trk(kTrack, tr::fx_program), 7);
        h.write8(seq::trk(kTrack, tr::fx_tone), 2);
        h.write32(gv_snd_cur_bank, bank.hdr);
        h.write32(gv_snd_cur_seq, tune);
        h.write32(gv_seq_prog_table, bank.prog_table);
        h.write32(gv_snd_vel_table, bank.velocity);
        h.write32(gv_seq_prog, bank.music_prog[0]);
        h.write32(gv_seq_tone, bank.music_prog[0] + 8);
        h.write32(st(snd_state_rec::work_chan), chan());
        h.write8(st(snd_state_rec::last_voice), 9);
    }
    uint32_t chan() const { return tune + 16 + 16 * kChan; }
    uint32_t tone(uint32_t t, uint32_t off) const { return bank.music_tone(0, t) + off; }
    void note(uint8_t key, uint8_t velocity, uint8_t tag = 0x42) {
        h.write8(seq::trk(kTrack, tr::status), 0xA0 | kChan);
        h.write8(seq::trk(kTrack, tr::data1), key);
        h.write8(seq::trk(kTrack, tr::data2), velocity);
        h.write8(seq::trk(kTrack, tr::data3), tag);
        h.write32(seq::trk(kTrack, tr::read_pos), 500);
        h.write8(st(snd_state_rec::keys_flag), 1);
        h.call(rg_seq_note_on_bank, {kTrack});
    }
    uint32_t v16(uint32_t v, int16_t f) { return h.read16(seq::vc(v, f)); }
    uint32_t read_pos() { return h.read32(seq::trk(kTrack, tr::read_pos)); }
    std::vector<uint32_t> started() {
        std::vector<uint32_t> v;
        for (const CallRecord& c : h.calls_to(rg_seq_key_on_mark)) v.push_back(c.arg(1));
        return v;
    }
    uint32_t reg16(uint32_t v, int16_t r) { return sound->reg(spu_reg::voice * v + r); }
};

TEST_F(SeqExtNote, ExportsAPlainEntry) {
    expect_exports(*h.modules().front(), {rg_seq_note_on_bank, {}});
    expect_refused_entry(h, rg_seq_note_on_bank, 0x80121B22, rg_seq_note_on_bank);
}

TEST_F(SeqExtNote, SetsTheKeysToneUpAsAnExtendedNote) {
    h.write8(tone(2, 15), 0x21);   // until key-off, vibrato with the tone's waveform
    note(42, 100, 0x42);
    ASSERT_EQ(started(), (std::vector<uint32_t>{10}));
    EXPECT_EQ(h.calls_to(rg_seq_voice_alloc)[0].arg(0), 3u) << "group: tone byte 0";
    EXPECT_EQ(h.calls_to(rg_seq_voice_alloc)[0].arg(1), 20u) << "priority: tone byte 1";
    struct Field {
        int16_t f;
        uint32_t want;
    };
    const Field fields[] = {
        {vr::state, 1},      {vr::key, 42},        {vr::channel, kChan},  {vr::track, kTrack},
        {vr::released, 0},   {vr::hold, 1},        {vr::age, 0},          {vr::tone_index, 2},
        {vr::held, 0},       {vr::bank_chan, 1},   {vr::mode, 4},         {vr::priority, 20},
        {vr::group, 3},      {vr::bank, kBank},    {vr::program, 7},      {vr::tone, 2},
        {vr::chan_vol, 100}, {vr::prog_vol, 127},  {vr::note_vol, 100},   {vr::tone_vol, 127},
        {vr::pan_l, 40},     {vr::pan_r, 215},     {vr::chan_vol_ctrl, 100}, {vr::bend, 64},
        {vr::bend_range, 2}, {vr::vib_step, 9},    {vr::tag, 0x42},       {vr::root_key, 40},
        {vr::vol_mode, 0},   {vr::pan, 40},        {vr::base_key, 120},   {vr::mod_on, 1},
        {vr::mod_depth, 127}, {vr::vib_wave, 3},   {vr::scaled, 0},
    };
    for (const Field& f : fields) EXPECT_EQ(v16(10, f.f), f.want) << "field +" << f.f;
    EXPECT_EQ(h.read8(chan() + snd_seq_chan_rec::bend), 64u) << "the channel's bend reset";
    EXPECT_EQ(reg16(10, spu_reg::v_rate), pitch_entry(208 + 32)) << "key 42 on root 40";
    EXPECT_EQ(reg16(10, spu_reg::v_start), 0xC0u + kSpu8);
    EXPECT_EQ(h.read16(seq::trk(kTrack, tr::key_on_lo)), 1u << 10);
    EXPECT_EQ(h.read8(st(snd_state_rec::alloc_count)), 1u);
    EXPECT_EQ(h.read8(st(snd_state_rec::voices_on)), 1u);
    EXPECT_EQ(h.read32(gv_seq_tone), bank.music_prog[0] + 8);
    EXPECT_EQ(read_pos(), 504u);
    for (const CallRecord& c : h.calls_to(rg_seq_tone_pan)) EXPECT_EQ(c.arg(0), 4u) << "the tone's own pan";
    EXPECT_EQ(h.calls_to(rg_seq_tone_pan).size(), 4u);
}

// Tone flags: 0x01 clear releases at once; 0x20 starts the vibrato at full depth with the
// tone's or (0x40) the program's waveform; 0x10 takes the program's bend range for the pitch.
TEST_F(SeqExtNote, ToneFlagsSelectReleaseVibratoAndBendRange) {
    struct Case {
        uint8_t flags;
        uint32_t released, mod_on, wave, range;
    };
    const Case cases[] = {{0x00, 1, 0, 55, 2}, {0x21, 0, 1, 3, 2}, {0x61, 0, 1, 6, 2}, {0x11, 0, 0, 55, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << +c.flags);
        free_all_voices();
        h.write16(seq::vc(10, vr::vib_wave), 55);
        h.write8(st(snd_state_rec::last_voice), 9);
        h.write8(st(snd_state_rec::alloc_count), 0);
        h.write8(tone(1, 15), c.flags);
        h.clear_records();
        note(41, 100);
        ASSERT_EQ(started(), (std::vector<uint32_t>{10}));
        EXPECT_EQ(v16(10, vr::released), c.released);
        EXPECT_EQ(v16(10, vr::mod_on), c.mod_on);
        EXPECT_EQ(v16(10, vr::vib_wave), c.wave);
        EXPECT_EQ(h.calls_to(rg_seq_key_pitch)[0].arg(4) & 0xFF, c.range);
        EXPECT_EQ(v16(10, vr::bend_range), 2u);
    }
}

// Keys from the first key to the program's last tone sound; below it and (the mend) beyond
// the last tone the event is skipped: 4 bytes, nothing else.
TEST_F(SeqExtNote, PlaysOnlyKeysOfTheProgramsTones) {
    struct Case {
        uint8_t key;
        bool sounds;
    };
    const Case cases[] = {{39, false}, {40, true}, {43, true}, {44, false}, {200, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(+c.key);
        free_all_voices();
        h.write8(chan() + snd_seq_chan_rec::bend, 80);
        h.clear_records();
        note(c.key, 100);
        EXPECT_EQ(started().size(), c.sounds ? 1u : 0u);
        EXPECT_EQ(h.calls_to(rg_seq_voice_alloc).size(), c.sounds ? 1u : 0u);
        EXPECT_EQ(h.read8(chan() + snd_seq_chan_rec::bend), c.sounds ? 64u : 80u);
        EXPECT_EQ(read_pos(), 504u);
        EXPECT_EQ(h.read8(st(snd_state_rec::keys_flag)), 1u);
    }
}

TEST_F(SeqExtNote, VelocityZeroReleasesAndNoVoiceDropsTheNote) {
    note(42, 0);
    EXPECT_EQ(h.calls_to(rg_seq_ext_release).size(), 1u);
    EXPECT_TRUE(h.calls_to(rg_seq_voice_alloc).empty());
    EXPECT_EQ(read_pos(), 504u) << "moved once, by the release";

    h.write8(st(snd_state_rec::voice_limit), 0);   // at the limit with no extended note
    h.clear_records();
    note(42, 100);
    EXPECT_TRUE(started().empty());
    EXPECT_EQ(read_pos(), 504u);
    EXPECT_EQ(h.read8(st(snd_state_rec::keys_flag)), 0u);
    EXPECT_EQ(h.read8(chan() + snd_seq_chan_rec::bend), 64u);
    EXPECT_EQ(h.read32(gv_seq_tone), bank.music_prog[0] + 8 + 32) << "left at the key's tone";
}

// With fx_params the pitch is scaled by pitch_factor (4.12) and the volumes by the track's
// factors; without, both volumes still pass the factor routine with 0x1000.
TEST_F(SeqExtNote, AppliesTheEffectsFactors) {
    h.write8(seq::trk(kTrack, tr::fx_params), 1);
    h.write16(seq::trk(kTrack, tr::pitch_factor), 0x0800);
    h.write16(seq::trk(kTrack, tr::vol_factor_l), 0x0400);
    h.write16(seq::trk(kTrack, tr::vol_factor_r), 0x8200);
    note(40, 100);
    EXPECT_EQ(reg16(10, spu_reg::v_rate), pitch_entry(208) / 2u);
    std::vector<uint32_t> factors;
    for (const CallRecord& c : h.calls_to(rg_snd_apply_factor)) factors.push_back(c.arg(1));
    EXPECT_EQ(factors, (std::vector<uint32_t>{0x0400, 0x8200}));
    EXPECT_EQ(reg16(10, spu_reg::v_vol_l), h.calls_to(rg_snd_apply_factor)[0].v0 & 0xFFFF);
    EXPECT_EQ(reg16(10, spu_reg::v_vol_r), h.calls_to(rg_snd_apply_factor)[1].v0 & 0xFFFF);
    EXPECT_EQ(v16(10, vr::scaled), 1u);

    h.write8(seq::trk(kTrack, tr::fx_params), 0);
    h.clear_records();
    note(40, 100);   // the same group: the same voice again
    EXPECT_EQ(reg16(10, spu_reg::v_rate), pitch_entry(208));
    factors.clear();
    for (const CallRecord& c : h.calls_to(rg_snd_apply_factor)) factors.push_back(c.arg(1));
    EXPECT_EQ(factors, (std::vector<uint32_t>{0x1000, 0x1000}));
    EXPECT_EQ(v16(10, vr::scaled), 0u);
}

// Mono gives both registers the larger side.
TEST_F(SeqExtNote, MonoGivesBothSidesTheLarger) {
    h.write16(st(snd_state_rec::mono), 1);
    note(40, 100);   // tone pan 20: pair 5, gains 20 and 235
    EXPECT_EQ(reg16(10, spu_reg::v_vol_l), reg16(10, spu_reg::v_vol_r));
    EXPECT_EQ(reg16(10, spu_reg::v_vol_l), h.calls_to(rg_snd_apply_factor)[1].v0 & 0xFFFF);
}

// Reverb from the effect's flag or the tone's 0x80; a noise tone marks its noise bit and
// puts its root key into the control register's noise clock; other tones clear the bit.
TEST_F(SeqExtNote, ReverbAndNoiseBits) {
    struct Case {
        uint8_t fx_reverb, flags;
        uint32_t reverb, noise;
    };
    const Case cases[] = {{0, 0x01, 0, 0}, {1, 0x01, 1, 0}, {0, 0x81, 1, 0}, {0, 0x03, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << +c.fx_reverb << " flags " << std::hex << +c.flags);
        free_all_voices();
        h.write8(st(snd_state_rec::last_voice), 16);   // voice 17: bit 1 of the high halves
        h.write8(st(snd_state_rec::alloc_count), 0);
        h.write8(seq::trk(kTrack, tr::fx_reverb), c.fx_reverb);
        h.write8(tone(0, 15), c.flags);
        h.write8(tone(0, 2), 0x2D);
        h.write16(st(snd_state_rec::reverb_mask + 2), c.reverb ? 0x0001 : 0x0003);
        h.write16(st(snd_state_rec::noise_mask + 2), 0x0005);
        h.write16(spu_reg_base + spu_reg::control, 0xFFFF);
        h.clear_records();
        note(40, 100);
        ASSERT_EQ(started(), (std::vector<uint32_t>{17}));
        EXPECT_EQ(h.read16(st(snd_state_rec::reverb_mask + 2)), c.reverb ? 0x0003u : 0x0001u);
        EXPECT_EQ(h.read16(st(snd_state_rec::noise_mask + 2)), c.noise ? 0x0007u : 0x0005u);
        EXPECT_EQ(h.calls_to(rg_seq_noise_mark).size(), c.noise);
        EXPECT_EQ(sound->reg(spu_reg::control), c.noise ? 0xEDFFu : 0xFFFFu);
    }
}

// An effect track's event names its program by its third byte (the tag), which the filter
// does not check: a program beyond the effect block's table, or absent, plays nothing.
TEST_F(SeqExtNote, AnEffectNoteOfAMissingProgramSoundsNothing) {
    const uint32_t q = bank.effect_block + 400;
    h.write16(q, 0);                 // highest effect program 0
    h.write16(q + 2, 0x0010);
    h.write8(seq::trk(kTrack, tr::playing), 0);
    h.write8(seq::trk(kTrack, tr::one_shot), 1);
    h.write32(gv_seq_prog_table, bank.effect_block);
    h.write32(gv_snd_cur_seq, 0x801B0000);
    struct Case {
        uint8_t tag;
        size_t voices;
    };
    const Case cases[] = {{0, 1}, {1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(+c.tag);
        free_all_voices();
        h.write8(0x801B0000 + 500 + 3, c.tag);
        h.clear_records();
        note(40, 100, c.tag);
        EXPECT_EQ(started().size(), c.voices);
        EXPECT_EQ(read_pos(), 504u);
    }
    h.write16(q + 2, 0xFFFF);        // program 0 absent
    free_all_voices();
    h.write8(0x801B0000 + 503, 0);
    h.clear_records();
    note(40, 100, 0);
    EXPECT_TRUE(started().empty());
}

}  // namespace
