// The CD-ROM library's sector read engine: the start, the (re)start step, the sector events
// with and without the background-DMA option, the DMA completion, the closing pause, the
// wait or poll and the stop, run in region_main with the frame synchronisation answering
// the blank count the test sets. The library's command layer, callback setters, sector
// transfers and position conversion stand in: a test-side drive hands each transfer the
// next words of the sector it delivers (a 12-byte header led by the BCD position, then
// the data).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "guest/region/cdrom.h"
#include "guest/region/system.h"
#include "guest/region/time.h"
#include "region_host.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;

constexpr uint32_t kUserCallback = 0x80170F00;       // the test's read-end callback
constexpr uint32_t kOldDone = 0x80170F10, kOldReady = 0x80170F20, kOldDma = 0x80170F30;
constexpr uint32_t kDest = 0x80180000;
constexpr uint32_t kBuf = 0x80170F80;
constexpr int32_t kFirst = 1000;                      // first sector of the runs
constexpr uint32_t kSectorBytes = 2352;

uint8_t bcd(int v) { return static_cast<uint8_t>((v / 10) * 16 + v % 10); }

psxhost::Recorded<uint8_t> position(int32_t sector) {
    const int32_t n = sector + 150;
    return {"the position's minute, second and sector", {bcd(n / 75 / 60), bcd(n / 75 % 60), bcd(n % 75)}};
}

// A delivered sector: the header with the position, then bytes tagged with the sector.
std::vector<uint8_t> sector_bytes(int32_t sector) {
    std::vector<uint8_t> s(kSectorBytes);
    const std::vector<uint8_t> p = position(sector);
    std::copy(p.begin(), p.end(), s.begin());
    for (size_t i = 3; i < 12; ++i) s[i] = static_cast<uint8_t>(0xE0 + i);
    for (size_t i = 12; i < s.size(); ++i) s[i] = static_cast<uint8_t>(sector * 7 + i);
    return s;
}

struct Command {
    uint32_t via, code;
    std::vector<uint8_t> params;
    bool operator==(const Command& o) const { return via == o.via && code == o.code && params == o.params; }
};

class CdReadEngine : public RegionHost {
protected:
    void SetUp() override {
        RegionHost::SetUp();
        pending_callees(h);
        h.stand_in(kUserCallback, [this](Host& host) { ends.push_back({host.arg(0), host.arg(1)}); }, "read_end");
        h.write32(gv_cd_read_callback, kUserCallback);
        h.write32(gv_cd_read_flags, 0);
        h.write32(gv_cd_read_pausing, 0);
        h.write32(gv_cd_done_callback, kOldDone);
        h.write32(gv_cd_ready_callback, kOldReady);
        dma_handler = kOldDma;
        set_blank(1000);
        h.on_vblank([this] {
            if (!counting) return;
            const uint32_t n = h.read32(gv_vsync_count) + 1;
            h.write32(gv_vsync_count, n);
            if (at_blank) at_blank(n);
        });
    }

    // The library's command layer, abort, data result, transfers, DMA handler and console
    // text as test-local stand-ins: the cases hand the engine each sector event at a chosen
    // point, feed each transfer from the test's sector, refuse a chosen command code and read
    // the status the test sets, which the real layer answering from the drive does not give at
    // those points (the whole library with the drive runs in cd_read_flow_test.cpp). The
    // accessors and the position conversion run as themselves.
    void pending_callees(Host& host) {
        host.stand_in_value(rg_cd_abort_front, 0, "cd_abort");
        host.stand_in(rg_cd_wait_data_front, [](Host& x) {
            if (x.arg(1) != 0) x.write_bytes(x.arg(1), x.read_bytes(gv_cd_ready_response, 8).data(), 8);
            x.ret(1);
        }, "cd_data_result");
        auto command = [this](uint32_t via) {
            return [this, via](Host& x) {
                const uint32_t code = x.arg(0) & 0xFF;
                psxhost::Recorded<uint8_t> params{"the command's parameter bytes"};
                if (code == cd_cmd_set_pos) params = x.read_bytes(x.arg(1), 4);
                if (code == cd_cmd_set_mode) params = x.read_bytes(x.arg(1), 1);
                commands.push_back({via, code, params});
                const bool refused = code == refuse;
                if (!refused && code == cd_cmd_set_pos) x.write_bytes(gv_cd_last_pos, params.data(), 4);
                if (!refused && code == cd_cmd_set_mode) x.write8(gv_cd_last_mode, params[0]);
                x.ret(refused ? 0 : 1);
            };
        };
        host.stand_in(rg_cd_command_acked, command(rg_cd_command_acked), "cd_command");
        host.stand_in(rg_cd_command_sent, command(rg_cd_command_sent), "cd_command_sent");
        host.stand_in(rg_cd_command_done, command(rg_cd_command_done), "cd_command_done");
        auto transfer = [this](Host& x) {
            const uint32_t n = 4 * x.arg(1);
            ASSERT_LE(cursor + n, current.size());
            x.write_bytes(x.arg(0), current.data() + cursor, n);
            cursor += n;
            x.ret(1);
        };
        host.stand_in(rg_cd_dma_read, transfer, "cd_dma_read");
        host.stand_in(rg_cd_dma_begin, transfer, "cd_dma_begin");
        host.stand_in(rg_cd_dma_handler, [this](Host& x) {
            x.ret(dma_handler);
            dma_handler = x.arg(0);
        }, "cd_dma_handler");
        host.stand_in_value(rg_cd_dma_wait, 0, "cd_dma_wait");
        host.stand_in(rg_console_text, [this](Host& x) { texts.push_back(x.arg(0)); }, "console_text");
    }

