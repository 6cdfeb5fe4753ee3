// The host's additions for the scene player: the disc drive (positions, drive commands,
// sector reads delivered as interrupts, file lookups, streamed reads into the ring of stream
// frames), the VRAM behind the image routines, the disc loader, and the frame services with
// packet areas named by the frame buffers and their extra ordering table.
#include <gtest/gtest.h>

#include "guest/records.h"
#include "guest/resident.h"
#include "host/hardware/disc_drive.h"
#include "host/resident/file_load.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"
#include "host/hardware/vram.h"

namespace psxhost {
namespace {

const std::string kScheme = PSX_TEST_MODULE_DIR "/test_scheme.so";
constexpr uint32_t kSpin = 0x80120900;     // spins while the word at a0 is not 0
constexpr uint32_t kReady = 0x80050000;    // the sector-ready routine of the tests (a stand-in)
constexpr uint32_t kBusy = 0x801A0000;
constexpr uint32_t kRec = 0x801A0100;      // a cd_file_rec
constexpr uint32_t kName = 0x801A0200;
constexpr uint32_t kDest = 0x80180000;
constexpr uint32_t kRing = 0x80190000;
constexpr uint32_t kWords = 0x801A0300;    // frame word, header word

class DiscDriveTest : public HostTest {
protected:
    void SetUp() override {
        h.load(kScheme);
        drive = install_disc_drive(h);
    }
    // Writes a position record of a sector at addr (byte 3 left as it is).
    void put_pos(uint32_t addr, uint32_t sector) {
        const auto p = cd_pos_of(sector);
        h.write_bytes(addr, p.data(), 3);
    }
    uint32_t command(uint32_t cmd, uint32_t param = 0, uint32_t result = 0) {
        return h.call(res_cd_command, {cmd, param, result});
    }
    // The tests' sector-ready routine: keeps the status it is given and copies `words` of
    // the sector (through res_cd_get_sector) to kDest + 0x800 per sector received; after
    // `last` sectors it clears the busy word.
    void install_ready(uint32_t words, uint32_t last) {
        h.stand_in(
            kReady,
            [this, words, last](Host& host) {
                statuses.push_back(host.arg(0));
                const uint32_t n = static_cast<uint32_t>(statuses.size());
                if (n == last) host.write32(kBusy, 0);
                host.set_reg(reg::a0, kDest + 0x800 * (n - 1));
                host.set_reg(reg::a1, words);
                host.jump(res_cd_get_sector);
            },
            "ready");
    }

