// The bridge's timing step against the plain reference step: the fade step and overlay,
// the glyph text with its width loop, and the number text, and the load-timing routines of
// timing_routines.cpp, built once with each (see CMakeLists.txt), run side by side on the
// same inputs. Every host call - slot or memory function - is recorded with its arguments,
// the whole context and the module's pending cycle count at that moment; the two records,
// the cycles handed over, guest memory and the final context must be identical.
//
// The inputs vary what the timing depends on: the load credits the host's load slots
// leave (every size, on the loaded register, on another, on none, beyond the table; drawn
// at random, or swept through every combination of size and indices), the credits and
// indices the context holds on entry, the counter set near its limit before a run and
// inside load slots, time-slice stops at block starts (the host resumes at the block),
// empty optional slots, load slots set for some widths only (a load without its slot
// then follows one with), and interrupts delivered inside the interrupt checks whose
// routines are the module's own.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "bridge/psx_abi.h"
#include "guest/frontend/records.h"
#include "guest/frontend/screens.h"
#include "guest/records.h"
#include "tests/differential/timing_routines.h"

namespace {

constexpr uint32_t kSentinel = 0xFFFF0000u;
constexpr uint32_t kInterruptSentinel = 0xFFFF0010u;   // ra of a routine run inside an interrupt check
constexpr uint32_t kRamMask = 0x1FFFFFu;

struct Event {
    std::string name;
    std::vector<uint32_t> args;
    psx_cpu_ctx ctx;     // the whole context at the call
    uint32_t pending;    // the module's counter at the call
};

std::string describe(const Event& e) {
    std::ostringstream s;
    s << e.name << "(";
    for (size_t i = 0; i < e.args.size(); ++i) s << (i ? ", " : "") << std::hex << "0x" << e.args[i];
    s << ") pending " << std::dec << e.pending;
    return s.str();
}

// How a scenario's host behaves; drawn once per scenario, the same for both builds.
struct HostScript {
    uint32_t seed = 0;
    bool add_cycles = true, interrupts_at = true, slice = true, icache = true, loads = true, muldiv = true,
         latency = true, precision_store = true, native_ok = true;
    int slice_stop_percent = 0;
    int poke_percent = 0;   // load slots that set the counter near its limit
    int interrupt_percent = 0;   // interrupt checks inside which a routine of the module runs
    bool sweep_credits = false;   // load slots take their credits from the sweep (below)
    uint32_t sweep_start = 0;     // the sweep's combination for the scenario's first load
    bool mixed_load_slots = false;   // with loads: the slots of some widths only (load_widths)
    uint32_t load_widths = 7;        // the widths whose slot is set: bit 0 byte, 1 half, 2 word
};

// The credits the sweep gives loads. The n-th load slot of a scenario takes combination
// sweep_start + 37 n (37 is prime to their number), so over as many scenarios as there are
// combinations every load of a routine meets each of them: a credit of every size (the
// slot's word is 32 bits, of which the step commits the low byte), the index the steps
// consult and the register the credit is committed to, each relative to the loaded register
// or fixed.
struct Index {
    bool relative;    // the loaded register ^ v, else v
    uint32_t v;
    uint32_t of(uint32_t rt) const { return relative ? rt ^ v : v; }
};
constexpr uint32_t kCreditSizes[] = {0, 1, 2, 3, 4, 5, 255, 256, 257, 0x1FF, 0xFFFFFFFFu};
constexpr Index kConsulted[] = {{false, 0}, {true, 0}, {true, 1}, {false, 32}, {false, 33}, {false, 255}};
constexpr Index kCommittedTo[] = {{true, 0}, {true, 2}, {false, 32}, {false, 255}};
constexpr uint32_t kSizeCount = std::size(kCreditSizes), kConsultedCount = std::size(kConsulted);
constexpr uint32_t kSweepCombinations = kSizeCount * kConsultedCount * std::size(kCommittedTo);

// What a scenario leaves on one build: every host call, the cycles handed over, guest RAM
// and the context. Kept from scenario to scenario (a host clears it), so that a scenario
// does not map and fault in megabytes afresh.
struct Record {
    std::vector<Event> events;
    uint64_t cycles = 0;
    std::vector<uint8_t> ram;
    psx_cpu_ctx ctx{};
};

class TestHost;
TestHost* g_host = nullptr;

class TestHost {
public:
    TestHost(const char* path, const HostScript& script, Record& out)
        : ctx(out.ctx), events(out.events), cycles(out.cycles), ram_(out.ram), script_(script), rng_(script.seed) {
        ctx = psx_cpu_ctx{};
        events.clear();
        cycles = 0;
        ram_.assign(kRamMask + 1, 0);
        handle_ = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        if (!handle_) ADD_FAILURE() << "cannot load " << path << ": " << dlerror();
        pending_ = reinterpret_cast<uint32_t* (*)()>(dlsym(handle_, "psx_test_pending_cycles"))();
        *pending_ = 0;   // as loaded: the module may stay loaded from the last scenario
        flush_ = reinterpret_cast<psx_overlay_flush_cycles_fn>(dlsym(handle_, "overlay_flush_cycles"));
        g_host = this;
        psx_host_callbacks t{};
        t.check_interrupts = [](psx_cpu_ctx*) { H().check("check_interrupts", {}); };
        if (script.interrupts_at) t.check_interrupts_at = [](psx_cpu_ctx*, uint32_t pc) { H().check("check_interrupts_at", {pc}); };
        if (script.add_cycles) t.add_cycles = [](uint32_t n) { H().note("add_cycles", {n}); H().cycles += n; };
        t.trace_call_entry = [](uint32_t pc) { H().note("trace_call_entry", {pc}); };
        t.native_bad_entry = [](psx_cpu_ctx*, uint32_t e, uint32_t r) { H().note("native_bad_entry", {e, r}); };
        if (script.slice) t.slice_block = [](psx_cpu_ctx*, uint32_t pc, uint32_t n, uint32_t f) { return H().slice(pc, n, f); };
        if (script.icache) t.icache_fetch = [](psx_cpu_ctx*, uint32_t pc) { H().note("icache_fetch", {pc}); };
        if (script.loads) {
            if (script.load_widths & 4) t.load32 = [](psx_cpu_ctx* c, uint32_t a, uint32_t rt, uint32_t m) { return H().load("load32", c, a, rt, m, 4); };
            if (script.load_widths & 2) t.load16 = [](psx_cpu_ctx* c, uint32_t a, uint32_t rt, uint32_t m) { return H().load("load16", c, a, rt, m, 2); };
            if (script.load_widths & 1) t.load8 = [](psx_cpu_ctx* c, uint32_t a, uint32_t rt, uint32_t m) { return H().load("load8", c, a, rt, m, 1); };
        }
        if (script.muldiv) {
            t.muldiv_set = [](psx_cpu_ctx*, uint32_t n) { H().note("muldiv_set", {n}); };
            t.muldiv_stall = [](psx_cpu_ctx*) { H().note("muldiv_stall", {}); };
        }
        if (script.latency) {
            t.mult_latency_s = [](int64_t v, int64_t) { return H().latency("mult_latency_s", static_cast<uint64_t>(v)); };
            t.mult_latency_u = [](uint64_t v, uint64_t) { return H().latency("mult_latency_u", v); };
        }
        if (script.precision_store) {
            t.gte_precision_store_word = [](uint32_t a, uint8_t reg) { H().note("gte_precision_store_word", {a, reg}); };
        }
        if (script.native_ok) t.game_text_native_ok = [](uint32_t pc) { return H().native_ok(pc); };
        reinterpret_cast<psx_overlay_init_fn>(dlsym(handle_, "overlay_init"))(&t);
        ctx.read32 = [](uint32_t a) { return H().mem_read("read32", a, 4); };
        ctx.read16 = [](uint32_t a) { return H().mem_read("read16", a, 2); };
        ctx.read8 = [](uint32_t a) { return H().mem_read("read8", a, 1); };
        ctx.write32 = [](uint32_t a, uint32_t v) { H().mem_write("write32", a, v, 4); };
        ctx.write16 = [](uint32_t a, uint32_t v) { H().mem_write("write16", a, v, 2); };
        ctx.write8 = [](uint32_t a, uint32_t v) { H().mem_write("write8", a, v, 1); };
    }
    ~TestHost() {
        dlclose(handle_);
        g_host = nullptr;
    }
    static TestHost& H() { return *g_host; }

