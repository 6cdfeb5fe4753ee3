#include "host/core/host.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "host/core/call_ledger.h"
#include "host/core/elf_exports.h"
#include "host/hardware/gte_slots.h"
#include "host/resident/signed_args.h"

namespace psxhost {

Host* Host::active_ = nullptr;

std::string hex8(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08X", v);
    return buf;
}

namespace {

__attribute__((format(printf, 1, 2))) std::string fmt(const char* f, ...) {
    char buf[512];
    va_list ap;
    va_start(ap, f);
    std::vsnprintf(buf, sizeof buf, f, ap);
    va_end(ap);
    return buf;
}

Host& H() { return *Host::active(); }

// ---- the context's memory functions ----
uint32_t m_read32(uint32_t a) { return H().guest_read(a, 4); }
uint32_t m_read16(uint32_t a) { return H().guest_read(a, 2); }
uint32_t m_read8(uint32_t a) { return H().guest_read(a, 1); }
void m_write32(uint32_t a, uint32_t v) { H().guest_write(a, 4, v); }
void m_write16(uint32_t a, uint32_t v) { H().guest_write(a, 2, v); }
void m_write8(uint32_t a, uint32_t v) { H().guest_write(a, 1, v); }

// ---- the slots ----
void s_dispatch_call(psx_cpu_ctx*, uint32_t target, uint32_t ra) {
    H().log_slot("dispatch_call", target, ra);
    H().fault(fmt("dispatch_call(%08X, ra %08X): no translated code calls this slot", target, ra));
}
void s_check_interrupts(psx_cpu_ctx*) {
    H().log_slot("check_interrupts");
    H().interrupt_check();
}
void s_check_interrupts_at(psx_cpu_ctx*, uint32_t pc) {
    H().log_slot("check_interrupts_at", pc);
    H().interrupt_check();
}
void s_add_cycles(uint32_t n) {
    H().log_slot("add_cycles", n);
    H().add_cycles(n);
}
void s_gte_execute(psx_cpu_ctx* ctx, uint32_t command) {
    H().log_slot("gte_execute", command);
    ++H().counters_mut().gte_commands;
    gte_slots::execute(ctx, command);
}
void s_syscall(psx_cpu_ctx*, uint32_t code) { H().syscall(code); }
void s_unknown_dispatch(psx_cpu_ctx*, uint32_t a, uint32_t b) {
    H().log_slot("unknown_dispatch", a, b);
    H().fault(fmt("unknown_dispatch(%08X, %08X): no translated code calls this slot", a, b));
}
void s_trace_call_entry(uint32_t pc) { H().trace_entry(pc); }
void s_restore_state_escape() { H().escape("restore_state_escape"); }
void s_rfe_mark_escape() { H().escape("rfe_mark_escape"); }
void s_native_bad_entry(psx_cpu_ctx*, uint32_t expected, uint32_t received) { H().bad_entry(expected, received); }

uint32_t s_load32(psx_cpu_ctx* ctx, uint32_t addr, uint32_t rt, uint32_t mask) {
    H().log_slot("load32", addr, rt, mask);
    return H().load_slot(ctx, addr, rt, 4);
}
uint32_t s_load16(psx_cpu_ctx* ctx, uint32_t addr, uint32_t rt, uint32_t mask) {
    H().log_slot("load16", addr, rt, mask);
    return H().load_slot(ctx, addr, rt, 2);
}
uint32_t s_load8(psx_cpu_ctx* ctx, uint32_t addr, uint32_t rt, uint32_t mask) {
    H().log_slot("load8", addr, rt, mask);
    return H().load_slot(ctx, addr, rt, 1);
}
uint32_t s_lwc2_read(psx_cpu_ctx*, uint32_t addr) {
    H().log_slot("lwc2_read", addr);
    return H().guest_read(addr, 4);
}
void s_icache_fetch(psx_cpu_ctx*, uint32_t pc) {
    H().log_slot("icache_fetch", pc);
    ++H().counters_mut().icache_fetches;
}
void s_muldiv_set(psx_cpu_ctx*, uint32_t cycles) {
    H().log_slot("muldiv_set", cycles);
    ++H().counters_mut().muldiv_sets;
}
void s_muldiv_stall(psx_cpu_ctx*) {
    H().log_slot("muldiv_stall");
    ++H().counters_mut().muldiv_stalls;
}
uint32_t s_mult_latency_s(int64_t rs, int64_t) {
    H().log_slot("mult_latency_s", static_cast<uint64_t>(rs));
    return 0;
}
uint32_t s_mult_latency_u(uint64_t rs, uint64_t) {
    H().log_slot("mult_latency_u", rs);
    return 0;
}
void s_gte_stall(psx_cpu_ctx*) {
    H().log_slot("gte_stall");
    ++H().counters_mut().gte_stalls;
}
void s_gte_read(psx_cpu_ctx*, uint32_t reg) {
    H().log_slot("gte_read", reg);
    ++H().counters_mut().gte_reads;
}
int s_slice_block(psx_cpu_ctx*, uint32_t block_pc, uint32_t count, uint32_t flag) {
    H().log_slot("slice_block", block_pc, count, flag);
    return H().slice_block(block_pc, count, flag);
}
uint32_t s_gte_read_data(psx_cpu_ctx* ctx, uint8_t reg) {
    H().log_slot("gte_read_data", reg);
    return gte_slots::read_data(ctx, reg);
}
uint32_t s_gte_read_ctrl(psx_cpu_ctx* ctx, uint8_t reg) {
    H().log_slot("gte_read_ctrl", reg);
    return gte_slots::read_ctrl(ctx, reg);
}
void s_gte_write_data(psx_cpu_ctx* ctx, uint8_t reg, uint32_t value) {
    H().log_slot("gte_write_data", reg, value);
    gte_slots::write_data(ctx, reg, value);
}
void s_gte_write_ctrl(psx_cpu_ctx* ctx, uint8_t reg, uint32_t value) {
    H().log_slot("gte_write_ctrl", reg, value);
    gte_slots::write_ctrl(ctx, reg, value);
}
void s_precision_store(uint32_t addr, uint8_t reg) { H().precision_store(addr, reg); }
int s_native_ok(uint32_t pc) { return H().native_ok(pc); }

// Widescreen hooks: the guest's own value passes through.
int32_t sext16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }
int32_t s_ws_backdrop_x(int32_t x) {
    H().log_slot("ws_backdrop_x", static_cast<uint32_t>(x));
    return sext16(x);
}
int32_t s_ws_x_margin() {
    H().log_slot("ws_x_margin");
    return 0;
}
void s_ws_sprite_tag(uint32_t packet) { H().log_slot("ws_sprite_tag", packet); }
#define PSX_HOST_WS_PASS(slot)                                   \
    int32_t s_##slot(int32_t v) {                                \
        H().log_slot(#slot, static_cast<uint32_t>(v));           \
        return v;                                                \
    }
PSX_HOST_WS_PASS(ws_backdrop_value)
PSX_HOST_WS_PASS(ws_player_x_bound)
PSX_HOST_WS_PASS(ws_depth_bound)
PSX_HOST_WS_PASS(ws_plane_nx)
PSX_HOST_WS_PASS(ws_xclip_bound)
PSX_HOST_WS_PASS(ws_cull_keep_result)
PSX_HOST_WS_PASS(ws_angle_widen)
#undef PSX_HOST_WS_PASS
int32_t s_ws_aspect_cone_result(int32_t a, int32_t v) {
    H().log_slot("ws_aspect_cone_result", static_cast<uint32_t>(a), static_cast<uint32_t>(v));
    return v;
}

// ---- the load probe ----
// Every export is called once at load with pc = 1 and this table: a wrapper calls the trace
// hook first; a plain routine reports a bad entry naming its own address, without a trace.
struct Probe {
    int traces = 0;
    uint32_t trace_pc = 0;
    bool trace_first = false;
    int bad_entries = 0;
    uint32_t expected = 0;
    uint32_t received = 0;
};
Probe g_probe;
void p_trace(uint32_t pc) {
    if (g_probe.traces++ == 0 && g_probe.bad_entries == 0) g_probe.trace_first = true;
    g_probe.trace_pc = pc;
}
void p_bad_entry(psx_cpu_ctx*, uint32_t expected, uint32_t received) {
    ++g_probe.bad_entries;
    g_probe.expected = expected;
    g_probe.received = received;
}
// The extent probe stops a routine that accepts the pc at its first block, before any
// instruction runs.
int p_slice_stop(psx_cpu_ctx*, uint32_t, uint32_t, uint32_t) { return 1; }

bool is_bios_table(uint32_t pc) { return pc == 0xA0 || pc == 0xB0 || pc == 0xC0; }

}  // namespace

