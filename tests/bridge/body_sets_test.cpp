// Every unit with extra entries, in every module: its body resumes exactly at the pcs that the
// routine's description gives the body, where it gives them (the module's table in
// tests/bridge/bodies/<module>.tsv, read from the descriptions by hand), and otherwise at the
// blocks its extra entries reach in the unit's flow records (the module's psx_flow section) as
// this test reads them, apart from the bridge's own derivation (psx_flow_reach.h): branches,
// jumps and GOTO_BLOCK to blocks of the unit, and running on from a block that does not end
// unconditionally into the block at its address plus 4 times its count. Every other block
// start of the unit is refused as a bad entry naming the lowest extra entry, with the pc put
// back and nothing run or written. Each block start is entered through the lowest extra
// entry's wrapper with a time slice that stops at once.
//
// The records themselves are checked in every unit of every module: each plain routine and
// wrapper the module exports has its unit's records, every transfer lies in a block, a block
// ends once, and a block that runs on has a block of its unit where it ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "deliverables.h"
#include "host/core/elf_exports.h"
#include "host/core/host.h"
#include "psx_flow.h"

namespace psxhost {
namespace {

std::vector<std::string> module_names() {
    std::vector<std::string> out;
    for (const psxtest::Deliverable& d : psxtest::deliverables()) out.push_back(d.name);
    out.push_back("test_scheme");
    return out;
}

std::string module_path(const std::string& module) {
    if (module == "test_scheme") return std::string(PSX_TEST_MODULE_DIR) + "/test_scheme.so";
    return std::string(PSX_MODULE_DIR) + "/" + module + ".so";
}

std::vector<psx::FlowRecord> read_flow(const std::string& path) {
    std::vector<char> bytes;
    if (!read_section(path, "psx_flow", bytes)) {
        ADD_FAILURE() << path << " has no psx_flow section";
        return {};
    }
    EXPECT_EQ(bytes.size() % sizeof(psx::FlowRecord), 0u) << path;
    std::vector<psx::FlowRecord> flow(bytes.size() / sizeof(psx::FlowRecord));
    std::memcpy(flow.data(), bytes.data(), flow.size() * sizeof(psx::FlowRecord));
    return flow;
}

// ---- the records, read here ----

// One block as its records give it: where it goes when it ends, or that it runs on.
struct Block {
    uint32_t count = 0;
    bool runs_on = true;           // no unconditional transfer ends it
    std::vector<uint32_t> to;      // targets of its branches, jumps and GOTO_BLOCKs
};

// The records of one run function (a unit's, or the plain routine's of a unit whose body is a
// run function of its own), and what is wrong with them.
struct Code {
    std::map<uint32_t, Block> blocks;
    std::vector<uint32_t> entries;
    bool whole = false;  // a body run function of its own: every block is the body's
    std::vector<std::string> faults;
};

const char* kind_name(psx::FlowKind k) {
    switch (k) {
    case psx::flow_entry: return "extra entry";
    case psx::flow_block: return "block";
    case psx::flow_branch: return "branch";
    case psx::flow_jump: return "jump";
    case psx::flow_goto: return "GOTO_BLOCK";
    case psx::flow_exit: return "exit";
    case psx::flow_table: return "jump table";
    case psx::flow_case: return "jump-table case";
    case psx::flow_whole: return "body run function";
    case psx::flow_goto_always: return "GOTO_BLOCK_ALWAYS";
    }
    return "unknown record";
}

// Reads one key's records in the order of their counter. A transfer belongs to the block
// recorded last before it.
Code read_code(std::vector<psx::FlowRecord> records) {
    std::sort(records.begin(), records.end(),
              [](const psx::FlowRecord& a, const psx::FlowRecord& b) { return a.order < b.order; });
    Code c;
    uint32_t at = 0;             // the block the records now belong to (0 before the first)
    bool ended = false;          // ... has ended
    bool dead = false;           // ... ended at a GOTO_BLOCK_ALWAYS: its guest code after it never runs
    bool table = false;          // ... ended at a jump table, whose cases follow
    for (const psx::FlowRecord& f : records) {
        const psx::FlowKind k = f.kind();
        if (k == psx::flow_entry) {
            c.entries.push_back(f.address);
            continue;
        }
        if (k == psx::flow_whole) {
            c.whole = true;
            continue;
        }
        if (k == psx::flow_block) {
            if (!c.blocks.emplace(f.address, Block{f.count(), true, {}}).second)
                c.faults.push_back("block " + hex8(f.address) + " recorded twice");
            at = f.address;
            ended = dead = table = false;
            continue;
        }
        const std::string what = std::string(kind_name(k)) + (f.address != 0 ? " to " + hex8(f.address) : "");
        if (at == 0) {
            c.faults.push_back("a " + what + " recorded before the unit's first block");
            continue;
        }
        Block& b = c.blocks[at];
        if (k == psx::flow_case) {
            if (!table) c.faults.push_back("block " + hex8(at) + ": a " + what + " without its jump table");
            continue;
        }
        if (ended) {
            if (!dead) c.faults.push_back("block " + hex8(at) + ": a " + what + " after the block's end");
            continue;
        }
        switch (k) {
        case psx::flow_branch:
        case psx::flow_goto:
            b.to.push_back(f.address);
            break;
        case psx::flow_jump:
        case psx::flow_goto_always:
            b.to.push_back(f.address);
            b.runs_on = false;
            ended = true;
            dead = k == psx::flow_goto_always;
            break;
        default:  // an exit or a jump table: the block leaves or its cases go on
            b.runs_on = false;
            ended = true;
            table = k == psx::flow_table;
            break;
        }
    }
    for (const auto& [start, b] : c.blocks) {
        const uint32_t next = start + 4 * b.count;
        if (b.runs_on && c.blocks.count(next) == 0)
            c.faults.push_back("block " + hex8(start) + " runs on to " + hex8(next) + ", where no block of the unit starts");
    }
    return c;
}

// The blocks the extra entries reach, grown until nothing more is reached.
std::set<uint32_t> reached(const Code& c) {
    std::set<uint32_t> in;
    for (const auto& [start, b] : c.blocks) {
        if (c.whole || std::count(c.entries.begin(), c.entries.end(), start)) in.insert(start);
    }
    for (size_t size = 0; size != in.size();) {
        size = in.size();
        for (const auto& [start, b] : c.blocks) {
            if (in.count(start) == 0) continue;
            std::vector<uint32_t> next = b.to;
            if (b.runs_on) next.push_back(start + 4 * b.count);
            for (uint32_t t : next) {
                if (c.blocks.count(t)) in.insert(t);
            }
        }
    }
    return in;
}

// Every run function's records of a module, by key (a unit's address, or psx::plain_flow of it).
std::map<uint32_t, Code> read_module(const std::vector<psx::FlowRecord>& all) {
    std::map<uint32_t, std::vector<psx::FlowRecord>> by_key;
    for (const psx::FlowRecord& f : all) by_key[f.unit].push_back(f);
    std::map<uint32_t, Code> out;
    for (auto& [key, records] : by_key) out.emplace(key, read_code(std::move(records)));
    return out;
}

// ---- the descriptions' table ----

// A row: the block starts the body accepts besides its extra entries, as tokens (see the
// tables' header), and where it stands.
struct Row {
    std::string pcs, where;
};

std::map<uint32_t, Row> read_rows(const std::string& module) {
    std::map<uint32_t, Row> rows;
    const std::string path = std::string(PSX_SOURCE_DIR) + "/tests/bridge/bodies/" + module + ".tsv";
    std::ifstream in(path);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string unit, pcs, words;
        std::getline(fields, unit, '\t');
        std::getline(fields, pcs, '\t');
        std::getline(fields, words, '\t');
        const std::string where = path + ":" + std::to_string(n);
        if (unit.size() != 8 || pcs.empty() || words.empty()) {
            ADD_FAILURE() << where << ": a row is a unit (8 hex digits), its pcs and the description's words";
            continue;
        }
        if (!rows.emplace(std::stoul(unit, nullptr, 16), Row{pcs, where}).second)
            ADD_FAILURE() << where << ": a second row for unit " << unit;
    }
    return rows;
}

bool hex_pc(const std::string& s, uint32_t& pc) {
    if (s.size() != 8 || s.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos) return false;
    pc = static_cast<uint32_t>(std::stoul(s, nullptr, 16));
    return true;
}

// The pcs a row gives the body among the unit's block starts `blocks`: its tokens, less the
// refused ones, and the extra entries.
std::set<uint32_t> row_pcs(const Row& row, uint32_t unit, const std::set<uint32_t>& blocks,
                           const std::vector<uint32_t>& entries) {
    std::set<uint32_t> in(entries.begin(), entries.end()), out;
    std::istringstream tokens(row.pcs);
    std::string t;
    auto block_start = [&](uint32_t pc) {
        if (blocks.count(pc) == 0) ADD_FAILURE() << row.where << ": " << hex8(pc) << " is no block start of the unit";
        return pc;
    };
    while (tokens >> t) {
        uint32_t lo = 0, hi = 0;
        const size_t dots = t.find("..");
        if (t == "all") {
            in.insert(blocks.begin(), blocks.end());
        } else if (t[0] == '-' && hex_pc(t.substr(1), lo)) {
            out.insert(block_start(lo));
        } else if (hex_pc(t, lo)) {
            in.insert(block_start(lo));
        } else if (dots != std::string::npos && hex_pc(t.substr(0, dots), lo) &&
                   (dots + 2 == t.size() ? (hi = 0xFFFFFFFFu, true) : hex_pc(t.substr(dots + 2), hi))) {
            for (uint32_t q : blocks) {
                if (q >= lo && q <= hi) in.insert(q);
            }
        } else {
            ADD_FAILURE() << row.where << ": token '" << t << "' is none of HHHHHHHH, HHHHHHHH.., HHHHHHHH..HHHHHHHH, all, -HHHHHHHH";
        }
    }
    for (uint32_t q : out) in.erase(q);
    in.erase(unit);
    return in;
}

// ---- the checks ----

class BodySets : public testing::TestWithParam<std::string> {};

TEST_P(BodySets, EveryExportHasItsRecordsAndEveryBlockEndsOrRunsOnIntoABlock) {
    const std::string module = GetParam();
    const std::map<uint32_t, Code> codes = read_module(read_flow(module_path(module)));
    ASSERT_FALSE(codes.empty()) << module << " records no control flow";
    for (const auto& [key, c] : codes) {
        for (const std::string& fault : c.faults) ADD_FAILURE() << module << " unit " << hex8(key & ~3u) << ": " << fault;
        for (uint32_t e : c.entries) {
            if (c.blocks.count(e) == 0)
                ADD_FAILURE() << module << " unit " << hex8(key) << ": extra entry " << hex8(e) << " is no block start recorded for the unit";
        }
    }
    Host h;
    h.load(module_path(module));
    const Module& m = *h.modules().front();
    for (uint32_t x : m.plain) {
        const auto own = codes.find(x), plain = codes.find(psx::plain_flow(x));
        const bool recorded = (own != codes.end() && own->second.blocks.count(x)) ||
                              (plain != codes.end() && plain->second.blocks.count(x));
        if (!recorded) ADD_FAILURE() << module << ": func_" << hex8(x) << " has no records of its unit";
    }
    for (uint32_t y : m.wrappers) {
        const bool recorded = std::any_of(codes.begin(), codes.end(), [&](const auto& kc) {
            return std::count(kc.second.entries.begin(), kc.second.entries.end(), y) != 0;
        });
        if (!recorded) ADD_FAILURE() << module << ": wrapper func_" << hex8(y) << " is the extra entry of no recorded unit";
    }
}

TEST_P(BodySets, EachBodyResumesWhereItsDescriptionOrItsRecordedFlowSays) {
    const std::string module = GetParam();
    const std::string path = module_path(module);
    const std::map<uint32_t, Code> codes = read_module(read_flow(path));
    std::map<uint32_t, Row> rows = read_rows(module);
    Host h;
    h.on_fault([&](const std::string& message) { ADD_FAILURE() << module << ": host fault: " << message; });
    h.load(path);
    h.log_slots(true);
    h.expect_bad_entries(true);
    for (const auto& [unit, c] : codes) {
        if (c.entries.empty()) continue;
        std::set<uint32_t> blocks;  // every block start of the unit, its plain routine's too
        for (const auto& kb : c.blocks) blocks.insert(kb.first);
        const auto plain = codes.find(psx::plain_flow(unit));
        if (plain != codes.end()) {
            for (const auto& kb : plain->second.blocks) blocks.insert(kb.first);
        }
        const auto row = rows.find(unit);
        std::set<uint32_t> body;
        std::string from;
        if (row != rows.end()) {
            body = row_pcs(row->second, unit, blocks, c.entries);
            from = "its description (" + row->second.where + ")";
            rows.erase(row);
        } else {
            body = reached(c);
            body.erase(unit);
            from = "its recorded flow";
        }
        const uint32_t e0 = *std::min_element(c.entries.begin(), c.entries.end());
        psx_func_fn wrapper = h.export_at(e0);
        if (wrapper == nullptr) {
            ADD_FAILURE() << module << " unit " << hex8(unit) << ": no wrapper func_" << hex8(e0);
            continue;
        }
        for (uint32_t q : blocks) h.stop_at_block(q, true);
        for (uint32_t q : blocks) {
            const bool owned = body.count(q) != 0;
            std::array<uint32_t, 32> regs;
            std::memcpy(regs.data(), h.cpu().gpr, sizeof regs);
            const size_t writes = h.writes().size();
            const size_t bad = h.bad_entries().size();
            h.clear_slot_log();
            h.cpu().pc = q;
            wrapper(&h.cpu());
            std::vector<uint32_t> slices;
            for (const SlotCall& s : h.slot_log()) {
                if (std::strcmp(s.name, "slice_block") == 0) slices.push_back(static_cast<uint32_t>(s.args[0]));
            }
            const bool refused = h.bad_entries().size() == bad + 1 && h.bad_entries().back().expected == e0 &&
                                 h.bad_entries().back().received == q && h.cpu().pc == q && slices.empty();
            const bool resumed = h.bad_entries().size() == bad && h.cpu().pc == 0 && slices == std::vector<uint32_t>{q};
            const std::string where = module + " unit " + hex8(unit) + " pc " + hex8(q);
            if (owned && !resumed)
                ADD_FAILURE() << where << ": expected the body to resume there (" << from << "), actual "
                              << (refused ? "refused" : "neither resumed nor refused: " + h.slot_log_text());
            if (!owned && !refused)
                ADD_FAILURE() << where << ": expected a bad entry (" << hex8(e0) << ", " << hex8(q) << ") (" << from
                              << "), actual " << (resumed ? "resumed" : "neither resumed nor refused: " + h.slot_log_text());
            EXPECT_EQ(h.writes().size(), writes) << where << ": guest memory written";
            EXPECT_EQ(std::memcmp(regs.data(), h.cpu().gpr, sizeof regs), 0) << where << ": registers changed";
            h.cpu().pc = 0;
        }
    }
    for (const auto& [unit, row] : rows) ADD_FAILURE() << row.where << ": unit " << hex8(unit) << " has no extra entries in " << module;
}

INSTANTIATE_TEST_SUITE_P(Modules, BodySets, testing::ValuesIn(module_names()),
                         [](const testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
}  // namespace psxhost
