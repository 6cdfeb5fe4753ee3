#include "module.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace psxtest {

namespace {
template <class F>
F must(void* h, const char* name, const std::string& path) {
    void* p = dlsym(h, name);
    if (!p) {
        std::fprintf(stderr, "%s: no export %s\n", path.c_str(), name);
        std::abort();
    }
    return reinterpret_cast<F>(p);
}
}  // namespace

Module::Module(const std::string& path) {
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        std::fprintf(stderr, "cannot load %s: %s\n", path.c_str(), dlerror());
        std::abort();
    }
    abi_ = must<psx_overlay_abi_fn>(handle_, "overlay_abi", path);
    init_ = must<psx_overlay_init_fn>(handle_, "overlay_init", path);
    flush_ = must<psx_overlay_flush_cycles_fn>(handle_, "overlay_flush_cycles", path);
    pair_id_ = must<psx_overlay_pair_id_fn>(handle_, "overlay_pair_id", path);
}

Module::~Module() {
    if (handle_) dlclose(handle_);
}

psx_func_fn Module::func(uint32_t pc) const {
    char name[32];
    std::snprintf(name, sizeof name, "func_%08X", pc);
    return reinterpret_cast<psx_func_fn>(dlsym(handle_, name));
}

void Module::run(psx_cpu_ctx& ctx, uint32_t func_pc, uint32_t entry_pc) const {
    psx_func_fn f = func(func_pc);
    if (!f) {
        std::fprintf(stderr, "no export func_%08X\n", func_pc);
        std::abort();
    }
    ctx.pc = entry_pc;
    f(&ctx);
}

}  // namespace psxtest
