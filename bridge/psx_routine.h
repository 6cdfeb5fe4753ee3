// Routine-writing helpers: every translated guest routine is written with these.
//
// A unit (one guest routine, or one guest region with several entry points, starting at
// guest address X) is written as
//
//     PSX_ROUTINE(80136D58, 80136D68, 80136D70)   // X, then its extra entries (hex digits)
//       BLOCK(0x80136D58, 4)                      // block start, instruction count
//         r.addiu(sp, sp, -24);
//         r.sw(ra, 16, sp);
//         JAL(0x8001300C, r.nop());               // call, with its delay-slot instruction
//       BLOCK(0x80136D68, 2)
//         ...
//     PSX_END
//
// which produces the exported plain routine func_X, and, when extra entries are listed,
// the hidden body psx_alias_body_X and one exported wrapper func_Y per extra entry Y.
// The entry checks, the block prologue (time slice, instruction-cache fetch), the
// instruction-cache line crossings, every instruction's timing step, the store pc, the
// flushes and every exit sequence come from here; nothing of them is written by hand.
//
// Inside a unit, `r` is the running instruction stream: each r.<op>() call is one guest
// instruction, carried out at the current guest pc (which r tracks; it advances by 4).
// Control transfers are macros (they may leave the native routine):
//   BEQ/BNE(rs, rt, T, delay), BLEZ/BGTZ/BLTZ/BGEZ(rs, T, delay), BLTZAL/BGEZAL(...),
//   J(T, delay), JAL(T, delay), JR(rs, delay), JALR(rd, rs, delay),
//   J_IF(cond, T, delay)               a j that a native check carries out in place of the transfer,
//   JR_TABLE(rs, delay, T1, T2, ...)   resolved guest jump table (distinct targets; the body goes on
//                                      natively only at the cases it owns),
//   FALLTHROUGH(N)                     guest code runs on into routine N (hex digits),
//   JR_RESTORE_ESCAPE(rs, delay)       jr followed by the register-restore notification,
//   GOTO_BLOCK(T), GOTO_BLOCK_ALWAYS(T) native code going on at block T (taken or not; always).
// A branch or jump target inside the unit continues natively at that block; any other
// target leaves the routine with the pc set to it.
//
// Code that several modules carry at other addresses is written once as a template over
// an address layout with PSX_CODE and instantiated per module with PSX_ROUTINE_USING.
#pragma once

#include "psx_bridge.h"
#include "psx_flow.h"
#include "psx_foreach.h"

namespace psx {

enum Reg : uint8_t {
    zero, at, v0, v1, a0, a1, a2, a3,
    t0, t1, t2, t3, t4, t5, t6, t7,
    s0, s1, s2, s3, s4, s5, s6, s7,
    t8, t9, k0, k1, gp, sp, fp, ra,
};

constexpr uint32_t bit(Reg n) { return 1u << n; }

// Halves of a 32-bit constant as lui/addiu (or a load/store offset) use them.
constexpr uint16_t hi(uint32_t v) { return static_cast<uint16_t>((v + 0x8000u) >> 16); }
constexpr int16_t lo(uint32_t v) { return static_cast<int16_t>(v & 0xFFFFu); }

// Reported when a routine's own bookkeeping disagrees with its declaration (a block
// count that does not match the instructions written, a control transfer that does not
// end its block). Never reached by a consistent routine: the compiler folds the checks.
[[noreturn]] void translation_fault(const char* what, uint32_t pc, uint32_t expected);

// GTE registers that hold plain 32-bit words are read and written directly in the
// context; the others go through the host, which keeps their special semantics.
constexpr bool gte_data_write_direct(uint32_t reg) {
    switch (reg & 31) {
    case 0: case 2: case 4: case 6: case 20: case 21: case 22: case 23:
    case 24: case 25: case 26: case 27:
        return true;
    default:
        return false;
    }
}
constexpr bool gte_data_read_direct(uint32_t reg) {
    switch (reg & 31) {
    case 0: case 2: case 4: case 6: case 12: case 13: case 14: case 20: case 21: case 22: case 23:
    case 24: case 25: case 26: case 27: case 30:
        return true;
    default:
        return false;
    }
}
constexpr bool gte_ctrl_write_direct(uint32_t reg) {
    switch (reg & 31) {
    case 4: case 12: case 20: case 26: case 27: case 29: case 30: case 31:
        return false;
    default:
        return true;
    }
}
constexpr bool gte_ctrl_read_direct(uint32_t reg) { return gte_ctrl_write_direct(reg); }

// The instruction stream of one running translated routine.
struct Cpu {
    psx_cpu_ctx* const ctx;
    uint32_t pc = 0;       // guest pc of the next instruction
    uint32_t blk = 0;      // start of the running block
    uint32_t blk_end = 0;  // pc after its last instruction
    uint32_t blk_flag = 0;

    // Timing between two host calls (at most four steps: every 16-byte line starts with
    // one). The steps count in `queued` and collect the registers they name in `named`:
    // both fold to constants, as the code between two host calls is straight. The credits
    // of the named registers are zeroed in the context and the count is handed to the
    // cycle sink before the next host call (hand_over). The registers each step names are
    // also queued (`queue`, folded as well) and recorded beside the sink's call: while the
    // module runs in slow mode (a credit at the consulted entry, a commit still due, a
    // counter near its limit: psx_bridge.h), the sink it calls runs those steps out of line
    // instead. `zeroed`: registers whose credit is known to be 0 in the context since the
    // last load, whose slot may set credits again. The first step after such a point may
    // commit a load's credit: its zeroes, which come before the commit, are kept apart in
    // `named_first`.
    uint32_t adj = 0;
    uint32_t named = 0;
    uint32_t named_first = 0;
    uint32_t zeroed = 0;
    bool commit_due = true;
    uint32_t queued = 0;
    uint64_t queue = 0;

    // The credit of the last load, followed inline from its slot to the end of the straight
    // code after it. What is known at compile time: `credit` (a commit due, or the credit
    // committed to `credit_reg`), and for the steps since the last hand-over whether one
    // committed it, how many consulted it while it may still be open (`credit_uses`), and
    // whether one named its register, which ends it (`credit_closed`). At run time: whether
    // the slot left the usual shape outside slow mode (`credit_live`: its own step done,
    // nothing at slack_reg 0, this register pending, the counter at 0; false without a
    // slot, where the steps count as before) and the credit left (`credit_left`).
    enum : uint8_t { kNoCredit, kCommitDue, kCreditOpen };
    uint8_t credit = kNoCredit;
    Reg credit_reg = zero;
    bool credit_commit = false, credit_post = false, credit_post_seen = false, credit_closed = false;
    uint32_t credit_uses = 0;
    bool credit_live = false;
    uint32_t credit_left = 0;

    // A block that runs on into the next with its load's credit open leaves the credit's
    // state to the next block's first instruction (`run_on_open`, at run time; false on
    // every other way into a block): the host calls before it (the count, the time slice,
    // the cache line) hand no steps over and see the context as the steps left it. A load
    // there takes the credit from the context through its slot; any other instruction's
    // step goes to slow mode first, as the block end would have. `block_fresh` (compile
    // time): no instruction of the block has run yet.
    bool run_on_open = false;
    bool block_fresh = false;

