// The region program's sound over real frames, as main and its vertical-blank callback drive
// it: the interrupt service started; main's sound set-up in its order (the output option, the
// driver start with the chip zeroed, its 16-byte upload ended by the channel-4 interrupt
// through the DMA dispatcher and the kernel event opened and enabled; the settings and reverb
// type 4; the effect bank, then the music bank, each upload awaited, sound RAM holding the
// sample file; voice limit, bank volume); music reset and tune 0. Then frames whose
// vertical-blank routine runs the music fade step and the sequencer tick: sounds by number
// with and without levels, the timed events starting sound 14 on calls 1, 61 and 121 and
// swaying its volumes, a 60-frame fade, tune 1 replacing tune 0, a track ramp and a master
// fade stepped by the ticks; then the timed sounds and all effects stopped, both banks
// released and the driver stopped. Every interrupt is a kernel exception.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "guest/region/player.h"
#include "guest/region/render.h"
#include "guest/region/screen.h"
#include "guest/region/sound.h"
#include "guest/region/sound_files.h"
#include "guest/region/sound_services.h"
#include "guest/region/time.h"
#include "sound_fixture.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;
namespace img = region_image;

constexpr uint32_t kFrame = 200000;                 // cycles per vertical blank
constexpr uint32_t kOptions = 0x00010003;           // stereo
// The vertical-blank routine (main's callback): the music fade step, then the sequencer tick
// while the sequencer runs; two resume points and a 16-byte frame holding the caller's ra.
constexpr uint32_t kVblank = 0x801F0000, kVblankTick = 0x801F0010, kVblankEnd = 0x801F0020;

// The sound data file (gv_seq_file): word offsets of the effect bank's header, the music
// bank's header, tune 0 and tune 1. The sample file: word offsets of the two banks' samples.
constexpr uint32_t kSeqFile = 0x80180000;
constexpr uint32_t kFxHdr = 0x40, kMusicHdr = 0x400, kTune0 = 0x800, kTune1 = 0xC00;
constexpr uint32_t kSampleFile = 0x80184000;
constexpr uint32_t kFxSamples = 0x10, kFxSampleBytes = 0x400, kMusicSampleBytes = 0x600;
constexpr uint32_t kMusicSamples = kFxSamples + kFxSampleBytes;
constexpr uint32_t kFxSpu = snd_fx_bank_spu_addr, kMusicSpu = kFxSpu + kFxSampleBytes;
// In the effect bank's header: the effect index (programs 0..23, every one the same four
// tones), its tone list and the tones' event data (8 bytes each); the velocity and channel
// tables.
constexpr uint32_t kFxIndex = 0x100, kFxTones = 0x140, kFxVelocity = 0x160, kFxChanTable = 0x200,
                   kFxEvents = 0x380;

constexpr uint8_t sample_byte(uint32_t bank, uint32_t i) { return static_cast<uint8_t>(0x40 * bank + i * 7); }

class SoundFlow : public SoundHost {
protected:
    bool sequencer_on = false;                      // main's frame flag bit 1
    std::vector<uint32_t> timed_calls_at_start;     // timed-event call numbers that started sound 14
    uint32_t timed_call_count = 0;
    uint64_t start_seq = 0;                          // where main's driver start began
    uint32_t bank_volume_127 = 0, bank_volume_fx = 0;  // the two bank-volume results
    uint32_t control_after_start = 0;

    void SetUp() override {
        SoundHost::SetUp();
        h.set_cycles_per_vblank(kFrame);
        h.log_writes(false);
        write_files();
        h.write32(gv_options, kOptions);
        // The vertical-blank routine, installed as main installs its callback.
        h.stand_in(kVblank, [this](Host& host) {
            const uint32_t sp = host.reg(reg::sp) - 16;
            host.set_reg(reg::sp, sp);
            host.write32(sp, host.reg(reg::ra));
            host.set_reg(reg::ra, kVblankTick);
            host.jump(rg_music_fade_step);
        }, "vblank_routine");
        h.stand_in(kVblankTick, [this](Host& host) {
            if (!sequencer_on) {
                host.jump(kVblankEnd);
                return;
            }
            host.set_reg(reg::ra, kVblankEnd);
            host.jump(rg_seq_tick);
        }, "vblank_routine_tick");
        h.stand_in(kVblankEnd, [](Host& host) {
            const uint32_t sp = host.reg(reg::sp);
            host.set_reg(reg::sp, sp + 16);
            host.jump(host.read32(sp));
        }, "vblank_routine_end");
        h.call(rg_set_vsync4_front, {kVblank});
    }