std::string SlotCall::text() const {
    std::string s = name;
    s += '(';
    for (uint8_t i = 0; i < n; ++i) {
        if (i) s += ',';
        char buf[24];
        std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(args[i]));
        s += buf;
    }
    s += ')';
    return s;
}

psx_host_callbacks Host::default_callbacks() {
    psx_host_callbacks t{};
    t.dispatch_call = s_dispatch_call;
    t.check_interrupts = s_check_interrupts;
    t.check_interrupts_at = s_check_interrupts_at;
    t.add_cycles = s_add_cycles;
    t.gte_execute = s_gte_execute;
    t.syscall = s_syscall;
    t.unknown_dispatch = s_unknown_dispatch;
    t.trace_call_entry = s_trace_call_entry;
    t.restore_state_escape = s_restore_state_escape;
    t.call_bail_p = nullptr;       // set per host (they point into it)
    t.bail_first_p = nullptr;
    t.bail_resolved_p = nullptr;
    t.ws_backdrop_x = s_ws_backdrop_x;
    t.ws_x_margin = s_ws_x_margin;
    t.ws_sprite_tag = s_ws_sprite_tag;
    t.ws_backdrop_value = s_ws_backdrop_value;
    t.native_bad_entry = s_native_bad_entry;
    t.load32 = s_load32;
    t.load16 = s_load16;
    t.load8 = s_load8;
    t.lwc2_read = s_lwc2_read;
    t.icache_fetch = s_icache_fetch;
    t.muldiv_set = s_muldiv_set;
    t.muldiv_stall = s_muldiv_stall;
    t.mult_latency_s = s_mult_latency_s;
    t.mult_latency_u = s_mult_latency_u;
    t.gte_stall = s_gte_stall;
    t.gte_read = s_gte_read;
    t.slice_block = s_slice_block;
    t.gte_read_data = s_gte_read_data;
    t.gte_read_ctrl = s_gte_read_ctrl;
    t.gte_write_data = s_gte_write_data;
    t.gte_write_ctrl = s_gte_write_ctrl;
    t.rfe_mark_escape = s_rfe_mark_escape;
    t.ws_player_x_bound = s_ws_player_x_bound;
    t.gte_precision_store_word = s_precision_store;
    t.ws_depth_bound = s_ws_depth_bound;
    t.ws_plane_nx = s_ws_plane_nx;
    t.ws_xclip_bound = s_ws_xclip_bound;
    t.ws_cull_keep_result = s_ws_cull_keep_result;
    t.ws_aspect_cone_result = s_ws_aspect_cone_result;
    t.ws_angle_widen = s_ws_angle_widen;
    t.game_text_native_ok = s_native_ok;
    // Slot 43 is reserved: modules copy it and never read it. It is filled anyway, so that
    // no slot of the host's table is null.
    t.reserved43 = reinterpret_cast<void*>(s_native_ok);
    return t;
}

// ---- construction ----------------------------------------------------------------------

Host::Host()
    : ram_(kRamSize, 0),
      scratch_(kScratchSize, 0),
      ledger_(std::make_unique<CallLedger>([this](const std::string& m) { fault(m); },
                                           [this](uint32_t pc) { return name_of(pc); })) {
    if (active_ != nullptr) {
        std::fprintf(stderr, "psxhost: a second Host was created while one is active\n");
        std::abort();
    }
    active_ = this;
    detail::record_budget = kDefaultRecordBudget;
    table_ = default_callbacks();
    table_.call_bail_p = &counters_.call_bail;
    table_.bail_first_p = &counters_.bail_first;
    table_.bail_resolved_p = &counters_.bail_resolved;
    ctx_.read32 = m_read32;
    ctx_.write32 = m_write32;
    ctx_.read16 = m_read16;
    ctx_.write16 = m_write16;
    ctx_.read8 = m_read8;
    ctx_.write8 = m_write8;
    ctx_.slack_reg = 0;
    ctx_.last_load_reg = PSX_NO_LOAD_REG;
    ctx_.pend_load_reg = PSX_NO_LOAD_REG;
    ctx_.pend_load_slack = 0;
    ctx_.gpr[reg::sp] = stack_top_;
    ctx_.gpr[reg::ra] = kReturnSentinel;
    // The saved registers start as distinct words that no routine computes and no slot of a
    // fresh stack holds (which is 0), so that a callee that hands one back changed - a
    // prologue that misses its save, a frame whose save slot another store overwrites - is
    // seen by the check at its return even when the caller never set the register.
    for (int i = 0; i < 8; ++i) ctx_.gpr[reg::s0 + i] = kSavedRegisterSeed + 0x101u * static_cast<uint32_t>(i);
    ctx_.gpr[reg::fp] = kSavedRegisterSeed + 0x808u;
}

Host::~Host() {
    for (auto& m : modules_) {
        if (m->handle) dlclose(m->handle);
    }
    active_ = nullptr;
}

// ---- modules ---------------------------------------------------------------------------

const Module& Host::load(const std::string& path) {
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (h == nullptr) {
        const char* e = dlerror();
        throw std::runtime_error("cannot load module " + path + ": " + (e ? e : "dlopen failed"));
    }
    auto fail = [&](const std::string& why) {
        dlclose(h);
        throw std::runtime_error("module " + path + ": " + why);
    };
    auto abi = reinterpret_cast<psx_overlay_abi_fn>(dlsym(h, "overlay_abi"));
    auto init = reinterpret_cast<psx_overlay_init_fn>(dlsym(h, "overlay_init"));
    auto flush = reinterpret_cast<psx_overlay_flush_cycles_fn>(dlsym(h, "overlay_flush_cycles"));
    auto pair = reinterpret_cast<psx_overlay_pair_id_fn>(dlsym(h, "overlay_pair_id"));
    if (!abi || !init || !flush) fail("not a module: overlay_abi, overlay_init or overlay_flush_cycles is missing");
    const uint32_t version = abi();
    if (version != PSX_ABI_VERSION) {
        fail(fmt("reports ABI version %u; this host speaks version %u", version, static_cast<unsigned>(PSX_ABI_VERSION)));
    }
    std::vector<uint32_t> funcs;
    std::string error;
    if (!read_func_exports(path, funcs, error)) fail(error);

    auto m = std::make_unique<Module>();
    m->path = path;
    m->handle = h;
    m->flush = flush;
    m->pair_id = pair ? pair() : 0;
    m->init = init;

    psx_host_callbacks probe_table = table_;
    probe_table.trace_call_entry = p_trace;
    probe_table.native_bad_entry = p_bad_entry;
    init(&probe_table);
    for (uint32_t addr : funcs) {
        auto fn = reinterpret_cast<psx_func_fn>(dlsym(h, fmt("func_%08X", addr).c_str()));
        if (fn == nullptr) fail(fmt("func_%08X is in the symbol table but dlsym cannot find it", addr));
        g_probe = Probe{};
        psx_cpu_ctx probe{};
        probe.read32 = m_read32;
        probe.write32 = m_write32;
        probe.read16 = m_read16;
        probe.write16 = m_write16;
        probe.read8 = m_read8;
        probe.write8 = m_write8;
        probe.pend_load_reg = PSX_NO_LOAD_REG;
        probe.pc = 1;
        fn(&probe);
        if (g_probe.trace_first && g_probe.trace_pc == addr) {
            m->wrappers.push_back(addr);
        } else if (g_probe.traces == 0 && g_probe.bad_entries == 1 && g_probe.expected == addr && g_probe.received == 1) {
            m->plain.push_back(addr);
        } else {
            fail(fmt("func_%08X answers the entry probe (pc 1) neither as a plain routine nor as a wrapper "
                     "(%d trace calls, %d bad entries, expected pc %08X)",
                     addr, g_probe.traces, g_probe.bad_entries, g_probe.expected));
        }
    }
    flush();
    init(&table_);
    m->applied = table_;
    // The guest pc of the module's last store (set right before each store's write), for
    // the address errors: a hidden symbol, found in the file's symbol table.
    uint64_t store_pc_off = 0;
    Dl_info info{};
    if (read_object_symbol(path, "g_debug_last_store_pc", store_pc_off) &&
        dladdr(reinterpret_cast<void*>(abi), &info) != 0 && info.dli_fbase != nullptr) {
        m->store_pc = reinterpret_cast<const uint32_t*>(static_cast<const char*>(info.dli_fbase) + store_pc_off);
    }
    modules_.push_back(std::move(m));
    export_cache_.clear();
    owner_cache_.clear();
    return *modules_.back();
}

