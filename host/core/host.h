// The reference host: a test instrument that runs translated routines the way the host
// runtime does. It loads modules, owns guest memory and the CPU context, fills every slot
// of the callback table, runs guest code by guest pc (stand-ins for the resident program,
// the BIOS and untranslated code; module exports; the owning plain routine), keeps guest
// time with vertical blanks, delivers interrupts between module calls (or inside the
// interrupt checks), and records what a test asserts on: guest calls, guest writes, slot
// calls and faults.
//
// One Host is active at a time: the six memory functions of psx_cpu_ctx and most slots
// take no context argument, so they reach the Host through a global pointer. Constructing
// a second Host while one exists aborts the program.
//
// The rules of the host (load credit, cycles per vertical blank, interrupt delivery points,
// memory map) are listed in host/README.md.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bridge/psx_abi.h"
#include "host/core/record.h"

namespace psxhost {

class CallLedger;   // call_ledger.h

// General register numbers, for reg()/set_reg().
namespace reg {
enum : unsigned {
    zero, at, v0, v1, a0, a1, a2, a3,
    t0, t1, t2, t3, t4, t5, t6, t7,
    s0, s1, s2, s3, s4, s5, s6, s7,
    t8, t9, k0, k1, gp, sp, fp, ra,
};
}  // namespace reg

// ---- memory map ----
constexpr uint32_t kRamSize = 2u << 20;           // seen at 0x00000000, 0x80000000, 0xA0000000
constexpr uint32_t kScratchBase = 0x1F800000;
constexpr uint32_t kScratchSize = 0x400;
constexpr uint32_t kIoBase = 0x1F801000;
constexpr uint32_t kIoEnd = 0x1F803000;           // exclusive

// ---- fixed addresses of the host ----
constexpr uint32_t kReturnSentinel = 0xFFFF0000;     // ra of call(): the run ends when the pc gets here
constexpr uint32_t kSavedRegisterSeed = 0x5EED0000;  // s0 of a new host; s1-s7 and fp follow it (host.cpp)
constexpr uint32_t kInterruptSentinel = 0xFFFF0010;  // ra of an interrupt routine
constexpr uint32_t kDefaultStackTop = 0x801FFF00;    // sp of call()
constexpr uint32_t kInterruptStackTop = 0x8000F000;  // sp of interrupt routines (kernel RAM)
constexpr uint32_t kHookPassOn = 0xFFFF0020;         // ra of the exception hook: normal handling goes on

// ---- hardware the host keeps itself ----
constexpr uint32_t kIrqStatus = 0x1F801070;   // I_STAT: bit 0 vertical blank, bit 7 the serial port
constexpr uint32_t kIrqMask = 0x1F801074;     // I_MASK
constexpr uint32_t kIrqVblank = 0, kIrqPort = 7;
constexpr uint32_t kRc2Count = 0x1F801120;    // root counter 2: count, mode, target (16 bits each)
constexpr uint32_t kRc2Mode = 0x1F801124;
constexpr uint32_t kRc2Target = 0x1F801128;

// ---- guest time ----
constexpr uint64_t kCpuHz = 33868800;
constexpr uint32_t kDefaultCyclesPerVblank = kCpuHz / 60;  // 564480

constexpr uint32_t kNoBiosFunction = 0xFFFFFFFF;

// A guest word as eight upper-case hexadecimal digits, for messages.
std::string hex8(uint32_t v);

// A loaded module.
struct Module {
    std::string path;
    void* handle = nullptr;
    psx_overlay_flush_cycles_fn flush = nullptr;
    uint64_t pair_id = 0;
    std::vector<uint32_t> plain;     // addresses of the plain routines, ascending
    std::vector<uint32_t> wrappers;  // addresses of the entry wrappers, ascending
    psx_overlay_init_fn init = nullptr;
    psx_host_callbacks applied{};     // the table the module was last handed
    const uint32_t* store_pc = nullptr;  // the module's word holding the guest pc of its last store
                                         // (from its ELF symbol table; null when it has none)
};

// One guest call: made by a module routine (it left with ra changed to a return address),
// made into a stand-in, or an interrupt routine entered by the host.
struct CallRecord {
    uint64_t seq = 0;          // position among all recorded events (calls, writes, syscalls)
    uint32_t pc = 0;           // callee
    uint32_t a[4] = {};        // a0-a3 at the call
    uint32_t stack[4] = {};    // sp+16 .. sp+28 at the call (fifth to eighth argument)
    uint32_t ra = 0;
    uint32_t sp = 0;
    uint32_t v0 = 0;           // set when execution came back to ra with the same sp
    bool returned = false;
    uint64_t return_seq = 0;   // seq at the return
    bool interrupt = false;    // an interrupt routine the host entered
    uint32_t bios_function = kNoBiosFunction;  // t1 for a BIOS table call (pc 0xA0, 0xB0, 0xC0)
    uint32_t thread = 0;       // current thread context (0 when the thread model is off)
    uint32_t s[8] = {};        // s0-s7 at the call: what the callee owes its caller back at the return
    uint32_t gp = 0;           // gp and fp at the call, owed back the same way
    uint32_t fp = 0;

