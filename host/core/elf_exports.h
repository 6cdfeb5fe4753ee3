// Reads what the tests and the host need from a module's ELF file: the func_XXXXXXXX names
// it defines (its dynamic symbol table), a data symbol's value and a section's contents.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace psxhost {

// Fills out with the guest addresses of the defined func_ symbols (eight hexadecimal
// digits after the prefix), ascending and without duplicates. false with a reason in
// error when the file is no readable 64-bit ELF file with a dynamic symbol table.
bool read_func_exports(const std::string& path, std::vector<uint32_t>& out, std::string& error);

// The value (the offset from the load base, for a shared library) of the defined data
// symbol `name` in the file's ELF symbol table (.symtab, which holds the hidden symbols too);
// false when the file has no such table or no such symbol.
bool read_object_symbol(const std::string& path, const char* name, uint64_t& value);

// The contents of the section `name` (as in the file, PROGBITS); false when the file is no
// readable 64-bit ELF file or has no such section.
bool read_section(const std::string& path, const char* name, std::vector<char>& out);

}  // namespace psxhost