void Host::apply_callbacks() {
    for (auto& m : modules_) {
        m->init(&table_);
        m->applied = table_;
    }
}

psx_func_fn Host::export_at(uint32_t pc) {
    auto it = export_cache_.find(pc);
    if (it != export_cache_.end()) return it->second.fn;
    Target t;
    const std::string name = fmt("func_%08X", pc);
    for (auto& m : modules_) {
        if (void* p = dlsym(m->handle, name.c_str())) {
            t.fn = reinterpret_cast<psx_func_fn>(p);
            t.module = m.get();
            break;
        }
    }
    export_cache_.emplace(pc, t);
    return t.fn;
}

uint32_t Host::owner_of(uint32_t pc) const {
    resolve_owner(pc);
    return owner_cache_.at(pc).first;
}

const Module* Host::module_owning(uint32_t pc) const { return resolve_owner(pc).module; }

// The plain starts at or below pc, greatest first, are asked in turn whether their routine
// covers pc: the routine is entered with pc under a table whose time slice stops it at its
// first block (no instruction runs) and whose bad-entry slot notes a refusal. The first
// that accepts owns pc; when none does, the greatest start keeps it (it reports the bad
// entry when run).
Host::Target Host::resolve_owner(uint32_t pc) const {
    auto cached = owner_cache_.find(pc);
    if (cached != owner_cache_.end()) return cached->second.second;
    std::vector<std::pair<uint32_t, Module*>> starts;
    for (auto& m : modules_) {
        for (auto it = std::upper_bound(m->plain.begin(), m->plain.end(), pc); it != m->plain.begin();) {
            --it;
            starts.emplace_back(*it, m.get());
        }
    }
    std::stable_sort(starts.begin(), starts.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    auto target_of = [](uint32_t start, Module* m) {
        Target t;
        t.fn = reinterpret_cast<psx_func_fn>(dlsym(m->handle, fmt("func_%08X", start).c_str()));
        t.module = m;
        return t;
    };
    std::pair<uint32_t, Target> found{0, Target{}};
    if (!starts.empty()) found = {starts.front().first, target_of(starts.front().first, starts.front().second)};
    for (const auto& [start, m] : starts) {
        const Target t = target_of(start, m);
        if (t.fn == nullptr) continue;
        bool covers = start == pc;
        if (!covers) {
            psx_host_callbacks probe_table = m->applied;
            probe_table.slice_block = p_slice_stop;
            probe_table.native_bad_entry = p_bad_entry;
            probe_table.trace_call_entry = p_trace;
            m->init(&probe_table);
            g_probe = Probe{};
            psx_cpu_ctx probe{};
            probe.read32 = m_read32;
            probe.write32 = m_write32;
            probe.read16 = m_read16;
            probe.write16 = m_write16;
            probe.read8 = m_read8;
            probe.write8 = m_write8;
            probe.pend_load_reg = PSX_NO_LOAD_REG;
            probe.pc = pc;
            t.fn(&probe);
            if (m->flush) m->flush();
            m->init(&m->applied);
            covers = g_probe.bad_entries == 0;
        }
        if (covers) {
            found = {start, t};
            break;
        }
    }
    owner_cache_.emplace(pc, found);
    return found.second;
}

// ---- guest memory ----------------------------------------------------------------------

// Whether `width` bytes from offset off lie inside a window of `size` bytes.
static inline bool fits(uint32_t off, uint32_t size, unsigned width) { return off < size && width <= size - off; }

// Straight tests, no table and no closure: every guest access passes here.
Host::Place Host::decode(uint32_t addr, unsigned width) {
    if (fits(addr, kRamSize, width)) return {Region::Ram, addr};
    if (fits(addr - 0x80000000u, kRamSize, width)) return {Region::Ram, addr - 0x80000000u};
    if (fits(addr - 0xA0000000u, kRamSize, width)) return {Region::Ram, addr - 0xA0000000u};
    if (fits(addr - kScratchBase, kScratchSize, width)) return {Region::Scratch, addr - kScratchBase};
    if (fits(addr - kIoBase, kIoEnd - kIoBase, width)) return {Region::Io, addr - kIoBase};
    return {Region::None, 0};
}

static uint32_t load_le(const uint8_t* p, unsigned width) {
    switch (width) {
    case 1: return p[0];
    case 2: return p[0] | static_cast<uint32_t>(p[1]) << 8;
    default: return p[0] | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    }
}

static void store_le(uint8_t* p, unsigned width, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    if (width == 1) return;
    p[1] = static_cast<uint8_t>(v >> 8);
    if (width == 2) return;
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

static uint32_t width_mask(unsigned width) { return width == 4 ? 0xFFFFFFFFu : ((1u << (8 * width)) - 1); }

uint32_t Host::mem_read(uint32_t addr, unsigned width, const char* who) {
    const Place p = decode(addr, width);
    switch (p.region) {
    case Region::Ram: return load_le(&ram_[p.offset], width);
    case Region::Scratch: return load_le(&scratch_[p.offset], width);
    case Region::Io: return io_read(addr, width) & width_mask(width);
    case Region::None: break;
    }
    outside_memory(who, width, addr, false, 0);
    return 0;
}

void Host::mem_write(uint32_t addr, unsigned width, uint32_t value, const char* who) {
    value &= width_mask(width);
    const Place p = decode(addr, width);
    switch (p.region) {
    case Region::Ram: store_le(&ram_[p.offset], width, value); return;
    case Region::Scratch: store_le(&scratch_[p.offset], width, value); return;
    case Region::Io: io_write(addr, width, value); return;
    case Region::None: break;
    }
    outside_memory(who, width, addr, true, value);
}

void Host::outside_memory(const char* who, unsigned width, uint32_t addr, bool write, uint32_t value) {
    if (write) fault(fmt("%s write%u of %08X at %08X: outside guest memory%s", who, width * 8, value, addr, where().c_str()));
    else fault(fmt("%s read%u at %08X: outside guest memory%s", who, width * 8, addr, where().c_str()));
}

uint32_t Host::peek32(uint32_t addr) const {
    const Place p = decode(addr, 4);
    switch (p.region) {
    case Region::Ram: return load_le(&ram_[p.offset], 4);
    case Region::Scratch: return load_le(&scratch_[p.offset], 4);
    default: return 0;
    }
}

uint32_t Host::guest_read(uint32_t addr, unsigned width) { return mem_read(addr, width, "guest"); }

void Host::guest_write(uint32_t addr, unsigned width, uint32_t value) {
    if (running_ && address_error_) return;   // the program ended at a refused store: nothing after it is carried out
    if (running_ && width > 1 && (addr & (width - 1)) != 0) {
        address_error(addr, width, value);
        return;
    }
    const Place p = decode(addr, width);
    if (p.region != Region::None && log_writes_) {
        record_write(addr, p.region == Region::Ram ? 0x80000000u + p.offset : addr, width, value);
    }
    mem_write(addr, width, value, "guest");
}

void Host::record_write(uint32_t addr, uint32_t norm, unsigned width, uint32_t value) {
    WriteRecord w;
    w.seq = next_seq();
    w.addr = addr;
    w.norm = norm;
    w.width = static_cast<uint8_t>(width);
    w.value = value & width_mask(width);
    writes_.push_back(w);
}

// The processor refuses the store with an address-error exception: the store is not carried
// out, the running routine stops at its next block start and the run ends.
void Host::address_error(uint32_t addr, unsigned width, uint32_t value) {
    AddressError e;
    e.addr = addr;
    e.width = static_cast<uint8_t>(width);
    e.value = value & width_mask(width);
    e.pc = running_module_ != nullptr && running_module_->store_pc != nullptr ? *running_module_->store_pc : 0;
    e.routine = dispatch_pc_;
    address_errors_.push_back(e);
    address_error_ = true;
    stop_armed_ = true;
    stop(fmt("address error: guest store%u of %08X at %08X by the store at pc %08X (routine dispatched at %08X)",
             width * 8, e.value, addr, e.pc, dispatch_pc_),
         !expect_address_errors_);
}

uint32_t Host::read32(uint32_t addr) { return mem_read(addr, 4, "test"); }
uint32_t Host::read16(uint32_t addr) { return mem_read(addr, 2, "test"); }
uint32_t Host::read8(uint32_t addr) { return mem_read(addr, 1, "test"); }
void Host::write32(uint32_t addr, uint32_t value) { mem_write(addr, 4, value, "test"); }
void Host::write16(uint32_t addr, uint32_t value) { mem_write(addr, 2, value, "test"); }
void Host::write8(uint32_t addr, uint32_t value) { mem_write(addr, 1, value, "test"); }

void Host::write_bytes(uint32_t addr, const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) mem_write(addr + static_cast<uint32_t>(i), 1, p[i], "test");
}

Recorded<uint8_t> Host::read_bytes(uint32_t addr, size_t n) {
    Recorded<uint8_t> v{selection_name("bytes at", addr)};
    v.resize(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(mem_read(addr + static_cast<uint32_t>(i), 1, "test"));
    return v;
}

void Host::fill(uint32_t addr, size_t n, uint8_t value) {
    for (size_t i = 0; i < n; ++i) mem_write(addr + static_cast<uint32_t>(i), 1, value, "test");
}

void Host::write_string(uint32_t addr, std::string_view s) {
    write_bytes(addr, s.data(), s.size());
    write8(addr + static_cast<uint32_t>(s.size()), 0);
}

std::string Host::read_string(uint32_t addr, size_t max) {
    std::string s;
    for (size_t i = 0; i < max; ++i) {
        const uint32_t c = read8(addr + static_cast<uint32_t>(i));
        if (c == 0) break;
        s += static_cast<char>(c);
    }
    return s;
}

// ---- I/O ---------------------------------------------------------------------------------

void Host::script_io(uint32_t addr, std::vector<uint32_t> values) {
    auto& q = io_script_[addr];
    q.insert(q.end(), values.begin(), values.end());
}

uint32_t Host::io_value(uint32_t addr) const {
    auto it = io_last_.find(addr);
    return it == io_last_.end() ? 0 : it->second;
}

void Host::io_device(uint32_t addr, uint32_t size, IoRead read, IoWrite write) {
    io_devices_.push_back(IoDevice{addr, size, std::move(read), std::move(write)});
}

uint32_t Host::io_read(uint32_t addr, unsigned width) {
    for (auto it = io_devices_.rbegin(); it != io_devices_.rend(); ++it) {
        if (addr - it->addr < it->size && it->read) return it->read(addr, width);
    }
    auto q = io_script_.find(addr);
    if (q != io_script_.end() && !q->second.empty()) {
        const uint32_t v = q->second.front();
        q->second.erase(q->second.begin());
        return v;
    }
    uint32_t v = 0;
    if (io_builtin_read(addr, width, &v)) return v;
    return io_value(addr);
}

void Host::io_write(uint32_t addr, unsigned width, uint32_t value) {
    for (auto it = io_devices_.rbegin(); it != io_devices_.rend(); ++it) {
        if (addr - it->addr < it->size && it->write) {
            it->write(addr, width, value);
            return;
        }
    }
    io_last_[addr] = value;
    io_builtin_write(addr, width, value);
}

// The interrupt controller and root counter 2.
bool Host::io_builtin_read(uint32_t addr, unsigned, uint32_t* value) {
    switch (addr) {
    case kIrqStatus: *value = irq_status_; return true;
    case kIrqMask: *value = irq_mask_; return true;
    case kRc2Count: *value = rc2_count(); return true;
    case kRc2Mode: *value = rc2_mode_; return true;
    case kRc2Target: *value = rc2_target_; return true;
    default: return false;
    }
}

bool Host::io_builtin_write(uint32_t addr, unsigned, uint32_t value) {
    switch (addr) {
    case kIrqStatus: irq_status_ &= value; return true;
    case kIrqMask: irq_mask_ = value; return true;
    case kRc2Count: rc2_start_ = value & 0xFFFF; rc2_origin_ = cycles_; return true;
    case kRc2Mode: rc2_mode_ = value & 0xFFFF; rc2_start_ = 0; rc2_origin_ = cycles_; return true;
    case kRc2Target: rc2_target_ = value & 0xFFFF; rc2_start_ = 0; rc2_origin_ = cycles_; return true;
    default: return false;
    }
}

uint32_t Host::rc2_count() const {
    const uint64_t counts = (cycles_ - rc2_origin_) / ((rc2_mode_ & 0x200) ? 8 : 1);
    const uint64_t period = rc2_target_ != 0 ? rc2_target_ : 0x10000;
    return static_cast<uint32_t>((rc2_start_ + counts) % period);
}

// ---- faults --------------------------------------------------------------------------------

void Host::fault(std::string message) {
    if (faults_.size() > kFaultLimit) return;
    if (faults_.size() == kFaultLimit) {
        const std::string reason = fmt("runaway: more than %zu faults; the later ones are dropped", kFaultLimit);
        faults_.push_back(reason);
        if (fault_cb_) fault_cb_(faults_.back());
        if (running_) {
            stop_armed_ = true;
            stop(reason, false);
        }
        return;
    }
    faults_.push_back(message);
    if (fault_cb_) fault_cb_(faults_.back());
}

// A record is full: the run stops at once, the running routine at its next block start.
void Host::record_full(const char* what, size_t limit) {
    std::string reason = fmt("runaway: more than %zu %s recorded%s", limit, what, where().c_str());
    if (!running_) {
        fault(std::move(reason));
        return;
    }
    stop_armed_ = true;
    stop(std::move(reason));
}

namespace detail {
void record_full(const char* what, size_t limit) {
    if (Host* h = Host::active()) h->record_full(what, limit);
}
}  // namespace detail

Recorded<std::string> Host::take_faults() {
    Recorded<std::string> f{"faults"};
    f.swap(faults_);
    return f;
}

std::string Host::where() const {
    if (!running_) return {};
    return fmt(" (running the code dispatched at pc %08X)", dispatch_pc_);
}

void Host::stop(std::string reason, bool is_fault) {
    if (stopped_) return;
    stopped_ = true;
    stop_reason_ = reason;
    if (is_fault) fault("run stopped: " + reason);
}

// ---- stand-ins -------------------------------------------------------------------------------

void Host::stand_in(uint32_t pc, StandIn fn, std::string name) {
    stand_ins_[pc] = StandInEntry{std::move(fn), std::move(name)};
}

void Host::stand_in_value(uint32_t pc, uint32_t v0, std::string name) {
    stand_in(pc, [v0](Host& h) { h.ret(v0); }, std::move(name));
}

std::shared_ptr<const unsigned> Host::ends_run_at(uint32_t pc, std::string name) {
    auto reached = std::make_shared<unsigned>(0);
    stand_in(pc, [reached](Host& h) { ++*reached; h.end_run(); }, std::move(name));
    return reached;
}

void Host::stand_in_values(uint32_t pc, std::vector<uint32_t> v0s, std::string name) {
    if (v0s.empty()) v0s.push_back(0);
    auto state = std::make_shared<std::pair<std::vector<uint32_t>, size_t>>(std::move(v0s), 0);
    stand_in(pc,
             [state](Host& h) {
                 auto& [vals, i] = *state;
                 h.ret(vals[std::min(i, vals.size() - 1)]);
                 ++i;
             },
             std::move(name));
}

void Host::remove_stand_in(uint32_t pc) { stand_ins_.erase(pc); }

void Host::bios_stand_in(uint32_t table, uint32_t function, StandIn fn, std::string name) {
    bios_stand_ins_[(uint64_t{table} << 32) | function] = StandInEntry{std::move(fn), std::move(name)};
}

uint32_t Host::arg(unsigned i) {
    if (i < 4) return ctx_.gpr[reg::a0 + i];
    return mem_read(ctx_.gpr[reg::sp] + 16 + 4 * (i - 4), 4, "stand-in argument");
}

std::string Host::name_of(uint32_t pc) const {
    auto it = stand_ins_.find(pc);
    if (it != stand_ins_.end() && !it->second.name.empty()) return it->second.name;
    if (is_bios_table(pc)) return fmt("bios_%02X", pc);
    return fmt("func_%08X", pc);
}

// ---- time ------------------------------------------------------------------------------------

void Host::set_cycles_per_vblank(uint32_t n) {
    vblank_period_ = n == 0 ? 1 : n;
    next_vblank_ = cycles_ + vblank_period_;
}

void Host::advance_to_next_vblank() {
    if (cycles_ < next_vblank_) cycles_ = next_vblank_;
}

// ---- thread contexts ------------------------------------------------------------------------

uint32_t Host::current_thread() {
    if (!threads_on_) return 0;
    const uint32_t process = mem_read(0x108, 4, "thread model");
    if (process == 0) return 0;
    return mem_read(process, 4, "thread model");
}

void Host::save_context(uint32_t t, uint32_t resume_pc) {
    for (unsigned r = 0; r < 32; ++r) mem_write(t + 0x08 + 4 * r, 4, r == 0 ? 0 : ctx_.gpr[r], "thread model");
    mem_write(t + 0x88, 4, resume_pc, "thread model");
    mem_write(t + 0x8C, 4, ctx_.hi, "thread model");
    mem_write(t + 0x90, 4, ctx_.lo, "thread model");
}

void Host::load_context(uint32_t t) {
    for (unsigned r = 1; r < 32; ++r) ctx_.gpr[r] = mem_read(t + 0x08 + 4 * r, 4, "thread model");
    ctx_.gpr[0] = 0;
    pc_ = mem_read(t + 0x88, 4, "thread model");
    ctx_.hi = mem_read(t + 0x8C, 4, "thread model");
    ctx_.lo = mem_read(t + 0x90, 4, "thread model");
}

// ---- slots that act on the host -------------------------------------------------------------

void Host::record_slot(const char* name, uint8_t n, uint64_t a0, uint64_t a1, uint64_t a2, uint64_t a3) {
    SlotCall c;
    c.name = name;
    c.n = n;
    c.args[0] = a0;
    c.args[1] = a1;
    c.args[2] = a2;
    c.args[3] = a3;
    slot_log_.push_back(c);
}

// The load's timing step, as the module's step but without a register mask: consume the
// credit slack_reg names or count a cycle, then commit the pending credit. Then this load's
// own credit becomes pending: slack_reg = 0, pend_load_reg = rt, pend_load_slack = 1 for a
// load from main RAM and 0 for any other address.
uint32_t Host::load_slot(psx_cpu_ctx* ctx, uint32_t addr, uint32_t rt, unsigned width) {
    const uint32_t value = guest_read(addr, width);
    uint8_t* slack = ctx->load_slack;
    const uint32_t k = ctx->slack_reg < PSX_NO_LOAD_REG ? ctx->slack_reg : uint32_t{PSX_NO_LOAD_REG};
    if (slack[k] != 0) --slack[k];
    else ++cycles_;
    const uint32_t d = ctx->pend_load_reg < PSX_NO_LOAD_REG ? ctx->pend_load_reg : uint32_t{PSX_NO_LOAD_REG};
    slack[d] = static_cast<uint8_t>(ctx->pend_load_slack);
    ctx->slack_reg = static_cast<uint8_t>(ctx->slack_reg | (d & 31));
    ctx->last_load_reg = static_cast<uint8_t>(d);
    const bool ram = decode(addr, width).region == Region::Ram;
    ctx->slack_reg = 0;
    ctx->pend_load_reg = static_cast<uint8_t>(rt & 31);
    ctx->pend_load_slack = ram ? 1 : 0;
    return value;
}

bool Host::interrupt_wanted() {
    if (cycles_ >= next_vblank_) return true;  // a vertical blank to count
    if (!events_.empty() && cycles_ >= events_.begin()->first) return true;  // a device event
    if (kernel_on_) return exception_deliverable();
    if (irq_depth_ != 0 || critical_) return false;
    if (vblank_pending_ && (irq_routine_ != 0 || chains_word_ != 0)) return true;
    if (!device_irqs_.empty()) return true;
    return port_deliverable();
}

void Host::interrupt_check() {
    if (!interrupt_wanted()) return;
    if (in_checks_ && !threads_on_ && !kernel_on_ && hook_pc_ == 0) deliver_in_check();
    else stop_armed_ = true;
}

// An interrupt delivered inside an interrupt check: its routines run as at the run loop's
// delivery point (deliver_interrupt saves and restores the registers, hi and lo), then the
// slot returns to the interrupted routine, which goes on at the pc it passed. The handler's
// own dispatches overwrite the running call's record, which is put back. A translated
// interrupt routine leaves its exit pc in the context's pc, which the interrupted routine
// holds at 0 while it runs (its entry cleared it): a stop at its next block start returns
// with the field as it finds it, and only a 0 there reads as a slice stop; so the pc is put
// back. The handler's loads and steps set the load-overlap fields for its own
// instructions; the routine's steps after the check take them as its own code left them,
// so they are put back too.
void Host::deliver_in_check() {
    const psx_cpu_ctx interrupted = ctx_;
    const uint32_t pc = pc_, dispatch = dispatch_pc_, resuming = resuming_block_, stop_pc = slice_stop_pc_;
    const Module* const module = running_module_;
    const bool armed = stop_armed_, stopped_slice = slice_stopped_, bad = bad_entry_in_call_, first = first_slice_;
    service_interrupts(irq_depth_);
    pc_ = pc;
    dispatch_pc_ = dispatch;
    resuming_block_ = resuming;
    slice_stop_pc_ = stop_pc;
    running_module_ = module;
    slice_stopped_ = stopped_slice;
    bad_entry_in_call_ = bad;
    first_slice_ = first;
    ctx_.pc = interrupted.pc;
    std::memcpy(ctx_.load_slack, interrupted.load_slack, sizeof ctx_.load_slack);
    ctx_.slack_reg = interrupted.slack_reg;
    ctx_.last_load_reg = interrupted.last_load_reg;
    ctx_.pend_load_reg = interrupted.pend_load_reg;
    ctx_.pend_load_slack = interrupted.pend_load_slack;
    // A run that stopped in the handler, or a run_frames whose last vertical blank has come,
    // leaves the interrupted routine at its next block start, as a delivery there would.
    stop_armed_ = armed || stopped_ || (frame_limit_ && vblanks_ >= frame_target_);
}

int Host::slice_block(uint32_t block_pc, uint32_t, uint32_t) {
    ++counters_.slices;
    const bool first = first_slice_;
    first_slice_ = false;
    if (stop_armed_) {
        stop_armed_ = false;
        slice_stopped_ = true;
        slice_stop_pc_ = block_pc;
        return 1;
    }
    return !block_stops_.empty() && block_stop(block_pc, first) ? 1 : 0;
}

// A stop set with stop_at_block at this block (not the block a resumed run starts at, on its
// first slice): the slice stops; a stop set once is then cleared.
bool Host::block_stop(uint32_t block_pc, bool first) {
    auto it = block_stops_.find(block_pc);
    if (it == block_stops_.end() || (first && resuming_block_ == block_pc)) return false;
    if (!it->second) block_stops_.erase(it);
    slice_stopped_ = true;
    slice_stop_pc_ = block_pc;
    return true;
}

void Host::bad_entry(uint32_t expected, uint32_t received) {
    log_slot("native_bad_entry", expected, received);
    bad_entries_.push_back(BadEntry{expected, received});
    bad_entry_in_call_ = true;
    if (!expect_bad_entries_) {
        fault(fmt("bad entry: the routine run for pc %08X refused pc %08X (it expected %08X); ra %08X",
                  dispatch_pc_, received, expected, ctx_.gpr[reg::ra]));
    }
}

void Host::trace_entry(uint32_t pc) {
    log_slot("trace_call_entry", pc);
    entries_.push_back(pc);
}

void Host::syscall(uint32_t code) {
    log_slot("syscall", code);
    const uint32_t a0 = ctx_.gpr[reg::a0];
    syscalls_.push_back(SyscallRecord{next_seq(), a0});
    if (a0 == 1) critical_ = true;
    else if (a0 == 2) critical_ = false;
    else fault(fmt("system call with a0 = %u is not modelled%s", a0, where().c_str()));
}

void Host::escape(const char* kind) {
    log_slot(kind);
    escapes_.push_back(Escape{kind, ctx_.pc});
}

void Host::precision_store(uint32_t addr, uint8_t r) {
    log_slot("gte_precision_store_word", addr, r);
    precision_stores_.emplace_back(addr, r);
}

int Host::native_ok(uint32_t pc) {
    log_slot("game_text_native_ok", pc);
    return native_ok_ ? 1 : 0;
}

// ---- running -------------------------------------------------------------------------------

void Host::start(uint32_t pc, std::vector<uint32_t> args) {
    if (running_) {
        fault("start() or call() while guest code runs");
        return;
    }
    const uint32_t sp = stack_top_;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i < 4) ctx_.gpr[reg::a0 + i] = args[i];
        else write32(sp + 16 + 4 * static_cast<uint32_t>(i - 4), args[i]);
    }
    ctx_.gpr[reg::sp] = sp;
    ctx_.gpr[reg::ra] = kReturnSentinel;
    pc_ = pc;
    finished_ = false;
    stopped_ = false;
    stop_reason_.clear();
    resuming_block_ = 0;
    address_error_ = false;
    returning_ = false;
    restored_exit_ = false;
    // A new run of the test's own call: no call an earlier run left open returns into it.
    ledger_->begin_run(pc, resumes_at(pc));
}

