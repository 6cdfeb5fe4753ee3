// The sequencer's parameter dialogue on the synthetic bank and a tune: the parameter-select
// controller (envelope tone filter, parameter editing, loop start and end), the
// parameter-number controller by mode, and the parameter-value controller for each of the 20
// parameter numbers through a chosen case table (envelope words of the event's tone, the
// voice update by channel, track, note kind and tone filter, the reverb through the driver,
// the loop limit), its case entries against the plain routine, and an envelope edit of a
// program the event filter formed without a check.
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
using seq::vc;
namespace T = snd_track_rec;
namespace V = snd_voice_rec;

constexpr uint32_t kBankId = 2;
constexpr uint32_t kTrack = 4;
constexpr uint32_t kTune = seq::tune_at;
constexpr uint32_t kPos = 300;           // read_pos of the event under test
constexpr uint8_t kChan = 3;

// The parameter-value routine's 15 case targets (the fixture's case table maps parameter k to
// case k for k = 0..14 and 15..19 to the common tail, the last target).
constexpr const uint32_t (&kCases)[15] = seq::param_cases;
enum Param : uint8_t {
    p_loop_limit, p_attack, p_attack_exp, p_decay, p_sustain_level, p_sustain_rate, p_sustain_rate_exp,
    p_release, p_release_exp, p_sustain_dir, p_reverb_type, p_reverb_depth, p_reverb_feedback,
    p_reverb_delay, p_none
};
constexpr int16_t kAdsr1 = 6, kAdsr2 = 8;   // the tone record's envelope words

class SeqParams : public SeqHost {
protected:
    seq::Bank bank;

    void SetUp() override {
        SeqHost::SetUp();
        seq::BankContents contents;
        seq::Program two_tones;
        two_tones.tones = {seq::Tone{}, seq::Tone{}};
        contents.music = {seq::Program{}, two_tones, std::nullopt};   // 2 absent, 3 above the table
        contents.effect_programs = {two_tones, std::nullopt};
        contents.effect_sounds = {{seq::Events().end().bytes}};
        bank = seq::write_bank(h, seq::bank_at, contents);
        seq::register_bank(h, kBankId, bank.hdr);
        seq::TuneContents tune;
        tune.chans[kChan].program = 1;
        tune.chans[5].program = 2;
        tune.chans[6].program = 3;
        seq::write_tune(h, kTune, tune);
        seq::open_music_track(h, kTrack, kTune, kBankId);
        seq::write_param_cases(h);
        h.write32(gv_spu_regs, spu_reg_base);
        free_all_voices();
    }

    // The controller event `cc` with value v on channel ch at kPos, read as the tick reads it:
    // the bank context, the header fetch and the event filter. `after` is the byte after it.
    void controller(uint8_t ch, uint8_t cc, uint8_t v, uint8_t after = 0) {
        const uint8_t b[] = {static_cast<uint8_t>(0xB0 | ch), cc, v, after};
        for (uint32_t i = 0; i < 4; ++i) h.write8(kTune + kPos + i, b[i]);
        h.write32(trk(kTrack, T::read_pos), kPos);
        h.call(rg_seq_track_setup, {kTrack});
        h.call(rg_seq_header_fetch, {kTrack});
        ASSERT_EQ(h.call(rg_seq_event_filter, {kTrack}) & 0xFF, 1u);
    }
    uint8_t t8(int16_t f) { return h.read8(trk(kTrack, f)); }
    // Voice v sounding a note: in use, channel, plain or extended, track, tone index.
    void note(uint32_t v, uint8_t ch, uint32_t track = kTrack, bool ext = false, uint32_t tone = 0, uint32_t state = 1) {
        h.write16(vc(v, V::state), static_cast<uint16_t>(state));
        h.write16(vc(v, V::channel), ch);
        h.write16(vc(v, V::track), static_cast<uint16_t>(track));
        h.write16(vc(v, V::bank_chan), ext ? 1 : 0);
        h.write16(vc(v, V::tone_index), static_cast<uint16_t>(tone));
        h.write16(vc(v, V::bank), kBankId);
    }
    uint32_t adsr_reg(uint32_t v, int16_t half) const { return sound->reg(spu_reg::voice * v + half); }
    size_t adsr_writes() const {
        size_t n = 0;
        for (uint32_t v = 0; v < snd_voice_count; ++v)
            n += sound->writes_to(spu_reg::voice * v + spu_reg::v_adsr_lo).size() +
                 sound->writes_to(spu_reg::voice * v + spu_reg::v_adsr_hi).size();
        return n;
    }
    uint32_t tone() { return h.read32(gv_seq_tone); }
    // The parameter-value event for parameter p with value v on channel kChan.
    void set_param(uint8_t p, uint8_t v) {
        h.write8(trk(kTrack, T::param_sel), p);
        controller(kChan, seq::cc_param_value, v);
    }
};

