// Frames run until a condition holds: what the runs over real frames share.
#pragma once

#include <gtest/gtest.h>

#include <functional>

namespace psxhost {

// Runs `frame` until `done` holds, at most `limit` times, and reports `what` when it never
// did; returns how often it ran.
inline unsigned frames_until(const std::function<void()>& frame, const std::function<bool()>& done, unsigned limit,
                             const char* what) {
    unsigned n = 0;
    while (!done() && n < limit) {
        frame();
        ++n;
    }
    EXPECT_TRUE(done()) << what << ": not reached in " << limit << " frames";
    return n;
}

}  // namespace psxhost
