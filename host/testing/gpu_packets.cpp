#include "host/testing/gpu_packets.h"

#include <cstdio>
#include <set>

#include "guest/records.h"

namespace psxhost {

namespace {

constexpr uint32_t kEnd = 0xFFFFFF;

constexpr uint32_t kPolyLineEndMask = 0xF000F000, kPolyLineEnd = 0x50005000;

// Words of a GP0 command the host decodes (command word included), 0 for any other.
unsigned command_words(uint8_t code) {
    const bool decoded = (code >= 0xE1 && code <= 0xE6) || code == 0x02 || (code >= 0x20 && code <= 0x43) ||
                         (code >= 0x50 && code <= 0x53) || (code >= 0x60 && code <= 0x6B);
    return decoded ? gp0_fixed_words(code) : 0;
}

GpuVertex xy(uint32_t w) {
    GpuVertex v;
    v.x = static_cast<int16_t>(w & 0xFFFF);
    v.y = static_cast<int16_t>(w >> 16);
    return v;
}

void uv(GpuVertex& v, uint32_t w) {
    v.u = static_cast<uint8_t>(w);
    v.v = static_cast<uint8_t>(w >> 8);
}

// Untextured shaded commands: n pairs of (colour, position) words.
void shaded_points(GpuPrim& p, const uint32_t* w, unsigned n) {
    for (unsigned i = 0; i < n; ++i) {
        GpuVertex v = xy(w[1 + 2 * i]);
        v.color = w[2 * i] & 0xFFFFFF;
        p.v.push_back(v);
    }
}

// Flat polygons of n points: a position word each after the command word.
void flat_points(GpuPrim& p, const uint32_t* w, unsigned n) {
    for (unsigned i = 0; i < n; ++i) {
        GpuVertex v = xy(w[1 + i]);
        v.color = p.color;
        p.v.push_back(v);
    }
}

// Textured polygons of n points: per point (a colour word when shaded,) a position word and a
// texture word; the palette in the first texture word's high half, the page in the second's.
void textured_points(GpuPrim& p, const uint32_t* w, unsigned n, bool shaded) {
    p.raw_texture = (p.code & 1) != 0;
    const unsigned stride = shaded ? 3 : 2;
    for (unsigned i = 0; i < n; ++i) {
        GpuVertex v = xy(w[1 + stride * i]);
        uv(v, w[2 + stride * i]);
        v.color = shaded ? w[stride * i] & 0xFFFFFF : p.color;
        p.v.push_back(v);
    }
    p.clut = static_cast<uint16_t>(w[2] >> 16);
    p.tpage = static_cast<uint16_t>(w[2 + stride] >> 16);
}

GpuPrim decode(uint8_t code, const uint32_t* w, unsigned n) {
    GpuPrim p;
    p.code = code;
    p.words.assign(w, w + n);
    p.color = w[0] & 0xFFFFFF;
    p.semi_transparent = (code & 2) != 0;
    if (code >= 0xE1 && code <= 0xE6) {
        p.kind = code == 0xE1 ? GpuPrim::Kind::DrawMode : GpuPrim::Kind::Setting;
        p.mode = w[0] & 0xFFFFFF;
        p.color = 0;
        p.semi_transparent = false;
    } else if (code == 0x02) {
        p.kind = GpuPrim::Kind::Fill;
        p.semi_transparent = false;
        GpuVertex v = xy(w[1]);
        v.color = p.color;
        p.v.push_back(v);
        p.w = static_cast<uint16_t>(w[2]);
        p.h = static_cast<uint16_t>(w[2] >> 16);
    } else if (code >= 0x20 && code <= 0x23) {
        p.kind = GpuPrim::Kind::Triangle;
        flat_points(p, w, 3);
    } else if (code >= 0x28 && code <= 0x2B) {
        p.kind = GpuPrim::Kind::Quad;
        flat_points(p, w, 4);
    } else if (code >= 0x24 && code <= 0x27) {
        p.kind = GpuPrim::Kind::TexturedTriangle;
        textured_points(p, w, 3, false);
    } else if (code >= 0x34 && code <= 0x37) {
        p.kind = GpuPrim::Kind::ShadedTexturedTriangle;
        textured_points(p, w, 3, true);
    } else if (code >= 0x48 && code <= 0x4B) {
        p.kind = GpuPrim::Kind::PolyLine;
        flat_points(p, w, n - 2);   // the points between the command word and the end word
    } else if (code >= 0x64 && code <= 0x67) {
        p.kind = GpuPrim::Kind::Sprite;
        p.raw_texture = (code & 1) != 0;
        GpuVertex v = xy(w[1]);
        uv(v, w[2]);
        v.color = p.color;
        p.v.push_back(v);
        p.clut = static_cast<uint16_t>(w[2] >> 16);
        p.w = static_cast<uint16_t>(w[3]);
        p.h = static_cast<uint16_t>(w[3] >> 16);
    } else if (code >= 0x60 && code <= 0x63) {
        p.kind = GpuPrim::Kind::Rect;
        GpuVertex v = xy(w[1]);
        v.color = p.color;
        p.v.push_back(v);
        p.w = static_cast<uint16_t>(w[2]);
        p.h = static_cast<uint16_t>(w[2] >> 16);
    } else if (code >= 0x2C && code <= 0x2F) {
        p.kind = GpuPrim::Kind::TexturedQuad;
        textured_points(p, w, 4, false);
    } else if (code >= 0x30 && code <= 0x33) {
        p.kind = GpuPrim::Kind::ShadedTriangle;
        shaded_points(p, w, 3);
    } else if (code >= 0x38 && code <= 0x3B) {
        p.kind = GpuPrim::Kind::ShadedQuad;
        shaded_points(p, w, 4);
    } else if (code >= 0x50 && code <= 0x53) {
        p.kind = GpuPrim::Kind::ShadedLine;
        shaded_points(p, w, 2);
    } else if (code >= 0x40 && code <= 0x43) {
        p.kind = GpuPrim::Kind::Line;
        for (unsigned i = 0; i < 2; ++i) {
            GpuVertex v = xy(w[1 + i]);
            v.color = p.color;
            p.v.push_back(v);
        }
    } else if (code >= 0x68 && code <= 0x6B) {
        p.kind = GpuPrim::Kind::Dot;
        GpuVertex v = xy(w[1]);
        v.color = p.color;
        p.v.push_back(v);
        p.w = 1;
        p.h = 1;
    } else if (code >= 0x3C && code <= 0x3F) {
        p.kind = GpuPrim::Kind::ShadedTexturedQuad;
        textured_points(p, w, 4, true);
    }
    return p;
}

}  // namespace

unsigned gp0_fixed_words(uint8_t c) {
    if (c == 0x02) return 3;
    if (c >= 0x20 && c < 0x40) {
        const unsigned points = (c & 8) != 0 ? 4 : 3;
        const bool textured = (c & 4) != 0, shaded = (c & 0x10) != 0;
        return 1 + points * (textured ? 2 : 1) + (shaded ? points - 1 : 0);
    }
    if (c >= 0x40 && c < 0x60) {
        if ((c & 8) != 0) return 0;
        return (c & 0x10) != 0 ? 4 : 3;
    }
    if (c >= 0x60 && c < 0x80) {
        const unsigned size = (c >> 3) & 3;   // 0 free, 1 dot, 2 8 x 8, 3 16 x 16
        return 2 + ((c & 4) != 0 ? 1 : 0) + (size == 0 ? 1 : 0);
    }
    if (c >= 0x80 && c < 0xA0) return 4;
    if (c >= 0xA0 && c < 0xE0) return 3;
    return 1;
}

unsigned gp0_command_words(const std::vector<uint32_t>& words, size_t i) {
    if (i >= words.size()) return 0;
    const uint8_t code = static_cast<uint8_t>(words[i] >> 24);
    if (code < 0x48 || code > 0x4B) return command_words(code);
    // A poly-line: at least two points, then the end word.
    for (size_t k = i + 3; k < words.size(); ++k) {
        if ((words[k] & kPolyLineEndMask) == kPolyLineEnd) return static_cast<unsigned>(k - i + 1);
    }
    return 0;
}

std::vector<GpuPrim> decode_words(const std::vector<uint32_t>& words) {
    std::vector<GpuPrim> out;
    size_t i = 0;
    while (i < words.size()) {
        const uint8_t code = static_cast<uint8_t>(words[i] >> 24);
        const unsigned n = gp0_command_words(words, i);
        if (n == 0 || i + n > words.size()) {
            // Unknown command, or one cut short by the end of the words: the rest raw.
            GpuPrim p;
            p.code = code;
            p.words.assign(words.begin() + static_cast<std::ptrdiff_t>(i), words.end());
            out.push_back(p);
            break;
        }
        out.push_back(decode(code, &words[i], n));
        i += n;
    }
    return out;
}

namespace {
std::vector<GpuPrim> packet_commands(Host& h, uint32_t packet) {
    const uint32_t tag = h.read32(packet);
    const unsigned count = tag >> 24;
    std::vector<uint32_t> words(count);
    for (unsigned i = 0; i < count; ++i) words[i] = h.read32(packet + 4 + 4 * i);
    std::vector<GpuPrim> out = decode_words(words);
    for (GpuPrim& p : out) p.packet = packet;
    return out;
}
}  // namespace

Recorded<GpuPrim> decode_packet(Host& h, uint32_t packet) {
    return Recorded<GpuPrim>(selection_name("GP0 commands of the packet at", packet), packet_commands(h, packet));
}

Recorded<GpuPrim> walk_ot(Host& h, uint32_t ot, uint32_t entries) {
    Recorded<GpuPrim> out{selection_name("packets drawn in the ordering table at", ot)};
    if (entries == 0) return out;
    const uint32_t ot_phys = ot & 0x1FFFFF;
    std::set<uint32_t> seen;
    uint32_t addr = ot + 4 * (entries - 1);
    int entry = -1;
    for (;;) {
        const uint32_t phys = addr & 0x1FFFFF;
        if (!seen.insert(phys).second) {
            h.fault("ordering table at " + hex8(ot) + ": the chain loops at " + hex8(addr));
            break;
        }
        if (phys - ot_phys < 4 * entries && (phys - ot_phys) % 4 == 0) entry = static_cast<int>((phys - ot_phys) / 4);
        const size_t before = h.faults().size();
        const uint32_t tag = h.read32(addr);
        if (h.faults().size() != before) break;
        if ((tag >> 24) != 0) {
            for (GpuPrim& p : packet_commands(h, addr)) {
                p.ot_entry = entry;
                out.push_back(std::move(p));
            }
        }
        const uint32_t next = tag & 0xFFFFFF;
        if (next == kEnd) break;
        if (next >= kRamSize) {
            h.fault("ordering table at " + hex8(ot) + ": the tag at " + hex8(addr) + " links to " + hex8(next) +
                    ", outside main RAM");
            break;
        }
        addr = 0x80000000u | next;
    }
    return out;
}

Recorded<GpuPrim> walk_frame(Host& h, uint32_t buffer) {
    const uint32_t buf = gv_main + main_rec::buf + frame_buf_rec::size * (buffer & 1);
    return walk_ot(h, buf + frame_buf_rec::ot, frame_buf_rec::ot_entries);
}

std::string to_string(const GpuPrim& p) {
    char buf[160];
    std::string s;
    switch (p.kind) {
    case GpuPrim::Kind::DrawMode:
        std::snprintf(buf, sizeof buf, "draw_mode %06X", p.mode);
        return buf;
    case GpuPrim::Kind::Sprite:
        std::snprintf(buf, sizeof buf, "sprite %02X at %d,%d size %ux%u uv %u,%u clut %04X colour %06X", p.code,
                      p.v[0].x, p.v[0].y, p.w, p.h, p.v[0].u, p.v[0].v, p.clut, p.color);
        return buf;
    case GpuPrim::Kind::Rect:
        std::snprintf(buf, sizeof buf, "rect %02X at %d,%d size %ux%u colour %06X", p.code, p.v[0].x, p.v[0].y, p.w,
                      p.h, p.color);
        return buf;
    case GpuPrim::Kind::Dot:
        std::snprintf(buf, sizeof buf, "dot %02X at %d,%d colour %06X", p.code, p.v[0].x, p.v[0].y, p.color);
        return buf;
    case GpuPrim::Kind::Line:
        std::snprintf(buf, sizeof buf, "mono line %02X (%d,%d)-(%d,%d) colour %06X", p.code, p.v[0].x, p.v[0].y,
                      p.v[1].x, p.v[1].y, p.color);
        return buf;
    case GpuPrim::Kind::ShadedLine:
    case GpuPrim::Kind::ShadedTriangle:
    case GpuPrim::Kind::ShadedQuad:
        std::snprintf(buf, sizeof buf,
                      p.kind == GpuPrim::Kind::ShadedLine       ? "line %02X"
                      : p.kind == GpuPrim::Kind::ShadedTriangle ? "triangle %02X"
                                                                : "shaded quad %02X",
                      p.code);
        s = buf;
        for (const GpuVertex& v : p.v) {
            std::snprintf(buf, sizeof buf, " (%d,%d %06X)", v.x, v.y, v.color);
            s += buf;
        }
        return s;
    case GpuPrim::Kind::TexturedQuad:
    case GpuPrim::Kind::ShadedTexturedQuad:
        std::snprintf(buf, sizeof buf, "quad %02X clut %04X tpage %04X", p.code, p.clut, p.tpage);
        s = buf;
        for (const GpuVertex& v : p.v) {
            std::snprintf(buf, sizeof buf, " (%d,%d uv %u,%u %06X)", v.x, v.y, v.u, v.v, v.color);
            s += buf;
        }
        return s;
    case GpuPrim::Kind::Setting:
        std::snprintf(buf, sizeof buf, "setting %02X %06X", p.code, p.mode);
        return buf;
    case GpuPrim::Kind::Fill:
        std::snprintf(buf, sizeof buf, "fill at %d,%d size %ux%u colour %06X", p.v[0].x, p.v[0].y, p.w, p.h, p.color);
        return buf;
    case GpuPrim::Kind::Triangle:
    case GpuPrim::Kind::Quad:
    case GpuPrim::Kind::PolyLine:
        std::snprintf(buf, sizeof buf,
                      p.kind == GpuPrim::Kind::Triangle ? "flat triangle %02X colour %06X"
                      : p.kind == GpuPrim::Kind::Quad   ? "flat quad %02X colour %06X"
                                                        : "poly-line %02X colour %06X",
                      p.code, p.color);
        s = buf;
        for (const GpuVertex& v : p.v) {
            std::snprintf(buf, sizeof buf, " (%d,%d)", v.x, v.y);
            s += buf;
        }
        return s;
    case GpuPrim::Kind::TexturedTriangle:
    case GpuPrim::Kind::ShadedTexturedTriangle:
        std::snprintf(buf, sizeof buf, "textured triangle %02X clut %04X tpage %04X", p.code, p.clut, p.tpage);
        s = buf;
        for (const GpuVertex& v : p.v) {
            std::snprintf(buf, sizeof buf, " (%d,%d uv %u,%u %06X)", v.x, v.y, v.u, v.v, v.color);
            s += buf;
        }
        return s;
    case GpuPrim::Kind::Raw:
        std::snprintf(buf, sizeof buf, "raw %02X", p.code);
        s = buf;
        for (uint32_t w : p.words) s.append(" ").append(hex8(w));
        return s;
    }
    return s;
}

}  // namespace psxhost
