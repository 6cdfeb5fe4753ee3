// Module globals, the fixed exports and the out-of-line stubs of the runtime bridge.
#include "psx_bridge.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

extern "C" {

uint32_t s_pending_cycles = 0;
psx_host_callbacks g_cbs = {};
uint32_t g_debug_last_store_pc = 0;
uint8_t s_psx_slow = 0;
uint8_t s_psx_running = 0;
psx_cb_u32 g_psx_step_sink = nullptr;

static uint32_t s_bail_dummy = 0;
static uint64_t s_ctr_dummy0 = 0;
static uint64_t s_ctr_dummy1 = 0;
uint32_t* g_psx_call_bail_p = &s_bail_dummy;
uint64_t* g_psx_bail_first_p = &s_ctr_dummy0;
uint64_t* g_psx_bail_resolved_p = &s_ctr_dummy1;

uint32_t overlay_abi(void) { return PSX_ABI_VERSION; }

// What an empty optional slot means: nothing to tell the host, no stop, no latency.
static void no_op_u32(uint32_t) {}
static void no_op_void(void) {}
static void no_op_ctx(psx_cpu_ctx*) {}
static void no_op_ctx_u32(psx_cpu_ctx*, uint32_t) {}
static void no_op_ctx_u32_u32(psx_cpu_ctx*, uint32_t, uint32_t) {}
static void no_op_precision_store(uint32_t, uint8_t) {}
static int no_slice_stop(psx_cpu_ctx*, uint32_t, uint32_t, uint32_t) { return 0; }
static int not_native_ok(uint32_t) { return 0; }
static uint32_t no_latency_s(int64_t, int64_t) { return 0; }
static uint32_t no_latency_u(uint64_t, uint64_t) { return 0; }
static uint32_t lwc2_read_untimed(psx_cpu_ctx* ctx, uint32_t addr) { return ctx->read32(addr); }
// Without the slot taking the pc, the interrupt check is the plain one.
static void check_interrupts_plain(psx_cpu_ctx* ctx, uint32_t) { g_cbs.check_interrupts(ctx); }

}  // extern "C"

template <class F>
static void fill(F& slot, F empty) {
    if (!slot) slot = empty;
}

namespace {
void sort_step_sites();
}

