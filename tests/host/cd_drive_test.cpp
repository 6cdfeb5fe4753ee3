// The drive at register level (host/hardware/disc_drive.h): commands written through the four
// byte registers and their answers as interrupts queued behind each acknowledgement, sector
// reads with their headers, the lid, and the scripted faults. Guest time passes in a spinning
// routine of the test_scheme module.
#include <gtest/gtest.h>

#include "host/hardware/disc_drive.h"
#include "host/testing/psxhost_gtest.h"

namespace psxhost {
namespace {

const std::string kScheme = PSX_TEST_MODULE_DIR "/test_scheme.so";
constexpr uint32_t kSpin = 0x80120900;   // spins while the word at a0 is not 0
constexpr uint32_t kBusy = 0x801A0000;
constexpr uint32_t kIndex = kCdRegisters, kReg1 = kCdRegisters + 1, kReg2 = kCdRegisters + 2,
                   kReg3 = kCdRegisters + 3;

// An interrupt as the library takes it: type, response bytes.
struct Taken {
    uint32_t type;
    std::vector<uint8_t> bytes;
    bool operator==(const Taken& o) const { return type == o.type && bytes == o.bytes; }
};
std::ostream& operator<<(std::ostream& os, const Taken& t) {
    os << "type " << t.type << " {";
    for (uint8_t b : t.bytes) os << " " << std::hex << unsigned{b} << std::dec;
    return os << " }";
}

class CdDriveTest : public HostTest {
protected:
    void SetUp() override {
        h.load(kScheme);
        disc = install_disc_drive(h);
        disc->read_start_cycles = 30000;
        disc->sector_cycles = 40000;
        drive = install_cd_drive(h, disc);
    }
    // Guest time passes by n cycles (the drive's events run on the way).
    void pass(uint64_t n) {
        h.write32(kBusy, 1);
        h.schedule(h.cycles() + n, [this] { h.write32(kBusy, 0); });
        h.call(kSpin, {kBusy});
    }
    void send(uint8_t code, std::vector<uint8_t> params = {}) {
        h.write8(kIndex, 0);
        for (uint8_t p : params) h.write8(kReg2, p);
        h.write8(kReg1, code);
    }
    // The current interrupt taken and acknowledged (type 0: none).
    Taken take() {
        h.write8(kIndex, 1);
        Taken t{h.read8(kReg3) & 7u, {}};
        while ((h.read8(kIndex) & 0x20) != 0) t.bytes.push_back(static_cast<uint8_t>(h.read8(kReg1)));
        h.write8(kIndex, 1);
        h.write8(kReg3, 7);
        return t;
    }
    // Every interrupt of the next `cycles`, each taken as soon as it is current.
    std::vector<Taken> answers_within(uint64_t cycles, uint64_t step = 1000) {
        std::vector<Taken> v;
        for (uint64_t t = 0; t < cycles; t += step) {
            pass(step);
            while (drive->current() != nullptr) v.push_back(take());
        }
        return v;
    }