    // The synthetic sound files in guest RAM, as main's loads leave them.
    void write_files() {
        for (uint32_t i = 0; i < 4; ++i) h.write32(kSeqFile + 4 * i, std::vector<uint32_t>{kFxHdr, kMusicHdr, kTune0, kTune1}[i]);
        bank_header(kSeqFile + kFxHdr, kFxSampleBytes);
        const uint32_t fx = kSeqFile + kFxHdr;
        h.write32(fx + snd_bank_hdr::velocity_table, kFxVelocity);
        h.write32(fx + snd_bank_hdr::effect_index, kFxIndex);
        h.write32(fx + snd_bank_hdr::chan_table, kFxChanTable);
        h.write16(fx + kFxIndex, 23);                                  // programs 0..23
        for (uint32_t p = 0; p < 24; ++p) h.write16(fx + kFxIndex + 2 + 2 * p, kFxTones - kFxIndex);
        h.write16(fx + kFxTones, 3);                                    // tones 0..3
        // Each tone's events (offsets from the index): a tempo event, then a wait longer than the test.
        const uint8_t events[] = {0xFF, 0x51, 60, 0, 0xFF, 0xFF, 0x7F};   // 2^21 - 1 units
        for (uint32_t t = 0; t < 4; ++t) {
            h.write16(fx + kFxTones + 2 + 2 * t, kFxEvents - kFxIndex + 8 * t);
            for (uint32_t i = 0; i < sizeof events; ++i) h.write8(fx + kFxEvents + 8 * t + i, events[i]);
        }
        for (uint32_t n = 0; n < 24; ++n) h.write8(fx + kFxChanTable + 16 * n + snd_seq_chan_rec::volume, 100);
        bank_header(kSeqFile + kMusicHdr, kMusicSampleBytes);
        h.write32(kSeqFile + kMusicHdr + snd_bank_hdr::music_block, 0x40);
        sequence(kSeqFile + kTune0, 100);
        sequence(kSeqFile + kTune1, 90);
        h.write32(kSampleFile, kFxSamples);
        h.write32(kSampleFile + 4, kMusicSamples);
        for (uint32_t i = 0; i < kFxSampleBytes; ++i) h.write8(kSampleFile + kFxSamples + i, sample_byte(0, i));
        for (uint32_t i = 0; i < kMusicSampleBytes; ++i) h.write8(kSampleFile + kMusicSamples + i, sample_byte(1, i));
    }
    void bank_header(uint32_t at, uint32_t samples) {
        h.write32(at + snd_bank_hdr::sample_size, samples);
        h.write32(at + snd_bank_hdr::magic, snd_bank_magic);
        h.write32(at + snd_bank_hdr::music_block, snd_no_block);
    }
    void sequence(uint32_t at, uint32_t volume) {
        h.write8(at + snd_seq_hdr::volume, volume);
        h.write16(at + snd_seq_hdr::resolution, 480);
        h.write16(at + snd_seq_hdr::tempo, 120);
        h.write32(at + snd_seq_hdr::magic, snd_seq_magic);
        for (uint32_t n = 0; n < snd_channel_count; ++n) {
            const uint32_t c = at + snd_seq_hdr::channels + snd_seq_chan_rec::size * n;
            h.write8(c + snd_seq_chan_rec::program, n);
            h.write8(c + snd_seq_chan_rec::volume, 64 + n);
        }
        // The events: a tempo event, then a wait longer than the test (2^21 - 1 units).
        const uint8_t events[] = {0xFF, 0x51, 120, 0, 0xFF, 0xFF, 0x7F};
        for (uint32_t i = 0; i < sizeof events; ++i) h.write8(at + snd_seq_hdr::events + i, events[i]);
    }

    uint32_t trk(uint32_t t, int16_t field) const {
        return gv_snd_tracks + snd_track_rec::size * t + static_cast<uint32_t>(field);
    }
    static int32_t s16(uint32_t v) { return static_cast<int16_t>(v); }
    int32_t music_track() { return s16(h.read16(gv_music_track)); }