extern "C" {

void overlay_init(const psx_host_callbacks* table) {
    std::memcpy(&g_cbs, table, sizeof g_cbs);
    fill(g_cbs.check_interrupts_at, check_interrupts_plain);
    fill(g_cbs.add_cycles, no_op_u32);
    fill(g_cbs.trace_call_entry, no_op_u32);
    fill(g_cbs.restore_state_escape, no_op_void);
    fill(g_cbs.native_bad_entry, no_op_ctx_u32_u32);
    fill(g_cbs.lwc2_read, lwc2_read_untimed);
    fill(g_cbs.icache_fetch, no_op_ctx_u32);
    fill(g_cbs.muldiv_set, no_op_ctx_u32);
    fill(g_cbs.muldiv_stall, no_op_ctx);
    fill(g_cbs.mult_latency_s, no_latency_s);
    fill(g_cbs.mult_latency_u, no_latency_u);
    fill(g_cbs.gte_stall, no_op_ctx);
    fill(g_cbs.gte_read, no_op_ctx_u32);
    fill(g_cbs.slice_block, no_slice_stop);
    fill(g_cbs.gte_precision_store_word, no_op_precision_store);
    fill(g_cbs.game_text_native_ok, not_native_ok);
    psx_leave_slow();
    sort_step_sites();
    if (g_cbs.call_bail_p) g_psx_call_bail_p = g_cbs.call_bail_p;
    if (g_cbs.bail_first_p) g_psx_bail_first_p = g_cbs.bail_first_p;
    if (g_cbs.bail_resolved_p) g_psx_bail_resolved_p = g_cbs.bail_resolved_p;
}

void overlay_flush_cycles(void) { psx_flush_cycles(); }

// The counter never wraps: a full counter is handed over before the next cycle counts.
void psx_cyc_saturated(void) {
    s_pending_cycles = 0;
    g_cbs.add_cycles(0xFFFFFFFFu);
    s_pending_cycles = s_pending_cycles + 1;
}

void psx_cyc_step(psx_cpu_ctx* ctx, uint32_t mask) { psx_cyc_step_inline(ctx, mask); }

static constexpr uint32_t kCountFarFromFull = PSX_COUNT_FAR_FROM_FULL;

// The same steps as psx_cyc_step_inline, with the count and the load fields in
// registers: the context and the counter are written where a full count is handed over
// (the host sees them as the steps so far left them) and at the end.
static inline uint32_t run_steps(psx_cpu_ctx* ctx, uint32_t pending, uint64_t steps) {
    uint8_t* slack = ctx->load_slack;
    uint32_t sr = ctx->slack_reg, pend = ctx->pend_load_reg, last = ctx->last_load_reg;
    const uint8_t credit = static_cast<uint8_t>(ctx->pend_load_slack);
    const uint32_t n = steps & ((1u << PSX_STEP_COUNT_BITS) - 1);
    uint32_t masks[4] = {};
    for (uint32_t i = 0; i < n && i < 4; ++i) {
        const uint64_t regs = steps >> (PSX_STEP_COUNT_BITS + PSX_STEP_BITS * i);
        for (uint32_t j = 0; j < 3; ++j) masks[i] |= 1u << ((regs >> (5 * j)) & 31);
    }
    for (uint32_t i = 0; i < n && i < 4; ++i) {
        const uint32_t k = sr > PSX_NO_LOAD_REG ? uint32_t{PSX_NO_LOAD_REG} : sr;
        if (slack[k] != 0) {
            --slack[k];
        } else if (pending != 0xFFFFFFFFu) {
            ++pending;
        } else {
            ctx->slack_reg = static_cast<uint8_t>(sr);
            ctx->pend_load_reg = static_cast<uint8_t>(pend);
            ctx->last_load_reg = static_cast<uint8_t>(last);
            s_pending_cycles = pending;
            psx_cyc_saturated();
            pending = s_pending_cycles;
        }
        for (uint32_t m = masks[i] & ~1u; m != 0; m &= m - 1) slack[__builtin_ctz(m)] = 0;
        const uint32_t d = pend > PSX_NO_LOAD_REG ? uint32_t{PSX_NO_LOAD_REG} : pend;
        slack[d] = credit;
        sr |= d & 31;
        last = d;
        pend = PSX_NO_LOAD_REG;
    }
    ctx->slack_reg = static_cast<uint8_t>(sr);
    ctx->pend_load_reg = static_cast<uint8_t>(pend);
    ctx->last_load_reg = static_cast<uint8_t>(last);
    return pending;
}

// Whether the timing state is settled: inline steps then count one cycle each and change
// nothing but the credits of the registers they name. Needed: nothing pending to commit,
// no credit to consume, a counter far from full, and "nothing pending" already committed
// (the step after a load's commit writes it once more).
static bool settled(const psx_cpu_ctx* ctx, uint32_t pending) {
    uint32_t k = ctx->slack_reg;
    if (k > PSX_NO_LOAD_REG) k = PSX_NO_LOAD_REG;
    return ctx->pend_load_reg == PSX_NO_LOAD_REG && ctx->last_load_reg == PSX_NO_LOAD_REG &&
           ctx->load_slack[PSX_NO_LOAD_REG] == static_cast<uint8_t>(ctx->pend_load_slack) &&
           ctx->load_slack[k] == 0 && pending <= kCountFarFromFull;
}

}  // extern "C"

namespace {

// Slow mode: the context the routine runs on, and its credits as the last steps out of
// line (or the change that started slow mode) left them. Until the slow sink runs a run's
// steps, the only writes to the credits are that run's inline zeroes, which it takes back.
psx_cpu_ctx* s_slow_ctx = nullptr;
uint8_t s_kept[sizeof(psx_cpu_ctx::load_slack)] = {};

void keep_credits(const psx_cpu_ctx* ctx) { std::memcpy(s_kept, ctx->load_slack, sizeof s_kept); }

void put_back_credits(psx_cpu_ctx* ctx) { std::memcpy(ctx->load_slack, s_kept, sizeof s_kept); }

// After steps out of line: slow mode ends once the state is settled.
void after_steps(psx_cpu_ctx* ctx, uint32_t pending) {
    if (settled(ctx, pending)) psx_leave_slow();
    else keep_credits(ctx);
}

// The call sites of the sink (section psx_step_sites), by return address.
struct StepSite {
    int32_t call_end;   // the call's return address, relative to this field
    uint32_t lo, hi;    // the steps word
};

}  // namespace

