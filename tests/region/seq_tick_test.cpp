// The sequencer tick over tracks of the synthetic bank: its calls in order, the tracks it reads
// and skips, the dispatch of every status and of the controller cases through the case table
// (native cases, an indirect exit for another word, the mono pan path), several events in one
// tick, the filter's skip, the key masks merged and written (key-off, the busy-wait, key-on),
// the noise and reverb masks, the countdown, the loop jump and the loop marker's case. Each
// flow runs in both forms: the plain routine, and the alias body behind 0x8012190C that a
// note-on's return leads into (track 0 plays one first).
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
namespace C = snd_seq_chan_rec;
namespace V = snd_voice_rec;

constexpr uint32_t kBankId = 2;
constexpr uint32_t kTick = rg_seq_tick, kAliasEntry = rg_seq_tick_continue;
// The routines of the event handlers and the voice pass the tick calls.
constexpr uint32_t kNoteOff = rg_seq_note_off, kNoteOn = rg_seq_note_on, kExtNote = rg_seq_note_on_bank,
                   kBend = rg_seq_pitch_bend, kVibDepth = rg_seq_vib_depth, kVibRate = rg_seq_vib_rate,
                   kParamValue = rg_seq_controller, kVolume = rg_seq_volume, kPan = rg_seq_pan, kHold = rg_seq_hold,
                   kSlide = rg_seq_slide, kParamNumber = rg_seq_param_number, kParamSelect = rg_seq_param_select,
                   kVoicePass = rg_seq_voice_pass;
// A word of the case table that names no case of the tick: a routine of its own.
constexpr uint32_t kOutside = 0x801F2000;
constexpr uint8_t kOutsideCc = 50, kUnmappedCc = 51;
constexpr uint32_t kDetourKey = 0x48;   // track 0's note-on in the alias form
constexpr uint8_t kExtKey = 0x45;       // an extended note's key on channel 2 (program 2's first key)

enum class Form { plain, alias };

class SeqTick : public SeqHost, public testing::WithParamInterface<Form> {
protected:
    seq::Bank bank;
    uint32_t next_tune = seq::tune_at;

    void SetUp() override {
        SeqHost::SetUp();
        free_all_voices();
        seq::BankContents contents;
        contents.music = {seq::Program{}, std::nullopt, seq::Program{}, seq::Program{}};
        contents.music[2]->first_key = kExtKey;   // the extended note's key: the program's one tone
        bank = seq::write_bank(h, seq::bank_at, contents);
        seq::register_bank(h, kBankId, bank.hdr);
        seq::write_param_cases(h);
        h.write32(gv_seq_ctrl_table + 4 * (kOutsideCc - 1), kOutside);
        h.stand_in(kOutside, [](Host& host) {
            const uint32_t t = host.reg(reg::a0) & 0xFF;
            (void)t;
            host.jump(kAliasEntry);
        }, "outside_case");
        if (alias()) {
            // Track 0 plays a note-on first: the tick goes on in the body behind 0x8012190C.
            play(0, seq::Events().note_on(0, kDetourKey, 100).wait(100));
        }
    }
    bool alias() const { return GetParam() == Form::alias; }
    // The key bit (bit v of the 32-bit mask) of the voice in use that holds `key` of track t;
    // 0 when none does.
    uint32_t voice_bit(uint32_t t, uint32_t key) {
        for (uint32_t v = 0; v < snd_voice_count; ++v)
            if (h.read16(seq::vc(v, V::state)) == 1 && h.read16(seq::vc(v, V::track)) == t &&
                h.read16(seq::vc(v, V::key)) == key)
                return 1u << v;
        return 0;
    }
    // The detour's key-on bit.
    uint32_t detour_bit() { return alias() ? voice_bit(0, kDetourKey) : 0; }
    // A register pair (low halfword at `lo`, high after it) as one mask.
    uint32_t reg32(int16_t lo) {
        const uint32_t at = static_cast<uint32_t>(lo);
        return sound->reg(at) | static_cast<uint32_t>(sound->reg(at + 2)) << 16;
    }
    // A track's mask pair (low at `lo`, high after it) as one mask.
    uint32_t mask32(uint32_t t, int16_t lo) {
        return h.read16(trk(t, lo)) | static_cast<uint32_t>(h.read16(trk(t, static_cast<int16_t>(lo + 2)))) << 16;
    }