    std::shared_ptr<DiscDrive> drive;
    std::vector<uint32_t> statuses;
};

// ---- positions ----

TEST_F(DiscDriveTest, PositionsAreBcdSeventyFiveSectorsASecondFromTwoSeconds) {
    struct Case {
        uint32_t sector;
        std::array<uint8_t, 3> pos;
    };
    const Case cases[] = {
        {0, {0x00, 0x02, 0x00}},     {74, {0x00, 0x02, 0x74}},    {75, {0x00, 0x03, 0x00}},
        {4349, {0x00, 0x59, 0x74}},  {4350, {0x01, 0x00, 0x00}},  {12345, {0x02, 0x46, 0x45}},
        {0xFFFFFF6A, {0x00, 0x00, 0x00}},  // 00:00:00 is 150 sectors before sector 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sector);
        h.write32(kRec, 0xAA000000);
        EXPECT_EQ(h.call(res_cd_int_to_pos, {c.sector, kRec}), kRec);
        EXPECT_EQ(h.read8(kRec), c.pos[0]);
        EXPECT_EQ(h.read8(kRec + 1), c.pos[1]);
        EXPECT_EQ(h.read8(kRec + 2), c.pos[2]);
        EXPECT_EQ(h.read8(kRec + 3), 0xAAu) << "byte 3 is not written";
        EXPECT_EQ(h.call(res_cd_pos_to_int, {kRec}), c.sector);
    }
}

// ---- commands ----

TEST_F(DiscDriveTest, CommandsAreRecordedAndRefusedTheirCountOfTimes) {
    drive->refuse[2] = 2;
    drive->refuse[13] = 1;
    put_pos(kRec, 1000);
    h.write32(kRec + 8, 0x00000101);  // command 13's block: file 1, channel 1
    EXPECT_EQ(command(2, kRec), 0u);
    EXPECT_EQ(command(2, kRec), 0u);
    EXPECT_EQ(drive->target, 0u) << "a refused command does nothing";
    EXPECT_EQ(command(2, kRec), 1u);
    EXPECT_EQ(drive->target, 1000u);
    EXPECT_EQ(h.call(res_cd_command_wait, {13, kRec + 8, 0}), 0u);
    EXPECT_EQ(h.call(res_cd_command_wait, {13, kRec + 8, 0}), 1u);
    EXPECT_EQ(command(12), 1u);
    EXPECT_EQ(command(11), 1u);

    EXPECT_EQ(drive->count(2), 3u);
    EXPECT_EQ(drive->count(13), 2u);
    EXPECT_EQ(drive->issued(), (std::vector<uint32_t>{2, 13, 12, 11}));
    ASSERT_EQ(drive->commands.size(), 7u);
    EXPECT_FALSE(drive->commands[0].waited);
    EXPECT_TRUE(drive->commands[4].waited);
    EXPECT_EQ(drive->commands[4].param, kRec + 8);
    EXPECT_EQ(drive->commands[4].bytes, (std::array<uint8_t, 4>{1, 1, 0, 0}));
    EXPECT_EQ(drive->filter, (std::array<uint8_t, 2>{1, 1}));
}

TEST_F(DiscDriveTest, SeekMovesTheHeadAndCommandSixteenReportsIt) {
    put_pos(kRec, 3000);
    EXPECT_EQ(command(21, kRec), 1u);
    h.fill(kDest, 8, 0xEE);
    EXPECT_EQ(command(16, 0, kDest), 1u);
    const auto p = cd_pos_of(3000);
    EXPECT_EQ(h.read_bytes(kDest, 8), (std::vector<uint8_t>{p[0], p[1], p[2], 0, 0, 0, 0, 0}));

    h.write32(kRec + 8, 0x80);
    EXPECT_EQ(command(14, kRec + 8), 1u);
    EXPECT_EQ(drive->mode, 0x80u);
}

TEST_F(DiscDriveTest, AnUnknownCommandOrAMissingParameterBlockIsAFault) {
    EXPECT_EQ(faults_of([&] { command(1); }).size(), 1u);
    EXPECT_EQ(faults_of([&] { command(6); }).size(), 1u);
}

TEST_F(DiscDriveTest, WaitCommandAnswersItsScriptThenCompleted) {
    drive->wait_statuses = {5, 1};
    EXPECT_EQ(h.call(res_cd_wait_command, {0, 0}), 5u);
    EXPECT_EQ(h.call(res_cd_wait_command, {0, 0}), 1u);
    EXPECT_EQ(h.call(res_cd_wait_command, {0, 0}), 2u);
    EXPECT_EQ(drive->wait_commands, 3u);
}

// ---- file lookup ----

TEST_F(DiscDriveTest, FindFileFillsTheRecordOfANamedFile) {
    drive->add_file("\\SCENE\\S01.DAT;1", 2000, file_pattern(5000, 1));
    h.write_string(kName, "\\SCENE\\S01.DAT;1");
    h.fill(kRec, 24, 0xEE);
    EXPECT_EQ(h.call(res_cd_find_file, {kRec, kName}), kRec);
    const auto p = cd_pos_of(2000);
    EXPECT_EQ(h.read_bytes(kRec, 4), (std::vector<uint8_t>{p[0], p[1], p[2], 0}));
    EXPECT_EQ(h.read32(kRec + 4), 5000u);
    EXPECT_EQ(h.read_string(kRec + 8), "\\SCENE\\S01.DAT;");  // 15 characters and the zero

    h.write_string(kName, "\\SCENE\\S02.DAT;1");
    EXPECT_EQ(h.call(res_cd_find_file, {kRec, kName}), 0u) << "a name the disc does not have";
    EXPECT_EQ(drive->lookups.size(), 2u);
}

TEST_F(DiscDriveTest, FindFileMissesItsCountOfTimes) {
    drive->add_file("A", 100, file_pattern(10, 1));
    drive->find_misses = 2;
    h.write_string(kName, "A");
    EXPECT_EQ(h.call(res_cd_find_file, {kRec, kName}), 0u);
    EXPECT_EQ(h.call(res_cd_find_file, {kRec, kName}), 0u);
    EXPECT_EQ(h.call(res_cd_find_file, {kRec, kName}), kRec);
}

TEST_F(DiscDriveTest, StreamFileLookupGoesThroughItsReference) {
    drive->add_stream_file("MOVIE", 4000, {stream_frame({}, kLastFrameMark)});
    drive->stream_refs[7] = "MOVIE";
    h.call(res_lookup_stream_file, {kRec, 7});
    EXPECT_EQ(h.call(res_cd_pos_to_int, {kRec}), 4000u);
    EXPECT_EQ(h.read32(kRec + 4), 6u * kSectorBytes) << "five lead sectors and one frame";
    EXPECT_EQ(faults_of([&] { h.call(res_lookup_stream_file, {kRec, 8}); }).size(), 1u);
}

TEST_F(DiscDriveTest, SceneFileLaysOutHeaderInstallAndDataParts) {
    SceneFile f;
    f.hdr_word = 0x11;
    f.flags = 0x0C;
    f.frame_limit = 300;
    f.install = file_pattern(3000, 3);
    f.data = file_pattern(100, 9);
    drive->add_file("S", 500, scene_file(f));
    const auto hdr = drive->sector(500);
    auto word = [&](size_t at) { return uint32_t{hdr[at]} | hdr[at + 1] << 8 | hdr[at + 2] << 16 | uint32_t{hdr[at + 3]} << 24; };
    EXPECT_EQ(word(0x00), 1u);
    EXPECT_EQ(word(0x04), 3000u);
    EXPECT_EQ(word(0x10), 3u);
    EXPECT_EQ(word(0x14), 100u);
    EXPECT_EQ(word(0x18), 0x11u);
    EXPECT_EQ(word(0x1C), 0x0Cu);
    EXPECT_EQ(word(0x20), 300u);
    EXPECT_EQ(drive->sector(501), std::vector<uint8_t>(f.install.begin(), f.install.begin() + 2048));
    auto data = drive->sector(503);
    EXPECT_EQ(std::vector<uint8_t>(data.begin(), data.begin() + 100), f.data);
    EXPECT_EQ(data[100], 0u);

    f.install.clear();
    drive->add_file("T", 600, scene_file(f));
    const auto plain = drive->sector(600);
    EXPECT_EQ(plain[0x04], 0u);
    EXPECT_EQ(plain[0x10], 1u) << "no install part: the data part follows the header";
}

// ---- sector reads ----

TEST_F(DiscDriveTest, SectorsOfAReadReachTheReadyRoutineAsInterruptsWhileAGuestLoopSpins) {
    const auto bytes = file_pattern(3 * kSectorBytes, 5);
    drive->add_file("F", 1200, bytes);
    drive->read_start_cycles = 2000;
    drive->sector_cycles = 1500;
    install_ready(0x200, 3);
    h.call(res_cd_set_ready_callback, {kReady});
    put_pos(kRec, 1200);
    h.write32(kBusy, 1);
    const uint64_t issued_at = h.cycles();
    EXPECT_EQ(command(6, kRec), 1u);
    h.set_reg(reg::s3, 0x5A5A5A5A);

    EXPECT_EQ(h.call(kSpin, {kBusy}), 0u);
    EXPECT_EQ(h.reg(reg::s3), 0x5A5A5A5Au) << "the spinning routine's registers are restored";
    EXPECT_EQ(statuses, (std::vector<uint32_t>{1, 1, 1}));
    EXPECT_EQ(h.read_bytes(kDest, bytes.size()), bytes);
    ASSERT_GE(drive->deliveries.size(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(drive->deliveries[i].sector, 1200 + i);
        EXPECT_EQ(drive->deliveries[i].routine, kReady);
        EXPECT_GE(drive->deliveries[i].cycle, issued_at + 2000 + 1500 * i);
    }
    const auto calls = h.calls_to(kReady);
    ASSERT_EQ(calls.size(), 3u);
    for (const CallRecord& c : calls) {
        EXPECT_TRUE(c.interrupt);
        EXPECT_EQ(c.sp, kInterruptStackTop);
    }
    EXPECT_EQ(drive->head, 1203u);
}

TEST_F(DiscDriveTest, GetSectorCopiesItsWordCountAtMostOneSector) {
    struct Case {
        uint32_t words;
        uint32_t copied;
    };
    const Case cases[] = {{0, 512}, {1, 1}, {238, 238}, {512, 512}, {513, 512}, {952, 512}};
    const auto bytes = file_pattern(kSectorBytes, 8);
    drive->add_file("F", 10, bytes);
    drive->read_start_cycles = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        statuses.clear();
        h.fill(kDest, 2 * kSectorBytes, 0xEE);
        install_ready(c.words, 1);
        h.call(res_cd_set_ready_callback, {kReady});
        put_pos(kRec, 10);
        h.write32(kBusy, 1);
        command(6, kRec);
        h.call(kSpin, {kBusy});
        const auto got = h.read_bytes(kDest, 2 * kSectorBytes);
        EXPECT_EQ(std::vector<uint8_t>(got.begin(), got.begin() + 4 * c.copied),
                  std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4 * c.copied));
        EXPECT_EQ(got[4 * c.copied], 0xEEu);
    }
}

TEST_F(DiscDriveTest, ASectorDueBeforeTheRoutineIsInstalledGoesToTheOneBefore) {
    drive->add_file("F", 10, file_pattern(2 * kSectorBytes, 1));
    drive->read_start_cycles = 0;
    drive->sector_cycles = 5000;
    install_ready(0x200, 1);
    put_pos(kRec, 10);
    command(6, kRec);  // the first sector is due at once: delivered before the next call
    EXPECT_EQ(h.call(res_cd_set_ready_callback, {kReady}), 0u);
    h.write32(kBusy, 1);
    h.call(kSpin, {kBusy});
    ASSERT_GE(drive->deliveries.size(), 2u);
    EXPECT_EQ(drive->deliveries[0].routine, 0u);
    EXPECT_EQ(drive->deliveries[1].routine, kReady);
    EXPECT_EQ(drive->deliveries[1].sector, 11u);
    EXPECT_EQ(drive->lost(), 1u);
    EXPECT_EQ(h.calls_to(kReady).size(), 1u);
}

TEST_F(DiscDriveTest, PauseStopsTheReadAndANewReadRestartsAtItsPosition) {
    drive->add_file("F", 10, file_pattern(4 * kSectorBytes, 1));
    drive->read_start_cycles = 100;
    drive->sector_cycles = 100;
    h.call(res_cd_set_ready_callback, {kReady});
    h.stand_in_value(kReady, 0, "ready");
    put_pos(kRec, 10);
    command(6, kRec);
    h.add_cycles(250);  // two sectors come due
    command(9);
    h.add_cycles(1000);
    h.call(res_cd_wait_data, {0, 0});
    EXPECT_EQ(drive->deliveries.size(), 2u);
    EXPECT_FALSE(drive->reading);

    put_pos(kRec, 13);
    command(6, kRec);
    h.add_cycles(150);
    h.call(res_cd_wait_data, {0, 0});
    ASSERT_EQ(drive->deliveries.size(), 3u);
    EXPECT_EQ(drive->deliveries[2].sector, 13u);
}

TEST_F(DiscDriveTest, ASectorWaitsForTheEndOfACriticalSection) {
    drive->add_file("F", 10, file_pattern(kSectorBytes, 1));
    drive->read_start_cycles = 10;
    h.call(res_cd_set_ready_callback, {kReady});
    h.stand_in_value(kReady, 0, "ready");
    put_pos(kRec, 10);
    command(6, kRec);
    h.set_critical(true);
    h.add_cycles(100);
    h.call(res_cd_wait_data, {0, 0});
    EXPECT_TRUE(h.calls_to(kReady).empty());
    EXPECT_EQ(h.pending_interrupts(), 1u);
    h.set_critical(false);
    h.call(res_cd_wait_data, {0, 0});
    EXPECT_EQ(h.calls_to(kReady).size(), 1u);
}

// ---- streamed reads ----

class DiscStreamTest : public DiscDriveTest {
protected:
    // Frame i: one record (opcode i, param 0) whose payload is `sizes[i]` bytes of i; the last
    // frame carries the end mark.
    void add_stream(const std::vector<size_t>& sizes, uint32_t at = 5000) {
        std::vector<std::vector<uint8_t>> frames;
        for (size_t i = 0; i < sizes.size(); ++i) {
            StreamRecord r{static_cast<uint8_t>(i), 0, std::vector<uint8_t>(sizes[i], static_cast<uint8_t>(i))};
            frames.push_back(stream_frame({r}, i + 1 == sizes.size() ? kLastFrameMark : 0));
        }
        drive->add_stream_file("STR", at, frames);
    }
    void start_at(uint32_t sector, uint32_t ring_sectors = 16) {
        h.call(res_cd_set_stream_ring, {kRing, ring_sectors});
        put_pos(kRec, sector);
        EXPECT_EQ(command(2, kRec), 1u);
        EXPECT_NE(h.call(res_cd_start_stream_read, {0x120}), 0u);
    }
    // res_cd_next_stream_frame: the data address, or 0 when no frame was handed.
    uint32_t next() { return h.call(res_cd_next_stream_frame, {kWords, kWords + 4}) == 0 ? h.read32(kWords) : 0; }
    void free_frame(uint32_t data) { EXPECT_EQ(h.call(res_cd_free_stream_frame, {data}), 0u); }
};

TEST_F(DiscStreamTest, FramesEnterTheRingFromTheStartPositionAndAreHandedInOrder) {
    add_stream({10, 20, 30});
    drive->refuse_stream_start = 1;
    h.call(res_cd_set_stream_ring, {kRing, 16});
    put_pos(kRec, 5005);
    command(2, kRec);
    EXPECT_EQ(h.call(res_cd_start_stream_read, {0x168}), 0u);
    EXPECT_EQ(next(), 0u) << "no stream runs";
    EXPECT_EQ(h.call(res_cd_start_stream_read, {0x168}), 1u);
    EXPECT_EQ(drive->stream_starts, (std::vector<uint32_t>{0x168}));

    const uint32_t first = next();
    EXPECT_EQ(first, kRing + kStreamHeaderBytes);
    EXPECT_EQ(h.read32(kWords + 4), kRing) << "the header word";
    // The frame's data is its command list: one record of 2 + 10 / 2 halfwords, opcode 0,
    // then the terminator.
    EXPECT_EQ(h.read16(first), 7u);
    EXPECT_EQ(h.read8(first + 2), 0u);
    EXPECT_EQ(h.read16(first + 14), 0u);
    EXPECT_EQ(h.read16(first + 16), 0u) << "not the last frame";
    // The header: frame index, data bytes, sectors, first sector.
    EXPECT_EQ(h.read32(kRing + 0), 0u);
    EXPECT_EQ(h.read32(kRing + 4), 18u);
    EXPECT_EQ(h.read32(kRing + 8), 1u);
    EXPECT_EQ(h.read32(kRing + 12), 5005u);

    const uint32_t second = next();
    EXPECT_EQ(second, kRing + kSectorBytes + kStreamHeaderBytes);
    free_frame(first);
    free_frame(second);
    const uint32_t third = next();
    EXPECT_EQ(h.read8(third + 2), 2u);
    EXPECT_EQ(h.read16(third + 4 + 30 + 2), kLastFrameMark);
    EXPECT_EQ(next(), 0u) << "the stream has no more frames";
    EXPECT_EQ(drive->handed, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(drive->freed, (std::vector<uint32_t>{0, 1}));
}

TEST_F(DiscStreamTest, AStartPastAFrameSkipsIt) {
    add_stream({10, 10, 10});
    start_at(5006);
    next();
    EXPECT_EQ(h.read32(kRing), 1u) << "frame 0 begins before the start position";
}

TEST_F(DiscStreamTest, AWithheldFrameIsHandedAfterItsAttempts) {
    add_stream({10, 10, 10});
    drive->withhold[1] = 2;
    drive->withhold[2] = kNever;
    start_at(5005);
    EXPECT_NE(next(), 0u);
    EXPECT_EQ(next(), 0u);
    EXPECT_EQ(next(), 0u);
    EXPECT_NE(next(), 0u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(next(), 0u);
    EXPECT_EQ(drive->handed, (std::vector<uint32_t>{0, 1}));
}

TEST_F(DiscStreamTest, TheRingFillsAsFramesAreFreedAndWrapsToItsStart) {
    // Frames of 2, 1, 2 and 2 sectors in a ring of 4: frame 2 does not fit behind frame 1
    // while frame 0 is held, and takes the ring's start once frame 0 is freed.
    add_stream({3000, 10, 3000, 3000});
    start_at(5005, 4);
    auto slots = [&] {
        std::vector<uint32_t> v;
        for (const RingFrame& r : drive->ring_frames()) v.push_back(r.first);
        return v;
    };
    EXPECT_EQ(slots(), (std::vector<uint32_t>{0, 2}));
    const uint32_t f0 = next();
    const uint32_t f1 = next();
    EXPECT_EQ(next(), 0u) << "frame 2 has no room yet";
    free_frame(f0);
    EXPECT_EQ(slots(), (std::vector<uint32_t>{2, 0}));
    const uint32_t f2 = next();
    EXPECT_EQ(f2, kRing + kStreamHeaderBytes);
    free_frame(f1);
    free_frame(f2);
    EXPECT_EQ(next(), kRing + 2 * kSectorBytes + kStreamHeaderBytes) << "frame 3 behind frame 2";
}

TEST_F(DiscStreamTest, RingStatusReportsFreeSectorsAndTheScriptedCount) {
    add_stream({10, 10, 10});
    start_at(5005, 8);
    next();
    drive->ring_status = {9};
    h.call(res_cd_stream_ring_status, {kWords, kWords + 2});
    EXPECT_EQ(h.read16(kWords), 5u);
    EXPECT_EQ(h.read16(kWords + 2), 9u);
    h.call(res_cd_stream_ring_status, {kWords, kWords + 2});
    EXPECT_EQ(h.read16(kWords + 2), 2u) << "frames 1 and 2 wait in the ring";
}

TEST_F(DiscStreamTest, EndEmptiesTheRingAndFreeingAnUnknownFrameIsAFault) {
    add_stream({10, 10});
    start_at(5005);
    const uint32_t f0 = next();
    EXPECT_EQ(faults_of([&] { h.call(res_cd_free_stream_frame, {f0 + 4}); }).size(), 1u);
    h.call(res_cd_end_stream);
    EXPECT_TRUE(drive->ring_frames().empty());
    EXPECT_EQ(next(), 0u);
    EXPECT_EQ(drive->stream_ends, 1u);
}

TEST_F(DiscStreamTest, AFrameLargerThanTheRingIsAFault) {
    add_stream({5000});
    EXPECT_EQ(faults_of([&] { start_at(5005, 2); }).size(), 1u);
}

// ---- VRAM ----

class VramTest : public HostTest {
protected:
    void SetUp() override { vram = install_vram(h); }
    void put_rect(uint32_t addr, int16_t x, int16_t y, int16_t w, int16_t hh) {
        h.write16(addr, static_cast<uint16_t>(x));
        h.write16(addr + 2, static_cast<uint16_t>(y));
        h.write16(addr + 4, static_cast<uint16_t>(w));
        h.write16(addr + 6, static_cast<uint16_t>(hh));
    }
    // Every pixel of VRAM gets a value of its own.
    void paint() {
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 1024; ++x) vram->set(x, y, static_cast<uint16_t>(x * 3 + y * 1031));
    }
    static constexpr uint32_t kRect = 0x801A0000;
    static constexpr uint32_t kBuf = 0x80180000;
    std::shared_ptr<Vram> vram;
};

TEST_F(VramTest, StoreMovesWholeWordsRowByRowAndLoadPutsThemBack) {
    struct Case {
        int16_t x, y, w, hh;
        uint32_t bytes;   // written by the store
    };
    const Case cases[] = {
        {0, 0, 4, 2, 16},
        {100, 37, 3, 3, 20},     // nine pixels: five words, the last halfword 0
        {1020, 510, 8, 4, 64},   // wraps past the right and bottom edges
        {5, 5, 0, 9, 0},
        {5, 5, 9, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.hh);
        paint();
        h.fill(kBuf, 128, 0xEE);
        put_rect(kRect, c.x, c.y, c.w, c.hh);
        EXPECT_EQ(h.call(res_store_image, {kRect, kBuf}), 0u);
        std::vector<uint8_t> want;
        for (int y = 0; y < c.hh; ++y)
            for (int x = 0; x < c.w; ++x) {
                const uint16_t p = vram->at(c.x + x, c.y + y);
                want.push_back(static_cast<uint8_t>(p));
                want.push_back(static_cast<uint8_t>(p >> 8));
            }
        if (want.size() % 4 != 0) want.insert(want.end(), {0, 0});
        ASSERT_EQ(want.size(), c.bytes);
        EXPECT_EQ(h.read_bytes(kBuf, c.bytes), want);
        EXPECT_EQ(h.read8(kBuf + c.bytes), 0xEEu) << "nothing past the transfer";

        // Loaded back over a cleared VRAM, the rectangle gets its pixels again.
        const std::vector<uint16_t> pixels = vram->read({c.x, c.y, c.w, c.hh});
        vram->fill({0, 0, 1024, 512}, 0);
        h.write16(kBuf + c.bytes, 0x7777);  // a word past the transfer is not read
        EXPECT_EQ(h.call(res_load_image, {kRect, kBuf}), 0u);
        EXPECT_EQ(vram->read({c.x, c.y, c.w, c.hh}), pixels);
        EXPECT_EQ(vram->at(c.x + c.w, c.y), 0u);
    }
    // The wrapped rectangle's fifth pixel is the first of its row at the left edge.
    paint();
    const uint16_t edge = vram->at(0, 510);
    put_rect(kRect, 1020, 510, 8, 4);
    h.call(res_store_image, {kRect, kBuf});
    EXPECT_EQ(h.read16(kBuf + 8), edge);
}

TEST_F(VramTest, MoveCopiesARectangleEvenOverItself) {
    paint();
    const std::vector<uint16_t> before = vram->read({10, 20, 6, 3});
    put_rect(kRect, 10, 20, 6, 3);
    EXPECT_EQ(h.call(res_move_image, {kRect, 12, 21}), 0u);
    EXPECT_EQ(vram->read({12, 21, 6, 3}), before);
    EXPECT_EQ(vram->at(10, 20), before[0]) << "outside the destination nothing changes";
}

TEST_F(VramTest, ClearFillsWithTheFifteenBitColourAndKeepsTheRectangle) {
    paint();
    put_rect(kRect, 0, 0, 384, 512);
    h.call(res_clear_vram_rect, {kRect, 0, 0, 0});
    EXPECT_EQ(vram->at(383, 511), 0u);
    EXPECT_NE(vram->at(384, 0), 0u);
    put_rect(kRect, 500, 10, 2, 2);
    h.call(res_clear_vram_rect_b, {kRect, 0xFF, 0x80, 0x08});
    EXPECT_EQ(vram->at(501, 11), 0x1F | (0x10 << 5) | (0x01 << 10));
    ASSERT_EQ(vram->cleared.size(), 2u);
    EXPECT_EQ(vram->cleared[1].x, 500);
    EXPECT_EQ(vram->cleared[1].h, 2);
}

// ---- the disc loader ----

using LoadServiceTest = HostTest;

TEST_F(LoadServiceTest, PollAnswersZeroItsCountOfTimesAfterEachStartThenNegative) {
    auto loader = install_load_services(h);
    EXPECT_EQ(h.call(res_poll_file_load), 0xFFFFFFFFu) << "no load runs";
    for (uint32_t polls : {0u, 1u, 3u}) {
        SCOPED_TRACE(polls);
        loader->polls_while_loading = polls;
        h.call(res_start_entry_load, {1, 78});
        for (uint32_t i = 0; i < polls; ++i) {
            EXPECT_EQ(h.call(res_poll_file_load), 0u);
            h.call(res_service_file_load);
        }
        EXPECT_EQ(h.call(res_poll_file_load), 0xFFFFFFFFu);
        EXPECT_EQ(h.call(res_poll_file_load), 0xFFFFFFFFu) << "over stays over";
        const LoadService::Load& load = loader->loads.back();
        EXPECT_EQ(load.kind, 1u);
        EXPECT_EQ(load.entry, 78u);
        EXPECT_EQ(load.polls, polls + 2);
        EXPECT_EQ(load.services, polls);
    }
    EXPECT_EQ(loader->loads.size(), 3u);
}

// A test may set a load running without starting one (a load the resident program started
// before the routine under test): the poll ends it without a record to read.
TEST_F(LoadServiceTest, PollEndsARunningLoadThatNoStartRecorded) {
    auto loader = install_load_services(h);
    loader->loading = true;
    loader->polls_left = 1;
    EXPECT_EQ(h.call(res_poll_file_load), 0u);
    EXPECT_EQ(h.call(res_poll_file_load), 0xFFFFFFFFu);
    EXPECT_FALSE(loader->loading);
}

TEST_F(LoadServiceTest, LoadByNamePlacesItsFileWhenAPollFindsItOver) {
    auto loader = install_load_services(h);
    loader->polls_while_loading = 2;
    loader->files["\\DATA\\A.BIN;1"] = {0x80150000, {1, 2, 3, 4, 5}};
    h.fill(0x80150000, 8, 0xEE);
    struct Case {
        const char* name;
        bool placed;
    };
    for (const Case& c : {Case{"\\DATA\\B.BIN;1", false}, Case{"\\DATA\\A.BIN;1", true}}) {
        SCOPED_TRACE(c.name);
        h.write_string(0x80140000, c.name);
        EXPECT_EQ(h.call(res_start_file_load, {0x80140000}), 0u);
        EXPECT_EQ(h.call(res_poll_file_load), 0u);
        EXPECT_EQ(h.call(res_poll_file_load), 0u);
        EXPECT_EQ(h.read8(0x80150000), 0xEEu) << "nothing placed while loading";
        EXPECT_EQ(h.call(res_poll_file_load), 0xFFFFFFFFu);
        EXPECT_EQ(loader->file_names().back(), c.name);
        EXPECT_EQ(loader->loads.back().entry, 0u) << "a load by name has no archive entry";
        EXPECT_EQ(loader->loads.back().polls, 3u);
        EXPECT_EQ(h.read8(0x80150000), c.placed ? 1u : 0xEEu);
    }
    EXPECT_EQ(h.read_bytes(0x80150000, 6), (std::vector<uint8_t>{1, 2, 3, 4, 5, 0xEE}));
    // An entry load afterwards places nothing again.
    h.fill(0x80150000, 5, 0);
    h.call(res_start_entry_load, {1, 9});
    for (int i = 0; i < 3; ++i) h.call(res_poll_file_load);
    EXPECT_EQ(h.read8(0x80150000), 0u);
    h.call(res_end_file_load);
    EXPECT_EQ(loader->ends, 1u);
}

// ---- frame services: packet areas of the frame buffers, the extra table ----

class BufferFrameTest : public HostTest {
protected:
    void SetUp() override {
        frame = install_frame_services(h);
        frame->areas_from_buffers = true;
        frame->packet_area_size = 0x19000;
        area(0, 0x801C6000);
        area(1, 0x801DF000);
        h.write32(gv_main + main_rec::buf_index, 0);
        h.call(res_begin_frame, {0});   // both buffers' tables emptied; buffer 0 current
        h.call(res_begin_frame, {0});
    }
    static uint32_t buffer(uint32_t b) { return gv_main + main_rec::buf + frame_buf_rec::size * b; }
    void area(uint32_t b, uint32_t at) { h.write32(buffer(b) + frame_buf_rec::packet_area, at); }
    uint32_t cursor() { return h.read32(gv_main + main_rec::packet_ptr); }
    // A 3-word rectangle packet at the cursor, linked at the head of the table word `entry`.
    void rect_at_cursor(uint32_t entry) {
        const uint32_t p = cursor();
        const uint32_t old = h.read32(entry);
        h.write32(p, 0x03000000 | (old & 0xFFFFFF));
        h.write32(p + 4, 0x60102030);
        h.write32(p + 8, 0);
        h.write32(p + 12, 0x00100010);
        h.write32(entry, (old & 0xFF000000) | (p & 0xFFFFFF));
        h.write32(gv_main + main_rec::packet_ptr, p + 16);
    }
    uint32_t draw(uint32_t addr) { return h.call(res_draw_ot, {addr}); }

    std::shared_ptr<FrameService> frame;
};

TEST_F(BufferFrameTest, BeginFrameTakesTheAreaTheBufferNamesAndEmptiesItsExtraTable) {
    EXPECT_EQ(cursor(), 0x801C6000u);
    h.write32(buffer(1) + frame_buf_rec::extra_ot, 0x12345678);
    h.call(res_begin_frame, {0});
    EXPECT_EQ(h.read32(gv_main + main_rec::buf_index), 1u);
    EXPECT_EQ(cursor(), 0x801DF000u);
    EXPECT_EQ(h.read32(buffer(1) + frame_buf_rec::extra_ot), 0x00FFFFFFu);
    area(0, 0x801A8000);  // the word changes between frames: the next frame takes the new area
    h.call(res_begin_frame, {0});
    EXPECT_EQ(cursor(), 0x801A8000u);
}

// res_put_disp_env keeps the record as it is at the call: a later change does not reach
// the kept bytes, and the hook runs after the record.
TEST_F(BufferFrameTest, PutDispEnvKeepsTheRecordAsItIsAtTheCall) {
    const uint32_t env = buffer(1) + frame_buf_rec::disp_env;
    size_t kept_at_hook = 0;
    frame->on_put_disp_env = [&](Host&) { kept_at_hook = frame->disp_envs_put.size(); };
    for (uint32_t i = 0; i < frame_buf_rec::disp_env_size; ++i) h.write8(env + i, 0x40 + i);
    EXPECT_EQ(h.call(res_put_disp_env, {env}), 0u);
    h.write8(env, 0xFF);
    ASSERT_EQ(frame->disp_envs_put.size(), 1u);
    EXPECT_EQ(frame->disp_envs_put[0].env, env);
    std::vector<uint8_t> want;
    for (uint32_t i = 0; i < frame_buf_rec::disp_env_size; ++i) want.push_back(static_cast<uint8_t>(0x40 + i));
    EXPECT_EQ(frame->disp_envs_put[0].bytes, want);
    EXPECT_EQ(kept_at_hook, 1u);
}

TEST_F(BufferFrameTest, TheExtraTableIsDrawnWithTheFramePresentedBeforeIt) {
    rect_at_cursor(buffer(0) + frame_buf_rec::ot);                        // entry 0 of the table
    rect_at_cursor(buffer(0) + frame_buf_rec::extra_ot);
    rect_at_cursor(buffer(0) + frame_buf_rec::extra_ot);
    draw(buffer(0) + frame_buf_rec::ot_last);
    draw(buffer(0) + frame_buf_rec::extra_ot);
    ASSERT_EQ(frame->presented.size(), 1u);
    EXPECT_EQ(frame->presented[0].prims.size(), 1u);
    ASSERT_EQ(frame->presented[0].extra.size(), 2u);
    EXPECT_EQ(frame->presented[0].extra[0].packet, 0x801C6020u) << "linked last, drawn first";

    // The other buffer's extra table alone, or one after a new frame start: a frame of its own.
    draw(buffer(1) + frame_buf_rec::extra_ot);
    h.call(res_begin_frame, {0});
    draw(buffer(1) + frame_buf_rec::extra_ot);
    ASSERT_EQ(frame->presented.size(), 3u);
    EXPECT_TRUE(frame->presented[2].prims.empty());
    EXPECT_EQ(frame->presented[2].buffer, 1u);
    EXPECT_EQ(faults_of([&] { draw(buffer(1) + frame_buf_rec::packet_area); }).size(), 1u);
}

TEST_F(BufferFrameTest, TheCursorIsCheckedAgainstTheAreaTheLastFrameStartGave) {
    rect_at_cursor(buffer(0) + frame_buf_rec::ot);
    // Drawing the other buffer with the cursor still in this frame's area is no fault.
    h.write32(gv_main + main_rec::buf_index, 1);
    draw(buffer(1) + frame_buf_rec::ot_last);
    h.write32(gv_main + main_rec::packet_ptr, 0x801C6000 + 0x19000);
    draw(buffer(1) + frame_buf_rec::ot_last);
    h.write32(gv_main + main_rec::packet_ptr, 0x801C6000 + 0x19004);
    EXPECT_EQ(faults_of([&] { draw(buffer(1) + frame_buf_rec::ot_last); }).size(), 1u);
}

}  // namespace
}  // namespace psxhost