    uint32_t draw(uint32_t n) { return static_cast<uint32_t>(rng_() % n); }
    bool chance(int percent) { return static_cast<int>(draw(100)) < percent; }

    // The context's load fields and the counter as a host may leave them before a call.
    void scramble_timing() {
        for (uint8_t& c : ctx.load_slack) c = chance(70) ? 0 : static_cast<uint8_t>(draw(256));
        static constexpr uint8_t indices[] = {0, 2, 8, 16, 31, 32, 33, 200, 255};
        ctx.slack_reg = chance(50) ? static_cast<uint8_t>(draw(32)) : indices[draw(9)];
        ctx.pend_load_reg = chance(50) ? static_cast<uint8_t>(PSX_NO_LOAD_REG) : indices[draw(9)];
        ctx.pend_load_slack = chance(50) ? draw(4) : static_cast<uint32_t>(rng_());
        ctx.last_load_reg = static_cast<uint8_t>(draw(256));
        *pending_ = chance(20) ? 0xFFFFFFFFu - draw(6) : draw(50);
    }

    void w8(uint32_t a, uint8_t v) { ram_[a & kRamMask] = v; }
    void w16(uint32_t a, uint16_t v) { std::memcpy(&ram_[a & kRamMask], &v, 2); }
    void w32(uint32_t a, uint32_t v) { std::memcpy(&ram_[a & kRamMask], &v, 4); }