Outcome Host::run() {
    if (running_) {
        fault("run() while guest code runs");
        return Outcome::Stopped;
    }
    frame_limit_ = false;
    if (finished_) return stopped_ ? Outcome::Stopped : Outcome::Returned;
    ledger_->run_begins(ctx_.gpr);
    running_ = true;
    steps_ = 0;
    const Outcome o = run_until(kReturnSentinel, 0);
    running_ = false;
    if (o != Outcome::FramesElapsed) finished_ = true;
    return o;
}

Outcome Host::run_frames(uint64_t n) {
    if (running_) {
        fault("run_frames() while guest code runs");
        return Outcome::Stopped;
    }
    if (finished_) return stopped_ ? Outcome::Stopped : Outcome::Returned;
    frame_limit_ = true;
    frame_target_ = vblanks_ + n;
    ledger_->run_begins(ctx_.gpr);
    running_ = true;
    steps_ = 0;
    const Outcome o = run_until(kReturnSentinel, 0);
    running_ = false;
    frame_limit_ = false;
    if (o != Outcome::FramesElapsed) finished_ = true;
    return o;
}

uint32_t Host::call(uint32_t pc, std::vector<uint32_t> args) {
    if (running_) {
        fault("call() while guest code runs: a stand-in cannot run guest code");
        return 0;
    }
    start(pc, std::move(args));
    run();
    return ctx_.gpr[reg::v0];
}

