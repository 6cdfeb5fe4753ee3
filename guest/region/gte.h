// The region program's GTE library (region_main, guest 0x8011C344 .. 0x8011D3E3): the start-up
// with its kernel patch, vector normalisation and the orthonormal basis, vector rotation and
// matrix products, the register loaders, the single-command wrappers and the rotation
// matrices from angles; its records and data words.
#pragma once

#include <cstdint>

namespace region {

// ---- start-up and kernel patch ----
constexpr uint32_t rg_gte_start_plain = 0x8011C344;   // the routine from its first address
constexpr uint32_t rg_gte_start = 0x8011C34C;         // the start-up's entry (main calls it)
constexpr uint32_t rg_gte_start_resume = 0x8011C35C;  // return address of its kernel-patch call
constexpr uint32_t rg_kernel_patch = 0x8011D2F4;
constexpr uint32_t rg_bios_a44 = 0x8011D3D4;          // kernel call stub A 0x44
constexpr uint32_t kfn_a44 = 0x44, kfn_b56 = 0x56;
constexpr uint32_t gv_gte_start_ra = 0x8012F520;      // u32: the start-up's parked ra
constexpr uint32_t gv_kernel_patch_ra = 0x8016BB80;   // u32: the kernel patch's parked ra
constexpr uint32_t gv_kernel_patch_old = 0x8011D3A0;  // u32[6]: the words the kernel must hold
constexpr uint32_t gv_kernel_patch_new = 0x8011D3B8;  // u32[6]: the words written in their place
constexpr uint32_t kernel_patch_words = 6;
constexpr int16_t kernel_table_patch_slot = 24;       // word of the B 0x56 table: the patched routine
constexpr int16_t kernel_patch_offset = 40;           // the patch's offset in that routine
constexpr uint32_t status_cu2 = 0x40000000;           // status register: coprocessor 2 usable

// Default control registers of the start-up.
constexpr uint32_t gte_default_zsf3 = 341, gte_default_zsf4 = 256, gte_default_h = 1000;
constexpr int32_t gte_default_dqa = -4194;
constexpr uint32_t gte_default_dqb = 0x01400000;

// ---- normalisation, basis ----
constexpr uint32_t rg_rsqrt_lookup = 0x8011C3D4;      // a0 = x, a1 -> s32 entry, a2 -> s32 shift; v0 = 1 / -1
constexpr uint32_t rg_rsqrt_fail = 0x8011C458;        // v0 = -1
constexpr uint32_t rg_norm_v32_to_v16 = 0x8011C460;   // a0 = vec32_rec, a1 = vec16_rec; v0 = square sum
constexpr uint32_t rg_norm_v32 = 0x8011C474;          // a0 = vec32_rec, a1 = vec32_rec
constexpr uint32_t rg_norm_v16 = 0x8011C4A4;          // a0 = vec16_rec, a1 = vec16_rec
constexpr uint32_t rg_norm_regs_to_v16 = 0x8011C4B0;  // t0..t2 = components, a1 = vec16_rec
constexpr uint32_t rg_norm_core = 0x8011C4D4;         // t0..t2 in and out; v0 = square sum
constexpr uint32_t rg_basis = 0x8011C594;             // a0 = two s16 vectors, a1 = matrix_rec
constexpr uint32_t gv_rsqrt_table = 0x8012F544;       // s16[192]: 4096 / sqrt((64 + i) / 64)
constexpr uint32_t rsqrt_entries = 192;
constexpr uint32_t rsqrt_first_mantissa = 64;

// ---- rotation, products, scaling ----
constexpr uint32_t rg_rotate_v32_full = 0x8011C684;   // a0 = matrix_rec, a1 = vec32_rec, a2 = vec32_rec out
constexpr uint32_t rg_matrix_product = 0x8011C7E4;    // a0 = A (A := A x B), a1 = B
constexpr uint32_t rg_rotate_v16_to_v32 = 0x8011C8F4; // a0 = matrix_rec, a1 = vec16_rec, a2 = vec32_rec out
constexpr uint32_t rg_rotate_v16 = 0x8011C944;        // a0 = matrix_rec, a1 = vec16_rec, a2 = s16[3] out
constexpr uint32_t rg_scale_columns = 0x8011C9A4;     // a0 = matrix_rec, a1 = s32[3] factors

// ---- register loaders ----
constexpr uint32_t rg_load_rotation = 0x8011CAE4;     // a0 = matrix_rec
constexpr uint32_t rg_load_translation = 0x8011CB14;  // a0 = matrix_rec
constexpr uint32_t rg_set_screen_offset = 0x8011CB34; // a0 = x, a1 = y
constexpr uint32_t rg_set_projection = 0x8011CB54;    // a0 = H

// ---- single-command wrappers ----
constexpr uint32_t rg_light_colour = 0x8011CB64;      // MVMVA light matrix, background
constexpr uint32_t rg_depth_cue_light = 0x8011CB8C;   // DPCL
constexpr uint32_t rg_depth_cue_three = 0x8011CBB4;   // DPCT
constexpr uint32_t rg_interpolate = 0x8011CBF0;       // INTPL
constexpr uint32_t rg_square_shifted = 0x8011CC14;    // SQR, sf = 1
constexpr uint32_t rg_square = 0x8011CC3C;            // SQR, sf = 0
constexpr uint32_t rg_average_z3 = 0x8011CC64;        // AVSZ3
constexpr uint32_t rg_average_z4 = 0x8011CC84;        // AVSZ4
constexpr uint32_t rg_outer_shifted = 0x8011CCA8;     // OP, sf = 1
constexpr uint32_t rg_outer = 0x8011CD00;             // OP, sf = 0
constexpr uint32_t rg_leading_bits = 0x8011CD58;      // LZCS / LZCR
constexpr uint32_t rg_project_point = 0x8011CD74;     // RTPS
constexpr uint32_t rg_winding = 0x8011CDA4;           // NCLIP

// ---- rotation matrices from angles ----
constexpr uint32_t rg_rotation_xyz = 0x8011CDD4;      // M = Rx Ry Rz
constexpr uint32_t rg_rotation_zyx = 0x8011D064;      // M = Rz Ry Rx
constexpr uint32_t gv_sincos_table = 0x8012F6D0;      // u32[4096]: sine low, cosine high (4.12)
constexpr uint32_t sincos_entries = 4096;

// matrix_rec: rotation (4.12, row-major) and translation.
namespace matrix_rec {
constexpr int16_t m = 0;          // s16[9], element (r, c) at +2 (3r + c)
constexpr int16_t pad = 18;       // s16, travels with (2,2) in word +16
constexpr int16_t t = 20;         // s32[3]
constexpr uint32_t size = 32;
constexpr int16_t element(unsigned row, unsigned col) { return static_cast<int16_t>(2 * (3 * row + col)); }
}  // namespace matrix_rec

// vec16_rec: s16 x, y, z and a pad.
namespace vec16_rec {
constexpr int16_t x = 0, y = 2, z = 4, pad = 6;
constexpr uint32_t size = 8;
}  // namespace vec16_rec

// vec32_rec: s32 x, y, z.
namespace vec32_rec {
constexpr int16_t x = 0, y = 4, z = 8;
constexpr uint32_t size = 12;
}  // namespace vec32_rec

}  // namespace region