    // Argument i: a0-a3, then the stack words.
    uint32_t arg(unsigned i) const { return i < 4 ? a[i] : (i < 8 ? stack[i - 4] : 0); }
};

// One guest write through the context's memory functions.
struct WriteRecord {
    uint64_t seq = 0;
    uint32_t addr = 0;         // as the guest computed it
    uint32_t norm = 0;         // main RAM normalised to 0x80000000 + physical; others as given
    uint8_t width = 0;         // 1, 2 or 4
    uint32_t value = 0;
};

// One call of a slot of the callback table (when slot logging is on).
struct SlotCall {
    const char* name = "";     // the slot's field name in psx_host_callbacks
    uint8_t n = 0;
    uint64_t args[4] = {};     // the arguments after ctx
    std::string text() const;  // name(arg,arg): every argument in upper-case hex without prefix
};

// A guest halfword or word store to an address that is not a multiple of its width: the
// console's processor refuses it with an address-error exception, so the store is not
// carried out and the program ends there.
struct AddressError {
    uint32_t addr = 0;         // as the guest computed it
    uint8_t width = 0;         // 2 or 4
    uint32_t value = 0;
    uint32_t pc = 0;           // guest pc of the store (0: the module does not name it)
    uint32_t routine = 0;      // pc the running routine was dispatched at
};

struct BadEntry {
    uint32_t expected = 0;
    uint32_t received = 0;
};

struct SyscallRecord {
    uint64_t seq = 0;
    uint32_t a0 = 0;
};

struct Escape {
    const char* kind = "";     // "restore_state_escape" or "rfe_mark_escape"
    uint32_t pc = 0;           // psx_cpu_ctx.pc when it was called
};

struct Counters {
    uint64_t icache_fetches = 0;
    uint64_t muldiv_sets = 0;
    uint64_t muldiv_stalls = 0;
    uint64_t gte_stalls = 0;
    uint64_t gte_reads = 0;
    uint64_t gte_commands = 0;
    uint64_t slices = 0;       // slice_block calls
    uint64_t dispatches = 0;   // module calls and stand-in runs
    // Targets of the data slots 9-11.
    uint32_t call_bail = 0;
    uint64_t bail_first = 0;
    uint64_t bail_resolved = 0;
};

enum class Outcome {
    Returned,        // the pc reached the return sentinel
    FramesElapsed,   // run_frames: the vertical blanks asked for have passed
    Stopped,         // a fault stopped the run (see stop_reason())
};

class Host {
public:
    using StandIn = std::function<void(Host&)>;
    using IoRead = std::function<uint32_t(uint32_t addr, unsigned width)>;
    using IoWrite = std::function<void(uint32_t addr, unsigned width, uint32_t value)>;

    Host();
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // ---- modules ----
    // Loads a module side by side with those loaded before: dlopen, the ABI check (22), the
    // export probe (plain routine or wrapper) and overlay_init with the host's table. Throws
    // std::runtime_error with the reason when any of it fails. Where two modules export the
    // same pc, the one loaded first is called.
    const Module& load(const std::string& path);
    const std::vector<std::unique_ptr<Module>>& modules() const { return modules_; }
    // The loaded export func_<pc>, or null.
    psx_func_fn export_at(uint32_t pc);
    // The plain routine that owns pc: the greatest plain routine address <= pc over the
    // loaded modules whose routine covers pc (accepts it as a block start); when none does,
    // the greatest plain routine address <= pc; 0 when there is none. Where two modules
    // hold a routine at the same start, either runs the pc.
    uint32_t owner_of(uint32_t pc) const;
    // The loaded module whose plain routine owns pc (as owner_of), or null.
    const Module* module_owning(uint32_t pc) const;
    // The callback table handed to the modules. A test may change slots (for example set
    // one to null) and then hand the changed table to every module with apply_callbacks().
    psx_host_callbacks& callbacks() { return table_; }
    void apply_callbacks();
    // The table as the host builds it.
    static psx_host_callbacks default_callbacks();