TEST_F(SeqParams, RoutinesAndCaseEntriesAreExported) {
    const Module& m = *h.modules().front();
    for (uint32_t pc : {rg_seq_param_number, rg_seq_param_select}) {
        expect_exports(m, {pc, {}});
        expect_refusals(h, {pc, {}});
    }
    const ExportedRoutine value{rg_seq_controller, std::vector<uint32_t>(std::begin(kCases), std::end(kCases))};
    expect_exports(m, value);
    expect_refusals(h, value);
}

// ---- parameter select ----

// Each value of the select: the envelope tone filter, parameter editing, the loop markers, and
// the values between them that change nothing but read_pos.
TEST_F(SeqParams, SelectChoosesTheModeAndToneFilter) {
    struct Case {
        uint8_t v;
        uint8_t mode, env_tone;     // after; 7 and 9 = untouched
    };
    const Case cases[] = {
        {0, 2, 0}, {15, 2, 15}, {16, 1, 9}, {17, 7, 9}, {19, 7, 9}, {21, 7, 9}, {29, 7, 9},
        {31, 7, 9}, {126, 7, 9}, {127, 2, 255}, {128, 7, 9}, {255, 7, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.v));
        h.write8(trk(kTrack, T::param_mode), 7);
        h.write8(trk(kTrack, T::env_tone), 9);
        h.write8(trk(kTrack, T::param_sel), 11);
        h.write32(trk(kTrack, T::loop_pos), 0x55);
        h.write8(trk(kTrack, T::repeat_on), 0);
        controller(kChan, seq::cc_param_select, c.v);
        h.call(rg_seq_param_select, {0x300 | kTrack});
        EXPECT_EQ(t8(T::param_mode), c.mode);
        EXPECT_EQ(t8(T::env_tone), c.env_tone);
        EXPECT_EQ(t8(T::param_sel), 11u);
        EXPECT_EQ(h.read32(trk(kTrack, T::loop_pos)), 0x55u);
        EXPECT_EQ(t8(T::repeat_on), 0u);
        EXPECT_EQ(h.read32(trk(kTrack, T::read_pos)), kPos + 3);
    }
}

// The loop start keeps this event's position and status (also under running status, one byte
// before its data) and opens the loop limit (mode 0, parameter 0).
TEST_F(SeqParams, LoopStartMarksThisEvent) {
    for (bool running : {false, true}) {
        SCOPED_TRACE(running);
        h.write8(trk(kTrack, T::param_mode), 2);
        h.write8(trk(kTrack, T::param_sel), 6);
        if (running) {
            h.write8(kTune + kPos, 0x20);            // a data byte before the controller number
            h.write8(kTune + kPos + 1, seq::cc_param_select);
            h.write8(kTune + kPos + 2, 20);
            h.write8(trk(kTrack, T::run_status), 0xB0 | kChan);
            h.write32(trk(kTrack, T::read_pos), kPos + 1);
            h.call(rg_seq_track_setup, {kTrack});
            h.call(rg_seq_header_fetch, {kTrack});
        } else {
            controller(kChan, seq::cc_param_select, 20);
        }
        h.call(rg_seq_param_select, {kTrack});
        EXPECT_EQ(t8(T::param_mode), 0u);
        EXPECT_EQ(t8(T::param_sel), 0u);
        EXPECT_EQ(t8(T::loop_status), 0xB0u | kChan);
        EXPECT_EQ(h.read32(trk(kTrack, T::loop_pos)), kPos);
        EXPECT_EQ(h.read32(trk(kTrack, T::read_pos)), kPos + 3);
    }
}

