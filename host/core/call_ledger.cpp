#include "host/core/call_ledger.h"

#include <cstdio>

namespace psxhost {

const unsigned CallLedger::kOwedRegs[kOwed] = {16, 17, 18, 19, 20, 21, 22, 23, 28, 30};   // s0-s7, gp, fp
const char* const CallLedger::kOwedNames[kOwed] = {"s0", "s1", "s2", "s3", "s4", "s5", "s6", "s7", "gp", "fp"};

namespace {

std::string owed_text(const std::string& callee, uint32_t ra, const char* reg, uint32_t now, uint32_t then) {
    char buf[200];
    std::snprintf(buf, sizeof buf, "%s returned to %08X with %s = %08X; it held %08X at the call, and the callee owes it back",
                  callee.c_str(), ra, reg, now, then);
    return buf;
}

}  // namespace

void CallLedger::begin_run(uint32_t pc, bool resume) {
    spare_.splice(spare_.end(), open_);
    latest_.clear();
    run_.pending = true;
    run_.open = false;
    run_.resume = resume;
    run_.pc = pc;
}

void CallLedger::end_run() {
    spare_.splice(spare_.end(), open_);
    latest_.clear();
    run_.pending = false;
    run_.open = false;
}

void CallLedger::run_begins(const uint32_t* gpr) {
    if (!run_.pending) return;
    run_.pending = false;
    run_.open = true;
    run_.sp = gpr[kSp];
    for (unsigned i = 0; i < kOwed; ++i) run_.saved[i] = gpr[kOwedRegs[i]];
}

bool CallLedger::open(uint32_t callee, const uint32_t* gpr, uint32_t thread, size_t record, size_t limit) {
    if (open_.size() >= limit) return false;
    const uint32_t ra = gpr[kRa], sp = gpr[kSp];
    Call c;
    c.callee = callee;
    c.ra = ra;
    c.sp = sp;
    c.thread = thread;
    for (unsigned i = 0; i < kOwed; ++i) c.saved[i] = gpr[kOwedRegs[i]];
    c.record = record;
    c.order = order_++;
    auto latest = latest_.find(key(ra, sp));
    if (latest == latest_.end()) {
        if (spare_keys_.empty()) {
            latest = latest_.emplace(key(ra, sp), open_.end()).first;
        } else {
            auto node = std::move(spare_keys_.back());
            spare_keys_.pop_back();
            node.key() = key(ra, sp);
            node.mapped() = open_.end();
            latest = latest_.insert(std::move(node)).position;
        }
    }
    c.older = latest->second;
    if (spare_.empty()) {
        open_.push_back(c);
    } else {
        open_.splice(open_.end(), spare_, spare_.begin());
        open_.back() = c;
    }
    latest->second = std::prev(open_.end());
    return true;
}

size_t CallLedger::arrive(uint32_t pc, uint32_t sentinel, const uint32_t* gpr, uint32_t thread, bool returning,
                          bool restored) {
    if (pc == sentinel && run_.open) {
        run_.open = false;
        if (!run_.resume && !restored) owes(run_.pc, sentinel, run_.sp, run_.saved, gpr);
        return kNoRecord;
    }
    if (open_.empty()) return kNoRecord;
    auto latest = latest_.find(key(pc, gpr[kSp]));
    if (latest == latest_.end()) {
        if (!returning || restored) return kNoRecord;
        // A return that closes nothing by its ra and sp: to the ra of the running thread's
        // innermost open call, it came back with another sp.
        auto inner = open_.end();
        while (inner != open_.begin()) {
            --inner;
            if (inner->thread == thread) break;
        }
        if (inner == open_.end() || inner->thread != thread || inner->ra != pc) return kNoRecord;
        latest = latest_.find(key(inner->ra, inner->sp));
    }
    const Iter call = latest->second;
    spare_keys_.push_back(latest_.extract(latest));
    return close(call, gpr, !restored);
}

// Closes `latest` and the older open calls of its ra and sp; returns latest's trace entry.
size_t CallLedger::close(Iter latest, const uint32_t* gpr, bool check) {
    const size_t record = latest->record;
    for (Iter call = latest; call != open_.end();) {
        if (check) owes(call->callee, call->ra, call->sp, call->saved, gpr);
        const Iter older = call->older;
        spare_.splice(spare_.end(), open_, call);
        call = older;
    }
    return record;
}

void CallLedger::owes(uint32_t callee, uint32_t ra, uint32_t sp_then, const uint32_t* saved, const uint32_t* gpr) {
    uint32_t may_change = 0;
    if (!may_change_.empty()) {
        const auto it = may_change_.find(callee);
        if (it != may_change_.end()) may_change = it->second;
    }
    if (gpr[kSp] != sp_then) fault_(owed_text(name_(callee), ra, "sp", gpr[kSp], sp_then));
    for (unsigned i = 0; i < kOwed; ++i) {
        const uint32_t now = gpr[kOwedRegs[i]];
        if (now == saved[i] || (may_change >> kOwedRegs[i] & 1) != 0) continue;
        fault_(owed_text(name_(callee), ra, kOwedNames[i], now, saved[i]));
    }
}

// The latest open call of all is always the latest of its ra and sp.
void CallLedger::drop_from(uint64_t mark) {
    while (!open_.empty() && open_.back().order >= mark) {
        const Iter call = std::prev(open_.end());
        const auto latest = latest_.find(key(call->ra, call->sp));
        if (call->older == open_.end()) spare_keys_.push_back(latest_.extract(latest));
        else latest->second = call->older;
        spare_.splice(spare_.end(), open_, call);
    }
}

void CallLedger::forget_records() {
    for (Call& c : open_) c.record = kNoRecord;   // still owed their registers at the return
}

}  // namespace psxhost
