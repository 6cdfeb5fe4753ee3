#include "flat_host.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>


namespace psxbench {

FlatHost* FlatHost::current = nullptr;

namespace {

FlatHost& H() { return *FlatHost::current; }

uint32_t read32(uint32_t a) { return H().r32(a); }
uint32_t read16(uint32_t a) { return H().ram_[a & FlatHost::kMask] | H().ram_[(a + 1) & FlatHost::kMask] << 8; }
uint32_t read8(uint32_t a) { return H().ram_[a & FlatHost::kMask]; }
void write32(uint32_t a, uint32_t v) { H().w32(a, v); }
void write16(uint32_t a, uint32_t v) {
    H().ram_[a & FlatHost::kMask] = static_cast<uint8_t>(v);
    H().ram_[(a + 1) & FlatHost::kMask] = static_cast<uint8_t>(v >> 8);
}
void write8(uint32_t a, uint32_t v) { H().ram_[a & FlatHost::kMask] = static_cast<uint8_t>(v); }

void no_interrupts(psx_cpu_ctx*) {}
void no_interrupts_at(psx_cpu_ctx*, uint32_t) {}
void add_cycles(uint32_t n) { H().cycles += n; }
int slice_block(psx_cpu_ctx*, uint32_t, uint32_t count, uint32_t) {
    H().guest_instructions += count;
    return 0;
}
void icache_fetch(psx_cpu_ctx*, uint32_t) {}
void muldiv(psx_cpu_ctx*, uint32_t) {}
void muldiv_stall(psx_cpu_ctx*) {}

// The load's timing step, then its own credit of one instruction becomes pending.
uint32_t load_step(psx_cpu_ctx* ctx, uint32_t rt, uint32_t value) {
    uint8_t* slack = ctx->load_slack;
    const uint32_t k = std::min<uint32_t>(ctx->slack_reg, PSX_NO_LOAD_REG);
    if (slack[k] != 0) --slack[k];
    else H().cycles += 1;
    const uint32_t d = std::min<uint32_t>(ctx->pend_load_reg, PSX_NO_LOAD_REG);
    slack[d] = static_cast<uint8_t>(ctx->pend_load_slack);
    ctx->last_load_reg = static_cast<uint8_t>(d);
    ctx->slack_reg = 0;
    ctx->pend_load_reg = static_cast<uint8_t>(rt);
    ctx->pend_load_slack = 1;
    return value;
}
uint32_t load32(psx_cpu_ctx* c, uint32_t a, uint32_t rt, uint32_t) { return load_step(c, rt, read32(a)); }
uint32_t load16(psx_cpu_ctx* c, uint32_t a, uint32_t rt, uint32_t) { return load_step(c, rt, read16(a)); }
uint32_t load8(psx_cpu_ctx* c, uint32_t a, uint32_t rt, uint32_t) { return load_step(c, rt, read8(a)); }

}  // namespace

FlatHost::FlatHost(const char* module_path, Table table) : ram_(FlatHost::kMask + 1) {
    current = this;
    handle_ = dlopen(module_path, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        std::fprintf(stderr, "cannot load %s: %s\n", module_path, dlerror());
        std::exit(1);
    }
    psx_host_callbacks t{};
    t.check_interrupts = no_interrupts;
    if (table == Table::Timed) {
        t.check_interrupts_at = no_interrupts_at;
        t.add_cycles = add_cycles;
        t.slice_block = slice_block;
        t.icache_fetch = icache_fetch;
        t.load32 = load32;
        t.load16 = load16;
        t.load8 = load8;
        t.muldiv_set = muldiv;
        t.muldiv_stall = muldiv_stall;
    }
    reinterpret_cast<psx_overlay_init_fn>(dlsym(handle_, "overlay_init"))(&t);
    ctx.read32 = read32;
    ctx.write32 = write32;
    ctx.read16 = read16;
    ctx.write16 = write16;
    ctx.read8 = read8;
    ctx.write8 = write8;
    ctx.pend_load_reg = PSX_NO_LOAD_REG;
}

FlatHost::~FlatHost() {
    dlclose(handle_);
    current = nullptr;
}

psx_func_fn FlatHost::lookup(uint32_t pc) {
    auto it = funcs_.find(pc);
    if (it != funcs_.end()) return it->second;
    char name[32];
    std::snprintf(name, sizeof name, "func_%08X", pc);
    auto f = reinterpret_cast<psx_func_fn>(dlsym(handle_, name));
    if (!f) {
        std::fprintf(stderr, "no export for guest pc %08X\n", pc);
        std::exit(1);
    }
    funcs_.emplace(pc, f);
    return f;
}

void FlatHost::call(uint32_t pc, uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3) {
    ctx.gpr[4] = a0;
    ctx.gpr[5] = a1;
    ctx.gpr[6] = a2;
    ctx.gpr[7] = a3;
    ctx.gpr[29] = kStackTop;
    ctx.gpr[31] = kSentinel;
    while (pc != kSentinel) {
        ctx.pc = 0;
        lookup(pc)(&ctx);
        pc = ctx.pc;
    }
}

}  // namespace psxbench
