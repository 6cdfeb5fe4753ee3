// The sequencer over real frames, as the game's vertical-blank callback drives it: the
// interrupt service and the driver started, a synthetic bank registered through the driver's
// registration (its samples uploaded over DMA channel 4, every interrupt a kernel exception),
// a tune opened and started, and a vertical-blank routine that calls the tick 0x801215B4 once
// per frame. The tune plays notes on and off under running status with delta times of 1 to 4
// bytes, a tempo change, a program change, a pitch bend, the parameter dialogue (reverb type
// and depth, an attack edit of the program's tone), a counted loop, the hold, the channel's
// volume and pan, vibrato and an extended note's pitch slide, and ends. Every tick is
// checked at the chip: the noise and reverb masks, key-off before key-on with the busy-wait
// between, the key bits, the pitch and volume registers of each voice keyed on; the voices go
// as their envelopes fall after the key-off. The same tune again at 50 ticks per second.
// Beside a tune: effects through the driver's starts (plain; with levels and forced reverb),
// an exclusive group and a priority steal at the voice limit, a counted and an endless loop
// marker, the effect stop, a pause and resume, a volume ramp and the tune's stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "guest/region/sound_services.h"
#include "seq_fixture.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;
using seq::trk;
using seq::vc;
namespace T = snd_track_rec;
namespace V = snd_voice_rec;
namespace S = snd_state_rec;

constexpr uint32_t kFrame = 200000;                 // cycles per vertical blank
// The vertical-blank routine (the game's callback): the tick, then back; a 16-byte frame
// holds the caller's ra.
constexpr uint32_t kVblank = 0x801F0000, kVblankEnd = 0x801F0010;
constexpr uint32_t kSamples = 0x80188000, kSampleBytes = 0x400, kSpu = 0x2000;
constexpr uint16_t pitch_entry(uint32_t i) { return static_cast<uint16_t>(0x1000 + i); }

constexpr uint8_t kParamAttack = 1, kParamReverbType = 10, kParamReverbDepth = 11;
constexpr uint8_t kSlideKey = 72, kSlideTag = 7;   // program 1's first key: its tone 0
// The channel volume and pan controllers.
constexpr uint32_t kVolumeCtrl = 0x80124D04, kPanCtrl = 0x80125050;

// One tick at the chip.
struct Tick {
    uint64_t frame = 0;
    psxhost::Recorded<WriteRecord> spu{"the tick's chip register writes"};   // the chip's register writes during the tick, in order
    psxhost::Recorded<uint64_t> delays{"the tick's busy-wait calls"};   // seq of each busy-wait call (a0 = 2) of the tick
    uint32_t key_on = 0, key_off = 0;   // 24-bit masks written (0: none)
    std::array<uint16_t, 24> state{};   // each voice record's state after the tick
    std::array<std::pair<uint32_t, uint32_t>, 24> volumes{};   // the register values its record gives
    psxhost::Recorded<std::pair<uint32_t, uint32_t>> calls{"the tick's calls"};   // (pc, a0) of each guest call in the tick
};

class SeqFlow : public SeqHost {
protected:
    seq::Bank bank;
    int32_t bank_id = -1;
    psxhost::Recorded<Tick> ticks{"the ticks at the chip"};
    uint64_t tick_from = 0;

    void SetUp() override {
        SeqHost::SetUp();
        h.set_cycles_per_vblank(kFrame);
        h.log_writes(false);
        seq::write_pitch_table(h, pitch_entry);
        seq::write_pan_pairs(h);
        for (uint32_t i = 0; i < 1024; ++i) h.write8(gv_snd_pan_mix + i, static_cast<uint8_t>(i & 0x7C));
        seq::write_param_cases(h);   // parameter k to case k
        // The vertical-blank routine, installed as the game installs its callback.
        h.stand_in(kVblank, [this](Host& host) {
            const uint32_t sp = host.reg(reg::sp) - 16;
            host.set_reg(reg::sp, sp);
            host.write32(sp, host.reg(reg::ra));
            host.log_writes(true);
            tick_from = now_seq();
            host.set_reg(reg::ra, kVblankEnd);
            host.jump(rg_seq_tick);
        }, "vblank_routine");
        h.stand_in(kVblankEnd, [this](Host& host) {
            host.log_writes(false);
            record_tick();
            const uint32_t sp = host.reg(reg::sp);
            host.set_reg(reg::sp, sp + 16);
            host.jump(host.read32(sp));
        }, "vblank_routine_end");
        h.call(rg_set_vsync4_front, {kVblank});
        sound->writes.clear();
    }