Outcome Host::run_until(uint32_t until, int depth) {
    for (;;) {
        if (stopped_) return Outcome::Stopped;
        close_returns(pc_);
        if (service_interrupts(depth)) continue;
        if (stopped_) return Outcome::Stopped;
        if (pc_ == until) return Outcome::Returned;
        if (depth == 0 && frame_limit_ && vblanks_ >= frame_target_ && !in_exception_) return Outcome::FramesElapsed;
        if (pc_ == kReturnSentinel || pc_ == kInterruptSentinel) {
            stop(fmt("the pc reached the %s sentinel %08X outside its run",
                     pc_ == kReturnSentinel ? "return" : "interrupt", pc_));
            continue;
        }
        if (++steps_ > step_limit_) {
            stop(fmt("runaway: more than %llu dispatches in one run; last pc %08X",
                     static_cast<unsigned long long>(step_limit_), pc_));
            continue;
        }
        dispatch(pc_);
    }
}

// Counts the vertical blanks and runs the device events that time has reached, in time
// order, then delivers a pending port interrupt, else a pending vertical blank, when
// interrupts are open. True when an interrupt was delivered (the pc may have changed).
bool Host::service_interrupts(int depth) {
    for (;;) {
        const uint64_t event = events_.empty() ? UINT64_MAX : events_.begin()->first;
        if (event <= cycles_ && event < next_vblank_) {
            auto fn = std::move(events_.begin()->second);
            events_.erase(events_.begin());
            fn();
            continue;
        }
        if (cycles_ < next_vblank_) break;
        next_vblank_ += vblank_period_;
        ++vblanks_;
        vblank_pending_ = true;
        raise_irq(kIrqVblank);
        for (auto& hook : vblank_hooks_) hook();
    }
    if (kernel_on_) {
        vblank_pending_ = false;
        if (!exception_deliverable()) return false;
        deliver_exception(depth);
        return true;
    }
    if (irq_depth_ != 0 || critical_) return false;
    if (port_deliverable()) {
        deliver_port_interrupt(depth);
        return true;
    }
    while (!device_irqs_.empty()) {
        DeviceIrq irq = std::move(device_irqs_.front());
        device_irqs_.pop_front();
        const uint32_t routine = irq.routine();
        if (routine != 0) {
            deliver_interrupt({routine}, depth, &irq.a0);
            return true;
        }
    }
    if (vblank_pending_) {
        vblank_pending_ = false;
        std::vector<uint32_t> routines = chain_routines(2);
        if (irq_routine_ != 0) routines.push_back(irq_routine_);
        if (!routines.empty()) {
            deliver_interrupt(routines, depth);
            return true;
        }
    }
    return false;
}

