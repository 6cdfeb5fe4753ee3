// The scene's sector-by-sector reader: the starter (0x8013ADA0), the busy query (0x8013AE80)
// and the sector-ready routine (0x8013AE90), run from the scenestream module in the
// reference host - alone, with the resident routines as test stand-ins, for the reader's
// words and copies, and behind the host's disc drive for whole reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "guest/resident.h"
#include "guest/scenestream/disc.h"
#include "host/hardware/disc_drive.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"

namespace psxhost {
namespace {

constexpr uint32_t kStart = 0x8013ADA0;
constexpr uint32_t kBusyQuery = 0x8013AE80;
constexpr uint32_t kReady = 0x8013AE90;
constexpr uint32_t kRec = 0x801F0000;          // the caller's cd_file_rec
constexpr uint32_t kDest = 0x80150000;
constexpr uint32_t kPrevRoutine = 0x80051234;  // the sector-ready routine installed before a read

// The reader with the resident routines as plain stand-ins: every command accepted, the
// copies recorded (a0, a1) without touching memory.
class SceneReader : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/scenestream.so");
        h.stand_in_value(res_cd_command, 1, "res_cd_command");
        h.stand_in_value(res_wait_vsync, 0, "res_wait_vsync");
        h.stand_in(
            res_cd_set_ready_callback,
            [this](Host& host) {
                host.ret(installed);
                installed = host.arg(0);
            },
            "res_cd_set_ready_callback");
        h.stand_in(
            res_cd_get_sector,
            [this](Host& host) { copies.push_back({host.arg(0), host.arg(1)}); },
            "res_cd_get_sector");
    }
    void start(uint32_t dest, uint32_t size) {
        h.write32(kRec + cd_file_rec::size, size);
        h.call(kStart, {dest, kRec});
    }
    uint32_t left() { return h.read32(scene_read_left); }
    uint32_t dest() { return h.read32(scene_read_dest); }

    struct Copy {
        uint32_t to, count;
        bool operator==(const Copy&) const = default;
    };
    uint32_t installed = kPrevRoutine;
    std::vector<Copy> copies;
};