    // ---- guest memory, test side (checked like guest accesses, not logged as writes) ----
    uint32_t read32(uint32_t addr);
    uint32_t read16(uint32_t addr);
    uint32_t read8(uint32_t addr);
    void write32(uint32_t addr, uint32_t value);
    void write16(uint32_t addr, uint32_t value);
    void write8(uint32_t addr, uint32_t value);
    void write_bytes(uint32_t addr, const void* data, size_t n);
    // The n bytes from addr, as a Recorded list named for addr ("bytes at 8001xxxx"), so that a
    // test indexing past what it read fails its case naming the read.
    Recorded<uint8_t> read_bytes(uint32_t addr, size_t n);
    void fill(uint32_t addr, size_t n, uint8_t value);
    void write_string(uint32_t addr, std::string_view s);  // with its terminating zero
    std::string read_string(uint32_t addr, size_t max = 4096);

    // ---- I/O range (0x1F801000-0x1F802FFF) ----
    // Default device: writes are kept per address (and logged with the guest writes); a read
    // returns the next value scripted for its address, else the last value written there
    // (0 before any write).
    void script_io(uint32_t addr, std::vector<uint32_t> values);
    uint32_t io_value(uint32_t addr) const;
    // A device stand-in over [addr, addr + size): its functions replace the default device.
    void io_device(uint32_t addr, uint32_t size, IoRead read, IoWrite write);

    // ---- faults: what must fail the test ----
    // Out-of-range accesses, unexpected bad entries, stopped runs, unknown system calls.
    const Recorded<std::string>& faults() const { return faults_; }
    Recorded<std::string> take_faults();
    void on_fault(std::function<void(const std::string&)> cb) { fault_cb_ = std::move(cb); }
    void fault(std::string message);

    // ---- registers ----
    psx_cpu_ctx& cpu() { return ctx_; }
    uint32_t reg(unsigned r) const { return ctx_.gpr[r & 31]; }
    void set_reg(unsigned r, uint32_t v) { if ((r & 31) != 0) ctx_.gpr[r & 31] = v; }
    uint32_t pc() const { return pc_; }          // where guest execution continues
    void set_pc(uint32_t pc) { pc_ = pc; }
    void set_stack_top(uint32_t sp) { stack_top_ = sp; }

    // ---- stand-ins: host code in place of guest code at a pc ----
    // A stand-in reads its arguments (arg()), does its effect, sets v0 (ret()) and by
    // default execution continues at ra; it may continue elsewhere (jump()) or change any
    // register itself. It beats a module export at the same pc.
    void stand_in(uint32_t pc, StandIn fn, std::string name = {});
    void stand_in_value(uint32_t pc, uint32_t v0, std::string name = {});
    // Returns the values in order, then the last one again.
    void stand_in_values(uint32_t pc, std::vector<uint32_t> v0s, std::string name = {});
    // Guest code at pc that the test does not run (a table word of no case): arriving there
    // ends the test's run (end_run). Returns how often it has been reached.
    std::shared_ptr<const unsigned> ends_run_at(uint32_t pc, std::string name = "elsewhere");
    void remove_stand_in(uint32_t pc);
    bool has_stand_in(uint32_t pc) const { return stand_ins_.count(pc) != 0; }
    // BIOS function `function` of table 0xA0, 0xB0 or 0xC0 (guest jumps there with t1 = function).
    void bios_stand_in(uint32_t table, uint32_t function, StandIn fn, std::string name = {});
    // Inside a stand-in:
    uint32_t arg(unsigned i);                    // a0-a3, then sp+16, sp+20, ...
    void ret(uint32_t v0) { ctx_.gpr[reg::v0] = v0; }
    void jump(uint32_t pc) { pc_ = pc; }         // continue at pc instead of ra
    // The test's own run ends here, as if the pc had reached the return sentinel, for guest
    // code the test does not run (a routine's jump to an address of no case): nothing returns,
    // so no frame is unwound and nothing is owed; the calls open in the run are dropped.
    void end_run();
    // Name of the code at pc for messages: the stand-in's name, else func_XXXXXXXX.
    std::string name_of(uint32_t pc) const;