void Host::schedule(uint64_t at, std::function<void()> fn) { events_.emplace(at, std::move(fn)); }

uint64_t Host::next_event_at() const { return events_.empty() ? UINT64_MAX : events_.begin()->first; }

void Host::post_interrupt(std::function<uint32_t()> routine, uint32_t a0) {
    device_irqs_.push_back(DeviceIrq{std::move(routine), a0});
}

std::vector<uint32_t> Host::chain_routines(unsigned priority) {
    std::vector<uint32_t> v;
    if (chains_word_ == 0) return v;
    const uint32_t base = mem_read(chains_word_, 4, "interrupt chains");
    if (base == 0) return v;
    uint32_t rec = mem_read(base + 8 * priority, 4, "interrupt chains");
    for (int n = 0; rec != 0; ++n) {
        if (n == 64) {
            fault(fmt("interrupt chain %u does not end within 64 records", priority));
            break;
        }
        const uint32_t routine = mem_read(rec + 4, 4, "interrupt chains");
        if (routine != 0) v.push_back(routine);
        rec = mem_read(rec, 4, "interrupt chains");
    }
    return v;
}

bool Host::port_deliverable() {
    if (irq_depth_ != 0 || critical_) return false;
    if ((irq_status_ & irq_mask_ & (1u << kIrqPort)) == 0) return false;
    return hook_pc_ != 0 || !chain_routines(1).empty();
}

// Runs the routines one after the other as one interrupt: the interrupted registers and pc
// are saved (in the current thread context when the thread model is on), each routine runs
// on the interrupt stack with ra = kInterruptSentinel, and the registers are restored from
// the context named at the end.
void Host::deliver_interrupt(const std::vector<uint32_t>& routines, int depth, const uint32_t* a0) {
    const uint32_t resume = pc_;
    const uint32_t resuming = resuming_block_;
    const uint32_t thread = current_thread();
    uint32_t saved_gpr[32];
    std::memcpy(saved_gpr, ctx_.gpr, sizeof saved_gpr);
    const uint32_t saved_hi = ctx_.hi, saved_lo = ctx_.lo;
    if (thread != 0) save_context(thread, resume);

    ++irq_depth_;
    for (uint32_t routine : routines) {
        ctx_.gpr[reg::sp] = kInterruptStackTop;
        ctx_.gpr[reg::ra] = kInterruptSentinel;
        if (a0 != nullptr) ctx_.gpr[reg::a0] = *a0;
        pc_ = routine;
        record_call(routine, true);
        run_until(kInterruptSentinel, depth + 1);
        if (stopped_) break;
    }
    --irq_depth_;
    if (stopped_) return;

    const uint32_t now = thread != 0 ? current_thread() : 0;
    if (now != 0) {
        load_context(now);
    } else {
        std::memcpy(ctx_.gpr, saved_gpr, sizeof saved_gpr);
        ctx_.hi = saved_hi;
        ctx_.lo = saved_lo;
        pc_ = resume;
    }
    resuming_block_ = (now == thread && pc_ == resume) ? resuming : 0;
}

void Host::deliver_port_interrupt(int depth) {
    ++port_interrupts_;
    if (hook_pc_ != 0) {
        const uint32_t thread = current_thread();
        if (thread == 0) {
            stop("an exception hook is set but the thread model is off");
            return;
        }
        const uint32_t resume = pc_;
        const uint32_t resuming = resuming_block_;
        uint32_t saved_gpr[32];
        std::memcpy(saved_gpr, ctx_.gpr, sizeof saved_gpr);
        save_context(thread, resume);
        ctx_.gpr[reg::ra] = kHookPassOn;
        pc_ = hook_pc_;
        const size_t escapes = escapes_.size();
        bool left = false;
        ++irq_depth_;
        while (!stopped_ && pc_ != kHookPassOn) {
            close_returns(pc_);   // the hook's own calls return as any others
            if (++steps_ > step_limit_) {
                stop(fmt("runaway in the exception hook at pc %08X", pc_));
                break;
            }
            dispatch(pc_);
            if (escapes_.size() > escapes && std::strcmp(escapes_.back().kind, "rfe_mark_escape") == 0) {
                left = true;
                break;
            }
        }
        --irq_depth_;
        if (stopped_) return;
        if (left) {
            resuming_block_ = pc_ == resume ? resuming : 0;
            return;
        }
        std::memcpy(ctx_.gpr, saved_gpr, sizeof saved_gpr);
        pc_ = resume;
        resuming_block_ = resuming;
    }
    deliver_interrupt(chain_routines(1), depth);
}