    // Inline like every other member: a constructor call would hand the address of the
    // routine's `r` to a function until the compiler inlines it late, and up to then the
    // state would count as reachable by every host call of the routine, which makes the
    // compiler's alias analysis of a large routine take minutes. The entry reads only the
    // context and the counter: it hands over what the counter holds (every path from here
    // starts with a host call that would), so the counter is 0 in translated code but for
    // the moment before a host call that does not flush (keep_count), and it sets slow mode
    // when the steps cannot run inline from the start.
#ifndef PSX_REFERENCE_STEP
    PSX_INLINE explicit Cpu(psx_cpu_ctx* c) : ctx(c) { psx_timing_entry(c); }
#else
    PSX_INLINE explicit Cpu(psx_cpu_ctx* c) : ctx(c) {}
#endif

    // ---- registers ----
    PSX_INLINE uint32_t get(Reg n) const { return n == zero ? 0u : ctx->gpr[n]; }
    PSX_INLINE int32_t sget(Reg n) const { return static_cast<int32_t>(get(n)); }
    PSX_INLINE void set(Reg n, uint32_t v) { if (n != zero) ctx->gpr[n] = v; }
    PSX_INLINE uint32_t addr(Reg base, int16_t off) const { return get(base) + static_cast<uint32_t>(static_cast<int32_t>(off)); }

    // ---- block structure ----
    // Block prologue: time slice, then the first instruction-cache line. false = stop.
    PSX_INLINE bool begin(uint32_t b, uint32_t count, uint32_t flag) {
        may_commit();
        hand_over_count();
        if (psx_slice_block(ctx, b, count, flag) != 0) return false;
        flushed();
        psx_icache_fetch(ctx, b);
        flushed();
        pc = blk = b;
        blk_end = b + 4 * count;
        blk_flag = flag;
        block_fresh = true;
        return true;
    }
    // Reached by running on from the previous block: it must have ended exactly here.
    PSX_INLINE void arrive(uint32_t b) {
        if (pc != b || blk_end != b) translation_fault("block runs on at the wrong pc", pc, b);
        run_on();
    }
    PSX_INLINE void end_check() {
        if (pc != blk_end) translation_fault("control transfer does not end its block", pc, blk_end);
    }
    // Every instruction: the cache line it enters, then its timing step.
    PSX_INLINE void line() {
        if ((pc & 15u) == 0 && pc != blk) {
            hand_over();
            psx_icache_fetch(ctx, pc);
            flushed();
        }
    }
    // A host call at an instruction that has taken no step yet: the steps so far are
    // handed over, then the cache line it enters is fetched (the same calls as line()
    // followed by hand_over(), which then finds nothing to hand over).
    PSX_INLINE void hand_over_line() {
        hand_over();
        if ((pc & 15u) == 0 && pc != blk) {
            psx_icache_fetch(ctx, pc);
            flushed();
        }
    }
    // The registers an instruction names (zero for none): the step zeroes their credits.
    PSX_INLINE void ins(Reg a = zero, Reg b = zero, Reg c = zero) {
        line();
        step(bit(a) | bit(b) | bit(c),
             static_cast<uint64_t>(a) | static_cast<uint64_t>(b) << 5 | static_cast<uint64_t>(c) << 10);
    }
    PSX_INLINE void next() { pc += 4; }
    // Flush and interrupt check before control moves to next_pc.
    PSX_INLINE void transfer(uint32_t next_pc) {
        leave_block();
        reach(next_pc);
    }
    // A transfer in two halves, for a conditional branch: the steps are handed over once,
    // then each way checks interrupts with its own next pc (a constant on both ways, not a
    // select of the two).
    PSX_INLINE void leave_block() {
        end_check();
        hand_over();
    }
    PSX_INLINE void reach(uint32_t next_pc) {
        psx_check_interrupts_at(ctx, next_pc);
        end_credit();
        may_commit();
    }

