// Fixed-point GTE commands and register access on the guest context's register files.
#include "gte.h"

#include <algorithm>
#include <array>
#include <bit>

namespace psxhost::gte {
namespace {

// Data register numbers.
enum : unsigned {
    VXY0 = 0, VZ0 = 1, RGBC = 6, OTZ = 7, IR0 = 8, IR1 = 9, IR2 = 10, IR3 = 11,
    SXY0 = 12, SXY1 = 13, SXY2 = 14, SXYP = 15, SZ0 = 16, SZ1 = 17, SZ2 = 18, SZ3 = 19,
    RGB0 = 20, RGB1 = 21, RGB2 = 22, MAC0 = 24, MAC1 = 25, IRGB = 28, ORGB = 29,
    LZCS = 30, LZCR = 31,
};
// Control register numbers.
enum : unsigned {
    RT = 0, TR = 5, LLM = 8, BK = 13, LCM = 16, FC = 21, OFX = 24, OFY = 25, H = 26,
    DQA = 27, DQB = 28, ZSF3 = 29, ZSF4 = 30, FLAG = 31,
};

int32_t lo16(uint32_t w) { return static_cast<int16_t>(w & 0xFFFF); }
int32_t hi16(uint32_t w) { return static_cast<int16_t>(w >> 16); }
uint32_t pack16(int32_t lo, int32_t hi) { return (uint32_t(lo) & 0xFFFF) | (uint32_t(hi) << 16); }

uint32_t with_summary(uint32_t f) {
    f &= flag::writable;
    return (f & flag::summarised) ? (f | flag::error) : f;
}

// Reciprocal table of the perspective division: 257 entries,
// max(0, (0x40000 / (i + 0x100) + 1) / 2 - 0x101).
constexpr std::array<uint8_t, 257> make_unr_table() {
    std::array<uint8_t, 257> t{};
    for (int i = 0; i < 257; ++i)
        t[i] = static_cast<uint8_t>(std::max(0, (0x40000 / (i + 0x100) + 1) / 2 - 0x101));
    return t;
}
constexpr std::array<uint8_t, 257> unr_table = make_unr_table();

using Matrix = std::array<std::array<int32_t, 3>, 3>;
using Vec = std::array<int32_t, 3>;

// One command's worth of work: the register files and the flags gathered so far.
struct Engine {
    uint32_t* d;
    uint32_t* c;
    unsigned shift; // sf * 12
    bool lm;
    uint32_t flags = 0;

    // --- register views ---
    Vec vertex(unsigned n) const { return {lo16(d[2 * n]), hi16(d[2 * n]), lo16(d[2 * n + 1])}; }
    int32_t ir(unsigned i) const { return lo16(d[IR1 + i]); }
    Vec irs() const { return {ir(0), ir(1), ir(2)}; }
    int32_t ir0() const { return lo16(d[IR0]); }
    int32_t mac(unsigned i) const { return static_cast<int32_t>(d[MAC1 + i]); }
    Matrix matrix(unsigned base) const {
        Matrix m{};
        for (unsigned k = 0; k < 9; ++k) {
            uint32_t w = c[base + k / 2];
            m[k / 3][k % 3] = (k % 2) ? hi16(w) : lo16(w);
        }
        return m;
    }
    Vec vector(unsigned base) const {
        return {int32_t(c[base]), int32_t(c[base + 1]), int32_t(c[base + 2])};
    }
    Vec rgbc() const { return {int32_t(d[RGBC] & 0xFF), int32_t((d[RGBC] >> 8) & 0xFF), int32_t((d[RGBC] >> 16) & 0xFF)}; }

