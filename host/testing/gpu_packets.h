// Ordering tables and the GPU packets linked into them, decoded for assertions.
//
// A packet starts with a tag word: (number of GP0 words that follow) << 24 | 24-bit address
// of the next packet or entry; 0xFFFFFF ends the chain. An ordering table is an array of
// such tags, drawn from its last entry: each entry's chain leads through the packets linked
// at it to the entry below. The walk follows the chain from the last entry and decodes the
// GP0 commands of every packet on the way, in drawing order.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/core/host.h"

namespace psxhost {

struct GpuVertex {
    int16_t x = 0, y = 0;
    uint8_t u = 0, v = 0;
    uint32_t color = 0;        // 24-bit colour of the vertex (shaded primitives), else the primitive's
};

struct GpuPrim {
    enum class Kind {
        DrawMode,        // 0xE1
        Sprite,          // 0x64-0x67: textured rectangle of free size
        TexturedQuad,    // 0x2C-0x2F: flat textured four-point polygon
        ShadedTexturedQuad,  // 0x3C-0x3F: Gouraud-shaded textured four-point polygon
        Rect,            // 0x60-0x63: flat rectangle of free size
        ShadedTriangle,  // 0x30-0x33: Gouraud-shaded three-point polygon
        ShadedQuad,      // 0x38-0x3B: Gouraud-shaded four-point polygon
        ShadedLine,      // 0x50-0x53: Gouraud-shaded line of two points
        Line,            // 0x40-0x43: monochrome line of two points
        Dot,             // 0x68-0x6B: monochrome 1 x 1 rectangle
        Triangle,        // 0x20-0x23: flat three-point polygon
        TexturedTriangle,    // 0x24-0x27: flat textured three-point polygon
        Quad,            // 0x28-0x2B: flat four-point polygon
        ShadedTexturedTriangle,  // 0x34-0x37: Gouraud-shaded textured three-point polygon
        PolyLine,        // 0x48-0x4B: monochrome line through the points up to the end word
        Fill,            // 0x02: VRAM rectangle filled with a colour (no drawing area, no offset)
        Setting,         // 0xE2-0xE6: texture window, drawing area corners, offset, mask
        Raw,             // any other command: the rest of the packet as raw words
    };
    Kind kind = Kind::Raw;
    uint8_t code = 0;          // GP0 command byte
    uint32_t packet = 0;       // guest address of the packet's tag word
    int ot_entry = -1;         // ordering-table entry the packet is linked at (-1: unknown)
    uint32_t color = 0;        // 24-bit colour of the command word
    bool semi_transparent = false;  // command bit 1
    bool raw_texture = false;       // command bit 0 (textured commands)
    std::vector<GpuVertex> v;  // Sprite, Rect and Dot: one (top-left); lines: two; triangles: three; quads: four
    uint16_t w = 0, h = 0;     // Sprite, Rect and Fill
    uint16_t clut = 0;         // textured: palette word
    uint16_t tpage = 0;        // textured polygons: texture-page word
    uint32_t mode = 0;         // DrawMode and Setting: the low 24 bits
    std::vector<uint32_t> words;  // the command's words as they are in memory
};

// Walks the ordering table of `entries` tags at `ot` from its last entry. A chain that
// leaves guest RAM, loops or ends early is reported as a host fault and ends the walk. The
// list is named "packets drawn in the ordering table at <ot>".
Recorded<GpuPrim> walk_ot(Host& h, uint32_t ot, uint32_t entries);
// The ordering table of frame buffer `buffer` (0 or 1) of gv_main.
Recorded<GpuPrim> walk_frame(Host& h, uint32_t buffer);
// The GP0 commands of one packet (tag at `packet`), named "GP0 commands of the packet at
// <packet>".
Recorded<GpuPrim> decode_packet(Host& h, uint32_t packet);
// The GP0 commands of a word stream (a packet's words without its tag); a command cut short
// by the end of the words, or one the decoder does not know, is kept raw with the rest.
std::vector<GpuPrim> decode_words(const std::vector<uint32_t>& words);
// Words of the GP0 command that starts at words[i] (command word included) as the decoder
// reads it, 0 for a command it does not know; a poly-line runs up to and with its end word
// (any word w with (w & 0xF000F000) == 0x50005000, as 0x55555555), and is 0 while that word
// is not among the words.
unsigned gp0_command_words(const std::vector<uint32_t>& words, size_t i);
// Words of any GP0 command by its command byte, as the GPU takes them (command word
// included; 1 for a command of no parameters), 0 for a poly-line (its end word ends it).
unsigned gp0_fixed_words(uint8_t code);

// The commands of `drawn` (a table's packets in drawing order) in the order their packets
// were linked, the last drawn first, named `what`.
inline Recorded<GpuPrim> in_link_order(const std::vector<GpuPrim>& drawn, std::string what) {
    return Recorded<GpuPrim>(std::move(what), std::vector<GpuPrim>(drawn.rbegin(), drawn.rend()));
}

std::string to_string(const GpuPrim& p);

}  // namespace psxhost