    uint64_t now_seq() {
        const auto& all = h.calls();
        uint64_t s = all.empty() ? 0 : all.back().seq + 1;
        if (!h.writes().empty()) s = std::max(s, h.writes().back().seq + 1);
        return s;
    }

    void record_tick() {
        Tick t;
        t.frame = h.vblanks();
        for (const WriteRecord& w : h.writes())
            if (w.seq >= tick_from && w.norm >= spu_reg_base && w.norm < spu_reg_base + 0x200) t.spu.push_back(w);
        for (const CallRecord& c : h.calls_to(rg_seq_delay))
            if (c.seq >= tick_from && c.arg(0) == 2) t.delays.push_back(c.seq);
        for (const CallRecord& c : h.calls())
            if (c.seq >= tick_from) t.calls.emplace_back(c.pc, c.arg(0));
        for (const WriteRecord& w : t.spu) {
            const uint32_t off = w.norm - spu_reg_base;
            if (off == static_cast<uint32_t>(spu_reg::key_on_lo)) t.key_on |= w.value;
            if (off == static_cast<uint32_t>(spu_reg::key_on_hi)) t.key_on |= w.value << 16;
            if (off == static_cast<uint32_t>(spu_reg::key_off_lo)) t.key_off |= w.value;
            if (off == static_cast<uint32_t>(spu_reg::key_off_hi)) t.key_off |= w.value << 16;
        }
        for (uint32_t v = 0; v < snd_voice_count; ++v) {
            t.state[v] = static_cast<uint16_t>(h.read16(vc(v, V::state)));
            t.volumes[v] = volumes_of(v);
        }
        ticks.push_back(t);
        h.clear_records();
    }