extern "C" {
extern const StepSite __start_psx_step_sites[] __attribute__((weak, visibility("hidden")));
extern const StepSite __stop_psx_step_sites[] __attribute__((weak, visibility("hidden")));
}

namespace {

std::vector<std::pair<uintptr_t, uint64_t>> s_sites;

// The sites by return address, sorted once when the module is set up.
void sort_step_sites() {
    if (!s_sites.empty()) return;
    for (const StepSite* e = __start_psx_step_sites; e != __stop_psx_step_sites; ++e) {
        const uintptr_t at = reinterpret_cast<uintptr_t>(&e->call_end) + static_cast<intptr_t>(e->call_end);
        s_sites.emplace_back(at, static_cast<uint64_t>(e->hi) << 32 | e->lo);
    }
    std::sort(s_sites.begin(), s_sites.end());
}

uint64_t steps_at(uintptr_t return_address) {
    const auto& sites = s_sites;
    const auto it = std::lower_bound(sites.begin(), sites.end(), std::make_pair(return_address, uint64_t{0}));
    if (it == sites.end() || it->first != return_address) {
        // Every call of the sink from translated code records its steps: a miss means the
        // module's table is not the one its code was built with.
        std::fprintf(stderr, "translated routine fault: the cycle sink called from %p, a site without steps\n",
                     reinterpret_cast<void*>(return_address));
        std::abort();
    }
    return it->second;
}

uint32_t steps_out(psx_cpu_ctx* ctx, uint32_t n, uint64_t steps) {
    put_back_credits(ctx);
    const uint32_t count = steps & ((1u << PSX_STEP_COUNT_BITS) - 1);
    return run_steps(ctx, n - count, steps);
}

// The sink hand-overs call in slow mode: the run's steps out of line, then the count to
// the host's sink.
__attribute__((noinline)) void slow_sink(uint32_t n) {
    psx_sink_steps_known(n, steps_at(reinterpret_cast<uintptr_t>(__builtin_return_address(0))));
}

}  // namespace

extern "C" {

void psx_enter_slow(psx_cpu_ctx* ctx) {
    s_slow_ctx = ctx;
    s_psx_slow = 1;
    g_psx_step_sink = slow_sink;
    keep_credits(ctx);
}

bool psx_load_shape(psx_cpu_ctx* ctx, uint32_t rt) {
    if (psx_usual_load_shape(ctx, rt, 0)) {
        psx_leave_slow();
        return true;
    }
    psx_enter_slow(ctx);
    return false;
}

void psx_timing_entry(psx_cpu_ctx* ctx) {
    psx_flush_cycles();
    if (settled(ctx, 0)) psx_leave_slow();
    else psx_enter_slow(ctx);
}

void psx_sink_steps_known(uint32_t n, uint64_t steps) {
    if (!s_psx_slow) {
        g_cbs.add_cycles(n);
        return;
    }
    psx_cpu_ctx* ctx = s_slow_ctx;
    const uint32_t pending = steps_out(ctx, n, steps);
    s_pending_cycles = 0;
    if (pending != 0) g_cbs.add_cycles(pending);
    after_steps(ctx, 0);
}

// The running routine's slow mode, context and kept credits, kept while the routine started
// inside it runs and given back when it ends.
void psx_run_inside(void (*run)(psx_cpu_ctx*, uint32_t, uint32_t), psx_cpu_ctx* ctx, uint32_t pc,
                    uint32_t expected) {
    const uint8_t slow = s_psx_slow;
    psx_cpu_ctx* const slow_ctx = s_slow_ctx;
    uint8_t kept[sizeof s_kept];
    std::memcpy(kept, s_kept, sizeof kept);
    run(ctx, pc, expected);
    if (slow) {
        s_psx_slow = 1;
        g_psx_step_sink = slow_sink;
    } else {
        psx_leave_slow();
    }
    s_slow_ctx = slow_ctx;
    std::memcpy(s_kept, kept, sizeof kept);
}

uint32_t psx_slow_steps(psx_cpu_ctx* ctx, uint32_t n, uint64_t steps) {
    const uint32_t pending = steps_out(ctx, n, steps);
    s_pending_cycles = 0;
    after_steps(ctx, pending);
    return pending;
}

uint32_t psx_advance_cycles(uint32_t n) {
    uint32_t sum;
    if (!__builtin_add_overflow(s_pending_cycles, n, &sum)) {
        s_pending_cycles = sum;
    } else {
        uint32_t old = s_pending_cycles;
        s_pending_cycles = 0;
        g_cbs.add_cycles(old);
        s_pending_cycles = n + s_pending_cycles;
    }
    return s_pending_cycles;
}

// Unaligned stores merge into the aligned word read untimed through the context.
void psx_swl(psx_cpu_ctx* ctx, uint32_t a, uint32_t v) {
    psx_flush_cycles();
    uint32_t addr = a & ~3u;
    uint32_t w = ctx->read32(addr);
    switch (a & 3) {
    case 0: w = (w & 0xFFFFFF00u) | (v >> 24); break;
    case 1: w = (w & 0xFFFF0000u) | (v >> 16); break;
    case 2: w = (w & 0xFF000000u) | (v >> 8); break;
    default: w = v; break;
    }
    ctx->write32(addr, w);
}

void psx_swr(psx_cpu_ctx* ctx, uint32_t a, uint32_t v) {
    psx_flush_cycles();
    uint32_t addr = a & ~3u;
    uint32_t w = ctx->read32(addr);
    switch (a & 3) {
    case 0: w = v; break;
    case 1: w = (w & 0x000000FFu) | (v << 8); break;
    case 2: w = (w & 0x0000FFFFu) | (v << 16); break;
    default: w = (w & 0x00FFFFFFu) | (v << 24); break;
    }
    ctx->write32(addr, w);
}

// ---- widescreen hooks ----------------------------------------------------------------
// With every widescreen slot null each hook gives the guest's own comparison or value.

static int32_t sext16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }
// 32-bit guest arithmetic wraps.
static int32_t add32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
static int32_t neg32(int32_t a) { return static_cast<int32_t>(0u - static_cast<uint32_t>(a)); }

