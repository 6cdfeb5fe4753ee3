// Reads the func_XXXXXXXX names a module defines from its ELF dynamic symbol table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace psxhost {

// Fills out with the guest addresses of the defined func_ symbols (eight hexadecimal
// digits after the prefix), ascending and without duplicates. false with a reason in
// error when the file is no readable 64-bit ELF file with a dynamic symbol table.
bool read_func_exports(const std::string& path, std::vector<uint32_t>& out, std::string& error);

}  // namespace psxhost
