// The CD-ROM library's start (0x8011D404) and start attempt (0x8011D494), the drive reset
// (0x8011ECC4), the hook-up (0x8011EC78), the reset by mode (0x8011D5A0), the CD audio path
// (0x8011EB88), the default callbacks with their kernel stub, and the accessors, run against
// the drive at register level with the interrupt service delivering its interrupts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cd_fixture.h"
#include "guest/region/system.h"
#include "host/hardware/sound_chip.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;
namespace img = region_image;

constexpr uint32_t kOldDone = 0x80050000, kOldReady = 0x80050100;   // callbacks found before a reset
constexpr uint32_t kOldRead = 0x80050200, kOldFlags = 0x5A5A;
constexpr uint32_t kParams = 0x80060000;                            // a parameter block
const std::string kResetLines = "CD reset\r\nlib CD-ROM library\r\n";   // the console puts CR before LF

// An error answer of the drive (type 5, error bit and a detail byte).
CdInterrupt error_answer() { return CdInterrupt{5, {0x03, 0x40}}; }

class CdStart : public CdHost {
protected:
    std::shared_ptr<SoundChip> chip;

    void SetUp() override {
        CdHost::SetUp();
        chip = install_sound_chip(h);
        h.write32(gv_cd_done_callback, kOldDone);
        h.write32(gv_cd_ready_callback, kOldReady);
        h.write32(gv_cd_read_callback, kOldRead);
        h.write32(gv_cd_read_flags, kOldFlags);
        h.stand_in_value(kOldDone, 0, "old done callback");
        h.stand_in_value(kOldReady, 0, "old ready callback");
    }
    // The next `n` commands `code` answered with an error.
    void fail(uint8_t code, int n) {
        for (int i = 0; i < n; ++i) drive->answers[code].push_back({error_answer()});
    }
    size_t log_mark = 0, console_mark = 0;   // where the current case's commands and text begin
    void mark() {
        log_mark = drive->log.size();
        console_mark = console().size();
    }
    // Commands `code` written since the mark.
    size_t count(uint8_t code) const {
        size_t n = 0;
        for (size_t i = log_mark; i < drive->log.size(); ++i) n += drive->log[i].code == code;
        return n;
    }
    std::vector<uint8_t> codes() const {
        std::vector<uint8_t> v;
        for (size_t i = log_mark; i < drive->log.size(); ++i) v.push_back(drive->log[i].code);
        return v;
    }
    std::string text() const { return console().substr(console_mark); }
    size_t resets_printed() const {
        size_t n = 0;
        const std::string t = text();
        for (size_t at = t.find(kResetLines); at != std::string::npos; at = t.find(kResetLines, at + 1)) ++n;
        return n;
    }
    bool start_failure_printed() const { return text().find("CD start failed\r\n") != std::string::npos; }
    std::vector<uint16_t> chip_writes(uint32_t offset) const {
        std::vector<uint16_t> v;
        for (const SoundChipWrite& w : chip->writes_to(offset)) v.push_back(w.value);
        return v;
    }
};

TEST_F(CdStart, ExportsEachRoutineAsAPlainEntry) {
    const Module& m = *h.modules().front();
    const uint32_t routines[] = {
        rg_cd_start, rg_cd_start_attempt, rg_cd_done_event, rg_cd_ready_event, rg_cd_read_end_event,
        rg_cd_deliver_event, rg_cd_get_status, rg_cd_get_last_mode, rg_cd_get_last_command, rg_cd_get_last_pos,
        rg_cd_reset_mode, rg_cd_set_debug_level, rg_cd_command_name, rg_cd_result_name, rg_cd_set_done_callback,
        rg_cd_set_ready_callback, rg_cd_audio_path, rg_cd_hook_up, rg_cd_reset, rg_cd_set_param_count19,
        rg_cd_set_read_callback, rg_cd_set_read_flags,
    };
    for (uint32_t pc : routines) {
        expect_exports(m, {pc, {}});
        expect_refusals(h, {pc, {}});
    }
}

// The start makes attempts one after the other until one succeeds, at most five; the first
// success installs the default callbacks and read options 0, five failures print the message
// and leave the library callbacks 0 (the last reset cleared them) and the read hook and
// options as they were.
TEST_F(CdStart, StartRetriesUpToFiveAttempts) {
    struct Case {
        int failures;            // attempts whose command 0x0A gets an error answer
        uint32_t result;
        size_t attempts;
    };
    const Case cases[] = {{0, 1, 1}, {2, 1, 3}, {4, 1, 5}, {5, 0, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failures);
        h.write32(gv_cd_read_callback, kOldRead);
        h.write32(gv_cd_read_flags, kOldFlags);
        const uint32_t applies = drive->volume_applies;
        mark();
        fail(0x0A, c.failures);
        EXPECT_EQ(h.call(rg_cd_start), c.result);
        EXPECT_EQ(count(0x0A), c.attempts);
        EXPECT_EQ(resets_printed(), c.attempts);
        EXPECT_EQ(start_failure_printed(), c.result == 0);
        // The audio path follows each successful reset only.
        EXPECT_EQ(drive->volume_applies - applies, c.result);
        if (c.result == 1) {
            EXPECT_EQ(h.read32(gv_cd_done_callback), rg_cd_done_event);
            EXPECT_EQ(h.read32(gv_cd_ready_callback), rg_cd_ready_event);
            EXPECT_EQ(h.read32(gv_cd_read_callback), rg_cd_read_end_event);
            EXPECT_EQ(h.read32(gv_cd_read_flags), 0u);
        } else {
            EXPECT_EQ(h.read32(gv_cd_done_callback), 0u);
            EXPECT_EQ(h.read32(gv_cd_ready_callback), 0u);
            EXPECT_EQ(h.read32(gv_cd_read_callback), kOldRead);
            EXPECT_EQ(h.read32(gv_cd_read_flags), kOldFlags);
        }
    }
}
}  // namespace
