// The controllers reached through the tick's case table: one tick of a tune whose events
// follow one another with delta 0 opens a parameter, numbers it, sets it (an envelope edit),
// bends the channel, sets its vibrato depth and rate and its hold, and ends.
#include <gtest/gtest.h>

#include "seq_fixture.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;
using seq::trk;
namespace T = snd_track_rec;
namespace C = snd_seq_chan_rec;

constexpr uint32_t kBankId = 1, kTrack = 2;
constexpr uint8_t kChan = 6;

class SeqControllerDispatch : public SeqHost {};

TEST_F(SeqControllerDispatch, OneTickRunsTheControllersInDataOrder) {
    seq::BankContents contents;
    contents.music = {seq::Program{}};
    const seq::Bank bank = seq::write_bank(h, seq::bank_at, contents);
    seq::register_bank(h, kBankId, bank.hdr);
    seq::TuneContents tune;
    tune.chans[kChan].program = 0;
    tune.events.ctrl(kChan, seq::cc_param_select, 16).wait(0)
        .ctrl(kChan, seq::cc_param_number, 3).wait(0)       // the decay in the test's case table
        .ctrl(kChan, seq::cc_param_value, 127).wait(0)
        .bend(kChan, 100).wait(0)
        .ctrl(kChan, seq::cc_vib_depth, 40).wait(0)
        .ctrl(kChan, seq::cc_vib_rate, 64).wait(0)
        .ctrl(kChan, seq::cc_hold, 127).wait(0)
        .end();
    const uint32_t seq_at = seq::tune_at;
    seq::write_tune(h, seq_at, tune);
    seq::open_music_track(h, kTrack, seq_at, kBankId);
    h.write32(gv_seq_param_cases + 4 * 3, 0x801256A4);      // parameter 3: the decay
    h.write16(bank.music_tone(0, 0) + 6, 0xFFFF);
    h.call(rg_seq_tick);
    const uint32_t chan = seq_at + snd_seq_hdr::channels + C::size * kChan;
    EXPECT_EQ(h.read8(trk(kTrack, T::param_mode)), 1u);
    EXPECT_EQ(h.read8(trk(kTrack, T::param_sel)), 3u);
    EXPECT_EQ(h.read16(bank.music_tone(0, 0) + 6), 0xFF0Fu) << "decay 127 - 127";
    EXPECT_EQ(h.read8(chan + C::bend), 100u);
    EXPECT_EQ(h.read8(chan + C::modulation), 40u);
    EXPECT_EQ(h.read8(chan + C::vib_rate), 7u);
    EXPECT_EQ(h.read8(chan + C::hold), 127u);
    EXPECT_EQ(h.read8(trk(kTrack, T::playing)), 0u) << "the end of track was read in the same tick";
}

}  // namespace
