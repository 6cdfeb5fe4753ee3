// Disc stream control of the scene player, run from the scenestream module behind the
// host's disc drive: the stream start (0x80136454), the frame fetch (0x80136E00), the audio
// channel select (0x80136E68) and the audio section loop (0x801364B0).
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "guest/scenestream/disc.h"
#include "host/hardware/disc_drive.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"

namespace psxhost {
namespace {

constexpr uint32_t kStreamStart = 0x80136454;
constexpr uint32_t kAudioLoop = 0x801364B0;
constexpr uint32_t kFetch = 0x80136E00;
constexpr uint32_t kChannel = 0x80136E68;
constexpr uint32_t kPos = 0x801F0000;      // a cd_pos_rec
constexpr uint32_t kEndPos = 0x801F0010;
constexpr uint32_t kWords = 0x801F0020;    // frame word, header word
constexpr uint32_t kHeld = gv_input + input_rec::held;
constexpr uint32_t kHeld2 = gv_input + input_rec::held2;

class StreamControl : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/scenestream.so");
        fresh();
    }
    // A new drive (for each case of a table).
    virtual void fresh() {
        h.clear_records();
        drive = install_disc_drive(h);
        drive->set_ring(0x80180000, 40);
    }
    void put_pos(uint32_t addr, uint32_t sector) {
        const auto p = cd_pos_of(sector);
        h.write_bytes(addr, p.data(), 3);
    }
    std::vector<uint32_t> commands_issued() const {
        std::vector<uint32_t> v;
        for (const CdCommand& c : drive->commands) v.push_back(c.cmd);
        return v;
    }
    std::shared_ptr<DiscDrive> drive;
};

