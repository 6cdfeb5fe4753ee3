// The CD-ROM library's start (0x8011D404) and start attempt (0x8011D494), the drive reset
// (0x8011ECC4), the hook-up (0x8011EC78), the reset by mode (0x8011D5A0), the CD audio path
// (0x8011EB88), the default callbacks with their kernel stub, and the accessors, run against
// the drive at register level with the interrupt service delivering its interrupts.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "cd_fixture.h"
#include "guest/region/system.h"
#include "host/hardware/sound_chip.h"
#include "host/testing/guest_data.h"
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
    // The return addresses of the drive reset's own calls of the command and final-result
    // routines recorded from call `from` on, in order.
    std::vector<uint32_t> reset_returns(size_t from) const {
        std::vector<uint32_t> v;
        for (size_t i = from; i < h.calls().size(); ++i) {
            const CallRecord& c = h.calls()[i];
            if ((c.pc == rg_cd_command || c.pc == rg_cd_wait_done) && c.ra > rg_cd_reset && c.ra < rg_cd_reset + 0x1E0)
                v.push_back(c.ra);
        }
        return v;
    }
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

// The drive reset: the two start-up lines, the state cleared, the handler of source 2, the
// drive idle, commands 1 (twice when the lid shows open), 0x0A and 0x0C, then the final
// result. Neither the found callbacks nor any other callback see the reset's answers.
TEST_F(CdStart, ResetSendsItsCommandsAndWaitsForTheFinalResult) {
    struct Case {
        const char* what;
        std::function<void()> script;
        uint32_t result;
        std::vector<uint8_t> codes;
        std::vector<uint32_t> returns;   // where the reset's command and wait calls come back
    };
    // The reset is re-entered after each command and after the final wait at these pcs.
    constexpr uint32_t kCmd1 = 0x8011EE10, kCmd1Again = 0x8011EE38, kCmd0A = 0x8011EE4C, kCmd0C = 0x8011EE68,
                       kWait = 0x8011EE78;
    const Case cases[] = {
        {"answered", [] {}, 0, {0x01, 0x0A, 0x0C}, {kCmd1, kCmd0A, kCmd0C, kWait}},
        {"lid shown open", [&] { drive->lid_flag = true; }, 0, {0x01, 0x01, 0x0A, 0x0C},
         {kCmd1, kCmd1Again, kCmd0A, kCmd0C, kWait}},
        {"0x0A refused", [&] { fail(0x0A, 1); }, 0xFFFFFFFF, {0x01, 0x0A}, {kCmd1, kCmd0A}},
        {"0x0C refused", [&] { fail(0x0C, 1); }, 0xFFFFFFFF, {0x01, 0x0A, 0x0C}, {kCmd1, kCmd0A, kCmd0C}},
        {"0x0C fails after its answer (a completion to come, by the image's table)",
         [&] {
             h.write32(gv_cd_cmd_two_replies + 4 * 0x0C, 1);
             drive->answers[0x0C].push_back({CdInterrupt{3, {0x02}}, CdInterrupt{5, {0x03, 0x40}, 60000}});
         },
         0xFFFFFFFF, {0x01, 0x0A, 0x0C}, {kCmd1, kCmd0A, kCmd0C, kWait}},
        {"first command 1 refused", [&] { fail(0x01, 1); }, 0, {0x01, 0x0A, 0x0C}, {kCmd1, kCmd0A, kCmd0C, kWait}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.write32(gv_cd_done_callback, kOldDone);
        h.write32(gv_cd_ready_callback, kOldReady);
        h.write8(gv_cd_last_mode, 0x20);
        h.write32(gv_cd_status_detail, 0x44);
        h.write32(gv_cd_cmd_two_replies + 4 * 0x0C, 0);
        mark();
        const size_t from = h.calls().size();
        c.script();
        EXPECT_EQ(h.call(rg_cd_reset), c.result);
        EXPECT_EQ(codes(), c.codes);
        EXPECT_EQ(reset_returns(from), c.returns);
        EXPECT_EQ(text(), kResetLines);
        EXPECT_EQ(callback(2), rg_cd_intr_handler);
        EXPECT_EQ(h.read32(gv_cd_done_callback), 0u);
        EXPECT_EQ(h.read32(gv_cd_ready_callback), 0u);
        EXPECT_EQ(h.read8(gv_cd_last_mode), 0u);
        EXPECT_EQ(h.io_value(img::io_cd_bus_delay), cd_bus_delay_normal);
        if (c.result == 0) {
            EXPECT_EQ(h.read8(gv_cd_done_result), 2u) << "the final result taken";
        }
    }
    EXPECT_TRUE(h.calls_to(kOldDone).empty());
    EXPECT_TRUE(h.calls_to(kOldReady).empty());
}

// A drive that never answers command 0x0A: its wait runs out (960 blanks) and the reset
// answers -1 after the wait's message.
TEST_F(CdStart, ResetGivesUpWhenTheDriveIsSilent) {
    h.set_cycles_per_vblank(20000);
    h.set_step_limit(40000000);
    h.log_calls(false);
    drive->answers[0x0A].push_back({});
    EXPECT_EQ(h.call(rg_cd_reset), 0xFFFFFFFFu);
    EXPECT_EQ(drive->codes(), (std::vector<uint8_t>{0x01, 0x0A}));
    EXPECT_NE(console().find("cd timeout: "), std::string::npos);
    EXPECT_EQ(h.read8(gv_cd_done_result), 2u) << "the abort put the results idle";
}

// The reset by mode: 2 the hook-up alone, 1 the reset and the audio path, any other mode the
// reset alone; none installs callbacks.
TEST_F(CdStart, ResetByModeRunsTheStepsOfItsMode) {
    struct Case {
        uint32_t mode;
        bool reset_fails;
        uint32_t result;
        size_t resets;           // commands 0x0A
        uint32_t audio;          // volume applies
    };
    const Case cases[] = {
        {2, false, 1, 0, 0}, {1, false, 1, 1, 1}, {0, false, 1, 1, 0}, {3, false, 1, 1, 0},
        {1, true, 0, 1, 0},  {0, true, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.reset_fails ? ", reset fails" : ""));
        h.write32(gv_cd_done_callback, kOldDone);
        h.write32(gv_cd_ready_callback, kOldReady);
        const uint32_t applies = drive->volume_applies;
        mark();
        if (c.reset_fails) fail(0x0A, 1);
        EXPECT_EQ(h.call(rg_cd_reset_mode, {c.mode}), c.result);
        EXPECT_EQ(count(0x0A), c.resets);
        EXPECT_EQ(drive->volume_applies - applies, c.audio);
        EXPECT_EQ(h.read32(gv_cd_done_callback), 0u);
        EXPECT_EQ(h.read32(gv_cd_ready_callback), 0u);
        EXPECT_EQ(callback(2), rg_cd_intr_handler);
    }
}

