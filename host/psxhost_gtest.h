// GoogleTest fixture around a Host (target psxhost_testing). Every host fault fails the
// test at the moment it is reported; faults_of() collects the faults a test expects. A
// failed test prints the last guest calls of its host.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "host/host.h"

namespace psxhost {

// A guest call as a test expects it: the callee and the arguments that matter (a0.. in
// order, then the stack words; none: not looked at).
struct ExpectedCall {
    uint32_t pc;
    std::vector<uint32_t> args = {};
};

// got against want, call by call; `what` names the comparison in a failure.
inline void expect_calls(const std::vector<CallRecord>& got, const std::vector<ExpectedCall>& want,
                         const std::string& what = {}) {
    SCOPED_TRACE(what);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "call " << i);
        EXPECT_EQ(got[i].pc, want[i].pc) << hex8(got[i].pc) << " instead of " << hex8(want[i].pc);
        for (size_t k = 0; k < want[i].args.size(); ++k) {
            EXPECT_EQ(got[i].arg(static_cast<unsigned>(k)), want[i].args[k]) << "argument " << k;
        }
    }
}

class HostTest : public ::testing::Test {
protected:
    HostTest() {
        h.on_fault([this](const std::string& message) {
            if (!collecting_) ADD_FAILURE() << "host fault: " << message;
        });
    }

    // Runs body with host faults collected instead of failing the test; returns them.
    std::vector<std::string> faults_of(const std::function<void()>& body) {
        const size_t before = h.faults().size();
        collecting_ = true;
        body();
        collecting_ = false;
        return std::vector<std::string>(h.faults().begin() + static_cast<std::ptrdiff_t>(before), h.faults().end());
    }

    // Enters the body behind the wrapper export at `wrapper` with ctx->pc = pc, as the host
    // resumes a routine there, with bad entries expected. Accepted: the block at pc is
    // entered and stops at once, so nothing runs. Refused: nothing is entered, the bad entry
    // names `wrapper` as the expected pc and pc as received, and the pc stays in the context.
    void expect_body_entry(uint32_t wrapper, uint32_t pc, bool accepted) {
        h.clear_records();
        psx_func_fn body = h.export_at(wrapper);
        ASSERT_NE(body, nullptr);
        if (accepted) h.stop_at_block(pc);
        h.cpu().pc = pc;
        const uint64_t slices = h.counters().slices;
        faults_of([&] {
            h.expect_bad_entries(true);
            body(&h.cpu());
        });
        if (accepted) {
            EXPECT_TRUE(h.bad_entries().empty());
            EXPECT_EQ(h.counters().slices, slices + 1) << "the block was entered";
        } else {
            EXPECT_EQ(h.counters().slices, slices);
            ASSERT_EQ(h.bad_entries().size(), 1u);
            EXPECT_EQ(h.bad_entries()[0].expected, wrapper);
            EXPECT_EQ(h.bad_entries()[0].received, pc);
            EXPECT_EQ(h.cpu().pc, pc);
        }
    }

    // Argument i of every recorded call to pc, in order.
    std::vector<uint32_t> args_of(uint32_t pc, unsigned i = 0) const {
        std::vector<uint32_t> out;
        for (const CallRecord& c : h.calls_to(pc)) out.push_back(c.arg(i));
        return out;
    }

    void TearDown() override {
        if (!HasFailure() || h.calls().empty()) return;
        const std::string trace = h.call_trace_text();
        std::vector<size_t> starts{0};
        for (size_t i = 0; i + 1 < trace.size(); ++i) {
            if (trace[i] == '\n') starts.push_back(i + 1);
        }
        const size_t first = starts.size() > 30 ? starts[starts.size() - 30] : 0;
        std::printf("last guest calls:\n%s", trace.c_str() + first);
    }

    Host h;

private:
    bool collecting_ = false;
};

}  // namespace psxhost