TEST_F(SceneReader, EachSectorIsCopiedWholeButTheLastWhichTakesTheTailCount) {
    struct Case {
        uint32_t size;
        uint32_t sectors, tail;
    };
    const Case cases[] = {
        {0x800, 1, 0},     // one whole sector: the copy count 0 and no move
        {0x801, 2, 1},
        {3000, 2, 952},
        {4096, 2, 0},
        {1, 1, 1},
        {0x7FF, 1, 0x7FF},
        {5 * 0x800 + 4, 6, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        h.clear_records();
        copies.clear();
        installed = kPrevRoutine;
        start(kDest, c.size);
        EXPECT_EQ(h.read32(scene_read_busy), 1u);
        EXPECT_EQ(h.call(kBusyQuery), 1u);
        EXPECT_EQ(left(), c.sectors);
        EXPECT_EQ(h.read32(scene_read_tail), c.tail);
        EXPECT_EQ(installed, kReady);
        EXPECT_EQ(h.read32(scene_read_prev_cb), kPrevRoutine);

        std::vector<Copy> want;
        for (uint32_t i = 0; i < c.sectors; ++i) {
            EXPECT_EQ(h.read32(scene_read_busy), 1u);
            h.call(kReady, {cd_status_data_ready});
            const bool last = i + 1 == c.sectors;
            want.push_back({kDest + 0x800 * i, last ? c.tail : 0x200u});
            EXPECT_EQ(dest(), kDest + 0x800 * i + (last ? 4 * c.tail : 0x800u));
            EXPECT_EQ(left(), c.sectors - i - 1);
        }
        EXPECT_EQ(copies, want);
        EXPECT_EQ(h.read32(scene_read_busy), 0u);
        EXPECT_EQ(h.call(kBusyQuery), 0u);
        EXPECT_EQ(installed, kPrevRoutine) << "the routine of before the read is back";
        ASSERT_EQ(h.calls_to(res_cd_set_ready_callback).size(), 2u);
        EXPECT_EQ(h.calls_to(res_cd_set_ready_callback)[1].arg(0), kPrevRoutine);
    }
}

TEST_F(SceneReader, OnlyAStatusWhoseLowByteIsOneCopiesASector) {
    struct Case {
        uint32_t status;
        bool copies;
    };
    const Case cases[] = {{1, true}, {0x101, true}, {0xFFFFFF01, true}, {0, false}, {2, false}, {0x100, false}, {0xFF, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        copies.clear();
        h.write32(scene_read_busy, 0);   // the last case's read is still running
        start(kDest, 3 * 0x800);
        h.set_reg(reg::s0, 0x11111111);
        h.set_reg(reg::s1, 0x22222222);
        h.call(kReady, {c.status});
        EXPECT_EQ(copies.size(), c.copies ? 1u : 0u);
        EXPECT_EQ(left(), c.copies ? 2u : 3u);
        EXPECT_EQ(dest(), kDest + (c.copies ? 0x800u : 0u));
        EXPECT_EQ(h.read32(scene_read_busy), 1u);
        EXPECT_EQ(h.reg(reg::s0), 0x11111111u);
        EXPECT_EQ(h.reg(reg::s1), 0x22222222u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(SceneReader, AReadOfNoBytesIsOverAtOnce) {
    h.write32(scene_read_left, 0x5A5A);
    start(kDest, 0);
    EXPECT_EQ(h.read32(scene_read_busy), 0u);
    EXPECT_EQ(h.call(kBusyQuery), 0u);
    EXPECT_TRUE(h.calls_to(res_cd_command).empty()) << "no command for nothing to read";
    EXPECT_TRUE(h.calls_to(res_cd_set_ready_callback).empty());
    EXPECT_EQ(left(), 0x5A5Au);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(SceneReader, AReadStopsBelowTheVramSaveArea) {
    // Room below 0x80196000 counted in whole sectors from the destination.
    struct Case {
        uint32_t dest, size;
        uint32_t sectors, tail;   // 0 sectors: no read at all
    };
    const uint32_t top = gv_ss_vram_save;
    const Case cases[] = {
        {top - 3 * 0x800, 3 * 0x800, 3, 0},       // fits exactly
        {top - 3 * 0x800, 3 * 0x800 - 5, 3, 0x7FB},
        {top - 3 * 0x800, 3 * 0x800 + 1, 3, 0},   // one byte more: cut to three whole sectors
        {top - 3 * 0x800, 40 * 0x800, 3, 0},
        {top - 3 * 0x800 + 0x24, 3 * 0x800, 2, 0},  // the install area's start: only two fit
        {top - 0x800, 0x800, 1, 0},
        {top - 0x7FF, 1, 0, 0},                   // not one whole sector below it
        {ss_scene_data_buf, top - ss_scene_data_buf, (top - ss_scene_data_buf) / 0x800, 0},
        {ss_scene_data_buf, top - ss_scene_data_buf + 0x800, (top - ss_scene_data_buf) / 0x800, 0},
        {gv_ss_install_area, top - ss_scene_data_buf, (top - ss_scene_data_buf) / 0x800 - 1, 0},
        {0x801A0000, 0x10000, 32, 0},             // a destination past the area is not cut
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.dest << " " << c.size);
        h.clear_records();
        h.write32(scene_read_busy, 0);
        h.write32(scene_read_left, 0);
        start(c.dest, c.size);
        EXPECT_EQ(h.read32(scene_read_busy), c.sectors ? 1u : 0u);
        EXPECT_EQ(left(), c.sectors);
        if (c.sectors == 0) {
            EXPECT_TRUE(h.calls_to(res_cd_command).empty());
            continue;
        }
        EXPECT_EQ(h.read32(scene_read_tail), c.tail);
        EXPECT_EQ(h.read32(kRec + cd_file_rec::size), c.size) << "the caller's record is left as it is";
        for (uint32_t i = 0; i < c.sectors; ++i) h.call(kReady, {1});
        EXPECT_EQ(h.read32(scene_read_busy), 0u);
    }
}

// ---- behind the disc drive ----

class SceneReaderOnDrive : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/scenestream.so");
        drive = install_disc_drive(h);
        install_vsync_services(h);
    }
    void put_record(uint32_t rec, uint32_t sector, uint32_t size) {
        const auto p = cd_pos_of(sector);
        h.write_bytes(rec + cd_file_rec::pos, p.data(), 3);
        h.write32(rec + cd_file_rec::size, size);
    }
    // Polls the busy query as the scene player does, a vertical blank between polls.
    uint32_t wait_read() {
        uint32_t polls = 0;
        while (h.call(kBusyQuery) != 0 && polls < 1000) {
            h.call(res_wait_vsync, {1});
            ++polls;
        }
        EXPECT_LT(polls, 1000u) << "the read never ended";
        return polls;
    }
    // A new drive for the next case of a table; the one before stops reading.
    void fresh_drive() {
        drive->reading = false;
        drive = install_disc_drive(h);
        h.clear_records();
    }
    std::shared_ptr<DiscDrive> drive;
};

TEST_F(SceneReaderOnDrive, SetModeUntilAcceptedThenThreeBlanksThenTheRoutineThenTheReadUntilAccepted) {
    struct Case {
        uint32_t mode_refusals, read_refusals;
    };
    const Case cases[] = {{0, 0}, {2, 0}, {0, 1}, {2, 1}, {1, 4}};
    uint32_t sector = 400;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode_refusals << " " << c.read_refusals);
        fresh_drive();
        const auto bytes = file_pattern(2 * kSectorBytes, static_cast<uint8_t>(sector));
        drive->add_file("F", sector, bytes);
        drive->refuse[cd_cmd_set_mode] = c.mode_refusals;
        drive->refuse[cd_cmd_read] = c.read_refusals;
        put_record(kRec, sector, 2 * kSectorBytes);
        h.call(kStart, {kDest, kRec});

        EXPECT_EQ(drive->count(cd_cmd_set_mode), c.mode_refusals + 1);
        EXPECT_EQ(drive->count(cd_cmd_read), c.read_refusals + 1);
        EXPECT_EQ(drive->issued(), (std::vector<uint32_t>{cd_cmd_set_mode, cd_cmd_read}));
        EXPECT_EQ(drive->mode, cd_mode_double_speed);
        for (const CdCommand& cmd : drive->commands) {
            EXPECT_FALSE(cmd.waited);
            EXPECT_EQ(cmd.result, 0u);
            if (cmd.cmd == cd_cmd_read) {
                EXPECT_EQ(cmd.param, kRec);
            }
            if (cmd.cmd == cd_cmd_set_mode) {
                EXPECT_EQ(cmd.bytes[0], cd_mode_double_speed);
            }
        }
        std::vector<uint32_t> want(c.mode_refusals + 1, res_cd_command);
        want.push_back(res_wait_vsync);
        want.push_back(res_cd_set_ready_callback);
        want.insert(want.end(), c.read_refusals + 1, res_cd_command);
        std::vector<uint32_t> order;
        for (uint32_t pc : h.call_sequence())
            if (pc == res_cd_command || pc == res_wait_vsync || pc == res_cd_set_ready_callback) order.push_back(pc);
        EXPECT_EQ(order, want);
        EXPECT_EQ(h.calls_to(res_wait_vsync)[0].arg(0), 3u);
        EXPECT_EQ(h.calls_to(res_cd_set_ready_callback)[0].arg(0), kReady);
        EXPECT_EQ(drive->ready_routine, kReady);
        EXPECT_EQ(h.reg(reg::v0), 0u) << "v0: the routine installed before (none)";
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);

        wait_read();
        EXPECT_TRUE(h.read_bytes(kDest, bytes.size()) == bytes) << "the file's bytes at the destination";
        EXPECT_EQ(drive->ready_routine, 0u);
        sector += 100;
    }
}

