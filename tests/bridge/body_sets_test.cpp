// Every unit with extra entries, in every module: its body resumes exactly at the blocks
// that the unit's own recorded control flow (the module's psx_flow section) reaches from the
// extra entries, and refuses every other block start of the unit as a bad entry naming the
// lowest extra entry, with the pc put back and nothing run or written. Each block start is
// entered through the lowest extra entry's wrapper with a time slice that stops at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "deliverables.h"
#include "host/core/elf_exports.h"
#include "host/core/host.h"
#include "psx_flow_reach.h"

namespace psxhost {
namespace {

std::vector<std::string> module_paths() {
    std::vector<std::string> out;
    for (const psxtest::Deliverable& d : psxtest::deliverables()) out.push_back(std::string(PSX_MODULE_DIR) + "/" + d.name + ".so");
    out.push_back(std::string(PSX_TEST_MODULE_DIR) + "/test_scheme.so");
    return out;
}

std::string module_name(const std::string& path) {
    const size_t slash = path.rfind('/');
    return path.substr(slash + 1, path.size() - slash - 4);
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

struct Unit {
    uint32_t address = 0;
    std::vector<psx::FlowRecord> flow;  // in source order
    std::vector<uint32_t> blocks;       // every block start of the unit, ascending
    std::vector<uint32_t> entries;      // extra entries, ascending
    std::vector<uint32_t> body;         // the blocks its extra entries reach
};

std::vector<Unit> units_with_entries(const std::vector<psx::FlowRecord>& all) {
    std::map<uint32_t, Unit> units;
    for (const psx::FlowRecord& f : all) {
        if (f.kind() == psx::flow_entry) units[f.unit].address = f.unit;
    }
    std::vector<Unit> out;
    for (auto& [address, u] : units) {
        u.flow = psx::unit_flow(all.data(), all.data() + all.size(), address);
        for (const psx::FlowRecord& f : u.flow) {
            if (f.kind() == psx::flow_block) u.blocks.push_back(f.address);
            if (f.kind() == psx::flow_entry) u.entries.push_back(f.address);
        }
        // A plain routine written as a run function apart from the body's: its blocks too.
        for (const psx::FlowRecord& f : psx::unit_flow(all.data(), all.data() + all.size(), psx::plain_flow(address))) {
            if (f.kind() == psx::flow_block) u.blocks.push_back(f.address);
        }
        std::sort(u.blocks.begin(), u.blocks.end());
        u.blocks.erase(std::unique(u.blocks.begin(), u.blocks.end()), u.blocks.end());
        std::sort(u.entries.begin(), u.entries.end());
        u.body = psx::body_blocks(u.flow);
        out.push_back(std::move(u));
    }
    return out;
}

bool contains(const std::vector<uint32_t>& sorted, uint32_t pc) {
    return std::binary_search(sorted.begin(), sorted.end(), pc);
}

// Units whose description fixes the pcs their body resumes at where that departs from the
// control flow: a body that holds every block start from `from` on, or the flow's blocks
// with the return addresses `beyond` and without the blocks `not_owned` (a branch the
// description knows is not taken from the body).
struct Departure {
    const char* module;
    uint32_t unit;
    uint32_t from;
    std::vector<uint32_t> beyond, not_owned;
};
const Departure departures[] = {
    {"playfield", 0x8013D910, 0, {0x8013DA70, 0x8013DA80, 0x8013DA88, 0x8013DA90, 0x8013DAA8}, {0x8013DA58}},
    {"area07", 0x80140D60, 0x80140EF0, {}, {}},
    {"area09", 0x8013E010, 0x8013E098, {}, {}},
    {"area13", 0x8013E680, 0x8013E6E0, {}, {}},
    {"area20", 0x8013D290, 0x8013D2E4, {}, {}},
    {"region_main", 0x8011225C, 0x80112594, {}, {}},
    {"region_main", 0x801187D4, 0, {0x80118E0C}, {}},
    {"region_main", 0x80119588, 0x80119624, {}, {}},
    {"region_main", 0x80119520, 0, {0x80119578}, {}},
    {"region_main", 0x8011C344, 0, {0x8011C35C}, {}},
    {"region_main", 0x8011C4A4, 0, {0x8011C4BC}, {}},
    {"region_main", 0x80120BC8, 0, {0x80120C58, 0x80120C64, 0x80120C74, 0x80120C84, 0x80120C8C}, {}},
};

// The pcs the body of u resumes at: those its entries reach, unless its description says otherwise.
std::vector<uint32_t> expected_body(const std::string& module, const Unit& u) {
    for (const Departure& d : departures) {
        if (module != d.module || u.address != d.unit) continue;
        std::vector<uint32_t> out;
        for (uint32_t q : u.blocks) {
            const bool owned = d.from != 0 ? q >= d.from
                                           : (contains(u.body, q) || std::count(d.beyond.begin(), d.beyond.end(), q)) &&
                                                 !std::count(d.not_owned.begin(), d.not_owned.end(), q);
            if (owned && q != u.address) out.push_back(q);
        }
        return out;
    }
    return u.body;
}

class BodySets : public testing::TestWithParam<std::string> {};

TEST_P(BodySets, EachBodyResumesExactlyTheBlocksItsEntriesReach) {
    const std::string path = GetParam();
    const std::string module = module_name(path);
    const std::vector<psx::FlowRecord> flow = read_flow(path);
    ASSERT_FALSE(flow.empty()) << module << " records no control flow";
    const std::vector<Unit> units = units_with_entries(flow);
    Host h;
    h.on_fault([&](const std::string& message) { ADD_FAILURE() << module << ": host fault: " << message; });
    h.load(path);
    h.log_slots(true);
    h.expect_bad_entries(true);
    for (const Unit& u : units) {
        for (uint32_t e : u.entries) {
            if (!contains(u.blocks, e))
                ADD_FAILURE() << module << " unit " << hex8(u.address) << ": extra entry " << hex8(e)
                              << " is no block start recorded for the unit";
        }
        const std::vector<uint32_t> body = expected_body(module, u);
        const uint32_t e0 = u.entries.front();
        psx_func_fn wrapper = h.export_at(e0);
        if (wrapper == nullptr) {
            ADD_FAILURE() << module << " unit " << hex8(u.address) << ": no wrapper func_" << hex8(e0);
            continue;
        }
        for (uint32_t q : u.blocks) h.stop_at_block(q, true);
        for (uint32_t q : u.blocks) {
            const bool owned = contains(body, q);
            const std::array<uint32_t, 32> regs = [&] {
                std::array<uint32_t, 32> g;
                std::memcpy(g.data(), h.cpu().gpr, sizeof g);
                return g;
            }();
            const size_t writes = h.writes().size();
            const size_t bad = h.bad_entries().size();
            h.clear_slot_log();
            h.cpu().pc = q;
            wrapper(&h.cpu());
            std::vector<uint32_t> slices;
            for (const SlotCall& c : h.slot_log()) {
                if (std::strcmp(c.name, "slice_block") == 0) slices.push_back(static_cast<uint32_t>(c.args[0]));
            }
            const bool refused = h.bad_entries().size() == bad + 1 && h.bad_entries().back().expected == e0 &&
                                 h.bad_entries().back().received == q && h.cpu().pc == q && slices.empty();
            const bool resumed = h.bad_entries().size() == bad && h.cpu().pc == 0 && slices == std::vector<uint32_t>{q};
            const std::string where = module + " unit " + hex8(u.address) + " pc " + hex8(q);
            if (owned && !resumed)
                ADD_FAILURE() << where << ": expected the body to resume there (its entries reach it), actual "
                              << (refused ? "refused" : "neither resumed nor refused: " + h.slot_log_text());
            if (!owned && !refused)
                ADD_FAILURE() << where << ": expected a bad entry (" << hex8(e0) << ", " << hex8(q)
                              << ") (only the plain entry reaches it), actual "
                              << (resumed ? "resumed" : "neither resumed nor refused: " + h.slot_log_text());
            EXPECT_EQ(h.writes().size(), writes) << where << ": guest memory written";
            EXPECT_EQ(std::memcmp(regs.data(), h.cpu().gpr, sizeof regs), 0) << where << ": registers changed";
            h.cpu().pc = 0;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modules, BodySets, testing::ValuesIn(module_paths()),
                         [](const testing::TestParamInfo<std::string>& p) { return module_name(p.param); });

}  // namespace
}  // namespace psxhost