    // ---- running guest code ----
    // Runs guest code from pc with a0.. = args (fifth and later at sp+16 onward), sp at the
    // host's stack top and ra = kReturnSentinel, until the pc reaches the sentinel; returns
    // v0. A stopped run records a fault and returns v0 as it stands.
    uint32_t call(uint32_t pc, std::vector<uint32_t> args = {});
    // The same in steps: start() sets up the call; run() runs to its end; run_frames(n) runs
    // until n vertical blanks have passed (and the interrupt routine of the last one has
    // returned), then returns control at the top level with all state inspectable.
    // None of them may be used from inside a stand-in (a fault).
    void start(uint32_t pc, std::vector<uint32_t> args = {});
    Outcome run();
    Outcome run_frames(uint64_t n);
    bool finished() const { return finished_; }
    bool stopped() const { return stopped_; }
    const std::string& stop_reason() const { return stop_reason_; }
    // Dispatches per run before it is stopped as a runaway (default 2 million).
    void set_step_limit(uint64_t n) { step_limit_ = n; }
    // Bytes of entries each record holds at most (default kDefaultRecordBudget, 256 MiB): the
    // host's own (calls, writes, slot log, trace entries, bad entries, system calls, escapes,
    // precision stores, address errors) and those of the devices and services installed on it
    // (record.h). One entry more is dropped and stops the run as a runaway naming the record;
    // the running routine stops at its next block start. Outside a run it is a fault.
    void set_record_budget(size_t bytes) { detail::record_budget = bytes; }
    size_t record_budget() const { return detail::record_budget; }
    // Faults kept at most: the one after them stops the run as a runaway, and later ones are
    // dropped (a fault in a loop of guest code otherwise fills memory with its messages).
    static constexpr size_t kFaultLimit = 10000;
    // Guest calls open at once at most: a call that has not returned keeps its caller's return
    // address in a frame of 8 bytes or more on a stack in main RAM (the stack pointer stays
    // 8-byte aligned), so more than main RAM holds such frames is a runaway of calls that never
    // return (a routine that lost its return address), and stops the run.
    static constexpr size_t kOpenCallLimit = kRamSize / 8;
    size_t open_call_count() const;   // calls made and not returned
    // Saved registers (the rules in call_ledger.h). A guest call returns when execution comes
    // back to its ra with its sp; the callee must then have left s0-s7, gp, fp and sp as they
    // were at the call, else each one changed is a fault naming the callee, the register and
    // both words; a return to the ra with another sp is one too. The test's own call owes the
    // same at the return sentinel when its run began at a routine's plain entry (or a stand-in);
    // a run started at a return point or an extra entry's wrapper is a resume, and owes nothing.
    // Not checked: the registers a routine that leaves through the register-restore exit (slot
    // 8) reloads from its buffer. A routine that by design hands its caller other words in
    // some of them (a program's start code sets the program's gp) is named here with those.
    void changes_saved_registers(uint32_t pc, std::initializer_list<unsigned> regs);

    // ---- guest time and interrupts ----
    uint64_t cycles() const { return cycles_; }
    void add_cycles(uint64_t n) { cycles_ += n; }
    uint64_t vblanks() const { return vblanks_; }     // vertical blanks so far (the frame counter)
    void set_cycles_per_vblank(uint32_t n);          // the next vertical blank comes n cycles from now
    uint32_t cycles_per_vblank() const { return vblank_period_; }
    uint64_t next_vblank_at() const { return next_vblank_; }
    void advance_to_next_vblank();                    // time jumps to the next vertical blank
    // The guest routine run at each vertical blank (0 = none).
    void set_interrupt_routine(uint32_t pc) { irq_routine_ = pc; }
    uint32_t interrupt_routine() const { return irq_routine_; }
    void set_critical(bool on) { critical_ = on; }    // a critical section holds interrupts back
    bool critical() const { return critical_; }
    int interrupt_depth() const { return irq_depth_; }
    // Interrupts delivered inside the interrupt checks (slots 1 and 2), as a host runtime may
    // deliver them, instead of at the run loop after the running routine has stopped at its
    // next block start (off by default). A due interrupt then runs its routines inside the
    // slot call as at the run loop's delivery point, and the slot returns to the interrupted
    // routine with the registers, hi, lo, the context's pc and the load-overlap fields
    // (load_slack, slack_reg, last_load_reg, pend_load_reg, pend_load_slack) as its code had
    // them. With the thread model, kernel exceptions or an exception hook, whose deliveries
    // may resume another context, interrupts still wait for the next block start.
    void deliver_in_checks(bool on) { in_checks_ = on; }
    // Host code run at every vertical blank, before its interrupt routine is delivered.
    void on_vblank(std::function<void()> fn) { vblank_hooks_.push_back(std::move(fn)); }
    // Host code run at every dispatch with the pc about to run (a stand-in, a module export or
    // a resume pc), before it runs; a fall-through the host vouches for runs on unseen.
    void on_dispatch(std::function<void(uint32_t pc)> fn) { dispatch_hooks_.push_back(std::move(fn)); }

