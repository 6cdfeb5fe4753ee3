// The reference host's geometry transformation engine (coprocessor 2).
//
// Everything works on the guest context's two register files, passed as plain arrays:
// data[32] (the context's gte_data) and ctrl[32] (gte_ctrl). They are the only copy of the
// engine's state; nothing is kept anywhere else between calls.
//
// How the arrays hold the registers (modules read and write several of them directly, so
// each word holds what a read of the register returns):
//   - 16-bit signed registers hold their value sign-extended: data VZ0..VZ2 (1, 3, 5),
//     IR0..IR3 (8..11); ctrl RT33 (4), L33 (12), LB3 (20), H (26), DQA (27), ZSF3 (29),
//     ZSF4 (30). H is an unsigned 16-bit divisor input but reads back sign-extended, so it
//     is stored that way too and commands use its low 16 bits.
//   - 16-bit unsigned registers hold their value zero-extended: OTZ (7), SZ0..SZ3 (16..19).
//   - Packed pairs of s16 (VXY, SXY, the matrix words), colours and 32-bit registers are
//     stored as written.
//   - LZCS (30) holds the value written, LZCR (31) its computed leading-bit count.
//   - FLAG (ctrl 31) holds only its writable bits 12..30 plus the summary bit 31.
//   - data[15] (SXYP), data[28] (IRGB) and data[29] (ORGB) are not kept up to date: reads
//     through read_data compute them (SXYP reads SXY2; IRGB and ORGB read the colour
//     packed from IR1..IR3).
// Commands always take the low 16 bits of a 16-bit register, so a raw word written
// directly into the arrays behaves the same as the extended form.
#pragma once

#include <cstdint>

namespace psxhost::gte {

// Carries out one command. command = the low 25 bits of the COP2 command instruction:
// opcode in bits 0-5, lm bit 10, cv bits 13-14, v bits 15-16, mx bits 17-18, sf bit 19.
// FLAG is cleared first and holds the command's flags afterwards. An opcode the engine does
// not define only clears FLAG.
void execute(uint32_t data[32], uint32_t ctrl[32], uint32_t command);

// Register access with the register's own semantics (reg is taken modulo 32).
uint32_t read_data(uint32_t data[32], uint32_t ctrl[32], unsigned reg);
void write_data(uint32_t data[32], uint32_t ctrl[32], unsigned reg, uint32_t value);
uint32_t read_ctrl(uint32_t data[32], uint32_t ctrl[32], unsigned reg);
void write_ctrl(uint32_t data[32], uint32_t ctrl[32], unsigned reg, uint32_t value);

// FLAG bits.
namespace flag {
constexpr uint32_t mac_pos(unsigned i) { return 1u << (30 - i); } // A1..A3 positive, i = 0..2
constexpr uint32_t mac_neg(unsigned i) { return 1u << (27 - i); } // A1..A3 negative
constexpr uint32_t ir(unsigned i) { return 1u << (24 - i); }      // B1..B3
constexpr uint32_t colour(unsigned i) { return 1u << (21 - i); }  // C1..C3 (R, G, B)
constexpr uint32_t sz_otz = 1u << 18;                             // D
constexpr uint32_t divide = 1u << 17;                             // E
constexpr uint32_t mac0_pos = 1u << 16;                           // F positive
constexpr uint32_t mac0_neg = 1u << 15;                           // F negative
constexpr uint32_t sx = 1u << 14;                                 // G1
constexpr uint32_t sy = 1u << 13;                                 // G2
constexpr uint32_t ir0 = 1u << 12;                                // H
constexpr uint32_t writable = 0x7FFFF000u;                        // bits 12..30
constexpr uint32_t summarised = 0x7F87E000u;                      // bits 30..23 and 18..13
constexpr uint32_t error = 1u << 31;                              // summary
} // namespace flag

} // namespace psxhost::gte
