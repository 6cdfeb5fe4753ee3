#include "host/core/elf_exports.h"

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace psxhost {

namespace {

bool parse_func_name(const char* s, uint32_t& addr) {
    if (std::strncmp(s, "func_", 5) != 0) return false;
    s += 5;
    uint32_t v = 0;
    for (int i = 0; i < 8; ++i) {
        const char c = s[i];
        uint32_t d;
        if (c >= '0' && c <= '9') d = static_cast<uint32_t>(c - '0');
        else if (c >= 'A' && c <= 'F') d = static_cast<uint32_t>(c - 'A' + 10);
        else return false;
        v = (v << 4) | d;
    }
    if (s[8] != '\0') return false;
    addr = v;
    return true;
}

}  // namespace

bool read_func_exports(const std::string& path, std::vector<uint32_t>& out, std::string& error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot open " + path;
        return false;
    }
    f.seekg(0, std::ios::end);
    std::vector<char> file(static_cast<size_t>(std::max<std::streamoff>(f.tellg(), 0)));
    f.seekg(0, std::ios::beg);
    f.read(file.data(), static_cast<std::streamsize>(file.size()));
    if (!f) {
        error = "cannot read " + path;
        return false;
    }
    auto fits = [&](uint64_t off, uint64_t len) { return off <= file.size() && len <= file.size() - off; };

    Elf64_Ehdr eh;
    if (!fits(0, sizeof eh)) {
        error = path + " is too short for an ELF header";
        return false;
    }
    std::memcpy(&eh, file.data(), sizeof eh);
    if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64) {
        error = path + " is not a 64-bit ELF file";
        return false;
    }
    if (eh.e_shentsize != sizeof(Elf64_Shdr) || !fits(eh.e_shoff, uint64_t{eh.e_shnum} * sizeof(Elf64_Shdr))) {
        error = path + " has no readable section headers";
        return false;
    }
    std::vector<Elf64_Shdr> sh(eh.e_shnum);
    std::memcpy(sh.data(), file.data() + eh.e_shoff, sh.size() * sizeof(Elf64_Shdr));

    out.clear();
    bool found = false;
    for (const Elf64_Shdr& s : sh) {
        if (s.sh_type != SHT_DYNSYM) continue;
        if (s.sh_link >= sh.size() || s.sh_entsize != sizeof(Elf64_Sym) || !fits(s.sh_offset, s.sh_size)) {
            error = path + " has a malformed dynamic symbol table";
            return false;
        }
        const Elf64_Shdr& strtab = sh[s.sh_link];
        if (!fits(strtab.sh_offset, strtab.sh_size)) {
            error = path + " has a malformed dynamic string table";
            return false;
        }
        found = true;
        const size_t n = s.sh_size / sizeof(Elf64_Sym);
        for (size_t i = 0; i < n; ++i) {
            Elf64_Sym sym;
            std::memcpy(&sym, file.data() + s.sh_offset + i * sizeof sym, sizeof sym);
            if (sym.st_shndx == SHN_UNDEF || ELF64_ST_TYPE(sym.st_info) != STT_FUNC) continue;
            if (sym.st_name >= strtab.sh_size) continue;
            const char* name = file.data() + strtab.sh_offset + sym.st_name;
            if (std::memchr(name, '\0', strtab.sh_size - sym.st_name) == nullptr) continue;
            uint32_t addr;
            if (parse_func_name(name, addr)) out.push_back(addr);
        }
    }
    if (!found) {
        error = path + " has no dynamic symbol table";
        return false;
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return true;
}

namespace {

// A whole ELF file with its section headers.
struct ElfFile {
    std::vector<char> bytes;
    std::vector<Elf64_Shdr> sections;
    bool fits(uint64_t off, uint64_t len) const { return off <= bytes.size() && len <= bytes.size() - off; }
};

bool read_elf(const std::string& path, ElfFile& elf) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    elf.bytes.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    Elf64_Ehdr eh;
    if (!elf.fits(0, sizeof eh)) return false;
    std::memcpy(&eh, elf.bytes.data(), sizeof eh);
    if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64) return false;
    if (eh.e_shentsize != sizeof(Elf64_Shdr) || !elf.fits(eh.e_shoff, uint64_t{eh.e_shnum} * sizeof(Elf64_Shdr)))
        return false;
    elf.sections.resize(eh.e_shnum);
    std::memcpy(elf.sections.data(), elf.bytes.data() + eh.e_shoff, elf.sections.size() * sizeof(Elf64_Shdr));
    return true;
}

}  // namespace

bool read_object_symbol(const std::string& path, const char* name, uint64_t& value) {
    ElfFile elf;
    if (!read_elf(path, elf)) return false;
    const std::vector<char>& file = elf.bytes;
    const std::vector<Elf64_Shdr>& sh = elf.sections;
    const size_t want = std::strlen(name);
    for (const Elf64_Shdr& s : sh) {
        if (s.sh_type != SHT_SYMTAB) continue;
        if (s.sh_link >= sh.size() || s.sh_entsize != sizeof(Elf64_Sym) || !elf.fits(s.sh_offset, s.sh_size)) return false;
        const Elf64_Shdr& strtab = sh[s.sh_link];
        if (!elf.fits(strtab.sh_offset, strtab.sh_size)) return false;
        const size_t n = s.sh_size / sizeof(Elf64_Sym);
        for (size_t i = 0; i < n; ++i) {
            Elf64_Sym sym;
            std::memcpy(&sym, file.data() + s.sh_offset + i * sizeof sym, sizeof sym);
            if (sym.st_shndx == SHN_UNDEF || ELF64_ST_TYPE(sym.st_info) != STT_OBJECT) continue;
            if (sym.st_name >= strtab.sh_size || strtab.sh_size - sym.st_name <= want) continue;
            const char* sname = file.data() + strtab.sh_offset + sym.st_name;
            if (std::memcmp(sname, name, want + 1) != 0) continue;
            value = sym.st_value;
            return true;
        }
    }
    return false;
}

bool read_section(const std::string& path, const char* name, std::vector<char>& out) {
    ElfFile elf;
    if (!read_elf(path, elf)) return false;
    Elf64_Ehdr eh;
    std::memcpy(&eh, elf.bytes.data(), sizeof eh);
    if (eh.e_shstrndx >= elf.sections.size()) return false;
    const Elf64_Shdr& names = elf.sections[eh.e_shstrndx];
    if (!elf.fits(names.sh_offset, names.sh_size)) return false;
    const size_t want = std::strlen(name);
    for (const Elf64_Shdr& s : elf.sections) {
        if (s.sh_name >= names.sh_size || names.sh_size - s.sh_name <= want) continue;
        if (std::memcmp(elf.bytes.data() + names.sh_offset + s.sh_name, name, want + 1) != 0) continue;
        if (s.sh_type != SHT_PROGBITS || !elf.fits(s.sh_offset, s.sh_size)) return false;
        out.assign(elf.bytes.data() + s.sh_offset, elf.bytes.data() + s.sh_offset + s.sh_size);
        return true;
    }
    return false;
}

}  // namespace psxhost