TEST_F(SceneReaderOnDrive, ASectorDueAsSoonAsTheReadIsAcceptedIsTheReadsFirst) {
    // The routine is in place before the read command: a first sector that comes due at
    // once is copied, not lost, and the read ends with the file's own bytes.
    struct Case {
        uint64_t first, gap;          // drive timing: to the first sector, between sectors
        uint32_t read_refusals;
    };
    const DiscDrive defaults;
    const Case cases[] = {
        {0, defaults.sector_cycles, 0},
        {1, defaults.sector_cycles, 0},
        {4, 3000, 0},
        {0, 3000, 2},
        {20, 20, 0},
        {defaults.read_start_cycles, defaults.sector_cycles, 0},
    };
    uint32_t sector = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.gap << " " << c.read_refusals);
        fresh_drive();
        drive->read_start_cycles = c.first;
        drive->sector_cycles = c.gap;
        drive->refuse[cd_cmd_read] = c.read_refusals;
        const auto bytes = file_pattern(3 * kSectorBytes - 8, static_cast<uint8_t>(sector));
        drive->add_file("F", sector, bytes);
        put_record(kRec, sector, static_cast<uint32_t>(bytes.size()));
        h.call(kStart, {kDest, kRec});
        wait_read();

        EXPECT_TRUE(h.read_bytes(kDest, bytes.size()) == bytes) << "the file's bytes at the destination";
        std::vector<uint32_t> mine;
        for (const SectorDelivery& d : drive->deliveries) {
            if (d.routine == kReady) mine.push_back(d.sector);
        }
        EXPECT_EQ(mine, (std::vector<uint32_t>{sector, sector + 1, sector + 2}));
        sector += 100;
    }
}