    // Runs guest code from pc with a0..a3 until it returns to the sentinel.
    void call(uint32_t pc, uint32_t a0, uint32_t a1 = 0, uint32_t a2 = 0, uint32_t a3 = 0) {
        run(pc, {a0, a1, a2, a3}, 0x801FFF00u, kSentinel);
    }
    void run(uint32_t pc, const std::array<uint32_t, 4>& args, uint32_t sp, uint32_t ra) {
        for (size_t i = 0; i < args.size(); ++i) ctx.gpr[4 + i] = args[i];
        ctx.gpr[29] = sp;
        ctx.gpr[31] = ra;
        for (int dispatches = 0; pc != ra; ++dispatches) {
            if (dispatches > 10000) {
                ADD_FAILURE() << "runaway at " << std::hex << pc;
                return;
            }
            note("dispatch", {pc});
            if (psx_func_fn f = export_at(pc)) {
                ctx.pc = 0;
                f(&ctx);
            } else {
                ctx.pc = pc;
                owner(pc)(&ctx);
            }
            pc = ctx.pc != 0 ? ctx.pc : stopped_at_;   // pc 0: stopped by the time slice
        }
    }
    void finish() {
        flush_();
        note("finished", {});
    }

    psx_cpu_ctx& ctx;
    std::vector<Event>& events;
    uint64_t& cycles;
    std::vector<uint8_t>& ram_;

private:
    void note(const char* name, std::vector<uint32_t> args) { events.push_back({name, std::move(args), ctx, *pending_}); }

    // An interrupt check. At some, an interrupt whose routine is one of the module's own is
    // delivered inside the call, as a host may deliver one there: the routine runs on the
    // context as the interrupted code left it, its count is handed over, and the context
    // is put back whole, ready for the interrupted code.
    void check(const char* name, std::vector<uint32_t> args) {
        note(name, std::move(args));
        if (script_.interrupt_percent == 0 || in_interrupt_ || !chance(script_.interrupt_percent)) return;
        const psx_cpu_ctx interrupted = ctx;
        const uint32_t stopped_at = stopped_at_;
        in_interrupt_ = true;
        const uint32_t routine = timing_routines::kCalled[draw(std::size(timing_routines::kCalled))];
        const uint32_t a0 = 0x801C0000 + 4 * draw(64), a1 = 0x801D0000 + 16 * draw(16);
        run(routine, {a0, a1, draw(16), draw(4)}, 0x8000F000u, kInterruptSentinel);
        flush_();
        in_interrupt_ = false;
        ctx = interrupted;
        stopped_at_ = stopped_at;
    }