// ---- kernel exceptions -------------------------------------------------------------------------

bool Host::exception_deliverable() const {
    if (irq_depth_ != 0 || critical_ || in_exception_) return false;
    return (irq_status_ & irq_mask_ & 0xFFFF) != 0;
}

// A guest call made by the kernel during an exception: on the interrupt stack, returning
// to the interrupt sentinel.
void Host::run_guest_call(uint32_t routine, int depth) {
    ctx_.gpr[reg::sp] = kInterruptStackTop;
    ctx_.gpr[reg::ra] = kInterruptSentinel;
    pc_ = routine;
    record_call(routine, true);
    run_until(kInterruptSentinel, depth + 1);
}

void Host::deliver_exception(int depth) {
    if (++steps_ > step_limit_) {
        stop(fmt("runaway: more than %llu dispatches in one run; exceptions without end, I_STAT %04X I_MASK %04X",
                 static_cast<unsigned long long>(step_limit_), irq_status_, irq_mask_));
        return;
    }
    ++exceptions_;
    std::memcpy(exception_ctx_.gpr, ctx_.gpr, sizeof exception_ctx_.gpr);
    exception_ctx_.hi = ctx_.hi;
    exception_ctx_.lo = ctx_.lo;
    exception_ctx_.pc = pc_;
    exception_ctx_.status = ctx_.cop0[12];
    exception_ctx_.resuming = resuming_block_;
    exception_ctx_.open_mark = ledger_->mark();
    in_exception_ = true;
    ++irq_depth_;
    for (unsigned priority = 0; priority < 4 && !stopped_; ++priority) {
        for (uint32_t rec : kernel_handlers(priority)) {
            const uint32_t handler = mem_read(rec + 4, 4, "kernel handler chain");
            const uint32_t test = mem_read(rec + 8, 4, "kernel handler chain");
            if (test == 0) continue;
            run_guest_call(test, depth);
            if (stopped_) break;
            const uint32_t answer = ctx_.gpr[reg::v0];
            if (answer == 0 || handler == 0) continue;
            ctx_.gpr[reg::a0] = answer;
            run_guest_call(handler, depth);
            if (stopped_) break;
        }
    }
    --irq_depth_;
    if (stopped_) return;
    static constexpr unsigned counter_bits[4] = {4, 5, 6, kIrqVblank};
    for (unsigned n = 0; n < 4; ++n) {
        if (auto_ack_[n]) irq_status_ &= ~(1u << counter_bits[n]);
    }
    if (custom_exit_ == 0) {
        kernel_return_from_exception();
        return;
    }
    // The custom exit: ra, sp, fp, s0-s7, gp from the buffer, v0 = 1, on at ra.
    static constexpr unsigned order[12] = {reg::ra, reg::sp, reg::fp, reg::s0, reg::s1, reg::s2,
                                           reg::s3, reg::s4, reg::s5, reg::s6, reg::s7, reg::gp};
    for (unsigned i = 0; i < 12; ++i) ctx_.gpr[order[i]] = mem_read(custom_exit_ + 4 * i, 4, "kernel custom exit");
    ctx_.gpr[reg::v0] = 1;
    pc_ = ctx_.gpr[reg::ra];
    resuming_block_ = 0;
}

void Host::kernel_return_from_exception() {
    if (!in_exception_) {
        stop(fmt("return from exception outside an exception%s", where().c_str()));
        return;
    }
    std::memcpy(ctx_.gpr, exception_ctx_.gpr, sizeof exception_ctx_.gpr);
    ctx_.hi = exception_ctx_.hi;
    ctx_.lo = exception_ctx_.lo;
    pc_ = exception_ctx_.pc;
    ctx_.cop0[12] = exception_ctx_.status;
    resuming_block_ = exception_ctx_.resuming;
    // Calls made during the exception that never return (the custom exit's code ends in
    // the return from exception) are closed with it.
    ledger_->drop_from(exception_ctx_.open_mark);
    in_exception_ = false;
}

void Host::kernel_install_handler(unsigned priority, uint32_t rec) {
    if (priority >= 4) {
        fault(fmt("kernel handler priority %u is not 0-3", priority));
        return;
    }
    guest_write(rec, 4, kernel_heads_[priority]);
    kernel_heads_[priority] = rec;
}

void Host::kernel_remove_handler(unsigned priority, uint32_t rec) {
    if (priority >= 4) {
        fault(fmt("kernel handler priority %u is not 0-3", priority));
        return;
    }
    if (kernel_heads_[priority] == rec) {
        kernel_heads_[priority] = mem_read(rec, 4, "kernel handler chain");
        return;
    }
    uint32_t at = kernel_heads_[priority];
    for (int n = 0; at != 0 && n < 64; ++n) {
        const uint32_t next = mem_read(at, 4, "kernel handler chain");
        if (next == rec) {
            guest_write(at, 4, mem_read(rec, 4, "kernel handler chain"));
            return;
        }
        at = next;
    }
}

std::vector<uint32_t> Host::kernel_handlers(unsigned priority) {
    std::vector<uint32_t> v;
    if (priority >= 4) return v;
    for (uint32_t rec = kernel_heads_[priority]; rec != 0; rec = mem_read(rec, 4, "kernel handler chain")) {
        if (v.size() == 64) {
            fault(fmt("kernel handler chain %u does not end within 64 records", priority));
            break;
        }
        v.push_back(rec);
    }
    return v;
}

void Host::kernel_set_auto_ack(unsigned counter, bool on) {
    if (counter < 4) auto_ack_[counter] = on;
}

void Host::dispatch(uint32_t pc) {
    ++counters_.dispatches;
    dispatch_pc_ = pc;
    for (auto& hook : dispatch_hooks_) hook(pc);
    if (is_bios_table(pc)) {
        const uint32_t function = ctx_.gpr[reg::t1];
        auto it = bios_stand_ins_.find((uint64_t{pc} << 32) | function);
        if (it == bios_stand_ins_.end()) {
            stop(fmt("BIOS call %02X:%02X has no stand-in (ra %08X)", pc, function, ctx_.gpr[reg::ra]));
            return;
        }
        run_stand_in(pc, it->second);
        return;
    }
    auto s = stand_ins_.find(pc);
    if (s != stand_ins_.end()) {
        run_stand_in(pc, s->second);
        return;
    }
    if (export_at(pc) != nullptr) {
        call_module(export_cache_[pc], 0, pc);
        return;
    }
    if (const Target owner = resolve_owner(pc); owner.fn != nullptr) {
        call_module(owner, pc, pc);
        return;
    }
    stop(fmt("no code for pc %08X: no stand-in, no module export and no translated routine owns it (ra %08X)",
             pc, ctx_.gpr[reg::ra]));
}

void Host::run_stand_in(uint32_t pc, const StandInEntry& e) {
    // The call is recorded here unless the module that made it already recorded it.
    bool recorded = false;
    if (!log_calls_) {
        recorded = last_counted_.set && last_counted_.pc == pc && last_counted_.ra == ctx_.gpr[reg::ra] &&
                   last_counted_.sp == ctx_.gpr[reg::sp];
        last_counted_.set = false;
    }
    if (ledger_->recorded(pc, ctx_.gpr[reg::ra], ctx_.gpr[reg::sp])) recorded = true;
    if (!recorded) record_call(pc, false);
    check_signed_args(*this, pc);
    pc_ = ctx_.gpr[reg::ra];
    const StandIn fn = e.fn;  // the stand-in may replace itself
    fn(*this);
    returning_ = pc_ == ctx_.gpr[reg::ra];   // on at its ra, unless it jumped
}