    void set_blank(uint32_t n) { h.write32(gv_vsync_count, n); }
    int32_t word(uint32_t a) { return static_cast<int32_t>(h.read32(a)); }

    // The drive positioned at the run's first sector by the caller's command 2.
    uint32_t start(int32_t count, uint32_t mode = 0x80, int32_t first = kFirst) {
        const std::vector<uint8_t> p = position(first);
        h.write_bytes(gv_cd_last_pos, p.data(), 3);
        return h.call(rg_cd_read_start, {static_cast<uint32_t>(count), kDest, mode});
    }

    // One sector event; the transfers it makes read the sector's words in order.
    void deliver(int32_t sector, uint32_t code = cd_result_data_ready) {
        current = sector_bytes(sector);
        cursor = 0;
        h.call(rg_cd_read_event, {code, gv_cd_ready_response});
    }

    std::vector<uint32_t> codes() const {
        std::vector<uint32_t> v;
        for (const Command& c : commands) v.push_back(c.code);
        return v;
    }
    // The code of the last command, or -1 when there was none.
    int64_t last_code() const { return commands.empty() ? -1 : static_cast<int64_t>(commands.back().code); }

    // The pause's completion as the drive's interrupt reports it.
    void pause_completes() { h.call(rg_cd_read_pause_done); }

    // From the next vertical blank on, each blank counts in gv_vsync_count; `at_blank` runs
    // at each with the count reached.
    void run_blanks(std::function<void(uint32_t)> fn = nullptr) {
        at_blank = std::move(fn);
        if (!counting) h.set_cycles_per_vblank(20000);
        counting = true;
    }

    // A new read from the same callbacks in force.
    void callbacks_before() {
        h.write32(gv_cd_ready_callback, kOldReady);
        h.write32(gv_cd_done_callback, kOldDone);
        dma_handler = kOldDma;
    }

    struct End {
        uint32_t code, resp;
        bool operator==(const End& o) const { return code == o.code && resp == o.resp; }
    };
    bool counting = false;
    std::function<void(uint32_t)> at_blank;
    // The drive status the library holds (as the last answer left it).
    void set_status(uint32_t v) { h.write32(gv_cd_status, v); }
    uint32_t refuse = 0xFFFF;          // a command code the stand-ins refuse
    uint32_t dma_handler = 0;
    std::vector<uint8_t> current;
    size_t cursor = 0;
    psxhost::Recorded<Command> commands{"the drive commands sent"};
    std::vector<uint32_t> texts;
    std::vector<End> ends;
};

TEST_F(CdReadEngine, ExportsSevenPlainRoutines) {
    const Module& m = h.load(PSX_MODULE_DIR "/region_main.so");
    for (uint32_t pc : {rg_cd_read_pause_done, rg_cd_read_event, rg_cd_read_dma_done, rg_cd_read_restart,
                        rg_cd_read_stop, rg_cd_read_start, rg_cd_read_wait}) {
        expect_exports(m, {pc, {}});
        expect_refusals(h, {pc, {}});
    }
}