    // --- saturation and flags ---
    // A MAC1..3 intermediate is 44 bits wide: flag an overflow and wrap to 44 bits.
    int64_t mac44(unsigned i, int64_t v) {
        if (v > (int64_t(1) << 43) - 1)
            flags |= flag::mac_pos(i);
        else if (v < -(int64_t(1) << 43))
            flags |= flag::mac_neg(i);
        return static_cast<int64_t>(static_cast<uint64_t>(v) << 20) >> 20;
    }
    void set_mac(unsigned i, int64_t v) { d[MAC1 + i] = static_cast<uint32_t>(static_cast<int32_t>(v >> shift)); }
    int32_t sat_ir(unsigned i, int32_t v, bool low_zero) {
        int32_t lo = low_zero ? 0 : -0x8000;
        if (v < lo) {
            flags |= flag::ir(i);
            return lo;
        }
        if (v > 0x7FFF) {
            flags |= flag::ir(i);
            return 0x7FFF;
        }
        return v;
    }
    void set_ir(unsigned i, int32_t v) { d[IR1 + i] = static_cast<uint32_t>(v); }
    void mac_to_ir() {
        for (unsigned i = 0; i < 3; ++i)
            set_ir(i, sat_ir(i, mac(i), lm));
    }
    // MAC1..3 = v >> shift (after the 44-bit check), IR1..3 saturated from them.
    void set_mac_ir(const std::array<int64_t, 3>& v, bool low_zero) {
        for (unsigned i = 0; i < 3; ++i) {
            set_mac(i, mac44(i, v[i]));
            set_ir(i, sat_ir(i, mac(i), low_zero));
        }
    }
    int64_t set_mac0(int64_t v) {
        if (v > INT32_MAX)
            flags |= flag::mac0_pos;
        else if (v < INT32_MIN)
            flags |= flag::mac0_neg;
        d[MAC0] = static_cast<uint32_t>(v);
        return v;
    }
    uint32_t sat_otz(int64_t v) {
        if (v < 0 || v > 0xFFFF) {
            flags |= flag::sz_otz;
            return v < 0 ? 0 : 0xFFFF;
        }
        return static_cast<uint32_t>(v);
    }
    int32_t sat_sxy(int64_t v, uint32_t f) {
        if (v < -0x400 || v > 0x3FF) {
            flags |= f;
            return v < 0 ? -0x400 : 0x3FF;
        }
        return static_cast<int32_t>(v);
    }

    // Colour FIFO: MAC1..3 / 16 saturated to 0..255, the code byte of RGBC carried over.
    void push_colour() {
        uint32_t rgb = d[RGBC] & 0xFF000000;
        for (unsigned i = 0; i < 3; ++i) {
            int32_t v = mac(i) >> 4;
            if (v < 0 || v > 0xFF) {
                flags |= flag::colour(i);
                v = v < 0 ? 0 : 0xFF;
            }
            rgb |= uint32_t(v) << (8 * i);
        }
        d[RGB0] = d[RGB1];
        d[RGB1] = d[RGB2];
        d[RGB2] = rgb;
    }

    // MAC1..3 = (t * 0x1000 + m * v) >> shift, each row summed in 44 bits step by step.
    // far_bug: the far-colour translation quirk of MVMVA (only the second and third
    // products reach MAC; the first sum only sets the IR flag). Returns the rows before the
    // shift.
    std::array<int64_t, 3> transform(const Matrix& m, const Vec& v, const Vec& t, bool far_bug) {
        std::array<int64_t, 3> raw{};
        for (unsigned i = 0; i < 3; ++i) {
            int64_t acc = int64_t(t[i]) * 0x1000;
            acc = mac44(i, acc + int64_t(m[i][0]) * v[0]);
            if (far_bug) {
                sat_ir(i, static_cast<int32_t>(acc >> shift), false);
                acc = 0;
            }
            acc = mac44(i, acc + int64_t(m[i][1]) * v[1]);
            acc = mac44(i, acc + int64_t(m[i][2]) * v[2]);
            set_mac(i, acc);
            raw[i] = acc;
        }
        return raw;
    }

    // Unsigned Newton-Raphson division H / SZ3 as a 1.16 fraction, 0..0x1FFFF.
    uint32_t divide(uint32_t h, uint32_t sz3) {
        if (h >= sz3 * 2) {
            flags |= flag::divide;
            return 0x1FFFF;
        }
        int z = std::countl_zero(static_cast<uint16_t>(sz3));
        uint64_t n = uint64_t(h) << z;
        uint32_t dv = sz3 << z;
        uint32_t u = unr_table[(dv - 0x7FC0) >> 7] + 0x101;
        dv = (0x2000080 - dv * u) >> 8;
        dv = (0x80 + dv * u) >> 8;
        return static_cast<uint32_t>(std::min<uint64_t>(0x1FFFF, (n * dv + 0x8000) >> 16));
    }