    // ---- interrupt controller, chains, device events ----
    // I_STAT and I_MASK: a device raises a bit; a guest write of I_STAT keeps only the bits
    // written as 1 (a 0 acknowledges); I_MASK is a plain register. Every vertical blank
    // raises bit 0. A port interrupt (I_STAT bit 7 with I_MASK bit 7) is delivered at the
    // points where vertical blanks are, before a vertical blank that is due at the same
    // point: through the exception hook when one is set, else by running the priority-1
    // chain.
    uint32_t irq_status() const { return irq_status_; }
    uint32_t irq_mask() const { return irq_mask_; }
    void raise_irq(unsigned bit) { irq_status_ |= 1u << bit; }
    void set_irq_status(uint32_t v) { irq_status_ = v; }
    void set_irq_mask(uint32_t v) { irq_mask_ = v; }
    // Interrupt handler chains: `heads_word` is the guest word holding the base of the
    // 8-byte chain heads (chain p at base + 8p, its first word the first record, 0 = empty;
    // records link through word +0 and name their routine in word +4). At each vertical
    // blank the routines of the priority-2 chain run, in chain order, before the interrupt
    // routine; at each port interrupt those of the priority-1 chain. 0 = no chains.
    void set_interrupt_chains(uint32_t heads_word) { chains_word_ = heads_word; }
    std::vector<uint32_t> chain_routines(unsigned priority);
    // Guest code entered first at a port interrupt, as the console's exception code enters
    // a hook (0 = none): the interrupted registers and pc are saved in the current thread
    // context (the thread model must be on), ra = kHookPassOn. Returning there goes on with
    // the normal handling (the registers restored first); leaving with rfe resumes the
    // interrupted thread at the pc the code jumped to, with the registers as it left them.
    void set_exception_hook(uint32_t pc) { hook_pc_ = pc; }
    uint64_t port_interrupts() const { return port_interrupts_; }   // delivered so far
    // Host code run once guest time reaches `at` (cycles), at the next delivery point, in
    // time order with the vertical blanks.
    void schedule(uint64_t at, std::function<void()> fn);
    // Guest time of the earliest scheduled event (UINT64_MAX: none).
    uint64_t next_event_at() const;
    // A device interrupt (a disc drive reporting a sector, ...): at the first delivery point
    // where interrupts are open, after a pending port interrupt and before a pending vertical
    // blank, `routine` is asked which guest routine to run (0: none, the interrupt is
    // dropped); that routine then runs as an interrupt routine with a0 = `a0`. Interrupts
    // are delivered in the order they were posted, one per delivery point.
    void post_interrupt(std::function<uint32_t()> routine, uint32_t a0);
    size_t pending_interrupts() const { return device_irqs_.size(); }

    // ---- kernel exceptions (host/hardware/kernel.h installs the kernel functions) ----
    // When on, interrupts reach the guest as the console kernel delivers them: at a delivery
    // point where interrupts are open (no critical section, no exception in progress) and
    // I_STAT AND I_MASK is not 0, the interrupted registers, pc and status register (cop0 12,
    // which the host itself never changes: it keeps its value across calls) are saved; the
    // test routine (word +8) of every record of the handler chains, priority 0 first, runs as
    // a guest call, and its handler (word +4) with a0 = the test's v0 when that is not 0; the
    // kernel acknowledges the root-counter sources whose automatic acknowledgement is on
    // (counters 0-2: bits 4-6, counter 3: the vertical blank, bit 0); then the custom exit,
    // when one is set, loads ra, sp, fp, s0-s7 and gp from its buffer, sets v0 = 1 and
    // continues at ra, else the saved context is resumed at once. With a custom exit the
    // exception lasts until the return from exception resumes the saved context, status
    // register included; no other interrupt is delivered until then. The old interrupt
    // routes (interrupt routine, chains of set_interrupt_chains, port and device interrupts)
    // are not used while this is on.
    void use_kernel_exceptions(bool on) { kernel_on_ = on; }
    bool kernel_exceptions() const { return kernel_on_; }
    void kernel_install_handler(unsigned priority, uint32_t rec);   // links rec (word +0) at the head
    void kernel_remove_handler(unsigned priority, uint32_t rec);    // unlinks rec; nothing when absent
    std::vector<uint32_t> kernel_handlers(unsigned priority);       // records in chain order
    void kernel_set_custom_exit(uint32_t buffer) { custom_exit_ = buffer; }
    void kernel_set_default_exit() { custom_exit_ = 0; }
    uint32_t kernel_custom_exit() const { return custom_exit_; }
    void kernel_return_from_exception();     // resumes the saved context (a fault outside an exception)
    void kernel_set_auto_ack(unsigned counter, bool on);
    bool kernel_auto_ack(unsigned counter) const { return counter < 4 && auto_ack_[counter]; }
    bool in_exception() const { return in_exception_; }
    uint64_t exceptions() const { return exceptions_; }   // delivered so far