// The loop end by limit and passes: a jump while passes are left (the count + 1), endless at
// 127 with the count kept, and the loop cleared after the last pass.
TEST_F(SeqParams, LoopEndJumpsUntilThePassesAreDone) {
    struct Case {
        uint8_t limit, count;
        uint8_t jump, count_after;
        uint32_t loop_pos_after;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0},   {2, 0, 1, 1, 0x150}, {2, 1, 1, 2, 0x150}, {2, 2, 0, 0, 0},
        {2, 3, 0, 0, 0},   {126, 125, 1, 126, 0x150}, {127, 5, 1, 5, 0x150}, {127, 200, 1, 200, 0x150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "limit " << int(c.limit) << " count " << int(c.count));
        h.write8(trk(kTrack, T::loop_limit), c.limit);
        h.write8(trk(kTrack, T::repeat_count), c.count);
        h.write8(trk(kTrack, T::repeat_on), 0);
        h.write32(trk(kTrack, T::loop_pos), 0x150);
        h.write8(trk(kTrack, T::param_mode), 2);
        controller(kChan, seq::cc_param_select, 30);
        h.call(rg_seq_param_select, {kTrack});
        EXPECT_EQ(t8(T::repeat_on), c.jump);
        EXPECT_EQ(t8(T::repeat_count), c.count_after);
        EXPECT_EQ(h.read32(trk(kTrack, T::loop_pos)), c.loop_pos_after);
        EXPECT_EQ(t8(T::param_mode), 0u);
        EXPECT_EQ(h.read32(trk(kTrack, T::read_pos)), kPos + 3);
    }
}

// ---- parameter number ----

TEST_F(SeqParams, NumberIsTheParameterOrTheLoopLimitByMode) {
    struct Case {
        uint8_t mode, v;
        uint8_t sel, limit;          // after; 9 and 33 = untouched
    };
    const Case cases[] = {
        {0, 127, 0, 127}, {0, 4, 0, 4}, {1, 5, 5, 33}, {2, 25, 25, 33}, {2, 19, 19, 33},
        {3, 5, 9, 33},    {255, 5, 9, 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " value " << int(c.v));
        h.write8(trk(kTrack, T::param_mode), c.mode);
        h.write8(trk(kTrack, T::param_sel), 9);
        h.write8(trk(kTrack, T::loop_limit), 33);
        controller(kChan, seq::cc_param_number, c.v);
        h.call(rg_seq_param_number, {0x200 | kTrack});
        EXPECT_EQ(t8(T::param_sel), c.sel);
        EXPECT_EQ(t8(T::loop_limit), c.limit);
        EXPECT_EQ(t8(T::param_mode), c.mode) << "the mode stays";
        EXPECT_EQ(h.read32(trk(kTrack, T::read_pos)), kPos + 3);
    }
}

// ---- parameter value ----

