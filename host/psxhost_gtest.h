// GoogleTest fixture around a Host (target psxhost_testing). Every host fault fails the
// test at the moment it is reported; faults_of() collects the faults a test expects.
#pragma once

#include <gtest/gtest.h>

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

    Host h;

private:
    bool collecting_ = false;
};

}  // namespace psxhost