    // ---- timing ----
#ifndef PSX_REFERENCE_STEP
    // The timing step of one instruction (psx_cyc_step_inline, in locals).
    PSX_INLINE void step(uint32_t mask, uint64_t regs) {
        if (take_run_on()) psx_enter_slow(ctx);
        // A 16-byte line holds four instructions, and every line starts with a host call.
        if (queued == 4) translation_fault("more than four steps between host calls", pc, blk);
        queue |= regs << (PSX_STEP_COUNT_BITS + PSX_STEP_BITS * queued);
        ++queued;
        mask &= ~1u;
        if (commit_due) {
            named_first = mask;
            if (credit == kCommitDue) {
                credit = kCreditOpen;
                credit_commit = true;
            }
        } else {
            named |= mask;
            if (credit == kCreditOpen) {
                // A step after the commit consults the credit, then loses it if it names
                // the register.
                credit_post = true;
                if (!credit_closed) {
                    ++credit_uses;
                    if ((mask >> credit_reg) & 1u) credit_closed = true;
                }
            }
        }
        commit_due = false;
    }
    // Whether the load's credit may still be open after the steps so far.
    PSX_INLINE bool credit_pending() const {
        return credit == kCommitDue || (credit == kCreditOpen && !credit_closed);
    }
    // Inline steps: what the steps since the last hand-over did to the load's credit, on
    // the context (after their zeroes), and the cycles the credit paid for them. The
    // credit's compile-time record then moves on (a closed credit is over).
    PSX_INLINE uint32_t credit_steps() {
        // Each member read once: the context's byte stores below could otherwise reach
        // them, and every access would be read again.
        psx_cpu_ctx* const c = ctx;
        const bool open = credit == kCreditOpen, commit = credit_commit, post = credit_post,
                   seen = credit_post_seen, closed = credit_closed;
        const uint8_t reg = static_cast<uint8_t>(credit_reg);
        uint32_t used = 0;
        if (open && (commit || post) && credit_live) {
            const uint32_t left = credit_left, uses = credit_uses;
            // One use takes a cycle's worth from any credit left (the usual case, as a
            // flag: no select of the two).
            used = uses == 1 ? static_cast<uint32_t>(left != 0) : left < uses ? left : uses;
            credit_left = left - used;
            if (commit) {
                // slack_reg was 0: it now names the register; nothing is pending.
                c->slack_reg = reg;
                c->pend_load_reg = PSX_NO_LOAD_REG;
            }
            if (post && !seen) {
                // The first step after the commit commits "nothing pending": the credit
                // word's low byte, which the slot left and credit_left still holds (no use
                // before this step).
                c->load_slack[PSX_NO_LOAD_REG] = static_cast<uint8_t>(left);
                c->last_load_reg = PSX_NO_LOAD_REG;
            } else if (commit) {
                c->last_load_reg = reg;
            }
            // A closed credit is 0 by the zeroes of the step that named the register.
            if (!closed) c->load_slack[reg] = static_cast<uint8_t>(left - used);
        }
        if (open) {
            credit_post_seen = seen || post;
            if (closed) {
                credit = kNoCredit;
                credit_post_seen = credit_closed = false;
            }
        }
        credit_commit = credit_post = false;
        credit_uses = 0;
        return used;
    }
    // Whether the load's credit followed inline is open on the context: a commit still due,
    // a credit left, or no step yet after the commit (that step writes "nothing pending"
    // once more).
    PSX_INLINE bool credit_open() const {
        return credit_pending() && credit_live && (credit == kCommitDue || credit_left != 0 || !credit_post_seen);
    }
    // The end of the straight code after a load (a block end, a point where the load
    // fields may change): an open credit puts the module in slow mode.
    PSX_INLINE void end_credit() {
        if (credit_open()) psx_enter_slow(ctx);
        stop_credit();
    }
    PSX_INLINE void stop_credit() {
        credit = kNoCredit;
        credit_post_seen = credit_closed = false;
        credit_live = false;
    }
    // The steps in locals since the last hand-over, as the word the out-of-line steps take.
    PSX_INLINE uint64_t queued_steps() const { return queue | queued; }
    // The inline steps so far on the context: their zeroes and the load's credit. Returns
    // the pending count (steps not paid by the credit, plus the adjustment).
    PSX_INLINE uint32_t write_steps() {
        psx_cpu_ctx* const c = ctx;
        const uint32_t nd = named;
        for (uint32_t m = (named_first | nd) & ~zeroed; m != 0; m &= m - 1) c->load_slack[__builtin_ctz(m)] = 0;
        zeroed |= nd;
        const uint32_t used = credit_steps();
        const uint32_t n = queued - used + adj;
        named_first = 0;
        named = 0;
        queued = 0;
        queue = 0;
        adj = 0;
        return n;
    }
    // Before a host call that does not flush: the context and the counter as the steps
    // so far left them (in slow mode as the out-of-line steps leave them).
    PSX_INLINE void keep_count() {
        const uint64_t steps = queued_steps();
        const uint32_t n = write_steps();
        if (steps != 0 && __builtin_expect(s_psx_slow != 0, 0)) s_pending_cycles = psx_slow_steps(ctx, n, steps);
        else s_pending_cycles = n;
    }
    // Before a host call that flushes: the same, and the count handed to the sink (the
    // call's own flush then finds nothing pending). The counter is 0 here.
    PSX_INLINE void hand_over() {
        const uint64_t steps = queued_steps();
        const uint32_t n = write_steps();
        // In slow mode the count may have wrapped to 0 (a counter near its limit): the
        // sink runs the steps all the same.
        if (n != 0 || (steps != 0 && s_psx_slow != 0)) psx_sink_steps(n, steps);
        flushed();
    }
    // After the sink or a host call that flushes, the counter is 0: the next call's own
    // flush finds nothing.
    PSX_INLINE void flushed() const {
        if (s_pending_cycles != 0) __builtin_unreachable();
    }
    // After a host call that does not flush: the host may have taken the count. The count
    // goes back into locals and the counter to 0.
    PSX_INLINE void resume_count() {
        adj = s_pending_cycles;
        s_pending_cycles = 0;
    }
    // After a load slot: the slot did the load's step and left this load's credit pending.
    // In the usual shape outside slow mode (nothing at slack_reg 0, this register pending,
    // the counter at 0) the steps that follow commit and consume it inline; otherwise
    // psx_load_shape (stays in or) enters slow mode from the state the slot left, or ends slow
    // mode where the shape is the usual one.
    PSX_INLINE void load_slot_done(Reg rt) {
        if (__builtin_expect(psx_usual_load_shape(ctx, rt, s_psx_slow), 1)) {
            // The counter is 0, as before the slot: nothing to take back into locals.
            credit_live = true;
        } else {
            credit_live = psx_load_shape(ctx, rt);
            resume_count();
        }
        credit_left = ctx->pend_load_slack & 0xFFu;
    }
    // After mfc0: the load fields changed; slow mode.
    PSX_INLINE void load_fields_changed() { psx_enter_slow(ctx); }
    // At a block start, where every path has written its steps (settle): what is left to
    // hand over is the count, which goes to the host's sink in slow mode as well: with no
    // steps to run, the slow sink would only pass it on.
    PSX_INLINE void hand_over_count() {
        if (queued != 0 || named != 0 || named_first != 0 || credit != kNoCredit) translation_fault("block starts with steps unwritten", pc, blk);
        const uint32_t n = adj;
        adj = 0;
        if (n != 0) g_cbs.add_cycles(n);
        flushed();
    }
    // Where paths meet (a block start): the locals hold no step of their own.
    PSX_INLINE void settle() {
        write_settled();
        end_credit();
        may_commit();
    }
    // The same where a block runs on into the next: a credit still open is left to the next
    // block's first instruction.
    PSX_INLINE void run_on() {
        write_settled();
        run_on_open = credit_open();
        stop_credit();
        may_commit();
    }
    PSX_INLINE void write_settled() {
        const uint64_t steps = queued_steps();
        const uint32_t n = write_steps();
        if (steps != 0 && __builtin_expect(s_psx_slow != 0, 0)) adj = psx_slow_steps(ctx, n, steps);
        else adj = n;
    }
    // At the block's first instruction: whether the block before ran on into it with its
    // load's credit open.
    PSX_INLINE bool take_run_on() {
        if (!block_fresh) return false;
        block_fresh = false;
        const bool open = run_on_open;
        run_on_open = false;
        return open;
    }
    // A point after which the load fields may change: credits are known no longer.
    PSX_INLINE void may_commit() {
        zeroed = 0;
        commit_due = true;
    }
    // A load: its credit is followed from here (load_slot_done says whether inline).
    PSX_INLINE void load_started(Reg rt) {
        stop_credit();
        may_commit();
        credit = kCommitDue;
        credit_reg = rt;
        credit_left = 0;
    }
#else
    // Test builds (tests/differential): every step is the named plain step on the context.
    PSX_INLINE void step(uint32_t mask, uint64_t) { PSX_REFERENCE_STEP(ctx, mask); }
    PSX_INLINE void hand_over() {}
    PSX_INLINE void hand_over_count() {}
    PSX_INLINE void flushed() const {}
    PSX_INLINE void keep_count() {}
    PSX_INLINE void resume_count() {}
    PSX_INLINE void load_fields_changed() {}
    PSX_INLINE void load_slot_done(Reg) {}
    PSX_INLINE void load_started(Reg) {}
    PSX_INLINE void end_credit() {}
    PSX_INLINE bool credit_open() const { return false; }
    PSX_INLINE void settle() {}
    PSX_INLINE void run_on() {}
    PSX_INLINE bool take_run_on() { return false; }
    PSX_INLINE void may_commit() {}
#endif
    PSX_INLINE void exit_to(uint32_t next_pc) { ctx->pc = next_pc; }

    // ---- ALU ----
#define PSX_R3(name, expr)                                               \
    PSX_INLINE void name(Reg rd, Reg rs, Reg rt) {                       \
        ins(rd, rs, rt);                                \
        const uint32_t a = get(rs), b = get(rt);                         \
        (void)a; (void)b;                                                \
        set(rd, (expr));                                                 \
        next();                                                          \
    }
    PSX_R3(addu, a + b)
    PSX_R3(add, a + b)
    PSX_R3(subu, a - b)
    PSX_R3(sub, a - b)
    PSX_R3(and_, a & b)
    PSX_R3(or_, a | b)
    PSX_R3(xor_, a ^ b)
    PSX_R3(nor, ~(a | b))
    PSX_R3(slt, static_cast<int32_t>(a) < static_cast<int32_t>(b) ? 1u : 0u)
    PSX_R3(sltu, a < b ? 1u : 0u)
#undef PSX_R3
    // Variable shifts: rd = rt shifted by the low 5 bits of rs.
    PSX_INLINE void sllv(Reg rd, Reg rt, Reg rs) { ins(rd, rt, rs); set(rd, get(rt) << (get(rs) & 31)); next(); }
    PSX_INLINE void srlv(Reg rd, Reg rt, Reg rs) { ins(rd, rt, rs); set(rd, get(rt) >> (get(rs) & 31)); next(); }
    PSX_INLINE void srav(Reg rd, Reg rt, Reg rs) {
        ins(rd, rt, rs);
        set(rd, static_cast<uint32_t>(sget(rt) >> (get(rs) & 31)));
        next();
    }
    PSX_INLINE void sll(Reg rd, Reg rt, uint32_t sa) { ins(rd, rt); set(rd, get(rt) << (sa & 31)); next(); }
    PSX_INLINE void srl(Reg rd, Reg rt, uint32_t sa) { ins(rd, rt); set(rd, get(rt) >> (sa & 31)); next(); }
    PSX_INLINE void sra(Reg rd, Reg rt, uint32_t sa) {
        ins(rd, rt);
        set(rd, static_cast<uint32_t>(sget(rt) >> (sa & 31)));
        next();
    }
    PSX_INLINE void nop() { ins(zero); next(); }  // sll r0, r0, 0