// The envelope cases on the event's tone (program 1's first tone of channel kChan): each
// field from v, the other bits kept, the second store the whole word.
TEST_F(SeqParams, ValueEditsTheToneEnvelope) {
    struct Case {
        const char* what;
        uint8_t p, v;
        uint16_t dir;
        uint16_t adsr1, adsr2;          // expected after, from 0x1234 / 0x9ABC
    };
    const Case cases[] = {
        {"attack 0", p_attack, 0, 0, 0x7F34, 0x9ABC},
        {"attack 127", p_attack, 127, 0, 0x0034, 0x9ABC},
        {"attack 128 (unmasked)", p_attack, 128, 0, 0xFF34, 0x9ABC},
        {"attack exponential 0", p_attack_exp, 0, 0, 0xFF34, 0x9ABC},
        {"attack exponential 100", p_attack_exp, 100, 0, 0x9B34, 0x9ABC},
        {"decay 0", p_decay, 0, 0, 0x12F4, 0x9ABC},
        {"decay 127", p_decay, 127, 0, 0x1204, 0x9ABC},
        {"decay 128 (unmasked)", p_decay, 128, 0, 0xFFF4, 0x9ABC},
        {"sustain level 127", p_sustain_level, 127, 0, 0x123F, 0x9ABC},
        {"sustain level 7", p_sustain_level, 7, 0, 0x1230, 0x9ABC},
        {"sustain rate 0, decreasing", p_sustain_rate, 0, 0, 0x1234, 0x5FFC},
        {"sustain rate 127, increasing", p_sustain_rate, 127, 0x4000, 0x1234, 0x003C},
        {"sustain rate exponential 64", p_sustain_rate_exp, 64, 0, 0x1234, 0xCFFC},
        {"release 0", p_release, 0, 0, 0x1234, 0x9A9F},
        {"release 127", p_release, 127, 0, 0x1234, 0x9A80},
        {"release exponential 3", p_release_exp, 3, 0, 0x1234, 0x9ABF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.write16(trk(kTrack, T::sustain_dir), c.dir);
        h.write16(bank.music_tone(1, 0) + kAdsr1, 0x1234);
        h.write16(bank.music_tone(1, 0) + kAdsr2, 0x9ABC);
        set_param(c.p, c.v);
        ASSERT_EQ(tone(), bank.music_tone(1, 0));
        h.call(rg_seq_controller, {kTrack});
        EXPECT_EQ(h.read16(bank.music_tone(1, 0) + kAdsr1), c.adsr1);
        EXPECT_EQ(h.read16(bank.music_tone(1, 0) + kAdsr2), c.adsr2);
        EXPECT_EQ(h.read16(bank.music_tone(1, 1) + kAdsr1), seq::Tone{}.adsr1) << "the second tone keeps its";
        EXPECT_EQ(h.read16(trk(kTrack, T::sustain_dir)), c.dir);
        EXPECT_EQ(h.read32(trk(kTrack, T::read_pos)), kPos + 3);
    }
}

// Each envelope word is stored twice: the field cleared first, then the new word.
TEST_F(SeqParams, ValueStoresTheClearedWordFirst) {
    h.write16(bank.music_tone(1, 0) + kAdsr1, 0xFFFF);
    set_param(p_decay, 0x40);
    const uint32_t word = bank.music_tone(1, 0) + kAdsr1;
    h.call(rg_seq_controller, {kTrack});
    std::vector<uint32_t> stores;
    for (const auto& w : h.writes_in(word, word + 2)) stores.push_back(w.value);
    EXPECT_EQ(stores, (std::vector<uint32_t>{0xFF0F, 0xFF7F}));
}

// The sustain direction: up to 64 decreasing (0), from 65 increasing (0x4000); the tone is not
// touched, and the next sustain rate takes it.
TEST_F(SeqParams, SustainDirectionTakesEffectAtTheNextSustainRate) {
    struct Case {
        uint8_t v;
        uint16_t dir, adsr2;
    };
    const Case cases[] = {{0, 0, 0x5FFC}, {64, 0, 0x5FFC}, {65, 0x4000, 0x1FFC}, {255, 0x4000, 0x1FFC}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.v));
        h.write16(trk(kTrack, T::sustain_dir), 0x1111);
        h.write16(bank.music_tone(1, 0) + kAdsr2, 0x9ABC);
        set_param(p_sustain_dir, c.v);
        h.call(rg_seq_controller, {kTrack});
        EXPECT_EQ(h.read16(trk(kTrack, T::sustain_dir)), c.dir);
        EXPECT_EQ(h.read16(bank.music_tone(1, 0) + kAdsr2), 0x9ABCu);
        set_param(p_sustain_rate, 0);
        h.call(rg_seq_controller, {kTrack});
        EXPECT_EQ(h.read16(bank.music_tone(1, 0) + kAdsr2), c.adsr2);
    }
}

