// The resident record that keeps the gameplay module's saved best scores while the module is
// not loaded, handed out by res_get_results_record.
#pragma once

#include <cstdint>
#include <memory>

#include "host/core/host.h"

namespace psxhost {

struct ResultsRecord {
    uint32_t addr = 0x800FA000;   // the record (three words: used mark, best of variant 2, of 3)
    uint32_t calls = 0;           // res_get_results_record calls
};

// Stand-in for
//   res_get_results_record  a0 = 2: v0 = the record's address; any other a0 is a fault (v0 = 0)
// The record is written as zero words at the install (word 0 = 0: never used); it keeps
// what the module writes there for as long as the host runs, also across loads of modules.
std::shared_ptr<ResultsRecord> install_results_record(Host& h, uint32_t addr = 0x800FA000);

}  // namespace psxhost
