// GoogleTest fixture around a Host (target psxhost_testing). Every host fault fails the
// test at the moment it is reported; faults_of() collects the faults a test expects. A
// failed test prints the last guest calls of its host.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "host/core/host.h"

namespace psxhost {

// A guest call as a test expects it: the callee and the arguments that matter (a0.. in
// order, then the stack words; none: not looked at).
struct ExpectedCall {
    uint32_t pc;
    std::vector<uint32_t> args = {};
};

// got against want, call by call; `what` names the comparison in a failure.
void expect_calls(const std::vector<CallRecord>& got, const std::vector<ExpectedCall>& want,
                  const std::string& what = {});

class HostTest : public ::testing::Test {
protected:
    HostTest();

    // Runs body with host faults collected instead of failing the test; returns them.
    Recorded<std::string> faults_of(const std::function<void()>& body);

    // Enters the body behind the wrapper export at `wrapper` with ctx->pc = pc, as the host
    // resumes a routine there, with bad entries expected. Accepted: the block at pc is
    // entered and stops at once, so nothing runs. Refused: nothing is entered, the bad entry
    // names `wrapper` as the expected pc and pc as received, and the pc stays in the context.
    void expect_body_entry(uint32_t wrapper, uint32_t pc, bool accepted);

    // Argument i of every recorded call to pc, in order.
    Recorded<uint32_t> args_of(uint32_t pc, unsigned i = 0) const;

    // A failed test prints the last guest calls of its host.
    void TearDown() override;

    Host h;

private:
    bool collecting_ = false;
};

}  // namespace psxhost
