// The note-on (event 0x9n): which tones of the channel's program sound, each on a voice of
// the note-on's allocator, with its record, registers, key-on request and masks; and the
// notes it consumes without sound.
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

constexpr uint32_t kTrack = 3, kBank = 1, kChan = 2, kSpu8 = 0x202;
constexpr uint16_t pitch_entry(uint32_t i) { return static_cast<uint16_t>(0x1000 + i); }

seq::Tone ranged(uint8_t low, uint8_t high, uint8_t flags = 0x01) {
    seq::Tone t;
    t.key_low = low, t.key_high = high, t.flags = flags;
    return t;
}

class SeqNoteOn : public SeqHost {
protected:
    seq::Bank bank;
    uint32_t tune = seq::tune_at;

    void SetUp() override {
        SeqHost::SetUp();
        seq::write_pitch_table(h, pitch_entry);
        seq::write_pan_pairs(h);
        for (uint32_t i = 0; i < 1024; ++i) h.write8(gv_snd_pan_mix + i, static_cast<uint8_t>(i & 0x7C));
        free_all_voices();
    }

    // The bank: program 0 layered (0x85), 1 single (0x05), both with tones 0..2 answering keys
    // 50..70 and tones 3..5 keys 0..10; program 2 per key from key 36 (four tones answering
    // nothing); program 3 absent; then the tune with channel kChan on `program`.
    void play(uint8_t program, seq::Chan chan = {}) {
        seq::Program layered;
        layered.mode = 0x85;
        layered.bend_range = 7;
        layered.vib_wave = 9;
        layered.tones.clear();
        for (int i = 0; i < 3; ++i) layered.tones.push_back(ranged(50, 70));
        for (int i = 0; i < 3; ++i) layered.tones.push_back(ranged(0, 10));
        for (int i = 0; i < 6; ++i) layered.tones[i].sample = static_cast<uint16_t>(0x100 * (i + 1));
        seq::Program single = layered;
        single.mode = 0x05;
        seq::Program per_key;
        per_key.mode = 0xFF;
        per_key.first_key = 36;
        per_key.tones.assign(4, ranged(0, 0));
        for (int i = 0; i < 4; ++i) per_key.tones[i].root_key = static_cast<uint8_t>(30 + i);
        seq::BankContents contents;
        contents.music.emplace_back(layered);
        contents.music.emplace_back(single);
        contents.music.emplace_back(per_key);
        contents.music.emplace_back(std::nullopt);
        bank = seq::write_bank(h, seq::bank_at, contents);
        seq::register_bank(h, kBank, bank.hdr, kSpu8);
        seq::TuneContents t;
        chan.program = program;
        t.chans[kChan] = chan;
        seq::write_tune(h, tune, t);
        seq::open_music_track(h, kTrack, tune, kBank);
        context(program);
    }
    // The event context as the bank context and the event filter leave it for a note of
    // channel kChan on program p.
    void context(uint32_t p) {
        h.write32(gv_snd_cur_bank, bank.hdr);
        h.write32(gv_snd_cur_seq, tune);
        h.write32(gv_seq_prog_table, bank.prog_table);
        h.write32(gv_snd_vel_table, bank.velocity);
        h.write32(gv_seq_prog, bank.music_prog[p]);
        h.write32(gv_seq_tone, bank.music_prog[p] + 8);
        h.write32(st(snd_state_rec::work_chan), tune + 16 + 16 * kChan);
    }
    void note(uint8_t key, uint8_t velocity) {
        h.write8(seq::trk(kTrack, tr::status), 0x90 | kChan);
        h.write8(seq::trk(kTrack, tr::data1), key);
        h.write8(seq::trk(kTrack, tr::data2), velocity);
        h.write32(seq::trk(kTrack, tr::read_pos), 400);
        h.call(rg_seq_note_on, {kTrack});
    }
    void set_wave_before(uint32_t v) { h.write16(seq::vc(v, vr::vib_wave), 33); }
    uint32_t v16(uint32_t v, int16_t f) { return h.read16(seq::vc(v, f)); }
    uint32_t read_pos() { return h.read32(seq::trk(kTrack, tr::read_pos)); }
    std::vector<uint32_t> voices_started() {
        std::vector<uint32_t> v;
        for (const CallRecord& c : h.calls_to(rg_seq_key_on_mark)) v.push_back(c.arg(1));
        return v;
    }
    uint32_t reg16(uint32_t v, int16_t r) { return sound->reg(spu_reg::voice * v + r); }
};

TEST_F(SeqNoteOn, ExportsAPlainEntry) {
    expect_exports(*h.modules().front(), {rg_seq_note_on, {}});
    expect_refused_entry(h, rg_seq_note_on, 0x801222A2, rg_seq_note_on);
    expect_refused_entry(h, rg_seq_note_on, 0x80122900, rg_seq_note_on);
}