// After an envelope case (and for the common tail, parameter numbers without a case and from
// 20 on) the voices in use of the event's channel, plain notes of the track, of the filter's
// tone (255: any), get the tone's envelope; the others keep their registers.
TEST_F(SeqParams, VoiceUpdateReachesTheChannelsPlainNotesOfTheTrack) {
    note(0, kChan);                       // matches
    note(1, kChan, kTrack, true);         // an extended note
    note(2, kChan, kTrack + 1);           // another track
    note(3, kChan + 1);                   // another channel
    note(4, kChan, kTrack, false, 0, 0);  // not in use
    note(5, kChan, kTrack, false, 3);     // tone 3
    note(23, kChan, kTrack, false, 1);    // the last voice, tone 1
    struct Case {
        const char* what;
        uint8_t p, env_tone;
        std::vector<uint32_t> updated;
    };
    const Case cases[] = {
        {"release, every tone", p_release, 255, {0, 5, 23}},
        {"release, tone 3", p_release, 3, {5}},
        {"release, tone 0", p_release, 0, {0}},
        {"the tail's own case", p_none, 255, {0, 5, 23}},
        {"parameter 15", 15, 255, {0, 5, 23}},
        {"parameter 19", 19, 1, {23}},
        {"parameter 20", 20, 255, {0, 5, 23}},
        {"parameter 255", 255, 3, {5}},
        {"sustain direction", p_sustain_dir, 255, {0, 5, 23}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (uint32_t v = 0; v < snd_voice_count; ++v) {
            h.write16(spu_reg_base + spu_reg::voice * v + spu_reg::v_adsr_lo, 0x1111);
            h.write16(spu_reg_base + spu_reg::voice * v + spu_reg::v_adsr_hi, 0x2222);
        }
        h.write16(bank.music_tone(1, 0) + kAdsr1, 0x80FF);
        h.write16(bank.music_tone(1, 0) + kAdsr2, 0x5FC0);
        h.write8(trk(kTrack, T::env_tone), c.env_tone);
        set_param(c.p, 0);
        h.call(rg_seq_controller, {kTrack});
        const uint32_t lo = h.read16(bank.music_tone(1, 0) + kAdsr1), hi = h.read16(bank.music_tone(1, 0) + kAdsr2);
        for (uint32_t v = 0; v < snd_voice_count; ++v) {
            const bool up = std::find(c.updated.begin(), c.updated.end(), v) != c.updated.end();
            EXPECT_EQ(adsr_reg(v, spu_reg::v_adsr_lo), up ? lo : 0x1111u) << "voice " << v;
            EXPECT_EQ(adsr_reg(v, spu_reg::v_adsr_hi), up ? hi : 0x2222u) << "voice " << v;
        }
        EXPECT_EQ(h.read32(trk(kTrack, T::read_pos)), kPos + 3);
    }
}

// The reverb cases call the driver with v (the output volume with v on both sides) and the
// loop limit sets the limit and parameter 0; none of them touches a voice or the tone.
TEST_F(SeqParams, ReverbAndLoopLimitCasesTouchNoVoice) {
    note(0, kChan);
    struct Case {
        uint8_t p;
        uint32_t routine;             // 0: the loop limit
        unsigned args;
    };
    const Case cases[] = {
        {p_reverb_type, rg_snd_reverb_type, 1},         {p_reverb_depth, rg_snd_reverb_depth, 2},
        {p_reverb_feedback, rg_snd_reverb_feedback, 1}, {p_reverb_delay, rg_snd_reverb_delay, 1},
        {p_loop_limit, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.p));
        h.clear_records();
        sound->writes.clear();
        h.write8(trk(kTrack, T::loop_limit), 99);
        h.write16(bank.music_tone(1, 0) + kAdsr1, 0x1234);
        set_param(c.p, 5);
        h.call(rg_seq_controller, {kTrack});
        if (c.routine != 0) {
            const auto calls = h.calls_to(c.routine);
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].arg(0), 5u);
            if (c.args == 2) {
                EXPECT_EQ(calls[0].arg(1), 5u);
            }
            EXPECT_EQ(t8(T::loop_limit), 99u);
            EXPECT_EQ(t8(T::param_sel), c.p);
        } else {
            EXPECT_EQ(t8(T::loop_limit), 5u);
            EXPECT_EQ(t8(T::param_sel), 0u) << "the next value goes to parameter 0";
        }
        EXPECT_EQ(adsr_writes(), 0u);
        EXPECT_EQ(h.read16(bank.music_tone(1, 0) + kAdsr1), 0x1234u);
        EXPECT_EQ(h.read32(trk(kTrack, T::read_pos)), kPos + 3);
    }
}

