// The sequencer's bank context on the synthetic bank: a track's context words, the event
// filter's program, tone, base and channel for music and effect tracks and its refusals, and
// the effect lookup and set-up with their refusals, the free track they claim and the staged
// factors they take over.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "seq_fixture.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;
using seq::trk;
namespace T = snd_track_rec;
namespace S = snd_state_rec;

constexpr uint32_t kBankId = 3;
constexpr uint32_t kTune = seq::tune_at;

class SeqContext : public SeqHost {
protected:
    seq::Bank bank;

    void SetUp() override {
        SeqHost::SetUp();
        seq::BankContents contents;
        seq::Program two_tones;
        two_tones.tones = {seq::Tone{}, seq::Tone{}};
        contents.music = {seq::Program{}, std::nullopt, two_tones};   // programs 0..2, 1 absent
        contents.effect_programs = {seq::Program{}, two_tones};
        contents.effect_sounds = {{seq::Events().note_on(0, 60, 100).end().bytes},
                              {},   // program 1 absent
                              {seq::Events().end().bytes, seq::Events().end().bytes}};
        bank = seq::write_bank(h, seq::bank_at, contents);
        seq::register_bank(h, kBankId, bank.hdr);
        seq::TuneContents tune;
        tune.chans[0].program = 0;
        tune.chans[1].program = 1;    // absent
        tune.chans[2].program = 2;
        tune.chans[3].program = 3;    // above the highest
        seq::write_tune(h, kTune, tune);
    }
    uint32_t word(uint32_t a) { return h.read32(a); }
    // Track t set up as the tick leaves it before an event at read_pos `pos` of status `status`.
    void event(uint32_t t, uint8_t status, uint8_t d3 = 0, uint32_t pos = 300) {
        h.write32(trk(t, T::read_pos), pos);
        h.write8(trk(t, T::status), status);
        h.write8(h.read32(gv_snd_cur_seq) + pos + 3, d3);
    }
};

TEST_F(SeqContext, RoutinesArePlainEntries) {
    const Module& m = *h.modules().front();
    for (uint32_t pc : {rg_seq_track_setup, rg_seq_event_filter, rg_seq_fx_lookup, rg_seq_fx_lookup_fail,
                        rg_seq_fx_start}) {
        expect_exports(m, {pc, {}});
    }
    expect_refusals(h, {rg_seq_track_setup, {}});
    expect_refusals(h, {rg_seq_event_filter, {}});
    expect_refusals(h, {rg_seq_fx_lookup, {}});
    expect_refusals(h, {rg_seq_fx_start, {}});
    expect_refused_entry(h, rg_seq_fx_lookup_fail, 0x8012442C, rg_seq_fx_lookup_fail);
}

// The track's bank context: the header of its slot and the tables it names; the program table
// by the track's mode (music table, or the effect block).
TEST_F(SeqContext, TrackContextPointsAtTheBankAndData) {
    for (uint8_t one_shot : {0, 1}) {
        SCOPED_TRACE(static_cast<int>(one_shot));
        seq::open_music_track(h, 7, kTune, kBankId, one_shot == 0);
        h.write8(trk(7, T::one_shot), one_shot);
        h.call(rg_seq_track_setup, {0x307});
        EXPECT_EQ(word(st(S::bank_hdr)), bank.hdr);
        EXPECT_EQ(word(gv_snd_cur_bank), bank.hdr);
        EXPECT_EQ(word(gv_snd_cur_seq), kTune);
        EXPECT_EQ(word(gv_snd_curve_index), bank.curves);
        EXPECT_EQ(word(gv_snd_curve_data), bank.curves);
        EXPECT_EQ(word(gv_snd_vel_table), bank.velocity);
        const uint32_t table = one_shot ? bank.effect_block : bank.prog_table;
        EXPECT_EQ(word(gv_seq_prog_table), table);
        EXPECT_EQ(word(gv_seq_prog_table2), table);
    }
}

