// The deliverables of modules.tsv (name, folder, guest base), for tests that check every
// built module. Inline: PSX_MODULE_TABLE is a definition of each test's own sources.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace psxtest {

struct Deliverable {
    std::string name, folder, base;
};

inline std::vector<Deliverable> deliverables() {
    std::vector<Deliverable> out;
    std::ifstream in(PSX_MODULE_TABLE);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Deliverable d;
        std::getline(fields, d.name, '\t');
        std::getline(fields, d.folder, '\t');
        std::getline(fields, d.base, '\t');
        out.push_back(d);
    }
    return out;
}

}  // namespace psxtest
