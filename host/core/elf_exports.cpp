#include "host/core/elf_exports.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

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

// An ELF file read a piece at a time: the header, the section headers and the symbol tables
// asked for with their string tables, not the rest of the file (a module built with the
// sanitizers is tens of megabytes, most of it code and line tables, and every test loads its
// modules afresh).
class ElfFile {
public:
    explicit ElfFile(const std::string& path) : path_(path), fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~ElfFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    ElfFile(const ElfFile&) = delete;
    ElfFile& operator=(const ElfFile&) = delete;

    // Reads the ELF header and the section headers; false with the reason in error.
    bool open(std::string& error) {
        struct stat st {};
        if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
            error = "cannot open " + path_;
            return false;
        }
        size_ = static_cast<uint64_t>(std::max<off_t>(st.st_size, 0));
        Elf64_Ehdr eh;
        if (!fits(0, sizeof eh)) {
            error = path_ + " is too short for an ELF header";
            return false;
        }
        if (!read(0, &eh, sizeof eh, error)) return false;
        if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64) {
            error = path_ + " is not a 64-bit ELF file";
            return false;
        }
        if (eh.e_shentsize != sizeof(Elf64_Shdr) || !fits(eh.e_shoff, uint64_t{eh.e_shnum} * sizeof(Elf64_Shdr))) {
            error = path_ + " has no readable section headers";
            return false;
        }
        sections_.resize(eh.e_shnum);
        names_index_ = eh.e_shstrndx;
        return read(eh.e_shoff, sections_.data(), sections_.size() * sizeof(Elf64_Shdr), error);
    }

    // Calls visit(symbol, name) for each defined symbol of type symbol_type in the tables of
    // section type table_type (SHT_DYNSYM or SHT_SYMTAB, named `table` in the reasons) until
    // visit returns true. false with the reason in error when such a table or its string
    // table lies outside the file or cannot be read, or when there is no such table.
    template <class Visit>
    bool visit_symbols(uint32_t table_type, const char* table, unsigned symbol_type, std::string& error, Visit visit) {
        bool found = false;
        for (const Elf64_Shdr& s : sections_) {
            if (s.sh_type != table_type) continue;
            if (s.sh_link >= sections_.size() || s.sh_entsize != sizeof(Elf64_Sym) || !fits(s.sh_offset, s.sh_size)) {
                error = path_ + " has a malformed " + table + " symbol table";
                return false;
            }
            const Elf64_Shdr& strtab = sections_[s.sh_link];
            if (!fits(strtab.sh_offset, strtab.sh_size)) {
                error = path_ + " has a malformed " + table + " string table";
                return false;
            }
            found = true;
            std::vector<Elf64_Sym> syms(s.sh_size / sizeof(Elf64_Sym));
            // One byte more than the table, always 0, so that every name read ends inside.
            std::vector<char> names(strtab.sh_size + 1, '\0');
            if (!read(s.sh_offset, syms.data(), syms.size() * sizeof(Elf64_Sym), error) ||
                !read(strtab.sh_offset, names.data(), strtab.sh_size, error)) {
                return false;
            }
            for (const Elf64_Sym& sym : syms) {
                if (sym.st_shndx == SHN_UNDEF || ELF64_ST_TYPE(sym.st_info) != symbol_type) continue;
                if (sym.st_name >= strtab.sh_size) continue;
                if (visit(sym, names.data() + sym.st_name)) return true;
            }
        }
        if (!found) {
            error = path_ + " has no " + table + " symbol table";
            return false;
        }
        return true;
    }

    // The contents of the PROGBITS section `name`; false when there is none or it cannot be read.
    bool read_section(const char* name, std::vector<char>& out, std::string& error) {
        if (names_index_ >= sections_.size()) return false;
        const Elf64_Shdr& strtab = sections_[names_index_];
        if (!fits(strtab.sh_offset, strtab.sh_size)) return false;
        // One byte more than the table, always 0, so that every name read ends inside.
        std::vector<char> names(strtab.sh_size + 1, '\0');
        if (!read(strtab.sh_offset, names.data(), strtab.sh_size, error)) return false;
        for (const Elf64_Shdr& s : sections_) {
            if (s.sh_name >= strtab.sh_size || std::strcmp(names.data() + s.sh_name, name) != 0) continue;
            if (s.sh_type != SHT_PROGBITS || !fits(s.sh_offset, s.sh_size)) return false;
            out.resize(s.sh_size);
            return read(s.sh_offset, out.data(), out.size(), error);
        }
        return false;
    }

private:
    bool fits(uint64_t off, uint64_t len) const { return off <= size_ && len <= size_ - off; }

    bool read(uint64_t off, void* dst, size_t len, std::string& error) {
        auto* p = static_cast<char*>(dst);
        while (len > 0) {
            const ssize_t n = ::pread(fd_, p, len, static_cast<off_t>(off));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                error = "cannot read " + path_;
                return false;
            }
            p += n;
            off += static_cast<uint64_t>(n);
            len -= static_cast<size_t>(n);
        }
        return true;
    }

    std::string path_;
    int fd_;
    uint64_t size_ = 0;
    size_t names_index_ = 0;
    std::vector<Elf64_Shdr> sections_;
};

}  // namespace

bool read_func_exports(const std::string& path, std::vector<uint32_t>& out, std::string& error) {
    ElfFile file(path);
    if (!file.open(error)) return false;
    out.clear();
    const bool ok = file.visit_symbols(SHT_DYNSYM, "dynamic", STT_FUNC, error, [&](const Elf64_Sym&, const char* name) {
        uint32_t addr;
        if (parse_func_name(name, addr)) out.push_back(addr);
        return false;
    });
    if (!ok) return false;
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return true;
}

bool read_object_symbol(const std::string& path, const char* name, uint64_t& value) {
    ElfFile file(path);
    std::string error;
    if (!file.open(error)) return false;
    bool found = false;
    const bool ok = file.visit_symbols(SHT_SYMTAB, "static", STT_OBJECT, error, [&](const Elf64_Sym& sym, const char* sname) {
        if (std::strcmp(sname, name) != 0) return false;
        value = sym.st_value;
        found = true;
        return true;
    });
    return ok && found;
}

bool read_section(const std::string& path, const char* name, std::vector<char>& out) {
    ElfFile file(path);
    std::string error;
    return file.open(error) && file.read_section(name, out, error);
}

}  // namespace psxhost