    // Immediate forms: signed immediates are sign-extended, logical ones zero-extended.
#define PSX_RI(name, imm_t, expr)                                        \
    PSX_INLINE void name(Reg rt, Reg rs, imm_t imm) {                    \
        ins(rt, rs);                                          \
        const uint32_t a = get(rs);                                      \
        const uint32_t s = static_cast<uint32_t>(static_cast<int32_t>(imm)); \
        (void)a; (void)s;                                                \
        set(rt, (expr));                                                 \
        next();                                                          \
    }
    PSX_RI(addiu, int16_t, a + s)
    PSX_RI(addi, int16_t, a + s)
    PSX_RI(slti, int16_t, static_cast<int32_t>(a) < static_cast<int32_t>(s) ? 1u : 0u)
    PSX_RI(sltiu, int16_t, a < s ? 1u : 0u)
    PSX_RI(andi, uint16_t, a & s)
    PSX_RI(ori, uint16_t, a | s)
    PSX_RI(xori, uint16_t, a ^ s)
#undef PSX_RI
    PSX_INLINE void lui(Reg rt, uint16_t imm) { ins(rt); set(rt, static_cast<uint32_t>(imm) << 16); next(); }

    // Assembler idioms, each the guest instructions it stands for.
    PSX_INLINE void move(Reg rd, Reg rs) { addu(rd, rs, zero); }
    PSX_INLINE void negu(Reg rd, Reg rs) { subu(rd, zero, rs); }
    // li: one instruction where the value allows it (addiu rt, zero; lui; ori rt, zero: each
    // names rt alone and sets it to v), else lui + ori.
    PSX_INLINE void li(Reg rt, uint32_t v) {
        const int32_t sv = static_cast<int32_t>(v);
        if ((sv >= -0x8000 && sv <= 0x7FFF) || (v & 0xFFFFu) == 0 || v <= 0xFFFFu) {
            ins(rt);
            set(rt, v);
            next();
        } else {
            lui(rt, static_cast<uint16_t>(v >> 16));
            ori(rt, rt, static_cast<uint16_t>(v));
        }
    }
    // la: lui + addiu of a guest address.
    PSX_INLINE void la(Reg rt, uint32_t a) { lui(rt, hi(a)); addiu(rt, rt, lo(a)); }

