// The geometry coprocessor's register numbers and the command words the modules issue
// (cop2 with these words), named once for every module.
#pragma once

#include <cstdint>

// Data registers.
constexpr uint32_t gte_vxy0 = 0, gte_vz0 = 1, gte_vxy1 = 2, gte_vz1 = 3, gte_vxy2 = 4, gte_vz2 = 5;
constexpr uint32_t gte_rgbc = 6;
constexpr uint32_t gte_ir1 = 9, gte_ir2 = 10, gte_ir3 = 11;
constexpr uint32_t gte_sxy0 = 12, gte_sxy1 = 13, gte_sxy2 = 14;
constexpr uint32_t gte_sz3 = 19;
constexpr uint32_t gte_mac0 = 24;
constexpr uint32_t gte_rgb2 = 22;
constexpr uint32_t gte_mac1 = 25, gte_mac2 = 26, gte_mac3 = 27;
constexpr uint32_t gte_lzcs = 30, gte_lzcr = 31;

// Commands.
constexpr uint32_t gte_cmd_cc = 0x0138041C;      // CC: colour times light colour, sf = 1, lm = 1
constexpr uint32_t gte_cmd_sqr = 0x00A00428;     // SQR: IR squared, sf = 0, lm = 1
constexpr uint32_t gte_cmd_rtpt = 0x4A280030;    // RTPT: three points, sf = 1
constexpr uint32_t gte_cmd_mvmva_rt_v0 = 0x486012;  // MVMVA: rotation x V0, >> 12, no translation
constexpr uint32_t gte_cmd_nclip = 0x01400006;   // NCLIP: winding of SXY0, SXY1, SXY2 into MAC0