    // --- commands ---
    void rtp(unsigned n, bool last) {
        auto raw = transform(matrix(RT), vertex(n), vector(TR), false);
        set_ir(0, sat_ir(0, mac(0), lm));
        set_ir(1, sat_ir(1, mac(1), lm));
        // IR3 is clamped from MAC3, but its flag tests MAC3's unshifted sum >> 12.
        int64_t z = raw[2] >> 12;
        if (z < -0x8000 || z > 0x7FFF)
            flags |= flag::ir(2);
        set_ir(2, std::clamp(mac(2), lm ? 0 : -0x8000, 0x7FFF));

        d[SZ0] = d[SZ1];
        d[SZ1] = d[SZ2];
        d[SZ2] = d[SZ3];
        d[SZ3] = sat_otz(z);

        int64_t q = divide(c[H] & 0xFFFF, d[SZ3]);
        int64_t sx = set_mac0(q * ir(0) + int32_t(c[OFX]));
        int64_t sy = set_mac0(q * ir(1) + int32_t(c[OFY]));
        d[SXY0] = d[SXY1];
        d[SXY1] = d[SXY2];
        d[SXY2] = pack16(sat_sxy(sx >> 16, flag::sx), sat_sxy(sy >> 16, flag::sy));
        if (last) {
            int64_t dq = set_mac0(q * lo16(c[DQA]) + int32_t(c[DQB]));
            int64_t v = dq >> 12;
            if (v < 0 || v > 0x1000) {
                flags |= flag::ir0;
                v = v < 0 ? 0 : 0x1000;
            }
            d[IR0] = static_cast<uint32_t>(v);
        }
    }

    void nclip() {
        int32_t x0 = lo16(d[SXY0]), y0 = hi16(d[SXY0]);
        int32_t x1 = lo16(d[SXY1]), y1 = hi16(d[SXY1]);
        int32_t x2 = lo16(d[SXY2]), y2 = hi16(d[SXY2]);
        set_mac0(int64_t(x0) * y1 + int64_t(x1) * y2 + int64_t(x2) * y0 - int64_t(x0) * y2 -
                 int64_t(x1) * y0 - int64_t(x2) * y1);
    }

    void average_z(unsigned first, unsigned scale_reg) {
        int64_t sum = 0;
        for (unsigned r = first; r <= SZ3; ++r)
            sum += d[r] & 0xFFFF;
        int64_t v = set_mac0(sum * lo16(c[scale_reg]));
        d[OTZ] = sat_otz(v >> 12);
    }

    void op() {
        Matrix m = matrix(RT);
        int64_t d1 = m[0][0], d2 = m[1][1], d3 = m[2][2];
        int64_t i1 = ir(0), i2 = ir(1), i3 = ir(2);
        set_mac_ir({i3 * d2 - i2 * d3, i1 * d3 - i3 * d1, i2 * d1 - i1 * d2}, lm);
    }

    void sqr() {
        int64_t i1 = ir(0), i2 = ir(1), i3 = ir(2);
        set_mac_ir({i1 * i1, i2 * i2, i3 * i3}, lm);
    }

    void mvmva(unsigned mx, unsigned vsel, unsigned cv) {
        Matrix m{};
        if (mx == 3) {
            // No fourth matrix exists: the engine multiplies by a mix of other registers.
            int32_t r = int32_t(d[RGBC] & 0xFF) << 4;
            int32_t rt13 = lo16(c[RT + 1]), rt22 = lo16(c[RT + 2]);
            m = {{{-r, r, ir0()}, {rt13, rt13, rt13}, {rt22, rt22, rt22}}};
        } else {
            m = matrix(mx == 0 ? RT : mx == 1 ? LLM : LCM);
        }
        Vec v = vsel == 3 ? irs() : vertex(vsel);
        Vec t{};
        if (cv == 0)
            t = vector(TR);
        else if (cv == 1)
            t = vector(BK);
        else if (cv == 2)
            t = vector(FC);
        transform(m, v, t, cv == 2);
        mac_to_ir();
    }

    // MAC = BK * 0x1000 + LCM * IR, IR saturated from it.
    void light_colour() {
        transform(matrix(LCM), irs(), vector(BK), false);
        mac_to_ir();
    }
    // MAC = LLM * V(n), IR saturated from it.
    void light_normal(unsigned n) {
        transform(matrix(LLM), vertex(n), Vec{}, false);
        mac_to_ir();
    }