// The hook-up clears the callbacks and the status pair and registers the drive handler; it
// sends nothing and leaves the last command, the last mode and the results alone.
TEST_F(CdStart, HookUpRegistersTheHandlerAndTouchesNoDriveState) {
    h.write32(gv_cd_status, 0x12);
    h.write8(gv_cd_last_command, 0x09);
    h.write8(gv_cd_last_mode, 0x20);
    h.write8(gv_cd_done_result, 3);
    h.write8(gv_cd_ready_result, 1);
    h.write8(gv_cd_end_result, 4);
    const uint32_t before = callback(2);
    EXPECT_EQ(h.call(rg_cd_hook_up), before);
    EXPECT_EQ(h.call(rg_cd_hook_up), rg_cd_intr_handler) << "the previous handler of source 2";
    EXPECT_EQ(callback(2), rg_cd_intr_handler);
    EXPECT_TRUE(drive->log.empty());
    for (uint32_t w : {gv_cd_done_callback, gv_cd_ready_callback, gv_cd_status, gv_cd_status_detail})
        EXPECT_EQ(h.read32(w), 0u) << std::hex << w;
    EXPECT_EQ(h.read8(gv_cd_last_command), 0x09u);
    EXPECT_EQ(h.read8(gv_cd_last_mode), 0x20u);
    EXPECT_EQ(h.read8(gv_cd_done_result), 3u);
    EXPECT_EQ(h.read8(gv_cd_ready_result), 1u);
    EXPECT_EQ(h.read8(gv_cd_end_result), 4u);
}

// The audio path raises the main volume only when the current main volume is silent on both
// sides; the CD input volume, the control word and the drive's volumes are set every time.
TEST_F(CdStart, AudioPathRaisesASilentMainVolumeAndOpensTheCdInput) {
    struct Case {
        uint16_t left, right;    // current main volume
        bool main_written;
    };
    const Case cases[] = {{0, 0, true}, {0, 5, false}, {5, 0, false}, {0x3FFF, 0x3FFF, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << "/" << c.right);
        chip->writes.clear();
        chip->main_volume_now = {c.left, c.right};
        drive->applied = {};
        h.set_reg(reg::sp, kDefaultStackTop);
        EXPECT_EQ(h.call(rg_cd_audio_path), 0u);
        const std::vector<uint16_t> main = c.main_written ? std::vector<uint16_t>{0x3FFF} : std::vector<uint16_t>{};
        EXPECT_EQ(chip_writes(SoundChip::kMainVolume), main);
        EXPECT_EQ(chip_writes(SoundChip::kMainVolume + 2), main);
        EXPECT_EQ(chip_writes(SoundChip::kCdVolume), (std::vector<uint16_t>{0x3FFF}));
        EXPECT_EQ(chip_writes(SoundChip::kCdVolume + 2), (std::vector<uint16_t>{0x3FFF}));
        EXPECT_EQ(chip_writes(SoundChip::kControl), (std::vector<uint16_t>{0xC001}));
        EXPECT_EQ(drive->applied, (std::array<uint8_t, 4>{0x80, 0x00, 0x80, 0x00}));
        EXPECT_EQ(drive->bank, 3u) << "bank 3 stays selected";
        EXPECT_EQ(h.read32(kDefaultStackTop - 8), 0x00800080u) << "the volume block on the stack";
    }
}