TEST_F(StreamControl, StreamStartSetsThePositionUntilAcceptedAndBeginsAgainWhenTheStartFails) {
    struct Case {
        uint32_t refuse_pos, refuse_start;
        std::vector<uint32_t> commands;
    };
    const Case cases[] = {
        {0, 0, {2}},
        {2, 0, {2, 2, 2}},
        {0, 1, {2, 2}},         // the whole start again: command 2, the wait, the start
        {1, 2, {2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.refuse_pos << " " << c.refuse_start);
        fresh();
        drive->refuse[cd_cmd_set_pos] = c.refuse_pos;
        drive->refuse_stream_start = c.refuse_start;
        put_pos(kPos, 4321);
        h.set_reg(reg::s0, 0xAAAA0000);
        h.set_reg(reg::s1, 0xBBBB0000);
        EXPECT_EQ(h.call(kStreamStart, {kPos, 0x168}), 1u);
        EXPECT_EQ(commands_issued(), c.commands);
        for (const CdCommand& cmd : drive->commands) EXPECT_EQ(cmd.param, kPos);
        EXPECT_EQ(drive->wait_commands, c.refuse_start + 1);
        EXPECT_EQ(h.calls_to(res_cd_start_stream_read).size(), c.refuse_start + 1);
        for (const CallRecord& s : h.calls_to(res_cd_start_stream_read)) EXPECT_EQ(s.arg(0), 0x168u);
        for (const CallRecord& w : h.calls_to(res_cd_wait_command)) {
            EXPECT_EQ(w.arg(0), 0u);
            EXPECT_EQ(w.arg(1), 0u);
        }
        EXPECT_EQ(drive->stream_starts, (std::vector<uint32_t>{0x168}));
        EXPECT_TRUE(drive->streaming);
        EXPECT_EQ(drive->target, 4321u);
        EXPECT_EQ(h.reg(reg::s0), 0xAAAA0000u);
        EXPECT_EQ(h.reg(reg::s1), 0xBBBB0000u);
    }
}

TEST_F(StreamControl, FrameFetchGivesUpAfterOneMillionFiveHundredThousandAndTwoAttempts) {
    struct Case {
        uint32_t refused;    // attempts that find no frame before one comes (~0u: none comes)
        uint32_t calls, result;
    };
    const Case cases[] = {
        {0, 1, 0},
        {3, 4, 0},
        {1500001, 1500002, 0},   // the last attempt still takes a frame
        {~0u, 1500002, 1},
    };
    h.set_step_limit(8000000);
    h.log_calls(false);   // three million attempts in all
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        uint32_t attempts = 0;
        h.stand_in(
            res_cd_next_stream_frame,
            [&](Host& host) {
                if (attempts++ < c.refused) {
                    host.ret(1);
                    return;
                }
                host.write32(host.arg(0), 0x80170020);
                host.write32(host.arg(1), 0x80170000);
                host.ret(0);
            },
            "res_cd_next_stream_frame");
        h.write32(kWords, 0);
        h.write32(kWords + 4, 0);
        h.set_reg(reg::s2, 0x12345678);
        EXPECT_EQ(h.call(kFetch, {kWords, kWords + 4}), c.result);
        EXPECT_EQ(attempts, c.calls);
        EXPECT_EQ(h.read32(kWords), c.result ? 0u : 0x80170020u);
        EXPECT_EQ(h.read32(kWords + 4), c.result ? 0u : 0x80170000u);
        EXPECT_EQ(h.reg(reg::s2), 0x12345678u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(StreamControl, FrameFetchHandsOnTheRingsFrames) {
    const auto frame = stream_frame({{7, 1, {1, 2, 3, 4}}});
    drive->add_stream_file("S", 2000, {frame, frame});
    drive->withhold[1] = 2;
    drive->target = 2000;
    h.call(res_cd_start_stream_read, {0x120});
    EXPECT_EQ(h.call(kFetch, {kWords, kWords + 4}), 0u);
    const uint32_t first = h.read32(kWords);
    EXPECT_EQ(h.read32(kWords + 4) + kStreamHeaderBytes, first);
    EXPECT_EQ(h.read8(first + stream_cmd_rec::opcode), 7u);
    EXPECT_EQ(h.call(kFetch, {kWords, kWords + 4}), 0u);
    EXPECT_EQ(h.calls_to(res_cd_next_stream_frame).size(), 4u) << "frame 1 is withheld twice";
    EXPECT_EQ(drive->handed, (std::vector<uint32_t>{0, 1}));
}

TEST_F(StreamControl, ChannelSelectSendsTheLowByteUntilTheDriveReportsItDone) {
    struct Case {
        uint32_t channel;
        uint32_t refused;
        uint8_t sent;
    };
    const Case cases[] = {{1, 0, 1}, {0, 3, 0}, {0x1FF, 1, 0xFF}, {0x100, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        fresh();
        drive->refuse[cd_cmd_channel] = c.refused;
        EXPECT_EQ(h.call(kChannel, {c.channel}), 1u);
        ASSERT_EQ(drive->commands.size(), c.refused + 1);
        for (const CdCommand& cmd : drive->commands) {
            EXPECT_EQ(cmd.cmd, cd_cmd_channel);
            EXPECT_TRUE(cmd.waited);
            EXPECT_EQ(cmd.result, 0u);
            EXPECT_EQ(cmd.bytes, (std::array<uint8_t, 4>{1, c.sent, 0, 0}));
        }
        EXPECT_EQ(drive->filter, (std::array<uint8_t, 2>{1, c.sent}));
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// ---- the audio section loop ----

class AudioLoop : public StreamControl {
protected:
    static constexpr uint32_t kStartSector = 5000, kEndSector = 5100;
    void fresh() override {
        StreamControl::fresh();
        frames = 0;
        button_at = 1;
        held = 0x0800;
        held2 = 0;
        heads.clear();
        put_pos(kPos, kStartSector);
        put_pos(kEndPos, kEndSector);
        h.write32(kHeld, 0);
        h.write32(kHeld2, 0);
        // Each frame start may set the pad words and the drive's head for the next pass.
        h.stand_in(
            res_begin_frame,
            [this](Host& host) {
                ++frames;
                if (frames == button_at) {
                    host.write32(kHeld, held);
                    host.write32(kHeld2, held2);
                }
                if (frames - 1 < heads.size()) drive->head = heads[frames - 1];
            },
            "res_begin_frame");
    }
    uint32_t run(uint32_t channel, uint32_t start_flag) {
        return h.call(kAudioLoop, {kPos, kEndPos, channel, start_flag});
    }
    uint32_t frames = 0, button_at = 1, held = 0x0800, held2 = 0;
    std::vector<uint32_t> heads;   // the head after each frame start
};

TEST_F(AudioLoop, WithoutTheStartFlagAndAHeldButtonOnePositionCheckThenThePause) {
    drive->head = kStartSector + 10;
    h.set_reg(reg::s5, 0x55);
    run(1, 0);
    EXPECT_EQ(commands_issued(), (std::vector<uint32_t>{cd_cmd_get_pos, cd_cmd_pause}));
    EXPECT_EQ(frames, 1u);
    EXPECT_EQ(h.calls_to(res_begin_frame)[0].arg(0), 0u);
    EXPECT_TRUE(drive->commands[1].waited) << "the pause is waited for";
    EXPECT_FALSE(drive->commands[0].waited);
    EXPECT_NE(drive->commands[0].result, 0u) << "command 16 gets the result buffer";
    EXPECT_EQ(drive->wait_datas, 0u);
    EXPECT_EQ(h.reg(reg::s5), 0x55u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(AudioLoop, TheStartFlagSeeksToTheStartAndPlaysBeforeTheFirstCheck) {
    run(0x301, 1);
    EXPECT_EQ(commands_issued(), (std::vector<uint32_t>{cd_cmd_channel, cd_cmd_seek, cd_cmd_play,
                                                        cd_cmd_get_pos, cd_cmd_pause}));
    EXPECT_EQ(drive->commands[0].bytes, (std::array<uint8_t, 4>{1, 1, 0, 0})) << "the channel's low byte";
    EXPECT_EQ(drive->commands[1].param, kPos);
    EXPECT_EQ(drive->commands[2].param, 0u);
    EXPECT_EQ(drive->wait_commands, 1u);
    EXPECT_EQ(drive->wait_datas, 1u);
    EXPECT_EQ(h.calls_to(res_cd_wait_data)[0].arg(0), 0u);
    // The data wait comes after the command wait and before the position check.
    const auto seq = h.call_sequence();
    const auto at = [&](uint32_t pc) { return std::find(seq.begin(), seq.end(), pc) - seq.begin(); };
    EXPECT_LT(at(res_cd_wait_command), at(res_cd_wait_data));
}

TEST_F(AudioLoop, APositionPastTheEndSectorRestartsOnTheNextPass) {
    struct Case {
        uint32_t head;
        bool restarts;
    };
    const Case cases[] = {{kEndSector - 1, false}, {kEndSector, false}, {kEndSector + 1, true}, {0xFFFFFF00, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head);
        fresh();
        drive->head = c.head;
        button_at = 2;
        heads = {kStartSector};
        run(1, 0);
        std::vector<uint32_t> want{cd_cmd_get_pos};
        if (c.restarts) want.insert(want.end(), {cd_cmd_channel, cd_cmd_seek, cd_cmd_play});
        want.insert(want.end(), {cd_cmd_get_pos, cd_cmd_pause});
        EXPECT_EQ(commands_issued(), want);
        EXPECT_EQ(frames, 2u);
    }
}

TEST_F(AudioLoop, TheRestartGivesUpAfterAHundredTriesAndWaitsForData) {
    struct Case {
        std::deque<uint32_t> statuses;
        uint32_t tries;
    };
    const Case cases[] = {
        {{2}, 1},
        {{0, 1, 3, 2}, 4},
        {std::deque<uint32_t>(99, 0), 100},    // the hundredth try completes
        {std::deque<uint32_t>(100, 0), 100},   // it does not: the sequence goes on all the same
        {std::deque<uint32_t>(150, 0), 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statuses.size());
        fresh();
        drive->wait_statuses = c.statuses;
        run(1, 1);
        EXPECT_EQ(drive->count(cd_cmd_channel), c.tries);
        EXPECT_EQ(drive->count(cd_cmd_seek), c.tries);
        EXPECT_EQ(drive->count(cd_cmd_play), c.tries);
        EXPECT_EQ(drive->wait_commands, c.tries);
        EXPECT_EQ(drive->wait_datas, 1u);
        EXPECT_EQ(drive->count(cd_cmd_get_pos), 1u);
    }
}

TEST_F(AudioLoop, OnlyTheLowHalvesOfBothButtonWordsEndTheLoop) {
    struct Case {
        uint32_t held, held2;
        bool ends;
    };
    const Case cases[] = {
        {0x0001, 0, true},
        {0x8000, 0, true},
        {0, 0x0001, true},
        {0, 0xFFFF, true},
        {0x00010000, 0, false},
        {0, 0x00010000, false},
        {0xFFFF0000, 0xFFFF0000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.held << " " << c.held2);
        fresh();
        held = c.held;
        held2 = c.held2;
        // Frame 1 sets the words under test; frame 3 a plain button, so that every case ends.
        h.stand_in(
            res_begin_frame,
            [this](Host& host) {
                ++frames;
                if (frames == 1) {
                    host.write32(kHeld, held);
                    host.write32(kHeld2, held2);
                } else if (frames == 3) {
                    host.write32(kHeld, 0x0800);
                    host.write32(kHeld2, 0);
                }
            },
            "res_begin_frame");
        run(1, 0);
        EXPECT_EQ(frames, c.ends ? 1u : 3u);
    }
}

}  // namespace
}  // namespace psxhost