    // ---- loads (timed by the host's load slot; no step in the module) ----
    // The load stubs' steps, inline: flush, then the slot of the width, or the context's
    // read function when the slot is empty. A slot carries out the load's step and sets
    // the pending credit, which the next steps commit and consume (load_slot_done).
    template <int Width>
    PSX_INLINE uint32_t load(uint32_t a, Reg rt, Reg base) {
        hand_over_line();
        // The context holds the last load's credit as the steps left it: a slot takes it
        // from there (its own step consults it). Without a slot the steps after this load
        // consult it still, out of line.
        const bool run_on_credit = take_run_on();
        const bool open = credit_open() || run_on_credit;
        load_started(rt);
        psx_flush_cycles();
        const psx_cb_load slot = Width == 4 ? g_cbs.load32 : Width == 2 ? g_cbs.load16 : g_cbs.load8;
        if (__builtin_expect(!slot, 0)) {
            if (open) psx_enter_slow(ctx);
            return Width == 4 ? ctx->read32(a) : Width == 2 ? ctx->read16(a) : ctx->read8(a);
        }
        const uint32_t v = slot(ctx, a, rt, bit(base));
        load_slot_done(rt);
        return v;
    }
    PSX_INLINE void lw(Reg rt, int16_t off, Reg base) {
        const uint32_t v = load<4>(addr(base, off), rt, base);
        set(rt, v);
        next();
    }
    PSX_INLINE void lh(Reg rt, int16_t off, Reg base) {
        const uint32_t v = load<2>(addr(base, off), rt, base);
        set(rt, static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(v))));
        next();
    }
    PSX_INLINE void lhu(Reg rt, int16_t off, Reg base) {
        const uint32_t v = load<2>(addr(base, off), rt, base);
        set(rt, v & 0xFFFFu);
        next();
    }
    PSX_INLINE void lb(Reg rt, int16_t off, Reg base) {
        const uint32_t v = load<1>(addr(base, off), rt, base);
        set(rt, static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(v))));
        next();
    }
    PSX_INLINE void lbu(Reg rt, int16_t off, Reg base) {
        const uint32_t v = load<1>(addr(base, off), rt, base);
        set(rt, v & 0xFFu);
        next();
    }
    // Unaligned loads: the aligned word through the same load (slot, credit) as lw, merged
    // into the register's old bytes.
    PSX_INLINE void lwl(Reg rt, int16_t off, Reg base) { unaligned_load<psx_lwl_merge>(rt, off, base); }
    PSX_INLINE void lwr(Reg rt, int16_t off, Reg base) { unaligned_load<psx_lwr_merge>(rt, off, base); }
    template <uint32_t (*Merge)(uint32_t, uint32_t, uint32_t)>
    PSX_INLINE void unaligned_load(Reg rt, int16_t off, Reg base) {
        const uint32_t a = addr(base, off), old = get(rt);
        const uint32_t w = load<4>(a & ~3u, rt, base);
        set(rt, Merge(a, old, w));
        next();
    }

    // ---- stores: step, store pc, flush, memory function ----
    PSX_INLINE void sw(Reg rt, int16_t off, Reg base) {
        ins(rt, base);
        const uint32_t a = addr(base, off), v = get(rt);
        g_debug_last_store_pc = pc;
        hand_over();
        psx_flush_cycles();
        ctx->write32(a, v);
        next();
    }
    PSX_INLINE void sh(Reg rt, int16_t off, Reg base) {
        ins(rt, base);
        const uint32_t a = addr(base, off), v = get(rt) & 0xFFFFu;
        g_debug_last_store_pc = pc;
        hand_over();
        psx_flush_cycles();
        ctx->write16(a, v);
        next();
    }
    PSX_INLINE void sb(Reg rt, int16_t off, Reg base) {
        ins(rt, base);
        const uint32_t a = addr(base, off), v = get(rt) & 0xFFu;
        g_debug_last_store_pc = pc;
        hand_over();
        psx_flush_cycles();
        ctx->write8(a, v);
        next();
    }
    PSX_INLINE void swl(Reg rt, int16_t off, Reg base) {
        ins(rt, base);
        g_debug_last_store_pc = pc;
        hand_over();
        psx_swl(ctx, addr(base, off), get(rt));
        next();
    }
    PSX_INLINE void swr(Reg rt, int16_t off, Reg base) {
        ins(rt, base);
        g_debug_last_store_pc = pc;
        hand_over();
        psx_swr(ctx, addr(base, off), get(rt));
        next();
    }

    // Frame helpers: consecutive word saves/reloads at sp + off, sp + off + 4, ...
    template <class... R>
    PSX_INLINE void save(int16_t off, R... regs) {
        int16_t o = off;
        ((sw(regs, o, sp), o = static_cast<int16_t>(o + 4)), ...);
    }
    template <class... R>
    PSX_INLINE void restore(int16_t off, R... regs) {
        int16_t o = off;
        ((lw(regs, o, sp), o = static_cast<int16_t>(o + 4)), ...);
    }

    // ---- multiply/divide ----
    PSX_INLINE void mult(Reg rs, Reg rt) {
        ins(rs, rt);
        const int64_t p = static_cast<int64_t>(sget(rs)) * static_cast<int64_t>(sget(rt));
        ctx->hi = static_cast<uint32_t>(static_cast<uint64_t>(p) >> 32);
        ctx->lo = static_cast<uint32_t>(p);
        muldiv_set(latency(psx_mult_latency_s, static_cast<int64_t>(sget(rs))));
        next();
    }
    PSX_INLINE void multu(Reg rs, Reg rt) {
        ins(rs, rt);
        const uint64_t p = static_cast<uint64_t>(get(rs)) * static_cast<uint64_t>(get(rt));
        ctx->hi = static_cast<uint32_t>(p >> 32);
        ctx->lo = static_cast<uint32_t>(p);
        muldiv_set(latency(psx_mult_latency_u, static_cast<uint64_t>(get(rs))));
        next();
    }
    // Division never traps: divisor 0 and 0x80000000 / -1 give the processor's results.
    PSX_INLINE void div(Reg rs, Reg rt) {
        ins(rs, rt);
        const int32_t n = sget(rs), d = sget(rt);
        if (d == 0) {
            ctx->lo = n < 0 ? 1u : 0xFFFFFFFFu;
            ctx->hi = static_cast<uint32_t>(n);
        } else if (n == INT32_MIN && d == -1) {
            ctx->lo = 0x80000000u;
            ctx->hi = 0;
        } else {
            ctx->lo = static_cast<uint32_t>(n / d);
            ctx->hi = static_cast<uint32_t>(n % d);
        }
        muldiv_set(37);
        next();
    }
    PSX_INLINE void divu(Reg rs, Reg rt) {
        ins(rs, rt);
        const uint32_t n = get(rs), d = get(rt);
        if (d == 0) {
            ctx->lo = 0xFFFFFFFFu;
            ctx->hi = n;
        } else {
            ctx->lo = n / d;
            ctx->hi = n % d;
        }
        muldiv_set(37);
        next();
    }
    // The latency query does not flush: the host sees the count so far in the counter.
    template <class F, class V>
    PSX_INLINE uint32_t latency(F query, V operand) {
        keep_count();
        const uint32_t cycles = query(operand);
        resume_count();
        return cycles;
    }
    PSX_INLINE void muldiv_set(uint32_t cycles) {
        hand_over();
        psx_muldiv_set(ctx, cycles);
    }
    PSX_INLINE void muldiv_stall() {
        hand_over();
        psx_muldiv_stall(ctx);
    }
    PSX_INLINE void mfhi(Reg rd) { ins(rd); set(rd, ctx->hi); muldiv_stall(); next(); }
    PSX_INLINE void mflo(Reg rd) { ins(rd); set(rd, ctx->lo); muldiv_stall(); next(); }
    PSX_INLINE void mthi(Reg rs) { ins(rs); ctx->hi = get(rs); next(); }
    PSX_INLINE void mtlo(Reg rs) { ins(rs); ctx->lo = get(rs); next(); }

    // ---- system call, breakpoint, coprocessor 0 ----
    PSX_INLINE void syscall() { ins(); hand_over(); psx_syscall(ctx, 0); next(); }
    // break: translated code raises no guest exception; the instruction only costs its
    // step (compilers put it behind their division checks, which never let it run).
    PSX_INLINE void brk() { ins(); next(); }
    PSX_INLINE void cop0_check() {
        if (blk_flag != 1) translation_fault("status-register instruction in a block without the flag", pc, blk);
    }
    PSX_INLINE void mfc0_status(Reg rt) {
        cop0_check();
        ins();
        set(rt, ctx->cop0[PSX_COP0_STATUS]);
        settle();
        ctx->pend_load_slack = 0;
        ctx->pend_load_reg = rt;
        load_fields_changed();
        next();
    }
    PSX_INLINE void mtc0_status(Reg rt) {
        cop0_check();
        ins();
        ctx->cop0[PSX_COP0_STATUS] = get(rt);
        next();
    }
    // Return from exception: the interrupt-enable/mode pairs pop; the host is told.
    PSX_INLINE void rfe() {
        cop0_check();
        ins();
        uint32_t& sr = ctx->cop0[PSX_COP0_STATUS];
        sr = (sr & ~0xFu) | ((sr >> 2) & 0xFu);
        hand_over();
        psx_rfe_mark_escape();
        next();
    }

    // ---- GTE (coprocessor 2) ----
    PSX_INLINE void cop2(uint32_t command) { ins(); hand_over(); gte_execute(ctx, command & 0x1FFFFFFu); next(); }
    PSX_INLINE void gte_stall() {
        hand_over();
        psx_gte_stall(ctx);
    }
    PSX_INLINE void gte_read(Reg rt) {
        hand_over();
        psx_gte_read(ctx, rt);
    }
    PSX_INLINE void gte_put_data(uint32_t reg, uint32_t v) {
        if (gte_data_write_direct(reg)) ctx->gte_data[reg & 31] = v;
        else {
            hand_over();
            gte_write_data(ctx, reg, v);
        }
    }
    PSX_INLINE uint32_t gte_get_data(uint32_t reg) {
        if (gte_data_read_direct(reg)) return ctx->gte_data[reg & 31];
        hand_over();
        return gte_read_data(ctx, reg);
    }
    PSX_INLINE void mtc2(Reg rt, uint32_t rd) { ins(); gte_stall(); gte_put_data(rd, get(rt)); next(); }
    PSX_INLINE void ctc2(Reg rt, uint32_t rd) {
        ins();
        gte_stall();
        if (gte_ctrl_write_direct(rd)) ctx->gte_ctrl[rd & 31] = get(rt);
        else {
            hand_over();
            gte_write_ctrl(ctx, rd, get(rt));
        }
        next();
    }
    PSX_INLINE void mfc2(Reg rt, uint32_t rd) { ins(); gte_read(rt); set(rt, gte_get_data(rd)); next(); }
    PSX_INLINE void cfc2(Reg rt, uint32_t rd) {
        ins();
        gte_read(rt);
        if (gte_ctrl_read_direct(rd)) {
            set(rt, ctx->gte_ctrl[rd & 31]);
        } else {
            hand_over();
            set(rt, gte_read_ctrl(ctx, rd));
        }
        next();
    }
    PSX_INLINE void lwc2(uint32_t rt, int16_t off, Reg base) {
        ins();
        gte_stall();
        hand_over();
        const uint32_t v = psx_cyc_lwc2_read(ctx, addr(base, off));
        gte_put_data(rt, v);
        next();
    }
    PSX_INLINE void swc2(uint32_t rt, int16_t off, Reg base) {
        ins();
        gte_stall();
        const uint32_t v = gte_get_data(rt);
        const uint32_t a = addr(base, off);
        g_debug_last_store_pc = pc;
        hand_over();
        psx_flush_cycles();
        ctx->write32(a, v);
        keep_count();
        gte_precision_store_word(a, rt);
        resume_count();
        next();
    }

    // ---- control-transfer instructions (the macros below complete them) ----
    PSX_INLINE bool beq(Reg rs, Reg rt) { ins(rs, rt); const bool c = get(rs) == get(rt); next(); return c; }
    PSX_INLINE bool bne(Reg rs, Reg rt) { ins(rs, rt); const bool c = get(rs) != get(rt); next(); return c; }
    PSX_INLINE bool blez(Reg rs) { ins(rs); const bool c = sget(rs) <= 0; next(); return c; }
    PSX_INLINE bool bgtz(Reg rs) { ins(rs); const bool c = sget(rs) > 0; next(); return c; }
    PSX_INLINE bool bltz(Reg rs) { ins(rs); const bool c = sget(rs) < 0; next(); return c; }
    PSX_INLINE bool bgez(Reg rs) { ins(rs); const bool c = sget(rs) >= 0; next(); return c; }
    // The linking forms set ra whether or not the branch is taken.
    PSX_INLINE bool bltzal(Reg rs) {
        ins(rs, ra);
        const bool c = sget(rs) < 0;
        set(ra, pc + 8);
        next();
        return c;
    }
    PSX_INLINE bool bgezal(Reg rs) {
        ins(rs, ra);
        const bool c = sget(rs) >= 0;
        set(ra, pc + 8);
        next();
        return c;
    }
    PSX_INLINE void j() { ins(); next(); }
    PSX_INLINE void jal() { ins(ra); set(ra, pc + 8); next(); }
    PSX_INLINE uint32_t jr(Reg rs) { ins(rs); const uint32_t t = get(rs); next(); return t; }
    PSX_INLINE uint32_t jalr(Reg rd, Reg rs) {
        ins(rd, rs);
        const uint32_t t = get(rs);
        set(rd, pc + 8);
        next();
        return t;
    }
};