// The layout by the mode's bits 0x30, the drive mode with bit 5, the run set going from the
// caller's position: the read command sent without a wait, the engine's ready callback in,
// the mode sent only when it differs from the last one.
TEST_F(CdReadEngine, StartSetsTheLayoutAndTheRunGoing) {
    struct Case {
        uint32_t mode, last_mode, words, drive_mode;
        bool mode_sent;
    };
    const Case cases[] = {
        {0x80, 0x00, 512, 0xA0, true}, {0x80, 0xA0, 512, 0xA0, false}, {0x00, 0x20, 512, 0x20, false},
        {0x20, 0x00, 585, 0x20, true}, {0x10, 0x00, 582, 0x30, true},  {0x30, 0x30, 582, 0x30, false},
        {0xA0, 0xA0, 585, 0xA0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << std::hex << c.mode << " last " << c.last_mode);
        commands.clear();
        h.clear_records();
        callbacks_before();
        h.write8(gv_cd_last_mode, c.last_mode);
        set_blank(5000);
        EXPECT_EQ(start(3, c.mode), 1u);
        EXPECT_EQ(word(gv_cd_read_words), static_cast<int32_t>(c.words));
        EXPECT_EQ(h.read32(gv_cd_read_mode), c.mode | 0x20);
        EXPECT_EQ(word(gv_cd_read_count), 3);
        EXPECT_EQ(word(gv_cd_read_left), 3);
        EXPECT_EQ(h.read32(gv_cd_read_dest), kDest);
        EXPECT_EQ(h.read32(gv_cd_read_ptr), kDest);
        EXPECT_EQ(word(gv_cd_read_sector), kFirst);
        EXPECT_EQ(word(gv_cd_read_start_time), 5000);
        EXPECT_EQ(word(gv_cd_read_event_time), 5000);
        EXPECT_EQ(h.read32(gv_cd_read_saved_done), kOldDone);
        EXPECT_EQ(h.read32(gv_cd_read_saved_ready), kOldReady);
        EXPECT_EQ(h.read32(gv_cd_ready_callback), rg_cd_read_event);
        EXPECT_EQ(h.read32(gv_cd_done_callback), 0u) << "no done callback while reading";
        std::vector<Command> want;
        if (c.mode_sent) want.push_back({rg_cd_command_acked, cd_cmd_set_mode, {static_cast<uint8_t>(c.drive_mode)}});
        want.push_back({rg_cd_command_sent, cd_cmd_read, {}});
        EXPECT_EQ(commands, want);
        EXPECT_EQ(h.calls_to(rg_cd_abort_front).size(), 1u) << "the drive's pending results cleared";
    }
    EXPECT_TRUE(texts.empty());
}

// The first start sends no position; a drive still active (status bits 0xE0) is paused
// first, waiting for the pause's completion.
TEST_F(CdReadEngine, StartPausesAnActiveDriveFirst) {
    struct Case {
        uint32_t status;
        bool paused;
    };
    for (const Case& c : {Case{0x02, false}, Case{0x20, true}, Case{0x40, true}, Case{0x80, true}, Case{0x1F & ~0x10, false}}) {
        SCOPED_TRACE(testing::Message() << "status " << std::hex << c.status);
        commands.clear();
        set_status(c.status);
        h.write8(gv_cd_last_mode, 0xA0);
        EXPECT_EQ(start(2), 1u);
        std::vector<uint32_t> want{cd_cmd_read};
        if (c.paused) want.insert(want.begin(), cd_cmd_pause);
        EXPECT_EQ(codes(), want);
        if (c.paused) {
            EXPECT_EQ(commands.front().via, rg_cd_command_done);
        }
    }
}

