// The walk of one of the region program's ordering tables as the GPU's list DMA follows it:
// from the table's entry 0 along the links (the low 24 bits of each node's first word) to the
// end marker 0x00FFFFFF. A node inside the table is one of its entries; any other node is a
// packet, noted with the entry it hangs behind, its length byte (bits 24-31 of the tag) and
// its first command byte (byte +7).
#pragma once

#include <cstdint>
#include <vector>

#include "host/core/host.h"

namespace ot_walk {

struct Packet {
    uint32_t addr;    // the packet, as a KSEG0 address
    unsigned entry;   // the table entry it is linked behind
    uint8_t words;    // the tag's length byte
    uint8_t code;     // the first command byte
};

struct Walk {
    std::vector<Packet> packets;   // in drawing order
    bool ended = false;            // the end marker was reached within the node limit
};

// The packets of the table of `entries` words at `table`, following at most `limit` nodes.
inline Walk table_packets(psxhost::Host& h, uint32_t table, unsigned entries, unsigned limit = 65536) {
    constexpr uint32_t link_mask = 0x00FFFFFF, end_marker = 0x00FFFFFF;
    Walk w;
    uint32_t at = table;
    unsigned entry = 0;
    for (unsigned n = 0; n < limit; ++n) {
        const uint32_t link = h.read32(at) & link_mask;
        if (link == end_marker) {
            w.ended = true;
            break;
        }
        at = 0x80000000u | link;
        if (at >= table && at < table + 4 * entries && (at - table) % 4 == 0) {
            entry = (at - table) / 4;
        } else {
            w.packets.push_back(Packet{at, entry, static_cast<uint8_t>(h.read8(at + 3)), static_cast<uint8_t>(h.read8(at + 7))});
        }
    }
    return w;
}

}  // namespace ot_walk