using RunFn = void (*)(psx_cpu_ctx*, uint32_t entry_pc, uint32_t expected_pc);

// The unit that shared code (PSX_CODE) is exported as, for its flow records: set by its
// PSX_ROUTINE_USING.
template <RunFn Run>
constexpr uint32_t unit_of = 0;

// A routine's run function, run by the host's call or inside a running routine
// (s_psx_running).
PSX_INLINE void run_routine(RunFn run, psx_cpu_ctx* ctx, uint32_t pc, uint32_t expected) {
    if (__builtin_expect(s_psx_running != 0, 0)) {
        psx_run_inside(run, ctx, pc, expected);
        return;
    }
    s_psx_running = 1;
    run(ctx, pc, expected);
    s_psx_running = 0;
}

// Plain routine func_X: pc 0 or X runs from X after the trace hook; another owned pc
// resumes that block (the run function's dispatch refuses pcs it does not own).
PSX_INLINE void enter_plain(psx_cpu_ctx* ctx, uint32_t x, RunFn run) {
    uint32_t p = ctx->pc;
    ctx->pc = 0;
    if (p == 0 || p == x) {
        debug_server_log_call_entry(x);
        p = x;
    }
    run_routine(run, ctx, p, x);
}

// Whether the body of `unit` resumes at pc: pc is one of the blocks its extra entries reach
// in the unit's recorded control flow (psx_flow.h), derived from the module's own records
// at the first call for the unit; only a body entered with a pc of its unit's goes here.
bool body_reaches(uint32_t unit, uint32_t pc);

// The pcs at which the body of unit X resumes. Unless PSX_BODY_ACCEPTS lists them, the
// blocks that its extra entries reach.
template <uint32_t X>
struct body_set {
    static constexpr bool listed = false;
    static bool accepts(uint32_t pc) { return body_reaches(X, pc); }
    template <size_t N>
    static constexpr bool accepts_all(const uint32_t (&)[N]) { return true; }
};

// The base of a listed body set: Set::accepts(pc) tells whether the body resumes at pc.
template <class Set>
struct listed_body_set {
    static constexpr bool listed = true;
    template <size_t N>
    static constexpr bool accepts_all(const uint32_t (&pcs)[N]) {
        for (uint32_t pc : pcs) {
            if (!Set::accepts(pc)) return false;
        }
        return true;
    }
};

// A body that resumes from the routine's first return point `First` on: the blocks before
// it run only from the plain entry. Any later pc that is no block start of the routine is
// refused by the body's own dispatch.
template <uint32_t First>
struct body_from : listed_body_set<body_from<First>> {
    static constexpr bool accepts(uint32_t pc) { return pc >= First; }
};

// Alias body: a non-zero pc resumes an owned block of the body's set (never X); with pc 0
// only the extra entries are accepted. Refusals name the lowest extra entry e0.
PSX_INLINE void enter_body(psx_cpu_ctx* ctx, uint32_t entry, uint32_t x, uint32_t e0, bool (*is_extra)(uint32_t),
                           bool (*accepts)(uint32_t), RunFn run) {
    const uint32_t q = ctx->pc;
    if (q != 0) {
        if (q == x || (!is_extra(q) && !accepts(q))) {
            psx_native_bad_entry(ctx, e0, q);
            return;
        }
        ctx->pc = 0;
        run_routine(run, ctx, q, e0);
        return;
    }
    if (!is_extra(entry)) {
        ctx->pc = entry;
        psx_native_bad_entry(ctx, e0, entry);
        return;
    }
    run_routine(run, ctx, entry, e0);
}

// Whether the case `target` of a resolved jump table in unit X runs natively: always in the
// plain routine (entered expecting X), in the body only where the body owns the case.
template <uint32_t X>
PSX_INLINE bool table_case_runs(uint32_t expected, uint32_t target) {
    return expected == X || body_set<X>::accepts(target);
}

template <size_t N>
constexpr uint32_t lowest(const uint32_t (&v)[N]) {
    uint32_t m = v[0];
    for (size_t i = 1; i < N; ++i) m = v[i] < m ? v[i] : m;
    return m;
}

}  // namespace psx

// ---- unit declaration ------------------------------------------------------------------

#define PSX_HEXU(Y) 0x##Y##u,
#define PSX_CASE_HEX(Y) case 0x##Y##u:
// The body of a test "is pc one of these addresses (hex digits)?".
#define PSX_PC_IN(pc, ...)                                  \
    switch (pc) {                                           \
        PSX_FOR_EACH(PSX_CASE_HEX, __VA_ARGS__) return true; \
    default:                                                \
        return false;                                       \
    }
#define PSX_WRAPPER(X, Y)                                              \
    extern "C" PSX_EXPORT void func_##Y(psx_cpu_ctx* ctx) {            \
        debug_server_log_call_entry(0x##Y##u);                         \
        psx_alias_body_##X(ctx, 0x##Y##u);                             \
    }

