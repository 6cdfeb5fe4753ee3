// A cap on the memory of every test process (PSX_TEST_MEMORY_CAP_MB, tests/CMakeLists.txt),
// linked into every test binary, so that a test whose run grows without a bound the host
// keeps fails alone instead of taking the machine and the tests running beside it.
//
// The normal build caps the address space (RLIMIT_AS) before main: an allocation past it
// throws std::bad_alloc, which fails the test case. AddressSanitizer reserves terabytes of
// address space for its shadow memory, so the sanitizer build caps resident memory instead,
// with the sanitizer's own limit (hard_rss_limit_mb, checked by its background thread several
// times a second), which ends the process with a report naming the limit. ASAN_OPTIONS set
// in the environment override it.
#include <sys/resource.h>

#ifndef PSX_TEST_MEMORY_CAP_MB
#error "PSX_TEST_MEMORY_CAP_MB: the cap in MiB"
#endif

#define PSX_CAP_TEXT2(x) #x
#define PSX_CAP_TEXT(x) PSX_CAP_TEXT2(x)

#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "hard_rss_limit_mb=" PSX_CAP_TEXT(PSX_TEST_MEMORY_CAP_MB); }
#else
namespace {
[[gnu::constructor]] void cap_address_space() {
    rlimit r{};
    if (getrlimit(RLIMIT_AS, &r) != 0) return;
    rlim_t cap = rlim_t{PSX_TEST_MEMORY_CAP_MB} << 20;
    if (r.rlim_max != RLIM_INFINITY && r.rlim_max < cap) cap = r.rlim_max;
    if (r.rlim_cur != RLIM_INFINITY && r.rlim_cur <= cap) return;
    r.rlim_cur = cap;
    setrlimit(RLIMIT_AS, &r);
}
}  // namespace
#endif