// The filter on a music track: note events of a channel without a usable program are skipped;
// every other event gets its channel's program, tone, base and channel record unchecked.
TEST_F(SeqContext, FilterOnMusicTracks) {
    struct Case {
        const char* what;
        uint8_t status;
        uint32_t result;
        uint32_t program;   // the program record the context names (0: not checked)
    };
    const Case cases[] = {
        {"note-on, program 0", 0x90, 1, 0},
        {"note-off, program 2", 0x82, 1, 2},
        {"note-on, absent program", 0x91, 0, 0},
        {"note-off, absent program", 0x81, 0, 0},
        {"note-on, program above the highest", 0x93, 0, 0},
        {"controller, absent program", 0xB1, 1, 0},
        {"program change above the highest", 0xC3, 1, 0},
        {"meta: channel 15", 0xFF, 1, 0},
    };
    seq::open_music_track(h, 2, kTune, kBankId);
    h.call(rg_seq_track_setup, {2});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (uint32_t a : {gv_seq_prog, gv_seq_tone, st(S::work_seq), st(S::work_chan)}) h.write32(a, 0x5A5A5A5A);
        event(2, c.status);
        EXPECT_EQ(h.call(rg_seq_event_filter, {2}), c.result);
        if (c.result == 0) {
            EXPECT_EQ(word(st(S::work_chan)), 0x5A5A5A5Au) << "nothing set";
            continue;
        }
        const uint32_t ch = c.status & 0x0F;
        EXPECT_EQ(word(st(S::work_chan)), kTune + snd_seq_hdr::channels + 16 * ch);
        EXPECT_EQ(word(st(S::work_seq)), kTune);
        EXPECT_EQ(word(gv_seq_tone), word(gv_seq_prog) + 8);
        if (c.status < 0xA0) {
            EXPECT_EQ(word(gv_seq_prog), bank.music_prog[c.program]);
        }
    }
    // The bank without a music block skips the note events, not the others.
    h.write32(bank.hdr + snd_bank_hdr::music_block, snd_no_block);
    event(2, 0x90);
    EXPECT_EQ(h.call(rg_seq_event_filter, {2}), 0u);
    event(2, 0xC0);
    EXPECT_EQ(h.call(rg_seq_event_filter, {2}), 1u);
}

// The filter on effect tracks: the program by the event's third data byte from the effect
// block, the channel record of the track's own index; playing and one_shot both set is music.
TEST_F(SeqContext, FilterOnEffectTracks) {
    struct Case {
        uint32_t t;
        uint8_t program;
    };
    for (const Case& c : {Case{3, 0}, Case{4, 1}, Case{4, 0}}) {
        SCOPED_TRACE(testing::Message() << c.t << " " << int{c.program});
        seq::open_music_track(h, c.t, bank.sound[0][0], kBankId, false);
        h.write8(trk(c.t, T::in_use), 0);
        h.write8(trk(c.t, T::fx_active), 1);
        h.write8(trk(c.t, T::one_shot), 1);
        h.call(rg_seq_track_setup, {c.t});
        event(c.t, 0x90, c.program, 0);
        EXPECT_EQ(h.call(rg_seq_event_filter, {c.t}), 1u);
        EXPECT_EQ(word(gv_seq_prog), bank.effect_prog[c.program]);
        EXPECT_EQ(word(gv_seq_tone), bank.effect_tone(c.program, 0));
        EXPECT_EQ(word(st(S::work_seq)), bank.effect_block);
        EXPECT_EQ(word(st(S::work_chan)), bank.effect_chan(c.t));
    }
    // playing 1 and one_shot 1: the music path, the channel of the status.
    h.write8(trk(4, T::playing), 1);
    h.write32(trk(4, T::seq_data), kTune);
    h.call(rg_seq_track_setup, {4});
    event(4, 0xB2);
    EXPECT_EQ(h.call(rg_seq_event_filter, {4}), 1u);
    EXPECT_EQ(word(st(S::work_chan)), kTune + snd_seq_hdr::channels + 16 * 2);
    // A bank without an effect block: the music path for the effect track too.
    h.write8(trk(4, T::playing), 0);
    h.write32(bank.hdr + snd_bank_hdr::chan_table, snd_no_block);
    event(4, 0x91);
    EXPECT_EQ(h.call(rg_seq_event_filter, {4}), 0u) << "channel 1's program is absent";
}