// Which tones sound: a layered program every answering tone in tone order, a single one the
// first only, a per-key program the key's own tone whatever its range.
TEST_F(SeqNoteOn, SoundsTheAnsweringTonesOfTheProgram) {
    struct Case {
        const char* what;
        uint8_t program, key;
        std::vector<uint32_t> tones;
    };
    const Case cases[] = {
        {"layered: tones 0, 1, 2", 0, 60, {0, 1, 2}},
        {"layered, key 70: the last key inside", 0, 70, {0, 1, 2}},
        {"layered, key 71: none", 0, 71, {}},
        {"layered, key 10: tones 3, 4, 5", 0, 10, {3, 4, 5}},
        {"single: tone 0 only", 1, 60, {0}},
        {"single, key 5: tone 3 only", 1, 5, {3}},
        {"per key from 36: key 38 is tone 2", 2, 38, {2}},
        {"per key: key 36 is tone 0", 2, 36, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        free_all_voices();
        h.write8(st(snd_state_rec::voices_on), 0);
        h.write8(st(snd_state_rec::last_voice), 23);
        play(c.program);
        h.clear_records();
        note(c.key, 100);
        std::vector<uint32_t> tones;
        for (uint32_t v : voices_started()) tones.push_back(v16(v, vr::tone_index));
        EXPECT_EQ(tones, c.tones);
        EXPECT_EQ(read_pos(), 403u);
        EXPECT_EQ(h.read32(gv_seq_tone), bank.music_prog[c.program] + 8) << "gv_seq_tone back at tone 0";
        if (c.program == 1) {
            EXPECT_EQ(h.read8(st(snd_state_rec::one_tone)), c.tones.empty() ? 1u : 0u);
        }
    }
}

// One voice's set-up: record, registers (pitch, volumes, sample start, envelope), key-on
// request, age and count.
TEST_F(SeqNoteOn, SetsTheVoiceUpFromTrackChannelProgramAndTone) {
    seq::Chan chan;
    chan.volume = 90, chan.eff_volume = 80, chan.pan = 40, chan.bend = 64, chan.vib_rate = 5;
    play(1, chan);
    h.write8(seq::trk(kTrack, tr::data3), 0x77);
    h.write8(st(snd_state_rec::voices_on), 4);
    h.write8(st(snd_state_rec::last_voice), 8);
    // Voice 9 free but holding other values (as one an effect track left scaled): every
    // field below is written by the set-up.
    h.fill(seq::vc(9, 0), vr::size, 0xA5);
    h.write16(seq::vc(9, vr::state), 0);
    note(60, 100);
    ASSERT_EQ(voices_started(), (std::vector<uint32_t>{9}));
    struct Field {
        int16_t f;
        uint32_t want;
    };
    const Field fields[] = {
        {vr::state, 1},      {vr::key, 60},         {vr::channel, kChan},  {vr::track, kTrack},
        {vr::released, 0},   {vr::hold, 1},         {vr::age, 4},          {vr::tone_index, 0},
        {vr::bank_chan, 0},  {vr::mode, 0},         {vr::bank, kBank},     {vr::chan_vol, 80},
        {vr::prog_vol, 127}, {vr::note_vol, 100},   {vr::tone_vol, 127},   {vr::pan_l, 68},
        {vr::pan_r, 255 - 68}, {vr::chan_vol_ctrl, 90}, {vr::fine_tune, 0}, {vr::bend, 64},
        {vr::bend_range, 2}, {vr::vib_step, 5},     {vr::tag, 0x77},       {vr::scaled, 0},
        {vr::root_key, 60},  {vr::vol_mode, 0},     {vr::base_key, 120},   {vr::pan, 40},
        {vr::mod_on, 0},     {vr::mod_depth, 0},
    };
    for (const Field& f : fields) EXPECT_EQ(v16(9, f.f), f.want) << "field +" << f.f;
    EXPECT_EQ(h.read8(st(snd_state_rec::voices_on)), 5u);
    EXPECT_EQ(h.read16(seq::trk(kTrack, tr::key_on_lo)), 1u << 9);
    EXPECT_EQ(reg16(9, spu_reg::v_rate), pitch_entry(208));
    EXPECT_EQ(reg16(9, spu_reg::v_start), 0x100u + kSpu8);
    EXPECT_EQ(reg16(9, spu_reg::v_adsr_lo), 0x80FFu);
    EXPECT_EQ(reg16(9, spu_reg::v_adsr_hi), 0x5FC0u);
    // the pan mixed from tone 64 and program 64 (mix[16 + 32 x 16] = 16), then channel 40
    // (mix[4 + 32 x 10] = 68): pair 17, gains 68 and 187
    EXPECT_EQ(h.call(rg_seq_tone_pan, {0, 0}), 68u);
    EXPECT_EQ(reg16(9, spu_reg::v_vol_l), h.call(rg_seq_note_volume, {kTrack, 68, 0}));
    EXPECT_EQ(reg16(9, spu_reg::v_vol_r), h.call(rg_seq_note_volume, {kTrack, 68, 1}));
    const std::vector<uint32_t> order = {spu_reg::v_rate, spu_reg::v_vol_l, spu_reg::v_vol_r, spu_reg::v_start,
                                         spu_reg::v_adsr_lo, spu_reg::v_adsr_hi};
    std::vector<uint32_t> seen;
    for (const SoundChipWrite& w : sound->writes)
        if (w.offset >= 16 * 9 && w.offset < 16 * 10) seen.push_back(w.offset - 16 * 9);
    EXPECT_EQ(seen, order) << "registers in order, before the key-on request";
}

// Tone flags: 0x01 clear releases at once; 0x10 takes the program's bend range for the
// pitch (the record keeps the tone's); 0x20 with channel modulation starts the vibrato with
// the tone's or (0x40) the program's waveform; 0x80 sets the reverb bit. The noise bit is
// cleared in every case.
TEST_F(SeqNoteOn, ToneFlagsSelectReleaseBendRangeVibratoAndReverb) {
    struct Case {
        uint8_t flags, modulation;
        uint32_t released, range_arg, mod_on, mod_depth, wave, reverb;
    };
    const Case cases[] = {
        {0x00, 0, 1, 2, 0, 0, 33, 0},  {0x01, 0, 0, 2, 0, 0, 33, 0},   {0x10, 0, 1, 7, 0, 0, 33, 0},
        {0x20, 0, 1, 2, 0, 0, 33, 0},  {0x20, 50, 1, 2, 1, 50, 4, 0},  {0x60, 50, 1, 2, 1, 50, 9, 0},
        {0x80, 0, 1, 2, 0, 0, 33, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "flags " << +c.flags << " modulation " << +c.modulation);
        free_all_voices();
        seq::Chan chan;
        chan.modulation = c.modulation;
        play(1, chan);
        h.write8(bank.music_tone(1, 0) + 15, c.flags);
        h.write8(bank.music_tone(1, 0) + 14, 4);                 // the tone's waveform
        h.write8(st(snd_state_rec::last_voice), 16);             // voice 17
        set_wave_before(17);
        h.write16(st(snd_state_rec::reverb_mask + 2), c.reverb ? 0 : 0x0002);
        h.write16(st(snd_state_rec::noise_mask + 2), 0x0003);
        h.clear_records();
        note(60, 100);
        EXPECT_EQ(v16(17, vr::released), c.released);
        EXPECT_EQ(v16(17, vr::hold), 1 - c.released);
        ASSERT_EQ(h.calls_to(rg_seq_key_pitch).size(), 1u);
        EXPECT_EQ(h.calls_to(rg_seq_key_pitch)[0].arg(4) & 0xFF, c.range_arg);
        EXPECT_EQ(v16(17, vr::bend_range), 2u);
        EXPECT_EQ(v16(17, vr::mod_on), c.mod_on);
        EXPECT_EQ(v16(17, vr::mod_depth), c.mod_depth);
        EXPECT_EQ(v16(17, vr::vib_wave), c.wave);
        EXPECT_EQ(h.read16(st(snd_state_rec::reverb_mask + 2)), c.reverb ? 0x0002u : 0u);
        EXPECT_EQ(h.read16(st(snd_state_rec::noise_mask + 2)), 0x0001u);
    }
}

// The hold controller at exactly 127 marks the voice held; any other value leaves held as
// it was.
TEST_F(SeqNoteOn, HoldAt127MarksTheVoiceHeld) {
    for (uint8_t hold : {127, 126, 0}) {
        SCOPED_TRACE(+hold);
        free_all_voices();
        seq::Chan chan;
        chan.hold = hold;
        play(1, chan);
        h.write8(st(snd_state_rec::last_voice), 1);
        h.write16(seq::vc(2, vr::held), 5);
        note(60, 100);
        EXPECT_EQ(v16(2, vr::held), hold == 127 ? 1u : 5u);
    }
}

// Mono: both volume registers take the larger side.
TEST_F(SeqNoteOn, MonoGivesBothSidesTheLarger) {
    seq::Chan chan;
    chan.pan = 0;
    play(1, chan);
    h.write8(bank.music_tone(1, 0) + 12, 0);
    h.write8(bank.music_prog[1] + 2, 0);
    h.write16(st(snd_state_rec::mono), 1);
    h.write8(st(snd_state_rec::last_voice), 0);
    note(60, 100);
    const uint32_t right = h.call(rg_seq_note_volume, {kTrack, 0, 1});
    EXPECT_GT(right, h.call(rg_seq_note_volume, {kTrack, 0, 0}));
    EXPECT_EQ(reg16(1, spu_reg::v_vol_l), right);
    EXPECT_EQ(reg16(1, spu_reg::v_vol_r), right);
    EXPECT_EQ(h.calls_to(rg_snd_mono_level).size(), 1u);
}

// Notes consumed without sound (3 bytes each): velocity 0 goes to the note-off; a silent
// channel; no tone answering; no voice to be had (the tones already set up keep sounding).
TEST_F(SeqNoteOn, ConsumesTheNotesItCannotSound) {
    play(0);
    note(60, 0);
    EXPECT_EQ(h.calls_to(rg_seq_note_off).size(), 1u);
    EXPECT_EQ(read_pos(), 403u) << "moved once, by the note-off";
    EXPECT_TRUE(voices_started().empty());

    seq::Chan silent;
    silent.volume = 0;
    play(0, silent);
    h.clear_records();
    note(60, 100);
    EXPECT_TRUE(voices_started().empty());
    EXPECT_TRUE(h.calls_to(rg_seq_tone_answers).empty());
    EXPECT_EQ(read_pos(), 403u);

    play(0);
    for (uint32_t v = 0; v < snd_voice_count; ++v) {
        h.write16(seq::vc(v, vr::state), 1);
        h.write16(seq::vc(v, vr::bank_chan), v == 4 ? 0 : 1);
        h.write16(seq::vc(v, vr::age), v);
    }
    h.write8(st(snd_state_rec::voices_on), 24);
    h.clear_records();
    note(60, 100);
    EXPECT_EQ(voices_started(), (std::vector<uint32_t>{4, 4, 4})) << "the one plain voice, stolen for each tone";
    EXPECT_EQ(h.read8(st(snd_state_rec::voices_on)), 24u) << "lowered by each steal, raised again";
    EXPECT_EQ(v16(4, vr::age), 23u);
    EXPECT_EQ(v16(4, vr::tone_index), 2u);
    EXPECT_EQ(read_pos(), 403u);

    h.write16(seq::vc(4, vr::bank_chan), 1);   // every voice an extended note's: no voice at all
    h.clear_records();
    note(60, 100);
    EXPECT_TRUE(voices_started().empty());
    EXPECT_EQ(h.calls_to(rg_seq_note_voice).size(), 1u) << "the loop ends at the first refusal";
    EXPECT_EQ(read_pos(), 403u);
}

// An effect track's note names its program by its third data byte, unchecked by the event
// filter: a program beyond the effect block's table or an absent one sounds nothing (the
// pointers the filter would form are not used).
TEST_F(SeqNoteOn, AnEffectNoteOfAMissingProgramSoundsNothing) {
    play(1);
    const uint32_t q = bank.effect_block + 400;
    h.write16(q, 1);                 // highest effect program 1
    h.write16(q + 2, 0x0010);        // program 0 present
    h.write16(q + 4, 0xFFFF);        // program 1 absent
    h.write8(seq::trk(kTrack, tr::playing), 0);
    h.write8(seq::trk(kTrack, tr::one_shot), 1);
    h.write32(gv_seq_prog_table, bank.effect_block);
    h.write32(gv_snd_cur_seq, 0x801B0000);
    h.write32(seq::trk(kTrack, tr::read_pos), 0);
    // the "program" the filter points at: a single tone answering every key
    h.write8(bank.music_prog[1] + 8, 0);
    struct Case {
        uint8_t program;
        size_t voices;
    };
    const Case cases[] = {{0, 1}, {1, 0}, {2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(+c.program);
        free_all_voices();
        h.write8(0x801B0000 + 400 + 3, c.program);
        h.clear_records();
        note(60, 100);   // read_pos 400: the event's third byte at +403
        EXPECT_EQ(voices_started().size(), c.voices);
        EXPECT_EQ(read_pos(), 403u);
    }
}

// voices_on at 24: the new voice's age is 24 and the count stays.
TEST_F(SeqNoteOn, TheCountStopsAt24) {
    play(1);
    h.write8(st(snd_state_rec::voices_on), 24);
    h.write8(st(snd_state_rec::last_voice), 5);
    note(60, 100);
    EXPECT_EQ(v16(6, vr::age), 24u);
    EXPECT_EQ(h.read8(st(snd_state_rec::voices_on)), 24u);
}

}  // namespace