TEST_F(SceneReaderOnDrive, TheRoutineOfBeforeTheReadGetsTheSectorsAroundIt) {
    // A routine of the resident program is installed and the drive is reading elsewhere:
    // its sectors go on reaching that routine through the set-mode wait, the read's own
    // sectors reach the reader's routine, and once the read is over the routine of before
    // is back and gets what the drive reads on.
    std::vector<uint32_t> prev_statuses;
    h.stand_in(kPrevRoutine, [&](Host& host) { prev_statuses.push_back(host.arg(0)); }, "prev_ready_routine");
    drive->ready_routine = kPrevRoutine;
    const auto bytes = file_pattern(2 * kSectorBytes, 7);
    drive->add_file("F", 600, bytes);
    put_record(kRec + 0x40, 50, 0);
    h.call(res_cd_command, {cd_cmd_read, kRec + 0x40, 0});   // the drive reads from sector 50 on
    h.call(res_wait_vsync, {1});
    const size_t before = drive->deliveries.size();
    ASSERT_GT(before, 0u);

    put_record(kRec, 600, 2 * kSectorBytes);
    EXPECT_EQ(h.call(kStart, {kDest, kRec}), kPrevRoutine) << "v0: the routine replaced";
    EXPECT_EQ(h.read32(scene_read_prev_cb), kPrevRoutine);
    EXPECT_EQ(drive->ready_routine, kReady);
    EXPECT_GT(drive->deliveries.size(), before) << "sectors came during the set-mode wait";
    for (size_t i = before; i < drive->deliveries.size(); ++i) {
        EXPECT_EQ(drive->deliveries[i].routine, kPrevRoutine);
        EXPECT_LT(drive->deliveries[i].sector, 600u);
    }
    const size_t at_read = drive->deliveries.size();

    wait_read();
    EXPECT_TRUE(h.read_bytes(kDest, bytes.size()) == bytes) << "the file's bytes at the destination";
    EXPECT_EQ(drive->ready_routine, kPrevRoutine);
    h.call(res_wait_vsync, {1});
    std::vector<uint32_t> mine;
    psxhost::Recorded<uint32_t> after{"the sectors delivered to the earlier routine after the read"};
    for (size_t i = at_read; i < drive->deliveries.size(); ++i) {
        const SectorDelivery& d = drive->deliveries[i];
        (d.routine == kReady ? mine : after).push_back(d.sector);
        EXPECT_TRUE(d.routine == kReady || d.routine == kPrevRoutine);
    }
    EXPECT_EQ(mine, (std::vector<uint32_t>{600, 601}));
    ASSERT_FALSE(after.empty()) << "the drive reads on past the read";
    EXPECT_EQ(after.front(), 602u);
    EXPECT_EQ(drive->lost(), 0u);
    EXPECT_EQ(prev_statuses, std::vector<uint32_t>(prev_statuses.size(), cd_status_data_ready));
}

TEST_F(SceneReaderOnDrive, AStarterCalledWhileAReadRunsWaitsForItsLastSector) {
    // A sector clock that runs free of the vertical blanks. With the drive's default, two
    // blanks are exactly five sectors, and a sector of A's position (the drive reads on)
    // comes due after B's routine is in and before B's read command is accepted: the case
    // of the next test but one.
    drive->sector_cycles = 225000;
    const auto a = file_pattern(3 * kSectorBytes, 2);
    const auto b = file_pattern(2 * kSectorBytes, 9);
    drive->add_file("A", 100, a);
    drive->add_file("B", 700, b);
    constexpr uint32_t kRecB = kRec + 0x40;
    put_record(kRec, 100, 3 * kSectorBytes);
    put_record(kRecB, 700, 2 * kSectorBytes - 100);
    h.call(kStart, {kDest, kRec});
    EXPECT_EQ(h.call(kBusyQuery), 1u);
    h.call(kStart, {kDest + 0x4000, kRecB});   // spins in the starter until A's last sector

    ASSERT_GE(drive->deliveries.size(), 3u);
    const uint64_t a_done = drive->deliveries[2].cycle;
    const auto reads = [&] {
        Recorded<uint64_t> at{"the cycles of the read commands"};
        for (const CdCommand& c : drive->commands)
            if (c.cmd == cd_cmd_read) at.push_back(c.cycle);
        return at;
    }();
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_GE(reads[1], a_done) << "B's read is issued only after A's last sector";
    EXPECT_EQ(h.read_bytes(kDest, a.size()), a);

    wait_read();
    EXPECT_EQ(h.read_bytes(kDest + 0x4000, 2 * kSectorBytes - 100),
              std::vector<uint8_t>(b.begin(), b.end() - 100));
}