    // ---- thread contexts (the BIOS thread model; see host/resident/resident.h) ----
    // When on, an interrupted context is saved into, and restored from, the thread context
    // named by the process record (word at 0x108, its word +0) at that moment.
    void use_thread_contexts(bool on) { threads_on_ = on; }
    bool thread_contexts() const { return threads_on_; }
    uint32_t current_thread();                        // 0 when the thread model is off
    void save_context(uint32_t thread_ctx, uint32_t resume_pc);
    void load_context(uint32_t thread_ctx);           // registers and the pc to continue at

    // ---- root counter 2 ----
    // Counts guest cycles (one count per 8 cycles while mode bit 9 is set) from the last
    // write of any of its registers, which starts it again from the count written (0 for
    // mode and target); it wraps at its target (0: at 0x10000). Scripted reads come first.
    uint32_t rc2_count() const;

    // ---- slot policies ----
    // slice_block stops the routine before the block at pc: the next time it is reached
    // (always = false) or every time (the host resumes the block at once after each stop).
    void stop_at_block(uint32_t pc, bool always = false) { block_stops_[pc] = always; }
    void set_native_ok(bool ok) { native_ok_ = ok; }  // answer of game_text_native_ok
    // Bad entries fail the test unless the test expects them. Either way the run stops.
    void expect_bad_entries(bool on) { expect_bad_entries_ = on; }
    // A guest halfword or word store to an unaligned address, made while guest code runs, is
    // not carried out and ends the run: the running routine stops at its next block start, its later stores are dropped,
    // and the run stops with a reason naming the address and the store's pc. It is a fault
    // unless the test expects address errors.
    void expect_address_errors(bool on) { expect_address_errors_ = on; }
    const Record<AddressError>& address_errors() const { return address_errors_; }

    // ---- observations ----
    const Counters& counters() const { return counters_; }
    const Record<uint32_t>& entries() const { return entries_; }   // trace hook pcs
    const Record<BadEntry>& bad_entries() const { return bad_entries_; }
    const Record<SyscallRecord>& syscalls() const { return syscalls_; }
    const Record<Escape>& escapes() const { return escapes_; }
    const Record<std::pair<uint32_t, uint8_t>>& precision_stores() const { return precision_stores_; }

    // Slot log: every slot call in order, when on (off by default).
    void log_slots(bool on) { log_slots_ = on; }
    const Record<SlotCall>& slot_log() const { return slot_log_; }
    // The log as "name(args), name(args), ..."; with names given, only those slots.
    std::string slot_log_text(std::initializer_list<std::string_view> only = {}) const;
    void clear_slot_log() { slot_log_.clear(); }

    // Call trace (on by default). Off: no call is recorded (nor its return), but every call
    // is still counted per callee, for runs of millions of calls.
    void log_calls(bool on) { log_calls_ = on; }
    uint64_t call_count(uint32_t pc) const;           // calls made into pc, recorded or not
    const Record<CallRecord>& calls() const { return calls_; }
    Recorded<CallRecord> calls_to(uint32_t pc) const;
    Recorded<uint32_t> call_sequence() const;      // callee pcs in order
    // One line per call, for failure messages; with `last`, only the last that many calls.
    std::string call_trace_text(size_t last = SIZE_MAX) const;

    // Write log (on by default).
    void log_writes(bool on) { log_writes_ = on; }
    const Record<WriteRecord>& writes() const { return writes_; }
    // Writes that touch [lo, hi) (main RAM addresses in any mirror).
    Recorded<WriteRecord> writes_in(uint32_t lo, uint32_t hi) const;

    // Clears calls, call counts, writes, slot log, entries, bad entries, syscalls, escapes.
    void clear_records();

