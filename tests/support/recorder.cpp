#include "recorder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace psxtest {

Recorder* Recorder::current = nullptr;

std::string to_string(const Event& e) {
    std::string s = e.name + "(";
    for (size_t i = 0; i < e.args.size(); ++i) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%s0x%llX", i ? ", " : "", static_cast<unsigned long long>(e.args[i]));
        s += buf;
    }
    return s + ")";
}

std::string to_string(const std::vector<Event>& events) {
    std::string s;
    for (const Event& e : events) s += "  " + to_string(e) + "\n";
    return s;
}

uint8_t* Recorder::host_ptr(uint32_t a) {
    const uint32_t phys = a & 0x1FFFFFFFu;
    if (phys < 0x200000u) return &ram_[phys];
    if (phys >= 0x1F800000u && phys < 0x1F800400u) return &scratch_[phys - 0x1F800000u];
    return nullptr;
}

void Recorder::record(const char* name, std::vector<uint64_t> args) {
    if (events.size() < kEventLimit) {
        events.push_back({name, std::move(args)});
        return;
    }
    if (!runaway) ADD_FAILURE() << "runaway: more than " << kEventLimit << " events recorded";
    runaway = true;
}

psxhost::Recorded<Event> Recorder::of(const std::string& name) const {
    psxhost::Recorded<Event> out{name + " events"};
    for (const Event& e : events)
        if (e.name == name) out.push_back(e);
    return out;
}

psxhost::Recorded<Event> Recorder::slots() const {
    psxhost::Recorded<Event> out{"slot events"};
    for (const Event& e : events)
        if (e.name.rfind("read", 0) != 0 && e.name.rfind("write", 0) != 0) out.push_back(e);
    return out;
}

uint32_t Recorder::r32(uint32_t a) const {
    uint32_t v = 0;
    if (const uint8_t* p = const_cast<Recorder*>(this)->host_ptr(a)) std::memcpy(&v, p, 4);
    return v;
}
uint16_t Recorder::r16(uint32_t a) const {
    uint16_t v = 0;
    if (const uint8_t* p = const_cast<Recorder*>(this)->host_ptr(a)) std::memcpy(&v, p, 2);
    return v;
}
uint8_t Recorder::r8(uint32_t a) const {
    const uint8_t* p = const_cast<Recorder*>(this)->host_ptr(a);
    return p ? *p : 0;
}
void Recorder::w32(uint32_t a, uint32_t v) {
    if (uint8_t* p = host_ptr(a)) std::memcpy(p, &v, 4);
}
void Recorder::w16(uint32_t a, uint16_t v) {
    if (uint8_t* p = host_ptr(a)) std::memcpy(p, &v, 2);
}
void Recorder::w8(uint32_t a, uint8_t v) {
    if (uint8_t* p = host_ptr(a)) *p = v;
}