// The body and wrappers of a unit with extra entries.
#define PSX_FLOW_ENTRY(Y) PSX_FLOW(psx::flow_entry, 0x##Y##u, 0)
#define PSX_ALIAS_ENTRIES(X, run, ...)                                                      \
    static bool psx_is_extra_##X(uint32_t e) { PSX_PC_IN(e, __VA_ARGS__) }                  \
    extern "C" PSX_HIDDEN void psx_alias_body_##X(psx_cpu_ctx* ctx, uint32_t entry);        \
    void psx_alias_body_##X(psx_cpu_ctx* ctx, uint32_t entry) {                             \
        static constexpr uint32_t psx_unit_ = 0x##X##u;                                     \
        PSX_FOR_EACH(PSX_FLOW_ENTRY, __VA_ARGS__)                                            \
        static constexpr uint32_t extras[] = {PSX_FOR_EACH(PSX_HEXU, __VA_ARGS__)};          \
        static_assert(psx::body_set<0x##X##u>::accepts_all(extras),                          \
                      "the body's listed pcs leave out an extra entry");                     \
        psx::enter_body(ctx, entry, 0x##X##u, psx::lowest(extras), psx_is_extra_##X,         \
                        psx::body_set<0x##X##u>::accepts, run);                              \
    }                                                                                       \
    PSX_FOR_EACH_WITH(PSX_WRAPPER, X, __VA_ARGS__)

// Exports of unit X whose code is the run function `run`. psx_plain_X is a hidden alias
// of func_X: native chaining calls it, so that it always reaches this module's routine
// even when another loaded module exports a func_X of its own.
#define PSX_ENTRIES(X, run, ...)                                                    \
    extern "C" PSX_EXPORT void func_##X(psx_cpu_ctx* ctx) { psx::enter_plain(ctx, 0x##X##u, run); } \
    extern "C" PSX_HIDDEN void psx_plain_##X(psx_cpu_ctx* ctx) __attribute__((alias("func_" #X))); \
    __VA_OPT__(PSX_ALIAS_ENTRIES(X, run, __VA_ARGS__))

// Opening of a run function's code: the dispatch over the owned block starts. A pc that
// no block owns is refused on entry; inside the unit it is a jump out of the unit.
#define PSX_BODY_BEGIN                                                   \
    psx::Cpu r{psx_ctx_};                                                \
    bool psx_entering_ = true;                                           \
    if (false) goto psx_dispatch_;                                       \
    psx_dispatch_:                                                       \
    switch (psx_p_) {                                                    \
    default:                                                             \
        psx_ctx_->pc = psx_p_;                                           \
        if (psx_entering_) psx_native_bad_entry(psx_ctx_, psx_expect_, psx_p_); \
        return;

#define PSX_RUN_PARAMS psx_cpu_ctx* psx_ctx_, uint32_t psx_p_, uint32_t psx_expect_

// One record of the unit's control flow (psx_flow.h), in the unit's run function after
// `psx_unit_`: constant data in its own section, named and ordered by one __COUNTER__.
#define PSX_FLOW_AT(n, kind, address, count)                                                   \
    [[gnu::used, gnu::section("psx_flow")]] static constexpr psx::FlowRecord psx_flow_##n{      \
        psx_unit_, n, static_cast<uint32_t>(address), psx::flow_word((kind), (count))};
#define PSX_FLOW_N(n, kind, address, count) PSX_FLOW_AT(n, kind, address, count)
#define PSX_FLOW(kind, address, count) PSX_FLOW_N(__COUNTER__, kind, address, count)

// Run functions written out with PSX_RUN_PARAMS for a unit whose plain routine and body
// are functions of their own (PSX_ENTRIES(X, plain) with PSX_ALIAS_ENTRIES(X, body, ...)):
// the body's opens with PSX_BODY_RUN(X), the plain routine's with PSX_PLAIN_RUN(X): the body
// resumes at every block of its own run function, which holds only the body's code.
#define PSX_BODY_RUN(X)                                           \
    static constexpr uint32_t psx_unit_ = 0x##X##u;               \
    PSX_FLOW(psx::flow_whole, 0, 0)                               \
    PSX_BODY_BEGIN
#define PSX_PLAIN_RUN(X)                                          \
    static constexpr uint32_t psx_unit_ = psx::plain_flow(0x##X##u); \
    PSX_BODY_BEGIN

// PSX_ROUTINE(X, extra entries...) <blocks> PSX_END
#define PSX_ROUTINE(X, ...)                                       \
    static void psx_run_##X(PSX_RUN_PARAMS);                      \
    PSX_ENTRIES(X, psx_run_##X __VA_OPT__(, ) __VA_ARGS__)        \
    static void psx_run_##X(PSX_RUN_PARAMS) {                     \
        static constexpr uint32_t psx_unit_ = 0x##X##u;           \
        PSX_BODY_BEGIN

// Shared guest code: PSX_CODE(name) <blocks> PSX_END defines template<class A> name,
// whose blocks may use A's constants; PSX_ROUTINE_USING(X, name<Layout>, extras...)
// exports it in a module.
#define PSX_CODE(name)                                            \
    template <class A>                                            \
    void name(PSX_RUN_PARAMS) {                                   \
        static constexpr uint32_t psx_unit_ = psx::unit_of<&name<A>>; \
        PSX_BODY_BEGIN

#define PSX_ROUTINE_USING(X, run, ...)                            \
    template <>                                                   \
    constexpr uint32_t psx::unit_of<&run> = 0x##X##u;             \
    PSX_ENTRIES(X, run __VA_OPT__(, ) __VA_ARGS__)

#define PSX_END \
    }           \
    }

// PSX_BODY_ACCEPTS(X, pcs...) before the unit X: its body resumes only at these pcs (its
// extra entries and the block starts reachable from them, in hex digits); any other pc
// that the plain routine owns is a bad entry for the body. Without it the body resumes at
// the blocks that the unit's recorded control flow reaches from its extra entries.
#define PSX_BODY_ACCEPTS(X, ...)                                                            \
    template <>                                                                             \
    struct psx::body_set<0x##X##u> : psx::listed_body_set<psx::body_set<0x##X##u>> {        \
        static constexpr bool accepts(uint32_t pc) { PSX_PC_IN(pc, __VA_ARGS__) }           \
    };

// PSX_BODY_FROM(X, first) before the unit X: its body resumes only at pcs from `first` (its
// first extra entry, a full address) on.
#define PSX_BODY_FROM(X, first) \
    template <>                 \
    struct psx::body_set<0x##X##u> : psx::body_from<(first)> {};

// Declares routine N of the same module, for FALLTHROUGH(N).
#define PSX_DECLARE(N)                                    \
    extern "C" PSX_EXPORT void func_##N(psx_cpu_ctx* ctx); \
    extern "C" PSX_HIDDEN void psx_plain_##N(psx_cpu_ctx* ctx);

// ---- blocks -------------------------------------------------------------------------------

#define BLOCK_F(addr, count, flag)                               \
    PSX_FLOW(psx::flow_block, addr, count)                       \
    r.arrive(addr);                                              \
    [[fallthrough]];                                             \
    case (addr):                                                 \
        if (!r.begin((addr), (count), (flag))) return;

#define BLOCK(addr, count) BLOCK_F(addr, count, 0)
// A block holding a status-register instruction (mfc0/mtc0 of register 12, rfe).
#define BLOCK_COP0(addr, count) BLOCK_F(addr, count, 1)

// ---- control transfers ----------------------------------------------------------------------

#define PSX_GOTO(target)                 \
    do {                                 \
        psx_p_ = (target);               \
        psx_entering_ = false;           \
        goto psx_dispatch_;              \
    } while (0)

