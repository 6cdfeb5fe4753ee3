// Drives the test module test_scheme through its exports, with the recording host table.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "module.h"
#include "recorder.h"

namespace psxtest {
inline void PrintTo(const Event& e, std::ostream* os) { *os << to_string(e); }
}  // namespace psxtest

namespace scheme {

using psxtest::Event;
using psxtest::Recorder;
using Events = std::vector<Event>;

inline Event ev(const char* name, std::vector<uint64_t> args = {}) { return {name, std::move(args)}; }

// General register numbers, as the guest names them.
enum : unsigned {
    R_AT = 1, R_V0 = 2, R_V1 = 3, R_A0 = 4, R_A1 = 5, R_A2 = 6, R_A3 = 7,
    R_T0 = 8, R_T1 = 9, R_T2 = 10, R_T3 = 11, R_T4 = 12, R_T5 = 13, R_T6 = 14, R_T7 = 15,
    R_S0 = 16, R_S1 = 17, R_S2 = 18, R_S3 = 19, R_S4 = 20, R_S5 = 21, R_S6 = 22, R_S7 = 23,
    R_T8 = 24, R_T9 = 25, R_K0 = 26, R_K1 = 27, R_GP = 28, R_SP = 29, R_FP = 30, R_RA = 31,
};

constexpr uint32_t kRa = 0x8003A000;   // the caller's return address
constexpr uint32_t kSp = 0x801FFF00;   // the caller's stack pointer
constexpr uint32_t kBuf = 0x80180000;  // a data buffer in guest RAM

class SchemeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { module_ = new psxtest::Module(PSX_TEST_MODULE_DIR "/test_scheme.so"); }
    static void TearDownTestSuite() {
        delete module_;
        module_ = nullptr;
    }

    void SetUp() override {
        rec.ctx.gpr[R_SP] = kSp;
        rec.ctx.gpr[R_RA] = kRa;
        init();
        module_->flush();  // nothing left over from an earlier test
        clear();
    }
    void TearDown() override { EXPECT_EQ(rec.ctx.gpr[0], 0u) << "r0 was written"; }

    // (Re)hands the table to the module, after a test changed a slot.
    void init() { module_->init(&rec.table); }
    void clear() {
        rec.events.clear();
        rec.cycles = 0;
    }
    // Calls export func_<func> with ctx.pc = pc.
    void run(uint32_t func, uint32_t pc = 0) { module_->run(rec.ctx, func, pc); }
    uint32_t& reg(unsigned n) { return rec.ctx.gpr[n]; }
    void flush() { module_->flush(); }

    static psxtest::Module* module_;
    Recorder rec;
};

inline psxtest::Module* SchemeTest::module_ = nullptr;

}  // namespace scheme