    // Depth cue of unshifted colour sums: IR = (FC * 0x1000 - v) >> shift saturated as if
    // lm were 0, then MAC = (IR * IR0 + v) >> shift, then the colour FIFO and IR.
    void depth_cue(const std::array<int64_t, 3>& v) {
        Vec fc = vector(FC);
        for (unsigned i = 0; i < 3; ++i) {
            set_mac(i, mac44(i, int64_t(fc[i]) * 0x1000 - v[i]));
            set_ir(i, sat_ir(i, mac(i), false));
        }
        int32_t q = ir0();
        for (unsigned i = 0; i < 3; ++i)
            set_mac(i, mac44(i, int64_t(ir(i)) * q + v[i]));
        push_colour();
        mac_to_ir();
    }
    // (R, G, B) << 4 times IR1..3, unshifted.
    std::array<int64_t, 3> colour_times_ir() {
        Vec col = rgbc();
        std::array<int64_t, 3> v{};
        for (unsigned i = 0; i < 3; ++i)
            v[i] = mac44(i, int64_t(col[i] << 4) * ir(i));
        return v;
    }
    // MAC = ((R, G, B) << 4 times IR1..3) >> shift, then the colour FIFO and IR.
    void colour_scale() {
        auto v = colour_times_ir();
        for (unsigned i = 0; i < 3; ++i)
            set_mac(i, v[i]);
        push_colour();
        mac_to_ir();
    }
    void mac_to_fifo_ir() {
        push_colour();
        mac_to_ir();
    }