TEST_F(SceneReaderOnDrive, ReadsOneAfterTheOtherGetOnlyTheirOwnSectorsWhileTheDriveReadsOn) {
    // After a read's last sector the drive goes on reading; the next read's routine must not
    // see those sectors.
    const auto a = file_pattern(kSectorBytes, 4);
    const auto b = file_pattern(3 * kSectorBytes, 6);
    drive->add_file("A", 100, a);
    drive->add_file("B", 900, b);
    put_record(kRec, 100, kSectorBytes);
    h.call(kStart, {kDest, kRec});
    wait_read();
    h.call(res_wait_vsync, {1});
    EXPECT_TRUE(drive->reading);
    const size_t before = drive->deliveries.size();
    EXPECT_GT(before, 1u) << "the drive reads on past the read";

    put_record(kRec, 900, 3 * kSectorBytes);
    h.call(kStart, {kDest + 0x8000, kRec});
    wait_read();
    EXPECT_EQ(h.read_bytes(kDest + 0x8000, b.size()), b);
    for (size_t i = before; i < drive->deliveries.size(); ++i) {
        if (drive->deliveries[i].routine == kReady) {
            EXPECT_GE(drive->deliveries[i].sector, 900u);
        }
    }
    EXPECT_EQ(h.read_bytes(kDest, a.size()), a);
}

TEST_F(SceneReaderOnDrive, ASectorOfTheEarlierPositionDueBeforeTheReadIsAcceptedStillReachesTheNewRead) {
    // The window the reader leaves as it is: between the install of the routine and the
    // accepted read command the drive still reads on from where the read before ended, and
    // a sector due there is counted as one of the new read's. Here the sectors come every
    // 50 cycles and the read command is refused ten times.
    const auto a = file_pattern(kSectorBytes, 4);
    const auto b = file_pattern(2 * kSectorBytes, 6);
    drive->add_file("A", 100, a);
    drive->add_file("B", 900, b);
    drive->sector_cycles = 50;
    put_record(kRec, 100, kSectorBytes);
    h.call(kStart, {kDest, kRec});
    wait_read();

    drive->refuse[cd_cmd_read] = 10;
    put_record(kRec, 900, 2 * kSectorBytes);
    h.call(kStart, {kDest + 0x8000, kRec});
    wait_read();
    psxhost::Recorded<uint32_t> mine{"the sectors delivered to the reader's routine"};
    for (const SectorDelivery& d : drive->deliveries) {
        if (d.routine == kReady) mine.push_back(d.sector);
    }
    ASSERT_EQ(mine.size(), 3u) << "A's one sector, then the two B's read counts";
    EXPECT_EQ(mine[0], 100u);
    const auto foreign = std::count_if(mine.begin() + 1, mine.end(), [](uint32_t n) { return n != 900 && n != 901; });
    EXPECT_GE(foreign, 1) << "a sector of the drive's earlier position went to B's read";
    EXPECT_EQ(h.read32(scene_read_busy), 0u) << "the read is over";
    EXPECT_FALSE(h.read_bytes(kDest + 0x8000, b.size()) == b);
}

TEST_F(SceneReaderOnDrive, ACutReadLeavesTheVramSaveAreaAlone) {
    drive->add_file("F", 50, file_pattern(8 * kSectorBytes, 3));
    const uint32_t dest = gv_ss_vram_save - 2 * kSectorBytes;
    h.fill(gv_ss_vram_save, 0x4000, 0xA5);
    put_record(kRec, 50, 8 * kSectorBytes);
    h.call(kStart, {dest, kRec});
    wait_read();
    EXPECT_EQ(h.read_bytes(dest, 2 * kSectorBytes), file_pattern(2 * kSectorBytes, 3));
    EXPECT_EQ(h.read_bytes(gv_ss_vram_save, 0x4000), std::vector<uint8_t>(0x4000, 0xA5));
}

}  // namespace
}  // namespace psxhost