// The reverb type end to end: type 3 loads its preset through the driver.
TEST_F(SeqParams, ReverbTypeReachesTheDriver) {
    set_param(p_reverb_type, 3);
    h.call(rg_seq_controller, {kTrack});
    EXPECT_EQ(h.read16(gv_snd_state + snd_state_rec::reverb_type), 3u);
}

// A table word that is no case leaves to the host at that word.
TEST_F(SeqParams, UnknownCaseWordLeavesToTheHost) {
    constexpr uint32_t elsewhere = 0x80160000;
    const auto reached = h.ends_run_at(elsewhere);
    h.write32(gv_seq_param_cases + 4 * 7, elsewhere);
    set_param(7, 1);
    h.call(rg_seq_controller, {kTrack});
    EXPECT_EQ(*reached, 1u);
    EXPECT_EQ(h.read32(trk(kTrack, T::read_pos)), kPos) << "no end step ran";
}

// Each case entry, entered as the table jump leaves the registers (s0 the track record, a2 the
// tone, the frame with the track in the caller's slot), ends as the plain routine does.
TEST_F(SeqParams, CaseEntriesBehaveAsThePlainRoutine) {
    note(0, kChan);
    note(5, kChan, kTrack, false, 3);
    struct State {
        uint32_t adsr1, adsr2, sel, limit, dir, pos, v0_lo, v0_hi, v5_lo, reverb_calls;
        bool operator==(const State&) const = default;
    };
    auto prepare = [&](uint8_t p) {
        h.clear_records();
        for (uint32_t v = 0; v < snd_voice_count; ++v)
            h.write16(spu_reg_base + spu_reg::voice * v + spu_reg::v_adsr_lo, 0x1111);
        h.write16(bank.music_tone(1, 0) + kAdsr1, 0x1234);
        h.write16(bank.music_tone(1, 0) + kAdsr2, 0x9ABC);
        h.write16(trk(kTrack, T::sustain_dir), 0x4000);
        h.write8(trk(kTrack, T::loop_limit), 9);
        h.write8(trk(kTrack, T::env_tone), 255);
        set_param(p, 70);
    };
    auto state = [&] {
        uint32_t reverb = 0;
        for (uint32_t pc : {rg_snd_reverb_type, rg_snd_reverb_depth, rg_snd_reverb_feedback, rg_snd_reverb_delay})
            reverb += static_cast<uint32_t>(h.calls_to(pc).size()) * (pc & 0xFFF);
        return State{h.read16(bank.music_tone(1, 0) + kAdsr1), h.read16(bank.music_tone(1, 0) + kAdsr2),
                     t8(T::param_sel), t8(T::loop_limit), h.read16(trk(kTrack, T::sustain_dir)),
                     h.read32(trk(kTrack, T::read_pos)), adsr_reg(0, spu_reg::v_adsr_lo),
                     adsr_reg(0, spu_reg::v_adsr_hi), adsr_reg(5, spu_reg::v_adsr_lo), reverb};
    };
    for (uint8_t p = 0; p < 15; ++p) {
        SCOPED_TRACE(static_cast<int>(p));
        prepare(p);
        h.call(rg_seq_controller, {kTrack});
        const State plain = state();
        prepare(p);
        const uint32_t frame = kDefaultStackTop - 24;
        h.write32(frame + 16, 0x5EED);                  // the caller's s0
        h.write32(frame + 20, kReturnSentinel);
        h.write32(frame + 24, kTrack);
        h.set_reg(reg::s0, seq::track(kTrack));
        h.set_reg(reg::a2, h.read32(gv_seq_tone));
        h.set_stack_top(frame);
        h.call(kCases[p], {70});
        h.set_stack_top(kDefaultStackTop);
        EXPECT_EQ(state(), plain);
        EXPECT_EQ(h.reg(reg::s0), 0x5EEDu);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        EXPECT_NE(std::find(h.entries().begin(), h.entries().end(), kCases[p]), h.entries().end())
            << "the trace hook names the case entry";
    }
}