    void ncs(unsigned n) {
        light_normal(n);
        light_colour();
        mac_to_fifo_ir();
    }
    void nccs(unsigned n) {
        light_normal(n);
        light_colour();
        colour_scale();
    }
    void ncds(unsigned n) {
        light_normal(n);
        light_colour();
        depth_cue(colour_times_ir());
    }
    void dpcs(uint32_t colour) {
        std::array<int64_t, 3> v{};
        for (unsigned i = 0; i < 3; ++i)
            v[i] = int64_t((colour >> (8 * i)) & 0xFF) << 16;
        depth_cue(v);
    }
    void intpl() {
        std::array<int64_t, 3> v{};
        for (unsigned i = 0; i < 3; ++i)
            v[i] = int64_t(ir(i)) << 12;
        depth_cue(v);
    }
    void gpf() {
        int32_t q = ir0();
        for (unsigned i = 0; i < 3; ++i)
            set_mac(i, mac44(i, int64_t(ir(i)) * q));
        mac_to_fifo_ir();
    }
    void gpl() {
        int32_t q = ir0();
        for (unsigned i = 0; i < 3; ++i)
            set_mac(i, mac44(i, (int64_t(mac(i)) << shift) + int64_t(ir(i)) * q));
        mac_to_fifo_ir();
    }
};

} // namespace

void execute(uint32_t data[32], uint32_t ctrl[32], uint32_t command) {
    Engine e{data, ctrl, (command & (1u << 19)) ? 12u : 0u, (command & (1u << 10)) != 0};
    const unsigned mx = (command >> 17) & 3, vsel = (command >> 15) & 3, cv = (command >> 13) & 3;
    switch (command & 0x3F) {
    case 0x01: e.rtp(0, true); break;                                     // RTPS
    case 0x30: e.rtp(0, false); e.rtp(1, false); e.rtp(2, true); break;   // RTPT
    case 0x06: e.nclip(); break;                                          // NCLIP
    case 0x0C: e.op(); break;                                             // OP
    case 0x10: e.dpcs(data[RGBC]); break;                                 // DPCS
    case 0x11: e.intpl(); break;                                          // INTPL
    case 0x12: e.mvmva(mx, vsel, cv); break;                              // MVMVA
    case 0x13: e.ncds(0); break;                                          // NCDS
    case 0x14: e.light_colour(); e.depth_cue(e.colour_times_ir()); break; // CDP
    case 0x16: e.ncds(0); e.ncds(1); e.ncds(2); break;                    // NCDT
    case 0x1B: e.nccs(0); break;                                          // NCCS
    case 0x1C: e.light_colour(); e.colour_scale(); break;                 // CC
    case 0x1E: e.ncs(0); break;                                           // NCS
    case 0x20: e.ncs(0); e.ncs(1); e.ncs(2); break;                       // NCT
    case 0x28: e.sqr(); break;                                            // SQR
    case 0x29: e.depth_cue(e.colour_times_ir()); break;                   // DCPL
    case 0x2A:                                                            // DPCT
        for (int k = 0; k < 3; ++k)
            e.dpcs(data[RGB0]);
        break;
    case 0x2D: e.average_z(SZ1, ZSF3); break;                             // AVSZ3
    case 0x2E: e.average_z(SZ0, ZSF4); break;                             // AVSZ4
    case 0x3D: e.gpf(); break;                                            // GPF
    case 0x3E: e.gpl(); break;                                            // GPL
    case 0x3F: e.nccs(0); e.nccs(1); e.nccs(2); break;                    // NCCT
    default: break;
    }
    ctrl[FLAG] = with_summary(e.flags);
}

namespace {
uint32_t sext16(uint32_t v) { return static_cast<uint32_t>(lo16(v)); }

bool signed16_data(unsigned reg) { return reg == 1 || reg == 3 || reg == 5 || (reg >= IR0 && reg <= IR3); }
bool unsigned16_data(unsigned reg) { return reg == OTZ || (reg >= SZ0 && reg <= SZ3); }
bool signed16_ctrl(unsigned reg) {
    return reg == 4 || reg == 12 || reg == 20 || reg == H || reg == DQA || reg == ZSF3 || reg == ZSF4;
}

// IR1..IR3 / 0x80 saturated to 0..0x1F each, packed 5:5:5.
uint32_t orgb(const uint32_t data[32]) {
    uint32_t out = 0;
    for (unsigned i = 0; i < 3; ++i)
        out |= uint32_t(std::clamp(lo16(data[IR1 + i]) >> 7, 0, 0x1F)) << (5 * i);
    return out;
}

uint32_t leading_bits(uint32_t v) {
    return static_cast<uint32_t>((v & 0x80000000u) ? std::countl_one(v) : std::countl_zero(v));
}
} // namespace

uint32_t read_data(uint32_t data[32], uint32_t /*ctrl*/[32], unsigned reg) {
    reg &= 31;
    if (signed16_data(reg))
        return sext16(data[reg]);
    if (unsigned16_data(reg))
        return data[reg] & 0xFFFF;
    if (reg == SXYP)
        return data[SXY2];
    if (reg == IRGB || reg == ORGB)
        return orgb(data);
    return data[reg];
}

void write_data(uint32_t data[32], uint32_t /*ctrl*/[32], unsigned reg, uint32_t value) {
    reg &= 31;
    if (signed16_data(reg)) {
        data[reg] = sext16(value);
    } else if (unsigned16_data(reg)) {
        data[reg] = value & 0xFFFF;
    } else if (reg == SXYP) {
        data[SXY0] = data[SXY1];
        data[SXY1] = data[SXY2];
        data[SXY2] = value;
    } else if (reg == IRGB) {
        data[IRGB] = value;
        for (unsigned i = 0; i < 3; ++i)
            data[IR1 + i] = ((value >> (5 * i)) & 0x1F) << 7;
    } else if (reg == ORGB || reg == LZCR) {
        // read-only
    } else if (reg == LZCS) {
        data[LZCS] = value;
        data[LZCR] = leading_bits(value);
    } else {
        data[reg] = value;
    }
}

uint32_t read_ctrl(uint32_t /*data*/[32], uint32_t ctrl[32], unsigned reg) {
    reg &= 31;
    if (signed16_ctrl(reg))
        return sext16(ctrl[reg]);
    if (reg == FLAG)
        return with_summary(ctrl[FLAG]);
    return ctrl[reg];
}

void write_ctrl(uint32_t /*data*/[32], uint32_t ctrl[32], unsigned reg, uint32_t value) {
    reg &= 31;
    if (signed16_ctrl(reg))
        ctrl[reg] = sext16(value);
    else if (reg == FLAG)
        ctrl[FLAG] = with_summary(value);
    else
        ctrl[reg] = value;
}

} // namespace psxhost::gte
