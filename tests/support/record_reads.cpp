// Linked into every test binary: a read past the end of what a run recorded (a Recorded
// list's operator[], front or back, host/core/record.h) fails the running test where it
// happens, with the scoped traces of the table row being checked, before the list throws and
// GoogleTest ends the case with the same message.
#include <gtest/gtest.h>

#include <string>

#include "host/core/record.h"

namespace {
[[gnu::constructor]] void report_missing_entries() {
    psxhost::detail::report_missing_entry = [](const std::string& message) {
        ADD_FAILURE() << "read past the end of a recorded list: " << message;
    };
}
}  // namespace