    int slice(uint32_t pc, uint32_t count, uint32_t flag) {
        note("slice_block", {pc, count, flag});
        if (!chance(script_.slice_stop_percent)) return 0;
        stopped_at_ = pc;
        return 1;
    }
    uint32_t mem_read(const char* name, uint32_t a, int width) {
        uint32_t v = 0;
        std::memcpy(&v, &ram_[a & kRamMask], static_cast<size_t>(width));
        note(name, {a, v});
        return v;
    }
    void mem_write(const char* name, uint32_t a, uint32_t v, int width) {
        note(name, {a, v});
        std::memcpy(&ram_[a & kRamMask], &v, static_cast<size_t>(width));
    }
    uint32_t latency(const char* name, uint64_t v) {
        note(name, {static_cast<uint32_t>(v), static_cast<uint32_t>(v >> 32)});
        return draw(12);
    }
    // Whether the code a routine runs on into may run in the same call.
    int native_ok(uint32_t pc) {
        note("game_text_native_ok", {pc});
        return chance(50) ? 1 : 0;
    }
    // A load slot: the load's own step on the context (as a host would), then the credit
    // this load leaves: from the sweep, or drawn: on the loaded register or elsewhere, of
    // any size.
    uint32_t load(const char* name, psx_cpu_ctx* c, uint32_t a, uint32_t rt, uint32_t mask, int width) {
        uint32_t v = 0;
        std::memcpy(&v, &ram_[a & kRamMask], static_cast<size_t>(width));
        note(name, {a, rt, mask, v});
        const uint32_t k = std::min<uint32_t>(c->slack_reg, PSX_NO_LOAD_REG);
        if (c->load_slack[k] != 0) --c->load_slack[k];
        const uint32_t d = std::min<uint32_t>(c->pend_load_reg, PSX_NO_LOAD_REG);
        c->load_slack[d] = static_cast<uint8_t>(c->pend_load_slack);
        c->last_load_reg = static_cast<uint8_t>(d);
        if (script_.sweep_credits) {
            const uint32_t n = (script_.sweep_start + 37 * loads_++) % kSweepCombinations;
            c->pend_load_slack = kCreditSizes[n % kSizeCount];
            c->slack_reg = static_cast<uint8_t>(kConsulted[n / kSizeCount % kConsultedCount].of(rt));
            c->pend_load_reg = static_cast<uint8_t>(kCommittedTo[n / kSizeCount / kConsultedCount].of(rt));
            return v;
        }
        const uint32_t pick = draw(10);
        c->slack_reg = pick < 7 ? 0 : pick < 8 ? static_cast<uint8_t>(rt) : static_cast<uint8_t>(draw(40));
        c->pend_load_reg = static_cast<uint8_t>(pick == 9 ? draw(40) : rt);
        c->pend_load_slack = chance(60) ? draw(3) : chance(50) ? draw(256) : static_cast<uint32_t>(rng_());
        if (chance(10)) c->load_slack[draw(33)] = static_cast<uint8_t>(draw(256));
        if (chance(script_.poke_percent)) *pending_ = 0xFFFFFFFFu - draw(16);
        return v;
    }
    psx_func_fn export_at(uint32_t pc) {
        char name[32];
        std::snprintf(name, sizeof name, "func_%08X", pc);
        return reinterpret_cast<psx_func_fn>(dlsym(handle_, name));
    }
    // The plain routine that resumes pc: the nearest at or below it.
    psx_func_fn owner(uint32_t pc) {
        static constexpr uint32_t frontend[] = {0x80136000, 0x80136120, 0x80137C84, 0x8013A634, 0x8013A70C};
        uint32_t best = frontend[0];
        for (uint32_t p : frontend) best = p <= pc ? p : best;
        for (uint32_t p : timing_routines::kPlain) best = p <= pc ? p : best;
        return export_at(best);
    }