void Host::call_module(const Target& t, uint32_t entry_pc, uint32_t dispatch_pc) {
    const uint32_t ra0 = ctx_.gpr[reg::ra];
    const size_t escapes = escapes_.size();
    ctx_.pc = entry_pc;
    stop_armed_ = false;
    slice_stopped_ = false;
    bad_entry_in_call_ = false;
    first_slice_ = true;
    dispatch_pc_ = dispatch_pc;
    running_module_ = t.module;
    t.fn(&ctx_);
    running_module_ = nullptr;
    if (t.module->flush) t.module->flush();
    if (bad_entry_in_call_) {
        stop(fmt("bad entry at pc %08X", ctx_.pc), false);
        return;
    }
    if (ctx_.pc == 0) {
        if (!slice_stopped_) {
            stop(fmt("the routine run for pc %08X returned with pc 0 though no time slice stopped it", dispatch_pc));
            return;
        }
        pc_ = slice_stop_pc_;
        resuming_block_ = pc_;
        return;
    }
    resuming_block_ = 0;
    pc_ = ctx_.pc;
    const uint32_t ra1 = ctx_.gpr[reg::ra];
    const bool exception_return = escapes_.size() > escapes && std::strcmp(escapes_.back().kind, "rfe_mark_escape") == 0;
    if (exception_return) return;
    restored_exit_ = escapes_.size() > escapes && std::strcmp(escapes_.back().kind, "restore_state_escape") == 0;
    // A call leaves ra at a return point of the routine that ran (a routine that calls the
    // same target again from the same site leaves it unchanged); a jump leaves it as it came
    // (call_ledger.h).
    switch (CallLedger::exit_kind(pc_, ra0, ra1, dispatch_pc, [this](uint32_t pc) { return owner_of(pc); })) {
    case CallLedger::Exit::Return: returning_ = true; break;
    case CallLedger::Exit::Call: record_call(pc_, false); break;
    case CallLedger::Exit::Jump: break;
    }
}

void Host::record_call(uint32_t pc, bool interrupt) {
    const uint32_t ra = ctx_.gpr[reg::ra];
    if (ra == kReturnSentinel) return;  // the test's own call
    ++call_counts_[pc];
    if (!log_calls_) {
        last_counted_ = {pc, ra, ctx_.gpr[reg::sp], true};
        open_call(pc, CallLedger::kNoRecord);
        return;
    }
    CallRecord c;
    c.seq = next_seq();
    c.pc = pc;
    for (unsigned i = 0; i < 4; ++i) c.a[i] = ctx_.gpr[reg::a0 + i];
    c.sp = ctx_.gpr[reg::sp];
    for (unsigned i = 0; i < 4; ++i) c.stack[i] = peek32(c.sp + 16 + 4 * i);
    c.ra = ra;
    c.interrupt = interrupt;
    if (is_bios_table(pc)) c.bios_function = ctx_.gpr[reg::t1];
    for (unsigned i = 0; i < 8; ++i) c.s[i] = ctx_.gpr[reg::s0 + i];
    c.gp = ctx_.gpr[reg::gp];
    c.fp = ctx_.gpr[reg::fp];
    c.thread = calling_thread();
    // A full record refuses the call (and stops the run): its open call names no record.
    const size_t at = calls_.size();
    calls_.push_back(c);
    open_call(pc, calls_.size() > at ? at : CallLedger::kNoRecord);
}

// The call just made (ra and sp as the caller left them) is open until execution comes back
// to its ra with its sp.
void Host::open_call(uint32_t pc, size_t record) {
    if (ledger_->open(pc, ctx_.gpr, calling_thread(), record, kOpenCallLimit)) return;
    stop_armed_ = true;
    stop(fmt("runaway: more than %zu calls open at once, more than a guest stack holds (calls that never return); "
             "the latest into %s with ra %08X and sp %08X%s",
             kOpenCallLimit, name_of(pc).c_str(), ctx_.gpr[reg::ra], ctx_.gpr[reg::sp], where().c_str()));
}

// Execution at pc: the call it returns from closes (its record gets v0 and the return), and
// the test's own call at the return sentinel.
void Host::close_returns(uint32_t pc) {
    const bool returning = returning_, restored = restored_exit_;
    returning_ = false;
    restored_exit_ = false;
    const size_t record =
        ledger_->arrive(pc, kReturnSentinel, ctx_.gpr, returning ? calling_thread() : 0, returning, restored);
    if (record == CallLedger::kNoRecord) return;
    CallRecord& c = calls_[record];
    c.v0 = ctx_.gpr[reg::v0];
    c.returned = true;
    c.return_seq = next_seq();
}

size_t Host::open_call_count() const { return ledger_->open_count(); }

void Host::end_run() {
    pc_ = kReturnSentinel;
    ledger_->end_run();
}

// The thread a call is made in: the current thread context's address (0 with the thread
// model off).
uint32_t Host::calling_thread() const {
    if (!threads_on_) return 0;
    const uint32_t process = peek32(0x108);
    return process ? peek32(process) : 0;
}

// A run the test starts is a resume unless it starts at a routine's plain entry, a stand-in
// or the BIOS: at a return point inside a routine or at an extra entry's wrapper.
bool Host::resumes_at(uint32_t pc) const {
    if (is_bios_table(pc) || stand_ins_.count(pc) != 0) return false;
    for (const auto& m : modules_) {
        if (std::binary_search(m->plain.begin(), m->plain.end(), pc)) return false;
    }
    return true;
}

void Host::changes_saved_registers(uint32_t pc, std::initializer_list<unsigned> regs) {
    uint32_t mask = 0;
    for (unsigned r : regs) mask |= 1u << (r & 31);
    ledger_->may_change(pc, mask);
}

// ---- records ---------------------------------------------------------------------------------

std::string Host::slot_log_text(std::initializer_list<std::string_view> only) const {
    std::string s;
    for (const SlotCall& c : slot_log_) {
        if (only.size() != 0 && std::find(only.begin(), only.end(), std::string_view(c.name)) == only.end()) continue;
        if (!s.empty()) s += ", ";
        s += c.text();
    }
    return s;
}

Recorded<CallRecord> Host::calls_to(uint32_t pc) const {
    Recorded<CallRecord> v{"calls to " + name_of(pc)};
    for (const CallRecord& c : calls_) {
        if (c.pc == pc) v.push_back(c);
    }
    return v;
}

Recorded<uint32_t> Host::call_sequence() const {
    Recorded<uint32_t> v{"calls"};
    v.reserve(calls_.size());
    for (const CallRecord& c : calls_) v.push_back(c.pc);
    return v;
}

std::string Host::call_trace_text(size_t last) const {
    std::string s;
    for (size_t i = calls_.size() > last ? calls_.size() - last : 0; i < calls_.size(); ++i) {
        const CallRecord& c = calls_[i];
        s += fmt("#%llu %s%s(%08X, %08X, %08X, %08X | %08X, %08X) ra %08X sp %08X",
                 static_cast<unsigned long long>(c.seq), c.interrupt ? "interrupt " : "", name_of(c.pc).c_str(),
                 c.a[0], c.a[1], c.a[2], c.a[3], c.stack[0], c.stack[1], c.ra, c.sp);
        if (c.bios_function != kNoBiosFunction) s += fmt(" function %02X", c.bios_function);
        s += c.returned ? fmt(" -> %08X\n", c.v0) : std::string(" (not returned)\n");
    }
    return s;
}

Recorded<WriteRecord> Host::writes_in(uint32_t lo, uint32_t hi) const {
    auto norm = [](uint32_t a) {
        const Place p = decode(a, 1);
        return p.region == Region::Ram ? 0x80000000u + p.offset : a;
    };
    const uint32_t nlo = norm(lo);
    const uint32_t nhi = nlo + (hi - lo);
    Recorded<WriteRecord> v{fmt("writes in [%08X, %08X)", lo, hi)};
    for (const WriteRecord& w : writes_) {
        if (w.norm < nhi && w.norm + w.width > nlo) v.push_back(w);
    }
    return v;
}

uint64_t Host::call_count(uint32_t pc) const {
    const auto it = call_counts_.find(pc);
    return it == call_counts_.end() ? 0 : it->second;
}

void Host::clear_records() {
    calls_.clear();
    call_counts_.clear();
    last_counted_.set = false;
    ledger_->forget_records();   // open calls are still owed their registers at the return
    writes_.clear();
    slot_log_.clear();
    entries_.clear();
    bad_entries_.clear();
    syscalls_.clear();
    escapes_.clear();
    precision_stores_.clear();
}

}  // namespace psxhost
