#include "flat_host.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "guest/frontend/records.h"
#include "guest/frontend/screens.h"
#include "guest/records.h"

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

namespace {
constexpr uint32_t kText = 0x80180000;      // 12 glyphs
constexpr uint32_t kLongText = 0x80180040;  // 20 glyphs
constexpr uint32_t kDigits = 0x80180080;
constexpr uint32_t kPackets = 0x80100000;
constexpr uint32_t kOtEntry = 0x80190000;
}  // namespace

void frontend_setup(FlatHost& h) {
    for (uint32_t c = 0; c < 256; ++c) h.w8(fe_glyph_widths + c, static_cast<uint8_t>(8 + (c & 7)));
    for (uint32_t d = 0; d < 10; ++d) h.w8(fe_digit_glyphs + d, static_cast<uint8_t>(106 + d));
    for (uint32_t c = 0; c < 12; ++c) h.w8(kText + c, static_cast<uint8_t>(0x21 + 5 * c));
    for (uint32_t c = 0; c < 20; ++c) h.w8(kLongText + c, static_cast<uint8_t>(0x41 + 3 * c));
    h.w32(gv_main + main_rec::ot_ptr, kOtEntry);
}

void frontend_round(FlatHost& h, uint32_t i) {
    h.w32(gv_main + main_rec::packet_ptr, kPackets);
    h.w32(gv_main + main_rec::buf_index, i & 1);
    h.w8(fe_fade_level, static_cast<uint8_t>(i % 31));
    h.w8(fe_fade_level + 1, 0);
    h.call(0x8013A70C);                                            // fade overlay
    h.call(0x80136000, kText, 20 + (i & 63), 100, 3);              // glyph text at x
    h.call(0x80136000, kText, 0xFFFFFFFFu, 120, 1);                // centred: calls the width loop
    h.call(0x80136120, kLongText);                                 // width loop
    static constexpr int32_t values[] = {7, 42, 305, 999, -3, 1234, 60, 100};
    h.call(0x80137C84, static_cast<uint32_t>(values[i & 7]), kDigits);   // number text
}

}  // namespace psxbench