// A run of 0 sectors or fewer is no run; a run of one is.
TEST_F(CdReadEngine, StartAnswersWhetherTheRunIsUnderWay) {
    struct Case {
        int32_t count;
        uint32_t answer;
    };
    for (const Case& c : {Case{1, 1}, Case{0, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(start(c.count), c.answer);
        EXPECT_EQ(word(gv_cd_read_left), c.count);
        EXPECT_EQ(h.read32(gv_cd_ready_callback), rg_cd_read_event) << "the read command went out all the same";
    }
}

// Lid open at the start: halted with no callback of the engine in, command 1 sent, the time
// limit from now; the lid message only when the blank count is a multiple of 64.
TEST_F(CdReadEngine, StartWithTheLidOpenHalts) {
    struct Case {
        uint32_t blank;
        bool message;
    };
    for (const Case& c : {Case{64 * 40, true}, Case{64 * 40 + 1, false}, Case{64 * 40 - 1, false}}) {
        SCOPED_TRACE(c.blank);
        commands.clear();
        texts.clear();
        set_status(0x10);
        set_blank(c.blank);
        EXPECT_EQ(start(4), 0u);
        EXPECT_EQ(word(gv_cd_read_left), -1);
        EXPECT_EQ(word(gv_cd_read_start_time), static_cast<int32_t>(c.blank));
        EXPECT_EQ(commands, (std::vector<Command>{{rg_cd_command_sent, cd_cmd_status, {}}}));
        EXPECT_EQ(h.read32(gv_cd_ready_callback), 0u);
        EXPECT_EQ(h.read32(gv_cd_done_callback), 0u);
        EXPECT_EQ(texts, c.message ? std::vector<uint32_t>{txt_cd_read_lid_open} : std::vector<uint32_t>{});
    }
}

// The 2048-byte layout: each sector's header checked and kept out of memory, the data back
// to back; the last sector ends the read with the saved ready callback back, the pause
// done callback in, the closing pause sent without a wait and the user callback with 2.
TEST_F(CdReadEngine, ARunOfSectorsLandsBackToBackAndEnds) {
    h.write8(gv_cd_last_mode, 0xA0);
    ASSERT_EQ(start(3), 1u);
    commands.clear();
    for (int i = 0; i < 3; ++i) {
        set_blank(1010 + i);
        deliver(kFirst + i);
        EXPECT_EQ(word(gv_cd_read_event_time), 1010 + i);
        EXPECT_EQ(h.read32(gv_cd_read_response), gv_cd_ready_response);
    }
    for (int i = 0; i < 3; ++i) {
        const std::vector<uint8_t> s = sector_bytes(kFirst + i);
        EXPECT_EQ(h.read_bytes(kDest + 2048 * i, 2048), std::vector<uint8_t>(s.begin() + 12, s.begin() + 12 + 2048)) << i;
    }
    EXPECT_EQ(h.read32(kDest + 3 * 2048), 0u) << "nothing past the run";
    EXPECT_EQ(word(gv_cd_read_left), 0);
    EXPECT_EQ(h.read32(gv_cd_read_ptr), kDest + 3 * 2048);
    EXPECT_EQ(word(gv_cd_read_sector), kFirst + 3);
    EXPECT_EQ(commands, (std::vector<Command>{{rg_cd_command_sent, cd_cmd_pause, {}}}));
    EXPECT_EQ(word(gv_cd_read_pausing), 1);
    EXPECT_EQ(h.read32(gv_cd_ready_callback), kOldReady);
    EXPECT_EQ(h.read32(gv_cd_done_callback), rg_cd_read_pause_done);
    EXPECT_EQ(ends, (std::vector<End>{{cd_result_complete, gv_cd_ready_response}}));
    EXPECT_TRUE(texts.empty());
    EXPECT_EQ(h.calls_to(rg_cd_dma_read).size(), 6u) << "header and data, both waited";

    pause_completes();
    EXPECT_EQ(word(gv_cd_read_pausing), 0);
    EXPECT_EQ(h.read32(gv_cd_done_callback), kOldDone);
}

// The whole-sector layouts take the words from the header on and check nothing.
TEST_F(CdReadEngine, WholeSectorLayoutsTakeTheHeaderAndCheckNothing) {
    struct Case {
        uint32_t mode, bytes;
    };
    for (const Case& c : {Case{0x20, 2340}, Case{0x10, 2328}, Case{0x30, 2328}}) {
        SCOPED_TRACE(c.mode);
        texts.clear();
        ends.clear();
        ASSERT_EQ(start(2, c.mode), 1u);
        deliver(kFirst + 5);   // a wrong position: not looked at
        deliver(kFirst + 9);
        const std::vector<uint8_t> a = sector_bytes(kFirst + 5), b = sector_bytes(kFirst + 9);
        EXPECT_EQ(h.read_bytes(kDest, c.bytes), std::vector<uint8_t>(a.begin(), a.begin() + c.bytes));
        EXPECT_EQ(h.read_bytes(kDest + c.bytes, c.bytes), std::vector<uint8_t>(b.begin(), b.begin() + c.bytes));
        EXPECT_EQ(ends, (std::vector<End>{{cd_result_complete, gv_cd_ready_response}}));
        EXPECT_TRUE(texts.empty());
        pause_completes();
    }
}

// A wrong sector or a failed event restarts the run from its first sector: pause, the first
// position and the mode again, the results cleared, the read command; the destination is
// filled again from its start.
TEST_F(CdReadEngine, AWrongSectorOrAFailedEventRestartsTheRun) {
    struct Case {
        const char* name;
        int32_t sector;
        uint32_t code;
        std::vector<uint32_t> texts;
    };
    const Case cases[] = {
        {"wrong sector", kFirst + 7, 1, {txt_cd_read_wrong_sector, txt_cd_read_retry}},
        {"data end", kFirst + 1, 4, {txt_cd_read_retry}},
        {"error", kFirst + 1, 5, {txt_cd_read_retry}},
        {"sector ready in the low byte", kFirst + 1, 0x301, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.write8(gv_cd_last_mode, 0xA0);
        ASSERT_EQ(start(3), 1u);
        deliver(kFirst);
        commands.clear();
        texts.clear();
        const size_t aborts = h.calls_to(rg_cd_abort_front).size();
        deliver(c.sector, c.code);
        EXPECT_EQ(texts, c.texts);
        if (c.texts.empty()) {
            EXPECT_EQ(word(gv_cd_read_left), 1);
            continue;
        }
        const auto first = position(kFirst);
        EXPECT_EQ(commands, (std::vector<Command>{{rg_cd_command_acked, cd_cmd_pause, {}},
                                                  {rg_cd_command_acked, cd_cmd_set_pos, {first[0], first[1], first[2], 0}},
                                                  {rg_cd_command_acked, cd_cmd_set_mode, {0xA0}},
                                                  {rg_cd_command_sent, cd_cmd_read, {}}}));
        EXPECT_EQ(h.calls_to(rg_cd_abort_front).size(), aborts + 1);
        EXPECT_EQ(word(gv_cd_read_left), 3);
        EXPECT_EQ(h.read32(gv_cd_read_ptr), kDest);
        EXPECT_EQ(word(gv_cd_read_sector), kFirst);
        EXPECT_EQ(h.read32(gv_cd_ready_callback), rg_cd_read_event);
        deliver(kFirst);
        const std::vector<uint8_t> s = sector_bytes(kFirst);
        EXPECT_EQ(h.read_bytes(kDest, 2048), std::vector<uint8_t>(s.begin() + 12, s.begin() + 12 + 2048));
        EXPECT_EQ(word(gv_cd_read_left), 2);
    }
}

// A wrong sector is moved like any other before the restart makes it void.
TEST_F(CdReadEngine, AWrongSectorIsMovedBeforeTheRestart) {
    ASSERT_EQ(start(3), 1u);
    deliver(kFirst);
    size_t transfers = h.calls_to(rg_cd_dma_read).size();
    deliver(kFirst + 4);
    EXPECT_EQ(h.calls_to(rg_cd_dma_read).size(), transfers + 2);
    EXPECT_EQ(h.calls_to(rg_cd_dma_read).back().arg(0), kDest + 2048);
}

// Within the 1200 blanks the run goes on; the first event past them ends it with 5 (the
// sector of that event still moved), and an event on a run with nothing left ends it with 2.
TEST_F(CdReadEngine, TheTimeLimitEndsTheReadAtItsNextEvent) {
    struct Case {
        uint32_t blank;
        std::vector<End> ends;
        int32_t left;
    };
    for (const Case& c : {Case{1000 + 1200, {}, 2}, Case{1000 + 1201, {{cd_result_failed, gv_cd_ready_response}}, -1}}) {
        SCOPED_TRACE(c.blank);
        ends.clear();
        callbacks_before();
        set_blank(1000);
        ASSERT_EQ(start(3), 1u);
        set_blank(c.blank);
        deliver(kFirst);
        EXPECT_EQ(ends, c.ends);
        EXPECT_EQ(word(gv_cd_read_left), c.left);
        const std::vector<uint8_t> s = sector_bytes(kFirst);
        EXPECT_EQ(h.read_bytes(kDest, 2048), std::vector<uint8_t>(s.begin() + 12, s.begin() + 12 + 2048));
        if (!c.ends.empty()) {
            EXPECT_EQ(h.read32(gv_cd_ready_callback), kOldReady);
            pause_completes();
        }
    }
    ends.clear();
    set_blank(1000);
    EXPECT_EQ(start(0), 0u);
    const size_t transfers = h.calls_to(rg_cd_dma_read).size();
    deliver(kFirst);
    EXPECT_EQ(ends, (std::vector<End>{{cd_result_complete, gv_cd_ready_response}}));
    EXPECT_EQ(h.calls_to(rg_cd_dma_read).size(), transfers) << "a run of 0 sectors takes none";
    EXPECT_EQ(word(gv_cd_read_pausing), 1);
}

// The restart step's failures halt the run with no callback of the engine in.
TEST_F(CdReadEngine, ARestartHaltsWhenACommandIsRefused) {
    struct Case {
        uint32_t refused;
        std::vector<uint32_t> codes;
    };
    for (const Case& c : {Case{cd_cmd_set_pos, {cd_cmd_pause, cd_cmd_set_pos}},
                          Case{cd_cmd_set_mode, {cd_cmd_pause, cd_cmd_set_pos, cd_cmd_set_mode}}}) {
        SCOPED_TRACE(c.refused);
        ASSERT_EQ(start(3), 1u);
        commands.clear();
        refuse = c.refused;
        EXPECT_EQ(h.call(rg_cd_read_restart, {1}), 0xFFFFFFFFu);
        refuse = 0xFFFF;
        EXPECT_EQ(codes(), c.codes);
        EXPECT_EQ(word(gv_cd_read_left), -1);
        EXPECT_EQ(h.read32(gv_cd_ready_callback), 0u);
        EXPECT_EQ(h.read32(gv_cd_done_callback), 0u);
    }
}

// A poll answers the sectors left; a poll more than 60 blanks after the last event restarts
// a run with sectors left and answers the run length; a failed run is restarted at once.
TEST_F(CdReadEngine, APollRestartsAStalledOrFailedRun) {
    struct Case {
        const char* name;
        int32_t left;
        uint32_t blank;           // the event time is 2000
        uint32_t answer;
        bool restarted;
    };
    const Case cases[] = {
        {"within 60 blanks", 2, 2060, 2, false},
        {"stalled", 2, 2061, 4, true},
        {"failed", -1, 2001, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_blank(2000);
        ASSERT_EQ(start(4), 1u);
        h.write32(gv_cd_read_left, static_cast<uint32_t>(c.left));
        commands.clear();
        set_blank(c.blank);
        EXPECT_EQ(h.call(rg_cd_read_wait, {1, kBuf}), c.answer);
        EXPECT_EQ(!commands.empty(), c.restarted);
        if (c.restarted) {
            EXPECT_EQ(last_code(), cd_cmd_read);
        }
        EXPECT_EQ(h.calls_to(rg_cd_wait_data_front).back().arg(0), 1u);
        EXPECT_EQ(h.calls_to(rg_cd_wait_data_front).back().arg(1), kBuf);
    }
}

// A complete run is not read again however long after its last event the poll comes: it
// answers 1 while the closing pause is outstanding, then 0.
TEST_F(CdReadEngine, APollAfterACompleteRunDoesNotReadItAgain) {
    ASSERT_EQ(start(1), 1u);
    deliver(kFirst);
    commands.clear();
    struct Case {
        uint32_t blank;
        bool pausing;
        uint32_t answer;
    };
    for (const Case& c : {Case{1000 + 61, true, 1}, Case{1000 + 500, true, 1}, Case{1000 + 500, false, 0}}) {
        SCOPED_TRACE(c.blank);
        if (!c.pausing) pause_completes();
        set_blank(c.blank);
        EXPECT_EQ(h.call(rg_cd_read_wait, {1, 0}), c.answer);
    }
    EXPECT_TRUE(commands.empty());
    EXPECT_TRUE(texts.empty());
}

// Lid open: every poll tries again, answering the run length; once the lid is closed the
// poll's restart sets the run going.
TEST_F(CdReadEngine, APollWhileTheLidIsOpenTriesAgain) {
    set_status(0x10);
    set_blank(3000);
    EXPECT_EQ(start(5), 0u);
    set_blank(3500);
    EXPECT_EQ(h.call(rg_cd_read_wait, {1, 0}), 5u);
    EXPECT_EQ(word(gv_cd_read_left), -1);
    EXPECT_EQ(word(gv_cd_read_start_time), 3500) << "the limit cannot pass while the lid is open";
    set_status(0);
    commands.clear();
    set_blank(3501);
    EXPECT_EQ(h.call(rg_cd_read_wait, {1, 0}), 5u);
    EXPECT_EQ(word(gv_cd_read_left), 5);
    EXPECT_EQ(last_code(), cd_cmd_read);
}

// Past the time limit a poll answers -1 and stops the read first: the saved ready callback
// back (no later sector event reaches the engine, which would write on into the
// destination), the closing pause sent.
TEST_F(CdReadEngine, APollPastTheTimeLimitStopsTheRead) {
    struct Case {
        uint32_t blank;
        uint32_t answer;
    };
    for (const Case& c : {Case{1000 + 1200, 3}, Case{1000 + 1201, 0xFFFFFFFF}}) {
        SCOPED_TRACE(c.blank);
        callbacks_before();
        set_blank(1000);
        ASSERT_EQ(start(3), 1u);
        commands.clear();
        set_blank(c.blank);
        h.write32(gv_cd_read_event_time, c.blank);
        run_blanks([this](uint32_t) { h.write32(gv_cd_read_pausing, 0); });   // the pause completes
        EXPECT_EQ(h.call(rg_cd_read_wait, {1, 0}), c.answer);
        if (c.answer != 0xFFFFFFFF) {
            EXPECT_TRUE(commands.empty());
            EXPECT_EQ(h.read32(gv_cd_ready_callback), rg_cd_read_event);
            continue;
        }
        EXPECT_EQ(commands, (std::vector<Command>{{rg_cd_command_sent, cd_cmd_pause, {}}}));
        EXPECT_EQ(word(gv_cd_read_left), 0);
        EXPECT_EQ(h.read32(gv_cd_ready_callback), kOldReady);
        EXPECT_TRUE(ends.empty()) << "a stop calls no user callback";
    }
}

// A wait returns only at the end: 0 once the closing pause has completed, -1 past the limit.
TEST_F(CdReadEngine, AWaitReturnsOnlyAtTheEnd) {
    ASSERT_EQ(start(1), 1u);
    deliver(kFirst);
    ASSERT_EQ(word(gv_cd_read_pausing), 1);
    uint32_t completed_at = 0;
    run_blanks([&](uint32_t n) {
        if (n == 1000 + 30) {
            h.write32(gv_cd_read_pausing, 0);
            completed_at = n;
        }
    });
    EXPECT_EQ(h.call(rg_cd_read_wait, {0, 0}), 0u);
    EXPECT_EQ(completed_at, 1030u);
    EXPECT_EQ(h.read32(gv_vsync_count), 1030u);

    set_blank(5000);
    ASSERT_EQ(start(2), 1u);
    h.set_step_limit(20'000'000);
    EXPECT_EQ(h.call(rg_cd_read_wait, {0, 0}), 0xFFFFFFFFu);
    EXPECT_GT(h.read32(gv_vsync_count), 5000u + 1200);
    EXPECT_GT(h.calls_to(rg_cd_read_restart).size(), 10u) << "restarted at every stall";
}

// The stop: with no pause outstanding it ends the run, puts the saved callbacks back and
// sends the closing pause, then waits up to 120 blanks for it (then puts the saved done
// callback back itself); with one outstanding it only waits for it.
TEST_F(CdReadEngine, TheStopEndsTheRunAndWaitsForThePause) {
    struct Case {
        const char* name;
        bool outstanding;
        int completes_after;       // blanks; 0: never
        std::vector<uint32_t> codes;
        uint32_t done_after;
        uint32_t blanks_waited;
    };
    const Case cases[] = {
        {"reading, pause completes", false, 120, {cd_cmd_pause}, rg_cd_read_pause_done, 120},
        {"reading, pause never completes", false, 0, {cd_cmd_pause}, kOldDone, 121},
        {"pause outstanding, completes", true, 120, {}, rg_cd_read_pause_done, 120},
        {"pause outstanding, never completes", true, 0, {cd_cmd_pause}, kOldDone, 242},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        callbacks_before();
        set_blank(1000);
        ASSERT_EQ(start(2), 1u);
        if (c.outstanding) {
            deliver(kFirst);
            deliver(kFirst + 1);
        }
        commands.clear();
        run_blanks([&](uint32_t n) {
            if (c.completes_after != 0 && n == 1000u + c.completes_after) h.write32(gv_cd_read_pausing, 0);
        });
        h.call(rg_cd_read_stop);
        EXPECT_EQ(codes(), c.codes);
        EXPECT_EQ(word(gv_cd_read_left), 0);
        EXPECT_EQ(word(gv_cd_read_pausing), 0);
        EXPECT_EQ(h.read32(gv_cd_ready_callback), kOldReady);
        EXPECT_EQ(h.read32(gv_cd_done_callback), c.done_after);
        EXPECT_EQ(h.read32(gv_vsync_count), 1000u + c.blanks_waited);
        EXPECT_TRUE(h.calls_to(rg_cd_dma_wait).empty());
    }
}

// With the background-DMA option each sector's header comes by a small transfer with the
// channel's handler off, the data by a transfer left running, and the sector counts at its
// DMA completion; the last completion ends the read with the saved DMA handler back.
TEST_F(CdReadEngine, TheBackgroundOptionCountsSectorsAtTheirCompletion) {
    h.write32(gv_cd_read_flags, 1);
    ASSERT_EQ(start(2), 1u);
    EXPECT_EQ(h.read32(gv_cd_read_saved_dma), kOldDma);
    EXPECT_EQ(dma_handler, rg_cd_read_dma_done);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        h.clear_records();
        deliver(kFirst + i);
        EXPECT_EQ(h.call_sequence(),
                  (std::vector<uint32_t>{rg_cd_dma_handler, rg_cd_dma_begin, rg_cd_dma_wait,
                                         rg_cd_dma_handler, rg_cd_pos_to_sector, rg_cd_dma_begin, rg_frame_sync,
                                         rg_frame_sync, rg_frame_sync}));
        EXPECT_EQ(h.calls_to(rg_cd_dma_handler).front().arg(0), 0u);
        EXPECT_EQ(h.calls_to(rg_cd_dma_handler).back().arg(0), rg_cd_read_dma_done);
        EXPECT_EQ(h.calls_to(rg_cd_dma_begin).front().arg(1), 3u);
        EXPECT_EQ(h.calls_to(rg_cd_dma_begin).back().arg(0), kDest + 2048u * i);
        EXPECT_EQ(h.calls_to(rg_cd_dma_begin).back().arg(1), 512u);
        EXPECT_EQ(word(gv_cd_read_left), 2 - i) << "not counted before its completion";
        h.call(rg_cd_read_dma_done);
        EXPECT_EQ(word(gv_cd_read_left), 1 - i);
        EXPECT_EQ(h.read32(gv_cd_read_ptr), kDest + 2048u * (i + 1));
        EXPECT_EQ(word(gv_cd_read_sector), kFirst + i + 1);
    }
    EXPECT_EQ(ends, (std::vector<End>{{cd_result_complete, gv_cd_ready_response}}));
    EXPECT_EQ(codes(), (std::vector<uint32_t>{cd_cmd_set_mode, cd_cmd_read, cd_cmd_pause}));
    EXPECT_EQ(dma_handler, kOldDma);
    EXPECT_EQ(h.read32(gv_cd_ready_callback), kOldReady);
    EXPECT_EQ(h.read32(gv_cd_done_callback), rg_cd_read_pause_done);
    EXPECT_EQ(word(gv_cd_read_pausing), 1);
}

// With the option, a read given up at a sector event past the limit puts the saved DMA
// handler back with the saved ready callback.
TEST_F(CdReadEngine, AReadGivenUpWithTheOptionPutsTheDmaHandlerBack) {
    h.write32(gv_cd_read_flags, 1);
    set_blank(1000);
    ASSERT_EQ(start(3), 1u);
    set_blank(1000 + 1201);
    deliver(kFirst);
    EXPECT_EQ(ends, (std::vector<End>{{cd_result_failed, gv_cd_ready_response}}));
    EXPECT_EQ(dma_handler, kOldDma);
    EXPECT_EQ(h.read32(gv_cd_ready_callback), kOldReady);
    EXPECT_EQ(h.read32(gv_cd_done_callback), rg_cd_read_pause_done);
}

// A transfer started by a sector event before a restart, ending after the restart has put
// the completion handler back, is not counted in the new run; the new run's own are.
TEST_F(CdReadEngine, ACompletionFromBeforeARestartIsNotCounted) {
    h.write32(gv_cd_read_flags, 1);
    struct Case {
        const char* name;
        int32_t sector;
        uint32_t code;
    };
    for (const Case& c : {Case{"failed event", kFirst + 1, 5}, Case{"wrong sector", kFirst + 3, 1}}) {
        SCOPED_TRACE(c.name);
        callbacks_before();
        ASSERT_EQ(start(3), 1u);
        deliver(kFirst);
        h.call(rg_cd_read_dma_done);
        deliver(c.sector, c.code);
        ASSERT_EQ(word(gv_cd_read_left), 3) << "restarted";
        ASSERT_EQ(dma_handler, rg_cd_read_dma_done);
        h.call(rg_cd_read_dma_done);   // the transfer of before the restart ends
        EXPECT_EQ(word(gv_cd_read_left), 3);
        EXPECT_EQ(h.read32(gv_cd_read_ptr), kDest);
        EXPECT_EQ(word(gv_cd_read_sector), kFirst);
        deliver(kFirst);
        h.call(rg_cd_read_dma_done);
        EXPECT_EQ(word(gv_cd_read_left), 2);
        EXPECT_EQ(h.read32(gv_cd_read_ptr), kDest + 2048);
    }
}

// The stop with the option waits for a running transfer first and puts the saved DMA
// handler back.
TEST_F(CdReadEngine, TheStopWithTheOptionWaitsForTheTransfer) {
    h.write32(gv_cd_read_flags, 1);
    ASSERT_EQ(start(3), 1u);
    deliver(kFirst);
    h.clear_records();
    run_blanks([this](uint32_t) { h.write32(gv_cd_read_pausing, 0); });
    h.call(rg_cd_read_stop);
    const auto seq = h.call_sequence();
    ASSERT_GE(seq.size(), 2u);
    EXPECT_EQ(seq[0], rg_cd_dma_wait) << "before anything else";
    EXPECT_EQ(h.calls_to(rg_cd_dma_wait).front().arg(0), 0u);
    EXPECT_EQ(dma_handler, kOldDma);
    EXPECT_EQ(h.read32(gv_cd_ready_callback), kOldReady);
    EXPECT_EQ(word(gv_cd_read_left), 0);
}

// A start while the last read's closing pause is outstanding waits for it up to 120 blanks;
// at expiry it puts the saved done callback back itself, then saves the callbacks in force.
TEST_F(CdReadEngine, AStartWaitsForTheLastReadsPause) {
    struct Case {
        const char* name;
        int completes_after;       // blanks; 0: never
        uint32_t blanks_waited;
        uint32_t saved_done;
    };
    const Case cases[] = {
        {"completes", 120, 120, rg_cd_read_pause_done},
        {"never completes", 0, 121, kOldDone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        callbacks_before();
        set_blank(1000);
        ASSERT_EQ(start(1), 1u);
        deliver(kFirst);
        ASSERT_EQ(word(gv_cd_read_pausing), 1);
        run_blanks([&](uint32_t n) {
            if (c.completes_after != 0 && n == 1000u + c.completes_after) h.write32(gv_cd_read_pausing, 0);
        });
        commands.clear();
        EXPECT_EQ(start(2), 1u);
        EXPECT_EQ(word(gv_cd_read_start_time), static_cast<int32_t>(1000 + c.blanks_waited));
        EXPECT_EQ(word(gv_cd_read_pausing), 0);
        EXPECT_EQ(h.read32(gv_cd_read_saved_done), c.saved_done);
        EXPECT_EQ(codes(), (std::vector<uint32_t>{cd_cmd_read}));
        counting = false;
    }
}

}  // namespace