// The default callbacks ignore their arguments and deliver one kernel event each.
TEST_F(CdStart, DefaultCallbacksDeliverTheirKernelEvents) {
    struct Case {
        uint32_t routine, code;
    };
    const Case cases[] = {{rg_cd_done_event, 0x20}, {rg_cd_ready_event, 0x40}, {rg_cd_read_end_event, 0x40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.routine);
        kernel->deliveries.clear();
        EXPECT_EQ(h.call(c.routine, {5, gv_cd_done_response}), 0u) << "the kernel's answer";
        EXPECT_EQ(kernel->deliveries, (std::vector<KernelDelivery>{{0xF0000003, c.code}}));
    }
}

// The getters read their byte (the status: its low byte) or give the position's address; the
// setters store a0 and answer the old value.
TEST_F(CdStart, AccessorsReadAndSetTheirWords) {
    h.write32(gv_cd_status, 0x12345612);
    h.write8(gv_cd_last_mode, 0xA0);
    h.write8(gv_cd_last_command, 0x1B);
    EXPECT_EQ(h.call(rg_cd_get_status), 0x12u);
    EXPECT_EQ(h.call(rg_cd_get_last_mode), 0xA0u);
    EXPECT_EQ(h.call(rg_cd_get_last_command), 0x1Bu);
    EXPECT_EQ(h.call(rg_cd_get_last_pos), gv_cd_last_pos);
    const std::pair<uint32_t, uint32_t> setters[] = {
        {rg_cd_set_debug_level, gv_cd_debug_level},       {rg_cd_set_done_callback, gv_cd_done_callback},
        {rg_cd_set_ready_callback, gv_cd_ready_callback}, {rg_cd_set_read_callback, gv_cd_read_callback},
        {rg_cd_set_read_flags, gv_cd_read_flags},
    };
    for (auto [routine, word] : setters) {
        SCOPED_TRACE(testing::Message() << std::hex << routine);
        h.write32(word, 0x11112222);
        EXPECT_EQ(h.call(routine, {0x80071234}), 0x11112222u);
        EXPECT_EQ(h.read32(word), 0x80071234u);
    }
}

// The name lookups serve codes below their bound by the low byte of a0, else the unknown name.
TEST_F(CdStart, NameLookupsServeCodesBelowTheirBound) {
    struct Case {
        uint32_t routine, code, table;
        int entry;               // -1: the unknown name
    };
    const Case cases[] = {
        {rg_cd_command_name, 0x00, gv_cd_command_names, 0},   {rg_cd_command_name, 0x1B, gv_cd_command_names, 27},
        {rg_cd_command_name, 0x1C, gv_cd_command_names, -1},  {rg_cd_command_name, 0x11B, gv_cd_command_names, 27},
        {rg_cd_result_name, 6, gv_cd_intr_names, 6},          {rg_cd_result_name, 7, gv_cd_intr_names, -1},
        {rg_cd_result_name, 0xFFFFFF02, gv_cd_intr_names, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.routine << " " << c.code);
        const uint32_t expected = c.entry < 0 ? txt_cd_unknown_name : h.read32(c.table + 4 * c.entry);
        EXPECT_EQ(h.call(c.routine, {c.code}), expected);
    }
}

// Entry 0x19 of the parameter counts is what the command sender writes for command 0x19; the
// setter leaves v0 as it was.
TEST_F(CdStart, ParameterCountOfCommand19IsSet) {
    hook_drive();
    GuestData(h, kParams).u8(0x31).u8(0x32).u8(0x33);
    h.set_reg(reg::v0, 0x7777);
    EXPECT_EQ(h.call(rg_cd_set_param_count19, {2}), 0x7777u);
    EXPECT_EQ(h.read32(gv_cd_cmd_param_count + 4 * 0x19), 2u);
    EXPECT_EQ(h.call(rg_cd_command, {0x19, kParams, 0, 1}), 0u);
    ASSERT_FALSE(drive->log.empty());
    EXPECT_EQ(drive->log.back().code, 0x19u);
    EXPECT_EQ(drive->log.back().params, (std::vector<uint8_t>{0x31, 0x32}));
    h.call(rg_cd_set_param_count19, {0});
    EXPECT_EQ(h.call(rg_cd_command, {0x19, 0, 0, 1}), 0u) << "no parameter block needed";
    EXPECT_TRUE(drive->log.back().params.empty());
}

}  // namespace