int32_t psx_ws_x_margin(void) { return g_cbs.ws_x_margin ? g_cbs.ws_x_margin() : 0; }

int32_t psx_ws_backdrop_x(int32_t x) { return g_cbs.ws_backdrop_x ? g_cbs.ws_backdrop_x(x) : sext16(x); }

uint32_t psx_ws_cull_sltiu(int32_t a, int32_t b) {
    int32_t m = psx_ws_x_margin();
    return static_cast<uint32_t>(add32(sext16(a), m)) < static_cast<uint32_t>(add32(b, add32(m, m)));
}

uint32_t psx_ws_cull_slti(int32_t a, int32_t b) { return a < add32(b, psx_ws_x_margin()); }

uint32_t psx_ws_cull_slti_lower(int32_t a, int32_t b) { return a < add32(sext16(b), neg32(psx_ws_x_margin())); }

uint32_t psx_ws_cull_bltz(int32_t a) { return a < neg32(psx_ws_x_margin()); }

uint32_t psx_ws_cull_vxrange(int32_t a, int32_t b) {
    int32_t m = psx_ws_x_margin();
    return (static_cast<uint32_t>(add32(a, m)) & 0xFFFFu) < static_cast<uint32_t>(add32(sext16(b), add32(m, m)));
}

void psx_ws_sprite_tag(uint32_t packet) {
    if (g_cbs.ws_sprite_tag) g_cbs.ws_sprite_tag(packet);
}

#define PSX_WS_PASS(name, slot) \
    int32_t name(int32_t v) { return g_cbs.slot ? g_cbs.slot(v) : v; }
PSX_WS_PASS(psx_ws_backdrop_value, ws_backdrop_value)
PSX_WS_PASS(psx_ws_player_x_bound, ws_player_x_bound)
PSX_WS_PASS(psx_ws_depth_bound, ws_depth_bound)
PSX_WS_PASS(psx_ws_plane_nx, ws_plane_nx)
PSX_WS_PASS(psx_ws_xclip_bound, ws_xclip_bound)
PSX_WS_PASS(psx_ws_cull_keep_result, ws_cull_keep_result)
PSX_WS_PASS(psx_ws_angle_widen, ws_angle_widen)
#undef PSX_WS_PASS

int32_t psx_ws_aspect_cone_result(int32_t a, int32_t v) {
    return g_cbs.ws_aspect_cone_result ? g_cbs.ws_aspect_cone_result(a, v) : v;
}

}  // extern "C"