    // One frame of main: the frame count, the timed events when running, the frame wait.
    void frame(bool timed_events) {
        h.write16(gv_frame_count, static_cast<uint16_t>(h.read16(gv_frame_count) + 1));
        if (timed_events) {
            const size_t before = h.calls_to(rg_sound_play_levels).size();
            ++timed_call_count;
            h.call(rg_timed_events);
            if (h.calls_to(rg_sound_play_levels).size() > before) timed_calls_at_start.push_back(timed_call_count);
        }
        const uint64_t vblanks = h.vblanks();
        h.start(rg_frame_sync, {0});
        h.set_reg(reg::gp, region_gp);
        h.run();
        ASSERT_EQ(h.vblanks(), vblanks + 1);
    }
    void frames(int n, bool timed_events) {
        for (int i = 0; i < n; ++i) frame(timed_events);
    }

    // Calls of `pc` made from the resume point `ra`, from the given sequence number on.
    psxhost::Recorded<CallRecord> calls_from(uint32_t pc, uint32_t ra, uint64_t since = 0) {
        psxhost::Recorded<CallRecord> v{psxhost::selection_name(psxhost::selection_name("calls to", pc) + " from", ra)};
        for (const CallRecord& c : h.calls_to(pc))
            if (c.ra == ra && c.seq >= since) v.push_back(c);
        return v;
    }
    uint64_t now_seq() {
        const auto& all = h.calls();
        return all.empty() ? 0 : all.back().seq + 1;
    }

    // Main's sound set-up, steps in its order.
    void set_up_program_sound() {
        h.call(rg_sound_apply_output);
        start_seq = now_seq();
        h.call(rg_snd_start);
        control_after_start = sound->reg(spu_reg::control);
        h.call(rg_snd_tick_rate, {0});
        h.call(rg_snd_set_mono, {0});
        h.call(rg_snd_master_volume, {127, 127});
        bank_volume_127 = h.call(rg_snd_bank_volume, {127, 127});
        h.call(rg_snd_reverb_type, {4});
        h.call(rg_snd_reverb_depth, {0, 0});
        h.call(rg_snd_reverb_delay, {0});
        h.call(rg_snd_reverb_feedback, {0});
        h.write32(gv_seq_file, kSeqFile);
        register_bank(gv_se_bank, 0, kFxSpu);
        register_bank(gv_music_bank, 1, kMusicSpu);
        h.call(rg_snd_set_voice_limit, {16});
        bank_volume_fx = h.call(rg_snd_bank_volume, {static_cast<uint32_t>(s16(h.read16(gv_se_bank))), 127});
        h.call(rg_sound_apply_output);
        sequencer_on = true;
        h.call(rg_music_reset);
        h.call(rg_snd_reverb_depth, {20, 20});
    }
    // Bank n of the two files registered until the registry accepts it (as main retries),
    // then its upload awaited through the busy query.
    void register_bank(uint32_t id_word, uint32_t n, uint32_t spu) {
        const uint32_t seq_file = h.read32(gv_seq_file);
        for (int tries = 0; tries < 4; ++tries) {
            const uint32_t id = h.call(rg_snd_bank_register, {kSampleFile + h.read32(kSampleFile + 4 * n),
                                                              seq_file + h.read32(seq_file + 4 * n), spu});
            h.write16(id_word, static_cast<uint16_t>(id));
            if (s16(id) >= 0) break;
        }
        ASSERT_GE(s16(h.read16(id_word)), 0);
        int polls = 0;
        while (h.call(rg_snd_bank_busy) != 0) ASSERT_LT(++polls, 100000);
        EXPECT_GT(polls, 0) << "the upload runs until channel 4 ends it";
    }
};

