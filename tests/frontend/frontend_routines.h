// Entry addresses of the front end's routines that several tests run or watch.
#pragma once

#include <cstdint>

namespace fetest {

constexpr uint32_t root = 0x80136AB8;
constexpr uint32_t root_end = 0x80136D58;          // the routine after the root
constexpr uint32_t vsync_callback = 0x80136D58;
constexpr uint32_t scene_setup = 0x80136D90;
constexpr uint32_t carousel_loop = 0x80136ED8;
constexpr uint32_t confirm_loop = 0x80137104;
constexpr uint32_t card_menu_loop = 0x8013758C;
constexpr uint32_t card_entry = 0x8013C7F0;        // the card save/load screen
constexpr uint32_t loop_first = 0x8013C954;
constexpr uint32_t loop_second = 0x8013CB30;
constexpr uint32_t thread_second = 0x8013D764;
constexpr uint32_t card_menu_screen = 0x8013F630;
constexpr uint32_t fade_step = 0x8013A634;
constexpr uint32_t fade_overlay = 0x8013A70C;

// Mode dispatch targets of the root.
constexpr uint32_t to_reread = 0x80136C2C;
constexpr uint32_t to_card_menu = 0x80136C58;
constexpr uint32_t to_card_save = 0x80136C6C;
constexpr uint32_t to_carousel = 0x80136C7C;
constexpr uint32_t to_confirm = 0x80136C8C;
constexpr uint32_t to_exit = 0x80136C9C;

}  // namespace fetest
