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
constexpr uint32_t gte_otz = 7, gte_ir0 = 8;
constexpr uint32_t gte_sz0 = 16, gte_sz1 = 17, gte_sz2 = 18;
constexpr uint32_t gte_rgb0 = 20, gte_rgb1 = 21;

// Control registers.
constexpr uint32_t gte_rt11_12 = 0, gte_rt13_21 = 1, gte_rt22_23 = 2, gte_rt31_32 = 3, gte_rt33 = 4;
constexpr uint32_t gte_trx = 5, gte_try = 6, gte_trz = 7;
constexpr uint32_t gte_ofx = 24, gte_ofy = 25, gte_h = 26, gte_dqa = 27, gte_dqb = 28;
constexpr uint32_t gte_zsf3 = 29, gte_zsf4 = 30, gte_flag = 31;

// Commands.
constexpr uint32_t gte_cmd_cc = 0x0138041C;      // CC: colour times light colour, sf = 1, lm = 1
constexpr uint32_t gte_cmd_sqr = 0x00A00428;     // SQR: IR squared, sf = 0, lm = 1
constexpr uint32_t gte_cmd_rtpt = 0x4A280030;    // RTPT: three points, sf = 1
constexpr uint32_t gte_cmd_mvmva_rt_v0 = 0x486012;  // MVMVA: rotation x V0, >> 12, no translation
constexpr uint32_t gte_cmd_nclip = 0x01400006;   // NCLIP: winding of SXY0, SXY1, SXY2 into MAC0