    // ---- internals reached by the static slot and memory functions ----
    static Host* active() { return active_; }
    uint32_t guest_read(uint32_t addr, unsigned width);
    void guest_write(uint32_t addr, unsigned width, uint32_t value);
    [[gnu::noinline]] void address_error(uint32_t addr, unsigned width, uint32_t value);
    [[gnu::noinline, gnu::cold]] void record_full(const char* what, size_t limit);
    // Every block's slots pass here, nearly always with the log off: the arguments go by value
    // and the record is made apart, so that a slot function holds no local in memory, whose
    // guarding the sanitizer build would pay on every call.
    template <class... A>
    void log_slot(const char* name, A... args) {
        static_assert(sizeof...(A) <= 4, "a slot call records at most four arguments");
        if (log_slots_) record_slot(name, sizeof...(A), static_cast<uint64_t>(args)...);
    }
    [[gnu::noinline]] void record_slot(const char* name, uint8_t n, uint64_t a0 = 0, uint64_t a1 = 0, uint64_t a2 = 0,
                                       uint64_t a3 = 0);
    uint32_t load_slot(psx_cpu_ctx* ctx, uint32_t addr, uint32_t rt, unsigned width);
    void interrupt_check();
    int slice_block(uint32_t block_pc, uint32_t count, uint32_t flag);
    void bad_entry(uint32_t expected, uint32_t received);
    void trace_entry(uint32_t pc);
    void syscall(uint32_t code);
    void escape(const char* kind);
    void precision_store(uint32_t addr, uint8_t reg);
    int native_ok(uint32_t pc);
    Counters& counters_mut() { return counters_; }

private:
    struct Target {
        psx_func_fn fn = nullptr;
        Module* module = nullptr;
    };
    struct StandInEntry {
        StandIn fn;
        std::string name;
    };
    struct IoDevice {
        uint32_t addr, size;
        IoRead read;
        IoWrite write;
    };
    enum class Region { Ram, Scratch, Io, None };
    // Where an access of `width` bytes at addr lands, and its offset inside RAM or the
    // scratchpad (returned by value: no local of the callers' lives in memory).
    struct Place {
        Region region;
        uint32_t offset;
    };

    static Place decode(uint32_t addr, unsigned width);
    // The rare paths of what every guest access, block and interrupt check passes, out of line:
    // a local of theirs in memory (a message's strings, a record pushed, a map's key) would be
    // guarded by the sanitizer build on every call.
    [[gnu::noinline, gnu::cold]] void outside_memory(const char* who, unsigned width, uint32_t addr, bool write,
                                                     uint32_t value);
    [[gnu::noinline]] void record_write(uint32_t addr, uint32_t norm, unsigned width, uint32_t value);
    [[gnu::noinline]] bool block_stop(uint32_t block_pc, bool first);
    uint32_t mem_read(uint32_t addr, unsigned width, const char* who);
    void mem_write(uint32_t addr, unsigned width, uint32_t value, const char* who);
    uint32_t io_read(uint32_t addr, unsigned width);
    void io_write(uint32_t addr, unsigned width, uint32_t value);
    uint32_t peek32(uint32_t addr) const;  // no fault: 0 outside RAM/scratchpad

    Outcome run_until(uint32_t until, int depth);
    bool service_interrupts(int depth);
    void deliver_in_check();
    void deliver_interrupt(const std::vector<uint32_t>& routines, int depth, const uint32_t* a0 = nullptr);
    [[gnu::noinline]] bool port_deliverable();
    void deliver_port_interrupt(int depth);
    bool exception_deliverable() const;
    void deliver_exception(int depth);
    void run_guest_call(uint32_t routine, int depth);
    Target resolve_owner(uint32_t pc) const;
    bool io_builtin_read(uint32_t addr, unsigned width, uint32_t* value);
    bool io_builtin_write(uint32_t addr, unsigned width, uint32_t value);
    void dispatch(uint32_t pc);
    void run_stand_in(uint32_t pc, const StandInEntry& e);
    void call_module(const Target& t, uint32_t entry_pc, uint32_t dispatch_pc);
    void record_call(uint32_t pc, bool interrupt);
    void open_call(uint32_t pc, size_t record);
    void close_returns(uint32_t pc);
    bool resumes_at(uint32_t pc) const;
    uint32_t calling_thread() const;
    bool interrupt_wanted();
    void stop(std::string reason, bool is_fault = true);
    uint64_t next_seq() { return seq_++; }
    std::string where() const;

    static Host* active_;

    psx_cpu_ctx ctx_{};
    psx_host_callbacks table_{};
    std::vector<uint8_t> ram_;
    std::vector<uint8_t> scratch_;
    std::map<uint32_t, std::vector<uint32_t>> io_script_;
    std::map<uint32_t, uint32_t> io_last_;
    std::vector<IoDevice> io_devices_;