namespace {

Recorder& R() { return *Recorder::current; }

uint32_t mem_read32(uint32_t a) {
    if (R().record_memory) R().record("read32", {a});
    return R().r32(a);
}
uint32_t mem_read16(uint32_t a) {
    if (R().record_memory) R().record("read16", {a});
    return R().r16(a);
}
uint32_t mem_read8(uint32_t a) {
    if (R().record_memory) R().record("read8", {a});
    return R().r8(a);
}
void mem_write32(uint32_t a, uint32_t v) {
    if (R().record_memory) R().record("write32", {a, v});
    R().w32(a, v);
}
void mem_write16(uint32_t a, uint32_t v) {
    if (R().record_memory) R().record("write16", {a, v});
    R().w16(a, static_cast<uint16_t>(v));
}
void mem_write8(uint32_t a, uint32_t v) {
    if (R().record_memory) R().record("write8", {a, v});
    R().w8(a, static_cast<uint8_t>(v));
}

// The load slots set the credit the test scripted for the destination register.
uint32_t load_common(const char* name, psx_cpu_ctx* c, uint32_t a, uint32_t rt, uint32_t mask, uint32_t v) {
    R().record(name, {a, rt, mask});
    c->slack_reg = 0;
    c->pend_load_reg = static_cast<uint8_t>(rt);
    c->pend_load_slack = R().load_credit;
    return v;
}

const psx_host_callbacks kTable = {
    /*0*/ [](psx_cpu_ctx*, uint32_t t, uint32_t ra) { R().record("dispatch_call", {t, ra}); },
    /*1*/ [](psx_cpu_ctx*) { R().record("check_interrupts", {}); },
    /*2*/ [](psx_cpu_ctx*, uint32_t pc) { R().record("check_interrupts_at", {pc}); },
    /*3*/ [](uint32_t n) { R().record("add_cycles", {n}); R().cycles += n; },
    /*4*/ [](psx_cpu_ctx*, uint32_t cmd) { R().record("gte_execute", {cmd}); },
    /*5*/ [](psx_cpu_ctx*, uint32_t code) { R().record("syscall", {code}); },
    /*6*/ [](psx_cpu_ctx*, uint32_t a, uint32_t b) { R().record("unknown_dispatch", {a, b}); },
    /*7*/ [](uint32_t pc) { R().record("trace_call_entry", {pc}); },
    /*8*/ []() { R().record("restore_state_escape", {}); },
    /*9*/ nullptr,
    /*10*/ nullptr,
    /*11*/ nullptr,
    /*12*/ [](int32_t v) { R().record("ws_backdrop_x", {static_cast<uint32_t>(v)}); return v + 1; },
    /*13*/ []() { R().record("ws_x_margin", {}); return int32_t{0}; },
    /*14*/ [](uint32_t p) { R().record("ws_sprite_tag", {p}); },
    /*15*/ [](int32_t v) { R().record("ws_backdrop_value", {static_cast<uint32_t>(v)}); return v + 1; },
    /*16*/ [](psx_cpu_ctx*, uint32_t e, uint32_t g) { R().record("native_bad_entry", {e, g}); },
    /*17*/ [](psx_cpu_ctx* c, uint32_t a, uint32_t rt, uint32_t m) { return load_common("load32", c, a, rt, m, R().r32(a)); },
    /*18*/ [](psx_cpu_ctx* c, uint32_t a, uint32_t rt, uint32_t m) { return load_common("load16", c, a, rt, m, R().r16(a)); },
    /*19*/ [](psx_cpu_ctx* c, uint32_t a, uint32_t rt, uint32_t m) { return load_common("load8", c, a, rt, m, R().r8(a)); },
    /*20*/ [](psx_cpu_ctx*, uint32_t a) { R().record("lwc2_read", {a}); return R().r32(a); },
    /*21*/ [](psx_cpu_ctx*, uint32_t pc) { R().record("icache_fetch", {pc}); },
    /*22*/ [](psx_cpu_ctx*, uint32_t n) { R().record("muldiv_set", {n}); },
    /*23*/ [](psx_cpu_ctx*) { R().record("muldiv_stall", {}); },
    /*24*/ [](int64_t rs, int64_t z) { R().record("mult_latency_s", {static_cast<uint64_t>(rs), static_cast<uint64_t>(z)}); return R().mult_latency; },
    /*25*/ [](uint64_t rs, uint64_t z) { R().record("mult_latency_u", {rs, z}); return R().mult_latency; },
    /*26*/ [](psx_cpu_ctx*) { R().record("gte_stall", {}); },
    /*27*/ [](psx_cpu_ctx*, uint32_t rd) { R().record("gte_read", {rd}); },
    /*28*/ [](psx_cpu_ctx*, uint32_t pc, uint32_t n, uint32_t flag) -> int {
        R().record("slice_block", {pc, n, flag});
        if (R().runaway) return 1;
        if (R().slice_stops > 0 && pc == R().slice_stop_pc) {
            --R().slice_stops;
            return 1;
        }
        return 0;
    },
    /*29*/ [](psx_cpu_ctx* c, uint8_t reg) { R().record("gte_read_data", {reg}); return c->gte_data[reg & 31]; },
    /*30*/ [](psx_cpu_ctx* c, uint8_t reg) { R().record("gte_read_ctrl", {reg}); return c->gte_ctrl[reg & 31]; },
    /*31*/ [](psx_cpu_ctx* c, uint8_t reg, uint32_t v) { R().record("gte_write_data", {reg, v}); c->gte_data[reg & 31] = v; },
    /*32*/ [](psx_cpu_ctx* c, uint8_t reg, uint32_t v) { R().record("gte_write_ctrl", {reg, v}); c->gte_ctrl[reg & 31] = v; },
    /*33*/ []() { R().record("rfe_mark_escape", {}); },
    /*34*/ [](int32_t v) { R().record("ws_player_x_bound", {static_cast<uint32_t>(v)}); return v + 1; },
    /*35*/ [](uint32_t a, uint8_t reg) { R().record("gte_precision_store_word", {a, reg}); },
    /*36*/ [](int32_t v) { R().record("ws_depth_bound", {static_cast<uint32_t>(v)}); return v + 1; },
    /*37*/ [](int32_t v) { R().record("ws_plane_nx", {static_cast<uint32_t>(v)}); return v + 1; },
    /*38*/ [](int32_t v) { R().record("ws_xclip_bound", {static_cast<uint32_t>(v)}); return v + 1; },
    /*39*/ [](int32_t v) { R().record("ws_cull_keep_result", {static_cast<uint32_t>(v)}); return v + 1; },
    /*40*/ [](int32_t a, int32_t v) { R().record("ws_aspect_cone_result", {static_cast<uint32_t>(a), static_cast<uint32_t>(v)}); return v + 1; },
    /*41*/ [](int32_t v) { R().record("ws_angle_widen", {static_cast<uint32_t>(v)}); return v + 1; },
    /*42*/ [](uint32_t pc) { R().record("game_text_native_ok", {pc}); return R().native_ok; },
    /*43*/ nullptr,
};

}  // namespace

Recorder::Recorder() : ram_(0x200000), scratch_(0x400) {
    current = this;
    table = kTable;
    ctx.read32 = mem_read32;
    ctx.write32 = mem_write32;
    ctx.read16 = mem_read16;
    ctx.write16 = mem_write16;
    ctx.read8 = mem_read8;
    ctx.write8 = mem_write8;
    ctx.pend_load_reg = PSX_NO_LOAD_REG;
    ctx.last_load_reg = PSX_NO_LOAD_REG;
}

Recorder::~Recorder() {
    if (current == this) current = nullptr;
}

}  // namespace psxtest