// The lookup's refusals, each returning 0 through the common exit; the bank words of its first
// steps are written before any test.
TEST_F(SeqContext, EffectLookupFindsTheSoundOrRefuses) {
    struct Case {
        const char* what;
        uint32_t bank_id, program, tone;
        bool found;
    };
    const Case cases[] = {
        {"program 0 tone 0", kBankId, 0, 0, true},
        {"the last program's last tone", kBankId, 2, 1, true},
        {"a tone above the last", kBankId, 2, 2, false},
        {"a program above the last", kBankId, 3, 0, false},
        {"an absent program", kBankId, 1, 0, false},
        {"a bank id with bit 7", 0x80 | kBankId, 0, 0, false},
        {"a slot not registered", kBankId + 1, 0, 0, false},
        {"low bytes only", 0x100 | kBankId, 0x200, 0x300, true},
    };
    h.write32(gv_snd_banks + 12 * (kBankId + 1) + 4, bank.hdr);   // header but state 0
    h.write32(gv_snd_banks + 12 * (0x80 | kBankId) + 4, bank.hdr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (uint32_t a : {st(S::bank_hdr), gv_snd_cur_bank, gv_snd_se_table, gv_seq_prog_table}) h.write32(a, 0);
        const size_t exits = std::count(h.entries().begin(), h.entries().end(), rg_seq_fx_lookup_fail);
        const uint32_t v0 = h.call(rg_seq_fx_lookup, {c.bank_id, c.program, c.tone});
        const size_t exits_now = std::count(h.entries().begin(), h.entries().end(), rg_seq_fx_lookup_fail);
        EXPECT_EQ(word(st(S::bank_hdr)), bank.hdr);
        EXPECT_EQ(word(gv_snd_cur_bank), bank.hdr);
        EXPECT_EQ(word(gv_snd_se_table), bank.effect_table);
        if (c.found) {
            EXPECT_EQ(v0, bank.sound[c.program & 0xFF][c.tone & 0xFF]);
            EXPECT_EQ(word(gv_seq_prog_table), bank.effect_block);
            EXPECT_EQ(word(gv_snd_vel_table), bank.velocity);
            EXPECT_EQ(exits_now, exits);
        } else {
            EXPECT_EQ(v0, 0u);
            EXPECT_EQ(word(gv_seq_prog_table), 0u) << "set only on success";
            EXPECT_EQ(exits_now, exits + 1) << "through the common exit";
        }
    }
    // The bank without an effect block, and a voice limit of 0, refuse.
    h.write8(st(S::voice_limit), 0);
    EXPECT_EQ(h.call(rg_seq_fx_lookup, {kBankId, 0, 0}), 0u);
    h.write8(st(S::voice_limit), 8);
    h.write32(bank.hdr + snd_bank_hdr::chan_table, snd_no_block);
    EXPECT_EQ(h.call(rg_seq_fx_lookup, {kBankId, 0, 0}), 0u);
}

