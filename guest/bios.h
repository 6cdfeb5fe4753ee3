// Guest addresses of the console BIOS: the entry points of its three function tables and
// the kernel data that guest code reads and writes directly (the thread model).
#pragma once

#include <cstdint>

// ---- function tables: guest code jumps here with the function number in t1 ----
constexpr uint32_t bios_table_a = 0xA0;
constexpr uint32_t bios_table_b = 0xB0;
constexpr uint32_t bios_table_c = 0xC0;

// ---- kernel table directory ----
constexpr uint32_t bios_kernel_dir = 0x100;
constexpr uint32_t bios_dir_process = 0x108;   // word: address of the process record
constexpr uint32_t bios_dir_threads = 0x110;   // word: base of the thread context array

// The process record: word +0 names the context of the current thread. An exception saves
// the interrupted registers into that context, and the return from the exception restores
// them from the context named there at that moment.
struct process_rec {
    static constexpr uint32_t current_thread = 0x00;  // u32: address of the current thread context
};

// A thread context of the kernel's array; the thread with handle h has the context at
// array base + 192 * (h & 0xFFFF).
struct thread_ctx_rec {
    static constexpr uint32_t size = 192;
    static constexpr uint32_t regs = 0x08;     // saved general register r at +0x08 + 4r
    static constexpr uint32_t pc = 0x88;       // u32: pc at which the thread resumes
    static constexpr uint32_t status = 0x94;   // u32: status register the thread resumes with
};
constexpr uint32_t thread_handle_index_mask = 0xFFFF;