    // One frame: the frame wait of the region program, during which the vertical blank comes.
    void frame() {
        const uint64_t vblanks = h.vblanks();
        h.start(rg_frame_sync, {0});
        h.set_reg(reg::gp, region_gp);
        h.run();
        ASSERT_EQ(h.vblanks(), vblanks + 1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    // The bank, registered through the driver: music programs 0 (root 60) and 1 (root 48, its
    // own sample); effect program 0 (first key 60) with tones of group/priority (0, 5), (3, 1),
    // (0, 9); the effect sounds given.
    void register_bank(std::vector<std::vector<std::vector<uint8_t>>> sounds = {}) {
        seq::BankContents contents;
        contents.music.assign(2, seq::Program{});
        contents.music[1]->tones[0].root_key = 48;
        contents.music[1]->tones[0].sample = 0x40;
        contents.music[1]->first_key = kSlideKey;
        contents.effect_programs.assign(1, seq::Program{});
        seq::Program& fx = *contents.effect_programs[0];
        fx.first_key = 60;
        fx.mode = 2;
        fx.tones.resize(3);
        fx.tones[0].key_low = 0, fx.tones[0].key_high = 5;
        fx.tones[1].key_low = 3, fx.tones[1].key_high = 1;
        fx.tones[2].key_low = 0, fx.tones[2].key_high = 9;
        contents.effect_sounds = sounds.empty() ? std::vector<std::vector<std::vector<uint8_t>>>{{seq::Events().end().bytes}}
                                            : sounds;
        bank = seq::write_bank(h, seq::bank_at, contents);
        h.write32(bank.hdr + snd_bank_hdr::sample_size, kSampleBytes);
        for (uint32_t i = 0; i < kSampleBytes; ++i) h.write8(kSamples + i, static_cast<uint8_t>(i * 3));
        bank_id = static_cast<int32_t>(h.call(rg_snd_bank_register, {kSamples, bank.hdr, kSpu}));
        ASSERT_GE(bank_id, 0);
        int polls = 0;
        while (h.call(rg_snd_bank_busy) != 0) ASSERT_LT(++polls, 100000);
        ASSERT_EQ(sound->ram[kSpu + 5], 15u) << "the samples uploaded";
    }

    // Opens and starts the tune; v0 of the open.
    uint32_t start_tune(uint32_t at) {
        const uint32_t t = h.call(rg_snd_seq_open, {static_cast<uint32_t>(bank_id), at});
        EXPECT_LT(t, snd_track_count);
        EXPECT_EQ(h.call(rg_snd_track_start, {t}), 1u);
        return t;
    }

    // The pitch register value of key k on a tone of root r with fine tune 0 and bend b (range 2).
    static uint32_t pitch_of(uint32_t r, uint32_t k, uint32_t b = 64) {
        const int32_t bend = ((static_cast<int32_t>(b) - 64) * 2) >> 2;
        if (k >= r) {
            const uint32_t d = k - r;
            return (uint32_t{pitch_entry(static_cast<uint32_t>((d % 12) * 16 + bend + 208))} << (d / 12)) & 0xFFFF;
        }
        const uint32_t d = r - k;
        return pitch_entry(static_cast<uint32_t>((12 - d % 12) * 16 + bend + 208)) >> (d / 12 + 1);
    }

    // The last value the tick wrote to voice v's register r, or -1.
    static int64_t written(const Tick& t, uint32_t v, int16_t r) {
        int64_t value = -1;
        for (const WriteRecord& w : t.spu)
            if (w.norm == spu_reg_base + spu_reg::voice * v + static_cast<uint32_t>(r)) value = w.value;
        return value;
    }
    // The first value the tick wrote to the register (a note start's, before the voice update).
    static int64_t first_written(const Tick& t, uint32_t v, int16_t r) {
        for (const WriteRecord& w : t.spu)
            if (w.norm == spu_reg_base + spu_reg::voice * v + static_cast<uint32_t>(r)) return w.value;
        return -1;
    }
    uint32_t vreg(uint32_t v, int16_t r) const { return sound->reg(spu_reg::voice * v + r); }
    uint32_t voice16(uint32_t v, int16_t f) { return h.read16(vc(v, f)); }
    // The left and right register values the voice's record gives (vol_mode 0).
    std::pair<uint32_t, uint32_t> volumes_of(uint32_t v) {
        const int32_t x = (static_cast<int32_t>(voice16(v, V::chan_vol) * voice16(v, V::prog_vol) *
                                                voice16(v, V::note_vol) * voice16(v, V::tone_vol)) >> 14);
        return {static_cast<uint32_t>((x * static_cast<int32_t>(voice16(v, V::pan_l))) >> 7) & 0xFFFF,
                static_cast<uint32_t>((x * static_cast<int32_t>(voice16(v, V::pan_r))) >> 7) & 0xFFFF};
    }

    // The checks every tick gets: the four mask registers in their order, each once; key-off
    // (low, high) then the busy-wait then key-on (low, high), registers only with bits.
    void check_tick_order(const Tick& t) {
        std::vector<uint32_t> masks;
        uint64_t off_hi = 0, on_lo = 0;
        for (const WriteRecord& w : t.spu) {
            const int16_t off = static_cast<int16_t>(w.norm - spu_reg_base);
            if (off == spu_reg::noise_lo || off == spu_reg::noise_hi || off == spu_reg::reverb_on_lo ||
                off == spu_reg::reverb_on_hi)
                masks.push_back(static_cast<uint32_t>(off));
            if (off == spu_reg::key_off_hi) off_hi = w.seq;
            if (off == spu_reg::key_on_lo) on_lo = w.seq;
        }
        // (the reverb type of a parameter event writes the reverb registers before them)
        ASSERT_GE(masks.size(), 4u) << "frame " << t.frame;
        EXPECT_EQ(std::vector<uint32_t>(masks.end() - 4, masks.end()),
                  (std::vector<uint32_t>{spu_reg::noise_lo, spu_reg::noise_hi, spu_reg::reverb_on_lo,
                                         spu_reg::reverb_on_hi}))
            << "frame " << t.frame;
        if (t.key_off != 0 || off_hi != 0) {
            ASSERT_EQ(t.delays.size(), 1u) << "frame " << t.frame;
            EXPECT_GT(t.delays[0], off_hi) << "frame " << t.frame;
            if (on_lo != 0) {
                EXPECT_LT(t.delays[0], on_lo) << "frame " << t.frame;
            }
        } else {
            EXPECT_TRUE(t.delays.empty()) << "frame " << t.frame;
        }
    }
};

// The tune: channel 0 on program 0 (root 60), 120 beats a minute at 480 a beat (16 units a
// tick at 60 ticks a second), then 240 (32 a tick).
seq::TuneContents flow_tune() {
    seq::TuneContents t;
    t.tempo = 120;
    t.resolution = 480;
    t.chans[0].program = 0;
    seq::Events& e = t.events;
    e.note_on(0, 60, 100).wait(32)             // tick 0: key 60; 2 ticks
        .raw({64, 100}).wait(48, 2)            // tick 2: key 64 under running status; 3 ticks
        .note_off(0, 60).wait(0)               // tick 5: both off
        .raw({64, 0}).wait(32, 3)              //   (running status); 2 ticks
        .tempo(240).wait(0)                    // tick 7: 32 units a tick from here
        .program(0, 1).wait(0)                 //   program 1 (root 48)
        .bend(0, 96).wait(0)                   //   a semitone up
        .note_on(0, 72, 90).wait(96, 4)        //   key 72; 3 ticks
        .note_off(0, 72).wait(32)              // tick 10; 1 tick
        .ctrl(0, seq::cc_param_select, 16).wait(0)              // tick 11: parameters
        .ctrl(0, seq::cc_param_number, kParamReverbType).wait(0)
        .ctrl(0, seq::cc_param_value, 3).wait(0)                //   reverb type 3
        .ctrl(0, seq::cc_param_number, kParamReverbDepth).wait(0)
        .ctrl(0, seq::cc_param_value, 40).wait(0)               //   reverb depth 40
        .ctrl(0, seq::cc_param_select, 0).wait(0)               //   the envelope of tone 0
        .ctrl(0, seq::cc_param_number, kParamAttack).wait(0)
        .ctrl(0, seq::cc_param_value, 27).wait(32);             //   attack rate 100; 1 tick
    e.ctrl(0, seq::cc_param_select, 20).wait(0)                 // tick 12 and 16: loop start
        .ctrl(0, seq::cc_param_number, 1).wait(0)               //   limit 1: the body twice
        .note_on(0, 67, 100).wait(64)                           //   2 ticks
        .note_off(0, 67).wait(32)                               // tick 14 and 18; 1 tick
        .ctrl(0, seq::cc_param_select, 30).wait(32);            // tick 15 and 19: loop end
    e.ctrl(0, seq::cc_hold, 127).wait(0)                        // tick 20: hold on
        .note_on(0, 65, 100).wait(32)
        .note_off(0, 65).wait(32 * 6)                           // tick 21: keyed off, held
        .ctrl(0, seq::cc_hold, 0).wait(0)                       // tick 27: hold off releases it
        .ctrl(0, seq::cc_volume, 90).wait(0)
        .ctrl(0, seq::cc_pan, 30).wait(0)
        .note_on(0, 60, 100).wait(0)
        .ctrl(0, seq::cc_vib_depth, 64).wait(0)                 //   vibrato on the channel's notes
        .ctrl(0, seq::cc_vib_rate, 127).wait(64)
        .note_off(0, 60).wait(0)                                // tick 29
        .ext_note(0, kSlideKey, 100, kSlideTag).wait(0)         //   an extended note, slid an
        .raw({0xB0, seq::cc_slide, 15, 120, kSlideTag, kSlideKey}).wait(64)   // octave over 1 s
        .ext_note(0, kSlideKey, 0, kSlideTag).wait(32)          // tick 31: released
        .end();                                                 // tick 32
    return t;
}

// The ticks of the tune that write key bits, with the bits.
std::map<size_t, std::pair<uint32_t, uint32_t>> key_ticks(const psxhost::Recorded<Tick>& ticks) {
    std::map<size_t, std::pair<uint32_t, uint32_t>> keys;
    for (size_t i = 0; i < ticks.size(); ++i)
        if (ticks[i].key_on != 0 || ticks[i].key_off != 0) keys[i] = {ticks[i].key_on, ticks[i].key_off};
    return keys;
}

TEST_F(SeqFlow, ATuneOverRealFrames) {
    register_bank();
    const uint32_t tune = seq::tune_at;
    seq::write_tune(h, tune, flow_tune());
    const uint32_t track = start_tune(tune);
    frames(28);
    // Tick 27: the channel's volume and pan controllers reached; vibrato depth 64 and the
    // rate's phase step 240 / (60 - 58) on the note started before them.
    auto called = [&](size_t i, uint32_t pc) {
        return std::count(ticks[i].calls.begin(), ticks[i].calls.end(), std::make_pair(pc, track));
    };
    EXPECT_EQ(called(27, kVolumeCtrl), 1);
    EXPECT_EQ(called(27, kPanCtrl), 1);
    const uint32_t chan0 = tune + snd_seq_words::channels;
    EXPECT_EQ(h.read8(chan0 + snd_seq_chan_rec::volume), 90u);
    EXPECT_EQ(h.read8(chan0 + snd_seq_chan_rec::pan), 30u);
    const auto [left7, right7] = ticks[27].volumes[7];
    EXPECT_EQ(vreg(7, spu_reg::v_vol_l), left7) << "the registers as the voice's record gives them";
    EXPECT_EQ(vreg(7, spu_reg::v_vol_r), right7);
    EXPECT_EQ(voice16(7, V::mod_on), 1u);
    EXPECT_EQ(voice16(7, V::mod_depth), 64u);
    EXPECT_EQ(voice16(7, V::vib_step) & 0xFFF, 120u);
    frames(2);
    // Tick 29: the extended note's slide, an octave (120 tenths) over 15 / 15 s = 60 ticks.
    EXPECT_EQ(voice16(8, V::bank_chan), 1u);
    EXPECT_EQ(voice16(8, V::slide_on), 1u);
    EXPECT_EQ(voice16(8, V::slide_interval), 120u);
    EXPECT_EQ(voice16(8, V::slide_len), 60u);
    frames(10);

    // The key bits of each tick that has some, by the tick's index.
    for (const Tick& t : ticks) check_tick_order(t);
    const auto keys = key_ticks(ticks);
    // Voice n is bit n: key 60 on voice 1, key 64 on 2 (running status), both off together
    // (the second under running status); key 72 on 3 after the tempo, program and bend
    // changes; the loop's key 67 twice, on voices 4 and 5; the held key 65 on 6, keyed off again
    // by the hold's release; key 60 on 7; the extended note on 8; the tune ends at tick 32.
    using Keys = std::pair<uint32_t, uint32_t>;
    const std::map<size_t, Keys> expected = {
        {0, {1u << 1, 0}},  {2, {1u << 2, 0}},  {5, {0, 1u << 1 | 1u << 2}}, {7, {1u << 3, 0}},
        {10, {0, 1u << 3}}, {12, {1u << 4, 0}}, {14, {0, 1u << 4}},          {16, {1u << 5, 0}},
        {18, {0, 1u << 5}}, {20, {1u << 6, 0}}, {21, {0, 1u << 6}},          {27, {1u << 7, 1u << 6}},
        {29, {1u << 8, 1u << 7}}, {31, {0, 1u << 8}},
    };
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(h.read8(trk(track, T::playing)), 0u) << "ended";
    EXPECT_EQ(h.read32(trk(track, T::read_pos)), T::first_event);

    // Pitch at each key-on: the key against the tone's root, the bend of 96 (a semitone, range
    // 2) from key 72 on, until the extended note resets its channel's bend.
    struct PitchCase {
        size_t tick;
        uint32_t voice, pitch;
    };
    const PitchCase pitches[] = {
        {0, 1, pitch_of(60, 60)},     {2, 2, pitch_of(60, 64)},     {7, 3, pitch_of(48, 72, 96)},
        {12, 4, pitch_of(48, 67, 96)}, {16, 5, pitch_of(48, 67, 96)}, {20, 6, pitch_of(48, 65, 96)},
        {27, 7, pitch_of(48, 60, 96)}, {29, 8, pitch_of(48, kSlideKey)},   // the extended note: bend reset
    };
    for (const PitchCase& c : pitches) {
        EXPECT_EQ(first_written(ticks[c.tick], c.voice, spu_reg::v_rate), static_cast<int64_t>(c.pitch)) << c.tick;
    }
    // The voice update moves the pitch after the note start: voice 7's vibrato and voice 8's
    // slide upward, tick by tick.
    const int64_t start7 = pitch_of(48, 60, 96);
    EXPECT_NE(written(ticks[27], 7, spu_reg::v_rate), start7) << "the vibrato from the start's tick on";
    EXPECT_NE(written(ticks[28], 7, spu_reg::v_rate), start7);
    int64_t last8 = pitch_of(48, kSlideKey);
    for (size_t i = 29; i <= 31; ++i) {
        const int64_t now = written(ticks[i], 8, spu_reg::v_rate);
        EXPECT_GT(now, last8) << "the slide upward at tick " << i;
        last8 = now;
    }
    // The volumes the voices' records give, at their key-on.
    for (const PitchCase& c : pitches) {
        const auto [l, r] = ticks[c.tick].volumes[c.voice];
        EXPECT_EQ(written(ticks[c.tick], c.voice, spu_reg::v_vol_l), static_cast<int64_t>(l)) << c.tick;
        EXPECT_EQ(written(ticks[c.tick], c.voice, spu_reg::v_vol_r), static_cast<int64_t>(r)) << c.tick;
        EXPECT_GT(l, 0u);
    }
    // The parameter events at tick 11: reverb type 3, depth 40 on both sides; the attack of
    // program 1's tone 0 made linear at rate 127 - 27, which the loop's notes take.
    EXPECT_EQ(h.read16(st(S::reverb_type)), 3u);
    EXPECT_EQ(sound->reg(spu_reg::reverb_vol_l), 40u << 8);
    EXPECT_EQ(sound->reg(spu_reg::reverb_vol_r), 40u << 8);
    const uint32_t attack = (seq::Tone{}.adsr1 & 0x00FF) | 100u << 8;
    EXPECT_EQ(h.read16(bank.music_tone(1, 0) + 6), attack);
    EXPECT_EQ(written(ticks[7], 3, spu_reg::v_adsr_lo), seq::Tone{}.adsr1) << "before the edit";
    EXPECT_EQ(written(ticks[12], 4, spu_reg::v_adsr_lo), attack);
    EXPECT_EQ(written(ticks[16], 5, spu_reg::v_adsr_lo), attack);

    // Each voice is freed by the tick's clean-up once its envelope has fallen below 16, the
    // release_frames after its key-off; then it stays free. The held note of tick 20 stays
    // until the tick after the hold's release (tick 27).
    for (size_t i = 20; i < ticks.size(); ++i) EXPECT_EQ(ticks[i].state[6], i <= 27 ? 1u : 0u) << i;
    const std::map<uint32_t, size_t> key_off_tick = {{1, 5}, {2, 5}, {3, 10}, {4, 14}, {5, 18}, {7, 29}, {8, 31}};
    for (const auto& [v, off] : key_off_tick) {
        for (size_t i = off; i < ticks.size(); ++i) {
            const bool gone = ticks[i].frame >= ticks[off].frame + sound->release_frames;
            EXPECT_EQ(ticks[i].state[v], gone ? 0u : 1u) << "voice " << v << " tick " << i;
        }
    }
}

// At 50 ticks a second the same events, with the same key bits, fall on other ticks: the
// step is 19.2 units a tick at 120 beats a minute and 38.4 at 240, each wait rounded to the
// nearest tick with the remainder carried to the next (across the tempo change too: the
// carry of the old step is taken against the new one), and the loop jump drops the wait
// after the loop end. By the conversion: ticks 0, 2, 4, 6 (the tempo), 8, 10, 11, 13, 15 (the
// loop end in the same tick), 16, 17, 22, 24, 25.
TEST_F(SeqFlow, TheTuneAt50TicksASecond) {
    h.call(rg_snd_tick_rate, {1});
    ASSERT_EQ(h.read16(st(S::tick_rate)), 50u);
    register_bank();
    seq::write_tune(h, seq::tune_at, flow_tune());
    const uint32_t track = start_tune(seq::tune_at);
    frames(30);
    for (const Tick& t : ticks) check_tick_order(t);
    using Keys = std::pair<uint32_t, uint32_t>;
    const std::map<size_t, Keys> expected = {
        {0, {1u << 1, 0}},  {2, {1u << 2, 0}},  {4, {0, 1u << 1 | 1u << 2}}, {6, {1u << 3, 0}},
        {8, {0, 1u << 3}},  {10, {1u << 4, 0}}, {11, {0, 1u << 4}},          {13, {1u << 5, 0}},
        {15, {0, 1u << 5}}, {16, {1u << 6, 0}}, {17, {0, 1u << 6}},          {22, {1u << 7, 1u << 6}},
        {24, {1u << 8, 1u << 7}}, {25, {0, 1u << 8}},
    };
    EXPECT_EQ(key_ticks(ticks), expected);
    EXPECT_EQ(h.read8(trk(track, T::playing)), 0u) << "ended";
}

// An effect's events (tempo 60, 480 a beat: 8 units a tick): one extended note of key
// `key` (effect program 0 by its tag), released after `ticks`, then the end; or looped by the
// loop marker (count 0: endless).
std::vector<uint8_t> effect_note(uint8_t key, uint32_t ticks) {
    return seq::Events().ext_note(0, key, 100, 0).wait(8 * ticks).ext_note(0, key, 0, 0).wait(0).end().bytes;
}
std::vector<uint8_t> effect_loop(uint8_t count) {
    return seq::Events().ext_note(0, 60, 100, 0).wait(8).ext_note(0, 60, 0, 0).wait(8).loop(0, 0, count).wait(8)
        .end().bytes;
}

// Effects beside a tune: the plain start and its track freed once its voice is; the start
// with levels and forced reverb; two notes of one exclusive group on one voice; a priority
// steal at the voice limit and a note refused there; the loop markers; the effect stop; the
// tune paused and resumed, ramped and stopped.
TEST_F(SeqFlow, EffectsBesideATune) {
    register_bank({{effect_note(60, 2), effect_note(61, 10), effect_note(62, 50), effect_note(60, 50),
                    effect_loop(0), effect_loop(1)}});
    seq::TuneContents tune;
    tune.events.note_on(0, 48, 100).wait(16 * 200).note_off(0, 48).wait(16).end();
    seq::write_tune(h, seq::tune_at, tune);
    const uint32_t music = start_tune(seq::tune_at);
    frames(1);
    ASSERT_EQ(ticks[0].key_on, 1u << 1) << "the tune's note on voice 1";
    const uint32_t id = static_cast<uint32_t>(bank_id);
    auto voice_of = [&](uint32_t track) {
        for (uint32_t v = 0; v < snd_voice_count; ++v)
            if (voice16(v, V::state) == 1 && voice16(v, V::track) == track && voice16(v, V::bank_chan) == 1) return v;
        return 255u;
    };

    // ---- the plain start: keyed on in the next tick, off 2 ticks later; the voice goes as
    // its envelope falls, the ended track in the tick after ----
    const uint32_t plain = h.call(rg_snd_fx_start, {id, 0, 0});
    ASSERT_LT(plain, snd_track_count);
    EXPECT_NE(plain, music);
    frames(1);
    const uint32_t pv = voice_of(plain);
    ASSERT_LT(pv, snd_voice_count);
    EXPECT_EQ(ticks.back().key_on, 1u << pv);
    EXPECT_EQ(voice16(pv, V::mode), 4u);
    EXPECT_EQ(written(ticks.back(), pv, spu_reg::v_rate), static_cast<int64_t>(pitch_of(60, 60)));
    frames(2);
    EXPECT_EQ(ticks.back().key_off, 1u << pv);
    EXPECT_EQ(h.read8(trk(plain, T::ended)), 1u);
    const size_t off_tick = ticks.size() - 1;
    frames(static_cast<int>(sound->release_frames) + 1);
    for (size_t i = off_tick; i < ticks.size(); ++i) {
        const bool gone = ticks[i].frame >= ticks[off_tick].frame + sound->release_frames;
        EXPECT_EQ(ticks[i].state[pv], gone ? 0u : 1u) << i;
    }
    EXPECT_EQ(h.read8(trk(plain, T::fx_active)), 0u) << "freed the tick after its voice";

    // ---- with levels and forced reverb: the factors on the track, the voice's reverb bit ----
    const uint32_t staged = h.call(rg_snd_fx_start_levels, {id | 0x80, 0, 3, 2048, 1024, 4096});
    ASSERT_LT(staged, snd_track_count);
    EXPECT_EQ(h.read8(trk(staged, T::fx_params)), 1u);
    EXPECT_EQ(h.read8(trk(staged, T::fx_reverb)), 1u);
    EXPECT_EQ(h.read8(st(S::fx_staged)), 0u);
    frames(1);
    const uint32_t sv = voice_of(staged);
    ASSERT_LT(sv, snd_voice_count);
    const uint32_t reverb = sound->reg(spu_reg::reverb_on_lo) | sound->reg(spu_reg::reverb_on_hi) << 16;
    EXPECT_EQ(reverb, 1u << sv);
    EXPECT_EQ(written(ticks.back(), sv, spu_reg::v_rate), static_cast<int64_t>(pitch_of(60, 60)));

    // ---- an exclusive group: the second note takes the first one's voice ----
    const uint32_t g1 = h.call(rg_snd_fx_start, {id, 0, 1});
    frames(1);
    const uint32_t gv = voice_of(g1);
    ASSERT_LT(gv, snd_voice_count);
    const uint32_t g2 = h.call(rg_snd_fx_start, {id, 0, 1});
    frames(1);
    EXPECT_EQ(voice16(gv, V::track), g2);
    EXPECT_EQ(ticks.back().key_on, 1u << gv);
    frames(12);
    EXPECT_EQ(h.read8(trk(g1, T::fx_active)), 0u);

    // ---- the voice limit at 2 extended voices: the staged one (priority 5) and a long one of
    // priority 9 hold them; a note of priority 5 steals the older, one of priority 1 none ----
    ASSERT_EQ(h.call(rg_snd_set_voice_limit, {2}), 0u);
    const uint32_t high = h.call(rg_snd_fx_start, {id, 0, 2});
    frames(1);
    const uint32_t hv = voice_of(high);
    ASSERT_LT(hv, snd_voice_count);
    EXPECT_EQ(h.read8(st(S::alloc_count)), 2u);
    const uint32_t thief = h.call(rg_snd_fx_start, {id, 0, 0});
    frames(1);
    EXPECT_EQ(voice16(sv, V::track), thief) << "the staged effect's voice stolen";
    EXPECT_EQ(ticks.back().key_on, 1u << sv);
    const uint32_t low = h.call(rg_snd_fx_start, {id, 0, 1});
    frames(1);
    EXPECT_EQ(voice_of(low), 255u) << "every extended voice outranks it";
    EXPECT_EQ(ticks.back().key_on, 0u);
    EXPECT_EQ(voice16(hv, V::track), high);
    h.call(rg_snd_fx_stop_all, {1});
    ASSERT_EQ(h.call(rg_snd_set_voice_limit, {8}), 0u);
    frames(static_cast<int>(sound->release_frames) + 2);

    // ---- the loop markers: endless until stopped, counted twice through ----
    const uint32_t endless = h.call(rg_snd_fx_start, {id, 0, 4});
    const uint32_t counted = h.call(rg_snd_fx_start, {id, 0, 5});
    const size_t loops_from = ticks.size();
    frames(12);
    // Both key on every 3 ticks: the counted one twice, then it ends and is freed; the endless
    // one goes on.
    std::vector<int> keyed;
    for (size_t i = loops_from; i < ticks.size(); ++i)
        if (ticks[i].key_on != 0) keyed.push_back(__builtin_popcount(ticks[i].key_on));
    EXPECT_EQ(keyed, (std::vector<int>{2, 2, 1, 1}));
    EXPECT_EQ(h.read8(trk(counted, T::fx_active)), 0u);
    EXPECT_EQ(h.read8(trk(endless, T::ended)), 0u);
    EXPECT_EQ(h.read8(trk(endless, T::one_shot)), 1u) << "still playing";
    h.call(rg_snd_fx_stop, {endless});
    EXPECT_EQ(h.read8(trk(endless, T::fx_active)), 0u);

    // ---- the tune: paused (its notes kept) and resumed, ramped to 20, stopped ----
    h.call(rg_snd_track_stop, {music, 3});
    EXPECT_EQ(h.read8(trk(music, T::paused)), 1u);
    EXPECT_EQ(h.read8(trk(music, T::playing)), 0u);
    const uint32_t delta = h.read32(trk(music, T::delta));
    frames(3);
    EXPECT_EQ(h.read32(trk(music, T::delta)), delta) << "a paused tune does not count down";
    h.call(rg_snd_track_stop, {music, 3});
    EXPECT_EQ(h.read8(trk(music, T::playing)), 1u);
    frames(1);
    EXPECT_EQ(h.read32(trk(music, T::delta)), delta - 1);
    EXPECT_EQ(h.call(rg_snd_track_ramp, {music, 4, 20}), 127u);
    frames(6);
    EXPECT_EQ(h.read8(seq::tune_at + snd_seq_hdr::volume), 20u);
    h.call(rg_snd_track_stop, {music, 0});
    EXPECT_EQ(h.read8(trk(music, T::playing)), 0u);
    frames(1);
    EXPECT_EQ(ticks.back().key_on, 0u);
}

}  // namespace
