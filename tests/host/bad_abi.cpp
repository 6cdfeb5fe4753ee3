// Has the fixed exports of a module but reports ABI version 21.
#include <cstdint>

extern "C" {
__attribute__((visibility("default"))) uint32_t overlay_abi(void) { return 21; }
__attribute__((visibility("default"))) void overlay_init(const void*) {}
__attribute__((visibility("default"))) void overlay_flush_cycles(void) {}
}
