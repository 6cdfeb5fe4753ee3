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