    HostScript script_;
    std::mt19937 rng_;
    void* handle_ = nullptr;
    uint32_t* pending_ = nullptr;
    psx_overlay_flush_cycles_fn flush_ = nullptr;
    uint32_t stopped_at_ = 0;
    uint32_t loads_ = 0;
    bool in_interrupt_ = false;
};

// One scenario of the front-end routines: guest memory, registers and timing state drawn
// from the seed, then the routines in turn.
void run_frontend(TestHost& h, uint32_t seed) {
    std::mt19937 in(seed * 7919u + 1);
    auto draw = [&](uint32_t n) { return static_cast<uint32_t>(in() % n); };
    for (uint32_t c = 0; c < 256; ++c) h.w8(fe_glyph_widths + c, static_cast<uint8_t>(draw(17)));
    for (uint32_t d = 0; d < 10; ++d) h.w8(fe_digit_glyphs + d, static_cast<uint8_t>(100 + draw(20)));
    const uint32_t text = 0x80180000 + 4 * draw(64);
    const uint32_t length = draw(24);
    for (uint32_t c = 0; c < length; ++c) h.w8(text + c, static_cast<uint8_t>(1 + draw(255)));
    h.w8(text + length, 0);
    h.w32(gv_main + main_rec::ot_ptr, 0x80190000 + 4 * draw(256));
    h.w32(gv_main + main_rec::packet_ptr, 0x80100000 + 4 * draw(1024));
    h.w32(gv_main + main_rec::buf_index, draw(2));
    h.w16(fe_fade_level, static_cast<uint16_t>(draw(40)));
    h.w16(fe_fade_phase, static_cast<uint16_t>(draw(4)));
    for (uint32_t& r : h.ctx.gpr) r = static_cast<uint32_t>(in());
    h.ctx.gpr[0] = 0;

    h.scramble_timing();
    h.call(0x8013A634, 0);                                                  // fade step (calls the overlay)
    h.scramble_timing();
    h.call(0x8013A70C, 0);                                                  // fade overlay alone
    h.scramble_timing();
    h.call(0x80136000, text, draw(2) ? static_cast<uint32_t>(-1 - static_cast<int>(draw(4))) : draw(300),
           draw(240), draw(8));                                             // glyph text (centred: width loop)
    h.scramble_timing();
    h.call(0x80136120, text);                                               // width loop
    h.scramble_timing();
    h.call(0x80137C84, draw(2) ? draw(1000) : static_cast<uint32_t>(in()), 0x801A0000);   // number text
    h.finish();
}

// One scenario of the load-timing routines: each on words of its own (small ones, which its
// branches compare, or any) and, but for the first, on fresh timing state three times in
// four, else on what the previous one left (its exit's load still pending).
void run_timing_routines(TestHost& h, uint32_t seed) {
    std::mt19937 in(seed * 7919u + 3);
    auto draw = [&](uint32_t n) { return static_cast<uint32_t>(in() % n); };
    for (uint32_t& r : h.ctx.gpr) r = static_cast<uint32_t>(in());
    h.ctx.gpr[0] = 0;
    h.ctx.cop0[PSX_COP0_STATUS] = static_cast<uint32_t>(in());
    bool first = true;
    for (uint32_t routine : timing_routines::kCalled) {
        const uint32_t words = 0x801C0000 + 4 * draw(64);
        for (uint32_t i = 0; i < timing_routines::kDataBytes; i += 4) {
            h.w32(words + i, draw(2) ? draw(4) : static_cast<uint32_t>(in()));
        }
        if (first || draw(4) != 0) h.scramble_timing();
        first = false;
        h.call(routine, words, 0x801D0000 + 16 * draw(16), draw(16), draw(4));
    }
    h.finish();
}

// The hand-over of a full counter (reached only because the test sets the counter near
// its limit) comes at the same place among the host calls with the same timing state, but
// the fast build checks its steps a run of up to four at a time, so the registers may
// already hold the results of the instructions after the one whose step filled the
// counter. Only there the registers, hi and lo are left out of the comparison.
Event comparable(const Event& e, const Event& reference) {
    Event c = e;
    if (c.name == "add_cycles" && c.args == std::vector<uint32_t>{0xFFFFFFFFu}) {
        std::memcpy(c.ctx.gpr, reference.ctx.gpr, sizeof c.ctx.gpr);
        c.ctx.hi = reference.ctx.hi;
        c.ctx.lo = reference.ctx.lo;
    }
    return c;
}

::testing::AssertionResult same_events(const std::vector<Event>& fast, const std::vector<Event>& ref) {
    for (size_t i = 0; i < fast.size() && i < ref.size(); ++i) {
        const Event f = comparable(fast[i], ref[i]);
        const Event& r = ref[i];
        if (f.name != r.name || f.args != r.args || f.pending != r.pending ||
            std::memcmp(&f.ctx, &r.ctx, sizeof f.ctx) != 0) {
            std::ostringstream s;
            s << "host call " << i << ": fast " << describe(f) << ", reference " << describe(r);
            for (size_t b = 0; b < sizeof f.ctx; ++b) {
                const auto* fb = reinterpret_cast<const uint8_t*>(&f.ctx);
                const auto* rb = reinterpret_cast<const uint8_t*>(&r.ctx);
                if (fb[b] != rb[b]) s << "\n  context byte " << b << ": " << int(fb[b]) << " vs " << int(rb[b]);
            }
            if (i > 0) s << "\n  after " << describe(fast[i - 1]);
            return ::testing::AssertionFailure() << s.str();
        }
    }
    if (fast.size() != ref.size())
        return ::testing::AssertionFailure() << fast.size() << " host calls against " << ref.size();
    return ::testing::AssertionSuccess();
}

struct Mix {
    const char* name;
    const char* what;
    int scenarios;
    HostScript base;
    bool empty_slots_at_random;
};

struct Workload {
    const char* name;
    void (*run)(TestHost&, uint32_t seed);
};

constexpr const char* kFastModule = PSX_TEST_MODULE_DIR "/differential_fast.so";
constexpr const char* kReferenceModule = PSX_TEST_MODULE_DIR "/differential_reference.so";

// Test names and their parameters as the test lists them.
void PrintTo(const Mix& mix, std::ostream* os) { *os << mix.what; }
void PrintTo(const Workload& workload, std::ostream* os) { *os << workload.name; }

class TimingDifferential : public ::testing::TestWithParam<std::tuple<Mix, Workload>> {};

TEST_P(TimingDifferential, FastStepMatchesReferenceAtEveryHostCall) {
    const auto& [mix, workload] = GetParam();
    Record fast, ref;
    // Each build stays loaded through the test, so that a scenario's load and unload do not
    // map and relocate the module again (each host sets the module's state afresh).
    const std::unique_ptr<void, int (*)(void*)> fast_kept(dlopen(kFastModule, RTLD_NOW | RTLD_LOCAL), dlclose);
    const std::unique_ptr<void, int (*)(void*)> ref_kept(dlopen(kReferenceModule, RTLD_NOW | RTLD_LOCAL), dlclose);
    for (int n = 0; n < mix.scenarios; ++n) {
        HostScript script = mix.base;
        script.seed = static_cast<uint32_t>(n) * 2654435761u + 17;
        script.sweep_start = static_cast<uint32_t>(n);
        // Every strict mix of widths in turn: one or two of the three slots set.
        if (script.mixed_load_slots) script.load_widths = 1 + static_cast<uint32_t>(n) % 6;
        if (mix.empty_slots_at_random) {
            std::mt19937 pick(script.seed);
            script.add_cycles = pick() % 8 != 0;
            script.interrupts_at = pick() % 4 != 0;
            script.slice = pick() % 4 != 0;
            script.icache = pick() % 4 != 0;
            script.loads = pick() % 3 != 0;
            script.muldiv = pick() % 3 != 0;
            script.latency = pick() % 3 != 0;
            script.precision_store = pick() % 3 != 0;
            script.native_ok = pick() % 3 != 0;
        }
        {
            TestHost h(kFastModule, script, fast);
            workload.run(h, script.seed);
        }
        {
            TestHost h(kReferenceModule, script, ref);
            workload.run(h, script.seed);
        }
        SCOPED_TRACE(std::string(workload.name) + ", " + mix.what + ", scenario " + std::to_string(n));
        ASSERT_TRUE(same_events(fast.events, ref.events));
        ASSERT_EQ(fast.cycles, ref.cycles);
        ASSERT_TRUE(fast.ram == ref.ram);
        ASSERT_EQ(std::memcmp(&fast.ctx, &ref.ctx, sizeof fast.ctx), 0);
    }
}

const Mix kMixes[] = {
    {"EverySlot", "every slot set", 300, HostScript{}, false},
    {"SliceStops", "slice stops", 300, HostScript{.slice_stop_percent = 15}, false},
    {"CounterNearLimit", "counter near its limit in load slots", 300, HostScript{.poke_percent = 15}, false},
    {"EmptySlots", "empty optional slots", 300, HostScript{.slice_stop_percent = 5, .poke_percent = 5}, true},
    {"CreditSweep", "credits swept", static_cast<int>(kSweepCombinations),
     HostScript{.slice_stop_percent = 20, .sweep_credits = true}, false},
    {"MixedLoadSlots", "load slots of some widths only", 300,
     HostScript{.slice_stop_percent = 5, .poke_percent = 5, .mixed_load_slots = true}, false},
    {"InterruptRoutines", "routines of the module run inside interrupt checks", 300,
     HostScript{.slice_stop_percent = 5, .interrupt_percent = 10}, false},
};

const Workload kWorkloads[] = {
    {"Frontend", run_frontend},
    {"LoadTiming", run_timing_routines},
};

std::string case_name(const ::testing::TestParamInfo<std::tuple<Mix, Workload>>& info) {
    return std::string(std::get<1>(info.param).name) + "_" + std::get<0>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Hosts, TimingDifferential,
                         ::testing::Combine(::testing::ValuesIn(kMixes), ::testing::ValuesIn(kWorkloads)), case_name);

}  // namespace