// An envelope edit of a program the event filter formed unchecked writes nothing: an absent
// program (entry 0xFFFF) or one above the table, on a music channel or on an effect track by
// the event's third byte, for each envelope parameter; the same edit with a listed program
// writes its tone.
TEST_F(SeqParams, EnvelopeEditOfAnUnlistedProgramWritesNothing) {
    note(0, 5);
    note(1, 6);
    note(2, 0);
    note(3, kChan);
    struct Case {
        const char* what;
        bool effect;
        uint8_t ch, after;            // channel, the byte after the event (effect: the program)
        bool listed;
    };
    const Case cases[] = {
        {"music, program absent", false, 5, 0, false},
        {"music, program above the table", false, 6, 0, false},
        {"music, listed program", false, kChan, 0, true},
        {"effect, program absent", true, 0, 1, false},
        {"effect, program above the table", true, 0, 2, false},
        {"effect, listed program", true, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.write8(trk(kTrack, T::playing), c.effect ? 0 : 1);
        h.write8(trk(kTrack, T::one_shot), c.effect ? 1 : 0);
        h.write8(trk(kTrack, T::env_tone), 255);
        h.write8(trk(kTrack, T::param_sel), p_attack);
        controller(c.ch, seq::cc_param_value, 0, c.after);
        const uint32_t w = tone();     // unlisted: wherever the unchecked entry points, even odd
        for (uint32_t i = 0; i < 4; ++i) h.write8(w + kAdsr1 + i, static_cast<uint8_t>(0x11 * (i + 1)));
        sound->writes.clear();
        h.call(rg_seq_controller, {kTrack});
        EXPECT_EQ(h.read8(w + kAdsr1 + 1), c.listed ? 0x7Fu : 0x22u);
        EXPECT_EQ(h.read8(w + kAdsr1), 0x11u);
        EXPECT_EQ(h.read8(w + kAdsr2), 0x33u);
        EXPECT_EQ(h.read8(w + kAdsr2 + 1), 0x44u);
        EXPECT_EQ(adsr_writes() != 0, c.listed) << "the voice update only with a listed program";
        EXPECT_EQ(h.read32(trk(kTrack, T::read_pos)), kPos + 3);
        // every other envelope parameter (value 0 changes each of them): written only with a
        // listed program
        for (uint8_t p : {p_attack_exp, p_decay, p_sustain_level, p_sustain_rate, p_sustain_rate_exp, p_release,
                          p_release_exp}) {
            SCOPED_TRACE(testing::Message() << "parameter " << +p);
            h.write8(trk(kTrack, T::param_sel), p);
            controller(c.ch, seq::cc_param_value, 0, c.after);
            const uint32_t t = tone();
            for (uint32_t i = 0; i < 4; ++i) h.write8(t + kAdsr1 + i, static_cast<uint8_t>(0x11 * (i + 1)));
            sound->writes.clear();
            h.call(rg_seq_controller, {kTrack});
            bool changed = false;
            for (uint32_t i = 0; i < 4; ++i) changed |= h.read8(t + kAdsr1 + i) != 0x11 * (i + 1);
            EXPECT_EQ(changed, c.listed);
            EXPECT_EQ(adsr_writes() != 0, c.listed);
            EXPECT_EQ(h.read32(trk(kTrack, T::read_pos)), kPos + 3);
        }
        // the tail alone: no envelope is copied from such a program either
        sound->writes.clear();
        h.write8(trk(kTrack, T::param_sel), 20);
        controller(c.ch, seq::cc_param_value, 0, c.after);
        h.call(rg_seq_controller, {kTrack});
        EXPECT_EQ(adsr_writes() != 0, c.listed);
        EXPECT_EQ(h.read32(trk(kTrack, T::read_pos)), kPos + 3);
    }
}

}  // namespace
