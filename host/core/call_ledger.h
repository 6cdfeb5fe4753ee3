// The calls' ledger: the guest calls the host has seen and not yet seen return, and what
// each callee owes its caller when it does. The host's dispatch drives it; it knows nothing
// of modules or memory, only the registers it is handed at each event.
//
// The rules, once:
//
// - A call. A guest routine leaves for a target other than the ra it leaves with, and that ra
//   is a return point of the routine itself (`exit_kind`): a jal or jalr just set it, or the
//   routine, resumed at a return point, calls again from the same site (another routine, or
//   itself). A stand-in entered, an interrupt routine and a call the kernel makes are calls
//   too. The callee owes the caller s0-s7, gp, fp and sp back as they were at the call.
// - A return. Execution reaches an open call's ra with its sp: the latest open call of that ra
//   and sp closes, and its callee must hand back what it owes. Older open calls of the same ra
//   and sp close with it, owing the same: a routine resumed at a return point that restored
//   its caller's ra and passed control on (a tail jump with ra changed is taken for a call).
//   A return (the code just run left for the ra it holds) that reaches the ra of the running
//   thread's innermost open call with another sp is a fault naming the callee, the ra and both
//   sp words, and closes that call: a callee that did not pop its frame, or popped another.
// - A tail jump. A routine leaves for another with ra as it came in (not a return point of its
//   own): no call. The routine it passed control to returns for it, and owes what it owed.
// - A jump that is no call. The same rule: an exit into another owner's code with ra untouched
//   (a stretch of a routine carried by another module, entered at a slice stop and left by a
//   jump back into the routine) opens nothing, and is owed nothing.
// - A resume. The test's own run owes the test what it found when its run began, at the
//   return sentinel, with the sp it began with, when it began at a routine's plain entry. A
//   run the test starts as a resume (at a return point or at an extra entry's wrapper) began
//   inside a frame it did not build: what it reloads from there is the test's, and it owes
//   nothing.
// - The register-restore exit hands over the registers its buffer kept, which the routine that
//   filled the buffer took at its own call: the calls it closes are owed nothing.
// - An exception's calls that the custom exit leaves open close with the return from exception
//   (`drop_from`). A new run of the test drops every open call (`begin_run`), and so does a run
//   the test ends inside guest code that it does not run, which owes nothing (`end_run`).
// - A routine named with `may_change` hands back other words in those registers by design.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

namespace psxhost {

class CallLedger {
public:
    enum class Exit { Return, Call, Jump };
    // What a routine's exit is, by its target, the ra it came in with and the ra it leaves
    // with; `owner(pc)` answers the start of the routine that owns pc (asked only when ra_out
    // == ra_in, of ra_out, the target and `running`, the pc the routine was run for). With ra
    // as it came, an exit is a call only from a return point of the routine's own: into code it
    // does not own, or into its own start (it calls itself again from the same site); an exit
    // to its own blocks is a jump through a table the translation left to the host.
    template <class Owner>
    static Exit exit_kind(uint32_t target, uint32_t ra_in, uint32_t ra_out, uint32_t running, Owner&& owner) {
        if (target == ra_out) return Exit::Return;
        if (ra_out != ra_in) return Exit::Call;
        const uint32_t start = owner(running);
        if (owner(ra_out) != start) return Exit::Jump;
        return target == start || owner(target) != start ? Exit::Call : Exit::Jump;
    }

    static constexpr size_t kNoRecord = SIZE_MAX;
    static constexpr unsigned kSp = 29, kRa = 31;   // general register numbers
    static constexpr unsigned kOwed = 10;           // s0-s7, gp, fp; sp apart
    static const unsigned kOwedRegs[kOwed];
    static const char* const kOwedNames[kOwed];

    using Report = std::function<void(const std::string&)>;   // a host fault
    using Namer = std::function<std::string(uint32_t)>;        // a callee's name
    CallLedger(Report fault, Namer name) : fault_(std::move(fault)), name_(std::move(name)) {}

    // The test's own run: `begin_run` at its start (every open call is dropped; a resume owes
    // nothing), `run_begins` when the run first executes (a test may set registers between).
    void begin_run(uint32_t pc, bool resume);
    void run_begins(const uint32_t* gpr);
    // The test ends its run inside guest code: it owes nothing, and its open calls are dropped.
    void end_run();

    // A guest call into `callee` with the registers at the call (ra the return address) by
    // `thread` (0 without the thread model); `record` is its entry in the host's trace, or
    // kNoRecord. False when the call would be one more than `limit` open at once.
    bool open(uint32_t callee, const uint32_t* gpr, uint32_t thread, size_t record, size_t limit);

    // Execution arrives at pc with these registers. `returning`: the code just run left for
    // the ra it holds; `restored`: it left through the register-restore exit. Returns the
    // trace entry of the call that returned (kNoRecord when none, or none kept).
    size_t arrive(uint32_t pc, uint32_t sentinel, const uint32_t* gpr, uint32_t thread, bool returning,
                  bool restored);

    uint64_t mark() const { return order_; }   // the calls opened from now on are later than it
    void drop_from(uint64_t mark);              // drops the open calls opened at or after mark
    void forget_records();                      // the trace was cleared: open calls keep no entry
    void may_change(uint32_t callee, uint32_t reg_mask) { may_change_[callee] |= reg_mask; }

    size_t open_count() const { return open_.size(); }
    // Whether the latest open call of this ra and sp is into callee with its trace entry kept
    // (the module that left for a stand-in recorded the call the stand-in would).
    bool recorded(uint32_t callee, uint32_t ra, uint32_t sp) const {
        const auto latest = latest_.find(key(ra, sp));
        return latest != latest_.end() && latest->second->callee == callee && latest->second->record != kNoRecord;
    }

private:
    struct Call {
        uint32_t callee = 0, ra = 0, sp = 0, thread = 0;
        uint32_t saved[kOwed] = {};
        size_t record = kNoRecord;
        uint64_t order = 0;
        std::list<Call>::iterator older;   // the open call made before it with the same ra and sp, or end
    };
    using Iter = std::list<Call>::iterator;
    static uint64_t key(uint32_t ra, uint32_t sp) { return uint64_t{ra} << 32 | sp; }

    void owes(uint32_t callee, uint32_t ra, uint32_t sp_then, const uint32_t* saved, const uint32_t* gpr);
    size_t close(Iter latest, const uint32_t* gpr, bool check);

    Report fault_;
    Namer name_;
    std::list<Call> open_;   // in the order made
    // The latest open call of each ra and sp: a return finds the call it closes at once, however
    // many are open.
    std::unordered_map<uint64_t, Iter> latest_;
    // Entries of closed calls left for the next calls to take: a call costs no allocation once
    // as many have been open at once.
    std::list<Call> spare_;
    std::vector<std::unordered_map<uint64_t, Iter>::node_type> spare_keys_;
    uint64_t order_ = 0;
    std::unordered_map<uint32_t, uint32_t> may_change_;   // callee -> mask of registers it may change

    struct {
        bool pending = false, open = false, resume = false;
        uint32_t pc = 0, sp = 0;
        uint32_t saved[kOwed] = {};
    } run_;
};

}  // namespace psxhost