    // Track t plays `ev` from the first event of a new tune (tempo 0 unless given: waits are
    // the raw delta times and do not count down).
    uint32_t play(uint32_t t, const seq::Events& ev, uint16_t tempo = 0, bool music = true) {
        seq::TuneContents tune;
        tune.tempo = tempo;
        for (uint8_t n = 0; n < 16; ++n) tune.chans[n].program = n;
        tune.events = ev;
        const uint32_t at = next_tune;
        next_tune += seq::tune_stride;
        seq::write_tune(h, at, tune);
        seq::open_music_track(h, t, at, kBankId, music);
        return at;
    }
    void tick() { h.call(kTick); }
    uint32_t pos(uint32_t t) { return h.read32(trk(t, T::read_pos)); }
    uint32_t wait_of(uint32_t t) { return h.read32(trk(t, T::delta)); }
    size_t count(uint32_t pc) { return h.calls_to(pc).size(); }
    // Where the last tick began in the host's record: its first call (the busy word set).
    uint64_t last_tick() {
        const auto marks = h.calls_to(rg_snd_tick_mode);
        for (auto it = marks.rbegin(); it != marks.rend(); ++it)
            if (it->arg(0) == 1) return it->seq;
        return 0;
    }
    // The writes of the register pair at `reg` (the low and high halfword) after `from`.
    psxhost::Recorded<WriteRecord> writes_since(int16_t reg, uint64_t from) {
        psxhost::Recorded<WriteRecord> v{"writes of the register pair " + std::to_string(reg) + " after the start"};
        for (const WriteRecord& w : h.writes_in(spu_reg_base + reg, spu_reg_base + reg + 4))
            if (w.seq > from) v.push_back(w);
        return v;
    }
    // Calls the tick made (return addresses inside it), callee pcs in order.
    std::vector<uint32_t> tick_calls() {
        std::vector<uint32_t> v;
        for (const CallRecord& c : h.calls())
            if (c.ra > kTick && c.ra < 0x80121B20 && !c.interrupt) v.push_back(c.pc);
        return v;
    }
};

INSTANTIATE_TEST_SUITE_P(Forms, SeqTick, testing::Values(Form::plain, Form::alias),
                         [](const testing::TestParamInfo<Form>& i) { return i.param == Form::plain ? "Plain" : "Alias"; });

class SeqTickExports : public SeqHost {};

TEST_F(SeqTickExports, PlainEntryAndTheContinuationsWrapper) {
    const Module& m = *h.modules().front();
    expect_exports(m, {kTick, {kAliasEntry}});
    expect_refusals(h, {kTick, {kAliasEntry}});
    expect_refused_entry(h, kAliasEntry, 0x80121788, kAliasEntry);   // a case block: the plain routine's only
    expect_refused_entry(h, kAliasEntry, 0x801215E8, kAliasEntry);   // the prologue's
    expect_refused_entry(h, kAliasEntry, 0x8012190E, kAliasEntry);   // no block start
}