    std::vector<std::unique_ptr<Module>> modules_;
    std::unordered_map<uint32_t, Target> export_cache_;
    std::map<uint32_t, StandInEntry> stand_ins_;
    std::map<uint64_t, StandInEntry> bios_stand_ins_;  // (table << 32) | function

    Recorded<std::string> faults_{"faults"};
    std::function<void(const std::string&)> fault_cb_;

    // run state
    uint32_t pc_ = 0;
    uint32_t stack_top_ = kDefaultStackTop;
    bool running_ = false;
    bool finished_ = true;
    bool stopped_ = false;
    std::string stop_reason_;
    uint64_t steps_ = 0;
    uint64_t step_limit_ = 2'000'000;
    uint64_t frame_target_ = 0;
    bool frame_limit_ = false;
    uint32_t dispatch_pc_ = 0;        // pc of the running dispatch (for messages)
    bool bad_entry_in_call_ = false;
    bool slice_stopped_ = false;
    uint32_t slice_stop_pc_ = 0;
    bool stop_armed_ = false;
    uint32_t resuming_block_ = 0;     // block resumed after a slice stop: not stopped again at once
    bool first_slice_ = false;

    // time and interrupts
    uint64_t cycles_ = 0;
    uint32_t vblank_period_ = kDefaultCyclesPerVblank;
    uint64_t next_vblank_ = kDefaultCyclesPerVblank;
    uint64_t vblanks_ = 0;
    bool vblank_pending_ = false;
    uint32_t irq_routine_ = 0;
    bool critical_ = false;
    int irq_depth_ = 0;
    bool in_checks_ = false;
    std::vector<std::function<void()>> vblank_hooks_;
    std::vector<std::function<void(uint32_t)>> dispatch_hooks_;
    bool threads_on_ = false;
    uint32_t irq_status_ = 0;
    uint32_t irq_mask_ = 0;
    uint32_t chains_word_ = 0;
    uint32_t hook_pc_ = 0;
    uint64_t port_interrupts_ = 0;
    std::multimap<uint64_t, std::function<void()>> events_;
    struct DeviceIrq {
        std::function<uint32_t()> routine;
        uint32_t a0 = 0;
    };
    std::deque<DeviceIrq> device_irqs_;
    // kernel exceptions
    bool kernel_on_ = false;
    bool in_exception_ = false;
    uint64_t exceptions_ = 0;
    uint32_t kernel_heads_[4] = {};
    uint32_t custom_exit_ = 0;
    bool auto_ack_[4] = {true, true, true, true};
    struct {
        uint32_t gpr[32] = {};
        uint32_t hi = 0, lo = 0, pc = 0, resuming = 0;
        uint32_t status = 0;    // cop0 register 12
        uint64_t open_mark = 0;    // calls opened during the exception are later than it (CallLedger::mark)
    } exception_ctx_;
    mutable std::unordered_map<uint32_t, std::pair<uint32_t, Target>> owner_cache_;
    uint32_t rc2_mode_ = 0, rc2_target_ = 0, rc2_start_ = 0;
    uint64_t rc2_origin_ = 0;

    // policies
    std::map<uint32_t, bool> block_stops_;
    bool native_ok_ = false;
    bool expect_bad_entries_ = false;
    bool expect_address_errors_ = false;
    bool address_error_ = false;          // the run ended at an address error
    Record<AddressError> address_errors_{"address errors"};
    const Module* running_module_ = nullptr;

    // records
    uint64_t seq_ = 0;
    Counters counters_;
    Record<uint32_t> entries_{"trace entries"};
    Record<BadEntry> bad_entries_{"bad entries"};
    Record<SyscallRecord> syscalls_{"system calls"};
    Record<Escape> escapes_{"escapes"};
    Record<std::pair<uint32_t, uint8_t>> precision_stores_{"precision stores"};
    bool log_slots_ = false;
    Record<SlotCall> slot_log_{"slot calls"};
    Record<CallRecord> calls_{"calls"};
    // The guest calls seen and not yet returned, and what each callee owes (call_ledger.h).
    // Held apart so that the files using the host do not compile the ledger's own containers.
    std::unique_ptr<CallLedger> ledger_;
    bool returning_ = false;       // the code just run left for the ra it holds
    bool restored_exit_ = false;   // the routine just run left through the register-restore exit
    std::unordered_map<uint32_t, uint64_t> call_counts_;
    bool log_calls_ = true;
    // Trace off: the call counted last, until the stand-in it leads to has run.
    struct { uint32_t pc = 0, ra = 0, sp = 0; bool set = false; } last_counted_;
    bool log_writes_ = true;
    Record<WriteRecord> writes_{"writes"};
};

}  // namespace psxhost
