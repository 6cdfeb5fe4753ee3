// Stream start (0x80138A34) and restart (0x80138E30) of the movie player, run from the
// movieplayer module behind the host's disc drive (commands, ring, stream parameters and
// the streamed read's start, each refusable). The decoder reset and the completion
// routine's installation are stood in (recorded); the vertical-blank wait is the host's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/hardware/disc_drive.h"
#include "host/resident/resident.h"
#include "playback_fixture.h"

namespace {

using namespace mvtest;

constexpr uint32_t kFileRec = 0x801F0000;    // the movie file's record: its position first
constexpr uint32_t kPos = 0x801F0040;        // a position record
constexpr uint32_t kRing = 0x80100000;
constexpr uint32_t kRestartFrame = kDefaultStackTop - 32;
constexpr uint32_t kModeByte = kRestartFrame + 16;

class StreamStart : public MovieTest {
protected:
    void SetUp() override {
        MovieTest::SetUp();
        fresh();
    }
    void fresh() {
        h.clear_records();
        drive = install_disc_drive(h);
        h.stand_in_value(mv_dec_reset, 0);
        h.stand_in_value(mv_dec_out_callback, 0);
        install_vsync_services(h);
    }
    void put_pos(uint32_t addr, uint32_t sector) {
        const auto p = cd_pos_of(sector);
        h.write_bytes(addr, p.data(), 3);
    }
    std::vector<uint32_t> commands() const {
        std::vector<uint32_t> v;
        for (const CdCommand& c : drive->commands) v.push_back(c.cmd);
        return v;
    }
    std::shared_ptr<DiscDrive> drive;
};

TEST_F(StreamStart, ResetsTheDecoderInstallsTheRoutineSetsTheStreamUpAndStartsAtTheFile) {
    for (uint32_t ring : {kRing, 0x801E0800u}) {
        SCOPED_TRACE(ring);
        fresh();
        h.write32(gv_movie_ring_ptr, ring);
        put_pos(kFileRec, 3000);
        h.set_reg(reg::s0, 0x50);
        h.set_reg(reg::s1, 0x51);
        EXPECT_EQ(h.call(mv_stream_start, {kFileRec, mv_slice_done}), 1u) << "the restart's result";
        expect_calls(guest_calls(h),
                     {{mv_dec_reset, {0}},
                      {mv_dec_out_callback, {mv_slice_done}},
                      {res_cd_set_stream_ring, {ring, mv_ring_sectors}},
                      {res_cd_set_stream, {1, 2, 0xFFFFFFFF, 0, 0}},
                      {mv_stream_restart, {kFileRec}},
                      {res_cd_command, {mv_cd_set_pos, kFileRec, 0}},
                      {res_cd_command, {mv_cd_set_mode, kModeByte - 40, 0}},
                      {res_wait_vsync, {mv_restart_vsyncs}},
                      {res_cd_start_stream_read, {mv_stream_read_mode}}},
                     "stream start");
        EXPECT_EQ(drive->ring, ring);
        EXPECT_EQ(drive->ring_sectors, 32u);
        EXPECT_EQ(drive->target, 3000u) << "the stream starts at the record's own position";
        EXPECT_TRUE(drive->streaming);
        EXPECT_EQ(h.reg(reg::s0), 0x50u);
        EXPECT_EQ(h.reg(reg::s1), 0x51u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(StreamStart, ARestartRepeatsEachRefusedCommandAndARefusedReadFromThePosition) {
    // p: command 2 (position), m: command 14 (mode), w: the wait of 3, r: the read's start.
    const struct {
        uint32_t refuse_pos, refuse_mode, refuse_start;
        std::string order;
    } cases[] = {
        {0, 0, 0, "pmwr"},
        {2, 0, 0, "pppmwr"},
        {0, 3, 0, "pmmmmwr"},
        {0, 0, 1, "pmwrpmwr"},
        {1, 1, 2, "ppmmwrpmwrpmwr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        fresh();
        drive->refuse[mv_cd_set_pos] = c.refuse_pos;
        drive->refuse[mv_cd_set_mode] = c.refuse_mode;
        drive->refuse_stream_start = c.refuse_start;
        drive->set_ring(kRing, mv_ring_sectors);
        put_pos(kPos, 4321);
        h.write8(kModeByte, 0x5A);   // left over on the stack
        EXPECT_EQ(h.call(mv_stream_restart, {kPos}), 1u);
        std::string order;
        for (const CallRecord& call : guest_calls(h)) {
            if (call.pc == res_cd_command) order += call.arg(0) == mv_cd_set_pos ? 'p' : call.arg(0) == mv_cd_set_mode ? 'm' : '?';
            if (call.pc == res_wait_vsync) order += call.arg(0) == mv_restart_vsyncs ? 'w' : '?';
            if (call.pc == res_cd_start_stream_read) order += call.arg(0) == mv_stream_read_mode ? 'r' : '?';
        }
        EXPECT_EQ(order, c.order);
        for (const CdCommand& cmd : drive->commands) {
            EXPECT_EQ(cmd.param, cmd.cmd == mv_cd_set_pos ? kPos : kModeByte);
            if (cmd.cmd == mv_cd_set_mode) {
                EXPECT_EQ(cmd.bytes[0], mv_drive_mode) << "written afresh on entry";
            }
            EXPECT_EQ(cmd.result, 0u);
        }
        EXPECT_EQ(drive->mode, mv_drive_mode);
        EXPECT_EQ(drive->target, 4321u);
        EXPECT_EQ(drive->stream_starts, (std::vector<uint32_t>{mv_stream_read_mode}));
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

}  // namespace