// Native code (a check the guest code lacks) that continues at another block of the unit
// in the middle of a block: the steps so far are written first, as where a block runs on
// into the next, since every block starts with them written. GOTO_BLOCK is taken or not (it
// stands under a native test); GOTO_BLOCK_ALWAYS is always taken and ends its block: the
// guest code after it in the block never runs.
#define PSX_GOTO_BLOCK_K(kind, target)   \
    do {                                 \
        PSX_FLOW(kind, target, 0)        \
        r.settle();                      \
        PSX_GOTO(target);                \
    } while (0)
#define GOTO_BLOCK(target) PSX_GOTO_BLOCK_K(psx::flow_goto, target)
#define GOTO_BLOCK_ALWAYS(target) PSX_GOTO_BLOCK_K(psx::flow_goto_always, target)

// `kind`: flow_branch, or flow_jump for a branch that is always taken (beq r, r).
#define PSX_BRANCH_K(kind, cond, target, delay)                                 \
    do {                                                                        \
        PSX_FLOW(kind, target, 0)                                               \
        const bool psx_taken_ = (cond);                                         \
        delay;                                                                  \
        r.leave_block();                                                        \
        if (psx_taken_) {                                                       \
            r.reach(static_cast<uint32_t>(target));                             \
            PSX_GOTO(static_cast<uint32_t>(target));                            \
        }                                                                       \
        r.reach(r.pc);                                                          \
    } while (0)

#define PSX_BRANCH(cond, target, delay) PSX_BRANCH_K(psx::flow_branch, cond, target, delay)
#define BEQ(rs, rt, target, delay) \
    PSX_BRANCH_K((rs) == (rt) ? psx::flow_jump : psx::flow_branch, r.beq(rs, rt), target, delay)
#define BNE(rs, rt, target, delay) PSX_BRANCH(r.bne(rs, rt), target, delay)
#define BLEZ(rs, target, delay) PSX_BRANCH(r.blez(rs), target, delay)
#define BGTZ(rs, target, delay) PSX_BRANCH(r.bgtz(rs), target, delay)
#define BLTZ(rs, target, delay) PSX_BRANCH(r.bltz(rs), target, delay)
#define BGEZ(rs, target, delay) PSX_BRANCH(r.bgez(rs), target, delay)
#define BLTZAL(rs, target, delay) PSX_BRANCH(r.bltzal(rs), target, delay)
#define BGEZAL(rs, target, delay) PSX_BRANCH(r.bgezal(rs), target, delay)

#define J(target, delay)                 \
    do {                                 \
        PSX_FLOW(psx::flow_jump, target, 0) \
        r.j();                           \
        delay;                           \
        r.transfer(target);              \
        PSX_GOTO(target);                \
    } while (0)

// A guest j that native code (a check the guest code lacks) carries out in place of the
// block's own transfer when `cond` holds: a way out of the block that may not be taken, so
// the block's own transfer still follows it.
#define J_IF(cond, target, delay)            \
    do {                                     \
        PSX_FLOW(psx::flow_branch, target, 0) \
        if (cond) {                          \
            r.j();                           \
            delay;                           \
            r.transfer(target);              \
            PSX_GOTO(target);                \
        }                                    \
    } while (0)

#define JAL(target, delay)               \
    do {                                 \
        PSX_FLOW(psx::flow_exit, target, 0) \
        r.jal();                         \
        delay;                           \
        r.transfer(target);              \
        r.exit_to(target);               \
        return;                          \
    } while (0)

#define JR(rs, delay)                                \
    do {                                             \
        PSX_FLOW(psx::flow_exit, 0, 0)               \
        const uint32_t psx_target_ = r.jr(rs);       \
        delay;                                       \
        r.transfer(psx_target_);                     \
        r.exit_to(psx_target_);                      \
        return;                                      \
    } while (0)

#define JALR(rd, rs, delay)                          \
    do {                                             \
        PSX_FLOW(psx::flow_exit, 0, 0)               \
        const uint32_t psx_target_ = r.jalr(rd, rs); \
        delay;                                       \
        r.transfer(psx_target_);                     \
        r.exit_to(psx_target_);                      \
        return;                                      \
    } while (0)

#define PSX_CASE_TARGET(T) case (T):
#define PSX_FLOW_CASE(T) PSX_FLOW(psx::flow_case, T, 0)
#define PSX_COUNT_ONE(T) +1
// A jr through a guest jump table whose targets (distinct, inside the unit) are known. The
// plain routine goes on natively at every case; the body only at a case that is one of its
// own blocks, and leaves to the host at any other (the host resumes the plain routine there).
#define JR_TABLE(rs, delay, ...)                                \
    do {                                                        \
        PSX_FLOW(psx::flow_table, 0, 0 PSX_FOR_EACH(PSX_COUNT_ONE, __VA_ARGS__)) \
        PSX_FOR_EACH(PSX_FLOW_CASE, __VA_ARGS__)                \
        const uint32_t psx_target_ = r.jr(rs);                  \
        delay;                                                  \
        r.transfer(psx_target_);                                \
        switch (psx_target_) {                                  \
            PSX_FOR_EACH(PSX_CASE_TARGET, __VA_ARGS__)          \
            if (psx::table_case_runs<(psx_unit_ & ~3u)>(psx_expect_, psx_target_)) \
                PSX_GOTO(psx_target_);                          \
            break;                                              \
        default:                                                \
            break;                                              \
        }                                                       \
        r.exit_to(psx_target_);                                 \
        return;                                                 \
    } while (0)

// A signed division as the compiler emits it with its trap checks, starting at guest
// address d: the branch at d (div in its delay slot) skips the divide-by-zero break at
// d+8, the pair at d+12 and d+24 skips the overflow break at d+32; the caller continues
// at d+36 (usually with mflo). Ten instructions in five blocks.
#define DIV_CHECKED(d, rs, rt)                        \
    BNE(rt, zero, (d) + 12, r.div(rs, rt));           \
  BLOCK((d) + 8, 1)                                   \
    r.brk();                                          \
  BLOCK((d) + 12, 3)                                  \
    r.li(psx::at, -1);                                \
    BNE(rt, psx::at, (d) + 36, r.lui(psx::at, 0x8000)); \
  BLOCK((d) + 24, 2)                                  \
    BNE(rs, psx::at, (d) + 36, r.nop());              \
  BLOCK((d) + 32, 1)                                  \
    r.brk();

// jr, then the register-restore notification once the pc is set.
#define JR_RESTORE_ESCAPE(rs, delay)                 \
    do {                                             \
        PSX_FLOW(psx::flow_exit, 0, 0)               \
        const uint32_t psx_target_ = r.jr(rs);       \
        delay;                                       \
        r.transfer(psx_target_);                     \
        r.exit_to(psx_target_);                      \
        psx_restore_state_escape();                  \
        return;                                      \
    } while (0)

// Guest code runs on into the next routine N: no flush, no interrupt check; native
// chaining when the host vouches for the code at N, else an exit to N.
#define FALLTHROUGH(N)                                           \
    do {                                                         \
        PSX_FLOW(psx::flow_exit, 0x##N##u, 0)                    \
        r.end_check();                                           \
        r.keep_count();                                          \
        if (psx_game_text_native_ok(0x##N##u)) {                 \
            psx_plain_##N(r.ctx);                                \
            return;                                              \
        }                                                        \
        r.exit_to(0x##N##u);                                     \
        return;                                                  \
    } while (0)