// The set-up claims the lowest record with in_use and fx_active 0 and fills it; -1 when the
// sound is missing or no record is free.
TEST_F(SeqContext, EffectStartClaimsTheFirstFreeTrack) {
    for (uint32_t t = 0; t < 5; ++t) h.write8(trk(t, t % 2 ? T::in_use : T::fx_active), 1);
    h.write8(trk(6, T::in_use), 1);
    for (int16_t f : {T::playing, T::ended, T::repeat_mark, T::repeat_count, T::repeat_on, T::fx_params})
        h.write8(trk(5, f), 1);
    h.write32(trk(5, T::delta), 9);
    h.write32(trk(5, T::read_pos), 9);
    h.write16(trk(5, T::vol_factor_l), 9);
    h.write16(trk(5, T::vol_factor_r), 9);
    h.write16(trk(5, T::pitch_factor), 0x1234);
    EXPECT_EQ(h.call(rg_seq_fx_start, {kBankId, 2, 1}), 5u);
    EXPECT_EQ(h.read8(trk(5, T::fx_active)), 1u);
    EXPECT_EQ(h.read8(trk(5, T::one_shot)), 1u);
    for (int16_t f : {T::playing, T::ended, T::repeat_mark, T::repeat_count, T::repeat_on, T::fx_params, T::fx_reverb})
        EXPECT_EQ(h.read8(trk(5, f)), 0u) << f;
    EXPECT_EQ(h.read32(trk(5, T::delta)), 0u);
    EXPECT_EQ(h.read32(trk(5, T::read_pos)), 0u);
    EXPECT_EQ(h.read32(trk(5, T::seq_data)), bank.sound[2][1]);
    EXPECT_EQ(h.read8(trk(5, T::bank)), kBankId);
    EXPECT_EQ(h.read8(trk(5, T::fx_program)), 2u);
    EXPECT_EQ(h.read8(trk(5, T::fx_tone)), 1u);
    EXPECT_EQ(h.read16(trk(5, T::vol_factor_l)), 0u);
    EXPECT_EQ(h.read16(trk(5, T::vol_factor_r)), 0u);
    EXPECT_EQ(h.read16(trk(5, T::pitch_factor)), 0x1234u) << "kept without staged factors";
    EXPECT_EQ(h.call(rg_seq_fx_start, {kBankId, 0, 0}), 7u) << "consecutive starts, consecutive tracks";
    EXPECT_EQ(h.call(rg_seq_fx_start, {kBankId, 1, 0}), 0xFFFFFFFFu) << "no such sound";
    for (uint32_t t = 8; t < snd_track_count; ++t) h.write8(trk(t, T::fx_active), 1);
    EXPECT_EQ(h.call(rg_seq_fx_start, {kBankId, 0, 0}), 0xFFFFFFFFu) << "no free track";
}

// Staged factors and forced reverb: taken over and cleared by the next start that succeeds,
// kept by one that fails.
TEST_F(SeqContext, EffectStartTakesOverStagedFactors) {
    h.write8(st(S::fx_staged), 1);
    h.write8(st(S::fx_reverb), 1);
    h.write16(st(S::fx_vol_l), 0x800);
    h.write16(st(S::fx_vol_r), 0x400);
    h.write16(st(S::fx_pitch), 0x1100);
    EXPECT_EQ(h.call(rg_seq_fx_start, {kBankId, 1, 0}), 0xFFFFFFFFu);
    EXPECT_EQ(h.read8(st(S::fx_staged)), 1u) << "kept by the failed start";
    EXPECT_EQ(h.read16(st(S::fx_pitch)), 0x1100u);
    ASSERT_EQ(h.call(rg_seq_fx_start, {kBankId, 0, 0}), 0u);
    EXPECT_EQ(h.read8(trk(0, T::fx_params)), 1u);
    EXPECT_EQ(h.read8(trk(0, T::fx_reverb)), 1u);
    EXPECT_EQ(h.read16(trk(0, T::vol_factor_l)), 0x800u);
    EXPECT_EQ(h.read16(trk(0, T::vol_factor_r)), 0x400u);
    EXPECT_EQ(h.read16(trk(0, T::pitch_factor)), 0x1100u);
    for (int16_t f : {S::fx_staged, S::fx_reverb}) EXPECT_EQ(h.read8(st(f)), 0u) << f;
    for (int16_t f : {S::fx_vol_l, S::fx_vol_r, S::fx_pitch}) EXPECT_EQ(h.read16(st(f)), 0u) << f;
    // Forced reverb alone.
    h.write8(st(S::fx_reverb), 1);
    ASSERT_EQ(h.call(rg_seq_fx_start, {kBankId, 0, 0}), 1u);
    EXPECT_EQ(h.read8(trk(1, T::fx_reverb)), 1u);
    EXPECT_EQ(h.read8(trk(1, T::fx_params)), 0u);
    EXPECT_EQ(h.read8(st(S::fx_reverb)), 0u);
}

}  // namespace
