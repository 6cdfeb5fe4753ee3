// The cap on a test process's memory (tests/support/memory_cap.cpp): a process that goes on
// taking memory is stopped at the cap, in either build, instead of taking the machine.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr size_t kChunk = size_t{64} << 20;

// Takes memory and touches it (resident memory is what the sanitizer build caps), chunk by
// chunk, up to twice the cap; returns only when the cap did not stop it.
void take_memory() {
    std::vector<std::unique_ptr<char[]>> chunks;
    for (size_t taken = 0; taken < 2 * (size_t{PSX_TEST_MEMORY_CAP_MB} << 20); taken += kChunk) {
        chunks.emplace_back(new char[kChunk]);
        std::memset(chunks.back().get(), 1, kChunk);
    }
}

TEST(MemoryCap, AProcessThatKeepsTakingMemoryIsStoppedAtTheCap) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer ends the process. A fresh process, not a fork, so that the sanitizer's
    // background thread, which checks the resident memory, runs in it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(take_memory(), "hard rss limit exhausted");
#else
    // The allocation past the cap fails, which fails the test case that made it.
    EXPECT_THROW(take_memory(), std::bad_alloc);
#endif
}

}  // namespace