// A tick with no track playing: its calls in order, 24 per-track steps, the four mask
// registers, no key register and no busy-wait.
TEST_P(SeqTick, IdleTickCallsInOrderAndWritesTheMasks) {
    if (alias()) h.write32(trk(0, T::delta), 5);   // the detour waits: nothing is read
    h.write16(st(S::noise_mask), 0x1234);
    h.write16(st(S::noise_mask + 2), 0x0056);
    h.write16(st(S::reverb_mask), 0x789A);
    h.write16(st(S::reverb_mask + 2), 0x00BC);
    tick();
    std::vector<uint32_t> want{rg_snd_tick_mode, rg_seq_free_fx};
    if (alias()) want.push_back(rg_seq_track_setup);
    for (int t = 0; t < 24; ++t) want.push_back(rg_snd_track_ramps);
    want.insert(want.end(), {kVoicePass, rg_snd_master_fade_step, rg_snd_tick_mode});
    EXPECT_EQ(tick_calls(), want);
    const auto steps = h.calls_to(rg_snd_track_ramps);
    ASSERT_EQ(steps.size(), 24u);
    for (uint32_t t = 0; t < 24; ++t) EXPECT_EQ(steps[t].arg(0), t);
    EXPECT_EQ(h.calls_to(rg_snd_tick_mode).front().arg(0), 1u);
    EXPECT_EQ(h.calls_to(rg_snd_tick_mode).back().arg(0), 0u);
    EXPECT_EQ(h.read32(gv_snd_tick_mode), 0u);
    std::vector<std::pair<uint32_t, uint16_t>> writes;
    for (const SoundChipWrite& w : sound->writes) writes.push_back({w.offset, w.value});
    EXPECT_EQ(writes, (std::vector<std::pair<uint32_t, uint16_t>>{
                          {0x194, 0x1234}, {0x196, 0x0056}, {0x198, 0x789A}, {0x19A, 0x00BC}}));
    EXPECT_EQ(h.read8(st(S::cur_track)), 24u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// Every status and controller case: the handler called once with the track, read_pos after the
// event and its delta time; statuses without a handler read the delta time where the header
// fetch left read_pos.
TEST_P(SeqTick, DispatchesEachEventToItsHandler) {
    struct Case {
        const char* what;
        std::vector<uint8_t> event;
        uint32_t handler;    // 0: none
        uint32_t read_pos;   // after the tick
        uint32_t wait;
    };
    const uint32_t e = T::first_event;
    const Case cases[] = {
        {"note-off", {0x80, 60, 0}, kNoteOff, e + 4, 7},
        {"note-on", {0x92, 60, 100}, kNoteOn, e + 4, 7},
        {"extended note", {0xA2, 60, 100, 9}, kExtNote, e + 5, 7},
        {"program change", {0xC2, 3}, rg_seq_program_change, e + 3, 7},
        {"pitch bend", {0xE2, 70}, kBend, e + 3, 7},
        {"vibrato depth", {0xB2, seq::cc_vib_depth, 5}, kVibDepth, e + 4, 7},
        {"vibrato rate", {0xB2, seq::cc_vib_rate, 5}, kVibRate, e + 4, 7},
        {"parameter value", {0xB2, seq::cc_param_value, 5}, kParamValue, e + 4, 7},
        {"volume", {0xB2, seq::cc_volume, 5}, kVolume, e + 4, 7},
        {"pan, stereo", {0xB2, seq::cc_pan, 5}, kPan, e + 4, 7},
        {"hold", {0xB2, seq::cc_hold, 127}, kHold, e + 4, 7},
        {"slide", {0xB2, seq::cc_slide, 5, 1, 2, 3}, kSlide, e + 7, 7},
        {"parameter number", {0xB2, seq::cc_param_number, 5}, kParamNumber, e + 4, 7},
        {"parameter select", {0xB2, seq::cc_param_select, 5}, kParamSelect, e + 4, 7},
        // No handler: the delta time is read from the status byte on.
        {"controller 0", {0xB2, 0, 0}, 0, e + 2, 0x32 << 7},
        {"controller 100", {0xB2, 100, 0}, 0, e + 2, 0x32 << 7 | 100},
        {"a controller the table maps to no case", {0xB2, kUnmappedCc, 0}, 0, e + 2, 0x32 << 7 | kUnmappedCc},
        {"status 0xD0", {0xD2, 5}, 0, e + 2, 0x52 << 7 | 5},
        {"another meta type", {0xFF, 0x01, 0}, 0, e + 2, 0x7F << 7 | 1},
    };
    const std::vector<uint32_t> handlers{kNoteOff, kNoteOn, kExtNote, rg_seq_program_change, kBend, kVibDepth,
                                         kVibRate, kParamValue, kVolume, kPan, kHold, kSlide, kParamNumber,
                                         kParamSelect};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seq::Events ev;
        ev.bytes = c.event;
        ev.wait(7).note_on(2, 61, 100);   // not read in this tick
        play(1, ev);
        if (alias()) play(0, seq::Events().note_on(0, kDetourKey, 100).wait(100));
        std::vector<size_t> before;
        for (uint32_t pc : handlers) before.push_back(count(pc));
        tick();
        for (size_t i = 0; i < handlers.size(); ++i) {
            size_t want = handlers[i] == c.handler ? 1 : 0;
            if (alias() && handlers[i] == kNoteOn) ++want;   // the detour's
            EXPECT_EQ(count(handlers[i]) - before[i], want) << std::hex << handlers[i];
        }
        if (c.handler != 0) {
            EXPECT_EQ(h.calls_to(c.handler).back().arg(0), 1u);
        }
        EXPECT_EQ(pos(1), c.read_pos);
        EXPECT_EQ(wait_of(1), c.wait);
    }
}

// A status byte below 0x80 (a running status never set) reaches no handler: the delta time is
// read from the byte before the data byte on.
TEST_P(SeqTick, AStatusBelow0x80ReachesNoHandler) {
    const uint32_t tune = play(1, seq::Events().raw({0x10, 0x20}).wait(3).note_on(2, 0x40, 100));
    h.write8(trk(1, T::run_status), 0x00);   // as a cleared record holds it
    h.write8(tune + T::first_event - 1, 0x05);   // the byte before: a delta time of 5
    const size_t ons = count(kNoteOn);
    tick();
    EXPECT_EQ(h.read8(trk(1, T::status)), 0x00u);
    EXPECT_EQ(pos(1), T::first_event);
    EXPECT_EQ(wait_of(1), 5u);
    EXPECT_EQ(count(kNoteOn) - ons, alias() ? 1u : 0u);
}

// Tempo and end of track through the tick: the tempo event's wait is converted at the new
// tempo; after the end of track no delta time is read.
TEST_P(SeqTick, TempoAndEndOfTrack) {
    play(1, seq::Events().tempo(120).wait(240).note_on(2, 61, 100));
    play(3, seq::Events().end().wait(5).note_on(2, 61, 100));
    const size_t deltas = count(rg_seq_delta);
    tick();
    EXPECT_EQ(h.read16(trk(1, T::tempo)), 120u);
    EXPECT_EQ(wait_of(1), 14u) << "15 ticks at 120 and 480, counted down once";
    EXPECT_EQ(pos(1), T::first_event + 6);
    EXPECT_EQ(h.read8(trk(3, T::playing)), 0u);
    EXPECT_EQ(pos(3), T::first_event);
    EXPECT_EQ(wait_of(3), 0u);
    EXPECT_EQ(count(rg_seq_delta) - deltas, alias() ? 2u : 1u) << "none after the end of track";
}

// Events with delta 0 between them are read in one tick, in order; running status; a note
// event the filter skips takes 3 bytes.
TEST_P(SeqTick, ReadsEveryDueEventInOrder) {
    seq::Events ev;
    ev.note_off(2, 60).wait(0).ctrl(2, seq::cc_volume, 90).wait(0).note_on(2, 62, 100).wait(0);
    ev.raw({63, 100}).wait(0);                   // running status: a note-on of 2 bytes
    ev.note_on(1, 64, 100).wait(0, 2);           // channel 1's program is absent: skipped
    ev.bend(2, 70).wait(9, 3).note_on(2, 65, 1);
    play(1, ev);
    const uint64_t from = h.calls().empty() ? 0 : h.calls().back().seq + 1;
    tick();
    std::vector<uint32_t> order;
    for (const CallRecord& c : h.calls())
        if (c.seq >= from && c.arg(0) == 1 &&
            (c.pc == kNoteOff || c.pc == kVolume || c.pc == kNoteOn || c.pc == kBend))
            order.push_back(c.pc);
    EXPECT_EQ(order, (std::vector<uint32_t>{kNoteOff, kVolume, kNoteOn, kNoteOn, kBend}));
    EXPECT_EQ(pos(1), T::first_event + ev.here() - 3) << "stops before the last note-on";
    EXPECT_EQ(wait_of(1), 9u);
    EXPECT_EQ(h.read8(trk(1, T::data1)), 70u);
}

// The key masks: merged from each track whose events ran, ORed, written key-off first, then the
// busy-wait, then key-on; cleared in the tracks and the state. A track whose last event the
// filter skipped, or that read no event, keeps its masks for a later tick.
TEST_P(SeqTick, KeyMasksGoOutKeyOffFirstWithTheBusyWaitBetween) {
    play(1, seq::Events().note_off(2, 0x41).wait(0).note_on(2, 0x42, 100).wait(20));
    play(3, seq::Events().note_on(2, 0x44, 100).wait(0).ext_note(2, kExtKey, 100, 1).wait(20));
    play(4, seq::Events().note_on(2, 0x47, 100).wait(0).note_on(1, 0x40, 100).wait(20));   // ends skipped
    play(5, seq::Events().note_on(2, 0x4A, 100).wait(20));
    h.write32(trk(5, T::delta), 3);                                                         // waiting
    h.write16(trk(5, T::key_on_lo), 0x0800);
    // Voice 17 sounds track 1's key 0x41: the note-off's.
    h.write16(seq::vc(17, V::state), 1);
    h.write16(seq::vc(17, V::bank_chan), 0);
    h.write16(seq::vc(17, V::track), 1);
    h.write16(seq::vc(17, V::bank), kBankId);
    h.write16(seq::vc(17, V::channel), 2);
    h.write16(seq::vc(17, V::key), 0x41);
    tick();
    const uint64_t from = last_tick();
    const uint32_t on = voice_bit(1, 0x42) | voice_bit(3, 0x44) | voice_bit(3, kExtKey) | detour_bit();
    for (uint32_t bit : {voice_bit(1, 0x42), voice_bit(3, 0x44), voice_bit(3, kExtKey), voice_bit(4, 0x47)})
        EXPECT_NE(bit, 0u) << "each note took a voice";
    EXPECT_EQ(__builtin_popcount(on), alias() ? 4 : 3) << "a voice each";
    EXPECT_EQ(reg32(spu_reg::key_off_lo), 1u << 17);
    EXPECT_EQ(reg32(spu_reg::key_on_lo), on);
    // Order: key-off low, high, the busy-wait (2), key-on low, high.
    const auto off = writes_since(spu_reg::key_off_lo, from);
    const auto ons = writes_since(spu_reg::key_on_lo, from);
    const auto waits = h.calls_to(rg_seq_delay);
    ASSERT_EQ(off.size(), 2u);
    ASSERT_EQ(ons.size(), 2u);
    ASSERT_FALSE(waits.empty());
    const CallRecord& w = waits.back();
    EXPECT_EQ(w.arg(0), 2u);
    EXPECT_LT(off[0].seq, off[1].seq);
    EXPECT_LT(off[1].seq, w.seq);
    EXPECT_LT(w.return_seq, ons[0].seq);
    EXPECT_LT(ons[0].seq, ons[1].seq);
    EXPECT_EQ(ons[0].norm, spu_reg_base + spu_reg::key_on_lo);
    for (uint32_t t : {1u, 3u})
        for (int16_t f : {T::key_on_lo, T::key_on_hi, T::key_off_lo, T::key_off_hi})
            EXPECT_EQ(h.read16(trk(t, f)), 0u) << t << " " << f;
    EXPECT_EQ(mask32(4, T::key_on_lo), voice_bit(4, 0x47)) << "the skipped event left keys_flag 0";
    EXPECT_EQ(reg32(spu_reg::key_on_lo) & voice_bit(4, 0x47), 0u);
    EXPECT_EQ(h.read16(trk(5, T::key_on_lo)), 0x0800u) << "no event read";
    for (int f : {S::key_on + 0, S::key_on + 2, S::key_off + 0, S::key_off + 2})
        EXPECT_EQ(h.read16(st(static_cast<int16_t>(f))), 0u) << f;
    EXPECT_EQ(h.read8(st(S::keys_flag)), 0u);
}

// Without key bits neither key register is written and no busy-wait runs; key-on alone goes out
// without the busy-wait.
TEST_P(SeqTick, KeyRegistersOnlyWhenBitsWereCollected) {
    if (alias()) h.write32(trk(0, T::delta), 5);
    size_t waits = count(rg_seq_delay);
    tick();
    uint64_t from = last_tick();
    EXPECT_TRUE(writes_since(spu_reg::key_on_lo, from).empty());
    EXPECT_TRUE(writes_since(spu_reg::key_off_lo, from).empty());
    EXPECT_EQ(count(rg_seq_delay), waits);
    play(2, seq::Events().note_on(2, 0x43, 100).wait(20));
    waits = count(rg_seq_delay);
    tick();
    from = last_tick();
    EXPECT_EQ(count(rg_seq_delay), waits);
    EXPECT_TRUE(writes_since(spu_reg::key_off_lo, from).empty());
    EXPECT_EQ(writes_since(spu_reg::key_on_lo, from).size(), 2u);
    EXPECT_NE(voice_bit(2, 0x43), 0u);
    EXPECT_EQ(reg32(spu_reg::key_on_lo), voice_bit(2, 0x43));
}

// The countdown and which records take part: music (playing 1) and effects (one_shot 1) read
// and count down; music with tempo 0 does not count down; other records only get the step.
TEST_P(SeqTick, CountdownAndWhichTracksPlay) {
    struct Case {
        const char* what;
        uint8_t playing, one_shot;
        uint16_t tempo;
        uint32_t wait, wait_after;
        bool context;   // its bank context set up
    };
    const Case cases[] = {
        {"music", 1, 0, 120, 5, 4, true},
        {"music, last tick of its wait", 1, 0, 120, 1, 0, true},
        {"music with tempo 0", 1, 0, 0, 5, 5, true},
        {"an effect with tempo 0", 0, 1, 0, 5, 4, true},
        {"playing 2", 2, 0, 120, 5, 5, false},
        {"neither", 0, 0, 120, 5, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (alias()) play(0, seq::Events().note_on(0, kDetourKey, 100).wait(100));
        play(6, seq::Events().note_on(2, 0x40, 100).wait(3));
        h.write8(trk(6, T::playing), c.playing);
        h.write8(trk(6, T::one_shot), c.one_shot);
        h.write16(trk(6, T::tempo), c.tempo);
        h.write32(trk(6, T::delta), c.wait);
        std::vector<uint32_t> before;
        for (const CallRecord& r : h.calls_to(rg_seq_track_setup)) before.push_back(r.arg(0));
        tick();
        EXPECT_EQ(wait_of(6), c.wait_after);
        EXPECT_EQ(pos(6), T::first_event) << "no event read while waiting";
        const auto setups = h.calls_to(rg_seq_track_setup);
        const bool set_up = std::any_of(setups.begin() + static_cast<long>(before.size()), setups.end(),
                                        [](const CallRecord& r) { return r.arg(0) == 6; });
        EXPECT_EQ(set_up, c.context);
    }
}

// A pending loop jump after the track's events: status, running status and read_pos from the
// loop fields; from the repeat event the track plays as an effect with its wait kept, else as
// music with wait 0.
TEST_P(SeqTick, LoopJumpAfterTheEvents) {
    struct Case {
        uint8_t mark;
        uint8_t playing, one_shot;
        uint32_t wait_after;
    };
    for (const Case& c : {Case{1, 1, 1, 4}, Case{0, 1, 0, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.mark));
        play(7, seq::Events().note_on(2, 0x40, 100).wait(3), 120);
        h.write32(trk(7, T::delta), 5);
        h.write8(trk(7, T::repeat_on), 1);
        h.write8(trk(7, T::repeat_mark), c.mark);
        h.write32(trk(7, T::loop_pos), 0x150);
        h.write8(trk(7, T::loop_status), 0x93);
        tick();
        EXPECT_EQ(h.read8(trk(7, T::status)), 0x93u);
        EXPECT_EQ(h.read8(trk(7, T::run_status)), 0x93u);
        EXPECT_EQ(pos(7), 0x150u);
        EXPECT_EQ(h.read8(trk(7, T::repeat_on)), 0u);
        EXPECT_EQ(h.read8(trk(7, T::repeat_mark)), 0u);
        EXPECT_EQ(h.read8(trk(7, T::playing)), c.playing);
        EXPECT_EQ(h.read8(trk(7, T::one_shot)), c.one_shot);
        EXPECT_EQ(wait_of(7), c.wait_after);
    }
}

// The loop marker's case reads the delta time itself and ends the track's events for the tick
// even when it is 0; the jump then goes to the target. A counted loop that has made its jumps
// goes on after the marker.
TEST_P(SeqTick, LoopMarkerEndsTheTracksEventsAndJumps) {
    seq::Events ev;
    ev.note_on(2, 0x40, 100).wait(0);
    const uint16_t target = static_cast<uint16_t>(T::first_event + ev.here());
    ev.note_on(2, 0x41, 100).wait(0).loop(2, target, 1).wait(0).note_on(2, 0x42, 100).wait(30);
    play(1, ev);
    const size_t ons = count(kNoteOn);
    tick();
    EXPECT_EQ(count(kNoteOn) - ons, (alias() ? 1u : 0u) + 2u) << "the note after the marker waits";
    EXPECT_EQ(pos(1), target) << "jumped";
    EXPECT_EQ(h.read8(trk(1, T::repeat_count)), 1u);
    EXPECT_EQ(h.read8(trk(1, T::status)), 0x92u);
    EXPECT_EQ(wait_of(1), 0u);
    EXPECT_EQ(h.read8(trk(1, T::one_shot)), 1u) << "the marker's jump is a repeat";
    // The next tick: the loop's note, the marker again (its one jump made): on after it.
    h.write8(trk(1, T::one_shot), 0);
    tick();
    EXPECT_EQ(h.read8(trk(1, T::repeat_count)), 0u);
    EXPECT_EQ(h.read8(trk(1, T::repeat_on)), 0u);
    EXPECT_EQ(pos(1), T::first_event + ev.here() - 4) << "the marker's delta, no jump";
}

// A case-table word that names none of the tick's cases leaves to that address; the mono pan
// path stores the pan in the channel record (3 bytes in music, 6 in an effect).
TEST_P(SeqTick, CaseTableWordsAndTheMonoPanPath) {
    play(1, seq::Events().ctrl(2, kOutsideCc, 9).wait(4).note_on(2, 0x40, 100));
    tick();
    ASSERT_EQ(h.calls_to(kOutside).size(), 1u);
    EXPECT_EQ(pos(1), T::first_event + 2) << "the continuation reads the delta where the jump left read_pos";
    EXPECT_EQ(wait_of(1), 0x32u << 7 | kOutsideCc);
    EXPECT_EQ(h.calls_to(rg_snd_track_ramps).size(), 24u) << "and the tick went on";

    h.write16(st(S::mono), 1);
    struct Case {
        const char* what;
        bool music;
        std::vector<uint8_t> event;
        uint32_t read_pos;
        uint8_t pan;
    };
    const Case cases[] = {{"music", true, {0xB3, seq::cc_pan, 99}, T::first_event + 4, 99},
                          {"an effect", false, {0xB3, seq::cc_pan, 99, 1, 2, 3}, T::first_event + 7, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seq::Events ev;
        ev.bytes = c.event;
        const uint32_t tune = play(2, ev.wait(8), 0, c.music);
        if (!c.music) h.write8(trk(2, T::one_shot), 1);
        const size_t pans = count(kPan);
        tick();
        EXPECT_EQ(count(kPan), pans) << "no handler under mono";
        EXPECT_EQ(pos(2), c.read_pos);
        EXPECT_EQ(h.read8(tune + snd_seq_hdr::channels + 16 * 3 + C::pan), c.pan);
    }
}

}  // namespace
