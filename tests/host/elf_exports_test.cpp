// Reading a module's symbols from its file: the func_ exports of the dynamic symbol table,
// a hidden data symbol of the full symbol table, and the reasons a file is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/core/elf_exports.h"

#include <elf.h>

#include <cstring>

namespace psxhost {
namespace {

const std::string kScheme = PSX_TEST_MODULE_DIR "/test_scheme.so";

std::vector<char> file_bytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

std::string write_file(const std::string& name, const std::vector<char>& bytes) {
    const std::string path = testing::TempDir() + name;
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// The file with its symbol tables' offsets set to the end of the file.
std::vector<char> with_symbol_tables_outside(std::vector<char> bytes) {
    Elf64_Ehdr eh;
    std::memcpy(&eh, bytes.data(), sizeof eh);
    for (unsigned i = 0; i < eh.e_shnum; ++i) {
        Elf64_Shdr sh;
        char* at = bytes.data() + eh.e_shoff + i * sizeof sh;
        std::memcpy(&sh, at, sizeof sh);
        if (sh.sh_type != SHT_DYNSYM && sh.sh_type != SHT_SYMTAB) continue;
        sh.sh_offset = bytes.size();
        std::memcpy(at, &sh, sizeof sh);
    }
    return bytes;
}

TEST(ElfSymbols, AModulesExportsAndItsHiddenStorePcWord) {
    std::vector<uint32_t> funcs;
    std::string error;
    ASSERT_TRUE(read_func_exports(kScheme, funcs, error)) << error;
    for (uint32_t addr : {0x80120000u, 0x80120100u, 0x80120110u, 0x80136D58u, 0x80136D68u}) {
        EXPECT_TRUE(std::binary_search(funcs.begin(), funcs.end(), addr)) << std::hex << addr;
    }
    EXPECT_TRUE(std::adjacent_find(funcs.begin(), funcs.end(), std::greater_equal<uint32_t>()) == funcs.end())
        << "ascending, without duplicates";

    uint64_t value = 0;
    EXPECT_TRUE(read_object_symbol(kScheme, "g_debug_last_store_pc", value));
    EXPECT_NE(value, 0u);
    // Only the whole name of a defined data symbol is found: not a prefix of it, not a
    // function, not an undefined name.
    for (const char* name : {"g_debug_last_store", "g_debug_last_store_pc_", "overlay_abi", "no_such_symbol"}) {
        uint64_t other = 7;
        EXPECT_FALSE(read_object_symbol(kScheme, name, other)) << name;
        EXPECT_EQ(other, 7u) << name;
    }
}

TEST(ElfSymbols, FilesThatAreNoReadableModuleAreRefusedWithTheReason) {
    const std::vector<char> scheme = file_bytes(kScheme);
    ASSERT_GT(scheme.size(), 4096u);
    struct Case {
        const char* name;
        std::vector<char> bytes;  // empty with missing: no file at all
        bool missing;
        const char* reason;
    };
    const Case cases[] = {
        {"missing.so", {}, true, "cannot open"},
        {"empty.so", {}, false, "is too short for an ELF header"},
        {"header_less_a_byte.so", std::vector<char>(scheme.begin(), scheme.begin() + 63), false,
         "is too short for an ELF header"},
        {"text.so", std::vector<char>(64, 'x'), false, "is not a 64-bit ELF file"},
        {"header_only.so", std::vector<char>(scheme.begin(), scheme.begin() + 64), false,
         "has no readable section headers"},
        {"last_byte_cut.so", std::vector<char>(scheme.begin(), scheme.end() - 1), false,
         "has no readable section headers"},
        {"tables_outside.so", with_symbol_tables_outside(scheme), false, "has a malformed dynamic symbol table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.missing ? testing::TempDir() + c.name : write_file(c.name, c.bytes);
        std::vector<uint32_t> funcs;
        std::string error;
        EXPECT_FALSE(read_func_exports(path, funcs, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        uint64_t value = 7;
        EXPECT_FALSE(read_object_symbol(path, "g_debug_last_store_pc", value));
        EXPECT_EQ(value, 7u);
    }
    // The whole file copied is read as the module itself.
    std::vector<uint32_t> funcs, copied;
    std::string error;
    ASSERT_TRUE(read_func_exports(kScheme, funcs, error)) << error;
    ASSERT_TRUE(read_func_exports(write_file("copy.so", scheme), copied, error)) << error;
    EXPECT_EQ(copied, funcs);
}

}  // namespace
}  // namespace psxhost