TEST_F(SoundFlow, MainsSoundSetUpFramesAndShutDown) {
    // ---- set-up ----
    set_up_program_sound();
    EXPECT_FALSE(h.critical());
    // The output option before the start and after the banks: stereo, so mono 0 both times.
    const auto mono = h.calls_to(rg_snd_set_mono);
    ASSERT_EQ(mono.size(), 2u);
    for (const CallRecord& c : mono) EXPECT_EQ(c.arg(0), 0u);
    EXPECT_LT(mono[0].seq, start_seq);
    EXPECT_GT(mono[1].seq, h.calls_to(rg_snd_xfer_done).back().seq);
    // The start: the chip zeroed first, the 16-byte block uploaded and ended by channel 4's
    // interrupt through the dispatcher, the event opened and enabled, control 0xC040.
    for (uint32_t i = 0; i < 256; ++i) {
        ASSERT_EQ(sound->writes[i].offset, 2 * i);
        ASSERT_EQ(sound->writes[i].value, 0u);
    }
    ASSERT_EQ(sound_dma->runs.size(), 3u) << "the block, the effect bank, the music bank";
    for (const SoundDmaRun& r : sound_dma->runs) EXPECT_TRUE(r.ended);
    EXPECT_EQ(sound_dma->runs[0].sound_address, 0x1010u);
    EXPECT_EQ(sound_dma->runs[0].bcr, 0x00010010u) << "one block of 16 words";
    EXPECT_EQ(h.calls_to(rg_snd_xfer_done).size(), 3u);
    EXPECT_EQ(h.calls_to(rg_dma_callback).size(), 3u) << "each end through the dispatcher's DMA service";
    ASSERT_EQ(kernel->events.size(), 1u);
    EXPECT_TRUE(kernel->events[0].enabled);
    EXPECT_EQ(kernel->events[0].cls, snd_event_class);
    EXPECT_EQ(control_after_start, 0xC040u);
    // The settings: tick rate 60, master volume 127 / 127, the bank volume of id 127 refused,
    // reverb type 4 in the state block.
    EXPECT_EQ(h.read16(st(snd_state_rec::tick_rate)), 60u);
    EXPECT_EQ(bank_volume_127, 0xFFFFFFFFu);
    EXPECT_EQ(h.read16(st(snd_state_rec::reverb_type)), 4u);
    EXPECT_EQ(sound->reg(spu_reg::control), 0xC0C0u) << "reverb on";
    // The banks: the effect bank first, then the music bank, each after the other's upload;
    // sound RAM holds the sample file's two blocks at 0x1010 and right after.
    EXPECT_EQ(s16(h.read16(gv_se_bank)), 0);
    EXPECT_EQ(s16(h.read16(gv_music_bank)), 1);
    EXPECT_EQ(sound_dma->runs[1].sound_address, kFxSpu);
    EXPECT_EQ(sound_dma->runs[2].sound_address, kMusicSpu);
    EXPECT_LT(sound_dma->runs[1].end, sound_dma->runs[2].start);
    for (uint32_t i = 0; i < kFxSampleBytes; ++i) ASSERT_EQ(sound->ram[kFxSpu + i], sample_byte(0, i)) << i;
    for (uint32_t i = 0; i < kMusicSampleBytes; ++i) ASSERT_EQ(sound->ram[kMusicSpu + i], sample_byte(1, i)) << i;
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(sound->ram[0x1010 + i], sample_byte(0, i)) << "the block overwritten";
    EXPECT_EQ(h.read8(st(snd_state_rec::voice_limit)), 16u);
    EXPECT_NE(bank_volume_fx, 0xFFFFFFFFu) << "the effect bank's table volume";
    EXPECT_EQ(music_track(), -1);
    EXPECT_EQ(s16(h.read16(gv_tune)), -1);

    // ---- tune 0 and the first frames ----
    h.write16(gv_scene_flags, 0);
    h.call(rg_event_slots_reset);
    h.call(rg_music_play, {0});
    const int32_t track0 = music_track();
    ASSERT_GE(track0, 0);
    EXPECT_EQ(h.read8(trk(track0, snd_track_rec::playing)), 1u);
    EXPECT_EQ(h.read8(kSeqFile + kTune0 + snd_seq_hdr::volume), 56u) << "0x1C00 >> 7";
    frames(2, true);
    EXPECT_EQ(ticks_entered(), 2);
    EXPECT_EQ(std::count(h.entries().begin(), h.entries().end(), rg_music_fade_step), 2);

    // Sounds by number: the table's program and tone on the effect bank, with and without
    // levels (sound 23 plays nothing).
    const int32_t sound3 = s16(h.call(rg_sound_play, {3}));
    ASSERT_GE(sound3, 0);
    EXPECT_EQ(h.read8(trk(sound3, snd_track_rec::fx_active)), 1u);
    EXPECT_EQ(h.read8(trk(sound3, snd_track_rec::fx_program)), 3u);
    EXPECT_EQ(h.read8(trk(sound3, snd_track_rec::fx_tone)), 3u);
    EXPECT_EQ(h.read8(trk(sound3, snd_track_rec::fx_params)), 0u);
    const int32_t sound5 = s16(h.call(rg_sound_play_levels, {5, 2048, 1024, 4096}));
    ASSERT_GE(sound5, 0);
    EXPECT_NE(sound5, sound3);
    EXPECT_EQ(h.read8(trk(sound5, snd_track_rec::fx_params)), 1u);
    EXPECT_EQ(h.read16(trk(sound5, snd_track_rec::vol_factor_l)), 2048u);
    EXPECT_EQ(h.read16(trk(sound5, snd_track_rec::vol_factor_r)), 1024u);
    EXPECT_EQ(h.read16(trk(sound5, snd_track_rec::pitch_factor)), 4096u);
    EXPECT_EQ(h.call(rg_sound_play, {23}), 0xFFFFFFFFu);

    // ---- the 60-frame fade: 56 volume calls, 55 down to 0, from the fade step ----
    const uint64_t fade_from = now_seq();
    h.call(rg_music_fade, {60});
    frames(61, true);
    psxhost::Recorded<uint32_t> fade_levels{"the fade's music levels"};
    for (const CallRecord& c : h.calls_to(rg_snd_track_volume))
        if (c.seq >= fade_from) {
            EXPECT_EQ(c.arg(0), static_cast<uint32_t>(track0));
            fade_levels.push_back(c.arg(1));
        }
    ASSERT_EQ(fade_levels.size(), 56u);
    for (uint32_t i = 0; i < 56; ++i) EXPECT_EQ(fade_levels[i], 55 - i);
    EXPECT_EQ(h.read16(gv_music_vol), 0u);
    EXPECT_EQ(h.read16(gv_music_fade), 0u);
    EXPECT_EQ(h.read8(kSeqFile + kTune0 + snd_seq_hdr::volume), 0u);
    EXPECT_EQ(h.read8(trk(track0, snd_track_rec::playing)), 1u) << "a faded tune keeps running";

    // ---- tune 1 replacing tune 0: stopped, closed, opened, started at 56 ----
    const uint64_t tune1_from = now_seq();
    h.call(rg_music_play, {1});
    const int32_t track1 = music_track();
    ASSERT_GE(track1, 0);
    EXPECT_EQ(s16(h.read16(gv_tune)), 1);
    std::vector<uint32_t> order;
    for (const CallRecord& c : h.calls())
        if (c.seq >= tune1_from &&
            (c.pc == rg_snd_track_stop || c.pc == rg_snd_track_close || c.pc == rg_snd_seq_open ||
             c.pc == rg_snd_track_start || c.pc == rg_snd_track_volume))
            order.push_back(c.pc);
    EXPECT_EQ(order, (std::vector<uint32_t>{rg_snd_track_stop, rg_snd_track_close, rg_snd_seq_open,
                                            rg_snd_track_start, rg_snd_track_volume}));
    EXPECT_EQ(h.read8(trk(track1, snd_track_rec::in_use)), 1u);
    EXPECT_EQ(h.read8(trk(track1, snd_track_rec::playing)), 1u);
    EXPECT_EQ(h.read32(trk(track1, snd_track_rec::seq_data)), kSeqFile + kTune1);
    if (track1 != track0) {
        EXPECT_EQ(h.read8(trk(track0, snd_track_rec::in_use)), 0u);
    }
    EXPECT_EQ(h.read8(kSeqFile + kTune1 + snd_seq_hdr::volume), 56u);

    // ---- a track ramp to 20 over 4 steps and a master fade-out over 4 ticks ----
    sound->main_volume_now = {0x3F80, 0x3F80};     // 127 << 7: the fade-out starts from 63
    const uint64_t ramp_from = now_seq();
    EXPECT_EQ(h.call(rg_snd_track_ramp, {static_cast<uint32_t>(track1), 4, 20}), 56u);
    EXPECT_EQ(h.call(rg_snd_fade_out, {4}), 0u);
    frames(6, true);
    std::vector<uint32_t> ramp_levels;
    for (const CallRecord& c : calls_from(rg_snd_track_volume, 0x80126728, ramp_from)) {
        EXPECT_EQ(c.arg(0), static_cast<uint32_t>(track1));
        ramp_levels.push_back(c.arg(1));
    }
    EXPECT_EQ(ramp_levels, (std::vector<uint32_t>{56, 47, 38, 29, 20}));
    EXPECT_EQ(h.read8(kSeqFile + kTune1 + snd_seq_hdr::volume), 20u);
    EXPECT_EQ(h.read8(trk(track1, snd_track_rec::ramp_on)), 0u) << "ended in the tick after the last step";
    EXPECT_EQ(h.read8(trk(track1, snd_track_rec::playing)), 1u) << "a non-zero target does not stop";
    std::vector<std::pair<uint32_t, uint32_t>> master;
    for (const CallRecord& c : calls_from(rg_snd_master_volume, 0x80126ADC, ramp_from))
        master.push_back({c.arg(0), c.arg(1)});
    EXPECT_EQ(master, (std::vector<std::pair<uint32_t, uint32_t>>{{63, 63}, {47, 47}, {31, 31}, {15, 15}}));
    EXPECT_EQ(h.read8(st(snd_state_rec::fade_out)), 0u);
    EXPECT_EQ(h.read8(gv_snd_fade_step), 0u);

    // ---- the timed events up to their 121st call ----
    frames(static_cast<int>(121 - timed_call_count), true);
    EXPECT_EQ(timed_call_count, 121u);
    EXPECT_EQ(timed_calls_at_start, (std::vector<uint32_t>{1, 61, 121}));
    std::vector<int32_t> slots;
    for (uint32_t i = 0; i < event_slot_count; ++i) slots.push_back(s16(h.read16(gv_event_slots + 2 * i)));
    for (const CallRecord& c : h.calls_to(rg_sound_play_levels)) {
        if (c.arg(0) != event_sound) continue;
        EXPECT_EQ(c.arg(1), 0u);
        EXPECT_EQ(c.arg(2), 0u);
        EXPECT_GE(c.arg(3), 3968u);
        EXPECT_LE(c.arg(3), 3968u + 255u);
    }
    for (int32_t s : slots) {
        ASSERT_GE(s, 0);
        EXPECT_EQ(h.read8(trk(s, snd_track_rec::fx_active)), 1u);
        EXPECT_EQ(h.read8(trk(s, snd_track_rec::fx_program)), event_sound);
    }
    // Slot 0's volumes sway from 512 upward with the level, set on its effect's track.
    std::vector<uint32_t> left0;
    for (const CallRecord& c : h.calls_to(rg_snd_fx_set_volume))
        if (s16(c.arg(0)) == slots[0]) left0.push_back(c.arg(1));
    ASSERT_EQ(left0.size(), 120u) << "every call after its start";
    uint32_t lo = 0xFFFF, hi = 0;
    for (uint32_t v : left0) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_GE(lo, event_volume_floor);
    EXPECT_GT(hi, lo + 64);
    EXPECT_EQ(h.read8(trk(slots[0], snd_track_rec::vol_dirty)), 1u);

    // ---- shut-down: the timed sounds cut, the music stopped, all effects stopped, both banks
    // released, the driver stopped ----
    h.call(rg_event_slots_stop);
    std::vector<uint32_t> cut;
    for (const CallRecord& c : h.calls_to(rg_snd_fx_stop)) cut.push_back(c.arg(0) & 0xFFFF);
    EXPECT_EQ(cut, (std::vector<uint32_t>{0x8000u | slots[0], 0x8000u | slots[1], 0x8000u | slots[2]}));
    for (int32_t s : slots) {
        EXPECT_EQ(h.read8(trk(s, snd_track_rec::fx_active)), 0u);
    }
    h.call(rg_music_play, {0xFFFFFFFF});
    EXPECT_EQ(music_track(), -1);
    EXPECT_EQ(h.read8(trk(track1, snd_track_rec::in_use)), 0u);
    frames(2, false);
    h.call(rg_snd_fx_stop_all, {1});
    for (uint32_t t = 0; t < snd_track_count; ++t) EXPECT_EQ(h.read8(trk(t, snd_track_rec::fx_active)), 0u) << t;
    EXPECT_EQ(h.call(rg_snd_bank_release, {h.read16(gv_se_bank)}), 0u);
    EXPECT_EQ(h.call(rg_snd_bank_release, {h.read16(gv_music_bank)}), 0u);
    h.call(rg_snd_stop);
    EXPECT_EQ(sound->reg(spu_reg::control), 0u);
    EXPECT_EQ(sound->reg(spu_reg::main_vol_l), 0u);
    EXPECT_TRUE(kernel->events[0].closed);
    EXPECT_FALSE(h.critical());
    EXPECT_FALSE(h.in_exception());
    EXPECT_TRUE(print_calls().empty()) << kernel->console;
}

}  // namespace
