// What the host sees of every built module: the exports, the ABI version, the identity,
// and globals that stay separate between modules loaded side by side.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "deliverables.h"
#include "module.h"
#include "recorder.h"

namespace {

using psxtest::Deliverable;
using psxtest::deliverables;

std::string module_path(const std::string& name) { return std::string(PSX_MODULE_DIR) + "/" + name + ".so"; }
std::string test_module_path(const std::string& name) { return std::string(PSX_TEST_MODULE_DIR) + "/" + name + ".so"; }

// Names of the defined symbols in a library's dynamic symbol table.
std::vector<std::string> dynamic_symbols(const std::string& path) {
    std::vector<std::string> out;
    const std::string cmd = "nm -D --defined-only '" + path + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
    if (!p) return out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p.get())) {
        std::istringstream line(buf);
        std::string addr, type, name;
        if (line >> addr >> type >> name) out.push_back(name);
    }
    return out;
}

TEST(Modules, TableListsTheThirtySixDeliverables) {
    const auto all = deliverables();
    EXPECT_EQ(all.size(), 36u);
    std::set<std::string> names;
    for (const auto& d : all) {
        names.insert(d.name);
        EXPECT_TRUE(d.base == "00136000" || d.base == "0013D000" || d.base == "00100000") << d.name;
    }
    EXPECT_EQ(names.size(), all.size());
}

TEST(Modules, ExportOnlyTheFixedNamesAndTranslatedEntries) {
    static const std::set<std::string> fixed = {"overlay_abi", "overlay_init", "overlay_flush_cycles",
                                                "overlay_pair_id"};
    static const std::set<std::string> toolchain = {"_init", "_fini", "_edata", "_end", "__bss_start"};
    auto is_entry = [](const std::string& s) {
        if (s.size() != 13 || s.rfind("func_", 0) != 0) return false;
        return s.find_first_not_of("0123456789ABCDEF", 5) == std::string::npos;
    };
    std::vector<std::string> paths;
    for (const auto& d : deliverables()) paths.push_back(module_path(d.name));
    paths.push_back(test_module_path("test_scheme"));
    paths.push_back(test_module_path("test_twin"));
    for (const std::string& path : paths) {
        const auto syms = dynamic_symbols(path);
        ASSERT_FALSE(syms.empty()) << path;
        std::set<std::string> seen_fixed;
        for (const std::string& s : syms) {
            if (fixed.count(s)) {
                seen_fixed.insert(s);
            } else {
                EXPECT_TRUE(is_entry(s) || toolchain.count(s)) << path << " exports " << s;
            }
        }
        EXPECT_EQ(seen_fixed, fixed) << path;
    }
}

TEST(Modules, EveryDeliverableLoadsWithTheAbiAndADistinctIdentity) {
    psxtest::Recorder rec;
    std::set<uint64_t> ids;
    for (const auto& d : deliverables()) {
        psxtest::Module m(module_path(d.name));
        EXPECT_EQ(m.abi(), 22u) << d.name;
        m.init(&rec.table);
        EXPECT_EQ(m.abi(), 22u) << d.name;
        m.flush();  // nothing pending: no call
        EXPECT_TRUE(ids.insert(m.pair_id()).second) << d.name << " repeats an identity";
    }
    EXPECT_EQ(ids.size(), 36u);
    EXPECT_TRUE(rec.of("add_cycles").empty());
}

// Two modules side by side: each has its own copy of the table and its own pending count.
TEST(Modules, GlobalsAreSeparateBetweenModules) {
    psxtest::Module twin(test_module_path("test_twin"));
    psxtest::Module scheme(test_module_path("test_scheme"));
    psxtest::Recorder rec;
    rec.record_memory = false;
    psx_host_callbacks quiet{};  // a table with no cycle sink
    twin.init(&rec.table);
    scheme.init(&quiet);

    rec.ctx.gpr[31] = 0x80200000;
    twin.run(rec.ctx, 0x80100100);  // fall-through exit: cycles stay pending in twin
    EXPECT_EQ(rec.ctx.pc, 0x80100108u);
    EXPECT_TRUE(rec.of("add_cycles").empty());

    scheme.flush();  // the other module has nothing pending and no sink
    EXPECT_TRUE(rec.of("add_cycles").empty());
    twin.flush();
    ASSERT_EQ(rec.of("add_cycles").size(), 1u);
    EXPECT_EQ(rec.of("add_cycles")[0].args[0], 2u);
    // The trace hook of scheme's table (null) was not used by twin and vice versa.
    EXPECT_EQ(rec.of("trace_call_entry").size(), 1u);
}

}  // namespace