    std::shared_ptr<DiscDrive> disc;
    std::shared_ptr<CdDrive> drive;
};

TEST_F(CdDriveTest, EachCommandIsAnsweredAsItsDescriptionSays) {
    struct Case {
        const char* what;
        uint8_t code;
        std::vector<uint8_t> params;
        bool lid_open;
        std::vector<Taken> answers;
    };
    const std::vector<Case> cases = {
        {"status", 0x01, {}, false, {{3, {0x02}}}},
        {"set position", 0x02, {0x00, 0x02, 0x10}, false, {{3, {0x02}}}},
        {"set mode", 0x0E, {0xA0}, false, {{3, {0x02}}}},
        {"unmute", 0x0C, {}, false, {{3, {0x02}}}},
        {"pause completes", 0x09, {}, false, {{3, {0x02}}, {2, {0x02}}}},
        {"initialise completes", 0x0A, {}, false, {{3, {0x02}}, {2, {0x02}}}},
        {"too few parameter bytes", 0x02, {0x00, 0x02}, false, {{5, {0x03, 0x20}}}},
        {"a parameter byte too many", 0x01, {0x00}, false, {{5, {0x03, 0x20}}}},
        {"a command the drive does not know", 0x1F, {}, false, {{5, {0x03, 0x40}}}},
        {"lid open: status still answers", 0x01, {}, true, {{3, {0x10}}}},
        {"lid open: others fail", 0x0E, {0x80}, true, {{5, {0x11, 0x80}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drive->lid_open = c.lid_open;
        send(c.code, c.params);
        EXPECT_EQ(answers_within(drive->ack_cycles + drive->complete_cycles + 5000), c.answers);
        ASSERT_FALSE(drive->log.empty());
        EXPECT_EQ(drive->log.back().params, c.params);
    }
}

TEST_F(CdDriveTest, TheDescriptionHoldsTheLibrarysCommands) {
    std::vector<uint8_t> codes;
    for (const CdCommandInfo& c : cd_commands()) codes.push_back(c.code);
    EXPECT_EQ(codes, (std::vector<uint8_t>{0x01, 0x02, 0x06, 0x09, 0x0A, 0x0C, 0x0E}));
    EXPECT_EQ(cd_command(0x02)->params, 3);
    EXPECT_TRUE(cd_command(0x0A)->two_replies);
    EXPECT_EQ(cd_command(0x03), nullptr);
}

// A completion waits behind the unacknowledged acknowledgement and raises source 2 only when
// it becomes current, the gap after the acknowledgement.
TEST_F(CdDriveTest, AnInterruptWaitsBehindTheAcknowledgementOfTheOneBefore) {
    send(0x09);
    pass(drive->ack_cycles + drive->complete_cycles + 1000);
    ASSERT_NE(drive->current(), nullptr);
    EXPECT_EQ(drive->current()->type, 3);
    EXPECT_EQ(drive->queued(), 2u);
    EXPECT_EQ(h.irq_status() & (1u << kIrqCd), 1u << kIrqCd);
    h.set_irq_status(0);

    EXPECT_EQ(take(), (Taken{3, {0x02}}));
    EXPECT_EQ(drive->current(), nullptr) << "the next one comes after the gap";
    pass(drive->gap_cycles + 100);
    ASSERT_NE(drive->current(), nullptr);
    EXPECT_EQ(drive->current()->type, 2);
    EXPECT_EQ(h.irq_status() & (1u << kIrqCd), 1u << kIrqCd);
    EXPECT_EQ(take(), (Taken{2, {0x02}}));
    EXPECT_EQ(drive->acknowledged, 2u);
}

TEST_F(CdDriveTest, WithoutItsEnableBitAnInterruptRaisesNoSource) {
    h.write8(kIndex, 1);
    h.write8(kReg2, 0);
    send(0x01);
    pass(drive->ack_cycles + 1000);
    ASSERT_NE(drive->current(), nullptr);
    EXPECT_EQ(h.irq_status() & (1u << kIrqCd), 0u);
}

TEST_F(CdDriveTest, ARegisterReadOrWrittenWiderThanAByteIsAFault) {
    EXPECT_EQ(faults_of([&] { h.read16(kIndex); }).size(), 1u);
    EXPECT_EQ(faults_of([&] { h.write32(kIndex, 0); }).size(), 1u);
}

// Three sectors from 00:02:10 in mode 0x20, each 2340 bytes from its header on; then the
// disc's end.
TEST_F(CdDriveTest, AReadDeliversEachSectorFromItsHeaderAndEndsAtTheDiscsEnd) {
    disc->add_file("A.BIN", 10, file_pattern(3 * kSectorBytes, 0x21));
    send(0x0E, {0x20});
    send(0x02, {0x00, 0x02, 0x10});
    answers_within(drive->ack_cycles + 2000);
    send(0x06);
    std::vector<Taken> got;
    Recorded<std::vector<uint8_t>> data{"the sectors read from the data port"};
    for (int i = 0; i < 400 && got.size() < 5; ++i) {
        pass(1000);
        while (drive->current() != nullptr) {
            const bool sector = drive->current()->type == 1;
            got.push_back(take());
            if (!sector) continue;
            h.write8(kIndex, 0);
            h.write8(kReg3, 0x80);
            std::vector<uint8_t> bytes;
            while ((h.read8(kIndex) & 0x40) != 0) bytes.push_back(static_cast<uint8_t>(h.read8(kReg2)));
            data.push_back(bytes);
        }
    }
    EXPECT_EQ(got, (std::vector<Taken>{{3, {0x22}}, {1, {0x22}}, {1, {0x22}}, {1, {0x22}}, {4, {0x02}}}));
    ASSERT_EQ(data.size(), 3u);
    const auto file = file_pattern(3 * kSectorBytes, 0x21);
    for (uint32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(data[i].size(), 2340u);
        const auto pos = cd_pos_of(10 + i);
        EXPECT_EQ(std::vector<uint8_t>(data[i].begin(), data[i].begin() + 4),
                  (std::vector<uint8_t>{pos[0], pos[1], pos[2], 2}));
        EXPECT_TRUE(std::equal(data[i].begin() + 12, data[i].begin() + 12 + kSectorBytes,
                               file.begin() + i * kSectorBytes));
    }
    EXPECT_EQ(drive->sectors, (std::vector<uint32_t>{10, 11, 12}));
    EXPECT_FALSE(drive->reading);
}

TEST_F(CdDriveTest, TheModeChoosesHowMuchOfASectorARequestDelivers) {
    struct Case {
        uint8_t mode;
        size_t bytes;
        uint8_t first;   // the first byte delivered
    };
    disc->add_file("A.BIN", 0, std::vector<uint8_t>(kSectorBytes, 0x5C));
    for (const Case& c : std::vector<Case>{{0x00, 2048, 0x5C}, {0x80, 2048, 0x5C}, {0x10, 2328, 0x00},
                                           {0x20, 2340, 0x00}, {0x30, 2340, 0x00}}) {
        SCOPED_TRACE(unsigned{c.mode});
        drive->mode = c.mode;
        drive->target = 0;
        send(0x06);
        bool sector = false;
        for (int i = 0; i < 100 && !sector; ++i) {
            pass(1000);
            while (!sector && drive->current() != nullptr) sector = take().type == 1;
        }
        send(0x09);
        h.write8(kIndex, 0);
        h.write8(kReg3, 0x80);
        EXPECT_EQ(drive->data_left(), c.bytes);
        EXPECT_EQ(h.read8(kReg2), c.first);
        h.write8(kReg3, 0);
        EXPECT_EQ(drive->data_left(), 0u);
        answers_within(drive->ack_cycles + drive->complete_cycles + 50000);
    }
}

// The library takes a sector's header and its data as two transfers, each after its own
// request 0x80: the second request goes on where the first transfer stopped; only an emptied
// FIFO or the next sector loads from the header again.
TEST_F(CdDriveTest, ARequestWhileTheSectorsBytesWaitKeepsTheirPlace) {
    disc->add_file("A.BIN", 0, file_pattern(2 * kSectorBytes, 0x33));
    const auto file = file_pattern(2 * kSectorBytes, 0x33);
    const auto word_at = [&](size_t at) {
        return uint32_t{file[at]} | uint32_t{file[at + 1]} << 8 | uint32_t{file[at + 2]} << 16 |
               uint32_t{file[at + 3]} << 24;
    };
    drive->mode = 0x20;
    drive->target = 0;
    send(0x06);
    const auto next_sector = [&] {
        bool sector = false;
        for (int i = 0; i < 400 && !sector; ++i) {
            pass(1000);
            while (!sector && drive->current() != nullptr) sector = take().type == 1;
        }
        ASSERT_TRUE(sector);
    };
    next_sector();
    h.write8(kIndex, 0);
    h.write8(kReg3, 0x80);
    for (int i = 0; i < 3; ++i) drive->take_word(h);       // the 12-byte header
    h.write8(kReg3, 0x80);
    EXPECT_EQ(drive->data_left(), 2340u - 12);
    EXPECT_EQ(drive->take_word(h), word_at(0));
    h.write8(kReg3, 0);                                     // emptied: the next request reloads
    h.write8(kReg3, 0x80);
    EXPECT_EQ(drive->data_left(), 2340u);
    next_sector();
    h.write8(kIndex, 0);
    h.write8(kReg3, 0x80);                                  // the next sector, from its header
    EXPECT_EQ(drive->data_left(), 2340u);
    for (int i = 0; i < 3; ++i) drive->take_word(h);
    EXPECT_EQ(drive->take_word(h), word_at(kSectorBytes));
    send(0x09);
}

// A read answers its command first: whatever the read brings (its first sector, the disc's end,
// a lid opening) comes behind the acknowledgement, however soon it is due - before it, with it,
// or after it.
TEST_F(CdDriveTest, AReadsFirstAnswerComesBehindItsAcknowledgement) {
    struct Case {
        const char* what;
        uint64_t first;          // read_start_cycles
        uint32_t end;            // end_sector (0: the disc's end)
        CdReadScript script;
        uint8_t then;            // the type of the read's first answer after the acknowledgement
    };
    disc->add_file("A.BIN", 0, std::vector<uint8_t>(4 * kSectorBytes, 1));
    const uint64_t ack = drive->ack_cycles;
    const Case cases[] = {
        {"a sector due at once", 1, 0, {}, 1},
        {"a sector due before the acknowledgement", ack - 1, 0, {}, 1},
        {"a sector due with it", ack, 0, {}, 1},
        {"a sector due after it", ack + 1, 0, {}, 1},
        {"a sector due long after it", 30000, 0, {}, 1},
        {"the disc's end with it", ack, 2, {}, 4},
        {"a lid opening with it", ack, 0, CdReadScript{.lid_open_at = 0}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        disc->read_start_cycles = c.first;
        drive->end_sector = c.end;
        drive->reads.push_back(c.script);
        drive->target = 2;
        drive->delivered.clear();
        send(0x06);
        answers_within(ack + c.first + 3000);
        ASSERT_GE(drive->delivered.size(), 2u);
        EXPECT_EQ(drive->delivered[0].type, 3);
        EXPECT_EQ(drive->delivered[1].type, c.then);
        send(0x09);
        answers_within(ack + drive->complete_cycles + 5000);
    }
}

// A lid opening during a read ends it with an error; the status keeps bit 4 until a command 1
// has reported it with the lid closed.
TEST_F(CdDriveTest, TheLidFlagStaysUntilAStatusCommandReportsIt) {
    disc->add_file("A.BIN", 0, std::vector<uint8_t>(4 * kSectorBytes, 1));
    drive->reads.push_back(CdReadScript{.lid_open_at = 1});
    send(0x06);
    EXPECT_EQ(answers_within(150000), (std::vector<Taken>{{3, {0x22}}, {1, {0x22}}, {5, {0x11, 0x08}}}));
    EXPECT_TRUE(drive->lid_open);
    drive->close_lid();
    EXPECT_EQ(drive->status(), 0x12);
    send(0x01);
    send(0x01);
    EXPECT_EQ(answers_within(drive->ack_cycles + 5000), (std::vector<Taken>{{3, {0x12}}, {3, {0x02}}}));
}

TEST_F(CdDriveTest, ScriptedAnswersStallsAndWrongHeaders) {
    disc->add_file("A.BIN", 0, std::vector<uint8_t>(8 * kSectorBytes, 1));
    drive->answers[0x0A].push_back({});                                   // silence
    drive->answers[0x0C].push_back({CdInterrupt{5, {0x03, 0x10}}});      // an error answer
    send(0x0A);
    EXPECT_TRUE(answers_within(drive->ack_cycles + drive->complete_cycles + 5000).empty());
    send(0x0C);
    send(0x0C);
    EXPECT_EQ(answers_within(drive->ack_cycles + 5000), (std::vector<Taken>{{5, {0x03, 0x10}}, {3, {0x02}}}));
    EXPECT_EQ(drive->codes(), (std::vector<uint8_t>{0x0A, 0x0C, 0x0C}));
    EXPECT_TRUE(drive->log[0].scripted && drive->log[1].scripted && !drive->log[2].scripted);

    drive->mode = 0x20;
    drive->reads.push_back(CdReadScript{.stall_after = 2, .wrong_header_at = 1});
    send(0x06);
    std::vector<uint32_t> headers;
    for (int i = 0; i < 300; ++i) {
        pass(1000);
        while (drive->current() != nullptr) {
            const bool sector = drive->current()->type == 1;
            take();
            if (!sector) continue;
            h.write8(kIndex, 0);
            h.write8(kReg3, 0x80);
            const uint32_t w = drive->take_word(h);
            headers.push_back(cd_sector_of({static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8),
                                            static_cast<uint8_t>(w >> 16)}));
        }
    }
    EXPECT_EQ(headers, (std::vector<uint32_t>{0, 2})) << "sector 1 carries sector 2's position; then silence";
    EXPECT_TRUE(drive->reading) << "a stalled read still reads";
}

}  // namespace
}  // namespace psxhost
